/*
 * Collects a track in a fixed order: BeginLoadedTrack, then AddTrackPoint and AddPlacemark, then
 * FinishLoadedTrack. TrackCount and PlacemarkCount decide what is valid, and the vectors are
 * resized to follow them. TrackLast holds the highest point's index, from which the finish may
 * name an apogee.
 */
#include "state/loaded_track.h"

namespace tarvo {

void BeginLoadedTrack() {
    TrackCount = TrackLast = TrackIndex = 0;
    ReplayAltitude = 0;
    // reserve never lowers capacity, so the old track's storage is given up first.
    LoadedTrack.clear();
    LoadedTrack.shrink_to_fit();
    LoadedTrack.reserve(100);
    PlacemarkCount = 0;
    Placemarks.clear();
    Placemarks.shrink_to_fit();
    Placemarks.reserve(10);
}

void AddTrackPoint(const TrackPoint &point) {
    LoadedTrack.resize(static_cast<size_t>(TrackCount));
    LoadedTrack.push_back(point);
    // The count test comes first because TrackLast has no point yet. Altitudes 5, 9, 9 leave
    // TrackLast at 1.
    if (TrackCount == 0 || point.Altitude > LoadedTrack[static_cast<size_t>(TrackLast)].Altitude)
        TrackLast = TrackCount;
    ++TrackCount;
}

std::string SetPlacemark(Placemark &dst, const TrackPoint &src, const std::string &name,
                         bool count) {
    dst.Latitude = src.Latitude;
    dst.Longitude = src.Longitude;
    dst.Altitude = src.Altitude;
    dst.Time = src.Time;
    dst.Name = name;
    if (count)
        ++PlacemarkCount;
    return name;
}

void AddPlacemark(const TrackPoint &src, const std::string &name) {
    // Makes the last element the slot at index PlacemarkCount; SetPlacemark then raises the count.
    Placemarks.resize(static_cast<size_t>(PlacemarkCount) + 1);
    SetPlacemark(Placemarks.back(), src, name, true);
}

bool FinishLoadedTrack() {
    LoadedTrack.resize(static_cast<size_t>(TrackCount));
    LoadedTrack.shrink_to_fit();
    if (PlacemarkCount == 0 && TrackCount > 0) {
        const TrackPoint first = LoadedTrack.front(), last = LoadedTrack.back();
        AddPlacemark(first, "Start");
        AddPlacemark(last, "End");
        // A one-point track gets "Start" and "End" on the same point.
        if (TrackLast > 0 && TrackLast < TrackCount - 1)
            AddPlacemark(LoadedTrack[static_cast<size_t>(TrackLast)], "Apogee");
    }
    Placemarks.resize(static_cast<size_t>(PlacemarkCount));
    Placemarks.shrink_to_fit();
    return TrackCount > 0;
}

} // namespace tarvo
