// 3D surface plots of the Graph3D windows (their primitives go through gl_record.h): one PlotData
// (state/settings.h) per window, in Graph3DPlots parallel to Graph3Ds. Drawing runs inside
// the Graph3D window's frame (aux_views.h) with its context current.
#pragma once

#include "state/settings.h"
#include "state/views.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// PlotStyle bits; bits 16-19 the surface colour map, 20-23 the line colour map.
struct PlotStyles {
    static constexpr int32_t ShowAxes = 0x1;
    static constexpr int32_t ShowZAxis = 0x2;
    static constexpr int32_t ShowRanges = 0x4;
    static constexpr int32_t ShowZScale = 0x8;
    static constexpr int32_t XGraphLines = 0x10;
    static constexpr int32_t YGraphLines = 0x20;
    static constexpr int32_t XProjection = 0x40;
    static constexpr int32_t YProjection = 0x80;
    static constexpr int32_t SolidGraph = 0x100;
    static constexpr int32_t Wireframe = 0x200;
    static constexpr int32_t Shadows = 0x400;
    static constexpr int32_t AutoScale = 0x800;
    static constexpr int32_t AdjustAxes = 0x1000;
    static constexpr int32_t AdjustZAxis = 0x2000;
    static constexpr int32_t MaxValue = 0x4000;
    static constexpr int32_t Information = 0x8000;
    static constexpr int32_t DefaultStyle = 1359349;
    static constexpr int32_t BasicStyle = 1326384;
};
// Surface maps: 0 Auto, 1 Blue, 2 Red, 3 Green, 4 Yellow, 5 Gray, 6 or more White. Line maps:
// 0 Auto, 1 Blue, 2 Red, 3 Green, 4 Gray, 5 or more Black.
inline int32_t SurfaceMap(int32_t style) {
    return (style >> 16) & 15;
}
inline int32_t LineMap(int32_t style) {
    return (style >> 20) & 15;
}

// The plot of a Graph3D view (Graph3DPlots grown to its Index with fresh plots).
PlotData &PlotOf(const ViewData &view);

// False when all four data limits are 0 or the data is a single point.
bool PlotHasData(const PlotData &plot);

// The table scaler (data area, extremes, steps, ticks, home); empty until the data panels bind
// it. Returns the camera home unless the window's sync timer runs.
extern void (*ScaleGraph3DHook)(PlotData &plot, ViewData &view);

// (bits, mode): 1 toggles, 0 clears, any other value sets. Bits 0: mode -1 the default style,
// mode 0 the basic style (both with Ortho set), mode 1 nothing.
void SetGraph3DStyle(ViewData &view, int32_t bits, int32_t mode, bool dropLists, bool rescale);
// A map of 0 or more replaces its 4 bits; negative keeps them. Drops the lists, redraws.
void SetGraph3DColors(ViewData &view, int32_t surfaceMap, int32_t lineMap);
// Moves the cursor by steps (relative) or to (dx, dy), clamped to the data area; onto the cursor
// itself or a 0 value it does not move.
void MovePlotCursor(PlotData &plot, ViewData &view, int32_t dx, int32_t dy, bool relative);
// A mouse-up at window pixel (x, y) (y down) picks the nearest point within 15 pixels.
void PickPlotPoint(int32_t x, int32_t y, ViewData &view);
void ResetPlotLists();
void CopyPlot(const PlotData &source, PlotData &target);

// Drawing (context current, inside the view's camera).
void DrawPlotPass(PlotData &plot, const ViewData &view); // lists, pick, surface and lines
void DrawPlotSurface(const PlotData &plot);
void DrawPlotLines(const PlotData &plot);
void DrawPlotAxes(const PlotData &plot);
void DrawPlotInfo(const PlotData &plot, const ViewData &view);
void PickPlotCursor(PlotData &plot);
// The information box's lines, joined by the characters 8, 13, 8.
std::string PlotInfoText(const PlotData &plot);
// The colour ramp at a scaled value v with brightness b (red, green, blue; alpha 1).
void PlotRampColour(const PlotData &plot, double v, double b, float rgb[3]);
void SetPlotColor(const PlotData &plot, double v, double b);
void SetPlotNormal(const PlotData &plot, int32_t x, int32_t y);

} // namespace tarvo
