// Orbits, glows, the orbital plane and the trajectory prediction: the planets' element
// positions against the world's, the glow's limits, and the predicted apsides against the conic
// of the same state (vis-viva).
#include "scene_gl.h"

#include "../render/scene_fixture.h"
#include "common/vector_math.h"
#include "render/selection.h"
#include "scene/orbits.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/ephemeris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<BodyRecord *> Planets() {
    return {&Mercury, &Venus, &Earth, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};
}

TEST(Orbits, ElementPositionMatchesTheWorlds) {
    test::SceneFixture().Load();
    const double days = (LaunchTime + SimTime) / 86400;
    for (BodyRecord *b : Planets()) {
        SCOPED_TRACE(b->Code);
        double x, y, z;
        BodyPositionAt(*b, days, x, y, z);
        const auto p = OrbitPosition(*b, days);
        const double r = std::hypot(x, y, z);
        EXPECT_NEAR(p[0], x, r * 1e-9);
        EXPECT_NEAR(p[1], y, r * 1e-9);
        EXPECT_NEAR(p[2], z, r * 1e-9);
    }
}

TEST(AtmosphereGlow, LimitsAlphaAndInnerBand) {
    const double a = 6378137;
    struct Case {
        double d, limit;
        int32_t alpha;
    } cases[] = {{10 * a, 1e4, -1}, {0.99 * a, 1e4, -1}, {0.99 * a * (1 + 1e-9), 1e4, 230}};
    for (const Case &c : cases) {
        double limit = c.limit;
        EXPECT_EQ(AtmosphereGlowBands(a, c.d, limit).alpha, c.alpha) << c.d / a;
    }
    double limit = 10000;
    const GlowBands g = AtmosphereGlowBands(a, a + 3000, limit);
    EXPECT_NEAR(g.depth, std::sin(ArcCos(a / (a + 3000))) * a / 35.59, 1e-9);
    EXPECT_DOUBLE_EQ(limit, g.depth);
    // Higher than the limit: the limit stands.
    limit = 10000;
    EXPECT_DOUBLE_EQ(AtmosphereGlowBands(a, a + 20000, limit).depth, 10000);
}

class OrbitDrawing : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        test::SceneFixture().Load();
        ColorPlanetOrbit = static_cast<int32_t>(0xFF00FF00u);
        ColorPlanetOrbitSelected = static_cast<int32_t>(0xFFFF0000u);
        ColorOrbitalPlaneEarth = static_cast<int32_t>(0xFF0000FFu);
        ColorOrbitalPlaneMoon = static_cast<int32_t>(0xFFFFFF00u);
        Selected = {};
    }
    void TearDown() override { Selected = {}; }
};

TEST_F(OrbitDrawing, OrbitsOnlyInTheirOwnPassAndNoneForTheSun) {
    Sun.X = Sun.Y = Sun.Z = 0;
    auto strips = [](BodyRecord &b, bool selectedPass) {
        return test::Strips(test::Capture(2e12, [&] { DrawOrbit(b, Sun, selectedPass); }), 1e6);
    };
    EXPECT_TRUE(strips(Sun, false).empty());
    EXPECT_TRUE(strips(Mars, true).empty());
    const auto mars = strips(Mars, false);
    ASSERT_EQ(mars.size(), 1u);
    EXPECT_EQ(mars[0].size(), 361u);
    // The middle vertex is the planet now.
    const auto now = OrbitPosition(Mars, (LaunchTime + SimTime) / 86400);
    EXPECT_NEAR(mars[0][180].x, now[0], 2e12 / 1e5);
    EXPECT_NEAR(mars[0][180].y, now[1], 2e12 / 1e5);
    Selected = {ObjectPlanet, CodeMars};
    EXPECT_TRUE(strips(Mars, false).empty());
    const auto selected = strips(Mars, true);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_TRUE(test::SameColour(selected[0][0].rgba, test::Rgba(ColorPlanetOrbitSelected)));
}

