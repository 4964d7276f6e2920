#pragma once

#include <string>
#include <string_view>

namespace vcl {

// Local wall-clock time, as read from the system.
struct TDateTime {
    int year, month, day, hour, minute, second, millisecond;
};

struct TFormatSettings {
    std::wstring TimeSeparator = L":";
};

// Formats the time of day of `value`: h/hh, n/nn or m/mm, s/ss, ':' for the separator and quoted literals.
// There are no date or AM/PM specifiers.
std::wstring FormatDateTime(std::wstring_view pattern, const TDateTime& value, const TFormatSettings& settings);

// The separator a locale's long time format (e.g. "HH:mm:ss", "H.mm.ss", "HHmmss", "tt h' h 'mm") puts
// between hours and minutes; ":" when the format has no hour followed by minutes.
std::wstring TimeSeparatorFromFormat(std::wstring_view timeFormat);

}  // namespace vcl
