#include "world/kepler.h"

#include "common/vector_math.h"
#include "state/simulation.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

constexpr double kTwoPi = 2 * kPi;

// The difference of two angles, folded into -pi..pi.
double AngleDiff(double a, double b) {
    double d = std::fmod(a - b, kTwoPi);
    if (d > kPi)
        d -= kTwoPi;
    if (d < -kPi)
        d += kTwoPi;
    return d;
}

struct Elements {
    double e, a, i, node, w, nu, M, n, E, energy;
};

Elements ToElements(const double r[3], const double v[3], double gm) {
    Elements x;
    StateToElements(r, v, gm, x.e, x.a, x.i, x.node, x.w, x.nu, x.M, x.n, x.E, x.energy);
    return x;
}

class KeplerTest : public ::testing::Test {
protected:
    void SetUp() override { test::LoadBuiltInPlanets(); }
    void TearDown() override {
        test::LoadBuiltInPlanets();
        for (BodyRecord *b : {&Sun, &Earth, &Mars})
            b->X = b->Y = b->Z = b->RelVX = b->RelVY = b->RelVZ = 0;
        SimTime = LaunchTime = 0;
    }
};

TEST_F(KeplerTest, ElementsMatchRv2coe) {
    for (const auto &row : test::ReadTable("elements_rv2coe.csv")) {
        double f[13];
        for (int k = 0; k < 13; ++k)
            f[k] = test::Num(row[k]);
        SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
        const Elements x = ToElements(f, f + 3, Earth.GM);
        EXPECT_NEAR(x.a, f[6], 1e-9 * f[6]);
        EXPECT_NEAR(x.e, f[7], 1e-10);
        EXPECT_NEAR(AngleDiff(x.i, f[8]), 0, 1e-9);
        EXPECT_NEAR(AngleDiff(x.node, f[9]), 0, 1e-9);
        EXPECT_NEAR(AngleDiff(x.w, f[10]), 0, 1e-7);
        EXPECT_NEAR(AngleDiff(x.nu, f[11]), 0, 1e-7);
        EXPECT_NEAR(AngleDiff(x.M, f[12]), 0, 1e-7);
        EXPECT_GE(x.M, 0);
        EXPECT_LT(x.M, kTwoPi);
        EXPECT_NEAR(x.n, std::sqrt(Earth.GM / std::pow(f[6], 3)) / kTwoPi * 86400, 1e-8);
        EXPECT_NEAR(x.energy, -Earth.GM / (2 * f[6]), 1e-6);
    }
}

TEST_F(KeplerTest, DegenerateOrbits) {
    const double gm = 4;
    { // r parallel to v
        const double r[3] = {1, 2, 3}, v[3] = {2, 4, 6};
        const Elements x = ToElements(r, v, gm);
        EXPECT_EQ(x.e + x.a + x.i + x.node + x.w + x.nu + x.M + x.n + x.E + x.energy, 0);
    }
    { // circular, e exactly 0: every angle but i and node stays 0
        const double r[3] = {1, 0, 0}, v[3] = {0, 0, 2};
        const Elements x = ToElements(r, v, gm);
        EXPECT_EQ(x.e, 0);
        EXPECT_DOUBLE_EQ(x.i, kHalfPi);
        EXPECT_EQ(x.w + x.nu + x.E + x.M, 0);
        EXPECT_DOUBLE_EQ(x.a, 1);
    }
    { // equatorial: no node line, so node and argument of periapsis stay 0
        const double r[3] = {1, 0, 0}, v[3] = {0.5, 2.5, 0};
        const Elements x = ToElements(r, v, gm);
        EXPECT_EQ(x.i, 0);
        EXPECT_EQ(x.node, 0);
        EXPECT_EQ(x.w, 0);
        EXPECT_GT(x.nu, 0);
    }
    { // parabolic, e and the energy exactly 1 and 0
        const double r[3] = {5, 0, 0}, v[3] = {1, 2, 0};
        const Elements x = ToElements(r, v, 12.5);
        EXPECT_EQ(x.e, 1);
        EXPECT_EQ(x.a, 1e308);
        EXPECT_EQ(x.n, 0);
        EXPECT_DOUBLE_EQ(x.E, std::tan(x.nu / 2));
        EXPECT_DOUBLE_EQ(x.M, x.E + x.E * x.E * x.E / 3);
    }
}

