// The passes of a frame that come after the set-up and the first half of the globe pass: the
// flat pass, the second half of the globe pass (objects, labels, vectors, the vehicle), the 2D
// overlay pass and the 2D fallback view. They draw nothing yet.
#pragma once

#include "frame/globe_pass.h"
#include "state/views.h"

namespace tarvo {

struct BodyRecord;

void DrawFlatPass(ViewData &view);
// from: where the first half left off (SecondHalf, OnboardLabels, OnboardSensorOverlays).
void DrawGlobeObjects(ViewData &view, BodyRecord &body, GlobeContinuation from);
void DrawOverlayPass(ViewData &view);
// The main view drawn with window graphics while OpenGL is off.
void DrawViewGDI(ViewData &view, BodyRecord &body);

} // namespace tarvo
