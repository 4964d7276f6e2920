#pragma once

#include <windows.h>

#include "vcl/screen/ScreenPlacement.h"

namespace vcl {

// The stored layout's unit: a pixel at 96 dots per inch.
constexpr UINT kLayoutDpi = 96;

// The per-monitor DPI functions of newer systems, where the system has them; null where it has not.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND window) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* getThreadDpiAwarenessContext)() = nullptr;
    BOOL(WINAPI* areDpiAwarenessContextsEqual)(DPI_AWARENESS_CONTEXT a, DPI_AWARENESS_CONTEXT b) = nullptr;
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND window) = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int index, UINT dpi) = nullptr;
    // The effective DPI of a monitor, 0 where it cannot be asked. Not in user32: the system's asks shcore.
    UINT (*getDpiForMonitor)(HMONITOR monitor) = nullptr;
};

// Looks up those of `user32`; a module that lacks them stands for an older system.
DpiFunctions ResolveDpiFunctions(HMODULE user32);
// Those of the running system, looked up once, the monitor's DPI included.
const DpiFunctions& SystemDpiFunctions();

// The DPI of the monitor the window is on; the system's DPI where that cannot be asked.
UINT WindowDpi(const DpiFunctions& functions, HWND window);
// The DPI of a monitor; the system's DPI where that cannot be asked.
UINT MonitorDpi(const DpiFunctions& functions, HMONITOR monitor);
// The window rectangle around a client area at that DPI.
RECT FrameForClient(const DpiFunctions& functions, SIZE client, DWORD style, DWORD exStyle, UINT dpi);
// The size that frame adds to the client area, at any DPI.
FrameAtDpi FrameSizes(const DpiFunctions& functions, DWORD style, DWORD exStyle);

// To be called at WM_NCCREATE: lets a window of a per-monitor v1 thread have its frame drawn at its DPI.
void EnableFrameScaling(const DpiFunctions& functions, HWND window);

// Sent by Windows 10 1703 and later before WM_DPICHANGED; the headers name it only for builds that require
// that system.
constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;

// The window size to answer WM_GETDPISCALEDSIZE with when a window of size `window` at `fromDpi` goes to
// `toDpi`: its client area scaled by the ratio, and the frame of the new DPI around it.
SIZE ScaledWindowSize(const DpiFunctions& functions, SIZE window, UINT fromDpi, UINT toDpi, DWORD style, DWORD exStyle);

// A length of the stored layout at `dpi`, rounded to the nearest pixel.
inline int ScaleToDpi(int length, UINT dpi)
{
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

}  // namespace vcl
