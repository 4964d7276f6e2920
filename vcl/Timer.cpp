#include "vcl/Timer.h"

#include "vcl/Application.h"
#include "vcl/LayoutValues.h"
#include "vcl/WindowClass.h"

namespace vcl {
namespace {

constexpr UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TTimer()
{
    static const wchar_t kClassName[] = L"VantrelTimer";
    RegisterWindowClass(kClassName, &TTimer::WindowProc);
    // A message-only window of its own, so the timer works whoever owns it.
    window_.reset(
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window_)
        throw EOutOfResources(L"Not enough timers available");
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Rearm();
}

void TTimer::SetInterval(std::uint32_t milliseconds)
{
    interval_ = milliseconds;
    Rearm();
}

bool TTimer::ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent)
{
    if (property.name == L"Enabled")
        enabled_ = BooleanValue(property);
    else if (property.name == L"Interval")
        interval_ = static_cast<std::uint32_t>(IntegerValue(property));
    else if (property.name == L"OnTimer")
        OnTimer = bindEvent(property);
    else
        return false;
    return true;
}

void TTimer::Loaded()
{
    Rearm();
}

void TTimer::Rearm()
{
    KillTimer(window_.get(), kTimerId);
    if (!enabled_ || interval_ == 0 || !OnTimer)
        return;
    // The system clamps intervals above its maximum (about 24.8 days) to that maximum.
    if (!setTimer_(window_.get(), kTimerId, interval_, nullptr)) {
        enabled_ = false;
        throw EOutOfResources(L"Not enough timers available");
    }
}

LRESULT CALLBACK TTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTimerId) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (timer && timer->OnTimer) {
            try {
                timer->OnTimer(timer);
            } catch (...) {
                Application->ShowException(std::current_exception());
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vcl
