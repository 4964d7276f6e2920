#include "tray/TrayIcon.h"

#include <cwchar>
#include <iterator>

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

bool AddIcon(ShellNotifyIcon shell, HWND window, HICON icon)
{
    NOTIFYICONDATAW record = IconRecord(window, icon);
    return shell(NIM_ADD, &record) != FALSE;
}

void DeleteIcon(ShellNotifyIcon shell, HWND window, HICON icon)
{
    NOTIFYICONDATAW record = IconRecord(window, icon);
    // Nothing to do when it fails: the icon is not there, which is what deleting asks for.
    shell(NIM_DELETE, &record);
}

}  // namespace tray
