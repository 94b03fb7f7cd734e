// The loaded track, its placemarks and the two ends of the tracking link as the drawers, the
// engine's replay and the presets read them. The track readers (links/) fill the loaded track and
// its placemarks, the balloon prediction replaces them, the clears empty them; the replay moves
// TrackIndex and ReplayAltitude. Until something is read everything is empty and nothing is
// drawn for them.
//
// Whoever writes the loaded track keeps: LoadedTrack holds exactly TrackCount points (none when
// TrackCount is 0), TrackLast is the index of a highest point (0 for an empty track) and
// Placemarks holds exactly PlacemarkCount records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One point of a track: radians, metres, J2000 seconds (UTC; 0 when the source gives no time),
// m/s and the weather values of a balloon flight in SI units. Fields a source does not give
// stay 0. A colour not 0 starts a new line in that colour: the 32-bit value of a KML colour,
// aabbggrr, set only on the first point of each line of a KML file.
struct TrackPoint {
    double Latitude = 0, Longitude = 0, Altitude = 0;
    int32_t Colour = 0;
    double Time = 0;
    double HorizontalSpeed = 0, VerticalSpeed = 0; // m/s
    double Density = 0;                            // kg/m³
    double Pressure = 0;                           // Pa
    double Temperature = 0;                        // K
    double RelativeHumidity = 0;                   // %
    double CloudWater = 0;                         // kg/kg
    double WindSpeedX = 0, WindSpeedY = 0, WindSpeedZ = 0; // m/s
};

// A named point of the loaded track (always on the Earth); Time (J2000 s) 0 when it has none.
struct Placemark {
    double Latitude = 0, Longitude = 0, Altitude = 0;
    double Time = 0;
    std::string Name;
};

extern std::vector<TrackPoint> LoadedTrack;
extern int32_t TrackCount;
extern int32_t TrackLast; // index of the highest point
extern std::vector<Placemark> Placemarks;
extern int32_t PlacemarkCount;

// The replay of the loaded track: 0 no replay; 1 to TrackLast while one is under way or paused
// (the point the replay has reached); TrackLast + 1 once it was skipped to its end.
extern int32_t TrackIndex;
// The altitude level the replay has reached, m.
extern double ReplayAltitude;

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

// The point of the loaded track that is shown in place of the vehicle.
extern int32_t TrackShown;

} // namespace tarvo
