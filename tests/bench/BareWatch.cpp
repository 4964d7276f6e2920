// The program Vantrel is measured against: the same window and watch written the plain way, in one file,
// with no class layer, the way one would write it by hand for this job alone.

#include "tests/bench/BareWatch.h"

#include "tests/MainWindowPlaces.h"

#include <tlhelp32.h>

#include <cwchar>

namespace {

enum : int { kButtonId = 1, kEditId = 2 };
constexpr UINT_PTR kTimerId = 1;
constexpr wchar_t kClassName[] = L"BareWatch";

// Every control a child of the window: the layout's places within the frame are moved by the frame's corner.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, RECT place, int id, HFONT font,
           DWORD exStyle = 0)
{
    const HWND child
        = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

RECT InFrame(RECT place)
{
    OffsetRect(&place, kMainWindowAt96.groupBox.left, kMainWindowAt96.groupBox.top);
    return place;
}

// A label as wide and high as its text in Tahoma at 96 dpi.
RECT LabelInFrame(POINT topLeft, SIZE text)
{
    return InFrame({topLeft.x, topLeft.y, topLeft.x + text.cx, topLeft.y + text.cy});
}

void CreateControls(HWND window)
{
    const MainWindowPlaces& at = kMainWindowAt96;
    const HFONT font = CreateFontW(at.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    Child(window, L"BUTTON", L"Start", BS_PUSHBUTTON | WS_TABSTOP, at.button, kButtonId, font);
    Child(window, L"BUTTON", L"Settings", BS_GROUPBOX, at.groupBox, 0, font);
    Child(window, L"STATIC", L"Check Every", 0, LabelInFrame(at.label2, {61, 13}), 0, font);
    Child(window, L"EDIT", L"1000", ES_AUTOHSCROLL | WS_TABSTOP, InFrame(at.edit), kEditId, font, WS_EX_CLIENTEDGE);
    Child(window, L"STATIC", L"MS", 0, LabelInFrame(at.label1, {14, 13}), 0, font);
    const HWND memo = Child(window, L"EDIT", L"Memo1", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP,
                            at.memo, kBareMemoId, font, WS_EX_CLIENTEDGE);
    SendMessageW(memo, EM_SETLIMITTEXT, 0, 0);
}

void ToggleWatch(HWND window)
{
    const HWND button = GetDlgItem(window, kButtonId);
    wchar_t caption[8];
    GetWindowTextW(button, caption, 8);
    if (std::wcscmp(caption, L"Start") != 0) {
        KillTimer(window, kTimerId);
        SetWindowTextW(button, L"Start");
        return;
    }
    wchar_t text[32];
    GetWindowTextW(GetDlgItem(window, kEditId), text, 32);
    wchar_t* end = nullptr;
    const long interval = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0') {
        MessageBoxW(window, L"Please input a number!", L"Vantrel", MB_OK);
        return;
    }
    SetTimer(window, kTimerId, static_cast<UINT>(interval), nullptr);
    SetWindowTextW(button, L"Pause");
}

// Vantrel's icon where the exe carries it, as the copies built with Vantrel's resources do; the system's otherwise.
// The system takes the small icon from the same resource.
HICON ClassIcon()
{
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED)
            ToggleWatch(window);
        return 0;
    case WM_TIMER:
        BareTick(GetDlgItem(window, kBareMemoId));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool BareNotepadRuns()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = _wcsicmp(entry.szExeFile, L"notepad.exe") == 0;
    CloseHandle(snapshot);
    return found;
}

// A log that follows its end, as Vantrel's does: EM_REPLACESEL scrolls a focused control alone under Wine, and
// EM_SCROLLCARET is the documented way to bring the caret into view.
void BareAppend(HWND memo, const wchar_t* line)
{
    const int end = GetWindowTextLengthW(memo);
    SendMessageW(memo, EM_SETSEL, end, end);
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
    SendMessageW(memo, EM_SCROLLCARET, 0, 0);
}

void BareTick(HWND memo)
{
    if (!BareNotepadRuns())
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t line[32];
    std::swprintf(line, 32, L"\r\nFind! %02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    BareAppend(memo, line);
}

HWND CreateBareWindow(HWND owner)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ClassIcon();
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    RECT frame{0, 0, kMainWindowAt96.client.cx, kMainWindowAt96.client.cy};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND window = CreateWindowExW(0, kClassName, L"Vantrel", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                        frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    // The controls are made once the window is, rather than at WM_CREATE, so that the window's creation and
    // its controls' show apart when start-up is timed from outside, as Vantrel's do.
    CreateControls(window);
    return window;
}

#ifdef BARE_WATCH_OWNED
namespace {

// Vantrel's own design: a zero-sized window that is never activated owns the program's window and carries
// its taskbar button, shown without activation once that window shows.
HWND CreateOwnerWindow()
{
    constexpr wchar_t kOwnerClassName[] = L"BareWatchOwner";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = ClassIcon();
    windowClass.lpszClassName = kOwnerClassName;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kOwnerClassName, L"Vantrel", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
#ifdef BARE_WATCH_OWNED
    const HWND owner = CreateOwnerWindow();
#else
    const HWND owner = nullptr;
#endif
    const HWND window = CreateBareWindow(owner);
    ShowWindow(window, show);
    if (owner)
        ShowWindow(owner, SW_SHOWNA);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
