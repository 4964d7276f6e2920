#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Fuzz bytes as the text a Windows program is handed: each pair of bytes is one UTF-16 code unit, little
// endian, so unpaired surrogates and U+0000 come as readily as letters. An odd last byte is dropped.
inline std::wstring FuzzText(const std::uint8_t* data, std::size_t size)
{
    std::wstring text(size / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(data[2 * i] | data[2 * i + 1] << 8);
    return text;
}
