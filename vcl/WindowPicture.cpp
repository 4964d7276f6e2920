#include "vcl/WindowPicture.h"

#include <cstdint>
#include <utility>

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

// The whole window as it draws itself, as PrintWindow asks it: its controls are drawn with the same flags, and their
// borders lie in their non-client areas. Without PRF_CHECKVISIBLE a hidden window draws too; PRF_OWNED would draw
// the boxes it owns over it.
Dib WholeWindow(HWND window, SIZE& clientSize, POINT& clientCorner)
{
    RECT frame, client;
    if (!GetWindowRect(window, &frame) || !GetClientRect(window, &client))
        return {};
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    clientSize = {client.right, client.bottom};
    clientCorner = {corner.x - frame.left, corner.y - frame.top};
    Dib whole = MakeDib({frame.right - frame.left, frame.bottom - frame.top});
    if (!whole.bitmap)
        return {};
    const Canvas canvas(whole.bitmap.get());
    if (!canvas.Get())
        return {};
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(canvas.Get()),
                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return whole;
}

}  // namespace

UniqueBitmap ClientPicture(HWND window, SIZE size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    SIZE clientSize{};
    POINT clientCorner{};
    const Dib whole = WholeWindow(window, clientSize, clientCorner);
    if (!whole.bitmap || clientSize.cx <= 0 || clientSize.cy <= 0)
        return {};
    const Canvas from(whole.bitmap.get());
    // The client area alone first, so that scaling it reads no pixel of the frame around it.
    Dib client = MakeDib(clientSize);
    const bool scaled = clientSize.cx != size.cx || clientSize.cy != size.cy;
    Dib result = scaled ? MakeDib(size) : Dib{};
    if (scaled && !result.bitmap)
        return {};
    {
        const Canvas to(client.bitmap.get());
        if (!from.Get() || !to.Get()
            || !BitBlt(to.Get(), 0, 0, clientSize.cx, clientSize.cy, from.Get(), clientCorner.x, clientCorner.y,
                       SRCCOPY))
            return {};
        if (scaled) {
            const Canvas smaller(result.bitmap.get());
            if (!smaller.Get())
                return {};
            SetStretchBltMode(smaller.Get(), HALFTONE);
            SetBrushOrgEx(smaller.Get(), 0, 0, nullptr);
            if (!StretchBlt(smaller.Get(), 0, 0, size.cx, size.cy, to.Get(), 0, 0, clientSize.cx, clientSize.cy,
                            SRCCOPY))
                return {};
        }
    }
    Dib& picture = scaled ? result : client;
    // GDI leaves the fourth byte of each pixel 0, which as alpha would make the picture clear.
    GdiFlush();
    for (std::uint32_t *pixel = picture.pixels, *end = pixel + size.cx * size.cy; pixel != end; ++pixel)
        *pixel |= 0xFF000000u;
    return std::move(picture.bitmap);
}

}  // namespace vcl
