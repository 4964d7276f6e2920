#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>

// Runs the application's message loop until `done` holds or `timeout` passes; returns whether it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Runs the message loop for `duration`: for checking that something does not happen.
void PumpFor(std::chrono::milliseconds duration);
// Runs the message loop until no message has come for `quiet`, or `timeout` passes: for waiting on answers that
// come as messages, a little later, from outside the program (a window manager's).
void PumpUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
// Sends a message as another program does, from a thread of its own, and runs the message loop until it is
// answered; the answer, or none where it was not answered within a few seconds.
std::optional<LRESULT> SendFromAnotherThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
