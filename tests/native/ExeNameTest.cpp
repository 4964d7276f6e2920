#include "probe/ExeName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using namespace std::literals;

namespace {

TEST(ExeNameMatches, ComparesWholeNamesFoldingAsciiLettersOnly)
{
    static const struct {
        std::wstring_view field;
        std::wstring_view sought;
        bool expected;
    } kCases[] = {
        {L"notepad.exe", L"notepad.exe", true},
        {L"NOTEPAD.EXE", L"notepad.exe", true},
        {L"Notepad.Exe", L"nOTEPAD.eXE", true},
        {L"notepad.exe", L"notepad.exe.bak", false},
        {L"notepad.exe", L"mynotepad.exe", false},
        {L"notepad.exe", L"notepad", false},
        {L"notepad.exe", L"notepad.exe ", false},
        {L"notepad.exe.bak", L"notepad.exe", false},
        {L"notepad.exe\0junk"sv, L"notepad.exe", true},
        {L"notepad.exe\0\0\0\0"sv, L"NotePad.exe", true},
        {L"\0notepad.exe"sv, L"notepad.exe", false},
        {L"", L"notepad.exe", false},
        {L"CAF\u00E9.exe", L"caf\u00E9.EXE", true},
        {L"caf\u00E9.exe", L"CAF\u00C9.EXE", false},
        {L"\u212A.exe", L"k.exe", false},  // KELVIN SIGN folds to 'k' only under Unicode rules
        {L"a@b.exe", L"a`b.exe", false},   // clearing bit 0x20 would fold these together
        {L"a[b.exe", L"a{b.exe", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.field)) + " vs "
                     + testing::PrintToString(std::wstring(c.sought)));
        EXPECT_EQ(probe::ExeNameMatches(c.field, c.sought), c.expected);
    }
}

TEST(ExeNameMatches, ReadsAFullFieldWithoutZeroToItsEnd)
{
    constexpr std::size_t kFieldSize = 260;
    // The field is followed in memory by more name-like text and no zero, as in a buffer that holds
    // further data after the field.
    std::array<wchar_t, kFieldSize + 16> memory{};
    std::fill(memory.begin(), memory.end(), L'x');
    const std::wstring name = std::wstring(kFieldSize - 4, L'a') + L".exe";
    std::copy(name.begin(), name.end(), memory.begin());
    const std::wstring_view field(memory.data(), kFieldSize);

    EXPECT_TRUE(probe::ExeNameMatches(field, name));
    EXPECT_FALSE(probe::ExeNameMatches(field, name.substr(0, kFieldSize - 1)));
    EXPECT_FALSE(probe::ExeNameMatches(field, name + L"x"));
}

}  // namespace
