// Kepler orbits: positions of small bodies and satellites from their elements, and the classical
// elements of the vehicle's orbit from its state.
//
// Angles are radians, distances metres, times seconds since J2000. Positions are scene
// positions (relative to the vehicle, ecliptic axes).
#pragma once

#include "world/bodies.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The orbit of an asteroid, a comet or a moon of a planet, filled by the catalogue loaders. A
// moon's elements are referred to its parent's equator.
struct SmallBodyRecord {
    double Inclination = 0;
    double Node = 0;
    double Periapsis = 0;     // argument of periapsis
    double SemiMajorAxis = 0; // m
    double MeanAnomaly = 0;   // at J2000
    double Eccentricity = 0;
    double MeanMotion = 0; // rad/s
    double Radius = 0;     // m (0 for comets)
    int16_t Reserved = 0;  // nothing sets it
    // 0 or more: orbits the Sun (asteroid class, comet type); negative: minus the BodyCode of the
    // parent planet.
    int16_t Class = 0;
    std::string Name;
};

// An Earth satellite's elements at its epoch (from a two-line element set, or from OrbitOf),
// referred to the Earth's equator and equinox.
struct SatelliteRecord {
    double Inclination = 0;
    double Node = 0;          // right ascension of the ascending node
    double Periapsis = 0;     // argument of perigee
    double SemiMajorAxis = 0; // m
    double MeanAnomaly = 0;   // at the epoch
    double Eccentricity = 0;
    double MeanMotion = 0; // rad/s
    double Revolution = 0;
    double Epoch = 0; // seconds since J2000
    double MeanMotionDot = 0;
    double MeanMotionDDot = 0;
    double BStar = 0; // per Earth radius
    int32_t EphemerisType = 0;
    int32_t ElementNumber = 0;
    std::string Designator;
    std::string CatalogueNumber;
    int32_t Group = 0;
    std::string Name;
};

// Kepler's equation E - e sin E = M of an ellipse (0 <= e < 1) by Newton's method to 1e-12 rad,
// from M reduced to 0 .. 2 pi, or from pi when e > 0.8 (where a start at M can overshoot far).
// From pi every pass moves towards the root, so at most 30 passes converge up to e = 1 - 1e-8;
// beyond, the last pass stands. E lies in 0 .. 2 pi, to the tolerance. NaN for e outside
// 0 .. 1 (an open orbit has no eccentric anomaly) or a non-finite M.
double SolveKepler(double M, double e);

// Position at time t, r = distance from the focus. An open orbit (e >= 1) has no position: NaN.
void KeplerPositionAtTime(const SmallBodyRecord &body, double t, double &x, double &y, double &z,
                          double &r);
// The same for a given eccentric anomaly (orbit drawing).
void KeplerPositionAtAnomaly(const SmallBodyRecord &body, double E, double &x, double &y, double &z,
                             double &r);
// A vector in the body's non-rotating equatorial frame into the scene frame, plus the body's
// position.
void EquatorialToScene(const BodyRecord &body, double &x, double &y, double &z);
// A satellite's scene position about a central body at time t (NaN for e >= 1).
void SatellitePosition(const BodyRecord &central, const SatelliteRecord &satellite, double t,
                       double &x, double &y, double &z, double &r);

// Classical elements of a position and velocity about a body of parameter GM: eccentricity,
// semi-major axis (1e308 for a parabola, negative for a hyperbola), inclination, node, argument
// of periapsis, true anomaly, mean anomaly, mean motion (revolutions per day, 0 unless bound),
// eccentric anomaly (hyperbolic F for e > 1, tan(nu/2) for e = 1) and the specific energy. Every
// output is 0 first; r parallel to v leaves them 0. For e < 1 the anomalies lie in 0..2 pi; for
// e > 1 they are signed, negative on the inbound leg (r.v < 0), and E, M stay 0 beyond the
// asymptote.
void StateToElements(const double r[3], const double v[3], double gm, double &e, double &a,
                     double &i, double &node, double &periapsis, double &nu, double &M,
                     double &meanMotion, double &E, double &energy);

// The vehicle's orbit about a body into the element record (mean motion in rad/s, epoch the
// current time), in the body's equatorial frame when equatorial, else in the ecliptic frame.
// Returns an empty text.
std::string OrbitOf(const BodyRecord &body, SatelliteRecord &elements, double &trueAnomaly,
                    bool equatorial);
// Position and velocity of the vehicle relative to a body, turned into the body's non-rotating
// equatorial frame.
void VehicleStateInBodyFrame(const BodyRecord &body, double r[3], double v[3]);

double Norm3(const double a[3]);
void Cross3(const double a[3], const double b[3], double out[3]);
double Dot3(const double a[3], const double b[3]);
// The angle between two vectors, 0 to pi; 0 when either has length 0.
double Angle3(const double a[3], const double b[3]);
// Four-quadrant arctangent, -pi to pi; -pi for y = 0 with x < 0.
double ArcTan2(double y, double x);

} // namespace tarvo
