// The instruments of the onboard camera view: the crosshair, the ground area the picture
// covers, the time stamp and the Deviation and Trace plots.
#pragma once

#include "state/simulation.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

struct BodyRecord;
struct ViewData;

// The crosshair picture centred on the view axis.
void DrawCrosshair();
// Metres from the spacecraft along its axis (HeadingX/Y/Z) to the body's surface, the body a
// sphere of radius Distance - Altitude; 0 when the axis does not meet it, also for a body behind
// the camera.
double AxisSurfaceDistance(const BodyRecord &body);
// Ground width and height seen at distance a and one pixel's size: "W x H, pixel P". The view
// sizes are used with their lowest bit cleared. "" when a is below 0.001 m.
std::string FOVAreaText(double a, int width, int height, double fieldOfViewDegrees);
// The first body the axis meets (the Earth, the Moon, the Sun, and with all planets the rest);
// nothing when none.
void DrawFOVArea(ViewData &view);
// With RelativeTime the mission clock, else the ISO date, two spaces and the time of day.
std::string TimeStampText();
void DrawTimeStamp(ViewData &view);

// 101 slots of the instruments' recent values; HistorySlot (engine state) is the current frame's
// slot, advanced by the run loop (after 100 comes 0) and set to 0 by the reset.
constexpr int HistorySlots = 101;
extern std::array<float, HistorySlots> DeviationHistoryX, DeviationHistoryY, TraceHistoryX,
    TraceHistoryY;
extern std::array<uint8_t, HistorySlots> TraceHistoryValid;
// The Deviation and Trace instruments, as RenderToolsExt asks, in the view's pixel frame.
void DrawDeviation(ViewData &view);

} // namespace tarvo
