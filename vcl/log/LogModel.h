#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/log/TextChange.h"

namespace vcl {

// A selection in the log's text: `anchor` stays where it was set, `caret` moves with the keys. Equal for a caret
// alone.
struct LogSelection {
    std::size_t anchor = 0, caret = 0;

    bool Empty() const { return anchor == caret; }
    bool operator==(const LogSelection&) const = default;
};

// A selection from `start` to `stop`, first character first.
struct TextRange {
    std::size_t start = 0, stop = 0;

    bool operator==(const TextRange&) const = default;
};

// The selection `now`, where an end falls inside a character or a line break (`splits` tells where one does),
// with that end moved on past the character in the direction it was going from `before`: back where it moved back,
// on otherwise. A caret alone goes the way its first end went.
TextRange SelectionKeptWhole(TextRange now, TextRange before, const std::function<bool(std::size_t at)>& splits);

// The log's rules for a text that a person reads, types in and undoes in while the watch appends a line at every
// tick: where a line goes, where the person's caret, selection and view go, and what an undo takes back. It sees
// the text only through what it is told (its length, the edits the person made); the window code reads the
// control, asks, and applies the answer.
//
// The rules:
// - a line of the watch goes in at the end and brings its own line break, except into an empty text, so that it
//   stands on a line of its own and never goes into what the person is typing;
// - the person's caret and selection stay where they are; only a caret at the end of the watch's own last line,
//   whole as it went in, or in an empty text, follows the end;
// - no end of the selection rests inside a character or a line break: it goes on past it the way it was going;
// - the view follows the new line only where the end was in view before it went in;
// - undo takes back the person's last edit, a run of typing or deleting on at one caret taken as one, however
//   many lines went in since; undo again puts it back. An edit another program sends as one that cannot be undone
//   is no edit of the person's: it never joins their last edit and no undo takes it back.
//
// Each call that is told the text's length compares it with the length the model followed the text to: another
// tells of a change that went unseen, and the record is forgotten.
class LogModel {
public:
    // A text the program set whole.
    explicit LogModel(std::wstring_view text) { TextSet(text); }

    // The program set the whole text: its last line is the program's, as a line of the watch is, and there is
    // nothing of the person's to take back.
    void TextSet(std::wstring_view text);
    // The text, now `length` characters long, changed in a way nobody reported: nothing of the record can be
    // trusted.
    void TextChangedUnseen(std::size_t length);
    // Another program emptied the control's undo record (EM_EMPTYUNDOBUFFER), which changes no text: the person's
    // last edit is forgotten, and nothing else.
    void UndoEmptied();

    // The person made `change` in a text of `length` characters, at a caret with nothing selected or over a
    // selection. True where it starts a new edit, false where it carries on the last one, as typing on or deleting
    // on at the same caret does.
    bool PersonEdited(std::size_t length, const TextChange& change, bool atCaret);
    // The person began an input method's composition, which Wine's control writes into the text as it is made, in
    // steps told as edits of the person's; and ended it. A composition that ends with nothing (cancelled) leaves the
    // record as it was before it began.
    void CompositionBegan();
    void CompositionEnded();
    // Another program made `change` in a text of `length` characters, and said it cannot be undone. The person's
    // last edit is kept, moved with the text, where the change lies apart from it, and forgotten where the change
    // reaches into it or touches it at either end; what the person types next is an edit of its own.
    void ReplacedForGood(std::size_t length, const TextChange& change);

    // Where a new line goes, with what text, and what becomes of the person's caret and view.
    struct Append {
        std::size_t at = 0;         // the end of the text
        std::wstring text;          // the line, with the break that leads to it
        bool caretFollows = false;  // the caret goes to the new end; otherwise the selection stays as it was
        bool viewFollows = false;   // the view shows the new end; otherwise it stays where it was
    };
    // A line of the watch goes into a text of `length` characters, the person's selection being `selection` and
    // the end in view or not. Nothing is recorded until the model is told what went in.
    Append AppendLine(std::wstring_view line, std::size_t length, LogSelection selection, bool endInView);
    // Told right after AppendLine: the text is now `length` characters long, the line having gone in whole, in
    // part (from its start) or not at all.
    void LineWentIn(std::size_t length);

    // The replacement that takes the person's last edit back, or after an undo puts it in again, and the
    // selection to set after it: what came back, selected.
    struct Undo {
        std::size_t start = 0, stop = 0;
        std::wstring text;
        LogSelection selection;
    };
    // The characters from `start` to `stop` as the text holds them now; none where they cannot be read.
    using StretchReader = std::function<std::optional<std::wstring>(std::size_t start, std::size_t stop)>;
    // The undo, in a text of `length` characters whose stretches `read` gives. None where there is no edit to take
    // back, or where the text is not as the record left it (its length, or the stretch the undo would replace, which
    // must also begin and end between whole characters): then it changed unseen, the record is forgotten and
    // nothing is to be written.
    std::optional<Undo> TakeBack(std::size_t length, const StretchReader& read);
    // Whether TakeBack would give an undo, forgetting the record as it would.
    bool CanUndo(std::size_t length, const StretchReader& read);
    // A record is kept: none where the model knows there is nothing to take back (it may still find, as an undo
    // reads the text, that there is nothing).
    bool HasEdit() const { return edit_.has_value(); }

    // The selection `now`, as a message to the log left it, kept whole (`SelectionKeptWhole`): the way an end was
    // going is told by where the message before, or a line the caret followed, left it. What it gives is where
    // this message leaves the selection.
    TextRange SelectionLeft(TextRange now, const std::function<bool(std::size_t at)>& splits);

private:
    // Follows an edit of the text made before the watch's last line, or forgets that line where the edit reaches
    // it or the break before it.
    void Moved(const TextChange& change);

    // The text's length as the model followed it.
    std::size_t length_ = 0;
    // The person's last edit, or after an undo the edit that puts it in again.
    std::optional<TextChange> edit_;
    // The next edit of the person may carry on the recorded one.
    bool carryOn_ = false;
    // Where the watch's last line starts and ends, while it is the text's last line and whole as it went in.
    struct Span {
        std::size_t start = 0, stop = 0;
    };
    std::optional<Span> lastLine_;
    // A line went into an empty text, with no break before it, and nothing has been put before it since: what
    // an undo brings back in front of it must end in a break of its own.
    bool lineAtStart_ = false;
    // Where the last message to the log, or the last line the caret followed, left the selection.
    TextRange selection_;
    // While a composition is being made: the record as it began, and what its steps made of the text so far, while
    // they carry on from one another and nothing else changed the record.
    struct Composition {
        std::optional<TextChange> edit;
        bool carryOn = false;
        std::optional<TextChange> made;
    };
    std::optional<Composition> composition_;
    // The line AppendLine placed, until the model is told what went in: the text's length before it and with all
    // of it, the line's own length, and whether the caret follows it.
    struct Placed {
        std::size_t at = 0, whole = 0, line = 0;
        bool caretFollows = false;
    };
    std::optional<Placed> placed_;
};

}  // namespace vcl
