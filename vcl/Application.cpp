#include "vcl/Application.h"

#include <commctrl.h>

#include "vcl/convert/Clock.h"
#include "vcl/screen/Dpi.h"
#include "vcl/base/WindowAttachment.h"
#include "vcl/base/WindowClass.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

constexpr wchar_t kApplicationClassName[] = L"VantrelApplication";
// Posted to the application's window by itself once it is activated: the activation goes on to the visible form.
constexpr UINT kHandOnActivation = WM_APP;
constexpr wchar_t kProgramIcon[] = L"MAINICON";

std::wstring ProgramFileTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

struct PopupSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindEnabledPopup(HWND window, LPARAM search)
{
    auto& popup = *reinterpret_cast<PopupSearch*>(search);
    if (GetWindow(window, GW_OWNER) != popup.owner || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    popup.found = window;
    return FALSE;
}

// The visible, enabled window of this thread that `owner` owns, such as a modal box it is disabled for; null where
// there is none. GetWindow's GW_ENABLEDPOPUP says the same, but Wine does not answer it.
HWND EnabledPopupOf(HWND owner)
{
    PopupSearch search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindEnabledPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (; *text; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

}  // namespace

TApplication::TApplication() : icons_(kProgramIcon)
{
    Application = this;
}

// However the loop ended (a WM_QUIT another program posted, an exception that ended the start-up), each form's
// window goes while the whole form is there, so that its own handling of WM_DESTROY runs, a form class's bound
// handlers included: destroyed with the form, the window would reach only the class layer's part of it. The forms
// are taken out first, so that the main form's going posts no quit for a loop that has ended.
TApplication::~TApplication()
{
    {
        std::vector<std::unique_ptr<TForm>> forms;
        forms.swap(forms_);
        for (const auto& form : forms)
            if (form->Handle())
                DestroyWindow(form->Handle());
    }
    window_.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    title_ = ProgramFileTitle();
    icon_ = LoadNotificationAreaIcon(kProgramIcon);

    RegisterWindowClass(kApplicationClassName, &TApplication::WindowProc);
    // Zero-sized: it exists for the taskbar button and as the forms' owner. The shell's doors may activate it, and it
    // hands the activation on to the form.
    window_.reset(CreateWindowExW(0, kApplicationClassName, title_.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), this));
    if (!window_)
        throw Exception(L"Cannot create the application window");
    icons_.Show(Handle(), WindowDpi(SystemDpiFunctions(), Handle()), SystemDpiFunctions());
    // Its button stands for the main form: the shell's pictures of it are the form's.
    preview_.Attach(Handle());
}

const wchar_t* TApplication::DefaultIconName() const
{
    return kProgramIcon;
}

// A shortcut set to run minimised or maximised, `start /min` and the Startup folder pass a show command in
// the process's start-up information. The system applies it only to a window it takes for the program's main
// one, which the form, owned by the application's window, is not; so it is applied here.
void TApplication::ShowMainForm(TForm& main)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const WORD command = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    switch (command) {
    case SW_HIDE:
        // A program started hidden would have no window, no taskbar button and no icon: it starts minimised.
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
        // Minimised the ordinary way: the taskbar button brings the form, as after Minimize.
        const int minimise = command == SW_HIDE ? SW_SHOWMINNOACTIVE : command;
        ShowWindow(Handle(), minimise);
        // The process's first ShowWindow takes the launcher's command in place of its own, which for 0 hides;
        // a second call is applied as asked. Every other first call here asks what the launcher's command asks.
        if (!Minimized())
            ShowWindow(Handle(), minimise);
        hiddenByMinimize_.push_back(&main);
        break;
    }
    case SW_SHOWMAXIMIZED:
        ShowWindow(main.Handle(), SW_SHOWMAXIMIZED);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // Shown behind the program in front, which keeps the keyboard.
        ShowWindow(main.Handle(), command);
        break;
    default:
        main.SetVisible(true);
    }
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        ShowMainForm(*main);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
}

void TApplication::ProcessMessages()
{
    // A timer's tick is made when the queue is asked for a message and the timer is due, and stamped then: a
    // handler that takes longer than its interval has a new tick due every time, and the queue never runs dry.
    // A tick stamped later than the call's start ends the call once dispatched. That the stamp reads
    // GetTickCount's clock is not documented; a stamp that lags only costs another tick.
    const DWORD began = GetTickCount();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave it for the loop that is meant to end.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
        if (message.message == WM_TIMER && static_cast<LONG>(message.time - began) > 0)
            return;
    }
}

