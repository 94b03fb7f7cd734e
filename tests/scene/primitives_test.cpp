// Drawing primitives read back through GL feedback: where degree loops start and end, tick
// circles, rings, axes, the main plane, the limb band, the light; and the window-graphics
// primitives on a picture box.
// The toolkit before the X11 headers of the GL window, whose macros clash with its names.
#include "platform/toolkit/picture_box.h"

#include "scene_gl.h"

#include "frame/redraw.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/simulation.h"

namespace tarvo {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr int32_t kRed = static_cast<int32_t>(0xFF0000FFu);
constexpr int32_t kClearGreen = static_cast<int32_t>(0x0000FF00u);

double Deg(double d) {
    return d * kPiD / 180;
}

std::vector<std::vector<test::FeedbackVertex>> LineStrips(const std::vector<test::Primitive> &p) {
    return test::Strips(p, 1e-3);
}

class Primitives : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        MarkerSize = 7;
        PlaneTilt = PlaneNode = 0;
    }
    void TearDown() override {
        MarkerSize = saved[0];
        PlaneTilt = saved[1];
        PlaneNode = saved[2];
        FrameDistance = saved[3];
        CameraTarget = savedTarget;
        TerrainMode = savedTerrain;
    }
    double saved[4] = {MarkerSize, PlaneTilt, PlaneNode, FrameDistance};
    ScenePoint savedTarget = CameraTarget;
    uint8_t savedTerrain = TerrainMode;
};

