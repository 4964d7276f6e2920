#include "vcl/screen/WindowIcons.h"

#include <commctrl.h>

#include <utility>

#include "vcl/base/ProcAddress.h"

namespace vcl {

IconSizes IconSizesAt(const DpiFunctions& functions, UINT dpi)
{
    if (const auto metrics = functions.getSystemMetricsForDpi)
        return {{metrics(SM_CXSMICON, dpi), metrics(SM_CYSMICON, dpi)},
                {metrics(SM_CXICON, dpi), metrics(SM_CYICON, dpi)}};
    // Before per-monitor DPI, every window had the system's DPI, whose sizes these are.
    return {{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
            {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}};
}

IconLoading ResolveIconLoading(HMODULE comctl32)
{
    IconLoading loading;
    if (comctl32)
        loading.loadIconWithScaleDown
            = ProcAddress<decltype(loading.loadIconWithScaleDown)>(comctl32, "LoadIconWithScaleDown");
    return loading;
}

// comctl32 has it from version 6, which the manifest asks for, but the import libraries at hand do not name it. It
// is looked up in the module whose InitCommonControlsEx the program imports: by name, GetModuleHandle says no module
// for certain where two of one name are loaded, as side-by-side versions of comctl32 can be.
const IconLoading& SystemIconLoading()
{
    static const IconLoading loading = [] {
        HMODULE comctl32 = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(reinterpret_cast<void (*)()>(&InitCommonControlsEx)), &comctl32);
        return ResolveIconLoading(comctl32);
    }();
    return loading;
}

bool HasProgramIcon(const wchar_t* name)
{
    return FindResourceW(GetModuleHandleW(nullptr), name, RT_GROUP_ICON) != nullptr;
}

// LoadIconWithScaleDown documents its choice: the image of the size asked first, else (but for 16, 32, 48 and 256)
// the next larger scaled down.
UniqueIcon LoadProgramIcon(const IconLoading& loading, const wchar_t* name, SIZE size)
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    HICON icon = nullptr;
    if (loading.loadIconWithScaleDown) {
        if (FAILED(loading.loadIconWithScaleDown(module, name, size.cx, size.cy, &icon)))
            icon = nullptr;
        return UniqueIcon(icon);
    }
    // Where comctl32 lacks it: which image this takes for a size the icon lacks is not documented, and the icon has
    // every size Windows asks for.
    return UniqueIcon(static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size.cx, size.cy, LR_DEFAULTCOLOR)));
}

// NOTIFYICONDATA's page loads the icon with LoadIconMetric's LIM_SMALL: SM_CXSMICON at the system DPI, by the same
// choice. The notification area is taken to be at that DPI, which the shell's documentation does not say.
UniqueIcon LoadNotificationAreaIcon(const wchar_t* name)
{
    return LoadProgramIcon(SystemIconLoading(), name, {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)});
}

WindowIcons::WindowIcons(std::wstring resource) : resource_(std::move(resource)) {}

void WindowIcons::Show(HWND window, UINT dpi, const DpiFunctions& functions)
{
    const IconSizes sizes = IconSizesAt(functions, dpi);
    UniqueIcon smallIcon = LoadProgramIcon(SystemIconLoading(), resource_.c_str(), sizes.smallIcon);
    UniqueIcon bigIcon = LoadProgramIcon(SystemIconLoading(), resource_.c_str(), sizes.bigIcon);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    // The window holds the new pair now: the old one can go.
    small_ = std::move(smallIcon);
    big_ = std::move(bigIcon);
}

}  // namespace vcl
