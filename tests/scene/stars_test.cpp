// The star field, the plain sphere, the body grid and the sensor pyramid: what they send to GL
// (feedback) and, for the stars, what lands in the window at near and far camera distances.
#include "scene_gl.h"

#include "frame/redraw.h"
#include "render/body_textures.h"
#include "render/models.h"
#include "scene/hidden_blocks.h"
#include "scene/stars.h"
#include "startup/named_colours.h"
#include "startup/sensors.h"
#include "startup/stars.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tarvo {
namespace {

constexpr double kObliquity = 23.4376906116422 * std::numbers::pi / 180;

// A star in equatorial axes that the star field shows in the direction (x, y, z) of the scene.
StarRecord StarToward(double x, double y, double z, float magnitude) {
    const double n = std::hypot(x, y, z);
    x /= n, y /= n, z /= n;
    // Undo the field's turn of -obliquity about x.
    const double c = std::cos(kObliquity), s = std::sin(kObliquity);
    return {static_cast<float>(x), static_cast<float>(y * c - z * s),
            static_cast<float>(y * s + z * c), magnitude};
}

TEST(StarField, PointSizeByMagnitude) {
    const std::pair<float, float> cases[] = {{0, 1.73f}, {5.8f, 1.01f}, {-1.5f, 2.45f}};
    for (auto [m, size] : cases)
        EXPECT_NEAR(StarPointSize(m), size, 0.005) << m;
}

TEST(BodyGrid, StepIsLimitedAndSpecialLinesOnlyBelowTen) {
    const int32_t saved = GridStep;
    for (auto [set, used] : {std::pair{0, 1}, {-5, 1}, {200, 90}, {15, 15}}) {
        GridStep = set;
        EXPECT_EQ(GridStepInUse(), used) << set;
    }
    GridStep = saved;
    EXPECT_EQ(GridLineColour(0, 15, false), ColorPlanetGrid);
    EXPECT_EQ(GridLineColour(0, 15, true), ColorPlanetGrid);
    EXPECT_EQ(GridLineColour(0, 5, false), ColorPlanetGridEquator);
    EXPECT_EQ(GridLineColour(0, 5, true), ColorPlanetGridGreenwich);
    EXPECT_EQ(GridLineColour(30, 5, false), ColorPlanetGridDivisor);
    EXPECT_EQ(GridLineColour(35, 5, true), ColorPlanetGrid);
}

class SkyTest : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        DeleteLists(StarsList);
        Stars = {StarToward(0, 0, -1, 0), StarToward(0.1, 0, -1, 5.8f),
                 StarToward(0, 0.1, -1, -1.5f), StarToward(-0.1, 0, -1, 6.5f)};
        StarCount = 4;
        StarsDensity = 5.8;
        ColorStars = -1;
        FrameScale = 1;
    }
    void TearDown() override {
        DeleteLists(StarsList);
        Stars = savedStars, StarCount = savedCount, StarsDensity = savedDensity;
        ColorStars = savedColour, FrameScale = savedScale, FrameDistance = savedDistance;
        GridStep = savedStep, TerrainMode = savedTerrain, LiftUnit = savedLift;
        Earth = savedEarth;
    }
    std::vector<StarRecord> savedStars = Stars;
    int32_t savedCount = StarCount, savedColour = ColorStars, savedStep = GridStep;
    double savedDensity = StarsDensity, savedScale = FrameScale, savedDistance = FrameDistance;
    double savedLift = LiftUnit;
    uint8_t savedTerrain = TerrainMode;
    BodyRecord savedEarth = Earth;
};

size_t Points(const std::vector<test::Primitive> &prims) {
    size_t n = 0;
    for (const test::Primitive &p : prims)
        n += p.kind == test::Primitive::Point;
    return n;
}

TEST_F(SkyTest, FaintStarsWaitForTheListToBeRebuilt) {
    EXPECT_EQ(Points(test::Capture(1, [] { DrawStars(); })), 3u);
    StarsDensity = 7;
    EXPECT_EQ(Points(test::Capture(1, [] { DrawStars(); })), 3u);
    DeleteLists(StarsList);
    EXPECT_EQ(Points(test::Capture(1, [] { DrawStars(); })), 4u);
}

