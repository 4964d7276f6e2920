#pragma once

#include <windows.h>

#include <span>

#include "vcl/controls/Component.h"

namespace vcl {

class TForm;

// A window message as a form's message handler sees it, after the form's own handling of it, which always
// runs. The handler sets Result, or clears Handled to let the message go on as if it had no handler: to the
// form's own answer where the form gives one, else to the default window procedure.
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

}  // namespace vcl
