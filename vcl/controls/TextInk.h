#pragma once

#include <windows.h>

#include <string_view>

namespace vcl {

// The size a single line of text drawn from the top left in `font` takes on screen: its advances, and wider
// where its ink reaches past them (the tail of a last "y", or glyphs the rasteriser places a pixel further).
SIZE InkExtent(HFONT font, std::wstring_view text);

}  // namespace vcl
