#include <gtest/gtest.h>

#include <vector>

#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessageBoxWatcher.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/PersonInput.h"

using namespace std::chrono_literals;

namespace {

using Keyboard = MainWindowTest;

// Presses `key` (with `modifier` held, if any) as real input and runs the loop until the thread has read the
// key's press.
void PressKey(WORD key, WORD modifier = 0)
{
    std::vector<INPUT> inputs = KeyStroke(key, modifier);
    {
        const InputCount input;
        const int takenBefore = input.KeysTaken(key);
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        EXPECT_TRUE(PumpUntil([&] { return input.KeysTaken(key) != takenBefore; }, 2s)) << "the key never came";
    }
    vcl::Application->ProcessMessages();
}

bool FocusBecomes(HWND expected)
{
    return PumpUntil([&] { return GetFocus() == expected; }, 2s);
}

// Typing into the log lets the dialog manager ask it for its keys, which is what once made Esc close the window.
// A person types into the window in front: with no window manager, a message box that has just closed may leave
// the desktop in front, and real keys sent then reach no window of the program.
void TypeIntoTheLog()
{
    SetForegroundWindow(Form1->Handle());
    ASSERT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form1->Handle(); }, 2s)) << "the window is not in front";
    SetFocus(Form1->Memo1->Handle());
    SendMessageW(Form1->Memo1->Handle(), EM_SETSEL, 5, 5);
    for (WORD key : {'A', 'B'})
        PressKey(key);
}

TEST_F(Keyboard, TabWalksButtonEditAndLogAndWrapsAround)
{
    const HWND button = Form1->Button1->Handle(), edit = Form1->Edit1->Handle(), memo = Form1->Memo1->Handle();
    ASSERT_TRUE(FocusBecomes(button)) << "focus does not start on the button";
    for (HWND next : {edit, memo, button}) {
        PressKey(VK_TAB);
        EXPECT_TRUE(FocusBecomes(next));
    }
    for (HWND previous : {memo, edit, button}) {
        PressKey(VK_TAB, VK_SHIFT);
        EXPECT_TRUE(FocusBecomes(previous));
    }
    EXPECT_EQ(LogLines(), std::vector<std::wstring>{L"Memo1"}) << "Tab typed into the log";
}

TEST_F(Keyboard, SpaceOrEnterOnTheFocusedButtonPressesIt)
{
    ASSERT_TRUE(FocusBecomes(Form1->Button1->Handle()));
    PressKey(VK_SPACE);
    EXPECT_TRUE(PumpUntil([] { return Form1->Button1->Caption() == L"Pause"; }, 2s));
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return Form1->Button1->Caption() == L"Start"; }, 2s));
}

TEST_F(Keyboard, EnterInTheLogStartsANewLineAndPressesNothing)
{
    SetFocus(Form1->Memo1->Handle());
    SendMessageW(Form1->Memo1->Handle(), EM_SETSEL, 5, 5);
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([] { return LogLines().size() == 2; }, 2s));
    EXPECT_EQ(Form1->Button1->Caption(), L"Start");
}

// The form is no dialog: Esc cancels nothing, wherever the focus is.
TEST_F(Keyboard, EscClosesNothingAfterKeysTypedInTheLog)
{
    static const struct {
        const char* focus;
        HWND (*control)();
    } kFocus[] = {
        {"the log", [] { return Form1->Memo1->Handle(); }},
        {"the interval box", [] { return Form1->Edit1->Handle(); }},
        {"the button", [] { return Form1->Button1->Handle(); }},
    };
    const HWND window = Form1->Handle();
    for (const auto& f : kFocus) {
        SCOPED_TRACE(f.focus);
        TypeIntoTheLog();
        const std::wstring log = Form1->Memo1->Text();
        ASSERT_NE(log.find(L"ab"), std::wstring::npos) << "the keys never reached the log";
        const HWND focus = f.control();
        SetFocus(focus);
        ASSERT_TRUE(FocusBecomes(focus));

        PressKey(VK_ESCAPE);
        ASSERT_TRUE(IsWindow(window)) << "Esc closed the window";
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(Form1->Memo1->Text(), log);
        MSG quit;
        EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "Esc ended the program";
    }
}

// A message box runs a loop of its own, which hands keys straight to the log: Esc must close nothing there
// either, as a key pressed or as the character it types.
TEST_F(Keyboard, EscClosesNothingWhenAMessageBoxsLoopHandsItToTheLog)
{
    static const struct {
        const char* key;
        UINT message;
    } kEscapes[] = {
        {"Esc pressed", WM_KEYDOWN},
        {"Esc typed", WM_CHAR},
    };
    const HWND window = Form1->Handle(), memo = Form1->Memo1->Handle();
    for (const auto& e : kEscapes) {
        SCOPED_TRACE(e.key);
        TypeIntoTheLog();
        const std::wstring log = Form1->Memo1->Text();
        Form1->Edit1->SetText(L"not a number");
        // Posted before the box's OK, so its loop hands the key to the log while the box is open.
        MessageBoxWatcher watcher([&] { PostMessageW(memo, e.message, VK_ESCAPE, 0x00010001); });
        Click(Form1->Button1);
        const MessageBoxWatcher::Seen box = watcher.Result();
        ASSERT_EQ(box.text, L"Please input a number!");
        vcl::Application->ProcessMessages();

        ASSERT_TRUE(IsWindow(window)) << "Esc closed the window";
        EXPECT_EQ(Form1->Memo1->Text(), log);
        MSG quit;
        EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "Esc ended the program";
    }
}

// Keeping Esc from closing the window must keep the system's own ways to close it.
TEST_F(Keyboard, AltF4StillClosesTheWindowFromTheLog)
{
    TypeIntoTheLog();
    PressKey(VK_F4, VK_MENU);
    EXPECT_TRUE(PumpUntil([] { return Form1->Handle() == nullptr; }, 2s)) << "Alt+F4 did not close the window";
}

}  // namespace
