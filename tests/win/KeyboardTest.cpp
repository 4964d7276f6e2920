#include <gtest/gtest.h>

#include <vector>

#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"

using namespace std::chrono_literals;

namespace {

using Keyboard = MainWindowTest;

// Presses `key` (with `modifier` held, if any) as real input and runs the loop until the key has been taken
// from the queue: a press flips the key's toggle state as the thread reads it.
void PressKey(WORD key, WORD modifier = 0)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (modifier)
        add(modifier, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (modifier)
        add(modifier, KEYEVENTF_KEYUP);
    const SHORT toggledBefore = GetKeyState(key) & 1;
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    EXPECT_TRUE(PumpUntil([&] { return (GetKeyState(key) & 1) != toggledBefore; }, 2s)) << "the key never came";
    vcl::Application->ProcessMessages();
}

bool FocusBecomes(HWND expected)
{
    return PumpUntil([&] { return GetFocus() == expected; }, 2s);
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

}  // namespace
