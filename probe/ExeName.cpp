#include "probe/ExeName.h"

#include <algorithm>

namespace probe {

namespace {

// Only ASCII letters fold, so the answer never depends on the user's locale.
wchar_t UpperAscii(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

}  // namespace

bool ExeNameMatches(std::wstring_view exeFileField, std::wstring_view sought)
{
    const std::wstring_view name = exeFileField.substr(0, exeFileField.find(L'\0'));
    return std::ranges::equal(name, sought, {}, UpperAscii, UpperAscii);
}

}  // namespace probe
