#include "world/geodesy.h"

#include "common/vector_math.h"
#include "state/simulation.h"

#include <cmath>

namespace tarvo {

namespace {

bool Spherical() {
    return TerrainMode == 0;
}

// Scene-frame axes to body-fixed axes (the body's position already subtracted).
void UndoTiltAndSpin(const BodyRecord &b, double &x, double &y, double &z) {
    const double s = b.TiltSin, c = b.TiltCos;
    if (b.TiltX != 0) {
        double ny = c * y + s * z, nz = c * z - s * y;
        y = ny;
        z = nz;
    } else if (b.TiltY != 0) {
        double nx = c * x - s * z, nz = c * z + s * x;
        x = nx;
        z = nz;
    }
    const double ct = std::cos(b.RotationAngle), st = std::sin(b.RotationAngle);
    double nx = x * ct + y * st, ny = y * ct - x * st;
    x = nx;
    y = ny;
}

// Body-fixed axes to scene-frame axes: spin, then tilt.
void ApplySpinAndTilt(const BodyRecord &b, double &x, double &y, double &z) {
    const double ct = std::cos(b.RotationAngle), st = std::sin(b.RotationAngle);
    double nx = x * ct - y * st, ny = x * st + y * ct;
    x = nx;
    y = ny;
    TiltToScene(b, x, y, z);
}

// Latitude and altitude over a sphere of radius r.
void SphereLatitude(double p, double z, double r, double &latitude, double &altitude) {
    if (p != 0) {
        altitude = std::sqrt(p * p + z * z) - r;
        latitude = std::atan(z / p);
    } else if (z >= 0) {
        latitude = kHalfPi;
        altitude = z - r;
    } else {
        latitude = -kHalfPi;
        altitude = -z - r;
    }
}

// Within about 42 km of an Earth-sized ellipsoid's centre the closed form takes roots of
// negative numbers. There the latitude whose normal passes through the point is found by fixed
// point steps instead (several exist so deep inside; this is one near the closest).
void DeepInsideLatitude(const BodyRecord &b, double p, double z, double &latitude,
                        double &altitude) {
    const double a = b.EquatorialRadius;
    latitude = std::atan2(z, p * b.OneMinusE2);
    for (int k = 0; k < 100; ++k) {
        const double s = std::sin(latitude);
        latitude = std::atan2(z + b.E2 * a / std::sqrt(1 - b.E2 * s * s) * s, p);
    }
    const double s = std::sin(latitude);
    altitude = p * std::cos(latitude) + z * s - a * std::sqrt(1 - b.E2 * s * s);
}

} // namespace

void TiltToScene(const BodyRecord &b, double &x, double &y, double &z) {
    const double s = b.TiltSin, c = b.TiltCos;
    if (b.TiltX != 0) {
        const double ty = c * y - s * z, tz = s * y + c * z;
        y = ty;
        z = tz;
    } else if (b.TiltY != 0) {
        const double tx = c * x + s * z, tz = c * z - s * x;
        x = tx;
        z = tz;
    }
}

void CartesianToGeodetic(const BodyRecord &body, double &latitude, double &longitude,
                         double &altitude, double x, double y, double z, bool useFrames) {
    if (useFrames) {
        x -= body.X;
        y -= body.Y;
        z -= body.Z;
        UndoTiltAndSpin(body, x, y, z);
    }
    const double p = std::sqrt(x * x + y * y);
    if (Spherical()) {
        SphereLatitude(p, z, body.EquatorialRadius, latitude, altitude);
    } else if (p < 0.1) {
        SphereLatitude(p, z, body.PolarRadius, latitude, altitude);
    } else {
        const double a = body.EquatorialRadius, e2 = body.E2, e4 = body.E4;
        const double z2 = z * z, p2 = p * p;
        const double F = 54 * body.B2 * z2;
        const double G = p2 + body.OneMinusE2 * z2 - body.FocalTerm;
        const double C = e4 * F * p2 / (G * G * G);
        const double S = std::pow(1 + C + std::sqrt(C * C + 2 * C), 0.333333333333333);
        const double k = S + 1 / S + 1;
        const double P = F / (3 * k * k * G * G);
        const double Q = std::sqrt(1 + 2 * e4 * P);
        const double r0 = -P * e2 * p / (1 + Q) +
                          std::sqrt(a * a / 2 * (1 + 1 / Q) -
                                    P * body.OneMinusE2 * z2 / (Q * (1 + Q)) - P * p2 / 2);
        const double t = p - e2 * r0;
        const double U = std::sqrt(t * t + z2);
        const double V = std::sqrt(t * t + body.OneMinusE2 * z2);
        const double D = body.B2 / (a * V);
        altitude = U * (1 - D);
        latitude = std::atan((z + body.EP2 * D * z) / p);
        if (!std::isfinite(latitude) || !std::isfinite(altitude))
            DeepInsideLatitude(body, p, z, latitude, altitude);
    }
    if (y != 0) {
        longitude = std::atan(-x / y);
        if (y < 0)
            longitude += x < 0 ? kPi : -kPi;
    } else {
        longitude = x < 0 ? kHalfPi : -kHalfPi;
    }
}

void GeodeticToCartesian2(const BodyRecord &body, double latitude, double longitude,
                          double altitude, double &x, double &y, double &z) {
    double rho;
    if (Spherical()) {
        const double r = body.EquatorialRadius + altitude;
        z = r * std::sin(latitude);
        rho = r * std::cos(latitude);
    } else {
        const double s = std::sin(latitude);
        const double n = body.EquatorialRadius / std::sqrt(1 - body.E2 * s * s);
        z = (body.OneMinusE2 * n + altitude) * s;
        rho = (n + altitude) * std::cos(latitude);
    }
    x = -rho * std::sin(longitude);
    y = rho * std::cos(longitude);
}

void GeodeticToCartesian(BodyRecord &body, double latitude, double longitude, double altitude,
                         double &x, double &y, double &z, double &axisDistance, bool place,
                         bool rotate, bool add) {
    GeodeticToCartesian2(body, latitude, longitude, altitude, x, y, z);
    axisDistance = std::sqrt(x * x + y * y);
    if (!place && !rotate)
        return;
    ApplySpinAndTilt(body, x, y, z);
    if (place) {
        ShiftAllBodies(-(x + body.X), -(y + body.Y), -(z + body.Z));
        body.Altitude = altitude;
    }
    if (add) {
        x += body.X;
        y += body.Y;
        z += body.Z;
    }
}

void PositionAtAltitude(BodyRecord &body, double altitude) {
    double latitude, longitude, ignored, x, y, z, rho;
    CartesianToGeodetic(body, latitude, longitude, ignored, 0, 0, 0, true);
    GeodeticToCartesian(body, latitude, longitude, altitude, x, y, z, rho, true, false, false);
}

namespace {
// The body of a place's code: 6, 7, 9..16 their records, anything else the Earth.
BodyRecord &PlaceBody(int32_t code) {
    BodyRecord *b = BodyOfCode(code);
    return b ? *b : Earth;
}
} // namespace

void ObjectPositionOnBody(const PlaceRecord &place, double &x, double &y, double &z) {
    double rho;
    GeodeticToCartesian(PlaceBody(place.Group), place.Latitude, place.Longitude, place.Altitude, x,
                        y, z, rho, false, true, true);
}

void PlacePositionOnEarth(const PlaceRecord &place, double &x, double &y, double &z) {
    double rho;
    GeodeticToCartesian(Earth, place.Latitude, place.Longitude, place.Altitude, x, y, z, rho, false,
                        true, true);
}

void GeodeticToEarthXYZ(const PlaceRecord &place, double &x, double &y, double &z) {
    GeodeticToCartesian2(Earth, place.Latitude, place.Longitude + Earth.RotationAngle,
                         place.Altitude, x, y, z);
    const double s = Earth.TiltSin, c = Earth.TiltCos;
    const double ty = c * y - s * z, tz = s * y + c * z;
    x += Earth.X;
    y = ty + Earth.Y;
    z = tz + Earth.Z;
}

void LocalVertical(double latitude, double longitude, double axisRatio, double &x, double &y,
                   double &z) {
    double rho;
    if (Spherical()) {
        z = std::sin(latitude);
        rho = std::cos(latitude);
    } else {
        const double e2 = 1 - axisRatio * axisRatio;
        const double s = std::sin(latitude);
        const double n = 1 / std::sqrt(1 - e2 * s * s);
        z = n * axisRatio * axisRatio * s;
        rho = n * std::cos(latitude);
    }
    x = rho * std::sin(longitude);
    y = rho * std::cos(longitude);
}

} // namespace tarvo
