#include "world/kepler.h"

#include "common/vector_math.h"
#include "state/simulation.h"
#include "world/geodesy.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr double kTwoPi = 2 * kPi;

// From the eccentric anomaly to the plane position and on to the ecliptic-like frame of the
// elements (before any parent rotation or offset).
void OrbitPoint(double a, double e, double i, double node, double w, double E, double &x, double &y,
                double &z, double &r) {
    const double xp = a * (std::cos(E) - e), yp = a * std::sqrt(1 - e * e) * std::sin(E);
    r = std::sqrt(xp * xp + yp * yp);
    const double nu = std::atan2(yp, xp);
    const double u = nu + w;
    const double cn = std::cos(node), sn = std::sin(node), cu = std::cos(u), su = std::sin(u);
    const double ci = std::cos(i);
    x = r * (cn * cu - sn * su * ci);
    y = r * (ci * cn * su + cu * sn);
    z = r * std::sin(i) * su;
}

// The parent planet of a moon's orbit class (minus its code); the Sun for anything but the
// Earth and the planets.
const BodyRecord &SmallBodyParent(int16_t orbitClass) {
    const int32_t code = -orbitClass;
    const bool planet = code == CodeEarth || (code >= CodeMercury && code <= CodePluto);
    return planet ? *BodyOfCode(code) : Sun;
}

// Into 0 <= angle < 2 pi.
double Reduce(double angle) {
    if (angle < -kTwoPi || angle >= kTwoPi)
        angle -= std::floor(angle / kTwoPi) * kTwoPi;
    if (angle < 0)
        angle += kTwoPi;
    return angle;
}

} // namespace

