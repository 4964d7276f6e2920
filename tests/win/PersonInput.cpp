#include "tests/win/KeyDowns.h"

namespace {

INPUT Key(WORD virtualKey, wchar_t unit, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = unit;
    input.ki.dwFlags = flags;
    return input;
}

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

std::vector<INPUT> KeyStroke(WORD key, WORD modifier)
{
    if (!modifier)
        return {Key(key, 0, 0), Key(key, 0, KEYEVENTF_KEYUP)};
    return {Key(modifier, 0, 0), Key(key, 0, 0), Key(key, 0, KEYEVENTF_KEYUP), Key(modifier, 0, KEYEVENTF_KEYUP)};
}

std::vector<INPUT> UnitStroke(wchar_t unit)
{
    return {Key(0, unit, KEYEVENTF_UNICODE), Key(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
}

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
