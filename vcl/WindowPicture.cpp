#include "vcl/WindowPicture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vcl {
namespace {

struct Dib {
    UniqueBitmap bitmap;
    std::uint32_t* pixels = nullptr;
};

Dib MakeDib(SIZE size)
{
    BITMAPINFO format{};
    // A negative height: the rows run top down.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    Dib dib;
    dib.bitmap.reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    dib.pixels = dib.bitmap ? static_cast<std::uint32_t*>(bits) : nullptr;
    return dib;
}

// A bitmap selected into a memory device context while it lives.
class Canvas {
public:
    explicit Canvas(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr))
    {
        if (dc_)
            previous_ = SelectObject(dc_.get(), bitmap);
    }
    ~Canvas()
    {
        if (dc_)
            SelectObject(dc_.get(), previous_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Get() const noexcept { return previous_ ? dc_.get() : nullptr; }

private:
    UniqueMemoryDc dc_;
    HGDIOBJ previous_ = nullptr;
};

// The children of `parent` from the bottom of the z-order to the top, the order in which the screen shows them one
// over the other. Read before any is drawn, so that what a drawing changes cannot change the walk.
std::vector<HWND> ChildrenBottomUp(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return {children.rbegin(), children.rend()};
}

// Where `child`'s frame stands in its parent's client area.
RECT PlaceInParent(HWND child)
{
    RECT frame{};
    GetWindowRect(child, &frame);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&frame), 2);
    return frame;
}

// Where `window`'s client area stands within its frame, and its size.
RECT ClientInFrame(HWND window)
{
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    OffsetRect(&client, corner.x - frame.left, corner.y - frame.top);
    return client;
}

// `window` draws into `dc` as WM_PRINT asks, and whatever it leaves in the device context, an origin moved or a clip
// region selected, is undone: the next window drawn starts from the state this one started from.
void Print(HWND window, HDC dc, LPARAM what)
{
    const int saved = SaveDC(dc);
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), what);
    RestoreDC(dc, saved);
}

// The children of the window whose client area `dc`'s origin stands for, each drawn over it at its place and clipped
// to it, as the screen shows them. Each draws its frame, background and client area, which WM_PRINT's page documents
// of DefWindowProc. Their own children this walk draws too: PRF_CHILDREN draws "each visible child window", and no
// child of a hidden form is visible in IsWindowVisible's sense; whether they count is not documented (Wine's default
// procedure draws none). The WS_VISIBLE style is what shows a child once its form is shown. That a control draws
// where the origin was moved is not documented either (Wine's static and group box controls clip to their client
// area taken as device coordinates): at worst a control is missing from the picture.
void DrawChildren(HWND parent, HDC dc)
{
    for (const HWND child : ChildrenBottomUp(parent)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        const RECT place = PlaceInParent(child);
        const RECT client = ClientInFrame(child);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
        OffsetViewportOrgEx(dc, place.left, place.top, nullptr);
        Print(child, dc, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        // Its children stand in its client area and are clipped to it.
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        OffsetViewportOrgEx(dc, client.left, client.top, nullptr);
        DrawChildren(child, dc);
        RestoreDC(dc, saved);
    }
}

}  // namespace

UniqueBitmap ClientPicture(HWND window, SIZE size)
{
    RECT client{};
    if (size.cx <= 0 || size.cy <= 0 || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return {};
    const SIZE clientSize{client.right, client.bottom};
    Dib whole = MakeDib(clientSize);
    if (!whole.bitmap)
        return {};
    const bool scaled = clientSize.cx != size.cx || clientSize.cy != size.cy;
    Dib smaller = scaled ? MakeDib(size) : Dib{};
    if (scaled && !smaller.bitmap)
        return {};
    {
        const Canvas canvas(whole.bitmap.get());
        if (!canvas.Get())
            return {};
        // Without PRF_CHECKVISIBLE a hidden window draws too; PRF_OWNED would draw the boxes it owns over it.
        Print(window, canvas.Get(), PRF_CLIENT | PRF_ERASEBKGND);
        DrawChildren(window, canvas.Get());
        if (scaled) {
            const Canvas to(smaller.bitmap.get());
            if (!to.Get())
                return {};
            SetStretchBltMode(to.Get(), HALFTONE);
            SetBrushOrgEx(to.Get(), 0, 0, nullptr);
            if (!StretchBlt(to.Get(), 0, 0, size.cx, size.cy, canvas.Get(), 0, 0, clientSize.cx, clientSize.cy,
                            SRCCOPY))
                return {};
        }
    }
    Dib& picture = scaled ? smaller : whole;
    // GDI leaves the fourth byte of each pixel 0, which as alpha would make the picture clear.
    GdiFlush();
    for (std::uint32_t *pixel = picture.pixels, *end = pixel + size.cx * size.cy; pixel != end; ++pixel)
        *pixel |= 0xFF000000u;
    return std::move(picture.bitmap);
}

}  // namespace vcl
