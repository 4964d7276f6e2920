#pragma once

#include <string>

namespace vcl {

// The stored layout of a form class, from the program's resources.
std::wstring LoadLayoutResource(const wchar_t* className);

}  // namespace vcl
