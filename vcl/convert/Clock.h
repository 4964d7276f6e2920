#pragma once

#include <string>
#include <string_view>

#include "vcl/convert/DateTimeFormat.h"

namespace vcl {

// The current local date and time.
TDateTime Now();
// Formats `value` by `pattern` under the user's locale settings, as read at the first call or at the last
// ReadFormatSettings.
std::wstring FormatDateTime(std::wstring_view pattern, const TDateTime& value);
// Reads the user's locale settings again: the application calls it when the system says they changed.
void ReadFormatSettings();

}  // namespace vcl
