#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/AccessibleName.h"
#include "vcl/Controls.h"
#include "vcl/Dpi.h"
#include "vcl/Handles.h"

namespace vcl {

class TForm;

// A window message as a form's message handler sees it. The handler sets Result, or clears Handled to let
// the form's own handling and the default procedure have the message after it.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result = 0;
    bool Handled = true;
};

// What a form class tells the layout builder and its window procedure about itself. Binding by name looks
// in these tables and nowhere else.
struct FieldBinding {
    const wchar_t* name;
    bool (*bind)(TForm& form, TComponent& component);  // false when the component is of another class
};
struct HandlerBinding {
    const wchar_t* name;
    TNotifyEvent (*bind)(TForm& form);
};
struct MessageBinding {
    UINT message;
    void (*handle)(TForm& form, TMessage& message);
};
struct TFormClass {
    const wchar_t* name;
    std::span<const FieldBinding> fields;
    std::span<const HandlerBinding> handlers;
    std::span<const MessageBinding> messages;
};

namespace binding {

template <class>
struct MemberOf;
template <class Class, class Member>
struct MemberOf<Member Class::*> {
    using Owner = Class;
    using Type = Member;
};

template <auto field>
bool BindField(TForm& form, TComponent& component)
{
    using Member = MemberOf<decltype(field)>;
    auto* typed = dynamic_cast<typename Member::Type>(&component);
    if (!typed)
        return false;
    static_cast<typename Member::Owner&>(form).*field = typed;
    return true;
}

template <auto method>
TNotifyEvent BindHandler(TForm& form)
{
    auto& owner = static_cast<typename MemberOf<decltype(method)>::Owner&>(form);
    return [&owner](TObject* sender) { (owner.*method)(sender); };
}

template <auto method>
void HandleMessage(TForm& form, TMessage& message)
{
    (static_cast<typename MemberOf<decltype(method)>::Owner&>(form).*method)(message);
}

}  // namespace binding

// Table entries: Field<&TForm1::Button1>(L"Button1"), Handler<&TForm1::Button1Click>(L"Button1Click"),
// Message<&TForm1::SystemCommandMessage>(WM_SYSCOMMAND).
template <auto field>
constexpr FieldBinding Field(const wchar_t* name)
{
    return {name, &binding::BindField<field>};
}
template <auto method>
constexpr HandlerBinding Handler(const wchar_t* name)
{
    return {name, &binding::BindHandler<method>};
}
template <auto method>
MessageBinding Message(UINT message)
{
    return {message, &binding::HandleMessage<method>};
}

// What a form needs of the application that owns it.
class TFormOwner {
public:
    // The window that owns the form's window: it carries the program's taskbar button.
    virtual HWND OwnerWindow() const = 0;
    // The icon of a form whose layout gives none.
    virtual HICON DefaultIcon() const = 0;
    // Shows what a handler threw; nothing may reach the system.
    virtual void ShowException(std::exception_ptr error) = 0;
    virtual void FormVisibilityChanged() = 0;
    // The form's window is going.
    virtual void FormDestroyed(const TForm& form) = 0;

protected:
    ~TFormOwner() = default;
};

// A top-level window built from its stored layout: the layout names the components, sets their properties
// and binds their events to the form's methods by name. The layout is in 96-dpi units; the form lays itself
// out at the DPI of its window, when it is built and whenever that DPI changes.
class TForm : public TComponent {
public:
    explicit TForm(const TFormClass& formClass);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const wchar_t* ClassName() const noexcept { return class_.name; }
    // Creates the window, owned by `owner`, and its components; throws LayoutError, leaving no window, when
    // the layout does not fit this class.
    void Build(std::wstring_view layout, TFormOwner& owner);

    HWND Handle() const noexcept { return window_.get(); }
    HICON Icon() const noexcept { return icon_.get(); }
    std::wstring Caption() const;
    bool Visible() const;
    void SetVisible(bool visible);
    // Shows the form and brings it in front.
    void Show();

    // How controls are named for screen readers; set before Build.
    AccessibleNaming Annotation = SystemAccessibleNaming();
    // The system's DPI functions; set before Build.
    DpiFunctions DpiCalls = SystemDpiFunctions();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void ApplyFormProperty(const LayoutProperty& property);
    void CreateWindowHandle(const LayoutObject& root);
    void BuildChildren(const LayoutObject& parent, HWND parentWindow);
    void NameControls();
    void UnnameControls();
    TBounds Scaled(const TBounds& bounds) const;
    void MakeFont();
    void ChangeDpi(UINT dpi, const RECT& suggested);
    void ApplyWindowDpi();
    void BindFields(const LayoutObject& root);
    TNotifyEvent BindEvent(const LayoutProperty& property);
    TControl* FocusedControl() const;
    void RememberFocus();
    void RestoreFocus();

    const TFormClass& class_;
    TFormOwner* owner_ = nullptr;
    UniqueWindow window_;
    UniqueFont font_;
    UniqueIcon icon_;
    std::wstring caption_;
    int clientWidth_ = 0, clientHeight_ = 0;
    std::wstring fontName_ = L"Tahoma";
    int fontHeight_ = -11;
    UINT dpi_ = kLayoutDpi;
    std::vector<std::unique_ptr<TLayoutComponent>> components_;
    std::vector<TControl*> controlsById_;  // a control's id is its index plus kFirstControlId
    std::vector<HWND> named_;
    HWND focus_ = nullptr;
};

// The stored layout of a form class, from the program's resources.
std::wstring LoadLayoutResource(const wchar_t* className);

}  // namespace vcl
