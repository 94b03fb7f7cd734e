// The gravity field display: the zone's sample disc and log colours, the sunk grid, the vectors
// with their length cap, and where the Earth's disks start.
#include "../render/recorded_primitives.h"
#include "scene_gl.h"

#include "frame/redraw.h"
#include "scene/gravity_field.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {
namespace {

using test::Recorder;

// The Earth alone at the origin; the other bodies far away and without mass.
class GravityDisplay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::SceneWindow::Get().Use());
        // Each body is saved before it is cleared and moved, in the order of `all`; TearDown pairs
        // the copies with the bodies by index, so both must walk the same list.
        for (BodyRecord *b : all)
            saved.push_back(*b), *b = BodyRecord{}, b->X = 1e15;
        // The loop above has also sent the Earth out to 1e15, so it is reset once more to stand at
        // the origin.
        Earth = BodyRecord{};
        Earth.GM = 3.986e14, Earth.EquatorialRadius = 6378137;
        savedField = GravityField, savedMode = GravityMode, savedScale = GravityScale;
        savedTools = RenderTools, savedExt = RenderToolsExt;
        savedPhase = FlightPhase, savedBrake = BrakeValue;
        // Unit scale and an untilted plane let the tests below compare lengths directly and take z
        // as the direction in which the grid sinks.
        GravityScale = 1;
        PlaneTilt = PlaneNode = 0;
    }
    void TearDown() override {
        for (size_t i = 0; i < all.size(); ++i)
            *all[i] = saved[i];
        GravityField = savedField, GravityMode = savedMode, GravityScale = savedScale;
        RenderTools = savedTools, RenderToolsExt = savedExt;
        FlightPhase = savedPhase, BrakeValue = savedBrake;
    }
    // The position in this list is the only link between a body and its copy in `saved`.
    std::vector<BodyRecord *> all = {&Sun,    &Mercury, &Venus,   &Earth, &Mars, &Jupiter,
                                     &Saturn, &Uranus,  &Neptune, &Pluto, &Moon};
    std::vector<BodyRecord> saved;
    int32_t savedField = 0, savedTools = 0, savedExt = 0, savedPhase = 0;
    double savedBrake = 0;
    uint8_t savedMode = 0;
    double savedScale = 1;
};

// Compares all four channels, each within 1e-6, since the recorded colours have been through
// float.
bool Same(const RecordedVertex &v, const ColorQuad &c) {
    return std::abs(v.r - c.red) < 1e-6 && std::abs(v.g - c.green) < 1e-6 &&
           std::abs(v.b - c.blue) < 1e-6 && std::abs(v.a - c.alpha) < 1e-6;
}

TEST_F(GravityDisplay, ZoneDiscRowsAndColours) {
    GravityField = FieldFlags::GravityZone;
    // Mode 0 sums no body, so every sample has zero gravity and the disc takes the single colour
    // ZoneColour(0).
    GravityMode = 0;
    const double e = 5000;
    Recorder r;
    DrawGravityField(e, 0, 0, 0);
    const auto strips = r.Of(GL_QUAD_STRIP);
    ASSERT_EQ(strips.size(), 101u);
    // A row with M columns on either side of the middle has 2M + 1 columns and two vertices in
    // each: M = 50 gives 202 vertices, M = 7 gives 30.
    EXPECT_EQ(strips[50]->second.size(), 2u * 101); // row 0: M = 50
    EXPECT_EQ(strips[0]->second.size(), 2u * 15);   // row -50: M = 7
    EXPECT_EQ(strips[100]->second.size(), 2u * 15);
    // The second vertex of each pair lies on the next row, so the last strip ends past the extent:
    // 51 * 5000 / 50 = 5100.
    EXPECT_NEAR(strips[100]->second[1].y, 51 * e / 50, 1e-3); // row 50 reaches row 51
    ColorQuad c1[1];
    c1[0] = ZoneColour(0);
    for (const auto *s : strips)
        for (const RecordedVertex &v : s->second)
            ASSERT_TRUE(Same(v, c1[0])); // no gravity: c1 everywhere

    // The even entries of q are the colours at 0.01, 0.1, 1 and 10 m/s²; the odd ones are the
    // differences that lead from one colour to the next.
    ColorQuad q[7];
    GradientSteps3(ColorGravityZone10mm, ColorGravityZone100mm, ColorGravityZone1m,
                   ColorGravityZone10m, q);
    struct Case {
        double g;
        ColorQuad expected;
    };
    // The scale is logarithmic: sqrt(0.1) is 10^-0.5, halfway between 0.1 and 1, hence q[2] plus
    // half of the step q[3].
    const ColorQuad mid{q[2].red + 0.5f * q[3].red, q[2].green + 0.5f * q[3].green,
                        q[2].blue + 0.5f * q[3].blue, q[2].alpha + 0.5f * q[3].alpha};
    // Values beyond either end keep the end colour: 500 is drawn like 10, and 0.001 like 0.01.
    for (const Case &c : {Case{1, q[4]}, Case{10, q[6]}, Case{500, q[6]}, Case{0.01, q[0]},
                          Case{0.001, q[0]}, Case{std::sqrt(0.1), mid}}) {
        const ColorQuad z = ZoneColour(c.g);
        EXPECT_NEAR(z.red, c.expected.red, 1e-5) << c.g;
        EXPECT_NEAR(z.green, c.expected.green, 1e-5) << c.g;
        EXPECT_NEAR(z.alpha, c.expected.alpha, 1e-5) << c.g;
    }
    EXPECT_EQ(DiscColumns(0, 50), 50);
    EXPECT_EQ(DiscColumns(50, 50), 7);
}

