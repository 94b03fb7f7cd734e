// The weather model, the downloads of the main menu and the world's questions, as the program's
// own binders join them: the Setup window's texts choose the model run, the status note shows
// and stops the download, the message box guards an existing file.
#include "bound_program.h"
#include "scripted_dialogs.h"
#include "tests/world/loopback_http.h"
#include "tests/world/weather_test_support.h"

#include "app/bind_areas.h"
#include "common/collections.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "common/unit_constants.h"
#include "engine/catalogue_refs.h"
#include "engine/drag_curves.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "engine/track_replay.h"
#include "panels/graph_export.h"
#include "panels/graph_values.h"
#include "panels/graph_view.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "startup/satellites.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "state/views.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/push_button.h"
#include "ui/graph/graph_window.h"
#include "ui/main/main_menu.h"
#include "ui/main/note.h"
#include "ui/main/windows.h"
#include "ui/mission/calc_window.h"
#include "ui/settings/options_window.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"
#include "world/tle.h"
#include "world/weather_grid.h"
#include "world/weather_hook.h"
#include "world/weather_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttp;
using testing::ReadFile;
using testing::WriteFile;

fs::path Scratch(const std::string &name) {
    const fs::path p =
        fs::temp_directory_path() / ("tarvo_weather_bind_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The main window shown with its status note, as a long operation finds them in the program:
// only a shown note holds the Active flag that keeps a download going.
class ShownProgram : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = &test::BoundProgram();
        savedFields_ = MissionFields;
        savedInfo_ = InfoText;
        savedTools_ = RenderTools;
        savedMode_ = AtmosphereMode;
        SetDialogProvider(&answers_);
        savedGeometry_ = main_->geometry();
        savedIcon_ = main_->windowIcon();
        // An earlier case's hide may still be on its way: its end of the exposure would come
        // after this show.
        test::WaitFor([this] {
            const QWindow *w = main_->windowHandle();
            return main_->isVisible() || !w || !w->isExposed();
        });
        StartupHooks.ShowMain();
        test::WaitExposed(*main_);
        ASSERT_TRUE(main_->windowHandle()->isExposed());
        FindStartupWindow("Note")->Load();
        note_ = static_cast<NoteWindow *>(FindWindow("Note"));
        ASSERT_NE(note_, nullptr);
    }
    void TearDown() override {
        FindStartupWindow("Note")->Unload();
        main_->hide();
        main_->setGeometry(savedGeometry_);
        main_->setWindowIcon(savedIcon_);
        SetDialogProvider(nullptr);
        MissionFields = savedFields_;
        InfoText = savedInfo_;
        RenderTools = savedTools_;
        AtmosphereMode = savedMode_;
    }

    void Menu(const std::string &item) { BoundMainMenu()->Item(item).Action()->trigger(); }
    std::string NoteText() const { return note_->Txt->Caption(); }

    MainWindow *main_ = nullptr;
    NoteWindow *note_ = nullptr;
    test::ScriptedDialogs answers_;
    QRect savedGeometry_;
    QIcon savedIcon_;
    LaunchFields savedFields_;
    std::string savedInfo_;
    int32_t savedTools_ = 0;
    uint8_t savedMode_ = 0;
};

class AtmosphereUpdate : public ShownProgram {
protected:
    void SetUp() override {
        ShownProgram::SetUp();
        savedFolder_ = AtmosphereFolder;
        folder_ = Scratch("atmosphere");
        AtmosphereFolder = folder_.string() + "/";
        // A launch long past: the run at or before its valid time (21 UTC) is 18 UTC, 3 hours
        // ahead, whatever the clock says.
        MissionFields = DefaultMissionFields();
        MissionFields.SetText("Date", "2020-03-15");
        MissionFields.SetText("Time", "20:10:00");
        InfoText =
            "[Info]\r\nAtmosphereFile=" + server_.Url("/{YYYY}{MM}{DD}/{HH}/f{FF}.grb") + "\r\n";
        AtmosphereMode = 0;
        RenderTools &= ~ToolFlags::Atmosphere;
    }
    void TearDown() override {
        AtmosphereFolder = savedFolder_;
        fs::remove_all(folder_);
        ShownProgram::TearDown();
    }

