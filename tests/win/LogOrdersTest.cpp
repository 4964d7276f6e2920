// The real log watched at 10 ms while real keys go in, in orders drawn from fixed seeds: after every key and
// every tick, what the control shows is checked against the log's promises (tests/log/LogOracle.h), so a tick
// that falls between any two keys is tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/log/LogOracle.h"
#include "tests/log/LogSteps.h"
#include "tests/win/Clipboard.h"
#include "tests/win/KeyDowns.h"
#include "tests/win/MainWindowFixture.h"
#include "tests/win/MessagePump.h"
#include "tests/win/RunningCopy.h"

using namespace std::chrono_literals;

namespace {

class LogOrders : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        memo_ = Form1->Memo1->Handle();
        // Every tick is seen: what the person did before it, then the line it appended. Once a promise is broken
        // the ticks go on unseen, so that the first fault is the one reported.
        Form1->Timer1->OnTimer = [this, handler = Form1->Timer1->OnTimer](vcl::TObject* sender) {
            if (oracle_ && oracle_->Faults().empty()) {
                SeePerson();
                handler(sender);
                oracle_->Appended(Read());
                ++ticks_;
            } else {
                handler(sender);
            }
        };
        Form1->Edit1->SetText(L"10");
        Click(Form1->Button1);
        ASSERT_EQ(Form1->Button1->Caption(), L"Pause");
    }
    LogOracle::State Read() const
    {
        DWORD start = 0, stop = 0;
        SendMessageW(memo_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
        return {Form1->Memo1->Text(), {start, stop}};
    }

    // What the person's key changed, if it changed anything yet.
    void SeePerson()
    {
        const LogOracle::State now = Read();
        if (now.text == oracle_->Now().text && now.selection == oracle_->Now().selection)
            return;
        if (undoing_) {
            oracle_->Undid(now);
            undoing_ = false;
        } else if (now.text != oracle_->Now().text) {
            oracle_->Edited(now, backwards_);
        } else {
            oracle_->Moved(now);
        }
    }

    // Presses the keys, a key-down each, and runs the loop until the thread has read them all and what they
    // typed.
    void Press(std::vector<INPUT> inputs)
    {
        const int downs = static_cast<int>(std::count_if(
            inputs.begin(), inputs.end(), [](const INPUT& i) { return !(i.ki.dwFlags & KEYEVENTF_KEYUP); }));
        const int target = keyDowns_.Taken() + downs;
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        ASSERT_TRUE(PumpUntil([&] { return keyDowns_.Taken() >= target; }, 5s)) << "the keys never came";
        vcl::Application->ProcessMessages();
    }
    void PressWith(WORD modifier, WORD key) { Press(KeyStroke(key, modifier)); }
    void PressKey(WORD key) { Press(KeyStroke(key)); }
    // Characters as a keyboard or an input method sends them, a unit at a time; Enter for a line break.
    void TypeKeys(std::wstring_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, L"\r\n") == 0) {
                PressKey(VK_RETURN);
                ++i;
            } else if (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size()) {
                std::vector<INPUT> halves = UnitStroke(text[i]);
                const std::vector<INPUT> second = UnitStroke(text[i + 1]);
                halves.insert(halves.end(), second.begin(), second.end());
                Press(std::move(halves));
                ++i;
            } else {
                Press(UnitStroke(text[i]));
            }
            SeePerson();
        }
    }
    void Play(const LogStep& step)
    {
        switch (step.kind) {
        case LogStep::kType:
            return TypeKeys(step.text);
        case LogStep::kPaste:
            ASSERT_TRUE(PutOnClipboard(memo_, step.text));
            PressWith(VK_CONTROL, 'V');
            break;
        case LogStep::kBackspace:
            backwards_ = true;
            PressKey(VK_BACK);
            break;
        case LogStep::kDelete:
            PressKey(VK_DELETE);
            break;
        case LogStep::kCtrlBackspace:
            backwards_ = true;
            PressWith(VK_CONTROL, VK_BACK);
            break;
        case LogStep::kCut:
            PressWith(VK_CONTROL, 'X');
            break;
        case LogStep::kUndo:
            undoing_ = true;
            PressWith(VK_CONTROL, 'Z');
            break;
        case LogStep::kSelect: {
            // As a drag of the mouse leaves it: the anchor where it began, the caret where it ended.
            const std::wstring& text = oracle_->Now().text;
            const auto at
                = [&](std::size_t back) { return SnapToCharacter(text, text.size() - std::min(back, text.size())); };
            SendMessageW(memo_, EM_SETSEL, at(step.anchor), at(step.caret));
            break;
        }
        case LogStep::kSelectAll:
            PressWith(VK_CONTROL, 'A');
            break;
        case LogStep::kShiftHome:
            PressWith(VK_SHIFT, VK_HOME);
            break;
        case LogStep::kTick: {
            const int target = ticks_ + 1;
            ASSERT_TRUE(PumpUntil([&] { return ticks_ >= target; }, 5s)) << "the watch did not tick";
            return;
        }
        }
        SeePerson();
        backwards_ = false;
        // An undo that changed nothing is an undo all the same.
        if (undoing_) {
            oracle_->Undid(Read());
            undoing_ = false;
        }
    }

    RunningCopy notepad_{L"notepad.exe"};
    HWND memo_ = nullptr;
    KeyDownCount keyDowns_;
    std::optional<LogOracle> oracle_;
    // The key in flight is an undo, or deletes back from the caret.
    bool undoing_ = false;
    bool backwards_ = false;
};

TEST_F(LogOrders, EveryPromiseHoldsWhereverTheTicksFallBetweenTheKeys)
{
    SetForegroundWindow(Form1->Handle());
    ASSERT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form1->Handle(); }, 2s)) << "the window is not in front";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetFocus(memo_);
        SetWindowTextW(memo_, L"Memo1");
        SendMessageW(memo_, EM_SETSEL, 5, 5);
        oracle_.emplace(Read());
        std::mt19937 random(seed);
        const auto next = [&](std::size_t choices) { return static_cast<std::size_t>(random() % choices); };
        for (const LogStep& step : RandomLogSteps(40, next)) {
            Play(step);
            if (HasFatalFailure() || !oracle_->Faults().empty())
                break;
        }
        EXPECT_EQ(oracle_->Faults(), std::vector<std::string>());
        oracle_.reset();
    }
}

}  // namespace
