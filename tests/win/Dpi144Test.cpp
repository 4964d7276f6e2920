// Runs in a Wine world whose display is set to 150 % (LogPixels 144) before the program starts.
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/MainWindowFixture.h"
#include "vcl/Application.h"
#include "vcl/Dpi.h"

namespace {

using MainWindow = MainWindowTest;

// The layout's 96-dpi figures times 1.5, rounded to the nearest pixel and halves away from zero.
void ExpectLaidOutAt144(vcl::TForm& form, TForm1& controls)
{
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 509);
    EXPECT_EQ(client.bottom, 309);
    const struct {
        const char* name;
        HWND control;
        RECT place;
    } kControls[] = {
        {"Button1", controls.Button1->Handle(), {351, 12, 351 + 146, 12 + 110}},
        {"GroupBox1", controls.GroupBox1->Handle(), {12, 12, 12 + 330, 12 + 110}},
        {"Edit1", controls.Edit1->Handle(), {128, 39, 128 + 98, 39 + 32}},
        {"Memo1", controls.Memo1->Handle(), {12, 131, 12 + 485, 131 + 167}},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        ExpectPlace(c.control, c.place);
    }

    const struct {
        const char* name;
        HWND label;
        POINT topLeft;
        bool leftOfEdit;
    } kLabels[] = {
        {"Label2", controls.Label2->Handle(), {29, 44}, true},
        {"Label1", controls.Label1->Handle(), {234, 44}, false},
    };
    for (const auto& c : kLabels) {
        SCOPED_TRACE(c.name);
        ExpectLabelBesideEdit(c.label, c.topLeft, c.leftOfEdit, controls.Edit1->Handle());
    }

    for (HWND control : {controls.Button1->Handle(), controls.GroupBox1->Handle(), controls.Label1->Handle(),
                         controls.Label2->Handle(), controls.Edit1->Handle(), controls.Memo1->Handle()}) {
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_EQ(font.lfHeight, -17);
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    }
}

TEST_F(MainWindow, IsBuiltAtTheDpiOfItsWindow)
{
    ASSERT_EQ(vcl::WindowDpi(vcl::SystemDpiFunctions(), Form1->Handle()), 144u)
        << "this world's display is not at 144 dpi";
    ExpectLaidOutAt144(*Form1, *Form1);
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
    ExpectLaidOutAt144(*form, *form);
}

}  // namespace
