// The real log watched at 10 ms while a person works in it with real keys and the real mouse, and another program
// sends it messages, in orders drawn from fixed seeds: after every step and every tick, what the control shows
// (its text, selection and view) is checked against the log's promises (tests/log/LogOracle.h), so a tick that
// falls between any two actions is tried.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/log/LogOracle.h"
#include "tests/log/LogSteps.h"
#include "tests/win/support/Clipboard.h"
#include "tests/win/support/MainWindowFixture.h"
#include "tests/win/support/MessagePump.h"
#include "tests/win/support/PersonInput.h"
#include "tests/win/support/RunningCopy.h"

using namespace std::chrono_literals;

namespace {

// The commands of the edit control's context menu, by the command each sends.
constexpr UINT kMenuUndo = EM_UNDO, kMenuCut = WM_CUT, kMenuPaste = WM_PASTE, kMenuDelete = WM_CLEAR,
               kMenuSelectAll = EM_SETSEL;

class LogOrders : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        memo_ = Form1->Memo1->Handle();
        // Every tick is seen: what was done before it, then the line it appended. Once a promise is broken the
        // ticks go on unseen, so that the first fault is the one reported.
        Form1->Timer1->OnTimer = [this, handler = Form1->Timer1->OnTimer](vcl::TObject* sender) {
            if (oracle_ && oracle_->Faults().empty()) {
                See();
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

    // Where the view stands, measured by the font's line height rather than asked of the log.
    LogOracle::View View() const
    {
        RECT text;
        SendMessageW(memo_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const HDC dc = GetDC(memo_);
        const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo_, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, font);
        ReleaseDC(memo_, dc);
        const long firstLine = static_cast<long>(SendMessageW(memo_, EM_GETFIRSTVISIBLELINE, 0, 0));
        const long lastLine = static_cast<long>(SendMessageW(memo_, EM_GETLINECOUNT, 0, 0)) - 1;
        return {firstLine, (lastLine - firstLine) * metrics.tmHeight < text.bottom - text.top};
    }
    LogOracle::State Read() const
    {
        DWORD start = 0, stop = 0;
        SendMessageW(memo_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
        return {Form1->Memo1->Text(), {start, stop}, View()};
    }

    // What the step in flight did, if it did anything yet, as what it is.
    enum class Doing { kMoving, kEditing, kDeletingBack, kDeletingWordBack, kUndoing, kReplacingForGood, kSettingText };
    void See()
    {
        const LogOracle::State now = Read();
        const LogOracle::State& seen = oracle_->Now();
        if (now.text == seen.text && now.selection == seen.selection && now.view == seen.view)
            return;
        if (doing_ == Doing::kUndoing) {
            oracle_->Undid(now);
            doing_ = Doing::kMoving;
        } else if (now.text == seen.text) {
            oracle_->Moved(now);
        } else if (doing_ == Doing::kReplacingForGood) {
            oracle_->Replaced(now);
        } else if (doing_ == Doing::kSettingText) {
            oracle_->Reset(now);
        } else {
            if (doing_ == Doing::kDeletingWordBack) {
                ExpectDeletedBack(seen, now);
                doing_ = Doing::kDeletingBack;
            }
            oracle_->Edited(now, doing_ == Doing::kDeletingBack);
        }
    }

    // Sends `inputs` and runs the loop until the thread has taken every key-down and mouse action in them, and
    // what they typed.
    void Send(std::vector<INPUT> inputs)
    {
        int keys = 0, mouseActions = 0;
        for (const INPUT& i : inputs) {
            if (i.type == INPUT_KEYBOARD && !(i.ki.dwFlags & KEYEVENTF_KEYUP))
                ++keys;
            if (i.type == INPUT_MOUSE
                && (i.mi.dwFlags & (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_WHEEL)))
                ++mouseActions;
        }
        const int keysTarget = input_.KeysTaken() + keys, mouseTarget = input_.MouseActionsTaken() + mouseActions;
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        ASSERT_TRUE(PumpUntil(
            [&] { return input_.KeysTaken() >= keysTarget && input_.MouseActionsTaken() >= mouseTarget; }, 5s))
            << "the input never came";
        vcl::Application->ProcessMessages();
    }
    void PressWith(WORD modifier, WORD key) { Send(KeyStroke(key, modifier)); }
    void PressKey(WORD key) { Send(KeyStroke(key)); }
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
                Send(std::move(halves));
                ++i;
            } else {
                Send(UnitStroke(text[i]));
            }
            See();
        }
    }

