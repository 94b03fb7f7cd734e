// Labels at scene points, the raster visibility tests and the pick points, read back from GL.
#include "frame/globe_objects.h"
#include "frame/overlays.h"
#include "frame/redraw.h"
#include "pixel_box.h"
#include "platform/toolkit/colour.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/raster.h"
#include "render/selection.h"
#include "render_gl.h"
#include "startup/names.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/ephemeris.h"

#include <gtest/gtest.h>

#include <QFont>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

std::array<int32_t, 256> UnitWidths() {
    std::array<int32_t, 256> w{};
    w.fill(1);
    w[13] = 0;
    w[10] = 0;
    return w;
}

struct WrapCase {
    const char *what;
    std::string text;
    int32_t width;
    std::vector<std::string> lines; // what each call draws; "|" marks an added break
};

TEST(WrapTextTest, BreaksAtTheLastSpaceOnlyWhereItCan) {
    const WrapCase cases[] = {
        {"width 0 draws one line", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"fits", "aa bb", 5, {"aa bb"}},
        {"breaks at the last space", "aa bb cc", 5, {"aa bb|", "cc"}},
        {"a word wider than the width stays whole", "abcdefgh ij", 3, {"abcdefgh|", "ij"}},
        {"no space at all", "abcdefgh", 3, {"abcdefgh"}},
        {"CR breaks and its LF is skipped", "ab\r\ncd", 10, {"ab\r", "cd"}},
        {"a CR without LF keeps the next character", "ab\rcd", 10, {"ab\r", "cd"}},
        {"the width restarts after a CR", "aaaa\r\nbb cc", 5, {"aaaa\r", "bb cc"}},
        {"two breaks", "a b c d e", 3, {"a b|", "c d|", "e"}},
        {"empty", "", 5, {}},
    };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> got;
        for (const WrapSegment &s : WrapTextLines(c.text, UnitWidths(), c.width))
            got.push_back(c.text.substr(s.Start, s.Length) + (s.BreakAfter ? "|" : ""));
        EXPECT_EQ(got, c.lines);
    }
}

TEST(WrapTextTest, TextWidthSumsTheCodepageAdvances) {
    GLFont font;
    font.Widths['A'] = 7;
    font.Widths[0xE9] = 5; // é in Windows-1252
    font.Widths['?'] = 3;
    EXPECT_EQ(TextWidthGL("AA\xC3\xA9", font), 19);
    EXPECT_EQ(TextWidthGL("\xE2\x82\xAC", font), 0); // the euro sign is code 0x80, width 0
    EXPECT_EQ(TextWidthGL("\xE4\xB8\x80", font), 3); // no code: "?"
}

TEST(PickNearestTest, CatchSquareAndNearestWins) {
    struct Point {
        float x, y;
        int32_t index;
    };
    struct Case {
        const char *what;
        std::vector<Point> points;
        int32_t selected; // -1 none
        float distance;
    };
    const Case cases[] = {
        {"corner of the square", {{114, 214, 1}}, 1, 19.79899f},
        {"15 px in x is outside", {{115, 200, 1}}, -1, 1e38f},
        {"15 px in y is outside", {{100, 185, 1}}, -1, 1e38f},
        {"nearer wins", {{110, 200, 1}, {105, 200, 2}, {108, 200, 3}}, 2, 5},
        {"a tie goes to the later point", {{105, 200, 1}, {95, 200, 2}}, 2, 5},
        {"nothing in range", {{300, 300, 1}}, -1, 1e38f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MouseDownX = 100;
        MouseDownY = 200;
        PickDistance = 1e38f;
        Selected = {};
        for (const Point &p : c.points) {
            DrawnObject = {ObjectSatellite, p.index};
            RasterPos = {p.x, p.y, 0.5f, 1};
            PickNearest();
        }
        if (c.selected < 0) {
            EXPECT_EQ(Selected.Kind, 0);
        } else {
            EXPECT_EQ(Selected.Kind, ObjectSatellite);
            EXPECT_EQ(Selected.Index, c.selected);
        }
        EXPECT_NEAR(PickDistance, c.distance, 1e-3);
    }
    DrawnObject = {};
    RasterPos = {100, 200, 0.5f, 1};
    PickDistance = 1e38f;
    Selected = {};
    PickNearest(); // kind 0 records nothing
    EXPECT_EQ(Selected.Kind, 0);
}

// MainGLFont built anew from 16 px Liberation Sans, white ink on the back colour, in the font
// mode given.
void BuildTestFont(bool textures, uint32_t back) {
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(16);
    FontTextures = textures;
    MainGLFont = GLFont{};
    MainGLFont.BackColor = static_cast<int32_t>(back);
    BuildFont(MainGLFont, face, RGB(255, 255, 255));
}

// The body once in each font mode, MainGLFont built for it with a translucent green back (and
// deleted after); the main font is put back at the end.
template <class Body> void InEachFontMode(Body body) {
    const GLFont saved = MainGLFont;
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures);
        BuildTestFont(textures, 0xA000FF00u);
        ASSERT_NE(MainGLFont.ListBase, 0);
        body();
        DeleteFont(MainGLFont);
    }
    MainGLFont = saved;
}

