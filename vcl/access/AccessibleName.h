#pragma once

#include <windows.h>

#include "vcl/base/Handles.h"

struct IAccPropServices;
struct IUnknown;

namespace vcl {

// Names a control for screen readers where it has neither text of its own nor a label before it. The form
// speaks to the system through this, so a test can see what reaches it.
class AccessibleNaming {
public:
    virtual ~AccessibleNaming() = default;
    // False where the system offers no way to name it; that is no error.
    virtual bool SetName(HWND control, const wchar_t* name) = 0;
    // Takes the name back before the control goes; a control never named is no error.
    virtual void ClearName(HWND control) = 0;
};

// The system's dynamic annotation, over COM. Nothing of COM is loaded or started before the first name; from
// then on the calling thread's apartment lasts as long as this object.
class SystemAccessibleNaming final : public AccessibleNaming {
public:
    SystemAccessibleNaming() = default;
    ~SystemAccessibleNaming() override;
    SystemAccessibleNaming(const SystemAccessibleNaming&) = delete;
    SystemAccessibleNaming& operator=(const SystemAccessibleNaming&) = delete;

    bool SetName(HWND control, const wchar_t* name) override;
    void ClearName(HWND control) override;

private:
    struct ComCalls {
        HRESULT(WINAPI* initializeEx)(void* reserved, DWORD model) = nullptr;
        void(WINAPI* uninitialize)() = nullptr;
        HRESULT(WINAPI* createInstance)(REFCLSID, IUnknown* outer, DWORD context, REFIID, void** object) = nullptr;
    };

    // Loads COM and starts it for the calling thread, on the first call only; false where the system refuses.
    bool StartCom();
    IAccPropServices* CreateServices() const;

    UniqueModule ole32_;
    ComCalls com_;
    bool started_ = false;
    bool apartment_ = false;
};

}  // namespace vcl
