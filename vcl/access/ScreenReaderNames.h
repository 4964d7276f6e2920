#pragma once

#include <windows.h>

#include <vector>

#include "vcl/access/AccessibleName.h"
#include "vcl/controls/Controls.h"

namespace vcl {

// The names a form gives its controls for screen readers, kept so they can be taken back before the
// controls go.
class TScreenReaderNames {
public:
    // Names `control` through `naming`, which must outlive this, where its layout gives it a name and it is not
    // named yet, unless the names were taken back already: a client may still ask as the controls go.
    void Give(AccessibleNaming& naming, const TControl& control);
    void TakeBack();

private:
    AccessibleNaming* naming_ = nullptr;
    std::vector<HWND> named_;
    bool takenBack_ = false;
};

}  // namespace vcl
