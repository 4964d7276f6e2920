#pragma once

#include <windows.h>

#include <optional>

#include "vcl/screen/Dpi.h"

namespace vcl {

// How a hidden window is to come back (see PlaceToShow): the placement to show it with, in one
// SetWindowPlacement, and the DPI to lay it out at before.
struct ComingBack {
    WINDOWPLACEMENT placement;
    UINT dpi;
};

// For a hidden window laid out at `laidOutAt`, with a frame of that style; none where its placement cannot
// be read.
std::optional<ComingBack> PlacementToShow(HWND window, UINT laidOutAt, const DpiFunctions& functions, DWORD style,
                                          DWORD exStyle);

}  // namespace vcl
