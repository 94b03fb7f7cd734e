// The vehicle and what belongs to its flight in the 3D views: the spacecraft at the scene
// origin with its engine glow, the released stages and balloon, the two ends of the tracking
// link with their readouts, and tracks with their curtains; on the globe and in the flat view.
//
// Models are drawn at a constant size on the screen: one model unit is IconSize scene units.
// Colours, ShowIcons bits (1 the spacecraft, released objects and glow; 2 the station; 4 the
// tracked object) and frame values are read as they stand. Need a current GL context.
#pragma once

#include "state/tracks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct ReleasedObject;

// Scene units per model unit for the spacecraft at the origin.
double SpacecraftIconSize();
// The same for an object at a scene point, from its depth (FrameDistance in orthographic views
// or without a usable raster distance). Leaves the raster position at the point.
double ObjectIconSize(double x, double y, double z);
// glRotatef calls that turn a model's +z onto the direction.
void PointModelAlong(double dx, double dy, double dz);

// heading: the direction the vehicle points (ViewHeading), unless the attitude is given.
void DrawSpacecraft(double hx, double hy, double hz, double thrust, double throttle);
void DrawSpacecraftFlat(double thrust, double throttle);
// index 0 the balloon, 1 and up the stages.
std::string ReleasedObjectLabel(int32_t index);
void DrawReleasedObject(const ReleasedObject &object, int32_t index);
void DrawTrackedObject(const TrackingEndState &end);
void DrawTrackedObjectFlat(const TrackingEndState &end);
// The readout of a tracking end: lines joined by the characters 8, 13, 8.
std::string TrackedObjectReadout(const TrackingEndState &end);
// The course angle ψ (radians) of the flat model from the previous path point (latitude,
// longitude) to the vehicle's; the longitude step is wrapped into -π/2 .. π/2 by whole turns.
double FlatCourse(double fromLatitude, double fromLongitude, double latitude, double longitude);
void DrawTrack(const std::vector<TrackPoint> &points, int32_t count, bool curtain);
void DrawTrackFlat(const std::vector<TrackPoint> &points, int32_t count, bool curtain);

} // namespace tarvo
