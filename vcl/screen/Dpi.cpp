#include "vcl/screen/Dpi.h"

#include "vcl/base/ProcAddress.h"

namespace vcl {

DpiFunctions ResolveDpiFunctions(HMODULE user32)
{
    DpiFunctions functions;
    if (!user32)
        return functions;
    functions.getDpiForWindow = ProcAddress<decltype(functions.getDpiForWindow)>(user32, "GetDpiForWindow");
    functions.adjustWindowRectExForDpi
        = ProcAddress<decltype(functions.adjustWindowRectExForDpi)>(user32, "AdjustWindowRectExForDpi");
    functions.getThreadDpiAwarenessContext
        = ProcAddress<decltype(functions.getThreadDpiAwarenessContext)>(user32, "GetThreadDpiAwarenessContext");
    functions.areDpiAwarenessContextsEqual
        = ProcAddress<decltype(functions.areDpiAwarenessContextsEqual)>(user32, "AreDpiAwarenessContextsEqual");
    functions.enableNonClientDpiScaling
        = ProcAddress<decltype(functions.enableNonClientDpiScaling)>(user32, "EnableNonClientDpiScaling");
    functions.getSystemMetricsForDpi
        = ProcAddress<decltype(functions.getSystemMetricsForDpi)>(user32, "GetSystemMetricsForDpi");
    return functions;
}

namespace {

// Asked, as a hidden window is shown, only of a monitor that does not hold it: the library that answers is
// loaded then, on a system with more than one monitor or once a window's monitor has gone, and kept for the rest
// of the run.
UINT EffectiveDpiOfMonitor(HMONITOR monitor)
{
    using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY);
    static const GetDpiForMonitor getDpiForMonitor = [] {
        const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? ProcAddress<GetDpiForMonitor>(shcore, "GetDpiForMonitor") : nullptr;
    }();
    // Its remarks warn a per-monitor aware caller off, yet its table gives such a caller the scale the user set
    // for the monitor, which is what is asked here; user32 has no way to ask a monitor without a window on it.
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT dpiX = 0, dpiY = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY)))
        return dpiY;
    return 0;
}

}  // namespace

const DpiFunctions& SystemDpiFunctions()
{
    static const DpiFunctions functions = [] {
        DpiFunctions system = ResolveDpiFunctions(GetModuleHandleW(L"user32.dll"));
        system.getDpiForMonitor = &EffectiveDpiOfMonitor;
        return system;
    }();
    return functions;
}

namespace {

// Before per-monitor DPI, every window and monitor had the system's DPI.
UINT SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

}  // namespace

UINT WindowDpi(const DpiFunctions& functions, HWND window)
{
    if (functions.getDpiForWindow)
        if (const UINT dpi = functions.getDpiForWindow(window))
            return dpi;
    return SystemDpi();
}

UINT MonitorDpi(const DpiFunctions& functions, HMONITOR monitor)
{
    if (functions.getDpiForMonitor)
        if (const UINT dpi = functions.getDpiForMonitor(monitor))
            return dpi;
    return SystemDpi();
}

RECT FrameForClient(const DpiFunctions& functions, SIZE client, DWORD style, DWORD exStyle, UINT dpi)
{
    RECT frame{0, 0, client.cx, client.cy};
    if (functions.adjustWindowRectExForDpi && functions.adjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi))
        return frame;
    // Before per-monitor DPI, the frame had the system's DPI, which is what the window has there too.
    frame = {0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

FrameAtDpi FrameSizes(const DpiFunctions& functions, DWORD style, DWORD exStyle)
{
    return [functions, style, exStyle](unsigned dpi) {
        const RECT frame = FrameForClient(functions, {0, 0}, style, exStyle, dpi);
        return ScreenSize{frame.right - frame.left, frame.bottom - frame.top};
    };
}

// Without an answer the system scales the whole window rectangle by the ratio; the frame does not grow in
// that ratio, so the client area would come out a pixel or two off the layout.
SIZE ScaledWindowSize(const DpiFunctions& functions, SIZE window, UINT fromDpi, UINT toDpi, DWORD style, DWORD exStyle)
{
    const ScreenSize size
        = ScaleWindowSize({window.cx, window.cy}, fromDpi, toDpi, FrameSizes(functions, style, exStyle));
    return {size.width, size.height};
}

// Per-monitor v2 scales the frame itself; per-monitor v1 (Windows 10 1607) only for a window that asks here;
// older systems lack these functions and scale no frame.
void EnableFrameScaling(const DpiFunctions& functions, HWND window)
{
    if (functions.getThreadDpiAwarenessContext && functions.areDpiAwarenessContextsEqual
        && functions.enableNonClientDpiScaling
        && functions.areDpiAwarenessContextsEqual(functions.getThreadDpiAwarenessContext(),
                                                  DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
        functions.enableNonClientDpiScaling(window);  // refused, the frame keeps the system's DPI, as before
}

}  // namespace vcl
