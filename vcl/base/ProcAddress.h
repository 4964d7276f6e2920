#pragma once

#include <windows.h>

namespace vcl {

// The function `name` of `module` as the documented signature `Function`; null where the module lacks it.
// The cast goes through void (*)() because the compiler rightly warns about casting between unrelated function
// types.
template <class Function>
Function ProcAddress(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace vcl
