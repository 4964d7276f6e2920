// The icons the windows and the notification area are handed, at a display of 96 dpi and when a window's DPI
// changes.
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/support/IconImage.h"
#include "tests/win/support/IconsHandedOver.h"
#include "tests/win/support/MainWindowFixture.h"
#include "vcl/screen/WindowIcons.h"

namespace {

using WindowIcons = MainWindowTest;

TEST_F(WindowIcons, EachIsDrawnForTheSizeOfItsSlotAt96Dpi)
{
    ExpectIconsHandedOver({.smallIcon = 16, .bigIcon = 32, .notificationArea = 16});
}

// The system sends a window that meets another scale its new DPI; both windows then show icons drawn for it, and
// the ones they showed before are freed. A row for each scale the display settings offer, 100 to 500 %.
TEST_F(WindowIcons, ANewDpiGivesEachWindowIconsDrawnForIt)
{
    static const struct {
        UINT dpi;
        int smallIcon, bigIcon;
    } kSteps[] = {{120, 20, 40},
                  {144, 24, 48},
                  // At 175, 225 and 350 % the icon once had no image of either size: Wine's LoadImageW took
                  // another and scaled it, at 112 the tall one squeezed.
                  {168, 28, 56},
                  {192, 32, 64},
                  {216, 36, 72},
                  {240, 40, 80},
                  // The icon once had no square image of 96 or 128 pixels: the tall one came out squeezed.
                  {288, 48, 96},
                  {336, 56, 112},
                  {384, 64, 128},
                  {432, 72, 144},
                  {480, 80, 160},
                  {96, 16, 32}};
    for (const auto& w : WindowsWithIcons()) {
        SCOPED_TRACE(w.name);
        for (const auto& step : kSteps) {
            SCOPED_TRACE(testing::Message() << "at " << step.dpi << " dpi");
            const HICON smallIcon = WindowIcon(w.window, ICON_SMALL), bigIcon = WindowIcon(w.window, ICON_BIG);
            RECT frame;
            GetWindowRect(w.window, &frame);
            SendMessageW(w.window, WM_DPICHANGED, MAKEWPARAM(step.dpi, step.dpi), reinterpret_cast<LPARAM>(&frame));
            ExpectSquareIcon(WindowIcon(w.window, ICON_SMALL), step.smallIcon);
            ExpectSquareIcon(WindowIcon(w.window, ICON_BIG), step.bigIcon);
            EXPECT_TRUE(ReadIcon(smallIcon).pixels.empty()) << "the small icon it replaced is still there";
            EXPECT_TRUE(ReadIcon(bigIcon).pixels.empty()) << "the big icon it replaced is still there";
        }
    }
}

UINT WINAPI At120Dpi(HWND)
{
    return 120;
}

// A hidden window may have changed monitor, or its monitor's scale, meanwhile: it is laid out at its DPI as it
// comes back, and its icons with it.
TEST_F(WindowIcons, AWindowWhoseDpiChangedWhileHiddenComesBackWithIconsForIt)
{
    Form1->SetVisible(false);
    Form1->DpiCalls.getDpiForWindow = &At120Dpi;
    Form1->SetVisible(true);
    ExpectSquareIcon(WindowIcon(Form1->Handle(), ICON_SMALL), 20);
    ExpectSquareIcon(WindowIcon(Form1->Handle(), ICON_BIG), 40);
}

// The program loads by LoadIconWithScaleDown's documented choice, looked up in the comctl32 it runs with; where that
// lacks it, the image of the size asked is still found.
TEST_F(WindowIcons, AreLoadedByTheDocumentedRuleAndWithoutIt)
{
    ASSERT_NE(vcl::SystemIconLoading().loadIconWithScaleDown, nullptr) << "not found in the program's comctl32";
    const vcl::IconLoading without = vcl::ResolveIconLoading(GetModuleHandleW(L"kernel32.dll"));
    ASSERT_EQ(without.loadIconWithScaleDown, nullptr);
    for (const vcl::IconLoading& loading : {vcl::SystemIconLoading(), without}) {
        SCOPED_TRACE(loading.loadIconWithScaleDown ? "LoadIconWithScaleDown" : "LoadImageW");
        ExpectSquareIcon(vcl::LoadProgramIcon(loading, L"MAINICON", {56, 56}).get(), 56);
    }
}

// A window shows its icons until it is gone; then they go too.
TEST_F(WindowIcons, AFormsIconsGoWithIt)
{
    auto form = std::make_unique<TForm1>();
    form->Build(vcl::LoadLayoutResource(L"TForm1"), *vcl::Application);
    const HICON smallIcon = WindowIcon(form->Handle(), ICON_SMALL), bigIcon = WindowIcon(form->Handle(), ICON_BIG);
    ASSERT_FALSE(ReadIcon(smallIcon).pixels.empty());
    ASSERT_FALSE(ReadIcon(bigIcon).pixels.empty());
    form.reset();
    EXPECT_TRUE(ReadIcon(smallIcon).pixels.empty());
    EXPECT_TRUE(ReadIcon(bigIcon).pixels.empty());
}

}  // namespace
