// The instruments at the vehicle read back through GL feedback: the nice scale, the altimeter
// line, the range circles' sizes and alphas, and the magnetic vector against a dipole field.
#include "scene_gl.h"

#include "../render/scene_fixture.h"
#include "common/display_settings.h"
#include "frame/redraw.h"
#include "scene/instruments.h"
#include "scene/point_labels.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

// Each row pins both results of MakeNiceScale, the rounded length and the fraction that divides
// it. A negative length gives the same result as its positive twin, and a length of zero lands on
// the floor of 200 instead of failing.
TEST(NiceScale, RoundsUpToAWholeScaleOfAtLeast200) {
    struct Case {
        double x;
        int64_t length;
        double fraction;
    } cases[] = {
        {35, 200, 0.25},            // 50 raised to 200
        {7e6, 10000000, 0.25},      // q 0.7
        {1000, 2000, 0.25},         // q 0.1
        {3000, 5000, 0.2},          // q 0.3
        {114.83, 200, 0.25},        // 35 m in feet
        {0, 200, 0.25},             // no length at all
        {-7e6, 10000000, 0.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        const NiceScale s = MakeNiceScale(c.x);
        EXPECT_EQ(s.length, c.length);
        EXPECT_DOUBLE_EQ(s.fraction, c.fraction);
    }
}

// The drawers read their input from global state, so each test here changes globals freely and
// relies on this fixture to put them back. The saved copies are member initialisers: they run when
// gtest constructs the fixture, before SetUp overwrites anything, and TearDown writes them back
// after the test body, even one that stopped at a failed ASSERT.
class Instruments : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        PlaneTilt = PlaneNode = 0;
        CameraTarget = {0, 0, 0};
        FrameScale = 1;
        FrameOnSurface = 0;
        EnglishUnits = 0;
    }
    void TearDown() override {
        PlaneTilt = savedTilt, PlaneNode = savedNode, FrameDistance = savedDistance;
        FrameScale = savedScale;
        CameraTarget = savedTarget;
        EnglishUnits = savedEnglish;
        ColorDistancesLine = savedColour;
        ColorDistancesCross = savedCross;
        Earth = savedEarth;
        Moon = savedMoon;
        ColorAltitudeProjection = savedProjection;
        MagneticElements = savedField;
        VectorSize = savedVector;
        GravityScale = savedGravity;
    }
    double savedTilt = PlaneTilt, savedNode = PlaneNode, savedDistance = FrameDistance;
    double savedScale = FrameScale, savedVector = VectorSize, savedGravity = GravityScale;
    ScenePoint savedTarget = CameraTarget;
    int16_t savedEnglish = EnglishUnits;
    int32_t savedColour = ColorDistancesLine, savedCross = ColorDistancesCross;
    BodyRecord savedEarth = Earth, savedMoon = Moon;
    int32_t savedProjection = ColorAltitudeProjection;
    std::function<int32_t(WMMQuery *)> savedField = MagneticElements;
};

double Length(const test::FeedbackVertex &a, const test::FeedbackVertex &b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The vehicle 35 m above a body below it along -z.
TEST_F(Instruments, AltimeterLineRisesTheScaleFromTheGround) {
    // The scale is rounded in the unit on display. In metres 35 gives a 200 m line. In English
    // units 35 m is 114.83 ft, which rounds up to 200 ft, or 60.96 m, so the line then ends at z =
    // -35 + 60.96 = 25.96.
    struct Case {
        int16_t english;
        double metres;
    } cases[] = {{0, 200}, {1, 200 * 0.3048}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english);
        EnglishUnits = c.english;
        FrameDistance = 100;
        Earth.EquatorialRadius = 6378137;
        Earth.Altitude = 35;
        Earth.Distance = Earth.EquatorialRadius + 35;
        // With the body's centre at -(radius + 35), its surface under the origin lies at z = -35,
        // which is where the line has to start.
        Earth.X = Earth.Y = 0, Earth.Z = -Earth.Distance;
        const auto prims = test::Capture(400, [] { DrawAltimeter(Earth); });
        ASSERT_FALSE(prims.empty());
        // Only the first primitive is examined, so the test depends on the altimeter line being
        // drawn before anything else.
        const test::Primitive &line = prims.front();
        ASSERT_EQ(line.kind, test::Primitive::Line);
        EXPECT_NEAR(line.v[0].z, -35, 1e-3);
        EXPECT_NEAR(line.v[1].z, -35 + c.metres, 1e-3);
        EXPECT_NEAR(Length(line.v[0], line.v[1]), c.metres, 1e-3);
    }
}

