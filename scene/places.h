// Labels on the main bodies: the pole and prime-meridian marks.
#pragma once

#include "world/bodies.h"

namespace tarvo {

// "S" at latitude -90 degrees, "N" at +90 degrees and "0" at latitude 0, longitude 0 of the
// body, at altitude 0. Not drawn yet: the surface labels come with the places and stations.
void DrawPoleLabels(const BodyRecord &body);

} // namespace tarvo
