/*
 * Keeps the application's messages flowing while a test waits for a condition, a span of time,
 * silence or an answer. Each loop handles the waiting messages first, then looks at its condition
 * and the clock, and sleeps only after that. All of it belongs on the thread whose windows are
 * being tested, since a queue is served by its own thread.
 */
#include "tests/win/support/MessagePump.h"

#include <atomic>
#include <thread>

#include "vcl/Application.h"

using namespace std::chrono_literals;

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        vcl::Application->ProcessMessages();
        if (done())
            return true;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The condition has already been tested, so even a timeout of zero pumps and checks once.
        if (left.count() <= 0)
            return false;
        // Wakes on the next message, or at once where one is still waiting (a pump that ended at a tick leaves
        // the rest), or after a short while for conditions no message announces.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<long long>(left.count(), 20)), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(std::chrono::milliseconds duration)
{
    PumpUntil([] { return false; }, duration);
}

void PumpUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto heard = std::chrono::steady_clock::now();
    for (;;) {
        vcl::Application->ProcessMessages();
        const auto now = std::chrono::steady_clock::now();
        // With 200 ms of quiet and a timeout of 1000, a message at 150 moves the end to 350, but
        // steady messages cannot move it past 1000.
        const auto wait
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(heard + quiet, deadline) - now);
        if (wait.count() <= 0)
            return;
        if (MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait.count()), QS_ALLINPUT, MWMO_INPUTAVAILABLE)
            != WAIT_TIMEOUT)
            heard = std::chrono::steady_clock::now();
    }
}

std::optional<LRESULT> SendFromAnotherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::atomic<bool> answered = false;
    DWORD_PTR answer = 0;
    // `answer` is written before `answered` is set, so it is complete once the flag reads true.
    // The flag also tells an answer of 0 from none.
    std::thread other(
        [&] { answered = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &answer) != 0; });
    PumpUntil([&] { return answered.load(); }, 5s);
    other.join();
    if (!answered)
        return std::nullopt;
    return static_cast<LRESULT>(answer);
}
