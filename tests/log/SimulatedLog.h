#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tests/log/LogOracle.h"
#include "tests/log/LogSteps.h"
#include "vcl/log/LogModel.h"

// Where the stand-in control's Ctrl+Left goes from the end of `line`, a line's text up to the caret: back over the
// spaces and tabs before it, then over the word before them. 0 where the caret stands at the line's start.
std::size_t WordLeftOf(std::wstring_view line);

// The log without a window: a plain stand-in for the edit control that takes the person's keys as the control
// does and keeps characters whole as the log's window code does, told to `vcl::LogModel` and answered as the log's
// window code does, every step shown to a `LogOracle`. It has no view: the page keys and the wheel move nothing.
class SimulatedLog {
public:
    explicit SimulatedLog(std::wstring text);

    // The person's keys and commands.
    void Type(std::wstring_view typed);  // one key's character, or a paste
    void Backspace();
    void Delete();
    void CtrlBackspace();  // back to where Ctrl+Left goes, as the log deletes it
    void Cut();
    void Undo();
    // Puts the anchor and the caret where a click or the keys could: never inside a line break or a character.
    void Select(std::size_t anchor, std::size_t caret);
    void SelectAll() { Select(0, text_.size()); }
    void Move(LogStep::Key key, bool shift);

    // Another program's messages.
    void OtherReplace(std::wstring_view text, bool undoable);
    // Anywhere, even between the halves of a character, which the log moves the ends on from.
    void OtherSelect(std::size_t anchor, std::size_t caret);
    void OtherSetText(std::wstring_view text);
    // EM_SETLIMITTEXT: the person's typing and another program's replacements go in as far as `limit` allows,
    // 0 lifting it.
    void OtherLimit(std::size_t limit) { limit_ = limit ? limit : kNoLimit; }
    void OtherEmptyUndo();
    // The characters from `start` to the end give way to `text`, and the model is not told.
    void Unreported(std::size_t start, std::wstring_view text);

    // A line of the watch, the end of the log in view or not, or one that the control refuses; what the model
    // answered. The limit is lifted for it, as the log's window code lifts it.
    vcl::LogModel::Append Append(std::wstring_view line, bool endInView, bool refused = false);

    // Plays `step`; a tick appends the next of a numbered series of lines, "Find! 00:00:01" first, and gives
    // what the model answered.
    std::optional<vcl::LogModel::Append> Play(const LogStep& step, bool endInView = true);

    const std::wstring& Text() const { return text_; }
    vcl::LogSelection Selection() const { return selection_; }
    const LogOracle& Oracle() const { return oracle_; }

private:
    // The person's edit: the selection gives way to `typed`.
    void ReplaceSelection(std::wstring_view typed);
    // The person's edit from the selection as it stands: the characters from `start` to `stop` give way to
    // `typed`, and the caret goes after it; `backwards` for a key that deletes back from the caret.
    void Replace(std::size_t start, std::size_t stop, std::wstring_view typed, bool backwards = false);
    // What of `text` fits when it replaces the characters from `start` to `stop`, as the control cuts what is sent
    // it under a limit, by code unit.
    std::wstring_view Fitting(std::size_t start, std::size_t stop, std::wstring_view text) const;
    // The selection's ends, first character first.
    std::size_t Start() const { return std::min(selection_.anchor, selection_.caret); }
    std::size_t Stop() const { return std::max(selection_.anchor, selection_.caret); }
    LogOracle::State State() const { return {text_, selection_, std::nullopt}; }
    // The selection kept whole after a message to the log, the model told where it stands.
    void Settle();

    std::wstring text_;
    vcl::LogSelection selection_;
    vcl::LogModel model_;
    LogOracle oracle_;
    int ticks_ = 0;
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
    std::size_t limit_ = kNoLimit;
};