// A hyperbolic pass: the inbound state mirrors the outbound one, its anomalies negative and
// satisfying the hyperbolic Kepler relations.
TEST_F(KeplerTest, HyperbolicInboundHasSignedAnomalies) {
    const double r[3] = {7e6, 0, 0};
    const double out[3] = {3000, 11000, 2000}, in[3] = {-3000, 11000, 2000};
    const Elements o = ToElements(r, out, Earth.GM), x = ToElements(r, in, Earth.GM);
    ASSERT_GT(x.e, 1);
    EXPECT_LT(x.a, 0);
    EXPECT_EQ(x.n, 0);
    EXPECT_GT(o.nu, 0);
    EXPECT_LT(x.nu, 0);
    EXPECT_NEAR(x.nu, -o.nu, 1e-12);
    EXPECT_NEAR(x.E, -o.E, 1e-12);
    EXPECT_NEAR(x.M, -o.M, 1e-12);
    EXPECT_LT(x.M, 0);
    EXPECT_NEAR(7e6, x.a * (1 - x.e * std::cosh(x.E)), 1e-3);
    EXPECT_NEAR(x.M, x.e * std::sinh(x.E) - x.E, 1e-12);
    EXPECT_NEAR(std::tanh(x.E / 2), std::sqrt((x.e - 1) / (x.e + 1)) * std::tan(x.nu / 2), 1e-12);
    // Beyond the asymptote's angle no anomaly exists.
    const double far[3] = {-7e6, 1e3, 0}, v[3] = {20000, 3000, 0};
    const Elements y = ToElements(far, v, Earth.GM);
    if (kPi - ArcCos(1 / y.e) <= std::fabs(y.nu)) {
        EXPECT_EQ(y.E, 0);
        EXPECT_EQ(y.M, 0);
    }
}

