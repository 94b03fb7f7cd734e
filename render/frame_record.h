// The frame state that each view's frame publishes for the scene drawers, and the one way the
// infrastructure below the frame driver asks it for a redraw.
//
// Scene coordinates: metres, origin at the vehicle, the axes of the inertial frame the body
// states are held in; one GL unit is one metre. The flat view draws in (longitude rad, latitude
// rad, altitude m). The frame state below is set at the start of each view's frame and is valid
// only while that view is drawn; afterwards it holds the last view drawn.
#pragma once

#include "common/hook_entries.h"
#include "render/selection.h"
#include "state/views.h"

#include <array>
#include <cstdint>

namespace tarvo {

struct BodyRecord;

struct ScenePoint {
    double x = 0, y = 0, z = 0;
};

extern ScenePoint CameraTarget;                    // scene point the camera centres on
extern double PlaneTilt;                           // degrees, tilt of the main reference plane
extern double PlaneNode;                           // degrees, its node
extern int32_t FrameSide, FrameWidth, FrameHeight; // pixels
extern double FrameDistance;                       // the view's Distance; 1000 in Onboard follow
extern double FrameScale;                          // the view's Scale
extern double FrameShipScale; // vehicle model size: ShipScale, ShipSize for 0, 0 for negative
extern std::array<float, 16> FramePixelMatrix;
extern int32_t FrameFollow;       // Follow; a planet's code in Object follow of a planet
extern int32_t FrameLookAt;       // LookAt
extern int32_t FrameBody;         // BodyCode the view is drawn relative to (8: Earth-fixed)
extern int32_t FrameLocationBody; // body of the last selected location, else 0
extern uint8_t FrameFree, FrameFlat, FrameOrtho; // 255 / 0; all 0 in Onboard follow
extern uint8_t FrameOnSurface;                   // the camera stands on a body's surface
// Size units: MarkerSize axes and markers; LiftUnit lift of lines above a surface; TinySize the
// length unit of the vehicle's vectors; VectorSize the magnetic vector; DistanceKm labels.
extern double MarkerSize, LiftUnit, TinySize, VectorSize, DistanceKm;
extern ScenePoint ViewHeading; // unit vector the Simul and Onboard cameras align with
// The mission target seen by the onboard camera: x, y pixels from the window centre, depth, w.
extern std::array<float, 4> TargetOffset;

// -1 while RedrawViews renders the view a pick asked for, else 0.
extern int16_t Picking;
// The family of pickable objects being drawn.
extern ObjectRef DrawnObject;
// MissionTarget as the Setup target list was last brought in step to.
extern int32_t LastMissionTarget;
// 1-based row of the ground target in the Setup window's Targets list.
extern int32_t MissionTargetRow;
// The Map window follows the vehicle ("Follow mode", bit 17 of "MapMode").
extern int16_t MapFollow;

// What the infrastructure asks of the frame driver above it (frame/): filled when the driver is
// linked in (frame/redraw.cpp), so the renderer's own code never names the floor above; null,
// and nothing is done, without it. Plain pointers: set before any other start-up code runs.
struct FrameDriverCalls {
    void (*RedrawViews)(int32_t first) = nullptr;
    void (*SetFollow)(ViewData &view, int32_t mode) = nullptr;
};
extern FrameDriverCalls FrameDriver;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const FrameDriverCalls &t);

// RedrawViews(first) and SetFollow(view, mode) through FrameDriver; nothing without the driver.
void RequestRedraw(int32_t first);
void RequestFollow(ViewData &view, int32_t mode);

} // namespace tarvo
