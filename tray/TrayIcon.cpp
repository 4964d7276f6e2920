#include "tray/TrayIcon.h"

#include <cwchar>
#include <iterator>

#include "vcl/Handles.h"
#include "vcl/ProcAddress.h"

namespace tray {

static_assert(sizeof(NOTIFYICONDATAW) == (sizeof(void*) == 8 ? 976 : 956),
              "the record's size field must be the size of the whole record");

NOTIFYICONDATAW IconRecord(HWND window, HICON icon)
{
    NOTIFYICONDATAW record{};  // zeros: no other field is filled, and the tip's unused part stays zero
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = 0;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = icon;
    // "Ko test" is the product's own tip, not a leftover: keep it.
    wcsncpy(record.szTip, L"Ko test", std::size(record.szTip) - 1);
    return record;
}

// Loading shell32 with the program costs every start-up the shell's whole library and what it loads in turn,
// while the icon is needed only at the first minimise. Once loaded, it stays for the program's life.
BOOL WINAPI SystemNotifyIcon(DWORD message, PNOTIFYICONDATAW data)
{
    static const struct Shell {
        vcl::UniqueModule shell32{LoadLibraryW(L"shell32.dll")};
        decltype(&Shell_NotifyIconW) notifyIcon
            = shell32 ? vcl::ProcAddress<decltype(&Shell_NotifyIconW)>(shell32.get(), "Shell_NotifyIconW") : nullptr;
    } shell;
    if (!shell.notifyIcon)
        return FALSE;
    return shell.notifyIcon(message, data);
}

bool AddIcon(const ShellNotifyIcon& shell, const ChangeMessageFilter& filter, HWND window, HICON icon)
{
    // An elevated run would otherwise hear nothing the shell says of the icon, even when it is placed.
    LetShellMessagesThrough(filter, window);
    NOTIFYICONDATAW record = IconRecord(window, icon);
    // At version 4 the shell shows its own tooltip only for an icon added with this flag.
    record.uFlags |= NIF_SHOWTIP;
    // Not asked again at once where it fails: a shell that did not answer in time would hold the window a second
    // time. The caller deletes what the add may have placed once it has done with the person's command.
    if (!shell(NIM_ADD, &record))
        return false;
    // The shell reports a choice of the icon from the keyboard only at version 4; the icon is the one way back
    // to a hidden window, so it must answer the keyboard too. A shell that refuses the version sends the older
    // callbacks, which AsksToRestore reads the same way, so the icon is kept either way.
    NOTIFYICONDATAW version{};
    version.cbSize = sizeof version;
    version.hWnd = window;
    version.uID = 0;
    version.uVersion = NOTIFYICON_VERSION_4;
    shell(NIM_SETVERSION, &version);
    return true;
}

bool DeleteIcon(const ShellNotifyIcon& shell, HWND window, HICON icon)
{
    NOTIFYICONDATAW record = IconRecord(window, icon);
    return shell(NIM_DELETE, &record) != FALSE;
}

UINT TaskbarCreated()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// At version 4 the event stands in the low word and the icon's identifier in the high one; the older callbacks
// carry the event alone, and our identifier is 0, so the low word serves both.
bool AsksToRestore(LPARAM event)
{
    const UINT reported = LOWORD(event);
    return reported == WM_LBUTTONDOWN || reported == NIN_SELECT || reported == NIN_KEYSELECT;
}

}  // namespace tray