    // Where on the screen a click puts the caret before the character at `at`, or after the last; a point on the
    // nearest line in view where its line is not.
    POINT ScreenPointOf(std::size_t at) const
    {
        const std::size_t length = GetWindowTextLengthW(memo_);
        const LRESULT place
            = SendMessageW(memo_, EM_POSFROMCHAR, std::min(at, length - std::min<std::size_t>(length, 1)), 0);
        RECT text;
        SendMessageW(memo_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        POINT point{static_cast<short>(LOWORD(place)) + 1, static_cast<short>(HIWORD(place)) + 3};
        if (length == 0 || at >= length)
            point.x = text.right - 2;
        point.y = std::clamp<LONG>(point.y, text.top + 2, text.bottom - 3);
        ClientToScreen(memo_, &point);
        return point;
    }
    std::size_t Back(std::size_t back) const
    {
        const std::size_t length = oracle_->Now().text.size();
        return length - std::min(back, length);
    }
    // As a person drags: down where it begins, a few moves, up where it ends.
    void Drag(std::size_t from, std::size_t to)
    {
        const POINT start = ScreenPointOf(from), end = ScreenPointOf(to);
        std::vector<INPUT> inputs{MouseAt(start), MouseAt(start, MOUSEEVENTF_LEFTDOWN)};
        for (int step = 1; step <= 3; ++step)
            inputs.push_back(MouseAt({start.x + (end.x - start.x) * step / 3, start.y + (end.y - start.y) * step / 3}));
        inputs.push_back(MouseAt(end, MOUSEEVENTF_LEFTUP));
        Send(std::move(inputs));
    }
    void Wheel(int notches)
    {
        RECT place;
        GetWindowRect(memo_, &place);
        Send({MouseAt({(place.left + place.right) / 2, (place.top + place.bottom) / 2}), WheelTurn(notches)});
    }

    // Opens the context menu with a right click and clicks its item that sends `command`, or presses Esc where the
    // item cannot be chosen; the menu's loop runs meanwhile, and with it the ticks.
    void ChooseFromContextMenu(UINT command)
    {
        std::atomic<bool> closed = false, found = false;
        std::thread chooser([&] {
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < deadline) {
                const HWND menu = FindWindowW(L"#32768", nullptr);
                if (!menu || !IsWindowVisible(menu)) {
                    Sleep(10);
                    continue;
                }
                const HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                const int count = GetMenuItemCount(items);
                int position = 0;
                while (position < count && GetMenuItemID(items, position) != command)
                    ++position;
                found = position < count;
                RECT item{};
                if (position < count && !(GetMenuState(items, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED))
                    && GetMenuItemRect(nullptr, items, position, &item)) {
                    const POINT center{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                    INPUT click[]
                        = {MouseAt(center), MouseAt(center, MOUSEEVENTF_LEFTDOWN), MouseAt(center, MOUSEEVENTF_LEFTUP)};
                    SendInput(3, click, sizeof(INPUT));
                } else {
                    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
                }
                while (IsWindow(menu) && IsWindowVisible(menu) && std::chrono::steady_clock::now() < deadline)
                    Sleep(10);
                break;
            }
            closed = true;
        });
        const POINT at = ScreenPointOf(Back(0));
        const int mouseTarget = input_.MouseActionsTaken() + 1;
        INPUT click[] = {MouseAt(at), MouseAt(at, MOUSEEVENTF_RIGHTDOWN), MouseAt(at, MOUSEEVENTF_RIGHTUP)};
        SendInput(3, click, sizeof(INPUT));
        const bool done = PumpUntil([&] { return closed && input_.MouseActionsTaken() >= mouseTarget; }, 10s);
        chooser.join();
        ASSERT_TRUE(done) << "the context menu did not come and go";
        ASSERT_TRUE(found) << "the context menu has no item that sends " << command;
        vcl::Application->ProcessMessages();
    }

    // Ctrl and `key`, or the context menu's item that sends `command`, as the step says.
    void ByKeysOrMenu(const LogStep& step, WORD key, UINT command)
    {
        if (step.byMenu)
            ChooseFromContextMenu(command);
        else
            PressWith(VK_CONTROL, key);
    }

    // Another program's message.
    void SendFromElsewhere(UINT message, WPARAM wParam, LPARAM lParam)
    {
        ASSERT_TRUE(SendFromAnotherThread(memo_, message, wParam, lParam)) << "the message was never answered";
    }

    void Move(const LogStep& step)
    {
        static const struct {
            WORD key, modifier;
        } kKeys[] = {{VK_LEFT, 0}, {VK_RIGHT, 0},         {VK_UP, 0},           {VK_DOWN, 0},  {VK_HOME, 0},
                     {VK_END, 0},  {VK_HOME, VK_CONTROL}, {VK_END, VK_CONTROL}, {VK_PRIOR, 0}, {VK_NEXT, 0}};
        if (step.key == LogStep::kWheelUp || step.key == LogStep::kWheelDown)
            return Wheel(step.key == LogStep::kWheelUp ? 1 : -1);
        std::vector<INPUT> inputs = KeyStroke(kKeys[step.key].key, kKeys[step.key].modifier);
        if (step.shift) {
            const std::vector<INPUT> shift = KeyStroke(VK_SHIFT);
            inputs.insert(inputs.begin(), shift.front());
            inputs.push_back(shift.back());
        }
        Send(std::move(inputs));
    }

    // Ctrl+Backspace at a caret deleted back from it, and the caret stands where the deletion began.
    static void ExpectDeletedBack(const LogOracle::State& before, const LogOracle::State& after)
    {
        const std::size_t caret = before.selection.caret, from = after.selection.caret;
        if (!before.selection.Empty())
            return;
        const std::wstring_view was = before.text, is = after.text;
        EXPECT_TRUE(after.selection.Empty() && from < caret && is.substr(0, from) == was.substr(0, from)
                    && is.substr(from) == was.substr(caret))
            << "Ctrl+Backspace at " << caret << " made " << testing::PrintToString(after.text) << " of "
            << testing::PrintToString(before.text);
    }

    void Play(const LogStep& step)
    {
        doing_ = Doing::kEditing;
        switch (step.kind) {
        case LogStep::kType:
            return TypeKeys(step.text);
        case LogStep::kPaste:
            ASSERT_TRUE(PutOnClipboard(memo_, step.text));
            ByKeysOrMenu(step, 'V', kMenuPaste);
            break;
        case LogStep::kBackspace:
            doing_ = Doing::kDeletingBack;
            PressKey(VK_BACK);
            break;
        case LogStep::kDelete:
            if (step.byMenu)
                ChooseFromContextMenu(kMenuDelete);
            else
                PressKey(VK_DELETE);
            break;
        case LogStep::kCtrlBackspace:
            doing_ = Doing::kDeletingWordBack;
            PressWith(VK_CONTROL, VK_BACK);
            break;
        case LogStep::kCut:
            ByKeysOrMenu(step, 'X', kMenuCut);
            break;
        case LogStep::kUndo:
            doing_ = Doing::kUndoing;
            ByKeysOrMenu(step, 'Z', kMenuUndo);
            break;
        case LogStep::kSelect:
            doing_ = Doing::kMoving;
            Drag(Back(step.anchor), Back(step.caret));
            break;
        case LogStep::kClick:
            doing_ = Doing::kMoving;
            Drag(Back(step.caret), Back(step.caret));
            break;
        case LogStep::kSelectAll:
            doing_ = Doing::kMoving;
            ByKeysOrMenu(step, 'A', kMenuSelectAll);
            break;
        case LogStep::kMove:
            doing_ = Doing::kMoving;
            Move(step);
            break;
        case LogStep::kRetypeLine:
            doing_ = Doing::kMoving;
            PressKey(VK_HOME);
            PressWith(VK_SHIFT, VK_DOWN);
            See();
            doing_ = Doing::kEditing;
            return TypeKeys(step.text);
        case LogStep::kOtherReplace:
            doing_ = step.undoable ? Doing::kEditing : Doing::kReplacingForGood;
            SendFromElsewhere(EM_REPLACESEL, step.undoable, reinterpret_cast<LPARAM>(step.text.c_str()));
            break;
        case LogStep::kOtherSelect:
            // In code units, as a program may send it, whatever the characters.
            doing_ = Doing::kMoving;
            SendFromElsewhere(EM_SETSEL, Back(step.anchor), Back(step.caret));
            break;
        case LogStep::kOtherSetText:
            doing_ = Doing::kSettingText;
            SendFromElsewhere(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(step.text.c_str()));
            break;
        case LogStep::kOtherLimit: {
            doing_ = Doing::kMoving;
            const std::size_t length = oracle_->Now().text.size();
            SendFromElsewhere(EM_SETLIMITTEXT, length + step.anchor - std::min(step.caret, length + step.anchor), 0);
            break;
        }
        case LogStep::kOtherEmptyUndo:
            doing_ = Doing::kMoving;
            SendFromElsewhere(EM_EMPTYUNDOBUFFER, 0, 0);
            See();
            oracle_->UndoEmptied(Read());
            break;
        case LogStep::kUnreported:
            // Every message that changes the text passes through the log: nothing here goes unreported.
        case LogStep::kRefusedTick:
            // Nor can the real control be made to run short of memory.
            break;
        case LogStep::kTick: {
            doing_ = Doing::kMoving;
            const int target = ticks_ + 1;
            ASSERT_TRUE(PumpUntil([&] { return ticks_ >= target; }, 5s)) << "the watch did not tick";
            return;
        }
        }
        See();
        // An undo that changed nothing is an undo all the same.
        if (doing_ == Doing::kUndoing)
            oracle_->Undid(Read());
        const vcl::LogSelection caret = oracle_->Now().selection;
        EXPECT_FALSE(doing_ == Doing::kDeletingWordBack && caret.Empty() && caret.caret > 0)
            << "Ctrl+Backspace at " << caret.caret << " deleted nothing";
        doing_ = Doing::kMoving;
    }

    RunningCopy notepad_{L"notepad.exe"};
    HWND memo_ = nullptr;
    InputCount input_;
    std::optional<LogOracle> oracle_;
    Doing doing_ = Doing::kMoving;
};

TEST_F(LogOrders, EveryPromiseHoldsWhereverTheTicksFallBetweenWhatIsDone)
{
    SetForegroundWindow(Form1->Handle());
    ASSERT_TRUE(PumpUntil([] { return GetForegroundWindow() == Form1->Handle(); }, 2s)) << "the window is not in front";
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetFocus(memo_);
        SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
        SetWindowTextW(memo_, L"Memo1");
        SendMessageW(memo_, EM_SETSEL, 5, 5);
        oracle_.emplace(Read());
        std::mt19937 random(seed);
        const auto next = [&](std::size_t choices) { return static_cast<std::size_t>(random() % choices); };
        for (const LogStep& step : RandomLogSteps(60, next)) {
            Play(step);
            if (HasFatalFailure() || !oracle_->Faults().empty())
                break;
        }
        EXPECT_EQ(oracle_->Faults(), std::vector<std::string>());
        oracle_.reset();
    }
}

}  // namespace
