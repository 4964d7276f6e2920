/*
 * Replaces the clipboard's content with a movable global copy of the text, its terminating null
 * included.
 */
#include "tests/win/support/Clipboard.h"

#include <algorithm>

bool PutOnClipboard(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(copy)));
    GlobalUnlock(copy);
    EmptyClipboard();
    // On success the system owns the block.
    SetClipboardData(CF_UNICODETEXT, copy);
    CloseClipboard();
    return true;
}