// A step that divides 360 closes the circle; any other leaves the last segment out. DrawCircle
// starts on +y, the tick circle on +x.
TEST_F(Primitives, DegreeLoopsEndAtTheLastWholeStep) {
    struct Case {
        int32_t step;
        double lastDegree;
        bool closed;
    } cases[] = {
        {7, 357, false}, {10, 360, true}, {1, 360, true}, {90, 360, true}, {100, 300, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        const auto strips = LineStrips(test::Capture(200, [&] { DrawCircle(100, c.step, kRed); }));
        ASSERT_EQ(strips.size(), 1u);
        const auto &s = strips[0];
        EXPECT_EQ(s.size(), static_cast<size_t>(360 / c.step + 1));
        EXPECT_NEAR(s.front().x, 0, 1e-3);
        EXPECT_NEAR(s.front().y, 100, 1e-3);
        EXPECT_NEAR(s.back().x, 100 * std::sin(Deg(c.lastDegree)), 1e-3);
        EXPECT_NEAR(s.back().y, 100 * std::cos(Deg(c.lastDegree)), 1e-3);
        const bool closed = std::hypot(s.back().x - s.front().x, s.back().y - s.front().y) < 1e-3;
        EXPECT_EQ(closed, c.closed);
        EXPECT_TRUE(test::SameColour(s.back().rgba, test::Rgba(kRed)));
    }
}

// A step below 1 (outside what callers pass) is drawn as 1 instead of never ending.
TEST_F(Primitives, StepBelowOneEnds) {
    for (int32_t step : {0, -5}) {
        const auto strips = LineStrips(test::Capture(200, [&] {
            DrawCircle(100, step, kRed);
            DrawWireSphere(100, 90, step, kRed);
        }));
        ASSERT_FALSE(strips.empty());
        EXPECT_EQ(strips[0].size(), 361u) << step;
    }
}

// Ticks run from the radius in to 95 % of it when the inner radius is 0, and the caller's
// variable then holds 95; a given inner radius is kept; a tick step of 0 draws no ticks.
TEST_F(Primitives, TickCircle) {
    struct Case {
        double inner, innerAfter;
        int32_t tickStep;
        int ticks;
    } cases[] = {{0, 95, 90, 4}, {80, 80, 45, 8}, {0, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tickStep);
        double inner = c.inner;
        const auto prims =
            test::Capture(200, [&] { DrawTickCircle(100, 10, inner, c.tickStep, kRed); });
        EXPECT_EQ(inner, c.innerAfter);
        std::vector<test::Primitive> segments;
        for (const auto &p : prims)
            if (p.kind == test::Primitive::Line)
                segments.push_back(p);
        ASSERT_EQ(segments.size(), static_cast<size_t>(36 + c.ticks));
        EXPECT_NEAR(segments[0].v[0].x, 100, 1e-3); // the circle starts on +x
        EXPECT_NEAR(segments[0].v[0].y, 0, 1e-3);
        for (int k = 0; k < c.ticks; ++k) {
            const auto &t = segments[36 + k].v;
            const double a = Deg(k * c.tickStep);
            EXPECT_NEAR(t[0].x, 100 * std::cos(a), 1e-3);
            EXPECT_NEAR(t[0].y, 100 * std::sin(a), 1e-3);
            EXPECT_NEAR(t[1].x, c.innerAfter * std::cos(a), 1e-3);
            EXPECT_NEAR(t[1].y, c.innerAfter * std::sin(a), 1e-3);
        }
    }
}

// Inner >= outer draws nothing; inner 0 is a full disc with the inner colour at its centre and
// the outer colour at its edge.
TEST_F(Primitives, GlowRings) {
    for (double inner : {50.0, 60.0}) {
        EXPECT_TRUE(test::Capture(200, [&] {
                        DrawGlowRing(0, 0, 0, inner, 50, 10, kRed, kClearGreen, false);
                        DrawRing(inner, 50, 10, kRed, kClearGreen);
                    }).empty());
    }
    const auto prims =
        test::Capture(200, [&] { DrawGlowRing(20, 10, 0, 0, 50, 10, kRed, kClearGreen, false); });
    ASSERT_FALSE(prims.empty());
    bool centreSeen = false;
    for (const auto &p : prims) {
        ASSERT_EQ(p.kind, test::Primitive::Polygon);
        for (const auto &v : p.v) {
            const double r = std::hypot(v.x - 20, v.y - 10);
            if (r < 1e-3) {
                centreSeen = true;
                EXPECT_TRUE(test::SameColour(v.rgba, test::Rgba(kRed)));
            } else {
                EXPECT_NEAR(r, 50, 1e-3);
                EXPECT_TRUE(test::SameColour(v.rgba, test::Rgba(kClearGreen)));
            }
        }
    }
    EXPECT_TRUE(centreSeen);
}

// Axes are at least three marker sizes long; a longer length is kept.
TEST_F(Primitives, AxesLength) {
    struct Case {
        double length, drawn;
    } cases[] = {{0, 21}, {10, 21}, {50, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        const auto strips =
            LineStrips(test::Capture(200, [&] { DrawAxes(5, 6, 7, c.length, kRed); }));
        ASSERT_EQ(strips.size(), 3u);
        const double ends[3][3] = {{5 + c.drawn, 6, 7}, {5, 6 + c.drawn, 7}, {5, 6, 7 + c.drawn}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(strips[i][0].x, 5, 1e-3);
            EXPECT_NEAR(strips[i][1].x, ends[i][0], 1e-3);
            EXPECT_NEAR(strips[i][1].y, ends[i][1], 1e-3);
            EXPECT_NEAR(strips[i][1].z, ends[i][2], 1e-3);
        }
    }
}

// Within a hundred radii the body's own axes are added to the scene axes.
TEST_F(Primitives, BodyAxesNearTheBody) {
    BodyRecord b;
    b.X = 10;
    b.EquatorialRadius = 1;
    b.Diameter = 2;
    struct Case {
        double distance;
        size_t lines;
    } cases[] = {{100, 6}, {101, 3}};
    for (const Case &c : cases) {
        FrameDistance = c.distance;
        const auto strips = LineStrips(test::Capture(50, [&] { DrawBodyAxes(b, false); }));
        EXPECT_EQ(strips.size(), c.lines) << c.distance;
    }
}

// The main plane: a plane circle lies in it at its radius, starting on the plane's second axis;
// a projection ends in it, along its normal.
TEST_F(Primitives, MainPlane) {
    PlaneTilt = 23.44;
    PlaneNode = 40;
    const double a = Deg(PlaneTilt), b = Deg(PlaneNode);
    const double e1[3] = {std::cos(b), std::sin(b), 0};
    const double e2[3] = {-std::sin(b) * std::cos(a), std::cos(b) * std::cos(a), std::sin(a)};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double c[3] = {10, -20, 5};
    auto offPlane = [&](const test::FeedbackVertex &v) {
        return (v.x - c[0]) * n[0] + (v.y - c[1]) * n[1] + (v.z - c[2]) * n[2];
    };
    const auto strips =
        LineStrips(test::Capture(200, [&] { DrawPlaneCircle(c[0], c[1], c[2], 80, 30, kRed); }));
    ASSERT_EQ(strips.size(), 1u);
    for (const auto &v : strips[0]) {
        EXPECT_NEAR(offPlane(v), 0, 1e-2);
        EXPECT_NEAR(
            std::sqrt(std::pow(v.x - c[0], 2) + std::pow(v.y - c[1], 2) + std::pow(v.z - c[2], 2)),
            80, 1e-2);
    }
    EXPECT_NEAR(strips[0][0].x, c[0] + 80 * e2[0], 1e-2);
    EXPECT_NEAR(strips[0][0].y, c[1] + 80 * e2[1], 1e-2);
    EXPECT_NEAR(strips[0][0].z, c[2] + 80 * e2[2], 1e-2);

    const auto proj = LineStrips(
        test::Capture(200, [&] { DrawPlaneProjection(60, 30, 70, c[0], c[1], c[2], kRed); }));
    ASSERT_EQ(proj.size(), 1u);
    const auto &p = proj[0][1];
    EXPECT_NEAR(offPlane(p), 0, 1e-2);
    const double d[3] = {60 - p.x, 30 - p.y, 70 - p.z};
    const double along = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), std::abs(along), 1e-2);
}

