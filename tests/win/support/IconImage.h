#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

// An icon's colour image as the system holds it: its size and its pixels as 32-bit BGRA, top row first. Empty
// where the handle is no icon (any more).
struct IconImage {
    SIZE size{};
    std::vector<std::uint32_t> pixels;
};
IconImage ReadIcon(HICON icon);

// The program icon's picture drawn square at `side` pixels by the icon's own script, as 32-bit BGRA, top row
// first, from the test program's resources (IconShapes.rc); empty where it has no drawing of that size.
std::span<const std::uint32_t> DrawnSquare(int side);
