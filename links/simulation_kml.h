// The simulation as one KML document for a globe viewer: every saved path and the run in
// progress as a line through its recorded points with its snapshots as marked points and the
// vehicle's position now, and the loaded track as a second kind of line with its named points.
//
// The document goes into the first text builder (Append), in the form of links/kml_text.h, for
// the caller to take and write. Coordinates are decimal degrees ("0.000000") and metres ("0.0"
// on lines); descriptions follow the user's coordinate format (Degrees).
#pragma once

#include "engine/snapshots.h"
#include "state/paths.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The whole document: the paths when withPaths and there is a saved path or a recorded point of
// the run in progress, the track when withTrack and it has a point. False, with nothing
// appended, when there is neither (or a value to write is no number).
bool WriteKml(bool withPaths, bool withTrack);

// One path folder: the line through points 0 to pointCount - 1 (each turned from the Earth's
// position relative to the vehicle at its time into latitude, longitude and altitude), with
// current one more point at the vehicle now; each snapshot once named on the ground and once
// as an arrow at its altitude; with current the "Current position" placemark.
void WriteKmlPath(const std::vector<PathPoint> &points, int32_t pointCount,
                  const std::vector<Snapshot> &snapshots, int32_t snapshotCount,
                  const std::string &name, bool current);

// One point placemark (radians, metres): named and clamped to the ground unless absolute.
void WriteKmlPlacemark(const std::string &name, const std::string &description,
                       const std::string &style, double longitude, double latitude,
                       double altitude, bool absolute);

// The placemark of a snapshot, its position brought into the present frame.
void WriteKmlSnapshot(const Snapshot &snapshot, bool absolute);

// The folder of the loaded track; an empty name becomes "Balloon Trajectory", followed by the
// date and hour of its first point when that has a time.
void WriteKmlTrack(std::string &name);

} // namespace tarvo
