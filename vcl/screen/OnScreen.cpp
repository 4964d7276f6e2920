#include "vcl/screen/OnScreen.h"

#include <exception>
#include <vector>

#include "vcl/screen/ScreenPlacement.h"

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

struct Monitors {
    std::vector<HMONITOR> handles;
    std::vector<MonitorArea> areas;
    std::exception_ptr error;
};

// Called from within user32, which no exception may cross: one is carried out of the walk, which it ends, and
// thrown again after it.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM monitors)
{
    auto& all = *reinterpret_cast<Monitors*>(monitors);
    try {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            all.handles.push_back(monitor);
            all.areas.push_back({FromRect(info.rcMonitor), FromRect(info.rcWork), 0});
        }
        return TRUE;
    } catch (...) {
        all.error = std::current_exception();
        return FALSE;
    }
}

}  // namespace

std::optional<ComingBack> PlacementToShow(HWND window, UINT laidOutAt, const DpiFunctions& functions, DWORD style,
                                          DWORD exStyle)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return std::nullopt;
    Monitors monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.error)
        std::rethrow_exception(monitors.error);
    // The monitor that holds the window has the DPI the window is given there. What a window that no monitor
    // holds (its monitor is gone) is given is not documented: every monitor is asked for its own then, and the
    // window's workspace coordinates are taken as the nearest monitor's.
    const HMONITOR holding = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    const HMONITOR own = holding ? holding : MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    std::size_t ownIndex = monitors.handles.size();
    for (std::size_t i = 0; i < monitors.handles.size(); ++i) {
        const bool holdsWindow = monitors.handles[i] == holding;
        monitors.areas[i].dpi = holdsWindow ? WindowDpi(functions, window) : MonitorDpi(functions, monitors.handles[i]);
        if (monitors.handles[i] == own)
            ownIndex = i;
    }

    const bool maximised = IsZoomed(window) != FALSE;
    const WindowPlace shown = PlaceToShow({FromRect(placement.rcNormalPosition), maximised, laidOutAt}, monitors.areas,
                                          ownIndex, FrameSizes(functions, style, exStyle));
    placement.rcNormalPosition = ToRect(shown.normal);
    placement.showCmd = maximised ? SW_SHOWMAXIMIZED : SW_SHOW;
    // A window that is maximised already keeps its place when shown maximised; -1, -1, which GetWindowPlacement
    // reports while the system holds no maximised corner, leaves it to the system, which maximises the window
    // on the monitor of its normal place. The documentation is silent on this value.
    placement.ptMaxPosition = {-1, -1};
    return ComingBack{placement, shown.dpi};
}

}  // namespace vcl
