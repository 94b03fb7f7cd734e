#include "world/ranges.h"

#include "common/vector_math.h"
#include "state/settings.h"

#include <cmath>

namespace tarvo {

bool GeodeticToBodyXYZ(const PlaceRecord &place, double &distance, double &elevation, double &x,
                       double &y, double &z, int32_t groupFilter) {
    if (groupFilter != 0 && groupFilter != place.Group)
        return false;
    GeodeticToEarthXYZ(place, x, y, z);
    distance = std::sqrt(x * x + y * y + z * z);
    // u: from the vehicle towards the place; w: the place's radial direction.
    double wx = x - Earth.X, wy = y - Earth.Y, wz = z - Earth.Z;
    const double w = std::sqrt(wx * wx + wy * wy + wz * wz);
    double g = 0;
    if (distance > 0 && w > 0) {
        const double dx = x / distance - wx / w, dy = y / distance - wy / w,
                     dz = z / distance - wz / w;
        g = (dx * dx + dy * dy + dz * dz) / 4;
    }
    if (g <= 0)
        elevation = -kHalfPi;
    else if (g >= 1)
        elevation = kHalfPi;
    else
        elevation = 2 * std::atan(std::sqrt(g) / std::sqrt(1 - g)) - kHalfPi;
    return elevation > StationAngle;
}

void RangeBearingElevation(const BodyRecord &body, double &bearing, double &elevation,
                           double &distance, double latitude1, double longitude1, double altitude1,
                           double latitude2, double longitude2, double altitude2) {
    double x1, y1, z1, x2, y2, z2;
    GeodeticToCartesian2(body, latitude1, longitude1, altitude1, x1, y1, z1);
    GeodeticToCartesian2(body, latitude2, longitude2, altitude2, x2, y2, z2);
    double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    elevation = kHalfPi - VectorAngle(x1, y1, z1, dx, dy, dz, true, true);
    bearing = Bearing(latitude1, longitude1, latitude2, longitude2);
}

double Bearing(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double l1 = longitude1;
    double l2 = longitude2;
    if (std::fabs(l1 - l2) > kPi) {
        if (l2 < 0 && l1 > 0)
            l2 += 2 * kPi;
        if (l1 < 0 && l2 > 0)
            l2 -= 2 * kPi;
    }
    const double delta = ArcCos(std::cos(l1 - l2) * std::cos(latitude2) * std::cos(latitude1) +
                                std::sin(latitude1) * std::sin(latitude2));
    const double divisor = std::sin(delta) * std::cos(latitude1);
    double w =
        divisor != 0 ? (std::sin(latitude2) - std::cos(delta) * std::sin(latitude1)) / divisor : 0;
    if (!std::isfinite(w))
        w = 0;
    w = w < -1 ? -1 : (w > 1 ? 1 : w);
    const double b = ArcCos(w);
    return l2 >= l1 ? b : 2 * kPi - b;
}

namespace {

// A longitude taken within pi of the reference (into reference - pi .. reference + pi).
double Unwrap(double longitude, double reference) {
    const double twoPi = 2 * kPi;
    while (longitude - reference > kPi)
        longitude -= twoPi;
    while (longitude - reference < -kPi)
        longitude += twoPi;
    return longitude;
}

} // namespace

bool PointInZone(const ZoneRecord &zone, double latitude, double longitude) {
    const float lat = static_cast<float>(latitude);
    const float lon = static_cast<float>(longitude);
    const float centreLon = static_cast<float>(Unwrap(zone.CentreLongitude, lon));
    if (std::fabs(lon - centreLon) > zone.HalfWidth ||
        std::fabs(lat - zone.CentreLatitude) > zone.HalfHeight)
        return false;
    const int32_t n = std::min<int32_t>(zone.PointCount, static_cast<int32_t>(zone.Points.size()));
    if (n < 2)
        return false;
    bool inside = false;
    double lon0 = Unwrap(zone.Points[0].Longitude, longitude);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const ZonePoint &p = zone.Points[i], &q = zone.Points[i + 1];
        const double lon1 = Unwrap(q.Longitude, longitude);
        if ((lat > p.Latitude) != (lat > q.Latitude)) {
            const double t = (latitude - p.Latitude) /
                             (static_cast<double>(q.Latitude) - p.Latitude) * (lon1 - lon0);
            if (t < longitude - lon0)
                inside = !inside;
        }
        lon0 = lon1;
    }
    return inside;
}

bool PointInZone3D(const ZoneRecord &zone, double latitude, double longitude, double altitude) {
    const float alt = static_cast<float>(altitude);
    if (alt > zone.Ceiling || alt < zone.Floor)
        return false;
    return PointInZone(zone, latitude, longitude);
}

} // namespace tarvo
