// The texts that the scene drawers put at their points, read back from the back buffer with a
// 16 px font on a green band: the axes' letters, the degree numbers of the compass and of its
// grid (which hide behind a body like the grid's lines), labels that share a place stacked a
// line apart, a place under the vehicle lifted clear of it, and the launch labels drawn as one
// family as each alone.
#include "pixel_box.h"
#include "render_gl.h"

#include "engine/snapshots.h"
#include "frame/globe_objects.h"
#include "platform/toolkit/colour.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/labels.h"
#include "render/models.h"
#include "scene/flight_paths.h"
#include "scene/instruments.h"
#include "scene/places.h"
#include "scene/point_labels.h"
#include "scene/primitives.h"
#include "scene/selection_overlay.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace tarvo {
namespace {

constexpr int32_t kRed = static_cast<int32_t>(0xFF0000FFu);

// A 320 x 240 view in a window-pixel frame (z -1 near, 1 far) with the main GL font made of
// 16 px Liberation Sans, white on green, in the bitmap mode; lines are drawn in red, so the
// green channel shows the labels alone.
class SceneLabels : public testing::Test {
protected:
    void SetUp() override {
        MAIN_VIEW_GL_OR_FAIL(gl_);
        FontTextures = false;
        QFont face(QStringLiteral("Liberation Sans"));
        face.setPixelSize(16);
        MainGLFont = GLFont{};
        MainGLFont.BackColor = static_cast<int32_t>(0xFF00FF00u);
        BuildFont(MainGLFont, face, RGB(255, 255, 255));
        ASSERT_NE(MainGLFont.ListBase, 0);
        RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
        RenderToolsExt = 0;
        MarkerSize = 7;
        FrameHeight = MainView.Height;
        FramePixelMatrix = MainView.PixelMatrix;
        PixelFrame();
        Clear();
    }
    void TearDown() override {
        DeleteFont(MainGLFont);
        MainGLFont = savedFont_;
        FontTextures = savedTextures_;
        RenderTools = savedTools_;
        RenderToolsExt = savedExt_;
        MarkerSize = savedMarkerSize_;
    }
    static void PixelFrame() {
        glViewport(0, 0, MainView.Width, MainView.Height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, MainView.Width, 0, MainView.Height, 1, -1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }
    static void Clear() {
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A body's depth over the window pixels (x0, y0) - (x1, y1), at z 0 of the pixel frame.
    static void BodyOver(float x0, float y0, float x1, float y1) {
        glPushMatrix();
        glLoadIdentity();
        glColor3f(0.2f, 0.2f, 0.2f);
        glEnable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3f(x0, y0, 0);
        glVertex3f(x1, y0, 0);
        glVertex3f(x1, y1, 0);
        glVertex3f(x0, y1, 0);
        glEnd();
        glDisable(GL_DEPTH_TEST);
        glPopMatrix();
    }
    // The green pixels of the back buffer, one byte a pixel, rows from the bottom.
    static std::vector<uint8_t> GreenMask() {
        glFinish();
        const int w = MainView.Width, h = MainView.Height;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), mask(static_cast<size_t>(w) * h);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = px[i * 4 + 1] > 128 ? 1 : 0;
        return mask;
    }
    // {min x, max x, min y, max y} of the green pixels within (x0, y0) - (x1, y1); max x -1 for
    // none.
    static std::array<int, 4> GreenIn(int x0, int y0, int x1, int y1) {
        const std::vector<uint8_t> mask = GreenMask();
        const int w = MainView.Width, h = MainView.Height;
        std::array<int, 4> box{999999, -1, 999999, -1};
        for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x)
                if (mask[static_cast<size_t>(y) * w + x]) {
                    box[0] = std::min(box[0], x), box[1] = std::max(box[1], x);
                    box[2] = std::min(box[2], y), box[3] = std::max(box[3], y);
                }
        return box;
    }
    // The band of a one-line label whose text starts dx right of (x, y), as DrawText3D puts it:
    // from x + dx, as wide as the framed text, centred 3 pixels above the point.
    static void ExpectLabelAt(const std::array<int, 4> &box, const std::string &text, double x,
                              double y, int dx) {
        ASSERT_NE(box[1], -1) << "no label";
        EXPECT_NEAR(box[0], x + dx, 1.5);
        EXPECT_NEAR(box[1] - box[0] + 1, TextWidthGL(text, MainGLFont) + 3, 1.5);
        EXPECT_NEAR((box[2] + box[3]) / 2.0, y + 3, 1.5);
    }

