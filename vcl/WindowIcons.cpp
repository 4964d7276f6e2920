#include "vcl/WindowIcons.h"

#include <utility>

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

bool HasProgramIcon(const wchar_t* name)
{
    return FindResourceW(GetModuleHandleW(nullptr), name, RT_GROUP_ICON) != nullptr;
}

UniqueIcon LoadProgramIcon(const wchar_t* name, SIZE size)
{
    return UniqueIcon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_ICON, size.cx, size.cy, LR_DEFAULTCOLOR)));
}

// The notification area is taken to be at the system DPI: NOTIFYICONDATA asks for LoadIconMetric, whose LIM_SMALL
// is SM_CXSMICON, and GetSystemMetrics gives that at the system DPI; which DPI the shell draws at is not documented.
UniqueIcon LoadNotificationAreaIcon(const wchar_t* name)
{
    return LoadProgramIcon(name, {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)});
}

WindowIcons::WindowIcons(std::wstring resource) : resource_(std::move(resource)) {}

void WindowIcons::Show(HWND window, UINT dpi, const DpiFunctions& functions)
{
    const IconSizes sizes = IconSizesAt(functions, dpi);
    UniqueIcon smallIcon = LoadProgramIcon(resource_.c_str(), sizes.smallIcon);
    UniqueIcon bigIcon = LoadProgramIcon(resource_.c_str(), sizes.bigIcon);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    // The window holds the new pair now: the old one can go.
    small_ = std::move(smallIcon);
    big_ = std::move(bigIcon);
}

}  // namespace vcl
