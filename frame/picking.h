// Picking: a click of a 3D view draws the view once more in pick mode and leaves what lies
// under the pointer in Selected.
#pragma once

#include "state/views.h"

#include <cstdint>

namespace tarvo {

// The click of a 3D view at picture pixel (x, y), y down: the two box icons, else a pick render
// of the view that leaves the nearest object within 14 px in Selected. shift 1 makes a picked
// planet the view's relative-to body (nothing picked: Auto), 2 measures.
void PickObject(float x, float y, ViewData &view, int16_t shift);

} // namespace tarvo
