/*
 * Registers a window class under the running program's own module, with the arrow cursor, and
 * turns a failure into an Exception that names the class.
 */
#include "vcl/base/WindowClass.h"

#include "vcl/base/Exception.h"

namespace vcl {

void RegisterWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // Where the name is already registered, the earlier procedure and background stay in force.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Exception(std::wstring(L"Cannot register the window class ") + name);
}

}  // namespace vcl
