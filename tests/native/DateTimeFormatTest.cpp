/*
 * Checks two conversions that meet in the time separator: `FormatDateTime` writes a time with a
 * given separator, and `TimeSeparatorFromFormat` finds the separator in a time format. Both are
 * run over tables, with the pattern or format as the trace of a failing case.
 */
#include "vcl/convert/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fields other than the time of day are the same for all cases, so only the three arguments
// can change the result.
vcl::TDateTime TimeOfDay(int hour, int minute, int second)
{
    return {2024, 3, 7, hour, minute, second, 250};
}

TEST(FormatDateTime, FormatsTheTimeOfDay)
{
    // An unquoted ':' gives way to the separator, while quoted text is copied: "'h:m:s' hh" with
    // "." keeps its colons. A quote left open runs to the end of the pattern.
    static const struct {
        std::wstring_view pattern;
        std::wstring_view separator;
        vcl::TDateTime time;
        std::wstring_view expected;
    } kCases[] = {
        {L"hh:mm:ss", L":", TimeOfDay(9, 5, 2), L"09:05:02"},
        {L"hh:mm:ss", L".", TimeOfDay(9, 5, 2), L"09.05.02"},
        {L"hh:mm:ss", L"", TimeOfDay(9, 5, 2), L"090502"},
        {L"hh:mm:ss", L" h ", TimeOfDay(9, 5, 2), L"09 h 05 h 02"},
        {L"hh:nn:ss", L":", TimeOfDay(0, 0, 0), L"00:00:00"},
        {L"hh:nn:ss", L":", TimeOfDay(23, 59, 59), L"23:59:59"},
        {L"HH:NN:SS", L":", TimeOfDay(13, 5, 2), L"13:05:02"},
        {L"Hh:Mm:sS", L":", TimeOfDay(13, 5, 2), L"13:05:02"},
        {L"h:n:s", L":", TimeOfDay(9, 5, 2), L"9:5:2"},
        {L"h:m:s", L":", TimeOfDay(23, 45, 10), L"23:45:10"},
        {L"'h:m:s' hh", L".", TimeOfDay(9, 5, 2), L"h:m:s 09"},
        {L"hh\"h\"mm \"o'clock\"", L":", TimeOfDay(9, 5, 2), L"09h05 o'clock"},
        {L"hh-mm ss!", L":", TimeOfDay(9, 5, 2), L"09-05 02!"},
        {L"hh 'open", L":", TimeOfDay(9, 5, 2), L"09 open"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        const vcl::TFormatSettings settings{std::wstring(c.separator)};
        EXPECT_EQ(vcl::FormatDateTime(c.pattern, c.time, settings), c.expected);
    }
}

TEST(TimeSeparatorFromFormat, TakesTheTextBetweenHoursAndMinutes)
{
    // Hours directly followed by minutes give an empty separator, but a format without minutes
    // after its hours gives ":", as "mm.ss HH" does.
    static const struct {
        std::wstring_view format;
        std::wstring_view expected;
    } kCases[] = {
        {L"HH:mm:ss", L":"},
        {L"H.mm.ss", L"."},
        {L"HHmmss", L""},
        {L"tt hh:mm:ss", L":"},
        {L"h:mm:ss tt", L":"},
        {L"HH' h 'mm", L" h "},
        {L"tt h' h 'mm", L" h "},
        {L"HH::mm", L"::"},
        {L"HH''mm", L"'"},
        {L"HH' o''clock 'mm", L" o'clock "},
        {L"'h.' HH-mm", L"-"},  // quoted letters are not specifiers
        {L"HH' m 'mm", L" m "},
        {L"", L":"},
        {L"tt", L":"},
        {L"HH", L":"},
        {L"mm.ss HH", L":"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.format)));
        EXPECT_EQ(vcl::TimeSeparatorFromFormat(c.format), c.expected);
    }
}

}  // namespace
