#include "tests/win/support/OpenMessageBox.h"

#include "tests/win/support/MessageBoxWatcher.h"

namespace {

// A thread timer's procedure takes no object: the one box being waited for on this thread.
const std::function<void(HWND)>* boxAction = nullptr;
bool boxSeen = false;

VOID CALLBACK LookForBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = FindMessageBox(GetCurrentThreadId());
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
