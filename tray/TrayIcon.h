#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "tray/ShellMessages.h"

// The message through which the shell reports mouse and keyboard events on the notification-area icon.
constexpr UINT WM_TRAYICON = WM_USER + 100;

namespace tray {

// The shell's notification-area call; a test stands in for a shell that records, keeps icons or refuses.
using ShellNotifyIcon = std::function<BOOL(DWORD message, PNOTIFYICONDATAW data)>;

// The shell's own call, with shell32 loaded at the first call rather than with the program; where it cannot be
// loaded, the call fails as a refusal does.
BOOL WINAPI SystemNotifyIcon(DWORD message, PNOTIFYICONDATAW data);

// The record that describes the window's one icon (identifier 0) to the shell.
NOTIFYICONDATAW IconRecord(HWND window, HICON icon);

// The message a restarted shell sends every top-level window, having lost every icon.
UINT TaskbarCreated();

// Lets the shell's messages for the icon through `window`'s message filter, through `filter`, then places the icon
// and asks for the shell's newer callbacks; false when the shell reports failure, which a busy shell may do though
// it placed the icon.
bool AddIcon(const ShellNotifyIcon& shell, const ChangeMessageFilter& filter, HWND window, HICON icon);
// Removes the icon; the shell finds it by window and identifier. True when the shell says it is gone; false where
// it was not there, or the shell did not answer, which may leave it there.
bool DeleteIcon(const ShellNotifyIcon& shell, HWND window, HICON icon);

// Whether a callback's second parameter reports a press on the icon or its choice, by mouse or keyboard: what
// brings the window back.
bool AsksToRestore(LPARAM event);

}  // namespace tray