// The limb band lies on the cone around its direction between the two distances; it is
// flattened along a tilted polar axis only while the bodies are ellipsoids.
TEST_F(Primitives, LimbRing) {
    const double half = Deg(30);
    struct Case {
        uint8_t terrain;
        double dx, dy, dz;
    } cases[] = {{0, 0, 0, 1}, {0, 1, 1, 0}, {0, -0.3, 0.2, -0.9}, {0, 0.5, -0.5, 0.7}};
    for (const Case &c : cases) {
        TerrainMode = c.terrain;
        const double len = std::sqrt(c.dx * c.dx + c.dy * c.dy + c.dz * c.dz);
        const auto prims = test::Capture(200, [&] {
            DrawLimbRing(1, 2, 3, 0.4, 0, 0.5, c.dx, c.dy, c.dz, half, 50, 100, 10, kRed,
                         kClearGreen);
        });
        ASSERT_FALSE(prims.empty());
        for (const auto &p : prims)
            for (const auto &v : p.v) {
                const double rx = v.x - 1, ry = v.y - 2, rz = v.z - 3;
                const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
                const double cosAngle = (rx * c.dx + ry * c.dy + rz * c.dz) / (r * len);
                EXPECT_NEAR(cosAngle, std::cos(half), 1e-4);
                EXPECT_TRUE(std::abs(r - 50) < 1e-2 || std::abs(r - 100) < 1e-2) << r;
            }
    }
    // Flattened: with an untilted axis the band along +x keeps x, y and halves z.
    TerrainMode = 1;
    const auto prims = test::Capture(200, [&] {
        DrawLimbRing(0, 0, 0, 0, 0, 0.5, 1, 0, 0, half, 50, 100, 10, kRed, kClearGreen);
    });
    double maxZ = 0;
    for (const auto &p : prims)
        for (const auto &v : p.v)
            maxZ = std::max(maxZ, std::abs(v.z));
    EXPECT_NEAR(maxZ, 0.5 * 100 * std::sin(half), 1e-2);
    EXPECT_TRUE(test::Capture(200, [&] {
                    DrawLimbRing(0, 0, 0, 0, 0, 1, 0, 0, 1, half, 100, 100, 10, kRed, kRed);
                }).empty());
}

// The wire sphere: parallels every grid step but none at the poles, meridians pole to pole.
TEST_F(Primitives, WireSphere) {
    const auto strips = LineStrips(test::Capture(200, [&] { DrawWireSphere(100, 10, 30, kRed); }));
    // Parallels at -60, -30, 0, 30, 60; meridians at 0, 30 ... 330.
    ASSERT_EQ(strips.size(), 5u + 12u);
    for (const auto &s : strips)
        for (const auto &v : s)
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 100, 1e-2);
    EXPECT_NEAR(strips[0][0].z, -100 * std::sin(Deg(60)), 1e-2);
    EXPECT_NEAR(strips[5].front().z, -100, 1e-2);
    EXPECT_NEAR(strips[5].back().z, 100, 1e-2);
}

// The light: a point source at the given place, grey levels.
TEST_F(Primitives, Light) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetLight(1, 2, 3, 0.3, 2);
    GLfloat ambient[4], diffuse[4], position[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FLOAT_EQ(ambient[1], 0.3f);
    EXPECT_FLOAT_EQ(diffuse[2], 2.0f);
    EXPECT_FLOAT_EQ(position[0], 1);
    EXPECT_FLOAT_EQ(position[3], 1);
    SetAmbientLight(0.1);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(ambient[0], 0.1f);
    EXPECT_FLOAT_EQ(diffuse[0], 2.0f);
}

// Window graphics: the scene point (x, y) at pixel (ox + s x, oy - s y); a body's disc filled
// and outlined, at least one pixel wide; a circle at a scene point.
TEST_F(Primitives, WindowGraphics) {
    PictureBox box;
    box.resize(200, 200);
    box.SetScaleMode(ScalePixels);
    box.SetBackColor(0);
    box.Cls();
    box.SetFillStyle(0);
    GdiSurface = &box;
    FrameDistance = 0.5;          // pixels per metre
    CameraTarget = {100, 100, 0}; // the scene origin's pixel
    const int32_t fill = 0x0000FF, border = 0x00FF00;
    BodyRecord b;
    b.X = 40;
    b.Y = 40;                // pixel (120, 80)
    b.EquatorialRadius = 39; // radius Int(0.5 x 39 + 1) = 20
    DrawBodyGDI(b, fill, border);
    EXPECT_EQ(box.Point(110, 72), fill);
    EXPECT_EQ(box.Point(120 + 20, 80), border);
    EXPECT_EQ(box.Point(120 + 23, 80), 0);

    BodyRecord tiny;
    tiny.X = -100; // pixel (50, 100)
    tiny.EquatorialRadius = 0.01;
    DrawBodyGDI(tiny, fill, border);
    EXPECT_EQ(box.Point(51, 100), border);

    box.SetFillStyle(1);                  // transparent: the caller chooses the fill
    DrawCircleGDI(0, -100, 40, 0xFF00FF); // pixel (100, 150), radius 20
    EXPECT_EQ(box.Point(120, 150), 0xFF00FF);
    EXPECT_EQ(box.Point(100, 150), 0);
    GdiSurface = nullptr;
    DrawCircleGDI(0, 0, 40, 0xFF00FF); // no surface: nothing, no crash
}

} // namespace
} // namespace tarvo
