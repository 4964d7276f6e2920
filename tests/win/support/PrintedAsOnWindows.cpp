/*
 * Subclasses each control below a window so that a print request including the frame is put
 * together from parts. Print lets the control draw its client area into a separate canvas, draws
 * the client edge straight into the target, and then copies the canvas to its place inside the
 * frame. Other messages go on to the control unchanged. Controls created after the constructor has
 * run are not covered.
 */
#include "tests/win/support/PrintedAsOnWindows.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include "tests/win/support/Canvas.h"

namespace {

// Together with the procedure this identifies the subclass, so removal must pass the same value.
constexpr UINT_PTR kSubclassId = 0x5052;

// Where `window`'s client area stands within its frame.
POINT ClientCorner(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    return {corner.x - frame.left, corner.y - frame.top};
}

// The edit control's client edge as it draws it at WM_NCPAINT: from its theme where it has one, else as the default
// procedure draws WS_EX_CLIENTEDGE.
void DrawClientEdge(HWND window, HDC dc, RECT frame)
{
    const HTHEME theme = GetWindowTheme(window);
    if (!theme) {
        DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
        return;
    }
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // The first match wins: a disabled control is drawn disabled even if it is also read-only.
    const int state = (style & WS_DISABLED)   ? ETS_DISABLED
                      : (style & ES_READONLY) ? ETS_READONLY
                      : GetFocus() == window  ? ETS_FOCUSED
                                              : ETS_NORMAL;
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    const int saved = SaveDC(dc);
    // Leaves only the border band open to drawing: with edges of 2, a frame of 100 by 20 keeps its
    // inside from (2, 2) to (98, 18) untouched. RestoreDC brings the old clipping back.
    ExcludeClipRect(dc, edgeX, edgeY, frame.right - edgeX, frame.bottom - edgeY);
    if (IsThemeBackgroundPartiallyTransparent(theme, EP_EDITTEXT, state))
        DrawThemeParentBackground(window, dc, &frame);
    DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &frame, nullptr);
    RestoreDC(dc, saved);
}

}  // namespace

PrintedAsOnWindows::PrintedAsOnWindows(HWND window)
{
    // The enumeration also reaches children of children, such as an edit control within a group
    // box.
    EnumChildWindows(window, &Add, reinterpret_cast<LPARAM>(this));
    for (HWND w : controls_)
        SetWindowSubclass(w, &Print, kSubclassId, 0);
}

PrintedAsOnWindows::~PrintedAsOnWindows()
{
    for (HWND w : controls_)
        RemoveWindowSubclass(w, &Print, kSubclassId);
}

BOOL CALLBACK PrintedAsOnWindows::Add(HWND window, LPARAM self)
{
    reinterpret_cast<PrintedAsOnWindows*>(self)->controls_.push_back(window);
    return TRUE;
}

LRESULT CALLBACK PrintedAsOnWindows::Print(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message != WM_PRINT || !(lParam & PRF_NONCLIENT))
        return DefSubclassProc(window, message, wParam, lParam);
    if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(window))
        return 0;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    const POINT corner = ClientCorner(window);
    // A window draws over what lies beneath it: a frame control leaves its inside as it was.
    const Canvas inside({client.right, client.bottom});
    inside.CopyFrom(dc, corner.x, corner.y);
    // Without PRF_NONCLIENT the control draws just its client area, at the canvas's corner.
    // DefSubclassProc passes the message down the chain, so it does not come back to this
    // procedure.
    DefSubclassProc(window, WM_PRINT, reinterpret_cast<WPARAM>(inside.Dc()), lParam & ~PRF_NONCLIENT);
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        DrawClientEdge(window, dc, {0, 0, frame.right - frame.left, frame.bottom - frame.top});
    inside.CopyTo(dc, corner.x, corner.y);
    return 0;
}
