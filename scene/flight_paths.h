// The vehicle's path, the saved paths, their names and the snapshot labels, drawn relative to
// the body the view is drawn relative to.
//
// Each recorded point keeps where the Sun, the Earth and its reference body stood relative to
// the vehicle, so it is re-expressed relative to that body's present position and moves with
// it. The Earth-fixed form (frame body 8) also turns each point with the Earth's rotation since
// it was recorded. Scene coordinates; the flat forms give (longitude, latitude, altitude).
//
// The current path is SavedPathPoints 0 to SavedPathEnd - 1, flown up to SavedPathIndex - 1;
// indices outside the recorded points are clamped. Needs a current GL context.
#pragma once

#include "engine/saved_paths.h"
#include "engine/snapshots.h"
#include "scene/point_labels.h"
#include "state/paths.h"
#include "world/bodies.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Scene position of a point in each frame. The body form answers false (and leaves x, y, z)
// for a point recorded relative to another body.
void PathPointEarth(const PathPoint &point, double &x, double &y, double &z);
void PathPointSun(const PathPoint &point, double &x, double &y, double &z);
void PathPointEarthFixed(const PathPoint &point, double &x, double &y, double &z);
bool PathPointBody(const BodyRecord &body, const PathPoint &point, double &x, double &y, double &z);

// Vertices of a point (between glBegin and glEnd). The body form opens a strip when a point of
// the body follows one of another body (lastCode 0 at the start), closes it when a point of
// another body follows, and keeps the point's code in lastCode.
void DrawPathPointEarth(const PathPoint &point);
void DrawPathPointSun(const PathPoint &point);
void DrawPathPointEarthFixed(const PathPoint &point);
void DrawPathPointBody(const BodyRecord &body, const PathPoint &point, int32_t &lastCode);
// The flat vertex of a point, or of the vehicle now for an index below 0. A vertex more than
// 90 degrees of longitude away from the one sent before it (kept between calls and frames)
// ends the strip and begins a new one, except for index 0.
void DrawPathPointFlat(const PathPoint &point, int32_t index);

// Latitude, longitude and altitude over the Earth of a point (Earth-fixed), or of the vehicle
// now when `now` is set.
void PathPointGeo(const PathPoint &point, double &latitude, double &longitude, double &altitude,
                  bool now);

// The saved paths whole in ColorPathAhead (the selected one excepted), each one's point at the
// current time set on the way; the current path flown in ColorPathBehind (with Stations on by
// each point's station flag) ending at the vehicle; the part ahead in ColorPathAhead from the
// vehicle on.
void DrawPathsEarth();
void DrawPathsSun();
void DrawPathsEarthFixed();
// The same, only the stretches recorded relative to the body, each its own strip.
void DrawPathsBody(const BodyRecord &body);
// The current path in the flat view (ColorPathFlatBehind, ColorPathFlatAhead), split where it
// jumps across the map.
void DrawPathFlat();

// The weights of a saved path's two points at the current time: (1, 0) up to the first point's
// time, (0, 1) from the second's, linear between.
void SavedPathWeights(const PathPoint &point, const PathPoint &nextPoint, double &weight,
                      double &nextWeight);
// The place where a saved path's vehicle is now in the frame of `frameBody` (5, 7, 8 or another
// body's code), from its point at the current time and the one before; false when the path has
// no points or (another body) its points were not recorded relative to that body.
bool SavedPathLabelPosition(int32_t frameBody, const SavedPath &path, double &x, double &y,
                            double &z);
// The name of one saved path at its place (WhiteDotMarker).
void DrawSavedPathLabelEarth(const std::string &name, const PathPoint &point,
                             const PathPoint &nextPoint, double &weight, double &nextWeight);
void DrawSavedPathLabelSun(const std::string &name, const PathPoint &point,
                           const PathPoint &nextPoint, double &weight, double &nextWeight);
void DrawSavedPathLabelBody(const BodyRecord &body, const std::string &name, const PathPoint &point,
                            const PathPoint &nextPoint, double &weight, double &nextWeight);
void DrawSavedPathLabelEarthFixed(const std::string &name, const PathPoint &point,
                                  const PathPoint &nextPoint);
// The names of every saved path with points but the selected one, last path first, in the frame
// of frameBody.
void DrawSavedPathLabels(int32_t frameBody);

// The scene position of a snapshot's vehicle relative to the present position of the frame
// body's body: 5 the Earth, 6 the Moon, 8 the Earth turned by its rotation since the snapshot,
// 9 to 16 the planets, any other the Sun.
void SnapshotPosition(int32_t frameBody, const Snapshot &snapshot, double &x, double &y, double &z);
// One snapshot's label: a named one its name (GreenDotMarker); an unnamed one, only with Path
// and TimePoints on, its elapsed time (SmallGreenDotMarker).
void DrawSnapshotPointLabel(const std::string &text, double elapsed, double x, double y, double z,
                            LabelOffset offset = {});
void DrawSnapshotPoint(int32_t frameBody, const Snapshot &snapshot);
// The text of a snapshot's label: its name, or its time with Path and TimePoints on; "" for
// none.
std::string SnapshotLabelText(const Snapshot &snapshot);
// The snapshot labels of the frame body: with PathPoints on those of every saved path but the
// selected one, then the current snapshots; labels that fall on one place of the window stack
// (LabelStack).
void DrawSnapshotLabels(int32_t frameBody);
// One current snapshot in the flat view, its text (only with InfoLabel) at the offset.
void DrawSnapshotFlat(const Snapshot &snapshot, LabelOffset offset = {});

} // namespace tarvo
