#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/controls/Controls.h"
#include "vcl/base/ErrorOwner.h"
#include "vcl/log/LogModel.h"

namespace vcl {

// The characters from `start` to `stop` of an edit control's text, read in `buffer`, the handle of the memory where
// the control keeps it (EM_GETHANDLE), rather than copying its whole text; none where there is no buffer.
std::optional<std::wstring> ReadEditText(HLOCAL buffer, std::size_t start, std::size_t stop);

// The log: a multi-line text box that wraps long lines and shows no scroll bars. The program appends lines to it
// while a person reads it, selects in it, types notes into it and takes their edits back; where each line goes,
// where the person's caret, selection and view go and what an undo takes back are the rules of `LogModel`.
class TMemo : public TControl {
public:
    using TextReader = decltype(&ReadEditText);

    // What its own handling throws goes to `owner`.
    explicit TMemo(TErrorOwner& owner) : owner_(owner) {}

    std::wstring Text() const;
    // Adds `line` at the end, on a line of its own, without rewriting the text before it.
    void AppendLine(std::wstring_view line);

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;

    // Lets a test stand in for a reading of the text that fails, as an allocation for a long stretch can.
    void UseTextReader(TextReader reader) { readText_ = reader; }

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    // Its text comes as lines.
    const wchar_t* TextPropertyName() const override { return nullptr; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void HandleCreated() override;
    void FontChanged() override { lineHeight_ = 0; }
    bool HasOwnWindowProcedure() const override { return true; }

private:
    // The log's own window procedure (MemoEdits.cpp): its keys, and the person's edits told to the model.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    // Lets the control take a message that may edit the text, and tells the model what it changed; `backwards`
    // for a key that deletes back from the caret.
    LRESULT RecordEdit(UINT message, WPARAM wParam, LPARAM lParam, bool backwards);
    // The person's edit made by the memo itself where the control would not make it whole: the characters from
    // `start` to `stop` deleted, at the caret or over the selection.
    void DeleteForPerson(std::size_t start, std::size_t stop, bool atCaret);
    // Backspace or Delete beside a character outside the BMP, which the control may take half of. False where the
    // control can be left to it.
    bool DeleteWholeCharacter(bool backwards);
    // Ctrl+Backspace: the selection, or the word before the caret.
    void DeleteWordBefore();
    // Takes the person's last edit back, or puts it in again after an undo. False when there is none.
    bool Undo();
    // Tells the model where the text changed in a way the memo did not see.
    void NoticeUnseenEdits();
    // An undo would take something back.
    bool CanUndo();
    // Keeps the control's own undo record, which its context menu reads, in step with the model's: filled where
    // there is an edit to take back, empty where there is none.
    void OfferUndoToMenu();
    // Empties the control's own record where the model has no edit, so that the menu never offers an Undo that
    // does nothing.
    void EmptyUndoRecordWithoutEdit() const;
    // The program set the whole text to `text`.
    void TextSet(std::wstring_view text);
    // Moves an end of the selection that a key, a click or another program left between the two halves of a
    // character or of a line break on past it.
    void KeepSelectionWhole();

    // Reading the control and changing it as the program (Memo.cpp).
    // The control's own handling of a message: what the memo sends this way is never taken for the person's.
    LRESULT ControlProc(UINT message, WPARAM wParam, LPARAM lParam) const;
    std::size_t TextLength() const;
    // The characters from `start` to `stop`.
    std::optional<std::wstring> Read(std::size_t start, std::size_t stop) const;
    // The selection, first character first.
    TextRange SelectedRange() const;
    // The selection `range` with its caret end; it leaves nothing selected and, under Wine, may scroll the view.
    LogSelection TakeSelection(TextRange range) const;
    void Select(LogSelection selection) const;
    // Replaces the characters from `start` to `stop`, or the selection, with `text`, the control's own undo
    // taking it back or not.
    void Replace(std::size_t start, std::size_t stop, std::wstring_view text, bool undoable) const;
    void ReplaceSelection(std::wstring_view text, bool undoable) const;
    // Refills the control's own undo record, the text, the selection and the view left as they stand.
    void RefillUndoRecord();
    LRESULT FirstVisibleLine() const { return ControlProc(EM_GETFIRSTVISIBLELINE, 0, 0); }
    // Scrolls back to where the view stood with `firstVisible` at its top.
    void PutViewBack(LRESULT firstVisible) const;
    int LineHeight(LRESULT firstVisible);
    // Where the view stands: its first line, the text's last line, a line's height and the height of the
    // formatting rectangle.
    struct View {
        LRESULT firstLine = 0, lastLine = 0;
        int lineHeight = 0;
        LONG textHeight = 0;
    };
    std::optional<View> CurrentView();
    bool LastLineInView();
    void ScrollToLastLine();
    // Draws again, on the screen as the view stands, the rows from the one that holds the character at `at` down.
    void DrawRowsFrom(std::size_t at) const;

    TErrorOwner& owner_;
    LogModel model_{L""};
    TextReader readText_ = &ReadEditText;
    // The edit control's own window procedure, which the memo's hands every message on to.
    WNDPROC controlProc_ = nullptr;
    // The height of a line in pixels; 0 until measured for the current font.
    int lineHeight_ = 0;
    // How deep the memo's window procedure is in messages the control sends itself while handling one.
    int messageDepth_ = 0;
    // The modify flag as another program sets and reads it: the control's own is the memo's.
    bool modified_ = false;
    // The selection as an input method's composition began, where one is being made; a caret at its start once the
    // composition has replaced it.
    std::optional<TextRange> composition_;
};

}  // namespace vcl
