// The frame driver over the main view and View windows: the drawing and swapping order, the
// pick render, views without a context, OpenGL off, the windows brought in step after a
// redraw, and a View window sharing the main context's lists and textures.
#include "render_gl.h"
#include "scene_fixture.h"

#include "frame/camera.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "platform/toolkit/form.h"
#include "render/body_textures.h"
#include "render/models.h"
#include "state/simulation.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <array>
#include <cstdint>

#include <GL/glx.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

struct Event {
    std::string what;
    int32_t mode;
    int32_t index;
    int16_t picking;
};

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            FAIL() << "needs an X display with GL (xcb platform)";
        scene.Load();
        saved = GlobeDrawerTable;
        GlobeDrawerTable.SetLight = [](double, double, double, double, double) {};
        GlobeDrawerTable.DrawGlowRing = [](double, double, double, double, double, int32_t, int32_t,
                                           int32_t, bool) {};
        GlobeDrawerTable.DrawPaths = [](int32_t, const BodyRecord &) {};
        GlobeDrawerTable.DrawPlaneCircle = [](double, double, double, double, int32_t, int32_t) {};
        GlobeDrawerTable.DrawPlaneProjection = [](double, double, double, double, double, double,
                                                  int32_t) {};
        RedrawObserver = [this](const char *what, const ViewData &v) {
            events.push_back({what, v.Mode, v.Index, Picking});
        };
    }
    void TearDown() override {
        RedrawObserver = nullptr;
        GlobeDrawerTable = saved;
        MissionTarget = 0;
        LastMissionTarget = 0;
        TargetCount = 0;
    }
    // Opens n View windows beside the main view.
    void OpenViews(int n) {
        for (int i = 0; i < n; ++i)
            AddView(false, -1);
        ASSERT_EQ(ViewCount, n);
        for (int i = 0; i < n; ++i)
            ASSERT_NE(Views[static_cast<size_t>(i)].GLContext, nullptr);
        events.clear();
    }
    std::string Order() const {
        std::string s;
        for (const Event &e : events)
            s += e.what + (e.mode == 0 ? std::string("M") : std::to_string(e.index)) + " ";
        return s;
    }

    test::MainViewGL gl{200, 150};
    test::SceneFixture scene;
    GlobeDrawers saved;
    std::vector<Event> events;
};

TEST_F(FrameTest, AllFramesAreDrawnBeforeTheFirstSwap) {
    OpenViews(2);
    RedrawViews(-2);
    EXPECT_EQ(Order(), "drawM draw0 draw1 swapM swap0 swap1 ");
    for (const Event &e : events)
        EXPECT_EQ(e.picking, 0);
    EXPECT_EQ(Picking, 0);
}

TEST_F(FrameTest, PickedViewIsDrawnFirstWithPicking) {
    OpenViews(2);
    RedrawViews(1);
    EXPECT_EQ(Order(), "draw1 drawM draw0 swapM swap0 swap1 ");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].picking, -1);
    EXPECT_EQ(events[1].picking, 0);
    events.clear();
    RedrawViews(-1);
    EXPECT_EQ(Order(), "drawM draw0 draw1 swapM swap0 swap1 ");
    EXPECT_EQ(events[0].picking, -1);
    EXPECT_EQ(events[1].picking, 0);
}

TEST_F(FrameTest, ViewWithoutContextIsNeitherDrawnNorSwapped) {
    OpenViews(2);
    ToggleView(Views[1], false, false); // closes it
    ASSERT_EQ(Views[1].GLContext, nullptr);
    events.clear();
    RedrawViews(1);
    EXPECT_EQ(Order(), "drawM draw0 swapM swap0 ");
    for (const Event &e : events)
        EXPECT_EQ(e.picking, 0);
    EXPECT_EQ(Picking, 0);
}

// The main view's window hidden (the start's first reset, the main window being shown): its
// frame is neither drawn nor swapped, as no one would see it, but a pick still draws; shown
// again, it is drawn and swapped as before.
TEST_F(FrameTest, HiddenMainViewIsDrawnOnlyToPick) {
    int scenes = 0;
    GlobeDrawerTable.SetLight = [&](double, double, double, double, double) { ++scenes; };
    gl.surface().hide();
    RedrawViews(-2);
    EXPECT_EQ(scenes, 0);
    EXPECT_EQ(Order(), "drawM ");
    RedrawViews(-1);
    EXPECT_GT(scenes, 0);
    events.clear();
    scenes = 0;
    test::ShowSurface(gl.surface(), 200, 150);
    RedrawViews(-2);
    EXPECT_GT(scenes, 0);
    EXPECT_EQ(Order(), "drawM swapM ");
}

