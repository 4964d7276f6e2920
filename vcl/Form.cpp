#include "vcl/Form.h"

#include <algorithm>

#include "vcl/ComponentClasses.h"
#include "vcl/LayoutValues.h"
#include "vcl/OnScreen.h"
#include "vcl/WindowClass.h"

namespace vcl {
namespace {

constexpr wchar_t kFormClassName[] = L"VantrelForm";
// Ids below this are the dialog manager's own (IDOK, IDCANCEL): Enter in an edit must press nothing.
constexpr int kFirstControlId = 100;
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

std::unique_ptr<TLayoutComponent> CreateComponent(const LayoutObject& object)
{
    std::unique_ptr<TLayoutComponent> component = CreateComponentOfClass(object.className);
    if (!component)
        throw LayoutError(object.line, L"unknown component class '" + object.className + L"'");
    component->SetName(object.name);
    return component;
}

LayoutError UnknownProperty(const std::wstring& className, const LayoutProperty& property)
{
    return LayoutError(property.line, className + L" has no property '" + property.name + L"'");
}

}  // namespace

TForm::TForm(const TFormClass& formClass) : class_(formClass) {}

TForm::~TForm()
{
    // The derived form is gone already: its window must not reach it while it is destroyed.
    if (window_) {
        UnnameControls();
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    }
}

void TForm::Build(std::wstring_view layout, TFormOwner& owner)
{
    owner_ = &owner;
    const LayoutObject root = ReadLayout(layout);
    if (root.className != class_.name)
        throw LayoutError(root.line, L"the layout is of " + root.className + L", not of " + class_.name);
    SetName(root.name);
    for (const LayoutProperty& property : root.properties)
        ApplyFormProperty(property);

    try {
        CreateWindowHandle(root);
        BuildChildren(root, Handle());
        BindFields(root);
        for (const auto& component : components_)
            component->Loaded();
        NameControls();
    } catch (...) {
        if (window_) {
            UnnameControls();
            SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
        }
        window_.reset();
        components_.clear();
        controlsById_.clear();
        throw;
    }
}

void TForm::ApplyFormProperty(const LayoutProperty& property)
{
    if (property.name == L"Caption")
        caption_ = StringValue(property);
    else if (property.name == L"ClientWidth")
        clientWidth_ = IntegerValue(property);
    else if (property.name == L"ClientHeight")
        clientHeight_ = IntegerValue(property);
    else if (property.name == L"Color")
        RequireIdentifier(property, L"clBtnFace");
    else if (property.name == L"Font.Charset")
        RequireIdentifier(property, L"DEFAULT_CHARSET");
    else if (property.name == L"Font.Color")
        RequireIdentifier(property, L"clWindowText");
    else if (property.name == L"Font.Height")
        fontHeight_ = IntegerValue(property);
    else if (property.name == L"Font.Name")
        fontName_ = StringValue(property);
    else if (property.name == L"Font.Style")
        RequireEmptySet(property);
    else if (property.name == L"Icon") {
        icon_.reset(static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), StringValue(property).c_str(), IMAGE_ICON, 0, 0, 0)));
        if (!icon_)
            throw LayoutError(property.line, L"there is no icon resource '" + StringValue(property) + L"'");
    } else
        throw UnknownProperty(class_.name, property);
}

