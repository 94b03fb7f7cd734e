// The demo scenes, the model setters and the engine's questions of the views, through the
// program's own binding: the viewer modes reach the render words, "Default settings" puts the
// main camera back, a missing weather model asks before its download, the path points and the
// events see the main view's target planet, and a run in capture mode 3 opens the View window
// with the onboard camera.
#include "bound_program.h"
#include "scripted_dialogs.h"

#include "engine/catalogue_refs.h"
#include "engine/demo_hooks.h"
#include "engine/demos.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/model_setters.h"
#include "engine/run_loop.h"
#include "platform/toolkit/dialogs.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "startup/status_note.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/app_shell.h"
#include "world/bodies.h"
#include "world/weather_download.h"
#include "world/weather_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Every program-wide value the demos, the setters and the run start touch here, put back after
// each case.
class DemoBinding : public ::testing::Test {
protected:
    void SetUp() override { SetDialogProvider(&dialogs_); }
    void TearDown() override {
        SetDialogProvider(nullptr);
        RenderTools = tools_, RenderToolsExt = toolsExt_, RenderToolsLabels = labels_;
        MainPlane = mainPlane_, PathPointsTime = pathPoints_, SnapPointsTime = snapPoints_;
        GravityMode = gravity_, AtmosphereMode = atmosphere_;
        SatelliteControlOption = satelliteControl_;
        ShipSize = shipSize_, ShowIcons = showIcons_, SunShadow = sunShadow_;
        StationVisibility = stations_, AsteroidAlert = asteroidAlert_;
        SatelliteAlert = satelliteAlert_, AirspaceDetection = airspaces_, AreaDetection = areas_;
        AsteroidDensity = asteroidDensity_;
        EventFlags = events_;
        Note().Active = noteActive_;
        MainView = mainView_;
        Views = views_;
        TimeScale = timeScale_, RealTime = realTime_;
        VideoMode = videoMode_, FlightPhase = flightPhase_;
        Moons = moons_, MoonCount = moonCount_;
        Selected = selected_, LastSelected = lastSelected_;
        AtmosphereFolder = atmosphereFolder_;
        DemoHooks.DownloadAtmosphere = download_;
        SavedPathPoints = pathPointsSaved_, SavedPathIndex = pathIndex_;
        SavedPathEnd = pathEnd_, NextPathPointTime = nextPathPoint_;
    }

    // Bound before the values below are kept, so that they are the bound program's.
    MainWindow &main_ = test::BoundProgram();
    test::ScriptedDialogs dialogs_;

private:
    int32_t tools_ = RenderTools, toolsExt_ = RenderToolsExt, labels_ = RenderToolsLabels;
    int32_t mainPlane_ = MainPlane, pathPoints_ = PathPointsTime, snapPoints_ = SnapPointsTime;
    uint8_t gravity_ = GravityMode, atmosphere_ = AtmosphereMode;
    uint8_t satelliteControl_ = SatelliteControlOption;
    double shipSize_ = ShipSize;
    int32_t showIcons_ = ShowIcons;
    double sunShadow_ = SunShadow;
    uint8_t stations_ = StationVisibility, asteroidAlert_ = AsteroidAlert;
    uint8_t satelliteAlert_ = SatelliteAlert, airspaces_ = AirspaceDetection;
    uint8_t areas_ = AreaDetection;
    int32_t asteroidDensity_ = AsteroidDensity;
    std::array<uint8_t, kEventCount + 1> events_ = EventFlags;
    bool noteActive_ = Note().Active;
    ViewData mainView_ = MainView;
    std::vector<ViewData> views_ = Views;
    double timeScale_ = TimeScale;
    uint8_t realTime_ = RealTime;
    int32_t videoMode_ = VideoMode, flightPhase_ = FlightPhase;
    std::vector<SmallBodyRecord> moons_ = Moons;
    int32_t moonCount_ = MoonCount;
    ObjectRef selected_ = Selected, lastSelected_ = LastSelected;
    std::string atmosphereFolder_ = AtmosphereFolder;
    std::function<void()> download_ = DemoHooks.DownloadAtmosphere;
    std::vector<PathPoint> pathPointsSaved_ = SavedPathPoints;
    int32_t pathIndex_ = SavedPathIndex, pathEnd_ = SavedPathEnd;
    int32_t nextPathPoint_ = NextPathPointTime;
};