// A quad over window pixels (x0, y0) - (x1, y1) at z0 along its left edge and z1 along its
// right one, drawn with depth writes in the current colour.
void DepthQuad(float x0, float y0, float x1, float y1, float z0, float z1) {
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z0);
    glVertex3f(x1, y0, z1);
    glVertex3f(x1, y1, z1);
    glVertex3f(x0, y1, z0);
    glEnd();
    glDisable(GL_DEPTH_TEST);
}

// A 320 x 240 view with a window-pixel orthographic frame (depth (z + 1) / 2, so z 0 is depth
// 0.5) and a quad at z 0 over the left half.
class LabelsGL : public ::testing::TestWithParam<int32_t> {
protected:
    static int32_t Start(int32_t samples) {
        Antialiasing = samples;
        return samples;
    }
    void SetUp() override {
        if (!gl_.ok())
            GTEST_SKIP() << "needs an X display with GL";
        InitNames();
        // The view's own size, which its pixel matrix is made for.
        const int w = MainView.Width, h = MainView.Height;
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, w, 0, h, 1, -1); // eye z -1 near, 1 far
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(0.2f, 0.2f, 0.2f);
        DepthQuad(0, 0, 160, 240, 0, 0);
        glReadBuffer(GL_BACK);
        FrameHeight = h;
        FramePixelMatrix = MainView.PixelMatrix;
        Picking = 0;
        Selected = {};
        DrawnObject = {};
    }
    void TearDown() override {
        RenderTools = savedTools_;
        RenderToolsLabels = savedLabels_;
        FontTextures = savedTextures_;
        Antialiasing = 0;
        Picking = 0;
        Selected = {};
        DrawnObject = {};
    }
    // Depth in window units of an eye z in this frame.
    static float EyeZFor(float depthBehind) { return depthBehind * 2; }

    int32_t samples_ = Start(GetParam());
    test::MainViewGL gl_;
    int32_t savedTools_ = RenderTools;
    int32_t savedLabels_ = RenderToolsLabels;
    bool savedTextures_ = FontTextures;
};

