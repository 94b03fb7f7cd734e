#include "world/terrain_lookup.h"

#include "world/bodies.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

std::vector<uint8_t> GeoidPoleRow;

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr int32_t kTileSide = 120;
constexpr int32_t kGeoidColumns = 8640, kGeoidRows = 4321;

double GeoidByte(const BodyRecord &earth, int32_t column, int32_t row) {
    const size_t at = size_t(row) * kGeoidColumns + size_t(column);
    if (at < earth.Geoid.size())
        return earth.Geoid[at];
    if (row == kGeoidRows - 1 && size_t(column) < GeoidPoleRow.size())
        return GeoidPoleRow[size_t(column)];
    return 128;
}

} // namespace

int32_t WrappedSample(double degreesFromStart, int32_t perDegree, int32_t count) {
    const double x = std::floor(degreesFromStart * perDegree + 0.5);
    if (!std::isfinite(x))
        return 0;
    auto k = int64_t(std::clamp(x, -2.0 * count, 2.0 * count));
    if (k < 0)
        k += count;
    else if (k >= count)
        k -= count;
    return int32_t(std::clamp<int64_t>(k, 0, count - 1));
}

int32_t ClampedSample(double degreesFromStart, int32_t perDegree, int32_t last) {
    const double y = std::floor(degreesFromStart * perDegree + 0.5);
    if (!(y > 0))
        return 0;
    return y >= last ? last : int32_t(y);
}

double EarthTerrainAt(const BodyRecord &earth, double latitude, double longitude) {
    const int32_t x = WrappedSample(longitude / kDegree + 180, kTileSide, 360 * kTileSide);
    const int32_t y = ClampedSample(latitude / kDegree + 90, kTileSide, 180 * kTileSide - 1);
    const double g = GeoidByte(earth, x / 5, y / 5) - 128;
    const size_t cell = size_t(y / kTileSide) * 360 + size_t(x / kTileSide);
    const int32_t t = cell < earth.TileIndex.size() ? earth.TileIndex[cell] : 0;
    if (t <= 0 || t > earth.TileCount)
        return g;
    const size_t at =
        (size_t(t) * kTileSide + size_t(y % kTileSide)) * kTileSide + size_t(x % kTileSide);
    return g + (at < earth.Heights.size() ? earth.Heights[at] : 0);
}

double EarthGeoidAt(const BodyRecord &earth, double latitude, double longitude) {
    const int32_t x = WrappedSample(longitude / kDegree + 180, 24, kGeoidColumns);
    const int32_t y = ClampedSample(latitude / kDegree + 90, 24, kGeoidRows - 1);
    return GeoidByte(earth, x, y) - 128;
}

} // namespace tarvo
