#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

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

TEST(ResourcesTest, ProgramIconIsOne106By128ImageWithAlpha)
{
    // Size 0 x 0 without LR_DEFAULTSIZE asks for the image as drawn, not scaled to a system metric.
    const UniqueIcon icon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR)));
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

}  // namespace