void TApplication::Dispatch(MSG& message)
{
    // The dialog manager gives a form its keyboard navigation: Tab, Shift+Tab, Space and Enter on a button.
    for (const auto& form : forms_) {
        HWND window = form->Handle();
        if (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))
            continue;
        if (IsDialogMessageW(window, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

HWND TApplication::DialogOwner() const
{
    TForm* main = MainForm();
    return main && main->Handle() && main->Visible() ? main->Handle() : Handle();
}

void TApplication::ShowException(std::exception_ptr error)
{
    std::wstring message;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = Widen(e.what());
    } catch (...) {
        message = L"Unknown error";
    }
    // A message another thread or program sent, such as a screen reader's WM_GETOBJECT, is answered first, so
    // that the sender does not wait on the box.
    if (InSendMessage())
        ReplyMessage(0);
    MessageBoxW(DialogOwner(), message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::FormVisibilityChanged()
{
    // A minimised program keeps its button: it is the way back. The forms Windows hides as the window minimises
    // (SW_PARENTCLOSING) do not report it (TForm's own handling).
    if (Minimized())
        return;
    bool anyVisible = false;
    for (const auto& form : forms_)
        anyVisible = anyVisible || (form->Handle() && form->Visible());
    ShowWindow(Handle(), anyVisible ? SW_SHOWNA : SW_HIDE);
}

void TApplication::FormLookChanged()
{
    preview_.LookChanged(Handle());
}

void TApplication::FormDestroyed(const TForm& form)
{
    if (MainForm() == &form)
        PostQuitMessage(0);
}

// The forms are hidden and shown as they are, not through ShowOwnedPopups: a form shown again that way is
// shown in its normal size, and a maximised one would come back no longer maximised. On Windows the minimise
// has hidden them already, and the restore shows them through their own way back (TForm::FollowOwner); Wine
// leaves both to this.
void TApplication::Minimize()
{
    ShowWindow(Handle(), SW_MINIMIZE);
    for (const auto& form : forms_) {
        if (form->Handle() && form->Visible()) {
            form->SetVisible(false);
            hiddenByMinimize_.push_back(form.get());
        }
    }
}

// Un-minimising activates the application's window, which would take the record of the popup that was last
// active, such as a message box still open: the main form brings that popup in front as it was asked first.
void TApplication::Restore()
{
    TForm* main = MainForm();
    const HWND popup = main && main->Handle() ? main->LastActivePopup() : nullptr;
    ShowWindow(Handle(), SW_RESTORE);
    for (TForm* form : hiddenByMinimize_)
        if (form->Handle())
            form->SetVisible(true);
    hiddenByMinimize_.clear();
    if (main && main->Handle())
        main->Show(popup);
}

// To the visible form, whose own handling gives the focus back to the control that had it, or to the enabled box
// a modal message box disabled it for. Any program may post the message: nothing happens unless this window is
// still the active one.
void TApplication::HandOnActivation()
{
    if (GetActiveWindow() != Handle())
        return;
    for (const auto& form : forms_) {
        const HWND window = form->Handle();
        if (!window || !IsWindowVisible(window))
            continue;
        if (const HWND target = IsWindowEnabled(window) ? window : EnabledPopupOf(window))
            SetActiveWindow(target);
        return;
    }
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TApplication* application = WindowObject<TApplication>(window, message, lParam);
    if (!application)
        return DefWindowProcW(window, message, wParam, lParam);
    // Nothing its handling throws may reach the system: it is shown as every window procedure's is.
    try {
        return application->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        application->ShowException(std::current_exception());
        return 0;
    }
}

LRESULT TApplication::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const TForm* main = MainForm();
    if (const std::optional<LRESULT> answer
        = preview_.Answer(window, message, wParam, lParam, main ? main->Handle() : nullptr))
        return *answer;
    switch (message) {
    case WM_SETTINGCHANGE:
        // Sent to every top-level window, hidden ones included, when the user changes a setting.
        ReadFormatSettings();
        break;
    case WM_DPICHANGED:
        // Its icons are the taskbar button's: drawn for the window's DPI.
        icons_.Show(window, LOWORD(wParam), SystemDpiFunctions());
        break;
    case WM_ACTIVATE:
        // Alt+Tab, the taskbar or SwitchToThisWindow may activate this window, the one with the button; that the
        // shell then activates its last active popup is not documented. The activation is handed on once done.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            PostMessageW(window, kHandOnActivation, 0, 0);
        break;
    case kHandOnActivation:
        HandOnActivation();
        return 0;
    case WM_SYSCOMMAND:
        // The system sends its commands for the taskbar button here; the low four bits are the system's own.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vcl
