// Asteroids, comets and moons read back through GL feedback: point mode against detail mode by
// the size of the list, the class filter, orbits (the selected one's colour, none for an open
// orbit), reduction of far objects to points and the proximity line.
#include "scene_gl.h"

#include "engine/catalogue_refs.h"
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/selection.h"
#include "scene/small_bodies.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double kAU = 1.495978707e11;
constexpr double kDeg = std::numbers::pi / 180;
constexpr double kPerDay = kDeg / 86400; // degrees a day in rad/s

// Published osculating elements (J2000-era), enough to place them on their orbits.
SmallBodyRecord Ceres() {
    return {10.59 * kDeg, 80.33 * kDeg, 73.6 * kDeg, 2.7675 * kAU, 95.99 * kDeg, 0.0758,
            0.21408 * kPerDay, 469700, 0, 1, "1 Ceres"};
}
SmallBodyRecord Vesta() {
    return {7.14 * kDeg, 103.85 * kDeg, 151.2 * kDeg, 2.3615 * kAU, 205.5 * kDeg, 0.0887,
            0.27154 * kPerDay, 262700, 0, 2, "4 Vesta"};
}
SmallBodyRecord Halley() {
    return {162.26 * kDeg, 58.42 * kDeg, 111.33 * kDeg, 17.83 * kAU, 38.4 * kDeg, 0.967,
            0.01301 * kPerDay, 0, 0, 0, "1P/Halley"};
}
SmallBodyRecord Hyperbolic() {
    return {40 * kDeg, 10 * kDeg, 20 * kDeg, -2 * kAU, 0, 1.2, 0, 0, 0, 0, "C/Hyperbolic"};
}

const std::array<float, 4> kPoint{1, 0, 0, 1}, kOrbit{0, 1, 0, 1}, kSelectedOrbit{0, 0, 1, 1},
    kProximity{1, 1, 0, 1};

class SmallBodies : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        ColorAsteroidPoint = static_cast<int32_t>(0xFF0000FFu);
        ColorAsteroidOrbit = static_cast<int32_t>(0xFF00FF00u);
        ColorAsteroidOrbitSelected = static_cast<int32_t>(0xFFFF0000u);
        ColorAsteroidLine = static_cast<int32_t>(0xFF00FFFFu);
        Sun.X = Sun.Y = Sun.Z = 0;
        SimTime = 0, LaunchTime = 0;
        AsteroidGroup = 0, ObjectVisibility = 0, AsteroidDistance = 1e6;
        FrameDistance = 1e12;
        CameraTarget = {0, 0, 0};
        RenderTools = (RenderTools | ToolFlags::HiddenPoints | ToolFlags::HiddenLines) &
                      ~ToolFlags::Asteroids;
        Selected = {};
        SmallGreenDotMarker = 0;
    }
    void TearDown() override {
        Asteroids = saved, AsteroidCount = savedCount;
        Comets = savedComets, CometCount = savedCometCount;
        RenderTools = savedTools;
        Selected = {};
        ColorAsteroidPoint = colours[0], ColorAsteroidOrbit = colours[1];
        ColorAsteroidOrbitSelected = colours[2], ColorAsteroidLine = colours[3];
        Sun = savedSun;
        SmallGreenDotMarker = savedMarker;
        AsteroidGroup = savedGroup, ObjectVisibility = savedVisibility;
        AsteroidDistance = savedProximity, FrameDistance = savedDistance;
    }
    void SetAsteroids(int n) {
        Asteroids.clear();
        for (int i = 0; i < n; ++i) {
            SmallBodyRecord b = i % 2 ? Vesta() : Ceres();
            b.MeanAnomaly += i * 0.01;
            Asteroids.push_back(b);
        }
        AsteroidCount = n;
    }
    static size_t Count(const std::vector<test::Primitive> &prims, test::Primitive::Kind kind,
                        const std::array<float, 4> &colour) {
        size_t n = 0;
        for (const test::Primitive &p : prims)
            n += p.kind == kind && test::SameColour(p.v[0].rgba, colour);
        return n;
    }
    static bool AllFinite(const std::vector<test::Primitive> &prims) {
        for (const test::Primitive &p : prims)
            for (const auto &v : p.v)
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    return false;
        return true;
    }

    std::vector<SmallBodyRecord> saved = Asteroids, savedComets = Comets;
    int32_t savedCount = AsteroidCount, savedCometCount = CometCount, savedTools = RenderTools;
    int32_t colours[4] = {ColorAsteroidPoint, ColorAsteroidOrbit, ColorAsteroidOrbitSelected,
                          ColorAsteroidLine};
    BodyRecord savedSun = Sun;
    int32_t savedMarker = SmallGreenDotMarker, savedGroup = AsteroidGroup;
    double savedVisibility = ObjectVisibility, savedProximity = AsteroidDistance;
    double savedDistance = FrameDistance;
};