TEST_P(LabelsGL, DepthTestAndPickRecording) {
    struct Case {
        const char *what;
        float x, y, z; // window pixels; z in eye units of this frame
        bool hiddenPoints;
        bool visible;
        bool picked; // the click is at (100, 120)
    };
    const Case cases[] = {
        {"at the depth of the quad", 100, 120, 0, false, true, true},
        {"0.00005 behind the quad", 100, 120, EyeZFor(0.00005f), false, true, true},
        {"0.0002 behind the quad", 100, 120, EyeZFor(0.0002f), false, false, false},
        {"behind, with hidden points on", 100, 120, EyeZFor(0.0002f), true, true, true},
        {"beside the quad, far away", 200, 120, 0.9f, false, true, false},
        {"outside the clip volume", 100, 120, 5, false, false, false},
        {"outside the clip volume, hidden points on", 100, 120, 5, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RenderTools = c.hiddenPoints ? (savedTools_ | ToolFlags::HiddenPoints)
                                     : (savedTools_ & ~ToolFlags::HiddenPoints);
        Picking = -1;
        MouseDownX = 100;
        MouseDownY = 120;
        PickDistance = 1e38f;
        Selected = {};
        DrawnObject = {ObjectMoon, 3};
        glRasterPos3f(c.x, c.y, c.z);
        EXPECT_EQ(IsRasterVisible(), c.visible);
        EXPECT_EQ(Selected.Kind == ObjectMoon, c.picked);
        Picking = 0;
        // The same test for a point records nothing.
        Selected = {};
        EXPECT_EQ(IsPointVisible(c.x, c.y, c.z), c.visible);
        EXPECT_EQ(Selected.Kind, 0);
    }
}

TEST_P(LabelsGL, HiddenPointsLeaveTheRasterPositionAlone) {
    RenderTools = savedTools_ | ToolFlags::HiddenPoints;
    glRasterPos3f(10, 20, 0);
    EXPECT_TRUE(IsPointVisible(200, 200, 0.5));
    float pos[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 10);
    EXPECT_FLOAT_EQ(pos[1], 20);
}

TEST_P(LabelsGL, RasterOffsetOfAnInvalidPositionIsZero) {
    std::array<float, 4> out{1, 2, 3, 4};
    glRasterPos3f(100, 100, 5); // outside the clip volume
    GetRasterOffset(out, true);
    EXPECT_EQ(out, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_P(LabelsGL, BodyMarkerOnlyForAFarBody) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    RenderToolsLabels = savedLabels_ | LabelFlags::Planets;
    // A marker that paints 3 x 3 green; no font, so only the marker shows.
    const int32_t savedMarker = SmallGreenDotMarker;
    const GLFont savedFont = MainGLFont;
    MainGLFont = GLFont{};
    const std::array<uint32_t, 9> green = [] {
        std::array<uint32_t, 9> p{};
        p.fill(0xFF00FF00u);
        return p;
    }();
    SmallGreenDotMarker =
        BuildMarkerList(reinterpret_cast<const int32_t *>(green.data()), 3, 3, -1, -1);
    ASSERT_NE(SmallGreenDotMarker, 0);
    BodyRecord body;
    body.Code = CodeMars;
    body.X = 240, body.Y = 120, body.Z = 0;
    body.EquatorialRadius = 0.5;
    for (auto [distance, marker] : {std::pair{1000.0, true}, {500.0, false}, {400.0, false}}) {
        SCOPED_TRACE(distance);
        glClear(GL_COLOR_BUFFER_BIT);
        FrameDistance = distance;
        DrawnObject = {ObjectPlanet, 0};
        DrawBodyLabel(body, Sun, true);
        EXPECT_EQ(DrawnObject.Index, CodeMars);
        glFinish();
        std::array<uint8_t, 4> px{};
        glReadPixels(240, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        EXPECT_EQ(px[1] == 255, marker);
    }
    glDeleteLists(static_cast<GLuint>(SmallGreenDotMarker), 1);
    SmallGreenDotMarker = savedMarker;
    MainGLFont = savedFont;
}

// The whole back buffer, four bytes a pixel.
std::vector<uint8_t> FramePixels() {
    glFinish();
    std::vector<uint8_t> px(static_cast<size_t>(MainView.Width) * MainView.Height * 4);
    glReadPixels(0, 0, MainView.Width, MainView.Height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The box of the pixels in the green back band of a label.
std::array<int, 4> GreenBox() {
    return test::ChannelBox(MainView.Width, MainView.Height, 1);
}

TEST_P(LabelsGL, LabelStartsRightOfThePointCentredOnItsRowInBothFontModes) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    const GLFont savedFont = MainGLFont;
    std::array<std::array<int, 4>, 2> boxes{};
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures);
        BuildTestFont(textures, 0xFF00FF00u);
        ASSERT_NE(MainGLFont.ListBase, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::string name = GetObjectName(ObjectGhost, CodeJupiter);
        DrawText3D(name, 200, 120, 0, 7, -3, 0, 1);
        glDisable(GL_BLEND);
        const auto box = GreenBox();
        boxes[textures ? 1 : 0] = box;
        EXPECT_NEAR(box[0], 207, 1);
        // Framed: 2 px before and 1 px after the characters.
        EXPECT_NEAR(box[1] - box[0] + 1, TextWidthGL("Jupiter'", MainGLFont) + 3, 1);
        // Centred on the row 3 px above the point.
        EXPECT_NEAR((box[2] + box[3]) / 2.0, 123, 1.5);
        DeleteFont(MainGLFont);
    }
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(boxes[0][i], boxes[1][i], 1) << i;
    // Behind the quad nothing is drawn in mode 1.
    BuildTestFont(false, 0xFF00FF00u);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawText3D("Io", 100, 120, EyeZFor(0.0002f), 7, -3, 0, 1);
    EXPECT_EQ(GreenBox()[1], -1);
    DeleteFont(MainGLFont);
    MainGLFont = savedFont;
}

// The ink (red) of a 64 x 32 window around a label, row by row.
std::vector<uint8_t> InkAround(int x, int y) {
    glFinish();
    std::vector<uint8_t> px(64 * 32 * 4), red(64 * 32);
    glReadPixels(x, y, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (size_t i = 0; i < red.size(); ++i)
        red[i] = px[i * 4] > 128 ? 1 : 0;
    return red;
}

// The first character of a label is the label's own, after the margin code, in both modes and
// whatever list base the frame had set.
TEST_P(LabelsGL, FirstGlyphOfALabelIsItsOwnCharacter) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    const GLFont savedFont = MainGLFont;
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures);
        BuildTestFont(textures, 0xFF00FF00u);
        ASSERT_NE(MainGLFont.ListBase, 0);
        glListBase(0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const int32_t first = 207 + 2, wide = MainGLFont.Widths['L'];
        std::vector<std::vector<uint8_t>> ink;
        for (const char *text : {"Launch", "L", "0"}) {
            glClear(GL_COLOR_BUFFER_BIT);
            DrawText3D(text, 200, 120, 0, 7, -3, 0, 1);
            std::vector<uint8_t> all = InkAround(first, 104), head;
            for (int row = 0; row < 32; ++row)
                head.insert(head.end(), all.begin() + row * 64, all.begin() + row * 64 + wide);
            ink.push_back(head);
        }
        glDisable(GL_BLEND);
        EXPECT_EQ(ink[0], ink[1]);
        EXPECT_NE(ink[0], ink[2]);
        EXPECT_NE(std::count(ink[1].begin(), ink[1].end(), 1), 0);
        DeleteFont(MainGLFont);
    }
    MainGLFont = savedFont;
}

// Text goes to GL a line at a time, not a list per character; the pixels must be those that the
// font's lists draw, line breaks, margins and zero-width codes included, in both modes.
TEST_P(LabelsGL, TextDrawsThePixelsOfTheFontLists) {
    const GLFont savedFont = MainGLFont;
    // What the lists draw for the bytes from overlay pixel (x, y), as the text routines set up.
    auto lists = [&](const std::string &bytes, int x, int y) {
        glPushMatrix();
        if (FontTextures) {
            glTranslatef(static_cast<float>(x), static_cast<float>(y), 0);
            glPushMatrix();
            glColor4ub(255, 255, 255, 255);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(MainGLFont.Texture));
            glEnable(GL_TEXTURE_2D);
        } else {
            glRasterPos2i(x, y + MainGLFont.LineHeight);
            glPushAttrib(GL_CURRENT_BIT);
        }
        glListBase(static_cast<GLuint>(MainGLFont.ListBase));
        glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
        if (FontTextures) {
            glDisable(GL_TEXTURE_2D);
            glPopMatrix();
        } else {
            glPopAttrib();
        }
        glPopMatrix();
    };
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures);
        BuildTestFont(textures, 0xA000FF00u);
        ASSERT_NE(MainGLFont.ListBase, 0);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(FramePixelMatrix.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        struct Case {
            std::string drawn, asLists; // drawn by the routine; the same bytes for the lists
            bool wrapped;
        };
        const Case cases[] = {
            {"\tMars\r\bIo\x01x\r\rW\b", "\tMars\r\bIo\x01x\r\rW\b", false},
            {"Alpha Beta Gamma", "Alpha\rBeta\rGamma", true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.asLists);
            glClearColor(0.1f, 0.1f, 0.4f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            lists(c.asLists, 30, 40);
            const std::vector<uint8_t> expected = FramePixels();
            glClear(GL_COLOR_BUFFER_BIT);
            if (c.wrapped)
                DrawWrappedText(c.drawn, MainGLFont, 30, 40, 1);
            else
                DrawOverlayText(c.drawn, 30, 40, 0, false, false);
            EXPECT_TRUE(FramePixels() == expected);
        }
        glDisable(GL_BLEND);
        DeleteFont(MainGLFont);
    }
    glClearColor(0, 0, 0, 1);
    MainGLFont = savedFont;
}

// A slope across the view, so that every pixel holds a depth of its own, from z -0.8 at the left
// edge to 0.8 at the right; the quad of the fixture's frame is not drawn.
void DrawSlope() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.2f, 0.3f, 0.2f);
    DepthQuad(0, 0, 320, 240, -0.8f, 0.8f);
}

