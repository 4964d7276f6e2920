#pragma once

#include <windows.h>

#include <functional>

namespace tray {

// ChangeWindowMessageFilterEx of Windows 7 and later; empty where the system lacks it. A test stands in for it.
using ChangeMessageFilter = std::function<BOOL(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT status)>;

// Looks it up in `user32`; a module that lacks it stands for an older system.
ChangeMessageFilter ResolveChangeMessageFilter(HMODULE user32);
// That of the running system, looked up once.
const ChangeMessageFilter& SystemChangeMessageFilter();

// Lets the shell's messages for the icon reach `window` when the program runs at a higher integrity level than
// the shell: the icon's callbacks and "TaskbarCreated". Nothing happens where the system has no such filter.
void LetShellMessagesThrough(const ChangeMessageFilter& change, HWND window);

}  // namespace tray
