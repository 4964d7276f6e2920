#include "vcl/Clock.h"

#include <windows.h>

namespace vcl {
namespace {

// Read afresh each time, so a change the user makes in the settings shows at the next line.
TFormatSettings UserFormatSettings()
{
    TFormatSettings settings;
    wchar_t timeFormat[80];
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIMEFORMAT, timeFormat, std::size(timeFormat)))
        settings.TimeSeparator = TimeSeparatorFromFormat(timeFormat);
    return settings;
}

}  // namespace

TDateTime Now()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

std::wstring FormatDateTime(std::wstring_view pattern, const TDateTime& value)
{
    return FormatDateTime(pattern, value, UserFormatSettings());
}

}  // namespace vcl