    LoopbackHttp server_;
    fs::path folder_;
    std::string savedFolder_;
};

TEST_F(AtmosphereUpdate, MenuFetchesTheRunOfTheSetupDateAndAsksBeforeReplacingIt) {
    server_.Serve("/20200315/18/f03.grb", LoopbackHttp::Ok("first"));
    const fs::path file = folder_ / "20200315.21f003.f03.grb";
    Menu("mnUpdateAtmosphere");
    EXPECT_EQ(ReadFile(file), "first");
    EXPECT_EQ(server_.Requests(), 1);
    EXPECT_EQ(NoteText(), "Atmospheric model updated");
    EXPECT_TRUE(answers_.prompts.empty());

    // The file is there: Cancel keeps it and asks the server nothing.
    server_.Serve("/20200315/18/f03.grb", LoopbackHttp::Ok("second"));
    Menu("mnUpdateAtmosphere");
    ASSERT_EQ(answers_.prompts.size(), 1u);
    EXPECT_EQ(answers_.prompts[0], "The atmospheric model already exists. Overwrite it?");
    EXPECT_EQ(server_.Requests(), 1);
    EXPECT_EQ(ReadFile(file), "first");

    answers_.answer = ResultOk;
    Menu("mnUpdateAtmosphere");
    EXPECT_EQ(server_.Requests(), 2);
    EXPECT_EQ(ReadFile(file), "second");
}

TEST_F(AtmosphereUpdate, StopOnTheNoteAbortsTheDownload) {
    server_.Serve("/20200315/18/f03.grb", LoopbackHttp::Slow(std::string(2000000, 'w'), 20000));
    // The user presses the note's "x" once the download shows its progress.
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (note_->Active && note_->Quit->isVisible() && server_.Requests() > 0) {
            stopper.stop();
            note_->Quit->mouse.MouseUp(1, 0, 0, 0);
        }
    });
    stopper.start(1);
    Menu("mnUpdateAtmosphere");
    EXPECT_EQ(NoteText(), "Download aborted");
    EXPECT_FALSE(note_->Active);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0);
}

class SatellitesUpdate : public ShownProgram {
protected:
    void SetUp() override {
        ShownProgram::SetUp();
        savedFolder_ = SatellitesFolder;
        savedSatellites_ = Satellites;
        savedCount_ = SatelliteCount;
        savedGroups_ = SatelliteGroups;
        savedNear_ = SatelliteNear;
        savedGroup_ = SatelliteGroup;
        savedFirst_ = SatelliteFirst;
        savedLast_ = SatelliteLast;
        folder_ = Scratch("satellites");
        SatellitesFolder = folder_.string() + "/";
    }
    void TearDown() override {
        SatellitesFolder = savedFolder_;
        Satellites = savedSatellites_;
        SatelliteCount = savedCount_;
        SatelliteGroups = savedGroups_;
        SatelliteNear = savedNear_;
        SatelliteGroup = savedGroup_;
        SatelliteFirst = savedFirst_;
        SatelliteLast = savedLast_;
        fs::remove_all(folder_);
        ShownProgram::TearDown();
    }

    fs::path folder_;
    std::string savedFolder_;
    std::vector<SatelliteRecord> savedSatellites_;
    int32_t savedCount_ = 0;
    std::vector<GroupRange> savedGroups_;
    std::vector<uint8_t> savedNear_;
    int32_t savedGroup_ = 0, savedFirst_ = 0, savedLast_ = 0;
};