    test::MainViewGL gl_{320, 240};
    const GLFont savedFont_ = MainGLFont;
    const bool savedTextures_ = FontTextures;
    const int32_t savedTools_ = RenderTools, savedExt_ = RenderToolsExt;
    const double savedMarkerSize_ = MarkerSize;
};

// Each axis ends in its letter: the labels of the frame are exactly those of "X", "Y" and "Z"
// written at the three ends.
TEST_F(SceneLabels, AxesWriteTheirLettersAtTheEndsOfTheirLines) {
    glTranslated(150, 120, 0);
    // z drawn down and to the left, so that its end has a place of its own in the window.
    const GLdouble slant[16] = {1, 0, 0, 0, 0, 1, 0, 0, -0.7, -0.7, 0.001, 0, 0, 0, 0, 1};
    glMultMatrixd(slant);
    DrawAxes(0, 0, 0, 80, kRed);
    const std::vector<uint8_t> axes = GreenMask();
    ASSERT_NE(std::count(axes.begin(), axes.end(), 1), 0);

    struct End {
        const char *letter;
        double x, y;
    };
    const End ends[] = {{"X", 230, 120}, {"Y", 150, 200}, {"Z", 150 - 56, 120 - 56}};
    for (const End &e : ends) {
        SCOPED_TRACE(e.letter);
        ExpectLabelAt(GreenIn(static_cast<int>(e.x) - 4, static_cast<int>(e.y) - 12,
                              static_cast<int>(e.x) + 30, static_cast<int>(e.y) + 18),
                      e.letter, e.x, e.y, 0);
    }
    Clear();
    glLoadIdentity();
    for (const End &e : ends)
        DrawText3D(e.letter, e.x, e.y, 0, 0, -3, 0, -1);
    EXPECT_TRUE(GreenMask() == axes);
}

// The degree numbers stand at every step of the circle; those of the background grid hide
// behind a body (here over the left half, in front of the circle), the disk's are drawn over
// everything.
TEST_F(SceneLabels, DegreeNumbersAroundTheCircleAndTheGridsHideBehindABody) {
    const double cx = 170, cy = 120, r = 90;
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        Clear();
        BodyOver(0, 0, 160, 240);
        glLoadIdentity();
        glTranslated(cx, cy, 0.5);
        DrawDegreeLabels(r, 45, kRed, hidden);
        for (int a = 0; a < 360; a += 45) {
            SCOPED_TRACE(a);
            const double x = cx + r * std::cos(a * std::numbers::pi / 180);
            const double y = cy + r * std::sin(a * std::numbers::pi / 180);
            const auto box = GreenIn(static_cast<int>(x) + 3, static_cast<int>(y) - 8,
                                     static_cast<int>(x) + 45, static_cast<int>(y) + 14);
            if (hidden && x < 160) {
                EXPECT_EQ(box[1], -1);
                continue;
            }
            // 0º alone at its place: no 360º written over it.
            ExpectLabelAt(box, std::to_string(a) + "\xC2\xBA", x, y, 7);
        }
    }
}

