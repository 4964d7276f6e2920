// The log while someone reads it: the watch appends at every tick, and must neither take the reader's
// selection away nor move the view under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/win/MainWindowFixture.h"
#include "tests/win/RunningCopy.h"

namespace {

class LogReader : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        memo_ = Form1->Memo1->Handle();
    }

    // A log longer than its window, the first line the memo's own.
    void FillLog()
    {
        std::wstring text = L"Memo1";
        for (int i = 1; i < 40; ++i)
            text += L"\r\nFind! 12:34:" + std::to_wstring(10 + i);
        SetWindowTextW(memo_, text.c_str());
    }

    DWORD CharAt(int line, int column) const
    {
        return static_cast<DWORD>(SendMessageW(memo_, EM_LINEINDEX, line, 0) + column);
    }
    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD start = 0, stop = 0;
        SendMessageW(memo_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
        return {start, stop};
    }
    LRESULT FirstVisibleLine() const { return SendMessageW(memo_, EM_GETFIRSTVISIBLELINE, 0, 0); }

    // Shift+Right as the reader presses it: it moves the caret's end of the selection, whichever end that is.
    void ShiftRight() const
    {
        BYTE keys[256], shifted[256];
        GetKeyboardState(keys);
        std::copy(std::begin(keys), std::end(keys), shifted);
        shifted[VK_SHIFT] = 0x80;
        SetKeyboardState(shifted);
        SendMessageW(memo_, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageW(memo_, WM_KEYUP, VK_RIGHT, 0);
        SetKeyboardState(keys);
    }

    // The last line stands inside the visible part of the log.
    bool LastLineInView() const
    {
        RECT text;
        SendMessageW(memo_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const LRESULT lastLine = SendMessageW(memo_, EM_GETLINECOUNT, 0, 0) - 1;
        const int top = static_cast<short>(HIWORD(SendMessageW(memo_, EM_POSFROMCHAR, CharAt(lastLine, 0), 0)));
        return top >= text.top && top < text.bottom;
    }

    RunningCopy notepad_{L"notepad.exe"};
    HWND memo_ = nullptr;
};

TEST_F(LogReader, ATickKeepsTheReadersSelectionAndViewAndFollowsOnlyACaretAtTheEnd)
{
    constexpr int kEnd = -1;  // as a line: the end of the log
    struct Place {
        int line, column;
    };
    static const struct {
        const char* reader;
        bool focused;  // the log has the focus; otherwise the button has it
        Place anchor, caret;
        int firstVisible;          // the line scrolled to the top before the tick; kEnd: wherever the caret shows
        Place afterShiftRight[2];  // the selection once Shift+Right has moved the caret's end
    } kReaders[] = {
        {"the caret at the end, nothing selected", true, {kEnd, 0}, {kEnd, 0}, kEnd, {}},
        {"the caret at the end, nothing selected, the log not focused", false, {kEnd, 0}, {kEnd, 0}, kEnd, {}},
        {"lines selected downwards", true, {5, 0}, {8, 3}, 4, {{5, 0}, {8, 4}}},
        {"lines selected upwards", true, {8, 3}, {5, 0}, 4, {{5, 1}, {8, 3}}},
        {"the caret in the middle, the view scrolled up", true, {10, 2}, {10, 2}, 2, {{10, 2}, {10, 3}}},
    };
    for (const auto& c : kReaders) {
        SCOPED_TRACE(c.reader);
        FillLog();
        SetFocus(memo_);
        const int end = GetWindowTextLengthW(memo_);
        const auto at = [&](Place place) { return place.line == kEnd ? end : CharAt(place.line, place.column); };
        SendMessageW(memo_, EM_SETSEL, at(c.anchor), at(c.caret));
        if (c.firstVisible == kEnd)
            SendMessageW(memo_, EM_SCROLLCARET, 0, 0);
        else
            SendMessageW(memo_, EM_LINESCROLL, 0, c.firstVisible - FirstVisibleLine());
        if (!c.focused)
            SetFocus(Form1->Button1->Handle());
        const std::pair<DWORD, DWORD> selection = Selection();
        const LRESULT firstVisible = FirstVisibleLine();
        const std::wstring text = Form1->Memo1->Text();

        Form1->Timer1Timer(Form1->Timer1);

        const std::wstring after = Form1->Memo1->Text();
        ASSERT_EQ(after.substr(0, text.size()), text) << "the text before the new line changed";
        EXPECT_TRUE(std::regex_match(after.substr(text.size()), std::wregex(L"\r\nFind! [0-9]{2}:[0-9]{2}:[0-9]{2}")));
        if (c.firstVisible == kEnd) {
            const DWORD newEnd = static_cast<DWORD>(after.size());
            EXPECT_EQ(Selection(), std::make_pair(newEnd, newEnd)) << "the caret did not follow the end";
            EXPECT_TRUE(LastLineInView()) << "the view did not follow the new line";
            continue;
        }
        EXPECT_EQ(Selection(), selection);
        EXPECT_EQ(FirstVisibleLine(), firstVisible);
        ShiftRight();
        EXPECT_EQ(Selection(), std::make_pair(at(c.afterShiftRight[0]), at(c.afterShiftRight[1])))
            << "the caret's end of the selection changed";
    }
}

// The log remembers whether its last line is one it wrote, so as not to ask the control at every tick; what
// the user does to the text in between must still decide where the next line goes.
TEST_F(LogReader, ALineGoesOnALineOfItsOwnWhateverTheUserDidSinceTheLastOne)
{
    static const struct {
        const char* edit;
        void (*apply)(HWND memo);
        std::vector<std::wstring> lastLines;  // after the next line
    } kEdits[] = {
        {"typed a note at the end",
         [](HWND memo) {
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end, end);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nmy note"));
         },
         {L"Find! 12:34:56", L"my note", L"Find! 12:34:57"}},
        // As long as before, so only the modify flag tells: the empty last line takes the next line.
        {"emptied the last line and typed as many characters at the start",
         [](HWND memo) {
             const int end = GetWindowTextLengthW(memo);
             SendMessageW(memo, EM_SETSEL, end - 14, end);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
             SendMessageW(memo, EM_SETSEL, 0, 0);
             SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"my own notes: "));
         },
         {L"Find! 12:34:55", L"Find! 12:34:57"}},
        {"nothing", [](HWND) {}, {L"Find! 12:34:55", L"Find! 12:34:56", L"Find! 12:34:57"}},
    };
    for (const auto& c : kEdits) {
        SCOPED_TRACE(c.edit);
        SetWindowTextW(memo_, L"Memo1");
        Form1->Memo1->AppendLine(L"Find! 12:34:55");
        Form1->Memo1->AppendLine(L"Find! 12:34:56");
        c.apply(memo_);
        Form1->Memo1->AppendLine(L"Find! 12:34:57");
        const std::vector<std::wstring> lines = LogLines();
        ASSERT_GE(lines.size(), c.lastLines.size());
        EXPECT_EQ(std::vector<std::wstring>(lines.end() - c.lastLines.size(), lines.end()), c.lastLines);
    }
}

}  // namespace
