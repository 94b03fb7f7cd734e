// The catalogues the event checks read: ground stations, watched locations, airspaces, country
// boundaries, populated areas, satellites, asteroids, comets and moons. Each list is filled only
// by its loader; here they start empty (count 0), so the checks run without any data.
#pragma once

#include "world/geodesy.h"
#include "world/kepler.h"
#include "world/ranges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// A named range of a catalogue: group g runs from its First to the next group's First - 1.
struct GroupRange {
    int32_t First = 0;
    std::string Name;
};

extern std::vector<PlaceRecord> Stations;
extern int32_t StationCount;
extern std::vector<GroupRange> StationNetworks; // entry 0 "All stations"
extern std::vector<PlaceRecord> Locations;      // Group holds the body code
extern int32_t LocationCount;
extern std::vector<ZoneRecord> Airspaces;
extern int32_t AirspaceCount;
extern std::vector<ZoneRecord> LandLimits;
extern int32_t LandLimitCount;
extern std::vector<ZoneRecord> SeaLimits;
extern int32_t SeaLimitCount;
extern std::vector<ZoneRecord> PopulatedAreas;
extern int32_t PopulatedAreaCount;
extern std::vector<SatelliteRecord> Satellites;
extern int32_t SatelliteCount;
extern std::vector<SmallBodyRecord> Asteroids;
extern int32_t AsteroidCount;
extern std::vector<SmallBodyRecord> Comets;
extern int32_t CometCount;
extern std::vector<SmallBodyRecord> Moons;
extern int32_t MoonCount;

} // namespace tarvo
