#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// A 32-bit top-down picture of `size`, selected into a device context of its own for as long as it lives.
class Canvas {
public:
    explicit Canvas(SIZE size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    // Copies the picture into `dc`, its corner at `x`, `y` there.
    void CopyTo(HDC dc, int x, int y) const;
    // Copies what `dc` holds from `x`, `y` on into the picture.
    void CopyFrom(HDC dc, int x, int y) const;
    // Red, green and blue of each pixel, top row first.
    std::vector<std::uint32_t> Colours() const;

private:
    SIZE size_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};
