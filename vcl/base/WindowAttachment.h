#pragma once

#include <windows.h>

namespace vcl {

// The object a window procedure serves. It travels to its window as the creation parameter, is attached at
// WM_NCCREATE and detached at WM_NCDESTROY, after which the window is gone; before and after, and after
// DetachWindowObject, this is null and the default procedure answers alone.
template <class T>
T* WindowObject(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return object;
}

// Keeps the window from reaching its object any more: for an object that goes before its window.
inline void DetachWindowObject(HWND window)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

}  // namespace vcl
