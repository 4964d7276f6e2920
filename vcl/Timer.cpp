#include "vcl/Timer.h"

#include "vcl/layout/LayoutValues.h"
#include "vcl/base/WindowAttachment.h"
#include "vcl/base/WindowClass.h"

namespace vcl {

TTimer::TTimer(TErrorOwner& owner) : owner_(owner)
{
    static const wchar_t kClassName[] = L"VantrelTimer";
    RegisterWindowClass(kClassName, &TTimer::WindowProc);
    // A message-only window of its own, so the timer works whoever owns it.
    window_.reset(
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this));
    if (!window_)
        throw Exception(L"Cannot create the window of a timer");
}

TTimer::~TTimer()
{
    DetachWindowObject(window_.get());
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

// KillTimer "does not remove WM_TIMER messages already posted to the message queue": a tick made before Pause,
// or before the interval changed, may still come. Each arming takes a new identifier, which those ticks do not
// carry.
void TTimer::Rearm()
{
    KillTimer(window_.get(), id_);
    if (++id_ == 0)  // an identifier must not be zero
        id_ = 1;
    if (!enabled_ || interval_ == 0 || !OnTimer)
        return;
    // The system clamps intervals above its maximum (about 24.8 days) to that maximum.
    if (!setTimer_(window_.get(), id_, interval_, nullptr)) {
        enabled_ = false;
        throw EOutOfResources(L"Not enough timers available");
    }
}

// The message box that shows an error runs a message loop of its own, which goes on delivering ticks: a
// handler that fails at every tick would open one box over the other until the user gave up. While this
// timer's box is open, the handler still runs, but what it throws is not shown again.
void TTimer::Tick(UINT_PTR id)
{
    if (id != id_ || !OnTimer)
        return;
    try {
        OnTimer(this);
    } catch (...) {
        if (showingError_)
            return;
        showingError_ = true;
        owner_.ShowException(std::current_exception());
        showingError_ = false;
    }
}

LRESULT CALLBACK TTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TTimer* timer = WindowObject<TTimer>(window, message, lParam);
    if (timer && message == WM_TIMER) {
        timer->Tick(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vcl