TEST_F(DemoBinding, ViewerModesWriteTheRenderWords) {
    struct Case {
        const char *mode;
        int32_t tools, toolsExt, labels; // before
        int32_t wantTools, wantExt, wantLabels;
    } cases[] = {
        {"Sub-orbital flight", DefaultRenderTools, DefaultRenderToolsExt, 0,
         (DefaultRenderTools & static_cast<int32_t>(0xA7FBFFFF)) | 0x101F7,
         DefaultRenderToolsExt | 0x20, 447},
        // "Default" restores the defaults from anything.
        {"Default", 0x12345678, 0x0F0F0F0F, 3, DefaultRenderTools, DefaultRenderToolsExt, 447},
        {"None", 0x12345678, 0x0F0F0F0F, 3, 0x12345678, 0x0F0F0F0F, 3},
    };
    for (const Case &c : cases) {
        RenderTools = c.tools, RenderToolsExt = c.toolsExt, RenderToolsLabels = c.labels;
        SetViewerMode(c.mode, false);
        EXPECT_EQ(RenderTools, c.wantTools) << c.mode;
        EXPECT_EQ(RenderToolsExt, c.wantExt) << c.mode;
        EXPECT_EQ(RenderToolsLabels, c.wantLabels) << c.mode;
    }
}

TEST_F(DemoBinding, LeavingMatrixTerrainSwitchesTheTerrainToolOff) {
    const uint8_t terrain = TerrainMode;
    TerrainMode = 2;
    RenderTools = DefaultRenderTools | ToolFlags::Terrain;
    SetTerrainMode(1, false);
    const uint8_t after = TerrainMode;
    TerrainMode = terrain;
    EXPECT_EQ(after, 1);
    EXPECT_EQ(RenderTools, DefaultRenderTools & ~ToolFlags::Terrain);
}

// "Default settings" puts the main camera back where a demo left it, and clears the event
// actions only while no long operation holds the note.
TEST_F(DemoBinding, DefaultSettingsResetsTheMainCameraAndKeepsABusyNotesEvents) {
    ASSERT_EQ(RunState, 0);
    AsteroidDensity = 0; // no catalogue reload
    for (bool busy : {false, true}) {
        MainView.Follow = CodeSun;
        MainView.Distance = 2.5e12;
        EventFlags.fill(EventPause | EventSave | EventLog);
        Note().Active = busy;
        RunDemo(0);
        EXPECT_EQ(MainView.Follow, FollowSimul) << busy;
        EXPECT_EQ(MainView.Distance, 3000000.0) << busy;
        EXPECT_EQ(EventFlags[1], busy ? EventPause | EventSave | EventLog : 0) << busy;
        EXPECT_EQ(EventFlags[kEventCount], EventFlags[1]) << busy;
    }
}

TEST_F(DemoBinding, TheMoonFlyByFollowsTheMoonByNameAndSelectsNothing) {
    Moons.assign(2, SmallBodyRecord{});
    Moons[0].Name = "Io";
    Moons[1].Name = "Europa";
    MoonCount = 2;
    MainView.Follow = FollowSimul;
    Selected = LastSelected = {};
    DemoHooks.FollowMoon("Europa");
    EXPECT_EQ(MainView.Follow, FollowObject);
    EXPECT_EQ(LastSelected, (ObjectRef{ObjectMoon, 1}));
    EXPECT_EQ(Selected, ObjectRef{});
    // A moon the catalogue lacks leaves the camera alone rather than follow the last selection.
    MainView.Follow = FollowSimul;
    DemoHooks.FollowMoon("Ganymede");
    EXPECT_EQ(MainView.Follow, FollowSimul);
}

