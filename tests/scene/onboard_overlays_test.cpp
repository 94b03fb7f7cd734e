// The onboard camera's instruments: the distance along the axis, the ground area text and the
// time stamp.
#include "scene/onboard_overlays.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// Ray from the origin along (cos t, sin t, 0) against a sphere of radius r at (d, 0, 0): the
// near intersection, 0 when the ray misses or the sphere lies behind.
double RaySphere(double t, double d, double r) {
    const double along = d * std::cos(t);
    const double off2 = d * d - along * along;
    if (along <= 0 || off2 >= r * r)
        return 0;
    return along - std::sqrt(r * r - off2);
}

TEST(AxisSurfaceDistanceTest, MatchesARaySphereIntersection) {
    BodyRecord body;
    const double d = 7e6, r = 6.4e6;
    body.X = d;
    body.Distance = d;
    body.Altitude = d - r;
    const double saved[3] = {HeadingX, HeadingY, HeadingZ};
    for (int k = 0; k <= 40; ++k) {
        const double t = M_PI * k / 40;
        SCOPED_TRACE(t);
        HeadingX = std::cos(t), HeadingY = std::sin(t), HeadingZ = 0;
        const double got = AxisSurfaceDistance(body);
        EXPECT_GE(got, 0);
        EXPECT_NEAR(got, RaySphere(t, d, r), 1e-6 * d);
    }
    HeadingX = 1, HeadingY = 0;
    EXPECT_EQ(AxisSurfaceDistance(body), d - r); // on the centre: the altitude exactly
    body.Altitude = d;                           // no radius
    EXPECT_EQ(AxisSurfaceDistance(body), 0);
    HeadingX = saved[0], HeadingY = saved[1], HeadingZ = saved[2];
}

TEST(FOVAreaTextTest, LowestBitsClearedAndNothingWithoutDistance) {
    const std::string even = FOVAreaText(1000, 640, 480, 90);
    EXPECT_FALSE(even.empty());
    EXPECT_EQ(FOVAreaText(1000, 641, 481, 90), even);
    EXPECT_NE(FOVAreaText(1000, 642, 480, 90), even);
    EXPECT_EQ(FOVAreaText(0.0005, 640, 480, 90), "");
    EXPECT_NE(even.find(" x "), std::string::npos);
    EXPECT_NE(even.find(", pixel "), std::string::npos);
}

TEST(TimeStampTest, MissionClockOrDateAndTime) {
    const int16_t savedRelative = RelativeTime;
    const double savedLaunch = LaunchTime, savedSim = SimTime;
    LaunchTime = 0; // 2000-01-01 12:00 UTC
    SimTime = 3725;
    RelativeTime = 0;
    const std::string date = TimeStampText();
    EXPECT_EQ(date.rfind("2000-01-01  13:02:05", 0), 0u) << date;
    RelativeTime = -1;
    const std::string clock = TimeStampText();
    EXPECT_EQ(clock.find("2000"), std::string::npos) << clock;
    EXPECT_NE(clock.find("02:05"), std::string::npos) << clock;
    RelativeTime = savedRelative;
    LaunchTime = savedLaunch;
    SimTime = savedSim;
}

} // namespace
} // namespace tarvo
