// Ctrl with the left button dragged in the main view or a View window moves the launch site:
// right moves it east, up north, by a number of degrees that shrinks as the view zooms in.
#pragma once

#include <string>

namespace tarvo {

struct ViewData;

// Pixels per degree at the surface: side × 132000 / distance / scale, kept within 1 to 1e6 (1
// when one of them is not positive).
double PointerScale(const ViewData &view);
// The number pattern of the written latitude and longitude for that scale: "0.0" below 10 up
// to "0.000000" from 100000.
std::string PointerPattern(double scale);
// Moves the site by (dx, dy) pixels of the view (relative SetSetupPosition with reset). In a
// GL view following in Tactic mode the movement is turned by the view's yaw first, and
// reversed unless the view is Free.
void ShowPointerPosition(const ViewData &view, double dx, double dy);

} // namespace tarvo
