#pragma once

#include <windows.h>

namespace vcl {

// Registers a window class of this program once; registering it again is not an error.
void RegisterWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background = nullptr);

}  // namespace vcl