TEST_F(SmallBodies, LargeListsWithoutLabelsOrOrbitsArePointsOfTheFilteredClass) {
    struct Case {
        int count;
        int32_t group;
        bool labels, orbits;
        size_t points; // 0: detail mode
    } cases[] = {
        {101, 0, false, false, 101}, {100, 0, false, false, 0}, {101, 1, false, false, 51},
        {101, 2, false, false, 50},  {101, 0, true, false, 0},  {101, 0, false, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " group " + std::to_string(c.group));
        SetAsteroids(c.count);
        AsteroidGroup = c.group;
        const auto prims = test::Capture(1e12, [&] { DrawAsteroids(c.labels, c.orbits); });
        EXPECT_EQ(Count(prims, test::Primitive::Point, kPoint), c.points);
        // Orbits are drawn in detail for each object of the class.
        if (c.orbits) {
            EXPECT_GT(Count(prims, test::Primitive::Line, kOrbit), 0u);
        }
    }
    // The class filter in detail mode: one orbit strip of 360 segments per object drawn.
    SetAsteroids(10);
    AsteroidGroup = 2;
    const auto prims = test::Capture(1e12, [] { DrawAsteroids(false, true); });
    EXPECT_EQ(Count(prims, test::Primitive::Line, kOrbit), 5u * 360);
}

TEST_F(SmallBodies, PointsStandWhereKeplerPutsThemAndFollowChangedElements) {
    // A short list, and one long enough to be placed in several pieces at once, with a record
    // that has no position between them.
    for (const int n : {101, 45001}) {
        SCOPED_TRACE(n);
        SetAsteroids(n);
        // Far from circular, where the eccentric anomaly runs 0.37 rad behind the mean one, past
        // the series' reach of 0.25 rad, and on both sides of e = 0.8.
        Asteroids[60].Eccentricity = 0.6, Asteroids[60].MeanAnomaly = 4.2;
        Asteroids[61].Eccentricity = 0.3, Asteroids[61].MeanAnomaly = 1.3;
        Asteroids[62].Eccentricity = 0.79, Asteroids[62].MeanAnomaly = 0.2;
        Asteroids[63].Eccentricity = 0.95, Asteroids[63].MeanAnomaly = 6.1;
        Asteroids[64].Eccentricity = 0.99, Asteroids[64].MeanAnomaly = 0.01;
        const size_t broken = n > 30000 ? 30000 : size_t(n);
        if (broken < size_t(n))
            Asteroids[broken].Eccentricity = NAN;
        auto check = [&] {
            const auto prims = test::Capture(1e12, [] { DrawAsteroids(false, false); });
            std::vector<const test::Primitive *> points;
            for (const test::Primitive &p : prims)
                if (p.kind == test::Primitive::Point)
                    points.push_back(&p);
            ASSERT_EQ(points.size(), size_t(n) - (broken < size_t(n)));
            // The points come from the last index down.
            size_t index = size_t(n);
            for (const test::Primitive *p : points) {
                if (--index == broken)
                    --index;
                double x, y, z, r;
                KeplerPositionAtTime(Asteroids[index], 0, x, y, z, r);
                const auto &v = p->v[0];
                // Read back as Singles over the 1e12 m of the capture.
                ASSERT_LT(std::hypot(v.x - x, v.y - y, v.z - z), 1e6) << index;
            }
        };
        check();
        Asteroids[size_t(n) - 1].Node += 1;
        Asteroids[size_t(n) - 1].Inclination += 0.2; // the catalogue changed
        Asteroids[3] = Vesta();
        check();
    }
}

