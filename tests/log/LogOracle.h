#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vcl/LogModel.h"

// Checks the log's promises from outside, over any order of the person's actions and the watch's lines, from
// what the log shows after each: its text and its selection. Who wrote each character is followed from the
// changes seen; it knows nothing of how the log decides.
//
// 1. Every line of the watch stands whole, on a line of its own, in the order it came, unless the person's own
//    edit reached it.
// 2. A line goes in at the end, with its own line break unless the text was empty: nothing goes into what the
//    person is typing.
// 3. Undo takes back the person's last edit and brings back the text as it was before it, with every line that
//    came since, each on a line of its own and with the break it came with; undo again puts the edit back.
// 4. The person's caret and selection stay as they are when a line goes in; only a caret at the end of the
//    watch's own last line, whole, or in an empty text, follows the end.
// 6. No selection or caret falls between the two halves of a character.
class LogOracle {
public:
    struct State {
        std::wstring text;
        vcl::LogSelection selection;
    };

    // The log as the program set it: its text is the program's.
    explicit LogOracle(State start);

    // The person moved the caret or selected, without changing the text.
    void Moved(const State& after);
    // The person changed the text: typed, deleted, cut or pasted; `backwards` for a key that deletes back from
    // the caret.
    void Edited(const State& after, bool backwards = false);
    // The person asked for an undo, or for a redo, which is an undo after an undo.
    void Undid(const State& after);
    // A line of the watch went in.
    void Appended(const State& after);

    // What broke, a sentence each; empty while every promise holds.
    const std::vector<std::string>& Faults() const { return faults_; }
    const State& Now() const { return now_; }

private:
    // Who wrote a character: the person, or the line of the watch of that number (0 is the program's text).
    static constexpr int kPerson = -1;
    struct Line {
        std::wstring text;     // without the break that leads to it
        bool broken = false;   // it went in with a break before it
        bool touched = false;  // an edit of the person's reached it
    };
    // A state an undo may go back to, and how many lines had gone in by then.
    struct Before {
        std::wstring text;
        std::vector<int> writers;
        std::size_t lines = 0;
    };

    Before Snapshot() const { return {now_.text, writers_, lines_.size()}; }
    void Fault(std::string what);
    void Check();
    void CheckLines();
    void CheckSelection();
    // The person's change from `now_` to `text`: who wrote what, and the lines it reached.
    void Follow(const std::wstring& text, bool backwards = false);
    // The last line, from the last break to the end, is whole as line `writer` went in, and not touched.
    bool EndsWithWholeLine() const;

    State now_;
    std::vector<int> writers_;
    std::vector<Line> lines_;
    // The states an undo may go back to: from the start of the person's last edit on.
    std::vector<Before> candidates_;
    bool lastWasUndo_ = false;
    std::vector<std::string> faults_;
};
