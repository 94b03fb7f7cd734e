// Point lookups in the Earth's terrain grids (the Matrix terrain model), shared by the terrain
// loader's TerrainHeight and GeoidHeight and by the reset's launch altitude. Nearest sample, no
// interpolation; grids that are missing or short read as 0 where they lack the sample.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

struct BodyRecord;

// The geoid row of the north pole (8640 bytes, undulation + 128). Earth.Geoid keeps the 4320
// rows from the south pole that the environment update reads; the geoid lookup alone reads the
// pole row.
extern std::vector<uint8_t> GeoidPoleRow;

// The nearest sample along an axis of perDegree samples a degree, counted from the axis start:
// wrapped once into 0..count-1 (longitudes), or clamped to 0..last (latitudes).
int32_t WrappedSample(double degreesFromStart, int32_t perDegree, int32_t count);
int32_t ClampedSample(double degreesFromStart, int32_t perDegree, int32_t last);

// Height in m above the ellipsoid at latitude and longitude (radians): the 30" tile height plus
// the geoid sample at or just south-west of the tile sample (what the environment update reads).
double EarthTerrainAt(const BodyRecord &earth, double latitude, double longitude);
// Geoid undulation in m at the nearest 2.5' sample, the north-pole row included.
double EarthGeoidAt(const BodyRecord &earth, double latitude, double longitude);

} // namespace tarvo
