/*
 * Pairs each handle type with the system call that releases it. unique_ptr skips its deleter for
 * null, so an owner left empty by a failed creation call releases nothing.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vcl {

// One owner for each kind of system handle the class layer keeps.

struct WindowDestroyer {
    // DestroyWindow works only on the thread that created the window, so the owner must end there.
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct GdiObjectDeleter {
    // DeleteObject fails while the object is selected into a device context; select the previous
    // one back first.
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
// A device context of CreateCompatibleDC.
using UniqueMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

struct IconDestroyer {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

struct ModuleFreer {
    // Function pointers taken from the module must not be called once its last reference goes.
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

}  // namespace vcl