void TForm::CreateWindowHandle(const LayoutObject& root)
{
    RegisterWindowClass(kFormClassName, &TForm::WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RECT frame = FrameForClient(DpiCalls, {clientWidth_, clientHeight_}, kFormStyle, 0, kLayoutDpi);
    // Owned by the application's window, so the taskbar shows the application's button, not the form's.
    CreateWindowExW(0, kFormClassName, caption_.c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, owner_->OwnerWindow(), nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!window_)
        throw LayoutError(root.line, L"cannot create the window of " + root.name);

    // Which monitor, and so which DPI, the window has is known only once the system has placed it.
    dpi_ = WindowDpi(DpiCalls, Handle());
    if (dpi_ != kLayoutDpi) {
        frame = FrameForClient(DpiCalls, {ScaleToDpi(clientWidth_, dpi_), ScaleToDpi(clientHeight_, dpi_)}, kFormStyle,
                               0, dpi_);
        SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MakeFont();
    if (HICON icon = icon_ ? icon_.get() : owner_->DefaultIcon()) {
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

TBounds TForm::Scaled(const TBounds& bounds) const
{
    return {ScaleToDpi(bounds.Left, dpi_), ScaleToDpi(bounds.Top, dpi_), ScaleToDpi(bounds.Width, dpi_),
            ScaleToDpi(bounds.Height, dpi_)};
}

void TForm::MakeFont()
{
    font_.reset(CreateFontW(ScaleToDpi(fontHeight_, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            fontName_.c_str()));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

// Everything is laid out again from the stored layout, never from the places of the last DPI, so that going
// back and forth between scales does not pile up rounding. The controls stay, with their text and caret.
// Drawing is held back meanwhile, so that the controls do not show each move on its own. A hidden window is
// left alone: letting it draw again would mark it visible.
void TForm::ChangeDpi(UINT dpi, const RECT& suggested)
{
    const bool drawing = IsWindowVisible(Handle()) != FALSE;
    if (drawing)
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    dpi_ = dpi;
    UniqueFont previous = std::move(font_);
    MakeFont();
    for (TControl* control : controlsById_)
        control->Place(Scaled(control->LayoutBounds()), font_.get());
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (drawing) {
        SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

// The system tells a window of a new DPI only while it is shown.
void TForm::ApplyWindowDpi()
{
    const UINT dpi = WindowDpi(DpiCalls, Handle());
    if (dpi == dpi_)
        return;
    RECT frame;
    GetWindowRect(Handle(), &frame);
    const SIZE size
        = ScaledWindowSize(DpiCalls, {frame.right - frame.left, frame.bottom - frame.top}, dpi_, dpi, kFormStyle, 0);
    ChangeDpi(dpi, {frame.left, frame.top, frame.left + size.cx, frame.top + size.cy});
}

// The dialog manager walks siblings in creation order, so controls with a tab stop are created in tab order.
// A screen reader names a control without text after the label just before it, so each control without a
// tab stop (a label) is created right before the control that follows it in the layout.
void TForm::BuildChildren(const LayoutObject& parent, HWND parentWindow)
{
    struct Child {
        const LayoutObject* object;
        TLayoutComponent* component;
    };
    std::vector<Child> children;
    for (const LayoutObject& object : parent.children) {
        components_.push_back(CreateComponent(object));
        TLayoutComponent& component = *components_.back();
        const EventBinder bindEvent = [this](const LayoutProperty& property) { return BindEvent(property); };
        for (const LayoutProperty& property : object.properties)
            if (!component.ApplyProperty(property, bindEvent))
                throw UnknownProperty(object.className, property);
        children.push_back({&object, &component});
    }
    auto tabOrder = [](const Child& child) {
        const auto* control = dynamic_cast<const TControl*>(child.component);
        return control ? control->TabOrder() : INT_MAX;
    };
    std::vector<Child> created;
    for (const Child& child : children)
        if (tabOrder(child) != INT_MAX)
            created.push_back(child);
    std::stable_sort(created.begin(), created.end(),
                     [&](const Child& a, const Child& b) { return tabOrder(a) < tabOrder(b); });
    // From the last, so that the one that follows in the layout is always placed already.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (tabOrder(children[i]) != INT_MAX)
            continue;
        auto next = created.end();
        if (i + 1 < children.size())
            next = std::find_if(created.begin(), created.end(),
                                [&](const Child& c) { return c.component == children[i + 1].component; });
        created.insert(next, children[i]);
    }

    for (const Child& child : created) {
        auto* control = dynamic_cast<TControl*>(child.component);
        const bool canHoldControls = dynamic_cast<TGroupBox*>(child.component) != nullptr;
        if (!child.object->children.empty() && !canHoldControls)
            throw LayoutError(child.object->children.front().line,
                              child.object->className + L" cannot hold other components");
        if (!control)
            continue;
        control->CreateHandle(parentWindow, Scaled(control->LayoutBounds()), font_.get(),
                              kFirstControlId + static_cast<int>(controlsById_.size()));
        controlsById_.push_back(control);
        BuildChildren(*child.object, control->Handle());
    }
}

void TForm::NameControls()
{
    for (TControl* control : controlsById_) {
        if (control->AccessibleName().empty())
            continue;
        // Where the system cannot name it, the control is still there to use.
        if (Annotation.setName(control->Handle(), control->AccessibleName().c_str()))
            named_.push_back(control->Handle());
    }
}

void TForm::UnnameControls()
{
    for (HWND control : named_)
        Annotation.clearName(control);
    named_.clear();
}

namespace {

// The object of that name anywhere below `parent`; names are unique in a layout.
const LayoutObject* FindObject(const LayoutObject& parent, const std::wstring& name)
{
    for (const LayoutObject& child : parent.children) {
        if (child.name == name)
            return &child;
        if (const LayoutObject* found = FindObject(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

void TForm::BindFields(const LayoutObject& root)
{
    for (const FieldBinding& field : class_.fields) {
        auto named = std::find_if(components_.begin(), components_.end(),
                                  [&](const auto& component) { return component->Name() == field.name; });
        if (named == components_.end())
            throw LayoutError(root.line,
                              std::wstring(class_.name) + L" declares " + field.name + L", which the layout lacks");
        if (!field.bind(*this, **named)) {
            const LayoutObject& object = *FindObject(root, field.name);
            throw LayoutError(object.line, std::wstring(field.name) + L" is a " + object.className
                                               + L", not of the class " + class_.name + L" declares for it");
        }
    }
}

TNotifyEvent TForm::BindEvent(const LayoutProperty& property)
{
    const std::wstring& name = IdentifierValue(property);
    for (const HandlerBinding& handler : class_.handlers)
        if (name == handler.name)
            return handler.bind(*this);
    throw LayoutError(property.line,
                      std::wstring(class_.name) + L" has no method '" + name + L"' for " + property.name);
}

std::wstring TForm::Caption() const
{
    return TextOfWindow(Handle());
}

bool TForm::Visible() const
{
    return IsWindowVisible(Handle()) != FALSE;
}

// A hidden window comes back in one step as it was hidden, maximised or not, and where it was, unless no
// screen shows that place any more.
void TForm::SetVisible(bool visible)
{
    const HWND window = Handle();
    if (visible && !IsWindowVisible(window)) {
        if (IsZoomed(window) ? ShowMaximisedOnScreen(window) : (MoveHiddenWindowOntoScreen(window), false))
            return;
        ApplyWindowDpi();
    }
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

void TForm::Show()
{
    SetVisible(true);
    SetForegroundWindow(Handle());
}

TControl* TForm::FocusedControl() const
{
    const HWND focus = GetFocus();
    for (TControl* control : controlsById_)
        if (control->Handle() == focus)
            return control;
    return nullptr;
}

void TForm::RememberFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(Handle(), focus))
        focus_ = focus;
}

void TForm::RestoreFocus()
{
    if (!focus_ || !IsChild(Handle(), focus_))
        focus_ = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (focus_)
        SetFocus(focus_);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The system destroys the window (it was closed): nothing is left for the owner to destroy.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing a handler throws may reach the system: it is shown the way the application shows errors.
    try {
        return form->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        form->owner_->ShowException(std::current_exception());
        return 0;
    }
}

LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const MessageBinding& binding : class_.messages) {
        if (binding.message == message) {
            TMessage bound{message, wParam, lParam};
            binding.handle(*this, bound);
            if (bound.Handled)
                return bound.Result;
            break;
        }
    }
    switch (message) {
    case WM_COMMAND: {
        const std::size_t index = LOWORD(wParam) - static_cast<std::size_t>(kFirstControlId);
        if (lParam && LOWORD(wParam) >= kFirstControlId && index < controlsById_.size())
            controlsById_[index]->Notify(HIWORD(wParam));
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Without this a frame with controls inside paints its inside black on some systems.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case DM_GETDEFID: {
        // Enter presses the focused button, as in a dialog; the dialog manager asks the form which that is.
        TControl* focused = FocusedControl();
        if (focused && dynamic_cast<TButton*>(focused))
            return MAKELRESULT(GetDlgCtrlID(focused->Handle()), DC_HASDEFID);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            RememberFocus();
        else
            RestoreFocus();
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
            owner_->FormVisibilityChanged();
        break;
    case kGetDpiScaledSizeMessage: {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        *size = ScaledWindowSize(DpiCalls, *size, dpi_, static_cast<UINT>(wParam), kFormStyle, 0);
        return TRUE;
    }
    case WM_DPICHANGED:
        ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DESTROY:
        UnnameControls();
        owner_->FormDestroyed(*this);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring LoadLayoutResource(const wchar_t* className)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, className, RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        throw Exception(std::wstring(L"The program has no layout for ") + className);
    std::string_view utf8(bytes, SizeofResource(module, resource));
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

}  // namespace vcl