TEST_F(SatellitesUpdate, MenuFetchesEveryGroupAndLoadsThem) {
    LoopbackHttp server;
    const std::string elements =
        ReadFile(TARVO_SOURCE_DIR "/tests/startup/fixtures/skycat/real.tle");
    server.Serve("/groups/stations.txt", LoopbackHttp::Ok(elements));
    WriteFile(folder_ / "Satellites.csv",
              "Stations," + server.Url("/groups/stations.txt") + "\r\n");
    Menu("mnUpdateSatellites");
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(ReadFile(folder_ / "stations.txt"), elements);
    EXPECT_EQ(SatelliteCount, 2); // the two element sets of the file
    ASSERT_EQ(SatelliteGroups.size(), 2u);
    EXPECT_EQ(SatelliteGroups[1].Name, "Stations");
}

// A model file of two isobaric levels and more, written by ecCodes once for the test program.
class ModelInUse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = Scratch("model");
        const std::string command = "bash '" TARVO_SOURCE_DIR
                                    "/tests/world/make_weather_grib.sh' '" +
                                    (root_ / "ec").string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ecCodes could not write the model";
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    void SetUp() override {
        test::BoundProgram();
        savedFields_ = MissionFields;
        savedFolder_ = AtmosphereFolder;
        savedTools_ = RenderTools;
        savedMode_ = AtmosphereMode;
        savedEarth_ = {Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma};
        savedMars_ = {Mars.AtmosphereTable, Mars.GasConstant, Mars.Gamma};
        MissionFields = DefaultMissionFields();
        MissionFields.SetText("Date", "2024-03-15");
        MissionFields.SetText("Time", "18:00:00");
        fs::create_directories(root_ / "folder");
        fs::copy_file(root_ / "ec" / "model.grb", root_ / "folder" / "20240315.18f006.model.grb",
                      fs::copy_options::overwrite_existing);
        AtmosphereFolder = (root_ / "folder").string() + "/";
        AtmosphereMode = 0;
        RenderTools &= ~ToolFlags::Atmosphere;
        ASSERT_EQ(GridRecordCount, 0) << "a model is loaded already";
    }
    void TearDown() override {
        ClearAtmosphericModel();
        if (StartupWindow *w = FindStartupWindow("Options"); Options())
            w->Unload();
        MissionFields = savedFields_;
        AtmosphereFolder = savedFolder_;
        RenderTools = savedTools_;
        AtmosphereMode = savedMode_;
        savedEarth_.Put(Earth);
        savedMars_.Put(Mars);
    }

    struct Air {
        std::vector<AtmosphereRow> Table;
        double GasConstant = 0, Gamma = 0;
        void Put(BodyRecord &b) const {
            b.AtmosphereTable = Table;
            b.GasConstant = GasConstant;
            b.Gamma = Gamma;
        }
    };

    static inline fs::path root_;
    LaunchFields savedFields_;
    std::string savedFolder_;
    int32_t savedTools_ = 0;
    uint8_t savedMode_ = 0;
    Air savedEarth_, savedMars_;
};

TEST_F(ModelInUse, AtmosphereLoaderLoadsTheGridThatTheVehicleThenSamples) {
    WeatherAtVehicle air;
    ASSERT_TRUE(WeatherModelLink.SampleAtVehicle);
    EXPECT_EQ(WeatherModelLink.SampleAtVehicle(2, 0.5, 0.6, 1000, air),
              WeatherSampleResult::NoGrid);

    // Neither the model nor the layers tool in use: the tables alone.
    LoadAtmosphere();
    EXPECT_EQ(GridRecordCount, 0);

    // The layers tool on: the grid is loaded for the Setup window's launch, and the Options
    // window's layer list is emptied for the new levels.
    FindStartupWindow("Options")->Load();
    ASSERT_NE(Options(), nullptr);
    DropList *layers = Options()->Control<DropList>("Options", "Layer");
    ASSERT_NE(layers, nullptr);
    ASSERT_FALSE(layers->List().empty());
    RenderTools |= ToolFlags::Atmosphere;
    LoadAtmosphere();
    EXPECT_GT(GridRecordCount, 1);
    EXPECT_EQ(Weather.File, "20240315.18f006.model.grb");
    EXPECT_EQ(Weather.Date, "2024-03-15");
    EXPECT_EQ(Weather.Time, "18:00:00");
    EXPECT_EQ(layers->List(), "");

    air = {};
    EXPECT_EQ(WeatherModelLink.SampleAtVehicle(2, 0.5, 0.6, 1000, air),
              WeatherSampleResult::Sampled);
    EXPECT_GT(air.Temperature, 0);
    EXPECT_GT(air.Pressure, 0);
}

