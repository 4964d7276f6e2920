#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "vcl/AccessibleName.h"
#include "vcl/Controls.h"

namespace vcl {

// The names a form gives its controls for screen readers, kept so they can be taken back before the
// controls go.
class TScreenReaderNames {
public:
    // Names each control whose layout gives it a name, through `naming`, which must outlive this.
    void Give(AccessibleNaming& naming, std::span<TControl* const> controls);
    bool Given() const noexcept { return naming_ != nullptr; }
    void TakeBack();

private:
    AccessibleNaming* naming_ = nullptr;
    std::vector<HWND> named_;
};

}  // namespace vcl