TEST_F(OrbitDrawing, OrbitalPlaneSkipsAZeroRadius) {
    auto colours = [](double radius) {
        std::vector<std::array<float, 4>> out;
        for (const auto &s : test::Strips(
                 test::Capture(5e8, [&] {
                     DrawOrbitalPlane(0.5, 1, 1.2, radius, 3.8e8, 1, ColorOrbitalPlaneEarth,
                                      ColorOrbitalPlaneMoon);
                 }),
                 1e3))
            out.push_back(s[0].rgba);
        return out;
    };
    const auto both = colours(7e6);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(test::SameColour(both[0], test::Rgba(ColorOrbitalPlaneEarth)));
    const auto one = colours(0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(test::SameColour(one[0], test::Rgba(ColorOrbitalPlaneMoon)));
}

// The vehicle on a conic about a body like the Earth, at true anomaly nu.
struct Conic {
    double rp, ra;     // m from the centre
    double tolerance;  // of the distances, relative
};
BodyRecord BodyWithVehicleOn(const Conic &c, double nu) {
    BodyRecord b;
    b.Code = CodeEarth;
    b.GM = 3.986004418e14;
    b.EquatorialRadius = 6378137;
    const double a = (c.rp + c.ra) / 2, e = (c.ra - c.rp) / (c.ra + c.rp);
    const double p = a * (1 - e * e), r = p / (1 + e * std::cos(nu));
    const double vr = std::sqrt(b.GM / p) * e * std::sin(nu);
    const double vt = std::sqrt(b.GM / p) * (1 + e * std::cos(nu));
    // The vehicle at (r cos nu, r sin nu, 0) from the centre; the body's offset is the opposite.
    b.X = -r * std::cos(nu), b.Y = -r * std::sin(nu), b.Z = 0;
    b.RelVX = vr * std::cos(nu) - vt * std::sin(nu);
    b.RelVY = vr * std::sin(nu) + vt * std::cos(nu);
    b.Distance = std::hypot(b.X, b.Y, b.Z); // as the prediction measures it
    b.PreviousDistance = b.Distance - (vr >= 0 ? 1 : -1); // the sign of the last change
    return b;
}

class Prediction_ : public testing::Test {
protected:
    void SetUp() override {
        statistics = Statistics, collision = PlanetCollision, relative = RelativeTime;
        Statistics = 255;
        PlanetCollision = 255;
        RelativeTime = 0;
    }
    void TearDown() override {
        Statistics = statistics, PlanetCollision = collision, RelativeTime = relative;
    }
    uint8_t statistics = 0, collision = 0;
    int16_t relative = 0;
};

TEST_F(Prediction_, OneLabelPerApsisAtTheConicsDistances) {
    const double R = 6378137;
    // The prescribed first-order integrator at 0.5 s per Earth radius meets 0.1 % on the low
    // orbit; on the transfer ellipse its apogee falls about 0.1 % short.
    const Conic orbits[] = {{R + 300e3, R + 500e3, 1e-3}, {R + 200e3, R + 35786e3, 1.5e-3}};
    for (const Conic &c : orbits) {
        SCOPED_TRACE(c.ra);
        // Just past periapsis: the first-order integrator's apsides drift with the radial
        // speed at the start (0.18 % at the GTO's apoapsis from 1 rad).
        const BodyRecord b = BodyWithVehicleOn(c, 0.02);
        const Prediction p = PredictTrajectory(b, 0.5, false);
        ASSERT_EQ(p.labels.size(), 2u);
        double periapsis = 0, apoapsis = 0;
        for (const PredictionLabel &l : p.labels) {
            const auto &v = p.vertices[l.vertex];
            const double d = std::hypot(v[0], v[1], v[2]);
            (d < (c.rp + c.ra) / 2 ? periapsis : apoapsis) = d;
            EXPECT_FALSE(l.crash);
            EXPECT_NE(l.text.find(" at "), std::string::npos);
        }
        EXPECT_NEAR(periapsis, c.rp, c.rp * c.tolerance);
        EXPECT_NEAR(apoapsis, c.ra, c.ra * c.tolerance);
        // About one revolution: the swept angle of the strip.
        double swept = 0;
        for (size_t i = 1; i < p.vertices.size(); ++i) {
            const auto &u = p.vertices[i - 1], &w = p.vertices[i];
            swept += std::atan2(u[0] * w[1] - u[1] * w[0], u[0] * w[0] + u[1] * w[1]);
        }
        EXPECT_GT(swept, 1.5 * kPi);
        EXPECT_LT(swept, 2.5 * kPi);
    }
    RelativeTime = 1;
    const Prediction p = PredictTrajectory(BodyWithVehicleOn(orbits[0], 0.02), 0.5, false);
    ASSERT_FALSE(p.labels.empty());
    EXPECT_NE(p.labels[0].text.find(" in "), std::string::npos);
}

TEST_F(Prediction_, BelowTheSurfaceEndsOnlyWithCollisionsOn) {
    BodyRecord b = BodyWithVehicleOn({6000e3, 6300e3, 0}, 0.5); // inside the radius
    Statistics = 0;
    const Prediction stopped = PredictTrajectory(b, 0.5, false);
    EXPECT_EQ(stopped.vertices.size(), 1u);
    EXPECT_TRUE(stopped.labels.empty());
    PlanetCollision = 0;
    EXPECT_GT(PredictTrajectory(b, 0.5, false).vertices.size(), 100u);
    // With statistics the crash is labelled.
    Statistics = 255, PlanetCollision = 255;
    const Prediction crashed = PredictTrajectory(b, 0.5, false);
    ASSERT_EQ(crashed.labels.size(), 1u);
    EXPECT_TRUE(crashed.labels[0].crash);
    EXPECT_EQ(crashed.labels[0].text.rfind("Crashed on ", 0), 0u);
    // A vehicle exactly at the centre ends at once.
    b.X = b.Y = b.Z = 0;
    PlanetCollision = 0;
    EXPECT_EQ(PredictTrajectory(b, 0.5, false).vertices.size(), 1u);
}

// Distance of point p from the segment a-b, all in the plane.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The farthest any point of the full strip lies from the thinned strip's segment that spans
// it, in the plane (the kept points are a subsequence of the full ones).
double WorstDeviation(const tarvo::Prediction &p, const ScreenStrip &s) {
    const size_t n = s.xyz.size() / 3;
    size_t k = 0;
    double worst = 0;
    for (const auto &q : p.vertices) {
        const float x = static_cast<float>(q[0]), y = static_cast<float>(q[1]);
        if (k + 1 < n && s.xyz[3 * k + 3] == x && s.xyz[3 * k + 4] == y)
            ++k;
        const size_t e = std::min(k + 1, n - 1);
        worst = std::max(worst, SegmentDistance(q[0], q[1], s.xyz[3 * k], s.xyz[3 * k + 1],
                                                s.xyz[3 * e], s.xyz[3 * e + 1]));
    }
    EXPECT_EQ(k, n - 1) << "the kept points are not a subsequence";
    return worst;
}

// Seen from far off at a slant, the strip has far fewer segments than points, yet passes within
// half a pixel of every predicted point, with the body's offset applied.
TEST_F(Prediction_, DrawnStripFollowsEveryPointToHalfAPixel) {
    SCENE_GL_OR_SKIP();
    test::SceneFixture().Load();
    const double R = 6378137;
    const BodyRecord b = BodyWithVehicleOn({R + 300e3, R + 5000e3, 0}, 0.5);
    BodyRecord drawn = b;
    auto camera = [] { test::LookAt(1e7, -5e7, 3e7, -5e6, -3e6, 0, 1e6, 1e9); };
    // Capture's own projection is undone for a half size of 1: window pixels from -1 to 1.
    const auto prims = test::Capture(1, [&] {
        camera();
        DrawTrajectoryPrediction(drawn, 0.5, false);
    });
    const double toPixels = test::kWindowSize / 2.0;
    std::vector<std::array<double, 4>> segments;
    for (const test::Primitive &q : prims)
        if (q.kind == test::Primitive::Line)
            segments.push_back({(q.v[0].x + 1) * toPixels, (q.v[0].y + 1) * toPixels,
                                (q.v[1].x + 1) * toPixels, (q.v[1].y + 1) * toPixels});
    const Prediction p = PredictTrajectory(b, 0.5, false);
    ASSERT_GT(p.vertices.size(), 5000u);
    EXPECT_LT(segments.size(), p.vertices.size() / 4);
    EXPECT_GT(segments.size(), 10u);
    camera();
    double worst = 0;
    for (const auto &v : p.vertices) {
        const auto at = test::Project(v[0] + b.X, v[1] + b.Y, v[2] + b.Z);
        double best = 1e30;
        for (const auto &g : segments)
            best = std::min(best, SegmentDistance(at[0], at[1], g[0], g[1], g[2], g[3]));
        worst = std::max(worst, best);
    }
    EXPECT_LT(worst, 0.51);
}

TEST(ScreenStrip, DropsOnlyWhatStaysWithinHalfAPixelAndKeepsEndsAndLabels) {
    // Ten turns of a circle of 100 pixels, 1000 points each: the screen needs far fewer.
    tarvo::Prediction p;
    for (int i = 0; i <= 10000; ++i) {
        const double u = 2 * kPi * i / 1000;
        p.vertices.push_back({100 * std::cos(u), 100 * std::sin(u), 5});
    }
    p.labels = {{1234, "Perigee", false}, {1234, "twice", false}, {7000, "Apogee", false}};
    // Orthographic, one metre a pixel on a 1000 x 800 viewport.
    std::array<double, 16> clip{};
    clip[0] = 2.0 / 1000, clip[5] = 2.0 / 800, clip[10] = 1, clip[15] = 1;
    ScreenStrip s;
    ThinForScreen(p, clip, 1000, 800, 0.5, s);
    const size_t n = s.xyz.size() / 3;
    // Chords of 10 to 25 pixels (a chord of 20 on a radius of 100 strays half a pixel).
    EXPECT_LT(n, 10 * 63u);
    EXPECT_GT(n, 10 * 25u);
    EXPECT_EQ(s.xyz[0], 100.0f);
    EXPECT_EQ(s.xyz[3 * n - 3], static_cast<float>(p.vertices.back()[0]));
    ASSERT_EQ(s.labelVertex.size(), 3u);
    for (size_t l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s.xyz[3 * s.labelVertex[l] + k],
                      static_cast<float>(p.vertices[p.labels[l].vertex][k]));
    EXPECT_EQ(s.labelVertex[0], s.labelVertex[1]);
    EXPECT_LE(WorstDeviation(p, s), 0.5 + 1e-3);

    // A line that wiggles by more than the tolerance, every tenth of a pixel: thinned, yet
    // every point within half a pixel.
    tarvo::Prediction wiggle;
    for (int i = 0; i <= 3000; ++i) {
        const double x = 0.1 * i;
        wiggle.vertices.push_back(
            {x, 0.6 * std::sin(2 * kPi * x / 7) + 0.3 * std::sin(2 * kPi * x / 2.3), 0});
    }
    ThinForScreen(wiggle, clip, 1000, 800, 0.5, s);
    EXPECT_LT(s.xyz.size() / 3, 1000u);
    EXPECT_LE(WorstDeviation(wiggle, s), 0.5 + 1e-3);

    // Perspective looking down -z: what is behind the eye is never dropped.
    std::array<double, 16> perspective{};
    perspective[0] = perspective[5] = 1, perspective[10] = -1, perspective[11] = -1;
    perspective[14] = -0.2;
    tarvo::Prediction behind;
    for (int i = 0; i < 100; ++i)
        behind.vertices.push_back({1e-3 * i, 0, 1.0});
    ThinForScreen(behind, perspective, 1000, 800, 0.5, s);
    EXPECT_EQ(s.xyz.size(), 300u);
    behind.vertices.assign(100, {0, 0, -10.0}); // one pixel in front: the ends alone
    ThinForScreen(behind, perspective, 1000, 800, 0.5, s);
    EXPECT_EQ(s.xyz.size(), 6u);
}

} // namespace
} // namespace tarvo