// The balloon prediction flown from the Trajectory editor as a user starts it: the Calculate
// button of the real window, the model file of the Atmosphere folder for the Setup window's
// launch, the track in the Graph panel and the replay ready in the views.
class BalloonPrediction : public ModelInUse {
protected:
    void SetUp() override {
        ModelInUse::SetUp();
        savedReplay_ = BalloonTrajectory;
        savedDuration_ = MissionDuration;
        BalloonTrajectory = 255;
        // No preset: no companion track files beside the presets.
        MissionFields.SetText("Preset", "");
        MissionFields.SetText("Lat", "45N");
        MissionFields.SetText("Lon", "7E");
        MissionFields.SetText("Burst", "8km"); // under the model's top level
        MissionFields.SetText("Ascent", "5m/s");
        MissionFields.SetText("Descent", "5m/s");
        MissionFields.SetText("Mission", "");
        for (const char *name : {"Calc", "Graph"})
            if (!FindWindow(name)) {
                FindStartupWindow(name)->Load();
                loaded_.push_back(name);
            }
    }
    void TearDown() override {
        for (const char *name : loaded_)
            FindStartupWindow(name)->Unload();
        LoadedTrack.clear();
        TrackCount = TrackLast = TrackIndex = TrackShown = 0;
        ReplayAltitude = 0;
        Placemarks.clear();
        PlacemarkCount = 0;
        BalloonTrajectory = savedReplay_;
        MissionDuration = savedDuration_;
        ModelInUse::TearDown();
        ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
    }
    // A left click as the window system delivers it, to the control under the button's middle.
    static void ClickOn(QWidget &button) {
        const QPoint middle = button.rect().center();
        QWidget *target = button.childAt(middle);
        if (!target)
            target = &button;
        const QPointF at = target->mapFrom(&button, middle);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        }
    }

    std::vector<const char *> loaded_;
    uint8_t savedReplay_ = 0;
    double savedDuration_ = 0;
};