// Drawn unseen as GL starts, before the window shows: the scene is drawn but nothing is swapped,
// and what a frame writes back (an auto-zoomed view's distance, the time scale, the heading)
// is as it was; once the window shows, nothing is drawn unseen.
TEST_F(FrameTest, MainViewDrawnUnseenOnlyWhileHiddenAndLeavesNoTrace) {
    int scenes = 0;
    GlobeDrawerTable.SetLight = [&](double, double, double, double, double) { ++scenes; };
    const ViewData keptView = MainView;
    const double keptScale = TimeScale, keptStep = TimeStep;
    const ScenePoint keptHeading = ViewHeading;
    MainView.AutoZoom = 1;
    MainView.Distance = 12345;
    TimeStep = 1;
    TimeScale = 7;
    ViewHeading = ScenePoint{0, 0, 1};
    gl.surface().hide();
    DrawMainViewUnseen();
    EXPECT_GT(scenes, 0);
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(MainView.Distance, 12345);
    EXPECT_EQ(TimeScale, 7);
    EXPECT_EQ(ViewHeading.x, 0);
    EXPECT_EQ(ViewHeading.y, 0);
    EXPECT_EQ(ViewHeading.z, 1);
    // The same frame drawn as ever does write them back.
    test::ShowSurface(gl.surface(), 200, 150);
    scenes = 0;
    DrawMainViewUnseen();
    EXPECT_EQ(scenes, 0);
    RedrawViews(-2);
    EXPECT_GT(scenes, 0);
    EXPECT_NE(MainView.Distance, 12345);
    MainView = keptView;
    TimeScale = keptScale;
    TimeStep = keptStep;
    ViewHeading = keptHeading;
}

