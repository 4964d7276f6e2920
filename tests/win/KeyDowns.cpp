#include "tests/win/KeyDowns.h"

namespace {

int takenByKey[256];
int takenInAll = 0;

LRESULT CALLBACK CountKeyDowns(int code, WPARAM removed, LPARAM message)
{
    const MSG& taken = *reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removed == PM_REMOVE && (taken.message == WM_KEYDOWN || taken.message == WM_SYSKEYDOWN)) {
        ++takenByKey[taken.wParam & 0xFF];
        ++takenInAll;
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

}  // namespace

KeyDownCount::KeyDownCount() : hook_(SetWindowsHookExW(WH_GETMESSAGE, &CountKeyDowns, nullptr, GetCurrentThreadId())) {}

KeyDownCount::~KeyDownCount()
{
    UnhookWindowsHookEx(hook_);
}

int KeyDownCount::Taken(WORD key) const
{
    return takenByKey[key & 0xFF];
}

int KeyDownCount::Taken() const
{
    return takenInAll;
}
