#include "vcl/ScreenReaderNames.h"

namespace vcl {

void TScreenReaderNames::Give(AccessibleNaming& naming, std::span<TControl* const> controls)
{
    naming_ = &naming;
    for (TControl* control : controls) {
        if (control->AccessibleName().empty())
            continue;
        // Where the system cannot name it, the control is still there to use.
        if (naming_->SetName(control->Handle(), control->AccessibleName().c_str()))
            named_.push_back(control->Handle());
    }
}

void TScreenReaderNames::TakeBack()
{
    for (HWND control : named_)
        naming_->ClearName(control);
    named_.clear();
}

}  // namespace vcl
