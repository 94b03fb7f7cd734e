// The measurement ruler's bookkeeping and texts, and the spacecraft label.
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/images.h"
#include "render_gl.h"
#include "scene/selection_overlay.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace tarvo {
namespace {

// TakeMeasurePick edits the three ruler entries in place. Entry 0 is the vertex, and each row
// gives the entries before a pick, the object picked, the one selected before it, and the entries
// expected after.
TEST(MeasurePickTest, RulerEntriesFollowTheCtrlPicks) {
    // A default ObjectRef marks an empty entry. The four moons share a kind and differ only in
    // their index, so a comparison by kind alone would fail the rows.
    const ObjectRef none{}, craft{ObjectSpacecraft, 0}, a{ObjectMoon, 0}, b{ObjectMoon, 1},
        c{ObjectMoon, 2}, d{ObjectMoon, 3};
    struct Case {
        const char *what;
        std::array<ObjectRef, 3> before;
        ObjectRef selected, previous;
        std::array<ObjectRef, 3> after;
    };
    const Case cases[] = {
        {"first pick measures from the spacecraft", {none, none, none}, a, none, {craft, a, none}},
        {"first pick measures from the one selected before",
         {none, none, none},
         b,
         a,
         {a, b, none}},
        {"the spacecraft alone starts nothing",
         {none, none, none},
         craft,
         none,
         {none, none, none}},
        {"second entry", {a, none, none}, b, none, {a, b, none}},
        {"third entry", {a, b, none}, c, none, {a, b, c}},
        {"not the vertex again as third", {a, b, none}, a, none, {a, b, none}},
        {"the vertex changes nothing", {a, b, c}, a, none, {a, b, c}},
        {"the second drops the third", {a, b, c}, b, none, {a, b, none}},
        {"the third moves into the second", {a, b, c}, c, none, {a, c, none}},
        {"another replaces the third", {a, b, c}, d, none, {a, b, d}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The rows are const and the call changes its argument, so each row works on its own copy
        // and no pick carries over to the next row.
        std::array<ObjectRef, 3> m = k.before;
        TakeMeasurePick(m, k.selected, k.previous);
        EXPECT_EQ(m, k.after);
    }
}

// Course and arc between two points on a sphere as GeodSolve gives them; false without it.
bool GeodSolve(double lat1, double lon1, double lat2, double lon2, double radius, double &azimuth,
               double &arc) {
    char command[256];
    // The sphere is passed as an ellipsoid of the given radius with flattening 0, and -i asks for
    // the inverse problem, from two points to course and distance. Error output is dropped, so a
    // missing tool shows up only as no output.
    std::snprintf(command, sizeof command,
                  "echo %.9f %.9f %.9f %.9f | GeodSolve -i -e %.3f 0 -f -p 9 2>/dev/null", lat1,
                  lon1, lat2, lon2, radius);
    FILE *p = popen(command, "r");
    if (!p)
        return false;
    char line[512] = {};
    // popen starts a shell and so succeeds even when the tool is absent; an empty read is what
    // reveals that. The result is kept so that the pipe is closed on either path.
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    if (!read)
        return false;
    std::istringstream in(line);
    double v[8] = {};
    for (double &x : v)
        in >> x;
    // In the full output the first three numbers are latitude, longitude and azimuth at the first
    // point, and the eighth is the arc in degrees.
    azimuth = v[2];
    arc = v[7];
    // The stream has failed if fewer than eight numbers could be read, so a short or garbled line
    // also counts as no answer.
    return static_cast<bool>(in);
}

TEST(MeasureTextTest, OnTheSurfaceDistanceBearingAndElevation) {
    const double R = 6371000, deg = M_PI / 180;
    BodyRecord sphere;
    // The derived fields are filled by hand and must agree with the radii: the squares of both
    // radii, 1 for zero eccentricity, and a tilt cosine of 1 for an upright axis.
    sphere.EquatorialRadius = sphere.PolarRadius = R;
    sphere.A2 = sphere.B2 = R * R;
    sphere.OneMinusE2 = 1;
    sphere.TiltCos = 1;
    struct Case {
        double lat0, lon0, lat1, lon1; // degrees
    };
    // The second pair runs due north, giving bearing 000.0 and elevation -0.5 for an arc of 1
    // degree; the third crosses the 180 degree meridian.
    for (const Case &c : {Case{10, 20, 30, 50}, Case{0, 0, 1, 0}, Case{-40, 170, -35, -175}}) {
        SCOPED_TRACE(testing::Message() << c.lat1 << " " << c.lon1);
        std::array<double, 3> p0{}, p1{};
        GeodeticToCartesian2(sphere, c.lat0 * deg, c.lon0 * deg, 0, p0[0], p0[1], p0[2]);
        GeodeticToCartesian2(sphere, c.lat1 * deg, c.lon1 * deg, 0, p1[0], p1[1], p1[2]);
        double azimuth = 0, arc = 0;
        if (!GeodSolve(c.lat0, c.lon0, c.lat1, c.lon1, R, azimuth, arc))
            GTEST_SKIP() << "needs GeodSolve (geographiclib-tools)";
        const std::string text = MeasureText(sphere, p0, p1, true);
        // Carriage return and backspace separate distance, bearing and elevation, hence the steps
        // of 2 below. If the first separator is missing, first + 1 wraps to 0 and the second
        // search fails too, so one assertion covers both.
        const size_t first = text.find("\r\x08"), second = text.find("\r\x08", first + 1);
        ASSERT_NE(second, std::string::npos) << text;
        const std::string bearing = text.substr(first + 2, second - first - 2);
        const std::string elevation = text.substr(second + 2);
        // GeodSolve gives azimuths from -180 to 180 while the label counts from 0 to 360: -90
        // becomes 270.
        if (azimuth < 0)
            azimuth += 360;
        char want[32];
        // Zero padding to five characters keeps three digits before the point, so 7.25 degrees
        // would start with 007.
        std::snprintf(want, sizeof want, "%05.1f\xC2\xBA", azimuth);
        EXPECT_EQ(bearing, want);
        // A chord leaves the horizontal at half the arc below it.
        EXPECT_NEAR(std::stod(elevation), -arc / 2, 0.051) << elevation;
        // Without the surface only the distance.
        EXPECT_EQ(MeasureText(sphere, p0, p1, false), text.substr(0, first));
    }
}

TEST(SpacecraftLabelTest, StageTagAloneWithoutExtraInformation) {
    const int32_t savedTools = RenderTools, savedStage = CurrentStage, savedNumber = StageNumber;
    RenderTools &= ~ToolFlags::InfoLabel;
    BodyRecord body;
    // The last pair shows that the tag comes from StageNumber, not from CurrentStage, which is 3
    // there.
    for (auto [stage, tag] : {std::pair{0, "S"}, {1, "H"}, {3, "2"}}) {
        CurrentStage = stage;
        StageNumber = 2;
        EXPECT_EQ(SpacecraftLabelText(body, false, "0.00"), tag);
    }
    RenderTools |= ToolFlags::InfoLabel;
    // CurrentStage is still 3 from the last pass of the loop, so the text has to start with the
    // tag 2.
    const std::string extra = SpacecraftLabelText(body, false, "0.00");
    EXPECT_EQ(extra.rfind("2  ", 0), 0u);
    EXPECT_NE(extra.find("\x08\r    "), std::string::npos); // the altitude on a second line
    RenderTools = savedTools;
    CurrentStage = savedStage;
    StageNumber = savedNumber;
}

// The cursor picture at the selected spacecraft, drawn at pixel (100, 100) of a pixel frame.
class CursorGL : public testing::Test {
protected:
    void SetUp() override {
        MAIN_VIEW_GL_OR_FAIL(gl_);
        glViewport(0, 0, MainView.Width, MainView.Height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, MainView.Width, 0, MainView.Height, 1, -1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves the model origin to the pixel that CursorDrawn reads back.
        glTranslatef(100, 100, 0);
        glDisable(GL_DEPTH_TEST);
        glReadBuffer(GL_BACK);
        // Nine equal pixels, so the test does not depend on which of them lands on the pixel read.
        std::array<uint32_t, 9> green{};
        green.fill(0xFF00FF00u);
        CursorImage.List =
            BuildMarkerList(reinterpret_cast<const int32_t *>(green.data()), 3, 3, -1, -1);
        RenderTools &= ~ToolFlags::HiddenPoints;
        Selected = {ObjectSpacecraft, 0};
        ClearMeasureRefs();
    }
    void TearDown() override {
        DeleteImage(CursorImage);
        HideCursor = savedHide_;
        RenderTools = savedTools_;
        Picking = 0;
        Selected = {};
        CursorShown = false;
    }
    // Draws one frame, as a pick or as a normal render, and tells whether the cursor reached the
    // probe pixel. CursorShown is left as the drawing set it, which lets one call affect the next.
    bool CursorDrawn(bool picking) {
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Picking = picking ? -1 : 0;
        DrawnObject = {};
        DrawSelection(Earth);
        Picking = 0;
        glFinish();
        std::array<uint8_t, 4> px{};
        glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px[1] == 255;
    }
    test::MainViewGL gl_;
    bool savedHide_ = HideCursor;
    int32_t savedTools_ = RenderTools;
};

// The steps form one sequence and their order matters, since CursorShown carries over from draw to
// draw.
TEST_F(CursorGL, HiddenByTheTimerShownAgainByThePick) {
    HideCursor = false;
    CursorShown = false;
    EXPECT_TRUE(CursorDrawn(false)); // the option off: always shown
    HideCursor = true;
    EXPECT_TRUE(CursorDrawn(true)); // the pick render shows it
    EXPECT_TRUE(CursorDrawn(false));
    CursorShown = false; // the Cursor timer fired
    EXPECT_FALSE(CursorDrawn(false));
    EXPECT_TRUE(CursorDrawn(true)); // the next pick
    // With nothing selected even a pick draws no cursor, and CursorShown must end up false.
    Selected = {};
    EXPECT_FALSE(CursorDrawn(true));
    EXPECT_FALSE(CursorShown);
}

} // namespace
} // namespace tarvo
