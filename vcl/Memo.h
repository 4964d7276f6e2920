#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/Controls.h"
#include "vcl/TextChange.h"

namespace vcl {

// The log: a multi-line text box that wraps long lines and shows no scroll bars. The program appends lines to it
// while a person reads it, selects in it, types notes into it and takes their edits back.
class TMemo : public TControl {
public:
    std::wstring Text() const { return WindowText(); }
    // Adds `line` as the new last line, without rewriting the text before it. The view follows the new line only
    // where the last line was in view before it went in. A caret at the end of a line the person is typing stays
    // there, the new line going in after theirs; a caret at the end of anything else follows the end; any other
    // selection stays as it is.
    void AppendLine(std::wstring_view line);

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    // Its text comes as lines.
    const wchar_t* TextPropertyName() const override { return nullptr; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void HandleCreated() override;
    void FontChanged() override { lineHeight_ = 0; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    // The control's own handling of a message.
    LRESULT ControlProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Lets the control take a message that may edit the text, and records what it changed as the person's edit.
    LRESULT RecordEdit(UINT message, WPARAM wParam, LPARAM lParam);
    void Record(const TextChange& change);
    // Takes the person's last edit back, or puts it in again after an undo. False when there is none.
    bool Undo();
    // Forgets the record where the text changed in a way this memo did not see.
    void NoticeUnseenEdits();
    // Replaces the characters from `start` to `stop` with `text`, as the program, not the person.
    void Replace(std::size_t start, std::size_t stop, std::wstring_view text, bool undoable);
    void ReplaceSelection(std::wstring_view text, bool undoable);

    struct Selection {
        DWORD start = 0, stop = 0;
    };
    Selection CurrentSelection() const;

    // Takes the last line as one the memo wrote.
    void OwnLastLine();
    int TextLength() const;
    bool LastLineIsOwn(int end) const;
    bool LastLineHasText(int end) const;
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

    // The person's last edit, or after an undo the edit that puts it in again.
    std::optional<TextChange> edit_;
    // The next edit of the person may carry on the recorded one.
    bool carryOn_ = false;
    // A line this memo appended starts right where the recorded edit ends, with no line break between.
    bool lineFollowsEdit_ = false;
    // Set while the memo edits its own text, so that it is not taken for the person's.
    bool ownEdit_ = false;

    // Where the last line this memo appended starts and where the text ended after it, while that line is still
    // untouched; -1 otherwise. Whether that line had text.
    std::ptrdiff_t appendedStart_ = -1, appendedEnd_ = -1;
    bool appendedHasText_ = false;
    // The edit control's own window procedure, which the memo's hands every message on to.
    WNDPROC controlProc_ = nullptr;
    // The height of a line in pixels; 0 until measured for the current font.
    int lineHeight_ = 0;
};

}  // namespace vcl
