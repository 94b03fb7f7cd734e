// The frame driver: redraws every view, and the frame state that each view's frame publishes
// for the scene drawers.
//
// Scene coordinates: metres, origin at the vehicle, the axes of the inertial frame the body
// states are held in; one GL unit is one metre. The flat view draws in (longitude rad, latitude
// rad, altitude m). The frame state below is set at the start of each view's frame and is valid
// only while that view is drawn; afterwards it holds the last view drawn.
#pragma once

#include "render/render_state.h"
#include "render/selection.h"

#include <array>
#include <cstdint>
#include <functional>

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

// Redraws the views: first -2 none picked, -1 the main view picked, n >= 0 Views[n] picked.
// The picked view is drawn first with Picking on; then every view with a context (the main view
// always, through the 2D fallback without one) in order; then all are swapped, main view first;
// then the Setup target list, the globe viewer and the Map window are brought in step.
void RedrawViews(int32_t first);
// Chooses the body the view is drawn relative to (FrameBody) and draws its frame.
void RenderView(ViewData &view);
// The body code RenderView draws a view relative to: RelativeTo, or for Auto the reference body
// (8, the Earth-fixed frame, below 100 km above the Earth).
int32_t FrameBodyCode(const ViewData &view);

// Told of every view RedrawViews renders ("draw") and swaps ("swap"), in order; empty
// normally (tests watch the order).
extern std::function<void(const char *event, const ViewData &view)> RedrawObserver;

} // namespace tarvo
