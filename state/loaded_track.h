// Filling the loaded track (state/tracks.h) while a track file is read: the fresh start, one
// point at a time with the highest point kept, the named points, and the finish that cuts the
// lists and names the start, the end and the apogee of a track without names.
#pragma once

#include "state/tracks.h"

#include <string>

namespace tarvo {

// Empties the loaded track and its placemarks and ends any replay (TrackCount, TrackLast,
// TrackIndex and ReplayAltitude 0), with room for 100 points and 10 placemarks.
void BeginLoadedTrack();

// Appends the point at index TrackCount. It becomes TrackLast when it is the first point or
// strictly higher than the point at TrackLast, so a first point that is the highest stays
// TrackLast.
void AddTrackPoint(const TrackPoint &point);

// Fills the placemark from the track point (latitude, longitude, altitude, time) and the name;
// with count PlacemarkCount grows by one. Returns the name. The caller has made room for dst.
std::string SetPlacemark(Placemark &dst, const TrackPoint &src, const std::string &name,
                         bool count);
// Appends a placemark of the point (SetPlacemark with count).
void AddPlacemark(const TrackPoint &src, const std::string &name);

// Cuts both lists to their counts; when no placemark was read and the track has points, adds
// "Start" (point 0), "End" (the last point) and "Apogee" (TrackLast, only when it is neither
// the first nor the last point). True when the track holds a point.
bool FinishLoadedTrack();

} // namespace tarvo
