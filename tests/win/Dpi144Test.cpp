// Runs in a Wine world whose display is set to 150 % (LogPixels 144) before the program starts.
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/support/IconsHandedOver.h"
#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/PreviewHandedOver.h"
#include "vcl/Application.h"
#include "vcl/screen/Dpi.h"
#include "vcl/screen/WindowIcons.h"

namespace {

using MainWindow = MainWindowTest;

// The layout's 96-dpi figures times 1.5, rounded to the nearest pixel and halves away from zero.
constexpr LaidOut kAt144{
    .client = {.cx = 509, .cy = 309},
    .button = {.left = 351, .top = 12, .right = 351 + 146, .bottom = 12 + 110},
    .groupBox = {.left = 12, .top = 12, .right = 12 + 330, .bottom = 12 + 110},
    .edit = {.left = 128, .top = 39, .right = 128 + 98, .bottom = 39 + 32},
    .memo = {.left = 12, .top = 131, .right = 12 + 485, .bottom = 131 + 167},
    .label2 = {.x = 29, .y = 44},
    .label1 = {.x = 234, .y = 44},
    .fontHeight = -17,
};

TEST_F(MainWindow, IsBuiltAtTheDpiOfItsWindow)
{
    ASSERT_EQ(vcl::WindowDpi(vcl::SystemDpiFunctions(), Form1->Handle()), 144u)
        << "this world's display is not at 144 dpi";
    ExpectLaidOut(*Form1, kAt144);
}

// Windows 7 has no per-monitor DPI functions: there the form takes the system's DPI.
TEST_F(MainWindow, WithoutPerMonitorFunctionsTheSystemsDpiIsTaken)
{
    const vcl::DpiFunctions older = vcl::ResolveDpiFunctions(GetModuleHandleW(L"kernel32.dll"));
    ASSERT_EQ(older.getDpiForWindow, nullptr);
    ASSERT_EQ(older.adjustWindowRectExForDpi, nullptr);
    EXPECT_EQ(vcl::WindowDpi(older, Form1->Handle()), 144u);

    auto form = std::make_unique<TForm1>();
    form->DpiCalls = older;
    form->Build(vcl::LoadLayoutResource(L"TForm1"), *vcl::Application);
    ExpectLaidOut(*form, kAt144);
}

TEST_F(MainWindow, EachIconIsDrawnForTheSizeOfItsSlotAt144Dpi)
{
    ExpectIconsHandedOver({.smallIcon = 24, .bigIcon = 48, .notificationArea = 24});
}

// Before Windows 10 1607 there is no GetSystemMetricsForDpi: every window then has the system's DPI, and its
// icons that DPI's sizes.
TEST_F(MainWindow, WithoutSystemMetricsForDpiTheIconsTakeTheSystemsSizes)
{
    const vcl::DpiFunctions older = vcl::ResolveDpiFunctions(GetModuleHandleW(L"kernel32.dll"));
    ASSERT_EQ(older.getSystemMetricsForDpi, nullptr);
    const vcl::IconSizes sizes = vcl::IconSizesAt(older, 144);
    EXPECT_EQ(sizes.smallIcon.cx, 24);
    EXPECT_EQ(sizes.smallIcon.cy, 24);
    EXPECT_EQ(sizes.bigIcon.cx, 48);
    EXPECT_EQ(sizes.bigIcon.cy, 48);
}

using TaskbarPreview = PreviewTest;

// The taskbar's pictures are the form as it shows at this scale, half as large again.
TEST_F(TaskbarPreview, IsTheFormsPictureAtTheSizeAskedAt144Dpi)
{
    static const ThumbnailAsked kAsked[] = {
        {"room for the whole form: never scaled up", {1000, 1000}, {509, 309}},
        {"a thumbnail's room", {200, 120}, {198, 120}},
        {"narrow room: the width decides", {100, 300}, {100, 61}},
    };
    ExpectThePreviewIsTheFormsPicture(kAsked, dwm_);
}

}  // namespace
