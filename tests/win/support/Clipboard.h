#pragma once

#include <windows.h>

#include <string>

// Puts `text` on the clipboard, as a copy elsewhere would, for a paste to take; false where the clipboard could
// not be opened.
bool PutOnClipboard(HWND owner, const std::wstring& text);