// The compass's background grid at infinity, seen along its 0º direction in a frustum of the
// main view's depth range: its numbers show where the sky is behind them and not where a body
// stands in front.
TEST_F(SceneLabels, CompassGridNumbersHideBehindABody) {
    const int32_t savedList = CompassGridList, savedGrid = ColorCompassGrid,
                  savedCircle = ColorCompassCircle;
    const double savedTilt = PlaneTilt, savedNode = PlaneNode;
    const ScenePoint savedTarget = CameraTarget;
    CompassGridList = 0;
    ColorCompassGrid = ColorCompassCircle = kRed;
    PlaneTilt = PlaneNode = 0;
    CameraTarget = {0, 0, 0};
    RenderToolsExt = ToolFlagsExt::CompassGrid;
    for (const bool body : {false, true}) {
        SCOPED_TRACE(body);
        PixelFrame();
        Clear();
        if (body)
            BodyOver(200, 0, 320, 240);
        // The main view's own projection, its depth range out to 3e12 m.
        MainView.FieldOfView = 45;
        MainView.Distance = 3e6;
        ResizeView(MainView);
        glMatrixMode(GL_MODELVIEW);
        // Looking along +x with +z up: scene +y is to the left.
        const GLdouble look[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        glLoadMatrixd(look);
        // Where the numbers of 0º, 10º (left) and 350º (right) stand.
        const int degrees[] = {0, 10, 350};
        std::array<std::array<double, 3>, 3> at{};
        for (size_t i = 0; i < at.size(); ++i) {
            const double r = degrees[i] * std::numbers::pi / 180;
            at[i] = test::ProjectPoint(1e30 * std::cos(r), 1e30 * std::sin(r), 0);
        }
        DrawCompass(Earth);
        for (size_t i = 0; i < at.size(); ++i) {
            const int a = degrees[i];
            SCOPED_TRACE(a);
            const double x = at[i][0], y = at[i][1];
            const auto box = GreenIn(static_cast<int>(x) + 3, static_cast<int>(y) - 8,
                                     static_cast<int>(x) + 45, static_cast<int>(y) + 14);
            if (body && x > 200)
                EXPECT_EQ(box[1], -1);
            else
                ExpectLabelAt(box, std::to_string(a) + "\xC2\xBA", x, y, 7);
        }
    }
    PixelFrame();
    if (CompassGridList != 0)
        glDeleteLists(static_cast<GLuint>(CompassGridList), 1);
    CompassGridList = savedList;
    ColorCompassGrid = savedGrid;
    ColorCompassCircle = savedCircle;
    PlaneTilt = savedTilt, PlaneNode = savedNode;
    CameraTarget = savedTarget;
}

TEST_F(SceneLabels, StackedLabelsGoUpALineUntilTheirPlaceIsFree) {
    const int32_t line = MainGLFont.LineHeight;
    const LabelOffset first{7, -3};
    auto up = [&](int lines) { return LabelOffset{7, -3 - lines * line}; };
    auto same = [](LabelOffset a, LabelOffset b) { return a.dx == b.dx && a.dy == b.dy; };
    {
        SCOPED_TRACE("three at one point, then one beside them");
        LabelStack stack;
        EXPECT_TRUE(same(stack.Place("Sound speed", 100, 100, 0), first));
        EXPECT_TRUE(same(stack.Place("Mach 3.49", 100, 100, 0), up(1)));
        EXPECT_TRUE(same(stack.Place("0:26", 100, 100, 0), up(2)));
        EXPECT_TRUE(same(stack.Place("Apogee", 250, 40, 0), first));
        // A line below the first: the two bands touch, both stay readable.
        EXPECT_TRUE(same(stack.Place("Perigee", 100, 100 - line, 0), first));
        EXPECT_TRUE(same(LinesUp(2), up(2)));
    }
    {
        SCOPED_TRACE("a two-line label, its second line below the point");
        LabelStack stack;
        stack.Place("1  0.00kph\r0.00m", 100, 100, 0);
        EXPECT_TRUE(same(stack.Place("Lift off", 100, 100, 0), up(1)));
    }
    {
        SCOPED_TRACE("a place kept for another drawer's label");
        LabelStack stack;
        stack.Reserve("Launch", 100, 100, first);
        EXPECT_TRUE(same(stack.Place("Lift off", 100, 100, 0), up(1)));
        // Nothing to keep for an empty text, nothing placed for one.
        LabelStack empty;
        empty.Reserve("", 100, 100, first);
        EXPECT_TRUE(same(empty.Place("", 100, 100, 0), first));
        EXPECT_TRUE(same(empty.Place("Lift off", 100, 100, 0), first));
    }
}

// Snapshots of one time step share their point: their labels stand in a column, each on its own
// line; a snapshot just below the vehicle keeps its label clear of the stage label.
TEST_F(SceneLabels, SnapshotLabelsOfOnePlaceStandOneAboveTheOther) {
    const std::vector<Snapshot> savedSnapshots = Snapshots;
    const int32_t savedCount = SnapshotCount;
    const BodyRecord savedEarth = Earth;
    const double savedFrameDistance = FrameDistance;
    Earth = BodyRecord{};
    Earth.Code = CodeEarth;
    FrameDistance = 1e9;
    auto at = [](const char *name, double x, double y) {
        Snapshot s;
        s.Name = name;
        s.Vehicle.X = x;
        s.Vehicle.Y = y;
        return s;
    };
    const int32_t line = MainGLFont.LineHeight;
    // The band of the snapshot labels right of their point (the markers left of it).
    auto band = [&](double x, double y) {
        return GreenIn(static_cast<int>(x) + 5, static_cast<int>(y) - 4 * line,
                       static_cast<int>(x) + 120, static_cast<int>(y) + 5 * line);
    };
    RenderTools =
        savedTools_ & ~(ToolFlags::HiddenPoints | ToolFlags::Launch | ToolFlags::StageInfo);
    {
        SCOPED_TRACE("three at one point");
        Snapshots = {at("Stage 2 engines off", 230, 150)};
        SnapshotCount = 1;
        DrawSnapshotLabels(CodeEarth);
        const auto one = band(230, 150);
        ASSERT_NE(one[1], -1);
        Clear();
        Snapshots.push_back(at("Mach 3.49", 230, 150));
        Snapshots.push_back(at("Sound speed", 230, 150));
        SnapshotCount = 3;
        DrawSnapshotLabels(CodeEarth);
        const auto three = band(230, 150);
        // The first stays on its line, the others above it, one line each.
        EXPECT_EQ(three[0], one[0]);
        EXPECT_EQ(three[2], one[2]);
        EXPECT_NEAR(three[3] - three[2] + 1, 3 * line, 2);
    }
    // The vehicle at (150, 120), its stage label below and right of it.
    glTranslated(150, 120, 0);
    Clear();
    const std::string format = "0.00";
    DrawSpacecraftLabel(Earth, true, format, -1);
    const auto stage = band(150, 120);
    ASSERT_NE(stage[1], -1);
    for (const bool stageInfo : {false, true}) {
        SCOPED_TRACE(stageInfo);
        RenderTools =
            (savedTools_ & ~(ToolFlags::HiddenPoints | ToolFlags::Launch | ToolFlags::StageInfo)) |
            (stageInfo ? ToolFlags::StageInfo : 0);
        Snapshots = {at("Lift off", 0, -line)};
        SnapshotCount = 1;
        Clear();
        DrawSnapshotLabels(CodeEarth);
        const auto label = band(150, 120 - line);
        ASSERT_NE(label[1], -1);
        const bool clear = label[2] > stage[3] || label[3] < stage[2];
        EXPECT_EQ(clear, stageInfo);
    }
    Snapshots = savedSnapshots;
    SnapshotCount = savedCount;
    Earth = savedEarth;
    FrameDistance = savedFrameDistance;
}

// A place on the vehicle's point, as the launch site at lift-off, writes its name a line
// higher than a place elsewhere, clear of the vehicle's base.
TEST_F(SceneLabels, PlaceUnderTheVehicleIsWrittenALineUp) {
    const BodyRecord savedEarth = Earth;
    const double savedScale = FrameScale, savedKm = DistanceKm;
    FrameScale = 0;
    Earth = BodyRecord{};
    Earth.Code = CodeEarth;
    Earth.EquatorialRadius = Earth.PolarRadius = 50;
    // The vehicle at window (200, 120); the body's depth squeezed into the frame's.
    glTranslated(200, 120, 0);
    glScaled(1, 1, 0.001);
    double wx = 0, wy = 0;
    LabelOffset offset;
    ASSERT_TRUE(SurfaceLabelPlace(Earth, 0, 0, 0, wx, wy, offset));
    const double siteX = wx - 200, siteY = wy - 120; // from the Earth's centre at the vehicle
    const int32_t line = MainGLFont.LineHeight;
    struct Case {
        const char *what;
        double x, y; // where the site is drawn in the window
        int lines;
    };
    const Case cases[] = {
        {"beside it", 200, 60, 0},
        {"on the vehicle", 200, 120, 1},
        {"a few pixels off it", 203, 118, 1},
    };
    double rise = 0; // of the band's centre above the point, for a place beside the vehicle
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Earth.X = c.x - 200 - siteX;
        Earth.Y = c.y - 120 - siteY;
        ASSERT_TRUE(SurfaceLabelPlace(Earth, 0, 0, 0, wx, wy, offset));
        EXPECT_NEAR(wx, c.x, 1e-3);
        EXPECT_NEAR(wy, c.y, 1e-3);
        EXPECT_EQ(offset.dy, -3 - c.lines * line);
        Clear();
        DrawSurfaceLabel(Earth, "Launch", 0, 0, 0);
        const auto box = GreenIn(static_cast<int>(c.x) + 6, static_cast<int>(c.y) - 10,
                                 static_cast<int>(c.x) + 80, static_cast<int>(c.y) + 40);
        ASSERT_NE(box[1], -1);
        const double centre = (box[2] + box[3]) / 2.0 - c.y;
        if (c.lines == 0)
            rise = centre;
        EXPECT_NEAR(centre, rise + c.lines * line, 1);
    }
    Earth = savedEarth;
    FrameScale = savedScale;
    DistanceKm = savedKm;
}

