#include "vcl/Form.h"

#include <utility>

#include "vcl/FormBinding.h"
#include "vcl/base/HeldDrawing.h"
#include "vcl/screen/OnScreen.h"
#include "vcl/screen/StayMaximised.h"
#include "vcl/base/WindowAttachment.h"
#include "vcl/base/WindowClass.h"

namespace vcl {
namespace {

constexpr wchar_t kFormClassName[] = L"VantrelForm";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

}  // namespace

TForm::TForm(const TFormClass& formClass) : class_(formClass) {}

// The derived form is gone already: its window must not reach it while it is destroyed.
TForm::~TForm()
{
    Unbuild();
}

void TForm::Build(std::wstring_view layout, TFormOwner& owner)
{
    owner_ = &owner;
    const LayoutObject root = ReadLayout(layout);
    if (root.className != class_.name)
        throw LayoutError(root.line, L"the layout is of " + root.className + L", not of " + class_.name);
    SetName(root.name);
    layout_ = ReadFormProperties(root, class_.name);
    if (!layout_.icon.empty() && !HasProgramIcon(layout_.icon.c_str()))
        throw LayoutError(layout_.iconLine, L"there is no icon resource '" + layout_.icon + L"'");
    icons_ = WindowIcons(layout_.icon.empty() ? owner_->DefaultIconName() : layout_.icon);

    try {
        CreateWindowHandle(root);
        components_.Build(
            root, [this](const LayoutProperty& property) { return BindEvent(*this, class_, property); }, *owner_,
            Handle(), dpi_, font_.get());
        BindFields(*this, class_, components_, root);
        components_.Loaded();
    } catch (...) {
        Unbuild();
        throw;
    }
}

void TForm::Unbuild()
{
    if (window_) {
        names_.TakeBack();
        DetachWindowObject(window_.get());
    }
    window_.reset();
    components_.Clear();
}

void TForm::CreateWindowHandle(const LayoutObject& root)
{
    RegisterWindowClass(kFormClassName, &TForm::WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RECT frame = FrameForClient(DpiCalls, {layout_.clientWidth, layout_.clientHeight}, kFormStyle, 0, kLayoutDpi);
    // Owned by the application's window, so the taskbar shows the application's button, not the form's.
    CreateWindowExW(0, kFormClassName, layout_.caption.c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, owner_->OwnerWindow(), nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!window_)
        throw LayoutError(root.line, L"cannot create the window of " + root.name);

    // Which monitor, and so which DPI, the window has is known only once the system has placed it.
    dpi_ = WindowDpi(DpiCalls, Handle());
    if (dpi_ != kLayoutDpi) {
        frame
            = FrameForClient(DpiCalls, {ScaleToDpi(layout_.clientWidth, dpi_), ScaleToDpi(layout_.clientHeight, dpi_)},
                             kFormStyle, 0, dpi_);
        SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MakeFont();
    icons_.Show(Handle(), dpi_, DpiCalls);
}

void TForm::MakeFont()
{
    font_.reset(CreateFontW(ScaleToDpi(layout_.fontHeight, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, layout_.fontName.c_str()));
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

// Everything is laid out again from the stored layout, never from the places of the last DPI, so that going
// back and forth between scales does not pile up rounding. The controls stay, with their text and caret.
void TForm::LayOut(UINT dpi)
{
    dpi_ = dpi;
    UniqueFont previous = std::move(font_);
    MakeFont();
    icons_.Show(Handle(), dpi_, DpiCalls);
    components_.Place(dpi_, font_.get());
}

// The suggested rectangle of a maximised window is its maximised place. WM_DPICHANGED's documentation speaks of that
// rectangle alone: that Windows leaves the normal place at the old scale is not documented (Wine leaves it so). It
// is scaled here first, so that a Restore gives the new scale's size, and the suggested rectangle is applied last, as
// given; were the system to have scaled it already, a Restore would give it scaled twice, laid out at the new scale
// and brought onto a screen. A hidden window is laid out and placed at its new scale when it is shown again
// (SetVisible).
void TForm::ChangeDpi(UINT dpi, const RECT& suggested)
{
    const HWND window = Handle();
    if (!IsWindowVisible(window))
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    const bool maximised = IsZoomed(window) && GetWindowPlacement(window, &placement);
    if (maximised) {
        RECT& normal = placement.rcNormalPosition;
        const SIZE size = ScaledSize({normal.right - normal.left, normal.bottom - normal.top}, dpi);
        normal.right = normal.left + size.cx;
        normal.bottom = normal.top + size.cy;
        // Set before drawing is held back, which marks the window hidden. WINDOWPLACEMENT's SW_SHOWNA: "Displays
        // the window in its current size and position. This value is similar to SW_SHOW, except the window is not
        // activated." That it keeps the window maximised is observed, not documented: one that came out of it
        // restored is maximised again only where that takes no focus.
        placement.showCmd = SW_SHOWNA;
        SetWindowPlacement(window, &placement);
        StayMaximised(window);
    }
    const HeldDrawing held(window, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    LayOut(dpi);
    // The suggested rectangle is the maximised place: a window left restored keeps the normal place scaled above.
    if (!maximised || IsZoomed(window))
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's size at `dpi`: the frame of that DPI around the client area scaled from the current one.
SIZE TForm::ScaledSize(SIZE window, UINT dpi) const
{
    return ScaledWindowSize(DpiCalls, window, dpi_, dpi, kFormStyle, 0);
}

std::wstring TForm::Caption() const
{
    return TextOfWindow(Handle());
}

bool TForm::Visible() const
{
    return IsWindowVisible(Handle()) != FALSE;
}

// A hidden window comes back in one step, as PlaceToShow decides: maximised if it was hidden so, its normal
// place at the scale of the monitor it comes back on, on a screen. Its monitor or that monitor's scale may have
// changed while it was hidden, so the form is laid out at that scale first, while it is hidden and draws nothing.
void TForm::SetVisible(bool visible)
{
    const HWND window = Handle();
    if (visible && !IsWindowVisible(window)) {
        if (std::optional<ComingBack> back = PlacementToShow(window, dpi_, DpiCalls, kFormStyle, 0)) {
            if (back->dpi != dpi_)
                LayOut(back->dpi);
            if (SetWindowPlacement(window, &back->placement))
                return;
        }
    }
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// Windows hides an owned window as its owner is minimised and shows it again as the owner is restored, through the
// default procedure, which shows it as it was hidden. The hiding is left to it; the showing comes through SetVisible,
// as every other way back does, so that a scale or a screen that changed meanwhile is met. To which windows the
// system sends the showing is not documented: only one that the owner's hiding hid comes back, never one hidden
// behind its icon.
std::optional<LRESULT> TForm::FollowOwner(bool show, LPARAM status)
{
    if (status == SW_PARENTCLOSING && !show) {
        hiddenWithOwner_ = IsWindowVisible(Handle()) != FALSE;
        return std::nullopt;
    }
    if (status != SW_PARENTOPENING || !show)
        return std::nullopt;
    if (std::exchange(hiddenWithOwner_, false))
        SetVisible(true);
    return 0;
}

// GetLastActivePopup answers only for a window that no other owns: the owner's, which also owns the boxes opened
// while the form was hidden.
HWND TForm::LastActivePopup() const
{
    const HWND owner = owner_->OwnerWindow();
    const HWND popup = GetLastActivePopup(owner);
    return popup != owner && IsWindowVisible(popup) ? popup : Handle();
}

void TForm::Show()
{
    Show(LastActivePopup());
}

// As the taskbar does, the window comes back with that popup in front, which keeps the keyboard; a disabled form
// in front would take keys that reach nothing.
void TForm::Show(HWND lastActivePopup)
{
    SetVisible(true);
    SetForegroundWindow(lastActivePopup);
}

}  // namespace vcl
