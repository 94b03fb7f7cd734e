// Raster-position queries of the frame, and the depth buffer as the visibility tests read it.
#pragma once

#include <array>

namespace tarvo {

// The offset of the current raster position from the view centre in pixels (x to the right, y
// down) with its depth and w. An invalid raster position gives (0, 0, 0, 0); with read false a
// valid one leaves the output as it was.
void GetRasterOffset(std::array<float, 4> &position, bool read);

// The depth buffer value at window pixel (x, y), as a 1 x 1 glReadPixels of GL_FLOAT reads it
// (1 when the pixel lies outside the window).
//
// Each read makes a software rasteriser finish the frame drawn so far, which cost a label its
// frame's budget. While a depth copy is open the values come from a copy of the viewport's depth,
// read a band of rows at a time as the tests reach it. The copy holds only while nothing writes
// depth: whoever draws with depth writes while it is open calls ForgetDepthCopy before the next
// test, and a test made with GL_DEPTH_TEST on reads the pixel itself and forgets the copy.
float DepthAt(int x, int y);
// Copies are taken only between these two (they nest); opening forgets any earlier copy.
void OpenDepthCopy();
void CloseDepthCopy();
void ForgetDepthCopy();

} // namespace tarvo