TEST_F(SmallBodies, CometsSwitchToPointsAbove50) {
    for (int n : {50, 51}) {
        Comets.assign(static_cast<size_t>(n), Halley());
        CometCount = n;
        const auto prims = test::Capture(1e13, [] { DrawComets(false, false); });
        EXPECT_EQ(Count(prims, test::Primitive::Point, kPoint), n == 51 ? 51u : 0u) << n;
    }
}

TEST_F(SmallBodies, SelectedObjectKeepsItsOwnColourAndIsNeverReduced) {
    SetAsteroids(101);
    Selected = {ObjectAsteroid, 7};
    // In point mode the selected asteroid is one of the points.
    EXPECT_EQ(Count(test::Capture(1e12, [] { DrawAsteroids(false, false); }),
                    test::Primitive::Point, kPoint),
              101u);
    // In detail mode the family leaves it to the frame, which draws it selected.
    SetAsteroids(10);
    auto prims = test::Capture(1e12, [] { DrawAsteroids(false, true); });
    EXPECT_EQ(Count(prims, test::Primitive::Line, kOrbit), 9u * 360);
    prims = test::Capture(1e12, [] { DrawSmallBody(Asteroids[7], 0, true, true, true); });
    EXPECT_EQ(Count(prims, test::Primitive::Line, kSelectedOrbit), 360u);
    // Far from the camera target: a point, but not for the selected object.
    ObjectVisibility = 1e9;
    prims = test::Capture(1e12, [] { DrawSmallBody(Asteroids[7], 0, true, true, false); });
    EXPECT_EQ(Count(prims, test::Primitive::Point, kPoint), 1u);
    EXPECT_EQ(Count(prims, test::Primitive::Line, kOrbit), 0u);
    prims = test::Capture(1e12, [] { DrawSmallBody(Asteroids[7], 0, true, true, true); });
    EXPECT_EQ(Count(prims, test::Primitive::Point, kPoint), 0u);
    EXPECT_EQ(Count(prims, test::Primitive::Line, kSelectedOrbit), 360u);
}

TEST_F(SmallBodies, NearObjectGetsALineToTheSpacecraft) {
    SmallBodyRecord b = Ceres();
    double x, y, z, r;
    KeplerPositionAtTime(b, 0, x, y, z, r);
    // The Sun placed so that the asteroid stands 5e5 m from the spacecraft.
    const double d = std::hypot(x, y, z);
    Sun.X = -x * (1 - 5e5 / d), Sun.Y = -y * (1 - 5e5 / d), Sun.Z = -z * (1 - 5e5 / d);
    const auto prims = test::Capture(1e6, [&] { DrawSmallBody(b, 0, true, false, false); });
    ASSERT_EQ(Count(prims, test::Primitive::Line, kProximity), 1u);
    AsteroidDistance = 4e5;
    EXPECT_EQ(Count(test::Capture(1e6, [&] { DrawSmallBody(b, 0, true, false, false); }),
                    test::Primitive::Line, kProximity),
              0u);
}

TEST_F(SmallBodies, OpenOrbitDrawsNoOrbitAndNothingNonFinite) {
    EXPECT_TRUE(HasClosedOrbit(Halley()));
    EXPECT_FALSE(HasClosedOrbit(Hyperbolic()));
    const auto prims =
        test::Capture(1e13, [] { DrawSmallBody(Hyperbolic(), 0, true, true, true); });
    EXPECT_EQ(Count(prims, test::Primitive::Line, kSelectedOrbit), 0u);
    EXPECT_TRUE(AllFinite(prims));
    const auto halley = test::Capture(1e13, [] { DrawSmallBody(Halley(), 0, true, true, true); });
    EXPECT_EQ(Count(halley, test::Primitive::Line, kSelectedOrbit), 360u);
}

} // namespace
} // namespace tarvo
