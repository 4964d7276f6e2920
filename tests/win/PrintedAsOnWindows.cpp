#include "tests/win/PrintedAsOnWindows.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include "tests/win/Canvas.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x5052;
constexpr LPARAM kWineLeaves = PRF_CHILDREN | PRF_NONCLIENT;

// Where `window`'s client area stands within its frame.
POINT ClientCorner(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    return {corner.x - frame.left, corner.y - frame.top};
}

// Where `child`'s frame stands within its parent's client area.
POINT PlaceInParent(HWND child)
{
    RECT frame;
    GetWindowRect(child, &frame);
    POINT corner{frame.left, frame.top};
    ScreenToClient(GetParent(child), &corner);
    return corner;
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
    const int state = (style & WS_DISABLED)   ? ETS_DISABLED
                      : (style & ES_READONLY) ? ETS_READONLY
                      : GetFocus() == window  ? ETS_FOCUSED
                                              : ETS_NORMAL;
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, edgeX, edgeY, frame.right - edgeX, frame.bottom - edgeY);
    if (IsThemeBackgroundPartiallyTransparent(theme, EP_EDITTEXT, state))
        DrawThemeParentBackground(window, dc, &frame);
    DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &frame, nullptr);
    RestoreDC(dc, saved);
}

}  // namespace

PrintedAsOnWindows::PrintedAsOnWindows(HWND window)
{
    windows_.push_back(window);
    EnumChildWindows(window, &Add, reinterpret_cast<LPARAM>(this));
    for (HWND w : windows_)
        SetWindowSubclass(w, &Print, kSubclassId, 0);
}

PrintedAsOnWindows::~PrintedAsOnWindows()
{
    for (HWND w : windows_)
        RemoveWindowSubclass(w, &Print, kSubclassId);
}

BOOL CALLBACK PrintedAsOnWindows::Add(HWND window, LPARAM self)
{
    reinterpret_cast<PrintedAsOnWindows*>(self)->windows_.push_back(window);
    return TRUE;
}

LRESULT CALLBACK PrintedAsOnWindows::Print(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message != WM_PRINT || !(lParam & kWineLeaves))
        return DefSubclassProc(window, message, wParam, lParam);
    if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(window))
        return 0;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client;
    GetClientRect(window, &client);
    const POINT corner = lParam & PRF_NONCLIENT ? ClientCorner(window) : POINT{0, 0};
    // A window draws over what lies beneath it: a frame control leaves its inside as it was.
    const Canvas inside({client.right, client.bottom});
    inside.CopyFrom(dc, corner.x, corner.y);
    DefSubclassProc(window, WM_PRINT, reinterpret_cast<WPARAM>(inside.Dc()), lParam & ~kWineLeaves);
    if (lParam & PRF_CHILDREN) {
        // From the bottom of the z-order up, as the screen shows them.
        for (HWND child = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST); child;
             child = GetWindow(child, GW_HWNDPREV)) {
            if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
                continue;
            const POINT place = PlaceInParent(child);
            RECT frame;
            GetWindowRect(child, &frame);
            const int saved = SaveDC(inside.Dc());
            IntersectClipRect(inside.Dc(), place.x, place.y, place.x + frame.right - frame.left,
                              place.y + frame.bottom - frame.top);
            OffsetViewportOrgEx(inside.Dc(), place.x, place.y, nullptr);
            SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(inside.Dc()), lParam);
            RestoreDC(inside.Dc(), saved);
        }
    }
    if (!(lParam & PRF_NONCLIENT)) {
        inside.CopyTo(dc, 0, 0);
        return 0;
    }
    RECT frame;
    GetWindowRect(window, &frame);
    const RECT whole{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    const Canvas outside({whole.right, whole.bottom});
    outside.CopyFrom(dc, 0, 0);
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        DrawClientEdge(window, outside.Dc(), whole);
    inside.CopyTo(outside.Dc(), corner.x, corner.y);
    outside.CopyTo(dc, 0, 0);
    return 0;
}
