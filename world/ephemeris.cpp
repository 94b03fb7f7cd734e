#include "world/ephemeris.h"

#include "common/vector_math.h"
#include "state/simulation.h"

#include <cmath>

namespace tarvo {

namespace {

// Position in the orbit plane rotated into the ecliptic by node, inclination and argument of
// latitude u.
void FromOrbitPlane(double r, double u, double node, double inclination, double &x, double &y,
                    double &z) {
    const double cn = std::cos(node), sn = std::sin(node);
    const double cu = std::cos(u), su = std::sin(u), ci = std::cos(inclination);
    x = r * (cn * cu - sn * su * ci);
    y = r * (cn * su * ci + sn * cu);
    z = r * su * std::sin(inclination);
}

void PlanetPosition(const BodyRecord &b, double d, double &x, double &y, double &z) {
    const double i = b.Inclination + b.InclinationRate * d;
    const double node = b.Node + b.NodeRate * d;
    const double peri = b.Periapsis + b.PeriapsisRate * d;
    const double a = b.SemiMajorAxis + b.SemiMajorAxisRate * d;
    const double L = b.MeanLongitude + b.MeanLongitudeRate * d;
    const double e = b.Eccentricity + b.EccentricityRate * d;
    const double M = L - peri;
    // Newton's method on E - e sin E = M; stops at a tiny residual or when it stops shrinking.
    double E = M, previous = 1.0;
    for (;;) {
        const double f = E - e * std::sin(E) - M;
        E -= f / (1 - e * std::cos(E));
        const double af = std::fabs(f);
        if (af < 1e-11 || !(af < previous))
            break;
        previous = af;
    }
    double nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
    if (nu < 0)
        nu += 2 * kPi;
    const double r = a * (1 - e * e) / (1 + e * std::cos(nu));
    FromOrbitPlane(r, nu + peri - node, node, i, x, y, z);
}

// General precession in longitude from the J2000 equinox to the mean equinox of d days after
// J2000, in radians.
double PrecessionInLongitude(double d) {
    const double T = d / 36525;
    return (5028.796195 * T + 1.1054348 * T * T) / 3600 * (kPi / 180);
}

// The Moon's mean elements count their longitudes from the mean equinox of date; taking the
// precession out of the node refers the orbit to the J2000 equinox of the scene frame.
void MoonPosition(const BodyRecord &b, double d, double &x, double &y, double &z) {
    const double precession = PrecessionInLongitude(d);
    d += 1.5;
    const double i = b.Inclination + b.InclinationRate * d;
    const double node = b.Node + b.NodeRate * d - precession;
    const double w = b.Periapsis + b.PeriapsisRate * d;
    const double a = b.SemiMajorAxis + b.SemiMajorAxisRate * d;
    const double M = b.MeanLongitude + b.MeanLongitudeRate * d;
    const double e = b.Eccentricity + b.EccentricityRate * d;
    const double E = M + e * std::sin(M) * (1 + e * std::cos(M));
    const double xp = a * (std::cos(E) - e), yp = a * std::sqrt(1 - e * e) * std::sin(E);
    const double r = std::sqrt(xp * xp + yp * yp);
    FromOrbitPlane(r, Atan2Std(yp, xp) + w, node, i, x, y, z);
}

} // namespace

void BodyPositionAt(const BodyRecord &body, double days, double &x, double &y, double &z) {
    if (body.Kind == KindStar) {
        x = y = z = 0;
    } else if (body.Kind == KindMoon) {
        MoonPosition(body, days, x, y, z);
    } else {
        PlanetPosition(body, days, x, y, z);
    }
}

void BodyPositionFromElements(BodyRecord &body, double days) {
    BodyPositionAt(body, days, body.X, body.Y, body.Z);
}

void BodyStateAt(BodyRecord &body, const BodyRecord &origin, double time, double dt, int32_t mode) {
    double x1, y1, z1, x2, y2, z2;
    BodyPositionAt(body, (time - dt / 2) / 86400, x1, y1, z1);
    BodyPositionAt(body, (time + dt / 2) / 86400, x2, y2, z2);
    body.VX = (x2 - x1) / dt;
    body.VY = (y2 - y1) / dt;
    body.VZ = (z2 - z1) / dt;
    BodyPositionFromElements(body, time / 86400);
    if (mode == -1) {
        body.X -= origin.X;
        body.Y -= origin.Y;
        body.Z -= origin.Z;
    } else if (mode == 1) {
        body.X += origin.X;
        body.Y += origin.Y;
        body.Z += origin.Z;
    }
    body.Distance = std::sqrt(body.X * body.X + body.Y * body.Y + body.Z * body.Z);
    body.PreviousDistance = body.Distance;
    body.Altitude = body.Distance - body.EquatorialRadius;
    body.RelVX = ShipVelocityX - body.VX;
    body.RelVY = ShipVelocityY - body.VY;
    body.RelVZ = ShipVelocityZ - body.VZ;
    body.RelSpeed =
        std::sqrt(body.RelVX * body.RelVX + body.RelVY * body.RelVY + body.RelVZ * body.RelVZ);
    body.RotationAngle = body.RotationRate * time;
}

void UpdateEphemerides(bool all) {
    Sun.RelVX = ShipVelocityX;
    Sun.RelVY = ShipVelocityY;
    Sun.RelVZ = ShipVelocityZ;
    Sun.RelSpeed = std::sqrt(Sun.RelVX * Sun.RelVX + Sun.RelVY * Sun.RelVY + Sun.RelVZ * Sun.RelVZ);
    if (!all)
        return;
    const double t = GravityMode < 3 ? LaunchTime : LaunchTime + SimTime;
    for (BodyRecord *b : {&Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto})
        BodyStateAt(*b, Sun, t, 3600, 1);
}

void BodyPositionCopy(int32_t code, double &x, double &y, double &z) {
    const double days = (MissionDuration + LaunchTime) / 86400;
    const bool planet = code == CodeEarth || code == CodeEarthAlias || code == CodeMoon ||
                        (code >= CodeMercury && code <= CodePluto);
    if (planet)
        BodyPositionAt(BodyByCode(code), days, x, y, z);
    else
        x = y = z = 0;
    const BodyRecord &origin = code == CodeMoon ? Earth : Sun;
    x += origin.X;
    y += origin.Y;
    z += origin.Z;
}

} // namespace tarvo
