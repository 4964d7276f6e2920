#include "vcl/Dpi.h"

#include "vcl/ProcAddress.h"

namespace vcl {

DpiFunctions ResolveDpiFunctions(HMODULE user32)
{
    DpiFunctions functions;
    if (!user32)
        return functions;
    functions.getDpiForWindow = ProcAddress<decltype(functions.getDpiForWindow)>(user32, "GetDpiForWindow");
    functions.adjustWindowRectExForDpi
        = ProcAddress<decltype(functions.adjustWindowRectExForDpi)>(user32, "AdjustWindowRectExForDpi");
    return functions;
}

const DpiFunctions& SystemDpiFunctions()
{
    static const DpiFunctions functions = ResolveDpiFunctions(GetModuleHandleW(L"user32.dll"));
    return functions;
}

UINT WindowDpi(const DpiFunctions& functions, HWND window)
{
    if (functions.getDpiForWindow)
        if (const UINT dpi = functions.getDpiForWindow(window))
            return dpi;
    // Before per-monitor DPI, every window had the system's DPI.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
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

// Without an answer the system scales the whole window rectangle by the ratio; the frame does not grow in
// that ratio, so the client area would come out a pixel or two off the layout.
SIZE ScaledWindowSize(const DpiFunctions& functions, SIZE window, UINT fromDpi, UINT toDpi, DWORD style, DWORD exStyle)
{
    const RECT from = FrameForClient(functions, {0, 0}, style, exStyle, fromDpi);
    const RECT to = FrameForClient(functions, {0, 0}, style, exStyle, toDpi);
    const auto scale = [&](int length) { return MulDiv(length, static_cast<int>(toDpi), static_cast<int>(fromDpi)); };
    return {scale(window.cx - (from.right - from.left)) + (to.right - to.left),
            scale(window.cy - (from.bottom - from.top)) + (to.bottom - to.top)};
}

}  // namespace vcl