TEST_F(SkyTest, StarsComeInCatalogueOrderThroughRunsOfOneSize) {
    // Left to right in the catalogue's order; runs of one magnitude, a change back to an earlier
    // one, and a star too faint between them.
    const float magnitudes[] = {0, 0, 2, 2, 9, 2, 0, 5, 5};
    Stars.clear();
    for (size_t k = 0; k < std::size(magnitudes); ++k)
        Stars.push_back(StarToward(-0.2 + 0.05 * double(k), 0, -1, magnitudes[k]));
    StarCount = int32_t(Stars.size());
    const auto prims = test::Capture(1, [] { DrawStars(); });
    std::vector<float> x;
    for (const test::Primitive &p : prims)
        if (p.kind == test::Primitive::Point)
            x.push_back(p.v[0].x);
    ASSERT_EQ(x.size(), std::size(magnitudes) - 1);
    for (size_t k = 1; k < x.size(); ++k)
        EXPECT_LT(x[k - 1], x[k]) << k;
}

std::vector<unsigned char> SkyPixels() {
    std::vector<unsigned char> pixels(test::kWindowSize * test::kWindowSize * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, test::kWindowSize, test::kWindowSize, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return pixels;
}

// The field in one batch (each point's size its own) puts the very pixels of the list's batches
// of one size on the screen: translucent points that overlap with other sizes, blended in the
// catalogue's order, plain and smooth; a state the batch would not reproduce takes the list.
TEST_F(SkyTest, OneBatchDrawsTheListsPixels) {
    if (!HasGLExtension("GL_ARB_vertex_program"))
        GTEST_SKIP() << "no vertex programs: the list's batches are the only way";
    // The catalogue's way, brightest first in 0.01 steps, then a tail whose sizes go back and
    // forth; many close enough for their points to overlap.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-0.3, 0.3);
    Stars.clear();
    for (int k = 0; k < 1500; ++k)
        Stars.push_back(
            StarToward(across(random), across(random), -1, static_cast<float>(-1.5 + 0.005 * k)));
    for (int k = 0; k < 1500; ++k)
        Stars.push_back(StarToward(0.1 * across(random), 0.1 * across(random), -1,
                                   static_cast<float>((k * 37 % 73) * 0.1 - 1.5)));
    StarCount = static_cast<int32_t>(Stars.size());
    StarsDensity = 5.8;
    ColorStars = static_cast<int32_t>(0x80C0E0FFu); // half transparent
    const GLboolean blending = glIsEnabled(GL_BLEND);
    struct Case {
        const char *name;
        bool smooth, fog;
    } cases[] = {{"plain", false, false}, {"smooth", true, false}, {"fog", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::LookAt(0, 0, 1e3, 0, 0, 0, 1, 4e3);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        c.smooth ? glEnable(GL_POINT_SMOOTH) : glDisable(GL_POINT_SMOOTH);
        if (c.fog)
            glEnable(GL_FOG);
        std::vector<unsigned char> pictures[2];
        int32_t batches[2] = {0, 0};
        DeleteLists(StarsList); // the first frame draws the list it builds
        for (int frame = 0; frame < 2; ++frame) {
            glClearColor(0, 0, 0.2f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawStars();
            batches[frame] = StarFieldBatches();
            pictures[frame] = SkyPixels();
        }
        glDisable(GL_FOG);
        glDisable(GL_POINT_SMOOTH);
        EXPECT_GT(batches[0], 100);
        EXPECT_EQ(batches[1], c.fog ? batches[0] : 1);
        size_t differing = 0, lit = 0;
        for (size_t i = 0; i < pictures[0].size(); i += 4) {
            differing += !std::equal(&pictures[0][i], &pictures[0][i + 3], &pictures[1][i]);
            lit += pictures[0][i] > 0;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(lit, 1000u);
    }
    blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

TEST_F(SkyTest, StarsShowAtEveryCameraDistanceAndBodiesCoverThem) {
    Stars = {StarToward(0, 0, -1, 0)}; // straight ahead of the camera
    StarCount = 1;
    const int c = test::kWindowSize / 2;
    auto lit = [&] {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (test::BackPixel(c + dx, c + dy)[0] > 100)
                    return true;
        return false;
    };
    for (double d : {1e3, 1e20}) {
        SCOPED_TRACE(d);
        test::LookAt(0, 0, d, 0, 0, 0, d / 1000, d * 4); // 2 far near stays within floats
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        DrawStars();
        glFinish();
        EXPECT_TRUE(lit());
        // A body between the camera and the star, drawn after it with the depth test on.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        DrawPlainSphere(0, 0, 0, d / 10, static_cast<int32_t>(0xFF0000FFu));
        glDisable(GL_DEPTH_TEST);
        glFinish();
        EXPECT_EQ(test::BackPixel(c, c), (std::array<int, 3>{255, 0, 0}));
    }
}

TEST_F(SkyTest, PlainSphereOfRadiusDistancePassesThroughTheSpacecraft) {
    const double p[3] = {3e5, -4e5, 1.2e6};
    const double r = std::hypot(p[0], p[1], p[2]);
    const auto prims = test::Capture(3e6, [&] { DrawPlainSphere(p[0], p[1], p[2], r, -1); });
    double nearest = 1e30;
    for (const test::Primitive &q : prims)
        for (const auto &v : q.v) {
            EXPECT_NEAR(std::hypot(v.x - p[0], v.y - p[1], v.z - p[2]), r, r * 1e-5);
            nearest = std::min(nearest, std::hypot(v.x, v.y, v.z));
        }
    EXPECT_LT(nearest, r * 0.05); // the vertices of the band nearest the origin
}

TEST_F(SkyTest, BodyGridLinesByStepAndNoGridFarAway) {
    Earth.X = Earth.Y = Earth.Z = 0;
    Earth.TiltX = Earth.TiltY = Earth.RotationAngle = 0;
    Earth.EquatorialRadius = Earth.PolarRadius = 1000;
    TerrainMode = 0;
    LiftUnit = 0;
    FrameDistance = 10000;
    struct Case {
        int32_t step;
        size_t strips;
    } cases[] = {{90, 1 + 4}, {30, 5 + 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        GridStep = c.step;
        DeleteLists(Earth.GridList);
        const auto prims = test::Capture(2000, [] { DrawBodyGrid(Earth); });
        EXPECT_EQ(test::Strips(prims, 1e-3).size(), c.strips);
        for (const test::Primitive &p : prims)
            for (const auto &v : p.v)
                EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 1000, 0.1);
    }
    FrameDistance = 48 * 1000;
    EXPECT_TRUE(test::Capture(2000, [] { DrawBodyGrid(Earth); }).empty());
    DeleteLists(Earth.GridList);
}

TEST_F(SkyTest, SensorPyramidReachesEightAltitudes) {
    const auto savedViews = Views;
    const int32_t follow = MainView.Follow, phase = FlightPhase, sensor = CurrentSensor;
    MainView.Follow = FollowOnboard;
    FlightPhase = 4;
    CurrentSensor = 0;
    if (Views.empty())
        Views.resize(1);
    Views[0].FieldOfView = 90, Views[0].Width = 200, Views[0].Height = 100;
    ReferenceBody = CodeEarth;
    for (double altitude : {1000.0, 0.0}) {
        SCOPED_TRACE(altitude);
        Earth.Altitude = altitude;
        const auto prims = test::Capture(1e4, [] { DrawSensorFrustum(); });
        if (altitude == 0) {
            EXPECT_TRUE(prims.empty());
            continue;
        }
        double far = 0, halfWidth = 0, halfHeight = 0;
        for (const test::Primitive &p : prims)
            for (const auto &v : p.v) {
                far = std::max(far, v.z);
                halfWidth = std::max(halfWidth, std::fabs(v.x));
                halfHeight = std::max(halfHeight, std::fabs(v.y));
            }
        EXPECT_NEAR(far, 8 * altitude, 0.5);
        EXPECT_NEAR(halfWidth, 8 * altitude, 0.5); // tan 45°
        EXPECT_NEAR(halfHeight, 4 * altitude, 0.5);
    }
    Views = savedViews;
    MainView.Follow = follow, FlightPhase = phase, CurrentSensor = sensor;
}

} // namespace
} // namespace tarvo
