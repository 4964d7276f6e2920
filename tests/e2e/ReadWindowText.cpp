// Prints what a person would read off Vantrel's window: the text of each child control, one line each, as
//
//   <window class><TAB><text>
//
// Two kinds are told apart from their plain class: a frame is written "Button(group box)", and a multi-line
// edit (the log) "Edit(multi-line)", with one such line per line of its text.
//
//   ReadWindowText            the main window: the visible top-level window titled "Vantrel" that holds controls
//                             and is not a dialog (the program's own hidden window of that title holds none)
//   ReadWindowText --dialog   the message box: the visible dialog titled "Vantrel"
//   ReadWindowText --names    what a screen reader reads of the main window's controls: the name of each one's
//                             accessible object, asked of its window through oleacc, in place of its text
//   ReadWindowText --places   where a person finds things in the main window at 96 dpi, from the layout's
//                             figures, as shell assignments: client_width, client_height, and the middle of the
//                             interval box, the button and the log in the client area (interval_edit_xy,
//                             start_button_xy, log_xy, each an array of x and y)
//   ReadWindowText --icon     the notification area as Wine shows it on a display with no taskbar, as shell
//                             assignments: icon_shown (1 or 0) and, while an icon shows, tray_area (the window that
//                             holds the icons, its client area: x y width height) and icon_xy (the middle of the first
//                             icon), in screen coordinates, which are the display's
//
// Exits 1 when there is no such window (but for --icon, which says so), 2 on a bad argument. Output is UTF-8.
#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "tests/AccessibleNameRead.h"
#include "tests/MainWindowPlaces.h"

namespace {

constexpr wchar_t kTitle[] = L"Vantrel";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr UINT kReplyTimeoutMs = 2000;

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// Asked through SendMessageTimeout: a window of a hung program must not hang the test that reads it.
std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kReplyTimeoutMs, &copied))
        return L"";
    text.resize(copied);
    return text;
}