TEST_F(GravityDisplay, GridFarAndHighSinksWithGravity) {
    GravityField = FieldFlags::GravityGrid | FieldFlags::FieldDistance | FieldFlags::FieldDensity;
    GravityMode = 1;
    const double e = 1e8; // doubled by "Far"
    Recorder r;
    DrawGravityField(e, 0, 0, 0);
    const auto lines = r.Of(GL_LINE_STRIP);
    ASSERT_EQ(lines.size(), 402u); // 201 each way
    // The 403 nodes run from k = -201 to 201, so node k is at index k + 201 and k = 100 is vertex
    // 301.
    ASSERT_EQ(lines[100]->second.size(), 403u);
    // A node sinks along -z by g·e' (e' = 2e), here at the middle of the line along U.
    const RecordedVertex &v = lines[100]->second[301]; // k = 100: x = 100·2e/200 = e
    // Gravity is taken at the flat node, at distance e, not at the sunk one: about 0.0399 m/s²,
    // which over 2e = 2e8 sinks the node by about 7.97e6 m.
    const double g = Earth.GM / (e * e);
    EXPECT_NEAR(v.x, e, 1e-6 * e);
    EXPECT_NEAR(v.z, -g * 2 * e, 1e-6 * g * e);
}

TEST_F(GravityDisplay, VectorsGrowThenCapAndHighUsesK2) {
    // Factor times gravity is the drawn length. It grows in proportion up to 0.02 m/s² and then
    // stays put: 0.01 gives 5, while 0.02 and 0.04 both give 10, the factor falling from 500 to
    // 250.
    EXPECT_DOUBLE_EQ(GravityVectorFactor(0.02, 5, 100) * 0.02, 0.02 * 5 * 100);
    EXPECT_DOUBLE_EQ(GravityVectorFactor(0.04, 5, 100) * 0.04, 0.02 * 5 * 100);
    EXPECT_DOUBLE_EQ(GravityVectorFactor(0.01, 5, 100) * 0.01, 0.01 * 5 * 100);

    GravityField = FieldFlags::GravityVector | FieldFlags::FieldDensity;
    GravityMode = 1;
    // Even at the rim, about 2.24e7 m from the centre, gravity is near 0.8 m/s², so every vector
    // has the capped length 0.02 * 2 * e = 8e5 m.
    const double e = 2e7; // a disc 1e7 m above the centre: every sample well above 0.02 m/s²
    Recorder r;
    DrawGravityField(e, 0, 0, 1e7);
    const auto lines = r.Of(GL_LINES);
    ASSERT_EQ(lines.size(), 101u); // N = 50 rows each way
    for (const auto *l : lines)
        for (size_t i = 0; i + 1 < l->second.size(); i += 2) {
            // Vertices come in pairs, the foot at the sample and then the tip; the tip must lie
            // farther from the Earth's centre, with 1 m allowed for rounding.
            const RecordedVertex &p = l->second[i], &t = l->second[i + 1];
            const double len = std::hypot(t.x - p.x, t.y - p.y, t.z - p.z);
            ASSERT_NEAR(len, 0.02 * 2 * e, 1e-6 * e);
            ASSERT_GT(std::hypot(t.x, t.y, t.z) + 1, std::hypot(p.x, p.y, p.z)); // away
        }
}

// The smallest distance from the body's centre of what the disks draw, seen in a square of
// half size `half` around it.
double DiskInnerRadius(const BodyRecord &body = Earth, double half = 1e8) {
    GLfloat buffer[1 << 16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The view is centred on the body, so window positions turn directly into offsets from its
    // centre. `half` must exceed the radius sought, or the inner edge is clipped away.
    glOrtho(body.X - half, body.X + half, body.Y - half, body.Y + half, -1e9, 1e9);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The buffer has to be given before feedback mode is entered. On overflow glRenderMode returns
    // a negative count, the loop below reads nothing and the result stays at 1e30, which fails the
    // caller's comparison.
    glFeedbackBuffer(sizeof buffer / sizeof buffer[0], GL_2D, buffer);
    glRenderMode(GL_FEEDBACK);
    DrawGravityField(1, 0, 0, 0);
    const int n = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double inner = 1e30;
    for (int i = 0; i < n;) {
        const int token = static_cast<int>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN) {
            i += token == GL_POINT_TOKEN ? 2 : token == GL_PASS_THROUGH_TOKEN ? 1 : 4;
            continue;
        }
        const int count = static_cast<int>(buffer[i++]);
        for (int k = 0; k < count; ++k, i += 2) {
            // Maps the window back to metres from the centre: three quarters across a view with
            // half = 1e8 gives 0.75 * 2e8 - 1e8 = 5e7.
            const double x = (buffer[i] - viewport[0]) / viewport[2] * 2 * half - half;
            const double y = (buffer[i + 1] - viewport[1]) / viewport[3] * 2 * half - half;
            inner = std::min(inner, std::hypot(x, y));
        }
    }
    return inner;
}

