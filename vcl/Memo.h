#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/Controls.h"
#include "vcl/ErrorOwner.h"
#include "vcl/LogModel.h"

namespace vcl {

// The characters from `start` to `stop` of an edit control, read where the control keeps them rather than
// copying its whole text; none where the control gives no text.
std::optional<std::wstring> ReadEditText(HWND edit, std::size_t start, std::size_t stop);

// The log: a multi-line text box that wraps long lines and shows no scroll bars. The program appends lines to it
// while a person reads it, selects in it, types notes into it and takes their edits back; where each line goes,
// where the person's caret, selection and view go and what an undo takes back are the rules of `LogModel`.
class TMemo : public TControl {
public:
    using TextReader = decltype(&ReadEditText);

    // What its own handling throws goes to `owner`.
    explicit TMemo(TErrorOwner& owner) : owner_(owner) {}

    std::wstring Text() const { return WindowText(); }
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
    // Lets the control take a message that may edit the text, and tells the model what it changed.
    LRESULT RecordEdit(UINT message, WPARAM wParam, LPARAM lParam);
    // Takes the person's last edit back, or puts it in again after an undo. False when there is none.
    bool Undo();
    // Tells the model where the text changed in a way the memo did not see.
    void NoticeUnseenEdits();
    // The program set the whole text to `text`.
    void TextSet(std::wstring_view text);

    // Reading the control and changing it as the program (Memo.cpp).
    // The control's own handling of a message: what the memo sends this way is never taken for the person's.
    LRESULT ControlProc(UINT message, WPARAM wParam, LPARAM lParam) const;
    std::size_t TextLength() const;
    // The selection, first character first.
    std::pair<std::size_t, std::size_t> SelectedRange() const;
    // The selection with its caret end; it leaves nothing selected.
    LogSelection TakeSelection() const;
    void Select(LogSelection selection) const;
    // Replaces the characters from `start` to `stop`, or the selection, with `text`, the control's own undo
    // taking it back or not.
    void Replace(std::size_t start, std::size_t stop, std::wstring_view text, bool undoable) const;
    void ReplaceSelection(std::wstring_view text, bool undoable) const;
    // Keeps the control's own undo record in step with the model's, for what reads it, once `appended` went in
    // at the end, which is now `end`.
    void OfferUndo(std::wstring_view appended, std::size_t end) const;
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

    TErrorOwner& owner_;
    LogModel model_{L""};
    TextReader readText_ = &ReadEditText;
    // The edit control's own window procedure, which the memo's hands every message on to.
    WNDPROC controlProc_ = nullptr;
    // The height of a line in pixels; 0 until measured for the current font.
    int lineHeight_ = 0;
};

}  // namespace vcl
