#include "tests/win/PreviewHandedOver.h"

#include <gtest/gtest.h>

#include <dwmapi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/win/Canvas.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

BOOL CALLBACK FindUndrawn(HWND control, LPARAM undrawn)
{
    if (IsWindowVisible(control) && GetUpdateRect(control, nullptr, FALSE))
        *reinterpret_cast<bool*>(undrawn) = true;
    return TRUE;
}

bool Drawn(HWND window)
{
    bool undrawn = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    EnumChildWindows(window, &FindUndrawn, reinterpret_cast<LPARAM>(&undrawn));
    return !undrawn;
}

}  // namespace

void PreviewTest::SetUp()
{
    MainWindowTest::SetUp();
    vcl::Application->Preview().Calls = dwm_.Functions();
    printed_.emplace(Form1->Handle());
}

void PreviewTest::TearDown()
{
    printed_.reset();
    MainWindowTest::TearDown();
}

void AskForThumbnail(SIZE largest)
{
    SendMessageW(vcl::Application->Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(largest.cy, largest.cx));
}

std::vector<std::uint32_t> ScreenPicture(SIZE size)
{
    const HWND form = Form1->Handle();
    EXPECT_TRUE(PumpUntil([&] { return Drawn(form); }, 2s)) << "the window is still drawing";
    RECT client;
    GetClientRect(form, &client);
    const SIZE whole{client.right, client.bottom};
    const Canvas shown(whole);
    const HDC screen = GetDC(form);
    BitBlt(shown.Dc(), 0, 0, whole.cx, whole.cy, screen, 0, 0, SRCCOPY);
    ReleaseDC(form, screen);
    if (size.cx == whole.cx && size.cy == whole.cy)
        return shown.Colours();
    const Canvas scaled(size);
    SetStretchBltMode(scaled.Dc(), HALFTONE);
    SetBrushOrgEx(scaled.Dc(), 0, 0, nullptr);
    StretchBlt(scaled.Dc(), 0, 0, size.cx, size.cy, shown.Dc(), 0, 0, whole.cx, whole.cy, SRCCOPY);
    return scaled.Colours();
}

void ExpectPicture(const RecordedDwm::Picture& handed, SIZE size, const std::vector<std::uint32_t>& expected)
{
    EXPECT_EQ(handed.bitsPerPixel, 32) << "not a 32-bit DIB section";
    ASSERT_EQ(handed.size.cx, size.cx) << "wide";
    ASSERT_EQ(handed.size.cy, size.cy) << "high";
    ASSERT_EQ(handed.pixels.size(), expected.size());
    std::size_t differing = 0, clear = 0, first = expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if ((handed.pixels[i] >> 24) != 0xFF)
            ++clear;
        if ((handed.pixels[i] & 0xFFFFFF) != expected[i]) {
            ++differing;
            first = std::min(first, i);
        }
    }
    EXPECT_EQ(clear, 0u) << "pixels not opaque";
    EXPECT_EQ(differing, 0u) << "pixels differ from the screen's, the first at " << first % size.cx << ", "
                             << first / size.cx;
}

void ExpectThePreviewIsTheFormsPicture(std::span<const ThumbnailAsked> asked, RecordedDwm& dwm)
{
    const HWND application = vcl::Application->Handle();
    for (const ThumbnailAsked& a : asked) {
        SCOPED_TRACE(a.room);
        dwm.thumbnails.clear();
        const std::vector<std::uint32_t> shown = ScreenPicture(a.expected);
        AskForThumbnail(a.largest);
        ASSERT_EQ(dwm.thumbnails.size(), 1u) << "no thumbnail handed over";
        const RecordedDwm::Picture& thumbnail = dwm.thumbnails.front();
        EXPECT_EQ(thumbnail.window, application);
        EXPECT_EQ(thumbnail.flags, static_cast<DWORD>(DWM_SIT_DISPLAYFRAME)) << "no frame drawn around it";
        ExpectPicture(thumbnail, a.expected, shown);
    }
}
