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
    // Names each control whose layout gives it a name.
    void Give(const AccessibleNaming& naming, std::span<TControl* const> controls);
    void TakeBack();

private:
    AccessibleNaming naming_{};
    std::vector<HWND> named_;
};

}  // namespace vcl
