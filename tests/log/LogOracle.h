#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vcl/log/LogModel.h"
#include "vcl/log/TextChange.h"

// Checks the log's promises from outside, over any order of the person's actions, another program's and the
// watch's lines, from what the log shows after each: its text, its selection and, where it has one, its view. Who
// wrote each character is followed from the changes seen; it knows nothing of how the log decides.
//
// 1. Every line of the watch stands whole, on a line of its own, in the order it came, unless an edit of the
//    person's or another program's reached it.
// 2. A line goes in at the end, with its own line break unless the text was empty: nothing goes into what the
//    person is typing.
// 3. Undo takes back the person's last edit and brings back the text as it was before it, with every line that
//    came since, each on a line of its own and with the break it came with, and every change since that another
//    program made for good apart from the edit (one that touches it leaves nothing to take back); undo again puts
//    the edit back. What is typed on at the caret an edit left, with nothing
//    moved between, is part of that edit: an edit over a selection with the typing after it comes back whole.
// 4. The person's caret and selection stay as they are when a line goes in; only a caret at the end of the
//    watch's own last line, whole, or in an empty text, follows the end.
// 5. The view stays where it was when a line goes in, unless the end was in view: then the end stays in view.
// 6. No selection or caret falls between the two halves of a character or of a line break.
class LogOracle {
public:
    // Where the view stands: the line at its top, and whether the text's last line shows.
    struct View {
        long firstLine = 0;
        bool endInView = true;
        bool operator==(const View&) const = default;
    };
    struct State {
        std::wstring text;
        vcl::LogSelection selection;
        std::optional<View> view;
    };

    // The log as the program set it: its text is the program's.
    explicit LogOracle(State start);

    // The person moved the caret, selected or scrolled, without changing the text; or another program selected.
    void Moved(const State& after);
    // The person changed the text: typed, deleted, cut or pasted; `backwards` for a key that deletes back from
    // the caret. Another program's replacement that may be undone is one too.
    void Edited(const State& after, bool backwards = false);
    // Another program replaced the selection for good: no undo may take it back.
    void Replaced(const State& after);
    // A change the log was not told of, made as `Replaced`. The log finds one that changed the text's length at
    // the next edit, line or undo, and then forgets the person's last edit. Where it kept the text's length, the log
    // cannot tell it from nothing without reading the text: a caret at the end may then follow the next line, though
    // the last line is no longer the watch's, whole.
    void Unreported(const State& after);
    // Another program emptied the undo record: no undo may change the text until the person edits again.
    void UndoEmptied(const State& after);
    // The text was set whole, as the program sets it.
    void Reset(const State& after);
    // The person asked for an undo, or for a redo, which is an undo after an undo.
    void Undid(const State& after);
    // A line of the watch went in.
    void Appended(const State& after);
    // A line of the watch that the control took none of: nothing changed.
    void Refused(const State& after);

    // What broke, a sentence each; empty while every promise holds.
    const std::vector<std::string>& Faults() const { return faults_; }
    const State& Now() const { return now_; }

private:
    // Who wrote a character: the person, another program for good, or the line of that number: the lines of the
    // text the program set, then the watch's.
    static constexpr int kPerson = -1;
    static constexpr int kOther = -2;
    struct Line {
        std::wstring text;     // without the break that leads to it
        bool broken = false;   // it went in with a break before it
        bool touched = false;  // an edit of the person's reached it
    };
    // A text an undo may go back to, kept up with the lines and the changes for good that came since.
    struct Before {
        std::wstring text;
        std::vector<int> writers;
    };

    Before Snapshot() const { return {now_.text, writers_}; }
    void Fault(std::string what);
    void Check();
    void CheckLines();
    void CheckSelection();
    // The change from `now_` to `text` over the selection; `backwards` for a key that deletes back from the caret.
    std::optional<vcl::TextChange> Change(const std::wstring& text, bool backwards = false) const;
    // `change`, to `after`, made for good by another program; true where it may lie before the person's last edit,
    // or in it.
    bool MadeForGood(const State& after, const std::optional<vcl::TextChange>& change);
    // `change` made by `writer`: who wrote what, and the lines it reached.
    void Follow(const std::optional<vcl::TextChange>& change, int writer);
    // `change`, made to the text now, made to `candidate` too where it lies apart from where the two differ, in
    // each way it may; none where it reaches into that or touches it: then no undo can go back to the candidate.
    // `after` is cleared where the change may lie before where they differ, or in it.
    std::vector<Before> MadeToo(const Before& candidate, const vcl::TextChange& change, bool& after) const;
    // What becomes of the changes nobody reported where the log compares the text's length.
    void FindUnreported();
    // The last line, from the last break to the end, is whole as line `writer` went in, and not touched.
    bool EndsWithWholeLine() const;

    State now_;
    std::vector<int> writers_;
    std::vector<Line> lines_;
    // The texts an undo may go back to: from the start of the person's last edit on.
    std::vector<Before> candidates_;
    bool lastWasUndo_ = false;
    // Where the person's last edit left the caret, while nothing has moved it since: typing on there carries on
    // the edit.
    std::optional<std::size_t> typingOnAt_;
    // Where the person's last edit ended: only an edit from there may carry it on.
    std::optional<std::size_t> lastEditEnd_;
    // A change nobody reported came since the last line.
    bool unreported_ = false;
    // How much longer changes nobody reported made the text, since the log last compared its length.
    long unreportedGrowth_ = 0;
    // A change nobody reported came before the person's last edit, or in it. Where such changes kept the text's
    // length, the log can tell only by the stretch an undo replaces, which a deletion leaves empty: an undo may
    // then put the edit back in the wrong place.
    bool reachedUnseen_ = false;
    std::vector<std::string> faults_;
};
