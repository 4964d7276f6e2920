/*
 * Writes times by a pattern and finds the separator a locale's time format uses. FormatDateTime
 * walks the pattern once, copying what is neither quote, colon nor time letter, and puts the
 * settings' separator for each colon. TimeSeparatorFromFormat supplies such a separator: it
 * resolves the quotes first, then takes what stands between hours and minutes. Neither keeps state
 * between calls.
 */
#include "vcl/convert/DateTimeFormat.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vcl {

namespace {

wchar_t LowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Both n and m mean minutes, and hours stay on the 24-hour clock; an empty result makes the caller
// copy the character as it is.
std::optional<int> TimeField(wchar_t specifier, const TDateTime& value)
{
    switch (LowerAscii(specifier)) {
    case L'h':
        return value.hour;
    case L'n':
    case L'm':
        return value.minute;
    case L's':
        return value.second;
    default:
        return std::nullopt;
    }
}

// One character of a locale format, with quotes resolved: a letter inside quotes is text, not a specifier.
struct FormatChar {
    wchar_t c;
    bool quoted;
};

std::vector<FormatChar> ResolveQuotes(std::wstring_view format)
{
    std::vector<FormatChar> chars;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'\'') {
            chars.push_back({format[i], quoted});
        } else if (i + 1 < format.size() && format[i + 1] == L'\'') {
            // A doubled quote is one literal apostrophe, inside or outside quotes, and leaves the
            // quoting state unchanged.
            chars.push_back({L'\'', true});
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return chars;
}

bool IsSpecifier(const FormatChar& fc, wchar_t letter)
{
    return !fc.quoted && fc.c == letter;
}

}  // namespace

std::wstring FormatDateTime(std::wstring_view pattern, const TDateTime& value, const TFormatSettings& settings)
{
    std::wstring out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // Only the same kind of quote closes the text, so an apostrophe within double quotes is
        // kept.
        if (c == L'"' || c == L'\'') {
            // An unclosed quote runs to the end of the pattern.
            const std::size_t close = std::min(pattern.find(c, i + 1), pattern.size());
            out += pattern.substr(i + 1, close - i - 1);
            i = close;
            continue;
        }
        if (c == L':') {
            out += settings.TimeSeparator;
            continue;
        }
        const std::optional<int> field = TimeField(c, value);
        if (!field) {
            out += c;
            continue;
        }
        // A letter pairs with the next one whatever their case: at 7 hours "h" gives 7 and "hH"
        // gives 07.
        const bool twoDigits = i + 1 < pattern.size() && LowerAscii(pattern[i + 1]) == LowerAscii(c);
        if (twoDigits) {
            if (*field < 10)
                out += L'0';
            ++i;
        }
        out += std::to_wstring(*field);
    }
    return out;
}

// For "HH'h'mm" the quoted h ends the run of hours and the first m ends the search, so the
// separator is "h". Without hours, or minutes after them, it is a colon.
std::wstring TimeSeparatorFromFormat(std::wstring_view timeFormat)
{
    const std::vector<FormatChar> chars = ResolveQuotes(timeFormat);
    const auto isHour = [](const FormatChar& fc) { return IsSpecifier(fc, L'h') || IsSpecifier(fc, L'H'); };

    auto it = std::find_if(chars.begin(), chars.end(), isHour);
    if (it == chars.end())
        return L":";
    it = std::find_if_not(it, chars.end(), isHour);
    const auto minute = std::find_if(it, chars.end(), [](const FormatChar& fc) { return IsSpecifier(fc, L'm'); });
    if (minute == chars.end())
        return L":";

    std::wstring separator;
    // Quoted and unquoted characters alike belong to the separator, spaces included; it is empty
    // where minutes follow the hours directly.
    for (; it != minute; ++it)
        separator += it->c;
    return separator;
}

}  // namespace vcl
