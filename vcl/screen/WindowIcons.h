#pragma once

#include <windows.h>

#include <string>

#include "vcl/screen/Dpi.h"
#include "vcl/base/Handles.h"

namespace vcl {

// The sizes of a window's icons on a monitor of `dpi`: the system shows the small one in the caption, the big
// one in Alt+Tab.
struct IconSizes {
    SIZE smallIcon;
    SIZE bigIcon;
};
IconSizes IconSizesAt(const DpiFunctions& functions, UINT dpi);

// LoadIconWithScaleDown, where the comctl32 the program uses has it; null where it has not.
struct IconLoading {
    HRESULT(WINAPI* loadIconWithScaleDown)(HINSTANCE module, PCWSTR name, int cx, int cy, HICON* icon) = nullptr;
};
// Looks it up in `comctl32`.
IconLoading ResolveIconLoading(HMODULE comctl32);
// That of the comctl32 the program was bound to, looked up once.
const IconLoading& SystemIconLoading();

// Whether the program has an icon resource `name`.
bool HasProgramIcon(const wchar_t* name);
// The program's icon resource `name` drawn for `size`: the image of that size where the resource has one, else
// the next larger one scaled down. Null where it has no such resource.
UniqueIcon LoadProgramIcon(const IconLoading& loading, const wchar_t* name, SIZE size);
// The program's icon resource `name` drawn for the notification area.
UniqueIcon LoadNotificationAreaIcon(const wchar_t* name);

// The small and big icons of one window, taken from one icon resource of the program at the sizes of the
// window's DPI. The window shows them until it is given others or is destroyed: outlive the window.
class WindowIcons {
public:
    // `resource` names an icon resource of the program.
    explicit WindowIcons(std::wstring resource = {});

    // Loads the icons for `dpi` and gives them to `window`; those it showed before are freed once it no longer
    // does.
    void Show(HWND window, UINT dpi, const DpiFunctions& functions);

    HICON Small() const noexcept { return small_.get(); }
    HICON Big() const noexcept { return big_.get(); }

private:
    std::wstring resource_;
    UniqueIcon small_;
    UniqueIcon big_;
};

}  // namespace vcl
