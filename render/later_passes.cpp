/*
 * Gives the four drawing passes empty bodies, so calling them draws nothing.
 */
#include "render/later_passes.h"

namespace tarvo {

void DrawFlatPass(ViewData &) {}
void DrawGlobeObjects(ViewData &, BodyRecord &, GlobeContinuation) {}
void DrawOverlayPass(ViewData &) {}
void DrawViewGDI(ViewData &, BodyRecord &) {}

} // namespace tarvo