float SlopeZ(float x) {
    return -0.8f + 1.6f * x / 320;
}

// Inside a batch the tests read a copy of the depth buffer; each answer, raster position, depth
// sample and the pick must be those of the test that reads its own pixel, also where something
// writes depth between the tests.
TEST_P(LabelsGL, BatchedVisibilityTestsAnswerAsTheirOwnDepthReads) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    struct Answer {
        bool visible;
        std::array<float, 4> position;
        float depth;
        bool operator==(const Answer &) const = default;
    };
    enum class Between { Nothing, DepthWriteAfterDrawBetween, DepthTestOnThroughout };
    // Points over the view and past its edges, a little in front of the slope, on it and a
    // little behind it (within and beyond the 0.0001 of the test).
    const float offsets[] = {-0.05f, -0.0001f, 0, 0.00015f, 0.0005f, 0.05f};
    struct Point {
        float x, y, z;
    };
    std::vector<Point> points;
    for (int i = 0; i < 600; ++i) {
        const float x = std::fmod(static_cast<float>(i) * 7.31f, 330.0f) - 5;
        const float y = std::fmod(static_cast<float>(i) * 3.77f, 250.0f) - 5;
        points.push_back({x, y, SlopeZ(x) + offsets[i % 6]});
    }
    points.push_back({320, 120, 0.8f}); // on the right edge of the view
    auto run = [&](bool batched, Between between) {
        DrawSlope();
        Picking = -1;
        MouseDownX = 31; // away from the disc
        MouseDownY = 201;
        PickDistance = 1e38f;
        Selected = {};
        std::vector<Answer> answers;
        {
            std::optional<LabelBatch> batch;
            if (batched)
                batch.emplace();
            if (between == Between::DepthTestOnThroughout)
                glEnable(GL_DEPTH_TEST);
            for (size_t i = 0; i < points.size(); ++i) {
                if (i == points.size() / 2 && between != Between::Nothing) {
                    // A disc in front of the slope over the middle of the view.
                    if (between == Between::DepthWriteAfterDrawBetween)
                        DrawBetweenLabels();
                    glEnable(GL_DEPTH_TEST);
                    glColor3f(0.5f, 0.2f, 0.2f);
                    glBegin(GL_TRIANGLE_FAN);
                    for (int k = 0; k < 32; ++k) {
                        const double a = k * 2 * 3.14159265358979 / 32;
                        glVertex3d(160 + 70 * std::cos(a), 120 + 70 * std::sin(a), -0.9);
                    }
                    glEnd();
                    if (between == Between::DepthWriteAfterDrawBetween)
                        glDisable(GL_DEPTH_TEST);
                }
                DrawnObject = {ObjectCity, static_cast<int32_t>(i)};
                glRasterPos3f(points[i].x, points[i].y, points[i].z);
                const bool visible = IsRasterVisible();
                // An invalid position leaves the last values read.
                if (RasterValid)
                    answers.push_back({visible, RasterPos, DepthSample});
                else
                    answers.push_back({visible, {}, 0});
            }
            glDisable(GL_DEPTH_TEST);
        }
        Picking = 0;
        answers.push_back({Selected.Kind == ObjectCity,
                           {static_cast<float>(Selected.Index), PickDistance, 0, 0},
                           0});
        return answers;
    };
    for (const Between between :
         {Between::Nothing, Between::DepthWriteAfterDrawBetween, Between::DepthTestOnThroughout}) {
        SCOPED_TRACE(static_cast<int>(between));
        const std::vector<Answer> own = run(false, between), batched = run(true, between);
        ASSERT_EQ(own.size(), batched.size());
        size_t visible = 0, hidden = 0;
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_TRUE(own[i] == batched[i]) << "point " << i;
            (own[i].visible ? visible : hidden) += 1;
        }
        // The scene holds both kinds, and the pick found a point.
        EXPECT_GT(visible, 100u);
        EXPECT_GT(hidden, 100u);
        EXPECT_TRUE(own.back().visible);
    }
}

