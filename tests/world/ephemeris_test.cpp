#include "world/ephemeris.h"

#include "state/simulation.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvo {
namespace {

constexpr double kAu = 149597870700.0;
constexpr double kDeg = 0.0174532925199433;

class EphemerisTest : public ::testing::Test {
protected:
    void SetUp() override { test::LoadBuiltInPlanets(); }
    void TearDown() override {
        test::LoadBuiltInPlanets();
        for (BodyRecord *b : {&Sun, &Earth, &Moon, &Mars, &Jupiter})
            b->X = b->Y = b->Z = 0;
        LaunchTime = SimTime = 0;
        GravityMode = 3;
        ShipVelocityX = ShipVelocityY = ShipVelocityZ = 0;
    }
};

// The mean elements against ERFA's planetary and lunar theories from 1950 to 2045: direction
// and distance within what the linear elements can give (the outer planets drift most through
// their mutual perturbations; the Moon's elements leave out evection and variation).
TEST_F(EphemerisTest, PositionsMatchAnIndependentEphemeris) {
    struct Limit {
        double degrees, relativeDistance;
    };
    const std::map<std::string, Limit> limits = {
        {"Mercury", {0.01, 5e-5}}, {"Venus", {0.015, 1e-4}},  {"Earth", {0.01, 1e-4}},
        {"Mars", {0.04, 5e-4}},    {"Jupiter", {0.25, 2e-3}}, {"Saturn", {0.4, 4e-3}},
        {"Uranus", {0.1, 1.5e-3}}, {"Neptune", {0.05, 1e-3}}, {"Moon", {3, 0.03}},
    };
    auto rows = test::ReadTable("ephemeris_erfa.csv");
    ASSERT_EQ(rows.size(), 63u);
    for (const auto &r : rows) {
        SCOPED_TRACE(r[0] + " at " + r[1] + " s");
        const BodyRecord &b = BodyByCode(BodyId(r[0]));
        double x, y, z;
        BodyPositionAt(b, test::Num(r[1]) / 86400, x, y, z);
        const double ex = test::Num(r[2]) * kAu, ey = test::Num(r[3]) * kAu,
                     ez = test::Num(r[4]) * kAu;
        const double d = std::sqrt(x * x + y * y + z * z),
                     ed = std::sqrt(ex * ex + ey * ey + ez * ez);
        const double c = (x * ex + y * ey + z * ez) / (d * ed);
        const double angle = std::acos(std::min(1.0, c)) / kDeg;
        const Limit &limit = limits.at(r[0]);
        EXPECT_LT(angle, limit.degrees);
        EXPECT_LT(std::fabs(d / ed - 1), limit.relativeDistance);
    }
}

TEST_F(EphemerisTest, EarthAtTheEpoch) {
    double x, y, z;
    BodyPositionAt(Earth, 0, x, y, z);
    EXPECT_NEAR(x / kAu, -0.17716, 5e-6);
    EXPECT_NEAR(y / kAu, 0.96721, 5e-6);
    EXPECT_NEAR(z / kAu, 0.0000008, 5e-8);
    EXPECT_NEAR(std::atan2(y, x) / kDeg, 100.38, 0.005);
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z) / kAu, 0.98331, 5e-6);
}

TEST_F(EphemerisTest, CircularOrbitAndTheSun) {
    BodyRecord circle = Mars;
    circle.Eccentricity = circle.EccentricityRate = 0;
    circle.Inclination = circle.InclinationRate = 0;
    circle.Node = circle.NodeRate = 0;
    circle.Periapsis = circle.PeriapsisRate = 0;
    circle.MeanLongitude = 1.0;
    circle.MeanLongitudeRate = 0;
    double x, y, z;
    BodyPositionAt(circle, 0, x, y, z);
    EXPECT_NEAR(std::atan2(y, x), 1.0, 1e-15);
    EXPECT_NEAR(std::hypot(x, y), circle.SemiMajorAxis, 1e-3);

    Earth.X = 5, Earth.Y = 6, Earth.Z = 7;
    BodyStateAt(Sun, Earth, 1e8, 3600, 1);
    EXPECT_EQ(Sun.X, 5);
    EXPECT_EQ(Sun.Z, 7);
    EXPECT_EQ(Sun.VX, 0);
}

TEST_F(EphemerisTest, MoonElementsRunFromOneAndAHalfDaysBefore) {
    BodyRecord moon = Moon;
    moon.Eccentricity = 0; // position then follows the mean anomaly directly
    moon.Inclination = 0;
    moon.Node = moon.NodeRate = moon.Periapsis = moon.PeriapsisRate = 0;
    double x, y, z;
    BodyPositionAt(moon, -1.5, x, y, z);
    // Within the 1.5 days of precession (0.2") between the J2000 equinox and the epoch.
    EXPECT_NEAR(std::atan2(y, x), 115.3654 * kDeg, 1e-4 * kDeg);
}

