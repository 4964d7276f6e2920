/*
 * Pins down which texts convert to a 32-bit integer, which raise EConvertError, and what that
 * error says. Accepted are leading spaces, one optional sign, an optional hexadecimal prefix and
 * digits up to the very end.
 */
#include "vcl/convert/StrToInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace std::literals;

namespace {

// Hexadecimal digits fill a 32-bit pattern, so $FFFFFFFF is -1, and a minus then negates it,
// giving 1. Negating $80000000 wraps back to INT32_MIN. Leading zeros don't count towards the
// size.
TEST(StrToInt, ConvertsWholeNumbers)
{
    static const struct {
        std::wstring_view text;
        std::int32_t expected;
    } kCases[] = {
        {L"0", 0},
        {L"-0", 0},
        {L"   42", 42},
        {L"+7", 7},
        {L"  -7", -7},
        {L"2147483647", INT32_MAX},
        {L"-2147483648", INT32_MIN},
        {L"0000000000000500", 500},
        {L"$FF", 255},
        {L"x1f", 31},
        {L"X1F", 31},
        {L"0xaBc", 0xABC},
        {L"0X10", 16},
        {L"+$10", 16},
        {L"$7FFFFFFF", INT32_MAX},
        {L"$FFFFFFFF", -1},
        {L"$80000000", INT32_MIN},
        {L"0x000000000000000001", 1},
        {L"-$1", -1},
        {L"-$FFFFFFFF", 1},
        {L"-0x80000000", INT32_MIN},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(vcl::StrToInt(c.text), c.expected);
    }
}

// The sv suffix on the text with a zero matters: built from a plain pointer, the view would end at
// the zero and hold a valid 5.
TEST(StrToInt, RejectsAnythingButOneNumber)
{
    static const std::wstring_view kCases[] = {
        L"",
        L"   ",
        L"+",
        L"-",
        L"$",
        L"0x",
        L"-$",
        L"x",
        L"- 5",
        L"+-5",
        L"\t5",
        L"\u00A05",  // only U+0020 counts as a leading space
        L"500 ",
        L"5 00",
        L"5\0"sv,  // a zero code unit does not end the text
        L"1e3",
        L"10.5",
        L"00x5",
        L"$G",
        L"$-1",
        L"\u0665",  // ARABIC-INDIC DIGIT FIVE
        L"\uFF15",  // FULLWIDTH DIGIT FIVE
        L"2147483648",
        L"-2147483649",
        L"4294967301",  // wraps to 5 in a 32-bit accumulator
        L"99999999999999999999999999999999999999999999",
        L"$100000000",
        L"$100000001",  // wraps to 1 in a 32-bit accumulator
        L"$000000000100000000",
        L"-$100000000",
        L"$FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    };
    for (const std::wstring_view text : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_THROW(vcl::StrToInt(text), vcl::EConvertError);
    }
}

TEST(StrToInt, ErrorQuotesTheTextAsGiven)
{
    // Caught by hand because the message is compared too; its leading space shows that the text is
    // quoted untrimmed.
    try {
        vcl::StrToInt(L" 12a");
        FAIL() << "no error";
    } catch (const vcl::EConvertError& e) {
        EXPECT_EQ(e.Message(), L"' 12a' is not a valid integer value");
    }
}

}  // namespace