TEST_F(BalloonPrediction, CalculateInTheTrajectoryEditorFliesTheBalloonOnTheModel) {
    auto *calc = static_cast<CalcWindow *>(FindWindow("Calc"));
    ASSERT_NE(calc, nullptr);
    calc->SetMode(0, true); // the balloon prediction
    test::WaitExposed(*calc);
    GraphWindow *graph = Graph();
    ASSERT_NE(graph, nullptr);
    if (!graph->isVisible())
        graph->Activate({});
    test::WaitExposed(*graph);
    const QImage before = graph->Pic->grab().toImage();

    ClickOn(*calc->Calc);

    // The model of the folder was loaded for the launch, and the balloon rose to its burst and
    // came down again.
    EXPECT_EQ(Weather.File, "20240315.18f006.model.grb");
    EXPECT_EQ(AtmosphereMode, 3);
    ASSERT_GT(TrackCount, 10);
    ASSERT_EQ(LoadedTrack.size(), size_t(TrackCount));
    const TrackPoint &top = LoadedTrack[size_t(TrackLast)];
    EXPECT_NEAR(top.Altitude, 8000, 1);
    EXPECT_LT(LoadedTrack.back().Altitude, 1000);
    EXPECT_NEAR(LoadedTrack.front().Latitude, 45 * units::kDegree, 1e-6);
    ASSERT_EQ(Placemarks.size(), 3u);
    EXPECT_EQ(Placemarks[1].Name, "Burst");
    // The model's winds carried it: the impact is away from the launch.
    EXPECT_GT(std::abs(LoadedTrack.back().Longitude - LoadedTrack.front().Longitude) +
                  std::abs(LoadedTrack.back().Latitude - LoadedTrack.front().Latitude),
              1e-4);

    // The Graph panel shows the track, not the flight record: its data are the track's.
    EXPECT_TRUE(GraphTrackView());
    const std::string data = GraphDataText();
    const auto values = GraphTrackValues(LoadedTrack[size_t(TrackShown)], LoadedTrack[0].Time);
    EXPECT_NE(data.find("Alt\t" + values[4] + "\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("Lat\t"), std::string::npos) << data;
    test::WaitFor([&] { return graph->Pic->grab().toImage() != before; });
    EXPECT_NE(graph->Pic->grab().toImage(), before);

    // The replay stands ready on the track's first point, which the views start from.
    EXPECT_EQ(TrackIndex, 1);
    EXPECT_NEAR(LaunchLatitude, LoadedTrack.front().Latitude, 1e-9);
    EXPECT_NEAR(LaunchLongitude, LoadedTrack.front().Longitude, 1e-9);
    EXPECT_EQ(LaunchTime, LoadedTrack.front().Time);
    EXPECT_EQ(ReplayIndex(), 1);

    // Played: the vehicle rides the track up to its burst, then the flight goes on live from
    // there, where it is paused.
    struct Back {
        std::function<void()> doEvents = EngineFrontend.DoEvents;
        double scale = TimeScale;
        ~Back() {
            EngineFrontend.DoEvents = doEvents;
            TimeScale = scale;
        }
    } back;
    // The level rises 500 m a frame.
    TimeScale = 50;
    std::vector<std::pair<double, double>> ridden; // level, the vehicle's altitude
    EngineFrontend.DoEvents = [&] {
        back.doEvents();
        if (TrackIndex == 0 && SimTime > 0)
            tarvo::Run(RunPlayPause);
        else if (TrackIndex > 0)
            ridden.push_back({ReplayAltitude, Earth.Altitude});
    };
    tarvo::Run(RunPlayPause);
    ASSERT_GE(ridden.size(), 5u);
    for (const auto &[level, altitude] : ridden)
        if (level > 0)
            EXPECT_NEAR(altitude, level, 1);
    EXPECT_EQ(TrackIndex, 0);
    EXPECT_GT(SimTime, 0);
    EXPECT_EQ(RunState, 0);
    EXPECT_NEAR(LaunchLatitude, top.Latitude, 1e-9);
    EXPECT_NEAR(LaunchAltitude, top.Altitude, 1);
}

class SetupTexts : public ::testing::Test {
protected:
    void SetUp() override {
        test::BoundProgram();
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
    }
    void TearDown() override { MissionFields = saved_; }
    LaunchFields saved_;
};

TEST_F(SetupTexts, ElementSetCarriesThePresetsCatalogueNumber) {
    const struct {
        const char *preset, *number;
    } cases[] = {{"LEO SN-25544", "25544"}, {"LEO", "00000"}};
    for (const auto &c : cases) {
        MissionFields.SetText("Preset", c.preset);
        const std::string tle = MakeTle(Earth);
        const size_t second = tle.find("\r\n2 ");
        ASSERT_NE(second, std::string::npos) << tle;
        EXPECT_EQ(tle.substr(tle.find("\r\n1 ") + 4, 5), c.number) << c.preset;
        EXPECT_EQ(tle.substr(second + 4, 5), c.number) << c.preset;
    }
}

TEST(DragCurveFolder, CurvesComeFromTheDataFolder) {
    test::BoundProgram();
    const std::string savedFolder = DataFolder, savedText = DragCurveText;
    const KeyedCollection savedList = FileList;
    const fs::path folder = Scratch("data");
    WriteFile(folder / "Blunt.cd", "0.5,0.8,0.9\r\n");
    DataFolder = folder.string() + "/";
    LoadDragCurves();
    EXPECT_EQ(DragCurveText, "Blunt,0.5,0.8,0.9\r\n");
    DataFolder = savedFolder;
    DragCurveText = savedText;
    FileList = savedList;
    fs::remove_all(folder);
}

} // namespace
} // namespace tarvo
