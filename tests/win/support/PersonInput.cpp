/*
 * Builds keyboard and mouse records for SendInput and counts which of the resulting messages the
 * thread has taken from its queue. The counting is done by a message hook on the thread that
 * creates the InputCount; the totals are shared by the whole file because a hook procedure gets no
 * object.
 */
#include "tests/win/support/PersonInput.h"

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
int keysTaken = 0;
int mouseActionsTaken = 0;

LRESULT CALLBACK CountInput(int code, WPARAM removed, LPARAM message)
{
    const MSG& taken = *reinterpret_cast<const MSG*>(message);
    // A message looked at with PM_NOREMOVE comes by again when it is removed, so only the removal
    // counts.
    if (code == HC_ACTION && removed == PM_REMOVE) {
        switch (taken.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            ++takenByKey[taken.wParam & 0xFF];
            // Modifiers count too: Ctrl held around A adds two here, but one to A's own count.
            ++keysTaken;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
            ++mouseActionsTaken;
            break;
        }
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

// Absolute coordinates run from 0 to 65535 over the primary screen.
INPUT MouseAt(POINT screen, DWORD buttons)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Maps the last pixel to 65535 exactly, rounding to the nearest step: on a screen 1920 wide,
    // 1919 gives 65535 and 960 gives 32785. The product is 64-bit so that it cannot overflow.
    const auto scaled = [](LONG at, int size) { return static_cast<LONG>((at * 65535LL + size / 2) / (size - 1)); };
    input.mi.dx = scaled(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = scaled(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    return input;
}

INPUT WheelTurn(int notches)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Two notches down are -240, passed in the unsigned field as its two's complement.
    input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    return input;
}

InputCount::InputCount() : hook_(SetWindowsHookExW(WH_GETMESSAGE, &CountInput, nullptr, GetCurrentThreadId())) {}

InputCount::~InputCount()
{
    UnhookWindowsHookEx(hook_);
}

int InputCount::KeysTaken(WORD key) const
{
    return takenByKey[key & 0xFF];
}

int InputCount::KeysTaken() const
{
    return keysTaken;
}

int InputCount::MouseActionsTaken() const
{
    return mouseActionsTaken;
}
