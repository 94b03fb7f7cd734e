// The flight's recorded path points and the Graph panel's samples, written by the run loop once
// per simulated second (path points every PathPointsTime seconds).
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

// One recorded point of the flight (96 bytes, the saved-path layout).
struct PathPoint {
    double SunX, SunY, SunZ;       // Sun centre relative to the vehicle, m
    double EarthX, EarthY, EarthZ; // Earth centre relative to the vehicle, m
    double BodyX, BodyY, BodyZ;    // third body relative to the vehicle, m
    double EarthRotation;          // rotation angle of the Earth, rad
    double Time;                   // SimTime, s
    int32_t BodyCode;              // BodyCode of the third body
    int32_t StationCount;          // ground stations that saw the vehicle at the last check
};
static_assert(sizeof(PathPoint) == 96);

// One second of the Graph panel (80 bytes). Speeds and altitude relative to the Moon while it is
// the reference body, else to the Earth.
struct GraphSample {
    double Speed;        // relative to the body's centre, m/s
    double Airspeed;     // relative to the atmosphere, m/s
    double Altitude;     // m
    double Mass;         // kg
    double Gravity;      // gravity minus the centrifugal term, m/s²
    double Thrust;       // Thrust x Throttle, N
    double Acceleration; // ShipAcceleration, m/s²
    double Drag;         // DragAcceleration, m/s²
    double Temperature;  // VehicleTemperature, K
    int32_t Stations;    // ground stations that saw the vehicle
    int32_t Airspaces;   // airspaces the vehicle is inside
};
static_assert(sizeof(GraphSample) == 80);

// Recorded points: elements 0 to SavedPathEnd - 1 hold points; the array grows in blocks of
// 1000. SavedPathIndex is the element written next.
extern std::vector<PathPoint> SavedPathPoints;
extern int32_t SavedPathEnd;
extern int32_t SavedPathIndex;
// SimTime of the next path point, s; 64 bits, as a flight at the highest time scale passes the
// 68 years of 32 bits within minutes.
extern int64_t NextPathPointTime;

// Graph samples 0 to GraphPointsTime - 1, one per whole second of SimTime. GraphIndex never
// exceeds GraphSamples.size(): it is raised only for a sample written.
extern std::vector<GraphSample> GraphSamples;
extern int32_t GraphIndex;  // one past the highest sample written
extern int32_t GraphCursor; // the sample the Graph panel shows; the run loop's newest
extern int32_t GraphOffset; // the sample in the panel's first chart column
// The loaded track's point in the panel's first chart column (the track view).
extern int32_t TrackGraphOffset;
// SimTime of the panel's last flight painting; lets the frame calls skip once the record is
// complete and painted.
extern double GraphPaintTime;

// Seconds between path points (at least 1), between automatic snapshots, and the graph length
// in samples. Change the first through SetPathPointsTime.
extern int32_t PathPointsTime;
extern int32_t SnapPointsTime;
extern int32_t GraphPointsTime;

// The longest record the Options window offers (7 days) plus one; a stored length is held in
// 1 to this.
constexpr int32_t kGraphPointsMax = 604801;

// Sets PathPointsTime, raised to 1 when lower (a 0 would make every point a snapshot point and
// divide by zero).
void SetPathPointsTime(int32_t seconds);

} // namespace tarvo