// The launch and pole labels, drawn by their step as one family (one depth read, the text
// together), put the pixels of each label drawn alone in the step's order on the screen: with a
// body hiding some of them, the same labels show.
TEST_F(SceneLabels, LaunchLabelsAsOneFamilyAsEachAlone) {
    const BodyRecord savedEarth = Earth;
    const double savedScale = FrameScale, savedDistance = FrameDistance;
    const double savedLatitude = LaunchLatitude, savedLongitude = LaunchLongitude;
    const int32_t savedFollow = FrameFollow, savedReference = ReferenceBody;
    const ObjectDrawers savedDrawers = ObjectDrawerTable;
    FrameScale = 0;
    FrameDistance = 1e3;
    FrameFollow = FollowSimul;
    ReferenceBody = CodeEarth;
    LaunchLatitude = 0.5, LaunchLongitude = 2.2;
    Earth = BodyRecord{};
    Earth.Code = CodeEarth;
    Earth.EquatorialRadius = Earth.PolarRadius = 60;
    Earth.X = -30, Earth.Y = 10;
    glTranslated(160, 120, 0);
    glScaled(1, 1, 0.001);
    const auto &steps = GlobeObjectSteps();
    const auto step = std::find_if(steps.begin(), steps.end(), [](const ObjectStep &s) {
        return std::strcmp(s.what, "launch and poles") == 0;
    });
    ASSERT_NE(step, steps.end());
    struct Label {
        std::string text;
        double latitude, longitude, altitude;
    };
    std::vector<Label> labels; // what the step asks for, in its order
    ObjectDrawerTable.DrawSurfaceLabel = [&](const BodyRecord &, const std::string &text,
                                             double latitude, double longitude, double altitude) {
        labels.push_back({text, latitude, longitude, altitude});
    };
    ObjectPassState state{MainView, Earth};
    step->draw(state);
    ObjectDrawerTable = savedDrawers;
    ASSERT_GE(labels.size(), 3u);
    auto picture = [](bool hidden, const std::function<void()> &draw) {
        Clear();
        if (hidden) // over the far half of the body, nearer than its points there
            BodyOver(130, 60, 260, 200);
        draw();
        glFinish();
        std::vector<uint8_t> px(static_cast<size_t>(MainView.Width) * MainView.Height * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, MainView.Width, MainView.Height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    auto green = [](const std::vector<uint8_t> &px) {
        size_t n = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            n += px[i + 1] > 128;
        return n;
    };
    size_t shown[2] = {0, 0}; // labels, each drawn by itself
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "behind a body" : "in the open");
        const auto alone = picture(hidden, [&] {
            for (const Label &l : labels)
                DrawSurfaceLabel(Earth, l.text, l.latitude, l.longitude, l.altitude);
        });
        const auto family = picture(hidden, [&] {
            ObjectPassState s{MainView, Earth};
            step->draw(s);
        });
        EXPECT_TRUE(alone == family);
        for (const Label &l : labels)
            shown[hidden] +=
                green(picture(hidden, [&] {
                    DrawSurfaceLabel(Earth, l.text, l.latitude, l.longitude, l.altitude);
                })) > 0;
    }
    // Every label shows in the open, some of them behind the body.
    EXPECT_EQ(shown[0], labels.size());
    EXPECT_GE(shown[1], 1u);
    EXPECT_LT(shown[1], shown[0]);
    Earth = savedEarth;
    FrameScale = savedScale, FrameDistance = savedDistance;
    LaunchLatitude = savedLatitude, LaunchLongitude = savedLongitude;
    FrameFollow = savedFollow, ReferenceBody = savedReference;
}

} // namespace
} // namespace tarvo
