/*
 * Gives tests a memory picture that GDI draws into and whose pixels the program reads straight
 * from memory.
 */
#include "tests/win/support/Canvas.h"

Canvas::Canvas(SIZE size) : size_(size), dc_(CreateCompatibleDC(nullptr))
{
    BITMAPINFO format{};
    // The negative height stores the rows top-down, so bits_ starts at the top left pixel.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(dc_, &format, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
}

Canvas::~Canvas()
{
    // A bitmap cannot be deleted while selected into a device context.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void Canvas::CopyTo(HDC dc, int x, int y) const
{
    BitBlt(dc, x, y, size_.cx, size_.cy, dc_, 0, 0, SRCCOPY);
}

void Canvas::CopyFrom(HDC dc, int x, int y) const
{
    BitBlt(dc_, 0, 0, size_.cx, size_.cy, dc, x, y, SRCCOPY);
}

std::vector<std::uint32_t> Canvas::Colours() const
{
    // GDI may still hold batched drawing that has not reached bits_.
    GdiFlush();
    std::vector<std::uint32_t> colours(bits_, bits_ + static_cast<std::size_t>(size_.cx) * size_.cy);
    for (std::uint32_t& colour : colours)
        colour &= 0xFFFFFF;
    return colours;
}
