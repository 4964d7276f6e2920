#pragma once

#include <windows.h>
#include <oleacc.h>

#include <optional>
#include <string>

// IAccessible's, written out: the import library has it as a symbol of the DLL, which a program cannot read as data.
inline constexpr IID kAccessibleInterface{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The name a screen reader reads of `window`, asked as a reader asks: oleacc sends the window WM_GETOBJECT, then
// builds the window's object and reads its name. Empty where the object has no name; none where there is no
// object. The calling thread must have started COM.
inline std::optional<std::wstring> ReadAccessibleName(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(window, OBJID_CLIENT, kAccessibleInterface, reinterpret_cast<void**>(&object))))
        return std::nullopt;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring read;
    if (object->get_accName(self, &name) == S_OK && name)
        read = name;
    SysFreeString(name);
    object->Release();
    return read;
}
