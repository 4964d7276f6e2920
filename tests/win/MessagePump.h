#pragma once

#include <chrono>
#include <functional>

// Runs the application's message loop until `done` holds or `timeout` passes; returns whether it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Runs the message loop for `duration`: for checking that something does not happen.
void PumpFor(std::chrono::milliseconds duration);
