#pragma once

#include <string>
#include <string_view>

#include "vcl/DateTimeFormat.h"

namespace vcl {

// The current local date and time.
TDateTime Now();
// Formats `value` by `pattern` under the user's current locale settings.
std::wstring FormatDateTime(std::wstring_view pattern, const TDateTime& value);

}  // namespace vcl
