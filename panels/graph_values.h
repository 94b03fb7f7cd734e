// The values at the Graph panel's cursor, as its legend shows them and its copy writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

struct GraphSample;
struct TrackPoint;

// 0 time, 1 speed, 2 airspeed (Mach or speed), 3 altitude, 4 mass, 5 gravity, 6 thrust, 7 the
// thrust acceleration, 8 acceleration, 9 drag, 10 temperature, 11 stations, 12 airspaces. A
// value whose formatter fails is "".
std::array<std::string, 13> GraphFlightValues(const GraphSample &s, int32_t second);
// 0 time of day, 1 time since t0, 2 latitude, 3 longitude, 4 altitude, 5 horizontal speed,
// 6 vertical speed, 7 density, 8 pressure, 9 temperature, 10 humidity, 11 cloud water.
std::array<std::string, 12> GraphTrackValues(const TrackPoint &p, double t0);

} // namespace tarvo
