// A scene to draw: the bodies from the built-in planet data at a fixed launch time, the vehicle
// 400 km above a launch site on a circular eastward orbit, and a recorded path of the last
// 300 points of that orbit (30 s apart, the last one at the vehicle).
#pragma once

#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"

#include <cmath>
#include <string>

namespace tarvo::test {

// The name of one of the fixture's body records, for recorded drawer calls.
inline std::string NameOf(const BodyRecord &b) {
    const std::pair<const BodyRecord *, const char *> names[] = {
        {&Sun, "Sun"},       {&Earth, "Earth"},     {&Moon, "Moon"},       {&Mercury, "Mercury"},
        {&Venus, "Venus"},   {&Mars, "Mars"},       {&Jupiter, "Jupiter"}, {&Saturn, "Saturn"},
        {&Uranus, "Uranus"}, {&Neptune, "Neptune"}, {&Pluto, "Pluto"}};
    for (auto [p, n] : names)
        if (p == &b)
            return n;
    return "?";
}

struct SceneFixture {
    static constexpr double kLaunchTime = 637416000; // 2020-03-15 00:00 UTC, s since J2000
    static constexpr double kLatitude = 28.5 * 3.141592653589793 / 180;   // rad
    static constexpr double kLongitude = -80.6 * 3.141592653589793 / 180; // rad
    static constexpr double kAltitude = 400000;                           // m
    static constexpr int kPathPoints = 300;
    static constexpr double kPathStep = 30; // s between points

    // Unit vectors at the vehicle in scene axes: up from the Earth's centre, east.
    double upX = 0, upY = 0, upZ = 0, eastX = 0, eastY = 0, eastZ = 0;
    double orbitRadius = 0, orbitSpeed = 0;

    // Loads and places everything; GravityMode 3, TerrainMode 0, SimTime 0.
    void Load() {
        PlanetsFolder = TARVO_SOURCE_DIR;
        PlanetsFolder += "/tests/render/no-body-files/"; // none: the built-in data
        LoadPlanets(0);
        GravityMode = 3;
        TerrainMode = 0;
        LaunchTime = kLaunchTime;
        SimTime = 0;
        for (BodyRecord *b : {&Sun, &Mercury, &Venus, &Earth, &Mars, &Jupiter, &Saturn, &Uranus,
                              &Neptune, &Pluto, &Moon})
            b->X = b->Y = b->Z = 0;
        BodyStateAt(Earth, Sun, kLaunchTime, 3600, 1);
        BodyStateAt(Moon, Earth, kLaunchTime, 3600, 1);

        // Directions at the site before the origin moves there.
        double x0, y0, z0, x1, y1, z1, axis;
        GeodeticToCartesian(Earth, kLatitude, kLongitude, 0, x0, y0, z0, axis, false, true, false);
        GeodeticToCartesian(Earth, kLatitude, kLongitude + 1e-6, 0, x1, y1, z1, axis, false, true,
                            false);
        const double r0 = std::sqrt(x0 * x0 + y0 * y0 + z0 * z0);
        upX = x0 / r0, upY = y0 / r0, upZ = z0 / r0;
        double ex = x1 - x0, ey = y1 - y0, ez = z1 - z0;
        const double el = std::sqrt(ex * ex + ey * ey + ez * ez);
        eastX = ex / el, eastY = ey / el, eastZ = ez / el;

        double x, y, z;
        GeodeticToCartesian(Earth, kLatitude, kLongitude, kAltitude, x, y, z, axis, true, true,
                            true);
        UpdateEphemerides(true);

        orbitRadius = std::sqrt(Earth.X * Earth.X + Earth.Y * Earth.Y + Earth.Z * Earth.Z);
        orbitSpeed = std::sqrt(Earth.GM / orbitRadius);
        ShipVelocityX = Earth.VX + eastX * orbitSpeed;
        ShipVelocityY = Earth.VY + eastY * orbitSpeed;
        ShipVelocityZ = Earth.VZ + eastZ * orbitSpeed;
        HeadingX = eastX, HeadingY = eastY, HeadingZ = eastZ;
        HeadingMode = 0;
        UpdateEnvironment();
        RecordPath();
    }

    // The vehicle's position relative to the Earth's centre t seconds from now on its orbit.
    void OrbitPoint(double t, double &x, double &y, double &z) const {
        const double a = orbitSpeed / orbitRadius * t;
        x = orbitRadius * (std::cos(a) * upX + std::sin(a) * eastX);
        y = orbitRadius * (std::cos(a) * upY + std::sin(a) * eastY);
        z = orbitRadius * (std::cos(a) * upZ + std::sin(a) * eastZ);
    }

    void RecordPath() {
        SavedPathPoints.assign(kPathPoints, PathPoint{});
        for (int k = 0; k < kPathPoints; ++k) {
            const double t = (k - (kPathPoints - 1)) * kPathStep;
            double px, py, pz;
            OrbitPoint(t, px, py, pz);
            PathPoint &p = SavedPathPoints[static_cast<size_t>(k)];
            // Earth centre relative to the vehicle then; the Sun and the Moon kept where they
            // stand relative to the Earth now.
            p.EarthX = -px, p.EarthY = -py, p.EarthZ = -pz;
            p.SunX = p.EarthX + Sun.X - Earth.X;
            p.SunY = p.EarthY + Sun.Y - Earth.Y;
            p.SunZ = p.EarthZ + Sun.Z - Earth.Z;
            p.BodyX = p.EarthX + Moon.X - Earth.X;
            p.BodyY = p.EarthY + Moon.Y - Earth.Y;
            p.BodyZ = p.EarthZ + Moon.Z - Earth.Z;
            p.EarthRotation = Earth.RotationAngle;
            p.Time = k * kPathStep;
            p.BodyCode = CodeMoon;
            p.StationCount = 0;
        }
        SavedPathEnd = kPathPoints;
        SavedPathIndex = kPathPoints;
    }
};

} // namespace tarvo::test
