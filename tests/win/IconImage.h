#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// An icon's colour image as the system holds it: its size and its pixels as 32-bit BGRA, top row first. Empty
// where the handle is no icon (any more).
struct IconImage {
    SIZE size{};
    std::vector<std::uint32_t> pixels;
};
IconImage ReadIcon(HICON icon);
