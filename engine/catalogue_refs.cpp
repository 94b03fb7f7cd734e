#include "engine/catalogue_refs.h"

namespace tarvo {

std::vector<PlaceRecord> Stations;
int32_t StationCount = 0;
std::vector<GroupRange> StationNetworks;
std::vector<PlaceRecord> Locations;
int32_t LocationCount = 0;
std::vector<ZoneRecord> Airspaces;
int32_t AirspaceCount = 0;
std::vector<ZoneRecord> LandLimits;
int32_t LandLimitCount = 0;
std::vector<ZoneRecord> SeaLimits;
int32_t SeaLimitCount = 0;
std::vector<ZoneRecord> PopulatedAreas;
int32_t PopulatedAreaCount = 0;
std::vector<SatelliteRecord> Satellites;
int32_t SatelliteCount = 0;
std::vector<SmallBodyRecord> Asteroids;
int32_t AsteroidCount = 0;
std::vector<SmallBodyRecord> Comets;
int32_t CometCount = 0;
std::vector<SmallBodyRecord> Moons;
int32_t MoonCount = 0;

} // namespace tarvo