double SolveKepler(double M, double e) {
    if (!(e >= 0 && e < 1) || !std::isfinite(M))
        return NAN;
    M = Reduce(M);
    double E = e > 0.8 ? kPi : M;
    for (int pass = 0; pass < 30; ++pass) {
        const double step = (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
        E -= step;
        if (std::fabs(step) < 1e-12)
            break;
    }
    return E;
}

void KeplerPositionAtAnomaly(const SmallBodyRecord &body, double E, double &x, double &y, double &z,
                             double &r) {
    OrbitPoint(body.SemiMajorAxis, body.Eccentricity, body.Inclination, body.Node, body.Periapsis,
               E, x, y, z, r);
    if (body.Class >= 0) {
        x += Sun.X;
        y += Sun.Y;
        z += Sun.Z;
    } else {
        EquatorialToScene(SmallBodyParent(body.Class), x, y, z);
    }
}

void KeplerPositionAtTime(const SmallBodyRecord &body, double t, double &x, double &y, double &z,
                          double &r) {
    const double M = body.MeanMotion * t + body.MeanAnomaly;
    KeplerPositionAtAnomaly(body, SolveKepler(M, body.Eccentricity), x, y, z, r);
}

void EquatorialToScene(const BodyRecord &body, double &x, double &y, double &z) {
    TiltToScene(body, x, y, z);
    x += body.X;
    y += body.Y;
    z += body.Z;
}

void SatellitePosition(const BodyRecord &central, const SatelliteRecord &satellite, double t,
                       double &x, double &y, double &z, double &r) {
    const double M = satellite.MeanMotion * (t - satellite.Epoch) + satellite.MeanAnomaly;
    OrbitPoint(satellite.SemiMajorAxis, satellite.Eccentricity, satellite.Inclination,
               satellite.Node, satellite.Periapsis, SolveKepler(M, satellite.Eccentricity), x, y, z,
               r);
    EquatorialToScene(central, x, y, z);
}

double Norm3(const double a[3]) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

void Cross3(const double a[3], const double b[3], double out[3]) {
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2],
                 z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double Dot3(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Angle3(const double a[3], const double b[3]) {
    const double la = Norm3(a), lb = Norm3(b);
    if (la == 0 || lb == 0)
        return 0;
    return ArcCos(Dot3(a, b) / (la * lb));
}

double ArcTan2(double y, double x) {
    return Atan2Std(y, x);
}

void StateToElements(const double r[3], const double v[3], double gm, double &e, double &a,
                     double &i, double &node, double &periapsis, double &nu, double &M,
                     double &meanMotion, double &E, double &energy) {
    e = a = i = node = periapsis = nu = M = meanMotion = E = energy = 0;
    double h[3];
    Cross3(r, v, h);
    const double hl = Norm3(h);
    if (!(hl > 0))
        return;
    const double n[3] = {-h[1], h[0], 0};
    const double rl = Norm3(r), v2 = Dot3(v, v), rv = Dot3(r, v);
    double ev[3];
    for (int k = 0; k < 3; ++k)
        ev[k] = ((v2 - gm / rl) * r[k] - rv * v[k]) / gm;
    e = Norm3(ev);

    energy = v2 / 2 - gm / rl;
    if (energy == 0) {
        a = 1e308;
    } else {
        a = -gm / (2 * energy);
        meanMotion = a > 0 ? std::sqrt(gm / (a * a * a)) / 2 / kPi * 86400 : 0;
    }
    i = ArcCos(h[2] / hl);
    const double nl = Norm3(n);
    if (nl > 0) {
        node = ArcCos(n[0] / nl);
        if (n[1] < 0)
            node = kTwoPi - node;
    }
    if (e > 0 && i > 0) {
        periapsis = Angle3(n, ev);
        if (ev[2] < 0)
            periapsis = kTwoPi - periapsis;
    }
    if (e > 0) {
        nu = Angle3(ev, r);
        // Inbound: 2 pi - nu on a closed orbit; a hyperbola keeps the signed angle, so that its
        // anomalies exist on the inbound leg too.
        if (rv < 0)
            nu = e > 1 ? -nu : kTwoPi - nu;
    }

    if (e == 0) {
        E = M = nu;
    } else if (e < 1) {
        const double d = 1 + e * std::cos(nu);
        E = ArcTan2(std::sqrt(1 - e * e) * std::sin(nu) / d, (e + std::cos(nu)) / d);
        M = E - e * std::sin(E);
    } else if (e > 1) {
        if (kPi - ArcCos(1 / e) > std::fabs(nu)) {
            const double sinhF = std::sqrt(e * e - 1) * std::sin(nu) / (1 + e * std::cos(nu));
            E = ArcSinh(sinhF);
            M = e * Sinh(E) - E;
        }
    } else {
        E = std::tan(nu / 2);
        M = E + E * E * E / 3;
    }
    if (e < 1) {
        M = Reduce(M);
        E = Reduce(E);
    }
}

void VehicleStateInBodyFrame(const BodyRecord &body, double r[3], double v[3]) {
    r[0] = -body.X, r[1] = -body.Y, r[2] = -body.Z;
    v[0] = body.RelVX, v[1] = body.RelVY, v[2] = body.RelVZ;
    for (double *p : {r, v}) {
        if (body.TiltX != 0) {
            const double c = std::cos(body.TiltX), s = std::sin(body.TiltX);
            const double y = c * p[1] + s * p[2], z = c * p[2] - s * p[1];
            p[1] = y;
            p[2] = z;
        }
        if (body.TiltY != 0) {
            const double c = std::cos(body.TiltY), s = std::sin(body.TiltY);
            const double x = c * p[0] - s * p[2], z = c * p[2] + s * p[0];
            p[0] = x;
            p[2] = z;
        }
    }
}

std::string OrbitOf(const BodyRecord &body, SatelliteRecord &elements, double &trueAnomaly,
                    bool equatorial) {
    double r[3], v[3];
    if (equatorial) {
        VehicleStateInBodyFrame(body, r, v);
    } else {
        r[0] = -body.X, r[1] = -body.Y, r[2] = -body.Z;
        v[0] = body.RelVX, v[1] = body.RelVY, v[2] = body.RelVZ;
    }
    double revolutionsPerDay, E, energy;
    StateToElements(r, v, body.GM, elements.Eccentricity, elements.SemiMajorAxis,
                    elements.Inclination, elements.Node, elements.Periapsis, trueAnomaly,
                    elements.MeanAnomaly, revolutionsPerDay, E, energy);
    elements.Epoch = SimTime + LaunchTime;
    elements.MeanMotion = revolutionsPerDay / 86400 * kTwoPi;
    return "";
}

} // namespace tarvo
