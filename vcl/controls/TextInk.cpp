#include "vcl/controls/TextInk.h"

#include <string>

#include "vcl/base/Handles.h"

namespace vcl {

// The ink is found by drawing the text, since no metric tells where the rasteriser puts each glyph.
SIZE InkExtent(HFONT font, std::wstring_view text)
{
    const std::wstring line(text);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc)
        return {0, 0};
    const HGDIOBJ previousFont = SelectObject(dc.get(), font);
    RECT extent{};
    DrawTextW(dc.get(), line.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE);

    // Ink past the advances reaches a few pixels at most; a text's height is room enough.
    const int room = extent.right + extent.bottom + 1;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = room;
    format.bmiHeader.biHeight = -extent.bottom;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    SIZE size{extent.right, extent.bottom};
    if (bitmap && extent.bottom > 0) {
        const HGDIOBJ previousBitmap = SelectObject(dc.get(), bitmap.get());
        PatBlt(dc.get(), 0, 0, room, extent.bottom, WHITENESS);
        SetTextColor(dc.get(), RGB(0, 0, 0));
        SetBkMode(dc.get(), TRANSPARENT);
        RECT place{0, 0, room, extent.bottom};
        DrawTextW(dc.get(), line.c_str(), -1, &place, DT_SINGLELINE | DT_NOCLIP);
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int x = room - 1; x >= size.cx; --x) {
            bool ink = false;
            for (int y = 0; y < extent.bottom && !ink; ++y)
                ink = (pixels[y * room + x] & 0xFFFFFF) != 0xFFFFFF;
            if (ink) {
                size.cx = x + 1;
                break;
            }
        }
        SelectObject(dc.get(), previousBitmap);
    }
    SelectObject(dc.get(), previousFont);
    return size;
}

}  // namespace vcl