TEST_F(GravityDisplay, EarthDiskStartsAtTheSurfaceOrTheIonosphere) {
    GravityField = FieldFlags::GravityDisk;
    const double R = Earth.EquatorialRadius, pixel = 2e8 / 256;
    struct Case {
        bool ranges, ionosphere;
        double inner;
    };
    for (const Case &c :
         {Case{true, false, R}, Case{true, true, R + 500000}, Case{false, true, R}}) {
        RenderTools = c.ranges ? ToolFlags::Ranges : 0;
        RenderToolsExt = c.ionosphere ? ToolFlagsExt::Ionosphere : 0;
        EXPECT_NEAR(DiskInnerRadius(), c.inner, 2 * pixel) << c.ranges << c.ionosphere;
    }
    // These values go by body code and not by the records: Pluto has no mass in this fixture, yet
    // has a surface gravity.
    EXPECT_DOUBLE_EQ(SurfaceGravity(CodeEarth), 9.80665);
    EXPECT_DOUBLE_EQ(SurfaceGravity(CodePluto), 0.658);
}

// During a hover descent (phase 5) on the Moon or Mars the body's disks leave room for the
// braking height, set in the setup (positive) or worked out by the engine (kept negative).
TEST_F(GravityDisplay, MoonAndMarsDisksStartAtTheBrakingHeightDuringTheDescent) {
    GravityField = FieldFlags::GravityDisk;
    // Takes the Earth's own disks out of the view, which would otherwise lie over those of the
    // body at the origin.
    Earth.X = 1e15;
    Moon.GM = 4.9048695e12, Moon.EquatorialRadius = 1737400;
    Mars.GM = 4.282837e13, Mars.EquatorialRadius = 3396200;
    struct Case {
        const char *what;
        BodyRecord *body;
        bool ranges, brakingBit;
        int32_t phase;
        double surfaceSpeed, brake;
        bool widened;
    };
    const double nan = std::nan("");
    // Each unwidened case changes one condition: the phase, the surface speed, Ranges, a missing
    // value or, for the Moon alone, the BrakingDistance bit.
    const Case cases[] = {
        {"Moon, set height", &Moon, true, true, 5, 10, 300000, true},
        {"Moon, engine's own distance", &Moon, true, true, 5, 10, -300000, true},
        {"Moon, braking started", &Moon, true, true, 6, 10, 300000, false},
        {"Moon, box off", &Moon, true, false, 5, 10, 300000, false},
        {"Moon, landed", &Moon, true, true, 5, 0, 300000, false},
        {"Moon, ranges off", &Moon, false, true, 5, 10, 300000, false},
        {"Moon, no value", &Moon, true, true, 5, 10, nan, false},
        {"Mars, box not consulted", &Mars, true, false, 5, 10, 500000, true},
        {"Mars, ascent", &Mars, true, true, 4, 10, 500000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both bodies are parked far off and only the one under test is brought back, so no other
        // disk can set the smallest radius.
        Moon.X = Moon.Y = Mars.X = Mars.Y = 1e15;
        c.body->X = c.body->Y = 0;
        Moon.SurfSpeed = Mars.SurfSpeed = 0;
        c.body->SurfSpeed = c.surfaceSpeed;
        RenderTools = ToolFlags::Planets | (c.ranges ? ToolFlags::Ranges : 0);
        RenderToolsExt = c.brakingBit ? ToolFlagsExt::BrakingDistance : 0;
        FlightPhase = c.phase;
        BrakeValue = c.brake;
        // The view scales with the body to keep the tolerance below the widening: for the Moon two
        // pixels are about 68 km against 300 km, for Mars about 133 km against 500 km.
        const double half = 2.5 * c.body->EquatorialRadius, pixel = 2 * half / 256;
        const double inner = c.body->EquatorialRadius + (c.widened ? std::fabs(c.brake) : 0);
        EXPECT_NEAR(DiskInnerRadius(*c.body, half), inner, 2 * pixel);
        // The distance itself ignores phase, speed and options: it drops the sign and turns NaN
        // into 0, even where the disks are not widened.
        EXPECT_EQ(AbsoluteBrakingDistance(), std::isnan(c.brake) ? 0 : std::fabs(c.brake));
    }
}

} // namespace
} // namespace tarvo