TEST_F(Instruments, RangeCirclesFadeOutwardAndTheCrossSpansTheOutermost) {
    ColorDistancesLine = 0x00FFFFFF; // alpha byte 0, as the default
    // Red is the lowest byte, so this is opaque blue with no red. The loop below tells the cross
    // from the white circles by that zero red channel.
    ColorDistancesCross = static_cast<int32_t>(0xFFFF0000u);
    struct Case {
        int16_t english;
        double distance;
        double outer; // m
        // One entry per circle, innermost first. The values equal 127 * (1 - i / 2n) cut to an
        // integer for circle i of n: with n = 5 and i = 3 that is 88.9, hence 88, and the
        // outermost is 63.5, hence 63, for either count.
        std::vector<int> alphas;
    } cases[] = {
        {0, 4000, 2000, {111, 95, 79, 63}},
        {0, 12000, 5000, {114, 101, 88, 76, 63}},
        {1, 4000 * 0.3048, 2000 * 0.3048, {111, 95, 79, 63}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        EnglishUnits = c.english;
        FrameDistance = c.distance;
        const auto prims =
            test::Capture(c.outer * 1.5, [&] { DrawAltimeterCircles(Earth); });
        std::vector<int> alphas;
        double cross = 0, outermost = 0;
        for (const test::Primitive &p : prims) {
            if (p.kind != test::Primitive::Line)
                continue;
            // Feedback returns colours as floats from 0 to 1. Rounding, not truncating, recovers
            // the exact byte when the float falls just under it.
            const int alpha = static_cast<int>(std::lround(p.v[0].rgba[3] * 255));
            const double r = std::hypot(p.v[0].x, p.v[0].y);
            if (p.v[0].rgba[0] == 0) { // the cross, in pure blue
                // An arm of the cross runs through the centre from side to side, so half its
                // length is compared with the circle's radius.
                cross = std::max(cross, Length(p.v[0], p.v[1]) / 2);
                continue;
            }
            // A circle arrives as many segments of one alpha. Recording only changes leaves one
            // entry per circle, provided that circles are drawn one after another and neighbours
            // differ in alpha.
            if (alphas.empty() || alphas.back() != alpha)
                alphas.push_back(alpha);
            outermost = std::max(outermost, r);
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_NEAR(outermost, c.outer, c.outer * 1e-3);
        EXPECT_NEAR(cross, c.outer, c.outer * 1e-3);
    }
}

TEST_F(Instruments, PointLabelDropsALineOnlyWithinTwoRadii) {
    const int32_t tools = RenderTools, ext = RenderToolsExt;
    const uint8_t terrain = TerrainMode;
    TerrainMode = 0; // altitudes above the sphere
    RenderTools |= ToolFlags::Vectors | ToolFlags::HiddenPoints;
    RenderToolsExt |= ToolFlagsExt::GroundProjection;
    ColorAltitudeProjection = static_cast<int32_t>(0xFF00FF00u);
    // Round numbers make the limits easy to follow: a line is due within 2000 of the Earth's
    // centre or 1000 of the Moon's. The point (3000, 800) is far outside the Earth's limit but 800
    // from the Moon, so its line drops 300 to y = 500.
    Earth.EquatorialRadius = 1000, Earth.Diameter = 2000;
    Earth.X = Earth.Y = Earth.Z = 0;
    Moon.EquatorialRadius = 500, Moon.Diameter = 1000;
    Moon.X = 3000, Moon.Y = Moon.Z = 0;
    struct Case {
        double x, y;
        double groundX, groundY; // where the line ends; NaN: no line
    } cases[] = {
        {0, 1500, 0, 1000},           // 1.5 Earth radii: down to the surface
        {0, 2500, NAN, NAN},          // beyond the diameter
        {3000, 800, 3000, 500},       // over the Moon
        {-2100, 0, NAN, NAN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        const auto prims =
            test::Capture(4000, [&] { DrawPointLabel("", c.x, c.y, 0, 0, true); });
        std::vector<test::Primitive> lines;
        for (const test::Primitive &p : prims)
            if (p.kind == test::Primitive::Line)
                lines.push_back(p);
        // NaN never compares equal, even to itself, so the rows without a line have to be
        // recognised with isnan.
        if (std::isnan(c.groundX)) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].v[0].x, c.x, 0.1);
        EXPECT_NEAR(lines[0].v[0].y, c.y, 0.1);
        EXPECT_NEAR(lines[0].v[1].x, c.groundX, 0.1);
        EXPECT_NEAR(lines[0].v[1].y, c.groundY, 0.1);
    }
    RenderTools = tools, RenderToolsExt = ext;
    TerrainMode = terrain;
}

// A dipole along the Earth's axis: north B cos φ, down 2 B sin φ, no east component.
int32_t Dipole(WMMQuery *q) {
    // The query gives latitude in degrees. Height is ignored, so strength depends on latitude
    // alone: 30000 at the equator, 60000 at the poles.
    const double phi = q->Latitude * std::numbers::pi / 180;
    q->X = 30000 * std::cos(phi);
    q->Y = 0;
    q->Z = 60000 * std::sin(phi);
    return 1;
}

TEST_F(Instruments, MagneticVectorPointsAlongTheFieldAtTheSpacecraft) {
    test::SceneFixture scene;
    scene.Load();
    // These are set after the scene is loaded, so that nothing the load writes can replace them.
    MagneticElements = Dipole;
    VectorSize = 1;
    GravityScale = 1;
    const auto prims = test::Capture(100, [] { DrawMagneticVector(); });
    ASSERT_EQ(prims.size(), 1u);
    const test::FeedbackVertex &n = prims[0].v[0], &s = prims[0].v[1];
    // The local north and down at the spacecraft, from the geodesy of the Earth.
    double lat = 0, lon = 0, alt = 0;
    // The origin of the scene is taken as the spacecraft's position. The latitude comes back in
    // radians, unlike the degrees in the model's query, and goes straight into cos and sin below.
    CartesianToGeodetic(Earth, lat, lon, alt, 0, 0, 0, true);
    auto at = [&](double la, double h) {
        double x, y, z, axis;
        GeodeticToCartesian(Earth, la, lon, h, x, y, z, axis, false, true, true);
        return std::array<double, 3>{x, y, z};
    };
    // Directions come from finite differences: a step of 1e-7 radians north, roughly 0.6 m on the
    // ground, and one of 1 m up. The steps differ in length, so both vectors are normalised before
    // use.
    const auto p = at(lat, alt), pn = at(lat + 1e-7, alt), pu = at(lat, alt + 1);
    std::array<double, 3> north{}, down{};
    for (int i = 0; i < 3; ++i)
        north[i] = pn[i] - p[i], down[i] = p[i] - pu[i];
    const double nl = std::hypot(north[0], north[1], north[2]);
    const double dl = std::hypot(down[0], down[1], down[2]);
    const double bx = 30000 * std::cos(lat), bz = 60000 * std::sin(lat);
    const double b = std::hypot(bx, bz);
    const double f = 1.0 / 2000; // VectorSize x GravityScale / 2000 metres per nT
    for (int i = 0; i < 3; ++i) {
        // The field's north and down parts are laid along the local axes and scaled to metres;
        // 30000 nT at the equator would give a 15 m arm. The tolerance is a thousandth of that
        // arm's length.
        const double expected = (bx * north[i] / nl + bz * down[i] / dl) * f;
        const double got = i == 0 ? n.x : i == 1 ? n.y : n.z;
        EXPECT_NEAR(got, expected, 1e-3 * b * f) << i;
    }
    // The vector is centred on the spacecraft, so its second end mirrors the first through the
    // origin.
    EXPECT_NEAR(s.x, -n.x, 1e-6);
    EXPECT_NEAR(s.z, -n.z, 1e-6);
    EXPECT_NE(n.rgba, s.rgba); // the two ends in their own colours
}

} // namespace
} // namespace tarvo
