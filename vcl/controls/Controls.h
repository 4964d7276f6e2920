#pragma once

#include <windows.h>

#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "vcl/controls/Component.h"
#include "vcl/layout/LayoutReader.h"

namespace vcl {

// The text of a window: a control's caption or content, a form's caption.
std::wstring TextOfWindow(HWND window);

// Turns a handler name from the layout into the form's bound method.
using EventBinder = std::function<TNotifyEvent(const LayoutProperty&)>;

// A component the layout can set properties on.
class TLayoutComponent : public TComponent {
public:
    // False when this class has no such property.
    virtual bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) = 0;
    // Called once every property of the layout is applied.
    virtual void Loaded() {}
};

// Sent by a control that has an accessible name to its top-level window when a client (a screen reader) asks the
// control's window for its accessible object, before the answer is built; lParam is the control's window. A
// number of the program's own range, the last one.
constexpr UINT kAccessibleObjectAskedMessage = 0xBFFF;

// A place and size within the parent's client area.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// A control: a child window, thin over the system's own control. The window belongs to its parent
// window and goes with it; this object only speaks to it.
class TControl : public TLayoutComponent {
public:
    HWND Handle() const noexcept { return handle_; }
    // Where tab order puts it among its siblings; controls the layout gives none go last.
    int TabOrder() const noexcept { return tabOrder_; }
    // Where the layout puts it, in the layout's own units.
    const TBounds& LayoutBounds() const noexcept { return bounds_; }
    // What a screen reader calls it where it has no text of its own; empty when the layout gives none.
    const std::wstring& AccessibleName() const noexcept { return accessibleName_; }

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;
    void CreateHandle(HWND parent, const TBounds& place, HFONT font, int id);
    // Moves it to `place` and gives it `font`, keeping its text and state.
    void Place(const TBounds& place, HFONT font);

    // A notification (WM_COMMAND code) the parent received from this control.
    virtual void Notify(WORD /*code*/) {}

    // The control whose window this is, or null.
    static TControl* FromHandle(HWND window);

protected:
    virtual const wchar_t* WindowClass() const = 0;
    // The layout property that gives the window's text, or null when it has none.
    virtual const wchar_t* TextPropertyName() const { return L"Caption"; }
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const { return 0; }
    // Called once the window exists and has its font.
    virtual void HandleCreated() {}
    // Called when it has been given another font.
    virtual void FontChanged() {}

    std::wstring WindowText() const;
    void ChangeWindowText(std::wstring_view text);

    const std::wstring& InitialText() const noexcept { return text_; }
    void SetInitialText(std::wstring text) { text_ = std::move(text); }

    // A control class whose window procedure is its own calls AccessibleObjectAsked at WM_GETOBJECT itself.
    virtual bool HasOwnWindowProcedure() const { return false; }
    // Tells the form that a client asks this control's window for its accessible object, so that its name is
    // given before the answer is built.
    void AccessibleObjectAsked() const;

private:
    static LRESULT CALLBACK NamedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    // The system's procedure of a control that has an accessible name, beneath the control's own.
    WNDPROC systemProc_ = nullptr;
    TBounds bounds_;
    int tabOrder_ = INT_MAX;
    std::wstring text_;
    std::wstring accessibleName_;
};

class TButton : public TControl {
public:
    std::wstring Caption() const { return WindowText(); }
    void SetCaption(std::wstring_view caption) { ChangeWindowText(caption); }

    TNotifyEvent OnClick;

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;
    void Notify(WORD code) override;

protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override;
};

// A titled frame that holds other controls.
class TGroupBox : public TControl {
protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CONTROLPARENT; }
    void HandleCreated() override;
};

// A text that sizes itself to its caption in its font and never wraps.
class TLabel : public TControl {
protected:
    const wchar_t* WindowClass() const override { return L"STATIC"; }
    DWORD Style() const override;
    void HandleCreated() override { FitToText(); }
    void FontChanged() override { FitToText(); }

private:
    void FitToText();
};

class TEdit : public TControl {
public:
    std::wstring Text() const { return WindowText(); }
    void SetText(std::wstring_view text) { ChangeWindowText(text); }

protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    const wchar_t* TextPropertyName() const override { return L"Text"; }
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
};

}  // namespace vcl
