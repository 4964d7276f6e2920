#include "vcl/access/ScreenReaderNames.h"

#include <algorithm>

namespace vcl {

// A control tells of every question a client asks of it, and a client may ask at every event; the name is given
// once, at the first question. Only a name the system refused is offered again, at the next question.
void TScreenReaderNames::Give(AccessibleNaming& naming, const TControl& control)
{
    const HWND window = control.Handle();
    if (takenBack_ || control.AccessibleName().empty() || std::ranges::find(named_, window) != named_.end())
        return;
    naming_ = &naming;
    // Where the system cannot name it, the control is still there to use.
    if (naming_->SetName(window, control.AccessibleName().c_str()))
        named_.push_back(window);
}

void TScreenReaderNames::TakeBack()
{
    takenBack_ = true;
    for (HWND control : named_)
        naming_->ClearName(control);
    named_.clear();
}

}  // namespace vcl
