// Raster-position queries of the frame.
#pragma once

#include <array>

namespace tarvo {

// The offset of the current raster position from the view centre in pixels (x to the right, y
// down) with its depth and w. An invalid raster position gives (0, 0, 0, 0); with read false a
// valid one leaves the output as it was.
void GetRasterOffset(std::array<float, 4> &position, bool read);

} // namespace tarvo
