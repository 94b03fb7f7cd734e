// The loaded track, its placemarks and the two ends of the tracking link as the drawers read
// them. The track readers and the link code fill these records; until they do, everything is
// empty and nothing is drawn for them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One point of a track: radians, metres. A colour not 0 starts a new line in that colour (the
// first point of each line of a KML file).
struct TrackPoint {
    double Latitude = 0, Longitude = 0, Altitude = 0;
    int32_t Colour = 0;
};

// A named point of the loaded track; Time (J2000 s) 0 when it has none.
struct Placemark {
    double Latitude = 0, Longitude = 0, Altitude = 0;
    double Time = 0;
    std::string Name;
};

extern std::vector<TrackPoint> LoadedTrack;
extern std::vector<Placemark> Placemarks;
extern int32_t PlacemarkCount;

// Role 0 the tracked object ("Tracking"), 1 the ground station ("Station").
struct TrackingEndState {
    double Latitude = 0, Longitude = 0, Altitude = 0; // last fix: radians, metres
    double FirstFixTime = 0;                           // 0: no fix yet
    double Heading = 0;                                // radians
    // The station's view of the tracked object: radians, metres.
    double Azimuth = 0, Elevation = 0, Range = 0;
    int32_t SourceKind = 0; // 0 no source
    int32_t Role = 0;
    bool HasFix = false;
    std::string Name;
    std::vector<TrackPoint> Points;
    int32_t LastIndex = -1; // upper index of Points, -1 none
};

extern std::array<TrackingEndState, 2> TrackingEndStates;

// Whether the loaded track is being shown in place of the vehicle.
extern int32_t TrackShown;

} // namespace tarvo
