#include "vcl/OnScreen.h"

#include <vector>

#include "vcl/ScreenPlacement.h"

namespace vcl {
namespace {

ScreenRect FromRect(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

RECT ToRect(const ScreenRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<ScreenRect>*>(areas)->push_back(FromRect(info.rcWork));
    return TRUE;
}

std::vector<ScreenRect> WorkAreas()
{
    std::vector<ScreenRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

// A window placement's normal place is in workspace coordinates, which start at the primary monitor's work
// area: they differ from the screen's where a taskbar stands at the top or left.
POINT WorkspaceOrigin()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        return {0, 0};
    return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

}  // namespace

void MoveHiddenWindowOntoScreen(HWND window)
{
    RECT place;
    if (!GetWindowRect(window, &place))
        return;
    const ScreenRect now = FromRect(place);
    const ScreenRect moved = BringOntoScreen(now, WorkAreas());
    if (moved != now)
        SetWindowPos(window, nullptr, moved.left, moved.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

bool ShowMaximisedOnScreen(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return false;
    const POINT origin = WorkspaceOrigin();
    RECT normal = placement.rcNormalPosition;
    OffsetRect(&normal, origin.x, origin.y);
    const ScreenRect moved = BringOntoScreen(FromRect(normal), WorkAreas());
    if (moved == FromRect(normal))
        return false;
    placement.rcNormalPosition = ToRect(moved);
    OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
    // The system maximises the window on the monitor of its normal place.
    placement.showCmd = SW_SHOWMAXIMIZED;
    return SetWindowPlacement(window, &placement) != FALSE;
}

}  // namespace vcl