bool IsClass(HWND window, const wchar_t* name)
{
    return CompareStringOrdinal(ClassOf(window).c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

bool IsMultiLineEdit(HWND window)
{
    return IsClass(window, L"Edit") && (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE);
}

bool IsGroupBox(HWND window)
{
    return IsClass(window, L"Button") && (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

void Write(HANDLE stream, std::wstring_view text)
{
    if (text.empty())
        return;
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    // Bytes as they are: the C runtime's text mode would turn every "\n" into "\r\n".
    DWORD written = 0;
    WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void PrintLine(std::wstring_view className, std::wstring_view text)
{
    Write(GetStdHandle(STD_OUTPUT_HANDLE), std::wstring(className) + L'\t' + std::wstring(text) + L'\n');
}

std::wstring KindOf(HWND window)
{
    if (IsGroupBox(window))
        return L"Button(group box)";
    if (IsMultiLineEdit(window))
        return L"Edit(multi-line)";
    return ClassOf(window);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    const std::wstring text = TextOf(child);
    if (!IsMultiLineEdit(child)) {
        PrintLine(KindOf(child), text);
        return TRUE;
    }
    std::wstring_view rest = text;
    for (;;) {
        const std::size_t end = rest.find(L"\r\n");
        PrintLine(KindOf(child), rest.substr(0, end));
        if (end == std::wstring_view::npos)
            return TRUE;
        rest.remove_prefix(end + 2);
    }
}

BOOL CALLBACK PrintChildName(HWND child, LPARAM)
{
    PrintLine(KindOf(child), ReadAccessibleName(child).value_or(L""));
    return TRUE;
}

std::wstring Middle(RECT place, POINT offset = {})
{
    return L"(" + std::to_wstring(offset.x + (place.left + place.right) / 2) + L" "
           + std::to_wstring(offset.y + (place.top + place.bottom) / 2) + L")";
}

void PrintPlaces()
{
    const MainWindowPlaces& at = kMainWindowAt96;
    const POINT inFrame{at.groupBox.left, at.groupBox.top};
    Write(GetStdHandle(STD_OUTPUT_HANDLE), L"client_width=" + std::to_wstring(at.client.cx) + L" client_height="
                                               + std::to_wstring(at.client.cy) + L"\ninterval_edit_xy="
                                               + Middle(at.edit, inFrame) + L" start_button_xy=" + Middle(at.button)
                                               + L" log_xy=" + Middle(at.memo) + L"\n");
}

// Each Wine shows the icons as windows of their own, children of the window that holds them, under a class name of its
// own: "__winex11_tray_icon" in the "Wine System Tray" window of Wine 8's X11 driver, "__wine_tray_icon" in the
// explorer's Shell_TrayWnd of Wine 10. The icon is found by what both have, and nothing else in a test world has.
bool IsTrayIcon(HWND window)
{
    const std::wstring name = ClassOf(window);
    constexpr std::wstring_view kEnding = L"_tray_icon";
    return name.size() > kEnding.size() && std::wstring_view(name).substr(name.size() - kEnding.size()) == kEnding;
}

struct ShownIcon {
    HWND tray = nullptr;
    HWND icon = nullptr;
};

BOOL CALLBACK MatchShownIcon(HWND child, LPARAM parameter)
{
    if (!IsWindowVisible(child) || !IsTrayIcon(child))
        return TRUE;
    reinterpret_cast<ShownIcon*>(parameter)->icon = child;
    return FALSE;
}

BOOL CALLBACK MatchTrayWithIcon(HWND window, LPARAM parameter)
{
    ShownIcon& shown = *reinterpret_cast<ShownIcon*>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    EnumChildWindows(window, MatchShownIcon, parameter);
    if (!shown.icon)
        return TRUE;
    shown.tray = window;
    return FALSE;
}

void PrintIcon()
{
    ShownIcon shown;
    EnumWindows(MatchTrayWithIcon, reinterpret_cast<LPARAM>(&shown));
    RECT tray{}, icon{};
    POINT trayCorner{0, 0};
    if (!shown.icon || !GetClientRect(shown.tray, &tray) || !ClientToScreen(shown.tray, &trayCorner)
        || !GetWindowRect(shown.icon, &icon)) {
        Write(GetStdHandle(STD_OUTPUT_HANDLE), L"icon_shown=0\n");
        return;
    }
    Write(GetStdHandle(STD_OUTPUT_HANDLE), L"icon_shown=1 tray_area=(" + std::to_wstring(trayCorner.x) + L" "
                                               + std::to_wstring(trayCorner.y) + L" " + std::to_wstring(tray.right)
                                               + L" " + std::to_wstring(tray.bottom) + L") icon_xy=" + Middle(icon)
                                               + L"\n");
}

struct Search {
    bool dialog;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter)
{
    Search& search = *reinterpret_cast<Search*>(parameter);
    if (!IsWindowVisible(window) || !GetWindow(window, GW_CHILD) || TextOf(window) != kTitle
        || (ClassOf(window) == kDialogClass) != search.dialog)
        return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Search search{false, nullptr};
    const std::wstring_view option = argc == 2 ? argv[1] : L"";
    if (option == L"--places") {
        PrintPlaces();
        return 0;
    }
    if (option == L"--icon") {
        PrintIcon();
        return 0;
    }
    if (option == L"--dialog")
        search.dialog = true;
    else if (argc != 1 && option != L"--names") {
        Write(GetStdHandle(STD_ERROR_HANDLE), L"usage: ReadWindowText [--dialog | --names | --places | --icon]\n");
        return 2;
    }
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    // EnumChildWindows walks grandchildren too: the controls inside the frame come right after it.
    if (option != L"--names") {
        EnumChildWindows(search.found, PrintChild, 0);
        return 0;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    EnumChildWindows(search.found, PrintChildName, 0);
    CoUninitialize();
    return 0;
}
