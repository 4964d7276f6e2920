#include <gtest/gtest.h>

#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

using MainWindow = MainWindowTest;

bool HasStyle(HWND window, LONG style)
{
    return (GetWindowLongW(window, GWL_STYLE) & style) == style;
}

TEST_F(MainWindow, PutsEveryControlWhereTheLayoutSays)
{
    RECT client;
    GetClientRect(Form1->Handle(), &client);
    EXPECT_EQ(client.right, 339);
    EXPECT_EQ(client.bottom, 206);
    EXPECT_EQ(Form1->Caption(), L"Vantrel");

    const struct {
        const char* name;
        HWND control;
        HWND parent;
        RECT place;
    } kControls[] = {
        {"Button1", Form1->Button1->Handle(), Form1->Handle(), {234, 8, 234 + 97, 8 + 73}},
        {"GroupBox1", Form1->GroupBox1->Handle(), Form1->Handle(), {8, 8, 8 + 220, 8 + 73}},
        {"Edit1", Form1->Edit1->Handle(), Form1->GroupBox1->Handle(), {85, 26, 85 + 65, 26 + 21}},
        {"Memo1", Form1->Memo1->Handle(), Form1->Handle(), {8, 87, 8 + 323, 87 + 111}},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetParent(c.control), c.parent);
        const RECT place = PlaceInParent(c.control);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
    }
}

// Labels take the width of their text in the font at hand; a fixed width would cut the last word where the
// font runs wider, and they must still not run into the edit beside them.
TEST_F(MainWindow, LabelsShowTheirWholeCaptionOnOneLineBesideTheEdit)
{
    const RECT edit = PlaceInParent(Form1->Edit1->Handle());
    const struct {
        const char* name;
        HWND label;
        const wchar_t* caption;
        POINT topLeft;
        bool leftOfEdit;
    } kLabels[] = {
        {"Label2", Form1->Label2->Handle(), L"Check Every", {19, 29}, true},
        {"Label1", Form1->Label1->Handle(), L"MS", {156, 29}, false},
    };
    for (const auto& c : kLabels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetParent(c.label), Form1->GroupBox1->Handle());
        wchar_t caption[32];
        GetWindowTextW(c.label, caption, 32);
        EXPECT_STREQ(caption, c.caption);

        HDC dc = GetDC(c.label);
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c.label, WM_GETFONT, 0, 0)));
        SIZE text;
        GetTextExtentPoint32W(dc, c.caption, static_cast<int>(wcslen(c.caption)), &text);
        ReleaseDC(c.label, dc);

        const RECT place = PlaceInParent(c.label);
        EXPECT_EQ(place.left, c.topLeft.x);
        EXPECT_EQ(place.top, c.topLeft.y);
        EXPECT_GE(place.right - place.left, text.cx);
        EXPECT_LT(place.bottom - place.top, 2 * text.cy) << "room for a second line";
        if (c.leftOfEdit)
            EXPECT_LE(place.right, edit.left);
        else
            EXPECT_GE(place.left, edit.right);
    }
}

TEST_F(MainWindow, EveryControlUsesTahomaOfHeightMinus11)
{
    for (HWND control : {Form1->Button1->Handle(), Form1->GroupBox1->Handle(), Form1->Label1->Handle(),
                         Form1->Label2->Handle(), Form1->Edit1->Handle(), Form1->Memo1->Handle()}) {
        LOGFONTW font{};
        ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font));
        EXPECT_EQ(font.lfHeight, -11);
        EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    }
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
    const HWND controls[] = {Form1->Button1->Handle(), Form1->GroupBox1->Handle(), Form1->Label1->Handle(),
                             Form1->Label2->Handle(),  Form1->Edit1->Handle(),     Form1->Memo1->Handle()};
    std::vector<RECT> before;
    for (HWND control : controls)
        before.push_back(PlaceInParent(control));

    auto expectUnmoved = [&](const char* after) {
        vcl::Application->ProcessMessages();
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            SCOPED_TRACE(testing::Message() << after << ", control " << i);
            const RECT place = PlaceInParent(controls[i]);
            EXPECT_TRUE(EqualRect(&before[i], &place));
        }
    };
    SetWindowPos(Form1->Handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    expectUnmoved("enlarged");
    ShowWindow(Form1->Handle(), SW_MAXIMIZE);
    expectUnmoved("maximised");
    RECT client;
    GetClientRect(Form1->Handle(), &client);
    EXPECT_GT(client.right, 339) << "the window did not grow";
}

void PressKey(WORD key, bool shift = false)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift)
        add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift)
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    vcl::Application->ProcessMessages();
}

bool FocusBecomes(HWND expected)
{
    return PumpUntil([&] { return GetFocus() == expected; }, 2s);
}

TEST_F(MainWindow, TabWalksButtonEditAndLogAndWrapsAround)
{
    const HWND button = Form1->Button1->Handle(), edit = Form1->Edit1->Handle(), memo = Form1->Memo1->Handle();
    ASSERT_TRUE(FocusBecomes(button)) << "focus does not start on the button";
    for (HWND next : {edit, memo, button}) {
        PressKey(VK_TAB);
        EXPECT_TRUE(FocusBecomes(next));
    }
    for (HWND previous : {memo, edit, button}) {
        PressKey(VK_TAB, true);
        EXPECT_TRUE(FocusBecomes(previous));
    }
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Memo1"}) << "Tab typed into the log";
}

TEST_F(MainWindow, SpaceOrEnterOnTheFocusedButtonPressesIt)
{
    ASSERT_TRUE(FocusBecomes(Form1->Button1->Handle()));
    PressKey(VK_SPACE);
    EXPECT_TRUE(PumpUntil([] { return Form1->Button1->Caption() == L"Pause"; }, 2s));
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return Form1->Button1->Caption() == L"Start"; }, 2s));
}

TEST_F(MainWindow, EnterInTheLogStartsANewLineAndPressesNothing)
{
    SetFocus(Form1->Memo1->Handle());
    SendMessageW(Form1->Memo1->Handle(), EM_SETSEL, 5, 5);
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return LogLines().size() == 2; }, 2s));
    EXPECT_EQ(Form1->Button1->Caption(), L"Start");
}

}  // namespace
