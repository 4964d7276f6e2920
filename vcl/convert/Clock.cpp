#include "vcl/convert/Clock.h"

#include <windows.h>

#include <optional>

namespace vcl {
namespace {

// Reading the locale is several calls to the system; the settings change only when the system says so.
std::optional<TFormatSettings> formatSettings;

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
    if (!formatSettings)
        ReadFormatSettings();
    return FormatDateTime(pattern, value, *formatSettings);
}

void ReadFormatSettings()
{
    formatSettings = UserFormatSettings();
}

}  // namespace vcl
