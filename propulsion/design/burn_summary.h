// The burn editor's summary panel: four lines in the order of BurnGraph, the totals of the last
// run while the graph has no cursor, else the sample or the sweep row under it, the plotted
// line marked by a bullet in its curve's colour.
#pragma once

#include "propulsion/design/burn_drawing.h"

namespace tarvo {

// Clears and draws the panel. A cursor below 0 or at or past BurnSampleCount shows the totals
// and becomes -1.
void DrawBurnSummary(BurnCanvas &panel);

} // namespace tarvo