// The labels of a batch draw the pixels that the same labels draw one by one, in both font
// modes: markers, margins, line breaks, labels hidden behind the quad, labels across the
// window's edges, positions on whole pixels and between them (a pixel's half among them, where
// glDrawPixels itself is used), a change of blending between two labels and a depth-writing
// drawing between two others. Drawn a second time, the kept images give the same pixels.
TEST_P(LabelsGL, BatchedLabelsDrawThePixelsOfLabelByLabel) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    ASSERT_NE(GreenDotMarker, 0);
    ASSERT_NE(SmallGreenDotMarker, 0);
    struct Label {
        float x, y, z;
        std::string text;
        int32_t marker;
    };
    std::vector<Label> labels;
    const float fractions[] = {0, 0.25f, 0.5f, 0.5f + 1.0f / 1024, 0.4999f, 0.75f, 0.995f};
    for (int i = 0; i < 140; ++i) {
        const float fx = fractions[i % 7], fy = fractions[(i / 7) % 7];
        const float x = static_cast<float>((i * 37) % 330) - 5 + fx;
        const float y = static_cast<float>((i * 53) % 250) - 5 + fy;
        std::string text = "Place " + std::to_string(i);
        if (i % 5 == 0)
            text += "\x08\r\x08" + std::to_string(i * 13) + " km";
        if (i % 11 == 0)
            text = "Z\xC3\xBCrich"; // Zürich
        const int32_t marker = i % 3 == 0 ? GreenDotMarker : i % 3 == 1 ? SmallGreenDotMarker : 0;
        // Every fourth behind the quad's depth: hidden over the left half.
        labels.push_back({x, y, i % 4 == 0 ? 0.5f : -0.5f, text, marker});
    }
    enum class Step { Plain, BlendOffHalfway, DepthDrawingHalfway };
    auto draw = [&](bool batched, Step step) {
        glClearColor(0.1f, 0.1f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(0.2f, 0.2f, 0.2f);
        DepthQuad(0, 0, 160, 240, 0, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        {
            std::optional<LabelBatch> batch;
            if (batched)
                batch.emplace();
            for (size_t i = 0; i < labels.size(); ++i) {
                const Label &l = labels[i];
                if (i == labels.size() / 2 && step == Step::BlendOffHalfway)
                    glDisable(GL_BLEND);
                if (i == labels.size() / 2 && step == Step::DepthDrawingHalfway) {
                    DrawBetweenLabels();
                    glColor3f(0.6f, 0.3f, 0.1f);
                    DepthQuad(200, 60, 300, 180, -0.9f, -0.9f);
                }
                glRasterPos3f(l.x, l.y, l.z);
                if (!IsRasterVisible())
                    continue;
                if (i % 13 == 0)
                    DrawMarker(l.marker); // a point without its name
                else
                    DrawText3D(l.text, l.x, l.y, l.z, 7, -3, l.marker, 0);
            }
        }
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        return FramePixels();
    };
    InEachFontMode([&] {
        for (const Step step : {Step::Plain, Step::BlendOffHalfway, Step::DepthDrawingHalfway}) {
            SCOPED_TRACE(static_cast<int>(step));
            const std::vector<uint8_t> one = draw(false, step);
            EXPECT_TRUE(draw(true, step) == one);
            EXPECT_TRUE(draw(true, step) == one);
        }
    });
}

// Crowded labels on whole pixels, each marker over the text of labels before it: the batch
// draws the markers and the texture-mode text in runs of their own, and still the pixels that
// the labels drawn one by one give, blended in their order.
TEST_P(LabelsGL, CrowdedBatchedLabelsKeepTheOrderOfTheirPixels) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    auto draw = [&](bool batched) {
        glClearColor(0.1f, 0.1f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        {
            std::optional<LabelBatch> batch;
            if (batched)
                batch.emplace();
            for (int i = 0; i < 300; ++i) {
                const float x = static_cast<float>(10 + (i * 23) % 290);
                const float y = static_cast<float>(12 + (i * 7) % 220);
                const int32_t marker = i % 2 == 0 ? GreenDotMarker : SmallGreenDotMarker;
                DrawText3D("Place " + std::to_string(i), x, y, -0.5, 7, -3, marker, 1);
            }
        }
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        return FramePixels();
    };
    InEachFontMode([&] { EXPECT_TRUE(draw(true) == draw(false)); });
}

// More distinct labels than the first image page holds: the later ones are kept on pages of
// another size, and every label still draws its own pixels, the first time and from the kept
// images.
TEST_P(LabelsGL, LabelsPastTheFirstImagePageDrawTheirOwnPixels) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    auto draw = [&](bool batched) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        {
            std::optional<LabelBatch> batch;
            if (batched)
                batch.emplace();
            for (int i = 0; i < 1200; ++i) {
                const float x = static_cast<float>(5 + (i * 29) % 300);
                const float y = static_cast<float>(8 + (i * 11) % 230);
                DrawText3D("Place " + std::to_string(100000 + i * 7919), x, y, -0.5, 7, -3, 0,
                           1);
            }
        }
        return FramePixels();
    };
    InEachFontMode([&] {
        ReleaseLabelImages(); // from an empty first page, whatever ran before
        const std::vector<uint8_t> one = draw(false);
        EXPECT_TRUE(draw(true) == one);
        EXPECT_TRUE(draw(true) == one);
    });
}

