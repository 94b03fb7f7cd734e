// The frames of the small GL windows: the Model window (the telemetry rover at its attitude),
// the Model2 window (the model of the Stages window's current stage) and the Graph3D windows
// (surface plots, plots.h). Each draws and swaps outside RedrawViews; a view without a context
// is not drawn.
#pragma once

#include "state/views.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// The Stages window's current stage position (Pos): 0 the balloon, 1..5 a stage, 6 the hover
// model, 7 the satellite; empty reads 0.
extern std::function<int32_t()> StagePosSource;
// The attitude vector of the telemetry link's first rover; empty or false reads (0, 1, 0).
extern std::function<bool(double &ax, double &ay, double &az)> RoverAttitudeSource;

// Pitch and roll (degrees) of an attitude vector: atan2(az, ay), atan2(ax, ay).
void RoverAngles(double ax, double ay, double az, double &pitch, double &roll);
// "Pitch: 00.0º  Roll: 00.0º" of the rover's angles.
std::string RoverReadout(double pitch, double roll);

// Told of every frame just before its swap (tests read the back buffer there); empty normally.
extern std::function<void(const ViewData &view)> AuxFrameObserver;

void DrawModelWindows();
void DrawGraph3DWindows();
void DrawAuxView(ViewData &view);

} // namespace tarvo
