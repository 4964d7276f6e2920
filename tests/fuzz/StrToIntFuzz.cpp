// Differential: vcl::StrToInt against a second reading of the same rules, written for plainness rather than
// speed. Any disagreement (value, or accepted against refused) aborts with both answers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzText.h"
#include "vcl/convert/StrToInt.h"

namespace {

// Turns the fuzzer's bytes into wide text and runs it through both parsers. Each answer ends up as
// an optional in which empty means refused, so one comparison covers value and acceptance alike. A
// refusal by exception must also quote the whole text in its message. The helpers keep no state,
// so a failing input fails again by itself.
bool IsDecimal(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsHex(wchar_t c)
{
    return IsDecimal(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

unsigned HexValue(wchar_t c)
{
    if (IsDecimal(c))
        return c - L'0';
    // Setting bit 0x20 folds upper case to lower: 'F' (0x46) becomes 'f' (0x66), giving 15. Holds
    // only for characters IsHex accepts.
    return (c | 0x20) - L'a' + 10;
}

// Leading spaces, an optional sign, then decimal digits, or hex digits after "$", "x", "X", "0x" or "0X".
// Ranges are checked on the digit text with leading zeros gone: by length, then by comparing with the limit.
std::optional<std::int32_t> ReferenceStrToInt(std::wstring_view text)
{
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }

    bool hex = false;
    for (std::wstring_view prefix : {L"0x", L"0X", L"$", L"x", L"X"}) {
        if (text.starts_with(prefix)) {
            hex = true;
            text.remove_prefix(prefix.size());
            // One prefix at most: "$x1F" keeps its "x", which is then refused as a digit.
            break;
        }
    }

    // Reached by empty text, spaces alone, a lone sign and a bare prefix such as "0x".
    if (text.empty())
        return std::nullopt;
    for (wchar_t c : text) {
        if (!(hex ? IsHex(c) : IsDecimal(c)))
            return std::nullopt;
    }
    while (text.size() > 1 && text.front() == L'0')
        text.remove_prefix(1);

    if (hex) {
        if (text.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (wchar_t c : text)
            pattern = pattern * 16 + HexValue(c);
        // Hex fills all 32 bits, sign bit included: "$FFFFFFFF" is -1 and "-$FFFFFFFF" is 1.
        // Negating as unsigned wraps, where a signed negation of 0x80000000 would overflow.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    const std::wstring_view limit = negative ? L"2147483648" : L"2147483647";
    // Between digit strings of equal length, text order is numeric order.
    if (text.size() > limit.size() || (text.size() == limit.size() && text > limit))
        return std::nullopt;
    // 64 bits, since 2147483648 must fit before it is negated.
    std::int64_t magnitude = 0;
    for (wchar_t c : text)
        magnitude = magnitude * 10 + (c - L'0');
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string Show(std::wstring_view text)
{
    std::string shown;
    for (wchar_t c : text) {
        char unit[16];
        std::snprintf(unit, sizeof unit, c >= 0x20 && c < 0x7F ? "%c" : "\\u%04X", static_cast<unsigned>(c));
        shown += unit;
    }
    return shown;
}

std::string Show(const std::optional<std::int32_t>& value)
{
    return value ? std::to_string(*value) : std::string("refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = FuzzText(data, size);
    // Stays empty when StrToInt throws, which matches the reference's nullopt.
    std::optional<std::int32_t> actual;
    try {
        actual = vcl::StrToInt(text);
    } catch (const vcl::EConvertError& e) {
        if (e.Message() != L"'" + text + L"' is not a valid integer value") {
            std::fprintf(stderr, "StrToInt(\"%s\"): the error does not quote the text: %s\n", Show(text).c_str(),
                         e.what());
            std::abort();
        }
    }
    const std::optional<std::int32_t> expected = ReferenceStrToInt(text);
    if (actual != expected) {
        std::fprintf(stderr, "StrToInt(\"%s\") gives %s, the rules give %s\n", Show(text).c_str(), Show(actual).c_str(),
                     Show(expected).c_str());
        std::abort();
    }
    return 0;
}
