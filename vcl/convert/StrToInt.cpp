/*
 * Turns text into a signed 32-bit number. Leading spaces and one sign are taken off first, then a
 * prefix decides between hexadecimal and decimal, and both paths collect their digits in
 * ParseDigits under a limit of their own. Whatever does not fit, a trailing space included, ends
 * in the same EConvertError, which quotes the text as it was passed in.
 */
#include "vcl/convert/StrToInt.h"

#include <algorithm>
#include <string>

namespace vcl {

namespace {

[[noreturn]] void ThrowNotAnInteger(std::wstring_view text)
{
    throw EConvertError(L"'" + std::wstring(text) + L"' is not a valid integer value");
}

int DigitValue(wchar_t c, int base)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (base == 16 && c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (base == 16 && c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Accumulates in 64 bits and stops as soon as the value passes `limit` (at most 2^32 - 1), so no digit
// count can overflow.
bool ParseDigits(std::wstring_view digits, int base, std::uint64_t limit, std::uint64_t& value)
{
    // A lone sign or prefix, such as "-" or "$", arrives here as no digits at all.
    if (digits.empty())
        return false;
    value = 0;
    for (wchar_t c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return false;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return false;
    }
    return true;
}

std::size_t HexPrefixLength(std::wstring_view number)
{
    if (number.starts_with(L"0x") || number.starts_with(L"0X"))
        return 2;
    if (number.starts_with(L'$') || number.starts_with(L'x') || number.starts_with(L'X'))
        return 1;
    return 0;
}

}  // namespace

std::int32_t StrToInt(std::wstring_view text)
{
    // For an empty or all-space text the search gives npos; the minimum turns that into the text's
    // size, so substr yields an empty view instead of throwing std::out_of_range.
    std::wstring_view number = text.substr(std::min(text.find_first_not_of(L' '), text.size()));
    const bool negative = number.starts_with(L'-');
    if (negative || number.starts_with(L'+'))
        number.remove_prefix(1);

    std::uint64_t value = 0;
    if (const std::size_t prefix = HexPrefixLength(number); prefix != 0) {
        if (!ParseDigits(number.substr(prefix), 16, UINT32_MAX, value))
            ThrowNotAnInteger(text);
        // Hexadecimal is a 32-bit pattern; a minus negates that pattern modulo 2^32.
        const std::uint32_t pattern = static_cast<std::uint32_t>(value);
        // "$FFFFFFFF" gives -1, and so does "-$1": 0 - 1 wraps round to 0xFFFFFFFF.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = negative ? std::uint64_t{INT32_MAX} + 1 : std::uint64_t{INT32_MAX};
    if (!ParseDigits(number, 10, limit, value))
        ThrowNotAnInteger(text);
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace vcl