// A font built again in other colours draws its own pixels in a batch, not the images kept from
// the font before.
TEST_P(LabelsGL, KeptLabelImagesFollowTheFontsColours) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    const GLFont savedFont = MainGLFont;
    auto draw = [&](bool batched) {
        glClear(GL_COLOR_BUFFER_BIT);
        std::optional<LabelBatch> batch;
        if (batched)
            batch.emplace();
        DrawText3D("Mars", 200, 120, -0.5, 7, -3, 0, 1);
        batch.reset();
        return FramePixels();
    };
    std::vector<std::vector<uint8_t>> frames;
    for (const uint32_t back : {0xFF00FF00u, 0xFFFF0000u}) {
        if (!frames.empty())
            DeleteFont(MainGLFont);
        BuildTestFont(false, back);
        ASSERT_NE(MainGLFont.ListBase, 0);
        frames.push_back(draw(true));
        EXPECT_TRUE(frames.back() == draw(false));
    }
    EXPECT_FALSE(frames[0] == frames[1]);
    DeleteFont(MainGLFont);
    MainGLFont = savedFont;
}

TEST_P(LabelsGL, GhostLabelIsTheNameAndAnApostropheAtTheEndOfTheMission) {
    RenderTools = savedTools_ & ~ToolFlags::HiddenPoints;
    PlanetsFolder = TARVO_SOURCE_DIR "/tests/render/no-body-files/"; // the built-in data
    LoadPlanets(0);
    const GLFont savedFont = MainGLFont;
    BuildTestFont(false, 0xFF00FF00u);
    // The offset that brings Jupiter's place at the end of the mission to pixel (200, 120).
    double x = 0, y = 0, z = 0;
    BodyPositionAt(Jupiter, (MissionDuration + LaunchTime) / 86400, x, y, z);
    glClear(GL_COLOR_BUFFER_BIT);
    Picking = -1;
    MouseDownX = 203;
    MouseDownY = 118;
    PickDistance = 1e38f;
    DrawnObject = {ObjectGhost, 0};
    DrawGhostLabel(Jupiter, {200 - x, 120 - y, -z}, false);
    Picking = 0;
    EXPECT_EQ(Selected, (ObjectRef{ObjectGhost, CodeJupiter}));
    const auto box = GreenBox();
    EXPECT_NEAR(box[0], 207, 1);
    EXPECT_NEAR(box[1] - box[0] + 1, TextWidthGL("Jupiter'", MainGLFont) + 3, 1);
    DeleteFont(MainGLFont);
    MainGLFont = savedFont;
}

