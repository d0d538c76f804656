#pragma once

#include "platform/gdi/Gdi.h"

namespace murvo::shell {

// The window's rounded outline for a window of w x h pixels: the window less
// a 5 x 5 square at each corner, plus four corner ellipses that fill those
// squares partly, matching the skin. The caller owns the region.
platform::gdi::Rgn windowOutline(int w, int h);

}  // namespace murvo::shell
