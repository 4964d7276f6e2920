#include <gtest/gtest.h>

#include "tests/win/support/MainWindowFixture.h"

namespace {

using MainWindow = MainWindowTest;

bool HasStyle(HWND window, LONG style)
{
    return (GetWindowLongW(window, GWL_STYLE) & style) == style;
}

// Places, parents, the labels' whole captions beside the interval box, and Tahoma -11 on every control.
TEST_F(MainWindow, PutsEveryControlWhereTheLayoutSays)
{
    EXPECT_EQ(Form1->Caption(), L"Vantrel");
    ExpectLaidOut(*Form1, kMainWindowAt96);
}

TEST_F(MainWindow, StartsIdleWithTheDefaultIntervalAndOneLogLine)
{
    EXPECT_EQ(Form1->Button1->Caption(), L"Start");
    EXPECT_EQ(Form1->Edit1->Text(), L"1000");
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Memo1"});
    EXPECT_EQ(SendMessageW(Form1->Memo1->Handle(), EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_NE(SendMessageW(Form1->Handle(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(MainWindow, TheLogIsAnEditableWrappingBoxWithoutScrollBars)
{
    const HWND memo = Form1->Memo1->Handle();
    EXPECT_TRUE(HasStyle(memo, ES_MULTILINE));
    EXPECT_FALSE(HasStyle(memo, ES_READONLY));
    EXPECT_FALSE(HasStyle(memo, ES_AUTOHSCROLL)) << "long lines would not wrap";
    EXPECT_FALSE(HasStyle(memo, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(memo, WS_HSCROLL));
}

TEST_F(MainWindow, TheWindowIsSizeableWithMinimiseAndMaximiseBoxes)
{
    EXPECT_TRUE(HasStyle(Form1->Handle(), WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(GetWindow(Form1->Handle(), GW_OWNER), vcl::Application->Handle())
        << "the taskbar button is the application's";
}

TEST_F(MainWindow, EnlargingOrMaximisingMovesAndStretchesNothing)
{
    const vcl::TControl* const controls[]
        = {Form1->Button1, Form1->GroupBox1, Form1->Label1, Form1->Label2, Form1->Edit1, Form1->Memo1};
    std::vector<RECT> before;
    for (const vcl::TControl* control : controls)
        before.push_back(PlaceInParent(control->Handle()));

    auto expectUnmoved = [&](const char* after) {
        vcl::Application->ProcessMessages();
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            SCOPED_TRACE(testing::Message() << after << ", " << testing::PrintToString(controls[i]->Name()));
            const RECT place = PlaceInParent(controls[i]->Handle());
            EXPECT_TRUE(EqualRect(&before[i], &place));
        }
    };
    SetWindowPos(Form1->Handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    expectUnmoved("enlarged");
    ShowWindow(Form1->Handle(), SW_MAXIMIZE);
    expectUnmoved("maximised");
    RECT client;
    GetClientRect(Form1->Handle(), &client);
    EXPECT_GT(client.right, kMainWindowAt96.client.cx) << "the window did not grow";
}

}  // namespace
