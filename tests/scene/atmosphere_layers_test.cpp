// The atmosphere layers and the wind on a synthetic weather grid: which levels each layer
// choice draws and with what alpha, the quantity colours at the ends of their ramps, "Current",
// heights below sea level, the wind vectors' colour, direction and rise, and the label rules.
#include "../render/recorded_primitives.h"
#include "../render/render_gl.h"
#include "../render/scene_fixture.h"

#include "common/coordinate_format.h"
#include "common/quantity_format.h"
#include "frame/redraw.h"
#include "render/body_textures.h"
#include "scene/atmosphere_layers.h"
#include "scene/body_frames.h"
#include "scene/wind.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/weather_grid.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <set>

namespace tarvo {
namespace {

using test::Recorder;

constexpr double kPi = std::numbers::pi;

// n levels 1000 m apart (level k at k·1000 m), 5 °C, 50 % humidity, calm.
void MakeGrid(int n) {
    // The values fall by 40 from 1000, so 20 levels end at 1000 - 760 = 240.
    std::vector<float> levels;
    for (int k = 0; k < n; ++k)
        levels.push_back(1000.0f - 40 * k);
    SizeWeatherGrid(levels);
    // k runs up to and including n: level 0 is stored besides the n levels passed to
    // SizeWeatherGrid. Rows are whole degrees from pole to pole, 181 of them, and columns are 360
    // whole degrees of longitude.
    for (int k = 0; k <= n; ++k)
        for (int r = 0; r <= 180; ++r)
            for (int c = 0; c < 360; ++c) {
                const size_t i = GridOffset(k, r, c);
                Weather.Hgt[i] = 1000.0f * k;
                Weather.Tmp[i] = 278.15f;
                Weather.Rh[i] = 50;
            }
    // Called last, when the heights of the whole grid are in place.
    BuildLevelIndex();
}

// Gives one value to a whole level, not to a single cell, so a test may sample any row and column
// of it. The level index is not rebuilt.
void SetCell(std::vector<float> &field, int level, float value) {
    for (int r = 0; r <= 180; ++r)
        for (int c = 0; c < 360; ++c)
            field[GridOffset(level, r, c)] = value;
}

// Fixture that loads the scene, replaces the global settings and ramp colours with known ones, and
// builds a grid of 20 levels. Tests may change these globals freely, as TearDown puts them back by
// position in the two arrays; an entry added to one side must be added to the other in the same
// place.
class AtmosphereGrid : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            GTEST_SKIP() << "needs an X display with GL (xcb platform)";
        scene.Load();
        saved = {AtmosphereStyle, AtmosphereLayer, GravityField};
        colours = {ColorAtmosphereTempN50, ColorAtmosphereTempP0, ColorAtmosphereTempP30,
                   ColorAtmosphereWind5,   ColorAtmosphereWind15, ColorAtmosphereWind125};
        // Opaque, distinct colours at the ends and the middle of the ramps.
        ColorAtmosphereTempN50 = static_cast<int32_t>(0xFFFF0000u);
        ColorAtmosphereTempP0 = static_cast<int32_t>(0xFF00FF00u);
        ColorAtmosphereTempP30 = static_cast<int32_t>(0xFF0000FFu);
        ColorAtmosphereWind5 = static_cast<int32_t>(0xFF000000u);
        ColorAtmosphereWind15 = static_cast<int32_t>(0xFF0000FFu);
        ColorAtmosphereWind125 = static_cast<int32_t>(0xFFFFFFFFu);
        // Zero selects the "Low" choice of levels. The FieldDensity flag selects the dense one,
        // used by one case below.
        GravityField = 0;
        MakeGrid(20);
    }
    void TearDown() override {
        // The lists are deleted here while the GL context still exists, since the members are
        // destroyed only after TearDown.
        DeleteLists(Earth.LayerList);
        DeleteLists(Earth.LayerFlatList);
        ClearAtmosphericModel();
        AtmosphereStyle = saved[0], AtmosphereLayer = saved[1], GravityField = saved[2];
        ColorAtmosphereTempN50 = colours[0], ColorAtmosphereTempP0 = colours[1],
        ColorAtmosphereTempP30 = colours[2], ColorAtmosphereWind5 = colours[3],
        ColorAtmosphereWind15 = colours[4], ColorAtmosphereWind125 = colours[5];
    }
    // The flat sheets drawn from a fresh list: each sheet's level (its height / 1000) and the
    // alpha of its first vertex.
    std::vector<std::pair<int, float>> FlatSheets() {
        // Without a list to replay, the draw has to compile one from the settings the test has
        // just changed.
        DeleteLists(Earth.LayerFlatList);
        Recorder r;
        DrawAtmosphereLayersFlat();
        std::vector<std::pair<int, float>> sheets;
        const auto strips = r.Of(GL_QUAD_STRIP);
        // A sheet is 180 strips, one between each two neighbouring rows of the 181, so every 180th
        // strip starts a new sheet. MakeGrid puts level k at 1000k metres, which lets the height
        // be turned back into the level.
        for (size_t i = 0; i < strips.size(); i += 180)
            sheets.push_back({static_cast<int>(std::lround(strips[i]->second[0].z / 1000)),
                              strips[i]->second[0].a});
        return sheets;
    }

