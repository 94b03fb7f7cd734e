// The burn graph: one quantity of the last burn against time, or once the nozzle optimiser has
// swept the nozzle, one result of a sweep against the diameter; with its grid, labels, dotted
// reference lines, the over-burst and no-thrust bands, and the cursor with its time readout.
// The curve and the bands are sampled once per pixel column, never per sample.
#pragma once

#include "motors/burn_drawing.h"

#include <cstdint>

namespace tarvo {

// 0 the burn graph, 1 the nozzle throat sweep, 2 the nozzle exit sweep; 2 at start, not stored.
extern int32_t BurnGraphMode;

// A sweep graph is shown: HasSweeps set and BurnGraphMode above 0.
bool BurnSweepShown();

// The scale of one axis of length pixels over range display units: minor and major steps of
// 1-2-5, k pixels per unit making a minor step a whole number of pixels, the steps in pixels.
// ok false for a range or a scale that is not positive, or a pixel step below 1.
struct BurnAxis {
    double k = 0, minor = 0, major = 0;
    int32_t minorPixels = 0, majorPixels = 0;
    bool ok = false;
};
BurnAxis BurnAxisScale(double length, double range);

struct BurnGraphDrawn {
    bool drawn = false;     // false: the plot area or an axis was empty, nothing past Cls
    double PreviewDepth = 0; // m of web the section views show
};

// Clears and draws the graph from the last run. mode -3 hides the cursor; mode -4 moves it (pos
// rows when relative, a hidden cursor counting as -1; else pos >= 0 a pixel column of the
// picture, -1 the last row, -2 or less none), clamped to the rows of the graph shown. Any
// other mode keeps BurnCursor. A cursor that no longer fits the graph becomes -1.
BurnGraphDrawn DrawBurnGraph(BurnCanvas &pic, int32_t mode, int32_t pos, bool relative);

// The base of the pictures' neutral colours: white on a background of brightness 128 or more,
// else black.
int32_t BurnBaseColour(int32_t background);

} // namespace tarvo
