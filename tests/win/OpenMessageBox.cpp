#include "tests/win/OpenMessageBox.h"

#include <iterator>
#include <string>

namespace {

BOOL CALLBACK KeepIfMessageBox(HWND window, LPARAM found)
{
    wchar_t className[32];
    if (IsWindowVisible(window) && GetClassNameW(window, className, std::size(className))
        && std::wstring(className) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A thread timer's procedure takes no object: the one box being waited for on this thread.
const std::function<void(HWND)>* boxAction = nullptr;
bool boxSeen = false;

VOID CALLBACK LookForBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &KeepIfMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    KillTimer(nullptr, timer);
    boxSeen = true;
    (*boxAction)(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

}  // namespace

bool WhileMessageBoxOpen(const std::function<void()>& open, const std::function<void(HWND box)>& whileOpen)
{
    boxAction = &whileOpen;
    boxSeen = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookForBox);
    open();
    KillTimer(nullptr, timer);
    boxAction = nullptr;
    return boxSeen;
}
