#include "tray/ShellMessages.h"

#include "tray/TrayIcon.h"
#include "vcl/base/ProcAddress.h"

namespace tray {

ChangeMessageFilter ResolveChangeMessageFilter(HMODULE user32)
{
    if (!user32)
        return {};
    if (auto change = vcl::ProcAddress<decltype(&ChangeWindowMessageFilterEx)>(user32, "ChangeWindowMessageFilterEx"))
        return change;
    return {};
}

const ChangeMessageFilter& SystemChangeMessageFilter()
{
    static const ChangeMessageFilter change = ResolveChangeMessageFilter(GetModuleHandleW(L"user32.dll"));
    return change;
}

// User Interface Privilege Isolation drops registered messages, and every message above WM_USER, that a process
// of lower integrity sends; an elevated run would then never hear that a restarted shell lost its icon, nor
// anything the shell reports of the icon. Failing here leaves the program as it was without the filter.
void LetShellMessagesThrough(const ChangeMessageFilter& change, HWND window)
{
    if (!change)
        return;
    change(window, TaskbarCreated(), MSGFLT_ALLOW, nullptr);
    // The callback message is above WM_USER: the same documented rule holds for it.
    change(window, WM_TRAYICON, MSGFLT_ALLOW, nullptr);
}

}  // namespace tray