    // Declared before the scene on purpose: members are built in order and destroyed in reverse,
    // so the context outlives the scene.
    test::MainViewGL gl{200, 150};
    test::SceneFixture scene;
    std::array<int32_t, 3> saved{};
    std::array<int32_t, 6> colours{};
};

TEST_F(AtmosphereGrid, LevelChoicesAndAlphaFactors) {
    struct Case {
        int levels, layer;
        bool high;
        int32_t style;
        std::vector<int> expected;
    };
    // Layer -3 is "All layers", -1 "Default", and zero or more a single level. With 20 levels
    // "Low" takes every fifth, 1, 6, 11 and 16. "Default" gives level 1 for the temperature but
    // several levels for the humidity. Two quantities at level 4 make two sheets at the same
    // height, hence {4, 4}.
    const Case cases[] = {
        {5, 7, false, LayerFlags::LayerTemp, {1}},
        {20, -3, false, LayerFlags::LayerTemp, {1, 6, 11, 16}},
        {20, -1, false, LayerFlags::LayerTemp, {1}},
        {20, -1, false, LayerFlags::LayerHumidity, {1, 6, 11, 16}},
        {20, -1, true, LayerFlags::LayerHumidity, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {20, 4, false, LayerFlags::LayerTemp | LayerFlags::LayerWind, {4, 4}},
        {20, 0, false, LayerFlags::LayerTemp, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.levels << " layer " << c.layer << " style " << c.style);
        // The level count differs between cases, so the grid is built again for each.
        MakeGrid(c.levels);
        AtmosphereLayer = c.layer;
        AtmosphereStyle = c.style;
        GravityField = c.high ? FieldFlags::FieldDensity : 0;
        std::vector<int> levels;
        for (const auto &s : FlatSheets())
            levels.push_back(s.first);
        EXPECT_EQ(levels, c.expected);
    }
    // The last case asked for level 0, so the replacement of 7 has to be repeated on its own below
    // to be seen.
    EXPECT_EQ(AtmosphereLayer, 0); // 7 with 5 levels was replaced by "Default" (-1) when drawn
    MakeGrid(5);
    AtmosphereLayer = 7;
    AtmosphereStyle = LayerFlags::LayerTemp;
    FlatSheets();
    EXPECT_EQ(AtmosphereLayer, -1);

    // "All layers", "Low", 20 levels: the temperature's alpha falls with the level.
    MakeGrid(20);
    // The style is still the temperature and GravityField still 0 from the steps above.
    AtmosphereLayer = -3;
    const auto sheets = FlatSheets();
    // These are the squares of 1, 0.75, 0.5 and 0.25, which fit (21 - level) / 20: level 6 gives
    // 0.75 and so 0.5625, level 16 gives 0.25 and so 0.0625.
    const float alpha[] = {1, 0.5625f, 0.25f, 0.0625f};
    ASSERT_EQ(sheets.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(sheets[i].second, alpha[i], 1e-6) << i;
}

TEST_F(AtmosphereGrid, QuantityColoursAtTheEndsOfTheirRamps) {
    // A step larger than the number of levels means that a single level is drawn, because stepping
    // on from it passes the end of the grid. The colour functions take the step since their alpha
    // depends on it.
    const int L = GridRecordCount, one = L + 1;
    auto temperature = [&](float kelvin) {
        SetCell(Weather.Tmp, 1, kelvin);
        return TemperatureColour(1, 90, 0, one);
    };
    struct Temp {
        float kelvin;
        int32_t colour;
    };
    // At level 1 the three colours are met at 5 °C, 35 °C and -45 °C. 350 K and 150 K lie beyond
    // the ends and must keep the end colour, not run past it.
    for (const Temp &t :
         {Temp{278.15f, ColorAtmosphereTempP0}, Temp{308.15f, ColorAtmosphereTempP30},
          Temp{350, ColorAtmosphereTempP30}, Temp{228.15f, ColorAtmosphereTempN50},
          Temp{150, ColorAtmosphereTempN50}}) {
        ColorQuad expected;
        ColorToRGBA(t.colour, expected);
        const ColorQuad c = temperature(t.kelvin);
        EXPECT_NEAR(c.red, expected.red, 1e-5) << t.kelvin;
        EXPECT_NEAR(c.green, expected.green, 1e-5) << t.kelvin;
        EXPECT_NEAR(c.blue, expected.blue, 1e-5) << t.kelvin;
    }

    struct Humidity {
        float percent;
        int step;
        float alpha;
    };
    AtmosphereStyle = LayerFlags::LayerHumidity;
    // For a single level the alpha fits (percent - 50) / 50 with a cap of 0.9: 95 % gives 45 / 50
    // = 0.9, and 100 % stays there. With several levels the sheets overlap and get fainter, down
    // to 0.1 at a step of 1.
    for (const Humidity &h :
         {Humidity{50, one, 0}, Humidity{95, one, 0.9f}, Humidity{100, one, 0.9f},
          Humidity{100, 5, 50.0f / 150}, Humidity{100, 1, 0.1f}}) {
        SetCell(Weather.Rh, 1, h.percent);
        EXPECT_NEAR(HumidityColour(1, 90, 0, h.step).alpha, h.alpha, 1e-6) << h.percent;
    }

    ColorQuad w5, w15, w125;
    ColorToRGBA(ColorAtmosphereWind5, w5);
    ColorToRGBA(ColorAtmosphereWind15, w15);
    ColorToRGBA(ColorAtmosphereWind125, w125);
    struct Speed {
        float u, v;
        float blue;
    };
    // The speed is the length of (u, v): 6 and 8 make 10 m/s, halfway between 5 and 15, so the
    // blue is the mean of the two. Speeds below 5 or above 125 keep the end colour.
    for (const Speed &s : {Speed{3, 0, w5.blue}, Speed{0, 5, w5.blue}, Speed{0, 125, w125.blue},
                           Speed{200, 0, w125.blue}, Speed{6, 8, (w5.blue + w15.blue) / 2}}) {
        SetCell(Weather.Ugrd, 1, s.u);
        SetCell(Weather.Vgrd, 1, s.v);
        EXPECT_NEAR(WindSpeedColour(1, 90, 0, one).blue, s.blue, 1e-6) << s.u << " " << s.v;
    }
    // A vector of exactly 10 m/s takes the next colour, unlike the sheet's halfway blend.
    EXPECT_EQ(WindVectorColour(10), ColorAtmosphereWind15);
    EXPECT_EQ(WindVectorColour(9.99), ColorAtmosphereWind5);
}

TEST_F(AtmosphereGrid, NothingWithoutAModelOrFarFromTheEarth) {
    AtmosphereStyle = LayerFlags::LayerHumidity;
    AtmosphereLayer = -2;
    // A real list is put here so that the draw has something to delete; the zero expected below
    // shows that it did.
    Earth.LayerList = static_cast<int32_t>(glGenLists(1));
    // A surface speed of 0 stands for being far from the Earth, where "Current" (-2) has no level
    // to show.
    Earth.SurfSpeed = 0;
    {
        // The inner block ends this recorder before FlatSheets starts its own.
        Recorder r;
        DrawAtmosphereLayers();
        EXPECT_TRUE(r.primitives.empty());
        EXPECT_EQ(Earth.LayerList, 0);
    }
    // Near the Earth "Current" shows the level at the spacecraft (400 km: above the top).
    Earth.SurfSpeed = 7000;
    LastCurrentLayer = 0;
    // Above the top the choice stops at level 19 of 20. The alpha is 0 because the grid's humidity
    // is 50 %, the foot of the humidity ramp; the sheet is still drawn.
    EXPECT_EQ(FlatSheets(), (std::vector<std::pair<int, float>>{{19, 0}}));
    EXPECT_EQ(LastCurrentLayer, 19);

    ClearAtmosphericModel();
    DeleteLists(Earth.LayerFlatList);
    // "Default" does not depend on the spacecraft, so the empty result can only come from the
    // cleared model.
    AtmosphereLayer = -1;
    Recorder r;
    DrawAtmosphereLayers();
    DrawAtmosphereLayersFlat();
    EXPECT_TRUE(r.primitives.empty());
    EXPECT_EQ(Earth.LayerList, 0);
    EXPECT_EQ(Earth.LayerFlatList, 0);
}

TEST_F(AtmosphereGrid, BelowSeaLevelIsDrawnAtZero) {
    // Moves the whole of level 1 to 50 m below sea level. The sheet must then lie at height 0, not
    // at -50.
    SetCell(Weather.Hgt, 1, -50);
    AtmosphereLayer = 1;
    AtmosphereStyle = LayerFlags::LayerHumidity;
    DeleteLists(Earth.LayerFlatList);
    Recorder r;
    DrawAtmosphereLayersFlat();
    for (const auto *s : r.Of(GL_QUAD_STRIP))
        for (const RecordedVertex &v : s->second)
            ASSERT_EQ(v.z, 0);
}

TEST(WindRules, DirectionsSpacingsAndWrap) {
    struct Direction {
        double u, v, theta;
    };
    // The angle runs from +v towards +u within 0 to 2π, so u = -3 gives 3π/2 and not -π/2. Calm
    // air has no direction and gets π by rule.
    for (const Direction &d : {Direction{0, 0, kPi}, Direction{0, 3, 0}, Direction{3, 0, kPi / 2},
                               Direction{0, -3, kPi}, Direction{-3, 0, 3 * kPi / 2}})
        EXPECT_NEAR(WindDirection(d.u, d.v), d.theta, 1e-12) << d.u << " " << d.v;
    struct Spacing {
        double distance;
        int32_t degrees;
    };
    // Each limit belongs to the wider spacing: exactly 1500000 already gives 2 degrees and exactly
    // 3000000 gives 5.
    for (const Spacing &s :
         {Spacing{1499999, 1}, Spacing{1500000, 2}, Spacing{2999999, 2}, Spacing{3000000, 5}})
        EXPECT_EQ(WindLabelSpacing(s.distance), s.degrees) << s.distance;
    // Columns wrap at 360, so the shorter way round counts: 181 to 0 is 360 - 181 = 179.
    EXPECT_EQ(ColumnDistance(359, 0), 1);
    EXPECT_EQ(ColumnDistance(0, 359), 1);
    EXPECT_EQ(ColumnDistance(181, 0), 179);
    // Meridians close up towards the poles, so the reach grows from 5 at the equator (row 90) to
    // 90 at the pole rows. With a spacing of 5, row 1 is treated like a pole as well.
    EXPECT_EQ(WindLabelReach(0, 1), 90);
    EXPECT_EQ(WindLabelReach(180, 1), 90);
    EXPECT_EQ(WindLabelReach(90, 1), 5);
    EXPECT_EQ(WindLabelReach(1, 5), 90);
}

// The "Relative speed" option (checked while RelativeSpeed is 0) labels the wind as Mach or
// kph, unchecked as a plain speed; the direction follows on a second line.
TEST(WindRules, LabelSpeedFollowsTheRelativeSpeedOption) {
    const int16_t saved = RelativeSpeed;
    const double speed = 400; // above Mach 1, so the two formats differ
    RelativeSpeed = 0;
    EXPECT_EQ(WindLabel(speed, kPi / 2), FormatMachOrSpeed(speed, "0") + "\x08\x0D\x08" +
                                             FormatAngle(kPi / 2, "00.0º", false));
    RelativeSpeed = -1;
    EXPECT_EQ(WindLabel(speed, kPi / 2),
              FormatSpeed(speed, "0") + "\x08\x0D\x08" + FormatAngle(kPi / 2, "00.0º", false));
    // Guards the two checks above: if both formats gave the same text, they would pass whichever
    // one the label used.
    EXPECT_NE(FormatSpeed(speed, "0"), FormatMachOrSpeed(speed, "0"));
    RelativeSpeed = saved;
}

TEST_F(AtmosphereGrid, WindVectorsRiseWithTheAirAndAreNotWidenedAtThePoles) {
    // Rising air (pressure falling with time), an east wind of 10 m/s and a north wind of 1.
    SetCell(Weather.Vvel, 3, -2);
    SetCell(Weather.Ugrd, 3, 10);
    SetCell(Weather.Vgrd, 3, 1);
    const double w = VerticalWind(3, 0, 0);
    // The checks below compare the rise with w and scale their tolerance by it, so they mean
    // something only when w is above zero.
    ASSERT_GT(w, 0);
    for (bool flat : {true, false}) {
        Recorder r;
        // Keeps changes to the matrix during compiling from reaching the next pass of the loop.
        glPushMatrix();
        CompileWindVectors(flat, 3, GridRecordCount + 1);
        glPopMatrix();
        const auto lines = r.Of(GL_LINES);
        ASSERT_EQ(lines.size(), 1u);
        const auto &v = lines[0]->second;
        // Two vertices for every one of the 181 x 360 cells, calm or not, which makes the index
        // arithmetic below possible.
        ASSERT_EQ(v.size(), 2u * 181 * 360);
        // Row 90, longitude 0: start and end of its vector.
        const size_t at = 2 * (90 * 360 + 180);
        const RecordedVertex &start = v[at], &end = v[at + 1];
        // A vector fades from opaque at its start to clear at its end, which shows the way the
        // wind blows.
        EXPECT_EQ(start.a, 1);
        EXPECT_EQ(end.a, 0);
        // On the flat map height is z, so the rise can be checked as 5566 times w. On the globe up
        // means away from the centre, so the distances from the origin are compared instead.
        if (flat)
            EXPECT_NEAR(end.z - start.z, 5566 * w, 1e-3 * 5566 * w);
        else
            EXPECT_GT(std::hypot(end.x, end.y, end.z), std::hypot(start.x, start.y, start.z));
        if (!flat) {
            // The north pole (row 0, longitude -180): the end lies at λ + K1·u, not divided.
            const double k1 = 0.0174532925199433 / 20;
            double x = 0, y = 0, z = 0;
            glBegin(GL_POINTS);
            BodyGeoVertex(Earth, kPi / 2 + k1 * 1, -kPi + k1 * 10, 3000 + 5566 * w, x, y, z);
            glEnd();
            // v[1] is the end of the very first vector, at row 0 and the first column. A tolerance
            // of 1 m leaves room for single precision at the size of the Earth.
            EXPECT_NEAR(v[1].x, x, 1);
            EXPECT_NEAR(v[1].y, y, 1);
            EXPECT_NEAR(v[1].z, z, 1);
        }
    }
}

// Bitmaps drawn in feedback mode: how many glyphs the labels put on screen.
int LabelBitmaps(int32_t level, int32_t step) {
    static std::vector<GLfloat> buffer(1 << 20);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The projection spans the whole flat map in radians and a wide range of heights, because
    // labels outside the clip volume would leave nothing in the feedback buffer.
    glOrtho(-kPi, kPi, -kPi / 2, kPi / 2, -1e6, 1e6);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // GL requires the buffer to be set before feedback mode is entered. GL_2D stores two values
    // per vertex, which fixes the token sizes used below.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    DrawWindLabels(true, level, step);
    // Going back to render mode returns the number of values written. It is negative if the buffer
    // overflowed; the loop then does not run and the count is 0.
    const int n = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    int bitmaps = 0;
    for (int i = 0; i < n;) {
        const int token = static_cast<int>(buffer[static_cast<size_t>(i)]);
        if (token == GL_BITMAP_TOKEN)
            ++bitmaps, i += 3;
        else if (token == GL_PASS_THROUGH_TOKEN || token == GL_POINT_TOKEN)
            i += token == GL_POINT_TOKEN ? 3 : 2;
        else if (token == GL_POLYGON_TOKEN)
            i += 2 + 2 * static_cast<int>(buffer[static_cast<size_t>(i + 1)]);
        else
            i += 5;
    }
    return bitmaps;
}

TEST_F(AtmosphereGrid, LabelsOnlyForOneLevelAndANearCamera) {
    AtmosphereStyle = LayerFlags::LayerWindVector | LayerFlags::LayerWindVectorLabels;
    // The fixture does not keep FrameDistance, so this test saves and restores it.
    const double saved = FrameDistance;
    struct Case {
        double distance;
        int step;
        bool drawn;
    };
    // The camera limit is exclusive: 5999999 still draws labels, 6000000 does not. A step of 5
    // stands for several levels and draws none even from near by.
    for (const Case &c :
         {Case{1e6, GridRecordCount + 1, true}, Case{5999999, GridRecordCount + 1, true},
          Case{6e6, GridRecordCount + 1, false}, Case{1e6, 5, false}}) {
        FrameDistance = c.distance;
        EXPECT_EQ(LabelBitmaps(3, c.step) > 0, c.drawn) << c.distance << " " << c.step;
    }
    // The label flag alone is not enough: without the vectors themselves no label is drawn, even
    // for one level and a near camera.
    AtmosphereStyle = LayerFlags::LayerWindVectorLabels;
    FrameDistance = 1e6;
    EXPECT_EQ(LabelBitmaps(3, GridRecordCount + 1), 0);
    FrameDistance = saved;
}

} // namespace
} // namespace tarvo
