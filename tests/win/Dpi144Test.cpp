// Runs in a Wine world whose display is set to 150 % (LogPixels 144) before the program starts.
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/MainWindowFixture.h"
#include "vcl/Application.h"
#include "vcl/Dpi.h"

namespace {

using MainWindow = MainWindowTest;

// The layout's 96-dpi figures times 1.5, rounded to the nearest pixel and halves away from zero.
constexpr LaidOut kAt144{{509, 309},
                         {351, 12, 351 + 146, 12 + 110},
                         {12, 12, 12 + 330, 12 + 110},
                         {128, 39, 128 + 98, 39 + 32},
                         {12, 131, 12 + 485, 131 + 167},
                         {29, 44},
                         {234, 44},
                         -17};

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

}  // namespace
