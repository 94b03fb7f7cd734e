// The frame of one view: its set-up (auto-zoom, frame state, camera target and camera of the
// follow mode, GL state, size units), then the flat or globe pass and, for the main view, the
// overlay pass. Angles of the view record are degrees; scene lengths metres.
#pragma once

#include "state/views.h"

#include <cstdint>

namespace tarvo {

struct BodyRecord;

// One frame of the view, drawn relative to the body (RenderView chooses it). Writes back the
// view's Distance (auto-zoom), Pitch (clamps), offsets (flat view, free surface cameras) and
// eye position. A failing drawer costs only its own call.
void DrawView(ViewData &view, BodyRecord &body);
// The main view's frame drawn into its back buffer while its window is hidden, so that GL has
// built what the scene needs (the bodies' display lists, the driver's program for each state)
// before the window shows. Nothing is swapped; the view record, the time scale and the view
// heading are left as they were. Nothing without a context or once the window shows.
void DrawMainViewUnseen();


// Auto-zoom: the camera height for an altitude over the ground, 10 times it within 20 km to
// 4e8 m, and the time scale for it (at least 1); timeStep > 0.
double AutoZoomHeight(double altitudeOverGround);
double AutoZoomTimeScale(double height, double timeStep);

// Which tracking end a surface camera stands on: 0 the tracked object, 1 the station, -1 none.
// trackFollow 0 Auto, 1 Station, 2 Object.
int32_t TrackingEndChoice(int32_t trackFollow, bool trackSync, bool trackedHasFix,
                          bool stationHasFix);

// Sets ViewHeading for a frame drawn relative to the body (frameBody its code, 8 Earth-fixed).
// Without a direction (no velocity relative to the body) the last heading stays, at first the
// vehicle axis.
void UpdateViewHeading(const BodyRecord &body, int32_t frameBody);

} // namespace tarvo
