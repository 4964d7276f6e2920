#pragma once

#include <windows.h>

#include <cstdint>

#include "vcl/controls/Controls.h"
#include "vcl/base/ErrorOwner.h"
#include "vcl/base/Handles.h"

namespace vcl {

// The system could not give a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A window timer: ticks arrive through the message loop, so they never overlap other handlers. It runs
// while it is enabled, has a non-zero interval and a handler, and raises no tick made while it ran otherwise.
class TTimer : public TLayoutComponent {
public:
    using SetTimerFunction = decltype(&::SetTimer);

    // Throws Exception when the system gives no window for it.
    explicit TTimer(TErrorOwner& owner);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const noexcept { return enabled_; }
    // Throws EOutOfResources, and stays off, when the system refuses the timer.
    void SetEnabled(bool enabled);
    std::uint32_t Interval() const noexcept { return interval_; }
    void SetInterval(std::uint32_t milliseconds);

    TNotifyEvent OnTimer;

    bool ApplyProperty(const LayoutProperty& property, const EventBinder& bindEvent) override;
    void Loaded() override;

    // Lets a test stand in for a system that has no timer left.
    void UseSetTimer(SetTimerFunction setTimer) { setTimer_ = setTimer; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Tick(UINT_PTR id);
    void Rearm();

    TErrorOwner& owner_;
    UniqueWindow window_;
    SetTimerFunction setTimer_ = &::SetTimer;
    bool enabled_ = true;
    std::uint32_t interval_ = 1000;
    // The system timer's identifier, new at every arming, so that a tick made before is told apart.
    UINT_PTR id_ = 0;
    bool showingError_ = false;
};

}  // namespace vcl