TEST_P(LabelsGL, OverlayTextAtItsTopLeftCornerAndWrappedLinesBelow) {
    const GLFont savedFont = MainGLFont;
    const int h = MainView.Height;
    for (const bool textures : {false, true}) {
        SCOPED_TRACE(textures);
        BuildTestFont(textures, 0xFF00FF00u);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const auto projection = test::GlMatrix(GL_PROJECTION_MATRIX);
        const auto modelview = test::GlMatrix(GL_MODELVIEW_MATRIX);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawOverlayText("Mars", 20, 30, 0, true, true);
        auto box = GreenBox();
        EXPECT_NEAR(box[0], 20, 1);
        EXPECT_NEAR(box[3], h - 1 - 30, 1); // the top row, y up
        EXPECT_NEAR(box[3] - box[2] + 1, MainGLFont.LineHeight, 1);
        EXPECT_EQ(test::GlMatrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(test::GlMatrix(GL_MODELVIEW_MATRIX), modelview);
        // Wrapped at a width that holds one word: two lines, the second below the first. Its
        // bitmap text goes where the overlay frame puts it.
        glClear(GL_COLOR_BUFFER_BIT);
        const int32_t word = TextWidthGL("\x09Mars", MainGLFont);
        BeginOverlay2D();
        DrawWrappedText("\x09Mars \x09Io", MainGLFont, 20, 30, word + 2);
        EndOverlay2D();
        box = GreenBox();
        EXPECT_NEAR(box[3], h - 1 - 30, 1);
        EXPECT_NEAR(box[3] - box[2] + 1, 2 * MainGLFont.LineHeight, 2);
        EXPECT_LE(box[1] - box[0] + 1, word + 1);
        EXPECT_EQ(test::GlMatrix(GL_MODELVIEW_MATRIX), modelview);
        glDisable(GL_BLEND);
        DeleteFont(MainGLFont);
    }
    MainGLFont = savedFont;
}

INSTANTIATE_TEST_SUITE_P(Samples, LabelsGL, ::testing::Values(0, 4));

} // namespace
} // namespace tarvo
