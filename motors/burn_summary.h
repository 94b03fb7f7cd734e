// The burn editor's summary panel: four lines in the order of BurnGraph, the totals of the last
// run while the graph has no cursor, else the sample or the sweep row under it, the plotted
// line marked by a bullet in its curve's colour.
#pragma once

#include "motors/burn_drawing.h"
#include "motors/burn_simulation.h"

#include <array>
#include <string>

namespace tarvo {

// The four labels and values of the panel, also copied as data: the totals of a run or a sweep
// row ("Class", "Isp", "Max thrust", "Max pressure"), or one sample ("Thrust", "Pressure",
// "Burn rate", "Exp ratio"). A value that cannot be written stays "".
using BurnSummaryLines = std::array<std::string, 4>;
extern const BurnSummaryLines BurnTotalLabels, BurnSampleLabels;
BurnSummaryLines BurnTotalValues(double impulse, double isp, double thrust, double pressure);
BurnSummaryLines BurnSampleValues(const BurnSample &sample);

// Clears and draws the panel. A cursor below 0 or at or past BurnSampleCount shows the totals
// and becomes -1.
void DrawBurnSummary(BurnCanvas &panel);

} // namespace tarvo
