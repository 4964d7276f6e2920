#pragma once

#include <windows.h>

namespace vcl {

// Names a control for screen readers where it has neither text of its own nor a label before it. The form
// takes these calls as a table, so a test can see what reaches the system.
struct AccessibleNaming {
    // False where the system offers no way to name it; that is no error.
    bool (*setName)(HWND control, const wchar_t* name);
    // Takes the name back before the control goes; a control never named is no error.
    void (*clearName)(HWND control);
};

// The system's dynamic annotation, over COM: the calling thread must have COM initialised.
const AccessibleNaming& SystemAccessibleNaming();

// COM for the calling thread while it lives, where the system grants it.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_;
};

}  // namespace vcl
