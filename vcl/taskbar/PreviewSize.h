#pragma once

#include "vcl/screen/ScreenPlacement.h"

namespace vcl {

// The size of the taskbar's picture of a window whose client area is `picture`, where the shell accepts none
// larger than `largest`: the whole picture where it fits, else scaled down to fit, its proportions kept, the side
// the scale leaves fractional rounded to the nearest pixel. Never scaled up, and nothing (0 x 0) where nothing fits.
ScreenSize PreviewSize(ScreenSize picture, ScreenSize largest);

}  // namespace vcl
