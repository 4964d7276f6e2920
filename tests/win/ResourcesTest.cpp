#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tests/win/support/IconImage.h"

namespace {

struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

HICON LoadMainIcon(int width, int height)
{
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
}

// The icon group's directory as the resource holds it (GRPICONDIRENTRY, packed): a width or height of 256 is
// written as 0.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

std::vector<SIZE> MainIconGroupSizes()
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, L"MAINICON", RT_GROUP_ICON);
    if (!found)
        return {};
    // Resources are mapped with the module: nothing to free.
    const auto* directory = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(directory + 3);
    std::vector<SIZE> sizes;
    for (WORD i = 0; i < directory[2]; ++i)
        sizes.push_back({entries[i].width ? entries[i].width : 256, entries[i].height ? entries[i].height : 256});
    return sizes;
}

// The product's own picture stays, beside the square images drawn for Windows' slots.
TEST(ResourcesTest, ProgramIconKeepsItsOwn106By128ImageWithAlpha)
{
    const UniqueIcon icon(LoadMainIcon(106, 128));
    ASSERT_TRUE(icon) << "LoadImageW failed with error " << GetLastError();

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info)) << "GetIconInfo failed with error " << GetLastError();
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);
    EXPECT_TRUE(info.fIcon);
    ASSERT_TRUE(colour) << "a colour icon has a colour bitmap";

    BITMAP bitmap{};
    ASSERT_EQ(GetObjectW(colour.get(), sizeof(bitmap), &bitmap), static_cast<int>(sizeof(bitmap)));
    EXPECT_EQ(bitmap.bmWidth, 106);
    EXPECT_EQ(bitmap.bmHeight, 128);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);

    // Any icon comes back as a 32-bit bitmap; only one drawn with alpha has corners fully transparent and edges
    // partly so.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    ASSERT_EQ(GetDIBits(dc.get(), colour.get(), 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS),
              bitmap.bmHeight);
    const auto alpha = [](std::uint32_t pixel) { return pixel >> 24; };
    const auto opaque = [&](std::uint32_t pixel) { return alpha(pixel) == 255; };
    const auto partlyTransparent = [&](std::uint32_t pixel) { return alpha(pixel) > 0 && alpha(pixel) < 255; };
    EXPECT_EQ(alpha(pixels.front()), 0u);
    EXPECT_TRUE(std::ranges::any_of(pixels, opaque));
    EXPECT_TRUE(std::ranges::any_of(pixels, partlyTransparent));
}

TEST(ResourcesTest, ManifestAsksForCommonControls6TheInvokersRightsAndDpiAwareness)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    ASSERT_TRUE(found) << "no manifest resource 1";
    // Resources are mapped with the module: nothing to free.
    const HGLOBAL loaded = LoadResource(module, found);
    ASSERT_TRUE(loaded);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    ASSERT_TRUE(bytes);
    const std::string_view manifest(bytes, SizeofResource(module, found));

    static const struct {
        const char* why;
        std::string_view text;
    } expected[] = {
        {"runs with the rights of whoever starts it", R"(level="asInvoker")"},
        {"never drives other programs' windows", R"(uiAccess="false")"},
        {"common controls 6", R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"},
        {"the common controls' publisher", R"(publicKeyToken="6595b64144ccf1df")"},
        {"each monitor's own DPI on Windows 10 and later",
         R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor<)"},
        {"the system's DPI on older Windows",
         R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true<)"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.why);
        EXPECT_NE(manifest.find(e.text), std::string_view::npos) << manifest;
    }
}

// Windows draws icons in square slots: the title bar's and the notification area's, the taskbar's, a window's
// small and big icons at every scale from 100 to 500 %, and Explorer's largest. Each slot must find an image of its
// own size, drawn at that size, or Windows scales another into it, the tall one among them.
TEST(ResourcesTest, ProgramIconHasASquareImageForEverySlot)
{
    const std::vector<SIZE> expected
        = {{106, 128}, {16, 16}, {20, 20},   {24, 24},   {28, 28},   {30, 30},   {32, 32},
           {36, 36},   {40, 40}, {48, 48},   {56, 56},   {60, 60},   {64, 64},   {72, 72},
           {80, 80},   {96, 96}, {112, 112}, {128, 128}, {144, 144}, {160, 160}, {256, 256}};
    const std::vector<SIZE> sizes = MainIconGroupSizes();
    ASSERT_EQ(sizes.size(), expected.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "image " << i);
        EXPECT_EQ(sizes[i].cx, expected[i].cx);
        EXPECT_EQ(sizes[i].cy, expected[i].cy);
        // The system must be able to read each one, every image being stored as PNG.
        const UniqueIcon icon(LoadMainIcon(expected[i].cx, expected[i].cy));
        const IconImage image = ReadIcon(icon.get());
        EXPECT_EQ(image.size.cx, expected[i].cx);
        EXPECT_EQ(image.size.cy, expected[i].cy);
        if (expected[i].cx == expected[i].cy) {
            EXPECT_TRUE(std::ranges::equal(image.pixels, DrawnSquare(expected[i].cx)))
                << "not the picture drawn square at " << expected[i].cx << " pixels";
        }
    }
}

// The square image is the picture drawn square, not the tall one squeezed: at 32 pixels the icon Windows loads
// is what the icon's own script draws from its shapes at 32 pixels (its BGRA rows, top first, built into this
// test).
TEST(ResourcesTest, TheSquareImageAt32PixelsIsTheShapesDrawnAt32Pixels)
{
    const std::span<const std::uint32_t> drawn = DrawnSquare(32);
    ASSERT_EQ(drawn.size(), 32u * 32u);

    const UniqueIcon icon(LoadMainIcon(32, 32));
    const IconImage image = ReadIcon(icon.get());
    ASSERT_EQ(image.size.cx, 32);
    ASSERT_EQ(image.size.cy, 32);
    int differing = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        differing += image.pixels[i] != drawn[i];
    EXPECT_EQ(differing, 0) << "of 1024 pixels";
}

}  // namespace