TEST_F(DemoBinding, AnAtmosphericModelWithoutGridAsksBeforeItDownloads) {
    ASSERT_EQ(GridRecordCount, 0);
    ASSERT_FALSE(AtmosphereDownloadBusy);
    const fs::path empty =
        fs::temp_directory_path() / ("tarvo_demo_binding_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    AtmosphereFolder = empty.string() + "/";
    // The download itself goes to the server: here it only counts.
    int downloads = 0;
    DemoHooks.DownloadAtmosphere = [&] { ++downloads; };
    for (int answer : {ResultCancel, ResultOk}) {
        AtmosphereMode = 0;
        dialogs_.answer = answer;
        dialogs_.prompts.clear();
        SetAtmosphereModel(2, true, false);
        ASSERT_EQ(dialogs_.prompts.size(), 1u) << answer;
        EXPECT_EQ(dialogs_.prompts[0], "No atmospheric model found. Download it from server?");
        EXPECT_EQ(dialogs_.buttons, MbOkCancel | MbQuestion);
        EXPECT_EQ(dialogs_.titles.back(), AppTitle());
        EXPECT_EQ(downloads, answer == ResultOk ? 1 : 0) << answer;
        // Nothing came down either way, so the model is off again.
        EXPECT_EQ(AtmosphereMode, 0) << answer;
    }
    fs::remove_all(empty);
}

TEST_F(DemoBinding, TheMainViewsTargetPlanetIsThePathsThirdBodyAndPausesOnlyItsEvents) {
    MainView.Target = CodeJupiter;
    SavedPathIndex = 0; // no snapshot for the first point
    NextPathPointTime = static_cast<int32_t>(SimTime);
    RecordPathPoint();
    ASSERT_GE(SavedPathPoints.size(), 1u);
    EXPECT_EQ(SavedPathPoints[0].BodyCode, CodeJupiter);

    struct Case {
        int32_t target, body;
        uint8_t want;
    } cases[] = {
        {CodeJupiter, CodeMars, 0},             // another planet's event does not pause
        {CodeJupiter, CodeJupiter, EventPause}, // the target's own does
        {CodeJupiter, CodeMoon, EventPause},    // the Earth-Moon system always does
        {0, CodeMars, EventPause},              // automatic target: every planet
    };
    for (const Case &c : cases) {
        MainView.Target = c.target;
        EXPECT_EQ(FlagsForBody(EventPause, c.body), c.want) << c.target << " " << c.body;
    }
}

TEST_F(DemoBinding, TheTimeScaleControlsClearBothAutoZooms) {
    MainView.AutoZoom = 255;
    Views[0].AutoZoom = 255;
    IncreaseTimeScale(false);
    EXPECT_EQ(MainView.AutoZoom, 0);
    EXPECT_EQ(Views[0].AutoZoom, 0);
}

TEST_F(DemoBinding, TheViewsAnswerByIndexAndNoneBeyondTheList) {
    MainView.Follow = FollowOnboard, MainView.LookAt = CodeMars;
    Views[0].Follow = FollowTactic, Views[0].LookAt = CodeSun;
    struct Case {
        int32_t view, follow, lookAt;
    } cases[] = {{-1, FollowOnboard, CodeMars},
                 {0, FollowTactic, CodeSun},
                 {static_cast<int32_t>(Views.size()), 0, 0},
                 {-2, 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(EngineFrontend.ViewFollowMode(c.view), c.follow) << c.view;
        EXPECT_EQ(EngineFrontend.ViewLookAt(c.view), c.lookAt) << c.view;
        EXPECT_FALSE(EngineFrontend.ViewVisible(c.view)) << c.view;
    }
}

// InitGL of the built computation library (the program binds it the same way).
InitGLFunction LibraryInitGL() {
    static void *library =
        dlopen((fs::path(TARVO_PROGRAM_DIR) / "Source" / "libTarvo.so").c_str(), RTLD_NOW);
    return library ? reinterpret_cast<InitGLFunction>(dlsym(library, "InitGL")) : nullptr;
}

// The bound main window shown with OpenGL on, put back hidden and without GL.
class DemoBindingGl : public DemoBinding {
protected:
    void SetUp() override {
        DemoBinding::SetUp();
        state_ = main_.WindowState();
        size_ = main_.size();
        initGL_ = InitGLOverride;
        main_.SetWindowState(StateNormal);
        main_.resize(400, 300);
        main_.show();
        test::WaitExposed(main_);
        InitGLOverride = LibraryInitGL();
        if (InitGLOverride)
            StartOpenGL(true);
        madeForm_ = Views[0].Form == nullptr;
        CreateViewForm(Views[0]);
    }
    void TearDown() override {
        CloseView(Views[0], madeForm_);
        StopOpenGL();
        InitGLOverride = initGL_;
        main_.hide();
        main_.resize(size_);
        if (main_.WindowState() != state_)
            main_.SetWindowState(state_);
        DemoBinding::TearDown();
    }

private:
    bool madeForm_ = false;
    int state_ = StateNormal;
    QSize size_;
    InitGLFunction initGL_ = nullptr;
};

TEST_F(DemoBindingGl, ARunInCaptureMode3OpensTheViewWindowOnBoard) {
    if (!MainView.GLContext)
        FAIL() << "needs an X display with GL and Source/libTarvo.so";
    ASSERT_EQ(Views[0].GLContext, nullptr);
    VideoMode = 3;
    FlightPhase = -1; // the play command stops right after the capture source is ready
    tarvo::Run(RunPlayPause);
    ASSERT_NE(Views[0].GLContext, nullptr);
    EXPECT_EQ(Views[0].Follow, FollowOnboard);
    EXPECT_TRUE(EngineFrontend.ViewVisible(0));
    // A second start keeps the open window open.
    tarvo::Run(RunPlayPause);
    EXPECT_NE(Views[0].GLContext, nullptr);
    EXPECT_TRUE(EngineFrontend.ViewVisible(0));
}

} // namespace
} // namespace tarvo