// The built-in Moon against ERFA's lunar theory from 1900 to 2100 in the J2000 ecliptic: the
// error stays within what a mean ellipse leaves out (evection, variation, annual equation),
// and averaged over twenty years it does not drift with the distance from 2000, as it would
// with longitudes counted from the equinox of date (1.4 degrees a century).
TEST_F(EphemerisTest, MoonFollowsTheJ2000EquinoxFor200Years) {
    auto rows = test::ReadTable("moon_erfa.csv");
    ASSERT_FALSE(rows.empty());
    std::map<int, std::pair<double, int>> drift; // twenty-year window -> error sum, count
    for (const auto &r : rows) {
        SCOPED_TRACE(r[0] + " s");
        const double t = test::Num(r[0]);
        double x, y, z;
        BodyPositionAt(Moon, t / 86400, x, y, z);
        const double ex = test::Num(r[1]) * kAu, ey = test::Num(r[2]) * kAu,
                     ez = test::Num(r[3]) * kAu;
        const double d = std::sqrt(x * x + y * y + z * z),
                     ed = std::sqrt(ex * ex + ey * ey + ez * ez);
        EXPECT_LT(std::acos(std::min(1.0, (x * ex + y * ey + z * ez) / (d * ed))) / kDeg, 2.5);
        EXPECT_LT(std::fabs(d / ed - 1), 0.03);
        const double longitude = std::remainder(std::atan2(y, x) - std::atan2(ey, ex), 2 * kPi);
        auto &window = drift[static_cast<int>(std::floor(t / (20 * 365.25 * 86400)))];
        window.first += longitude / kDeg;
        ++window.second;
    }
    for (const auto &[window, sum] : drift)
        EXPECT_LT(std::fabs(sum.first / sum.second), 0.2) << "years from 2000: " << window * 20;
}

TEST_F(EphemerisTest, StateIsTheHourChordAroundTheTime) {
    ShipVelocityX = 100;
    const double t = 2.5e8;
    BodyStateAt(Mars, Sun, t, 3600, 0);
    double x1, y1, z1, x2, y2, z2, x, y, z;
    BodyPositionAt(Mars, (t - 1800) / 86400, x1, y1, z1);
    BodyPositionAt(Mars, (t + 1800) / 86400, x2, y2, z2);
    BodyPositionAt(Mars, t / 86400, x, y, z);
    EXPECT_DOUBLE_EQ(Mars.VX, (x2 - x1) / 3600);
    EXPECT_DOUBLE_EQ(Mars.VY, (y2 - y1) / 3600);
    EXPECT_EQ(Mars.X, x);
    EXPECT_DOUBLE_EQ(Mars.Distance, std::sqrt(x * x + y * y + z * z));
    EXPECT_EQ(Mars.PreviousDistance, Mars.Distance);
    EXPECT_DOUBLE_EQ(Mars.Altitude, Mars.Distance - Mars.EquatorialRadius);
    EXPECT_DOUBLE_EQ(Mars.RelVX, 100 - Mars.VX);
    EXPECT_DOUBLE_EQ(Mars.RotationAngle, Mars.RotationRate * t);
    const double speed = std::sqrt(Mars.VX * Mars.VX + Mars.VY * Mars.VY + Mars.VZ * Mars.VZ);
    EXPECT_NEAR(speed, 24e3, 3e3); // Mars's orbital speed

    // Relative to an origin: position shifted, velocity kept.
    Earth.X = 1e9, Earth.Y = Earth.Z = 0;
    BodyStateAt(Mars, Earth, t, 3600, -1);
    EXPECT_DOUBLE_EQ(Mars.X, x - 1e9);
    EXPECT_DOUBLE_EQ(Mars.VX, (x2 - x1) / 3600);
}

TEST_F(EphemerisTest, UpdateEphemeridesFollowsTheGravityModel) {
    Sun.X = 1e11, Sun.Y = 2e11, Sun.Z = 0;
    ShipVelocityX = 3, ShipVelocityY = 4;
    LaunchTime = 1e8;
    SimTime = 86400 * 30;
    Jupiter.X = 0;
    UpdateEphemerides(false);
    EXPECT_EQ(Sun.RelSpeed, 5);
    EXPECT_EQ(Jupiter.X, 0);

    double x, y, z;
    GravityMode = 2; // frozen at the launch time
    UpdateEphemerides(true);
    BodyPositionAt(Jupiter, LaunchTime / 86400, x, y, z);
    EXPECT_DOUBLE_EQ(Jupiter.X, x + 1e11);
    GravityMode = 3;
    UpdateEphemerides(true);
    BodyPositionAt(Jupiter, (LaunchTime + SimTime) / 86400, x, y, z);
    EXPECT_DOUBLE_EQ(Jupiter.Y, y + 2e11);
}

TEST_F(EphemerisTest, GhostAtTheEndOfTheMission) {
    Sun.X = 10, Sun.Y = 20, Sun.Z = 30;
    Earth.X = 1, Earth.Y = 2, Earth.Z = 3;
    LaunchTime = 5e8;
    MissionDuration = 216000;
    const double days = (5e8 + 216000) / 86400;
    double x, y, z, ex, ey, ez;
    BodyPositionCopy(6, x, y, z);
    BodyPositionAt(Moon, days, ex, ey, ez);
    EXPECT_DOUBLE_EQ(x, ex + 1);
    BodyPositionCopy(8, x, y, z);
    BodyPositionAt(Earth, days, ex, ey, ez);
    EXPECT_DOUBLE_EQ(y, ey + 20);
    for (int32_t code : {7, 17}) {
        BodyPositionCopy(code, x, y, z);
        EXPECT_EQ(x, 10);
        EXPECT_EQ(z, 30);
    }
}

} // namespace
} // namespace tarvo