// E - e sin E = M by bisection on 0 .. 2 pi: slow, but independent of the solver's start and
// passes.
double Bisected(double M, double e) {
    M = std::fmod(M, kTwoPi);
    if (M < 0)
        M += kTwoPi;
    double lo = 0, hi = kTwoPi;
    for (int k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (mid - e * std::sin(mid) - M > 0 ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

TEST_F(KeplerTest, EccentricAnomalyIsTheExactSolution) {
    // Exact values at M = 1 rad, and the circular orbit.
    struct Case {
        double e, M, E;
    };
    for (const Case &c :
         {Case{0.1, 1, 1.088598}, Case{0.5, 1, 1.498701}, Case{0, 0, 0}, Case{0, 2, 2}})
        EXPECT_NEAR(SolveKepler(c.M, c.e), c.E, 1e-6) << c.e;
    // From circular to near-parabolic, with mean anomalies outside 0 .. 2 pi.
    for (double e : {0.0, 0.01, 0.3, 0.8, 0.80001, 0.95, 0.99, 0.999999, 0.9999999}) {
        for (double M : {0.0, 1e-9, 1e-3, 1.0, 3.0, kPi, 4.0, 6.28, -1.0, 1e4}) {
            const double E = SolveKepler(M, e);
            EXPECT_GE(E, -1e-12);
            EXPECT_LE(E, kTwoPi + 1e-12);
            EXPECT_NEAR(E, Bisected(M, e), 1e-10) << e << " " << M;
        }
    }
    // An open orbit or a broken record has no eccentric anomaly.
    for (double e : {1.0, 1.2, -0.1, double(NAN)})
        EXPECT_TRUE(std::isnan(SolveKepler(1, e))) << e;
    EXPECT_TRUE(std::isnan(SolveKepler(NAN, 0.5)));
    EXPECT_TRUE(std::isnan(SolveKepler(INFINITY, 0.5)));
}

// Comets and asteroids of high eccentricity, moons and satellites stand where the exact solution
// puts them: within 1 km per AU of orbit size, a century after the epoch.
TEST_F(KeplerTest, EccentricOrbitsArePlacedOnTheExactSolution) {
    constexpr double kAU = 1.495978707e11;
    struct Case {
        double a, e, M0;
        int16_t orbitClass;
    } cases[] = {
        {17.83 * kAU, 0.967, 0.67, 0}, // Halley-like
        {3.1 * kAU, 0.99, 0.01, 2},    // the comet loader's largest eccentricity
        {1.08 * kAU, 0.83, 5.9, 1},    // a near-Earth asteroid
        {2.77 * kAU, 0.0758, 1.68, 1}, // a main-belt asteroid
        {1.3e10, 0.75, 2.5, -12},      // an eccentric moon of Jupiter
    };
    Jupiter.X = 7e11;
    for (const Case &c : cases) {
        SmallBodyRecord b;
        b.SemiMajorAxis = c.a, b.Eccentricity = c.e, b.MeanAnomaly = c.M0;
        b.Inclination = 0.4, b.Node = 1.1, b.Periapsis = 2.3, b.Class = c.orbitClass;
        b.MeanMotion = std::sqrt(Sun.GM / (c.a * c.a * c.a));
        for (double t : {0.0, 1e6, 3.15e9}) {
            double x, y, z, r, ex, ey, ez, er;
            KeplerPositionAtTime(b, t, x, y, z, r);
            KeplerPositionAtAnomaly(b, Bisected(b.MeanMotion * t + c.M0, c.e), ex, ey, ez, er);
            EXPECT_LT(std::hypot(x - ex, y - ey, z - ez), 1e3 * std::max(1.0, c.a / kAU))
                << c.a << " " << c.e << " " << t;
            EXPECT_NEAR(r, er, 1e3);
        }
    }
    // Satellites the same way: a Molniya orbit over a day.
    SatelliteRecord s;
    s.SemiMajorAxis = 26554e3, s.Eccentricity = 0.74, s.Inclination = 1.1, s.Periapsis = 4.7;
    s.MeanMotion = std::sqrt(Earth.GM / std::pow(s.SemiMajorAxis, 3)), s.Epoch = 5e8;
    for (double dt : {0.0, 1000.0, 30000.0, 86400.0}) {
        double x, y, z, r;
        SatellitePosition(Earth, s, s.Epoch + dt, x, y, z, r);
        EXPECT_NEAR(
            r, s.SemiMajorAxis * (1 - s.Eccentricity * std::cos(Bisected(s.MeanMotion * dt, 0.74))),
            1);
    }
    // An open orbit has no position.
    SmallBodyRecord open;
    open.SemiMajorAxis = -2 * kAU, open.Eccentricity = 1.2;
    double x, y, z, r;
    KeplerPositionAtTime(open, 0, x, y, z, r);
    EXPECT_TRUE(std::isnan(x) && std::isnan(r));
}

TEST_F(KeplerTest, CircularOrbitStartsAtThePeriapsis) {
    SmallBodyRecord b;
    b.SemiMajorAxis = 2e11;
    b.Periapsis = 0.7;
    Sun.X = 1e9, Sun.Y = 2e9, Sun.Z = 3e9;
    double x, y, z, r;
    KeplerPositionAtTime(b, 0, x, y, z, r);
    EXPECT_DOUBLE_EQ(r, 2e11);
    EXPECT_NEAR(x - 1e9, 2e11 * std::cos(0.7), 1e-3);
    EXPECT_NEAR(y - 2e9, 2e11 * std::sin(0.7), 1e-3);
    EXPECT_DOUBLE_EQ(z, 3e9);
}

TEST_F(KeplerTest, MoonsTurnWithTheirParentsEquator) {
    SmallBodyRecord moon;
    moon.SemiMajorAxis = 4.2e8;
    moon.Periapsis = 0.3;
    Mars.X = 1e11;
    Sun.X = -5e10;
    struct Case {
        int16_t orbitClass;
        const BodyRecord *parent;
    };
    const Case cases[] = {{-11, &Mars}, {-5, &Earth}, {-6, &Sun}, {-8, &Sun}, {-12, &Jupiter}};
    for (const Case &c : cases) {
        moon.Class = c.orbitClass;
        double x, y, z, r;
        KeplerPositionAtTime(moon, 0, x, y, z, r);
        double ex = 4.2e8 * std::cos(0.3), ey = 4.2e8 * std::sin(0.3), ez = 0;
        EquatorialToScene(*c.parent, ex, ey, ez);
        EXPECT_NEAR(x, ex, 1e-3) << c.orbitClass;
        EXPECT_NEAR(y, ey, 1e-3) << c.orbitClass;
        EXPECT_NEAR(z, ez, 1e-3) << c.orbitClass;
    }
    // No tilt at all: no rotation, only the offset.
    BodyRecord flat = Mars;
    flat.X = 1e11, flat.Y = flat.Z = 0; // not what other cases left in Mars
    flat.TiltX = flat.TiltY = 0;
    flat.TiltSin = 0.3;
    double x = 1, y = 2, z = 3;
    EquatorialToScene(flat, x, y, z);
    EXPECT_EQ(x, 1e11 + 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
}

// The vehicle's orbit about the tilted Earth, placed again by the satellite propagation, comes
// back to the vehicle (the scene origin) at the epoch.
TEST_F(KeplerTest, OrbitOfRoundTripsThroughSatellitePosition) {
    const double states[][6] = {
        {-6778137, 1000, -2000, 100, -5200, -5600},
        {3000000, -6000000, 1000000, 6500, 3200, 1500},
        {-4000000, 5000000, 2500000, -5000, -4800, 1200},
    };
    for (const auto &s : states) {
        Earth.X = s[0], Earth.Y = s[1], Earth.Z = s[2];
        Earth.RelVX = s[3], Earth.RelVY = s[4], Earth.RelVZ = s[5];
        LaunchTime = 7e8;
        SimTime = 1234;
        SatelliteRecord sat;
        double nu;
        EXPECT_EQ(OrbitOf(Earth, sat, nu, true), "");
        EXPECT_EQ(sat.Epoch, 7e8 + 1234);
        double x, y, z, r;
        SatellitePosition(Earth, sat, sat.Epoch, x, y, z, r);
        const double tolerance = 1e-3;
        EXPECT_NEAR(x, 0, tolerance);
        EXPECT_NEAR(y, 0, tolerance);
        EXPECT_NEAR(z, 0, tolerance);
        // Equatorial frame: the inclination is measured from the Earth's equator, not the
        // ecliptic.
        SatelliteRecord ecl;
        OrbitOf(Earth, ecl, nu, false);
        EXPECT_GT(std::fabs(ecl.Inclination - sat.Inclination), 0.01);
    }
}

TEST_F(KeplerTest, VectorHelpers) {
    const double a[3] = {1, 0, 0}, b[3] = {0, 2, 0}, zero[3] = {0, 0, 0};
    double c[3];
    Cross3(a, b, c);
    EXPECT_EQ(c[2], 2);
    EXPECT_EQ(Dot3(a, b), 0);
    EXPECT_DOUBLE_EQ(Angle3(a, b), kHalfPi);
    EXPECT_EQ(Angle3(a, zero), 0);
    EXPECT_EQ(Norm3(b), 2);
    EXPECT_EQ(ArcTan2(0, -1), -kPi);
    EXPECT_EQ(ArcTan2(0, 0), 0);
}

} // namespace
} // namespace tarvo