// The bodies' lists built as OpenGL starts are the globe frame's own: a frame drawn after them
// builds none for the Sun, the Earth and the Moon, and its picture is that of a frame that built
// them itself.
TEST_F(FrameTest, GlobeBodyListsBuiltAheadAreTheFramesOwn) {
    auto frame = [] {
        RenderView(MainView);
        std::vector<uint8_t> pixels(200 * 150 * 4);
        glReadPixels(0, 0, 200, 150, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto lists = [] { return std::array<int32_t, 3>{Sun.BodyList, Earth.BodyList, Moon.BodyList}; };
    frame(); // the very first frame of a context differs from the later ones
    ResetSceneLists();
    const std::vector<uint8_t> own = frame();
    ASSERT_NE(Earth.BodyList, 0);
    ResetSceneLists();
    BuildGlobeBodyLists();
    const std::array<int32_t, 3> built = lists();
    for (int32_t list : built)
        EXPECT_NE(list, 0);
    EXPECT_TRUE(frame() == own);
    EXPECT_EQ(lists(), built);
}

TEST_F(FrameTest, StartingTwiceKeepsTheFirstContextAndLists) {
    void *first = MainView.GLContext;
    const int32_t models = StageModelLists;
    EXPECT_EQ(StartOpenGL(true), first);
    EXPECT_EQ(StageModelLists, models);
    EXPECT_EQ(StartOpenGL(false), nullptr);
    EXPECT_EQ(MainView.GLContext, first);
}

TEST_F(FrameTest, WithOpenGLOffNothingIsSwapped) {
    OpenViews(1);
    StopOpenGL();
    EXPECT_EQ(MainView.GLContext, nullptr);
    EXPECT_EQ(Views[0].GLContext, nullptr);
    events.clear();
    RedrawViews(-2);
    EXPECT_EQ(Order(), "drawM "); // by the 2D fallback
    // Stopping again and opening a view do nothing while OpenGL is off.
    StopOpenGL();
    ToggleView(Views[0], false, false);
    EXPECT_EQ(Views[0].GLContext, nullptr);
}

TEST_F(FrameTest, SetupTargetListFollowsTheMissionTargetOnce) {
    std::vector<std::string> calls;
    RenderHooks.SelectItem = [&](int32_t row, bool select) {
        calls.push_back("select " + std::to_string(row) + (select ? " true" : " false"));
    };
    RenderHooks.SetSelection = [&](bool v) { calls.push_back(v ? "all true" : "all false"); };
    TargetCount = 3;
    MissionTarget = -3;
    MissionTargetRow = 3;
    RedrawViews(-2);
    RedrawViews(-2);
    MissionTarget = 6;
    RedrawViews(-2);
    EXPECT_EQ(calls, (std::vector<std::string>{"select 2 false", "all false"}));
    EXPECT_EQ(LastMissionTarget, 6);
}

TEST_F(FrameTest, GlobeViewerAndMapFollowTheRedraw) {
    int globe = 0, map = 0;
    bool checked = false;
    int32_t mapMode = 0;
    RenderHooks.GoogleEarthChecked = [&] { return checked; };
    RenderHooks.GoogleEarthLink = [&](int32_t command) { globe += command == -1; };
    RenderHooks.MapMode = [&] { return mapMode; };
    RenderHooks.MapUpdatePos = [&](double lat, double lon, bool follow, bool force) {
        map += lat == 0 && lon == 0 && follow && !force;
    };
    MapFollow = -1;
    RedrawViews(-2);
    EXPECT_EQ(globe + map, 0);
    checked = true;
    mapMode = 1;
    RedrawViews(-2);
    EXPECT_EQ(globe, 1);
    EXPECT_EQ(map, 1);
    MapFollow = 0;
}

// Lists and textures made in the main context are drawn in a View window opened later.
TEST_F(FrameTest, ViewWindowSharesTheMainContextsListsAndTextures) {
    MakeViewCurrent(MainView);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3ub(0, 255, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glEndList();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char red[4] = {255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glBindTexture(GL_TEXTURE_2D, 0);

    CreateViewForm(Views[0]); // the View window start-up loads
    ToggleView(Views[0], false, false);
    ASSERT_NE(Views[0].GLContext, nullptr);
    EXPECT_EQ(Views[0].Distance, MainView.Distance); // took the main view's settings
    MakeViewCurrent(Views[0]);
    ASSERT_EQ(glXGetCurrentContext(), static_cast<GLXContext>(Views[0].GLContext));
    EXPECT_TRUE(glIsList(list));
    EXPECT_TRUE(glIsTexture(texture));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[0], 0);

    // The main context is current again after the window opened; deleting the view's
    // context keeps it so.
    ToggleView(Views[0], false, false);
    EXPECT_EQ(Views[0].GLContext, nullptr);
    EXPECT_EQ(glXGetCurrentContext(), static_cast<GLXContext>(MainView.GLContext));
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
}

TEST_F(FrameTest, AddViewReusesClosedWindowsAndCopiesFromASource) {
    OpenViews(3);
    Views[1].Distance = 1234;
    ToggleView(Views[2], false, false);
    Views[2].Distance = 0;
    AddView(false, 7); // no element 7: element 0 is the source
    EXPECT_EQ(ViewCount, 3);
    EXPECT_NE(Views[2].GLContext, nullptr);
    EXPECT_EQ(Views[2].Distance, Views[0].Distance);
    EXPECT_EQ(Views[2].Index, 2);
    EXPECT_EQ(Views[2].Mode, 1);
    AddView(false, 1); // a new element copies element 1
    ASSERT_EQ(ViewCount, 4);
    EXPECT_EQ(Views[3].Distance, 1234);
    EXPECT_EQ(Views[3].Index, 3);
    CloseViews();
    EXPECT_EQ(ViewCount, 1);
    EXPECT_EQ(Views.size(), 1u);
}

TEST_F(FrameTest, IsFollowedAndLookedAt) {
    OpenViews(1);
    MainView.Follow = 1;
    Views[0].Follow = 17;
    Views[0].LookAt = 11;
    EXPECT_TRUE(IsFollowed(17));
    EXPECT_TRUE(IsFollowed(1));
    EXPECT_FALSE(IsFollowed(6));
    EXPECT_TRUE(IsLookedAt(11));
    EXPECT_FALSE(IsLookedAt(17));
}

TEST_F(FrameTest, SwapAndCopyKeepEachWindowsOwnFields) {
    OpenViews(1);
    ViewData &v = Views[0];
    void *context = v.GLContext;
    v.Yaw = 77;
    MainView.Yaw = 11;
    SwapViews(MainView, v, false);
    EXPECT_EQ(MainView.Yaw, 77);
    EXPECT_EQ(v.Yaw, 11);
    EXPECT_EQ(v.GLContext, context);
    EXPECT_EQ(v.Mode, 1);
    EXPECT_EQ(MainView.Mode, 0);
    EXPECT_NE(MainView.GLContext, context);
    CopyView(MainView, v, false);
    EXPECT_EQ(v.Yaw, 77);
    EXPECT_EQ(v.GLContext, context);
}

// A window with a web page is drawn by Qt through a GL context of Qt's own, and Qt trusts its
// note of which context is current: once ours is made current, Qt must no longer take its own
// for current, or it draws that window into ours (the window stays black).
TEST_F(FrameTest, QtLetsGoOfItsContextWhenOursIsMadeCurrent) {
    QOffscreenSurface qtSurface;
    qtSurface.create();
    QOpenGLContext qt;
    ASSERT_TRUE(qt.create());
    struct Case {
        const char *what;
        std::function<void()> ours;
    };
    const Case cases[] = {
        {"a frame of the views", [] { RedrawViews(-2); }},
        {"a View window opened", [] { AddView(false, -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qt.makeCurrent(&qtSurface));
        ASSERT_EQ(QOpenGLContext::currentContext(), &qt);
        c.ours();
        EXPECT_NE(glXGetCurrentContext(), nullptr);
        EXPECT_NE(glXGetCurrentContext(),
                  static_cast<GLXContext>(
                      qt.nativeInterface<QNativeInterface::QGLXContext>()->nativeContext()));
        EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    }
}

} // namespace
} // namespace tarvo
