/*
 * Supplies the two sides of an icon comparison: the pixels a live handle holds, and the reference
 * drawing stored as raw resource data.
 */
#include "tests/win/support/IconImage.h"

#include <string>
#include <utility>

IconImage ReadIcon(HICON icon)
{
    IconImage image;
    ICONINFO info{};
    // A destroyed icon fails here; the empty image returned is how tests see that it was freed.
    if (!GetIconInfo(icon, &info))
        return image;
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) == sizeof bitmap) {
        BITMAPINFO format{};
        format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
        HDC dc = CreateCompatibleDC(nullptr);
        if (GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS) == bitmap.bmHeight)
            image = {{bitmap.bmWidth, bitmap.bmHeight}, std::move(pixels)};
        DeleteDC(dc);
    }
    // GetIconInfo makes new bitmaps for the caller, who must delete both.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return image;
}

std::span<const std::uint32_t> DrawnSquare(int side)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    // Side 16 looks up the resource "SQUARE16".
    const HRSRC found = FindResourceW(module, (L"SQUARE" + std::to_wstring(side)).c_str(), RT_RCDATA);
    if (!found)
        return {};
    // Resources are mapped with the module: nothing to free.
    const auto* pixels = static_cast<const std::uint32_t*>(LockResource(LoadResource(module, found)));
    // The size is in bytes: a drawing of 16 by 16 has 1024, giving 256 pixels.
    return {pixels, SizeofResource(module, found) / sizeof *pixels};
}
