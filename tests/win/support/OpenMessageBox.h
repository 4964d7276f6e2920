#pragma once

#include <windows.h>

#include <functional>

// Runs `open`, which shows a message box modally on this thread; while the box is open, runs `whileOpen` with it
// from within the box's own message loop, then closes the box with OK. False when no box showed.
bool WhileMessageBoxOpen(const std::function<void()>& open, const std::function<void(HWND box)>& whileOpen);
