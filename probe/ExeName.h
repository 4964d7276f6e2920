#pragma once

#include <string_view>

namespace probe {

// True when the executable file name in `exeFileField` (a process entry's fixed-size name field, read up to
// its first zero code unit and never past its end) equals `sought`, ASCII letters compared
// case-insensitively.
bool ExeNameMatches(std::wstring_view exeFileField, std::wstring_view sought);

}  // namespace probe
