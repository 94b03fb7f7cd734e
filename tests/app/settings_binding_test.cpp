// The bound program's settings reset and reload, the panels font and the Data panel from one
// start to the next, the preset's model setters, the catalogue reloads that reach the views and
// the Map, the KML import's download offer, the engines' conditional reset and the Notepad's rows
// for the Burn editor's files.
#include "bound_program.h"
#include "scripted_dialogs.h"

#include "common/collections.h"
#include "common/settings_text.h"
#include "engine/catalogue_refs.h"
#include "engine/launch_fields.h"
#include "frame/redraw.h"
#include "links/windows/link_window.h"
#include "platform/browser/web_view.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/picture_box.h"
#include "propulsion/engines.h"
#include "startup/airspaces.h"
#include "startup/burn_presets.h"
#include "startup/kml_import.h"
#include "startup/locations.h"
#include "startup/places.h"
#include "startup/presets.h"
#include "startup/settings_file.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "tools/data_file_apply.h"
#include "tools/map_state.h"
#include "ui/controls/edit_field.h"
#include "ui/main/app_shell.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/windows.h"
#include "ui/panels/data_window.h"
#include "ui/settings/user_fonts.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <functional>

namespace tarvo {
namespace {

class SettingsBinding : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = &test::BoundProgram();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString() + "/";
        SetDialogProvider(&dialogs_);
        const std::string caption = main_->Caption();
        Then([this, caption] { main_->SetCaption(caption); });
    }
    void TearDown() override {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            (*it)();
        undo_.clear();
        SetDialogProvider(nullptr);
    }

    // The variable gets its present value back at the end of the test.
    template <class T> void Keep(T &var) {
        undo_.push_back([&var, old = var] { var = old; });
    }
    void Then(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

    void Write(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A tool window made as start-up makes it, unloaded at the end.
    void LoadWindow(const char *name) {
        StartupWindow *row = FindStartupWindow(name);
        ASSERT_TRUE(row && row->Load);
        row->Load();
        Then([row] { row->Unload(); });
    }
    // Counts the main view's frames from here on.
    void CountFrames() {
        Keep(RedrawObserver);
        frames_ = 0;
        RedrawObserver = [this](const char *event, const ViewData &view) {
            if (std::string(event) == "draw" && &view == &MainView)
                ++frames_;
        };
    }

    MainWindow *main_ = nullptr;
    QTemporaryDir dir_;
    std::string root_;
    test::ScriptedDialogs dialogs_;
    std::vector<std::function<void()>> undo_;
    int frames_ = 0;
};

TEST_F(SettingsBinding, ResetAllSettingsAsksThenRequestsTheRestart) {
    for (auto *v : {&TestSwitch, &SettingsReset, &Restarting, &RestartPending})
        Keep(*v);
    Keep(ExeBase);
    TestSwitch = false;
    ExeBase = root_ + "Tarvo";
    const std::string question = "All the simulation settings will be reset to defaults\r\n"
                                 "and the current configuration will be lost, continue?";
    const std::string restart = "The application must be restarted\r\nto apply the changes, "
                                "restart " +
                                AppTitle() + "?";
    struct Case {
        int answer;
        std::vector<std::string> prompts;
    } cases[] = {
        {ResultCancel, {question}},
        // OK: run command 6 reaches the main window's close request, which asks to restart; its
        // Cancel keeps the program running here.
        {ResultOk, {question, restart}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Write(SettingsPath(), "\r\n[Window]\r\n\r\nMainBorder=1\r\n");
        SettingsReset = false;
        dialogs_.prompts.clear();
        dialogs_.titles.clear();
        dialogs_.answers = {c.answer};
        ResetSettings();
        const bool reset = c.answer == ResultOk;
        ASSERT_EQ(dialogs_.prompts, c.prompts);
        EXPECT_EQ(dialogs_.titles.front(), AppTitle());
        EXPECT_EQ(SettingsReset, reset);
        EXPECT_EQ(std::filesystem::exists(SettingsPath()), !reset);
        EXPECT_FALSE(Restarting);
        EXPECT_FALSE(RestartPending);
    }
}

TEST_F(SettingsBinding, ApplyingTheSettingsFileClosesExtraViewsAndRedraws) {
    Keep(ExeBase);
    ExeBase = root_ + "Tarvo";
    // The file holds the present state, so the reload gives every setting back as it was.
    Write(SettingsPath(), BuildSettingsText());
    QPointer<Form> extra = new Form(nullptr);
    ViewData view = DefaultViewWindow();
    view.Form = extra.data();
    Views.push_back(view);
    ViewCount = 2;
    Then([extra] { delete extra.data(); });
    main_->SetCaption("stale");
    CountFrames();

    ASSERT_TRUE(ReloadDataFile(SettingsPath()));
    EXPECT_TRUE(extra.isNull()) << "the extra View window outlived its record";
    EXPECT_EQ(ViewCount, 1);
    EXPECT_GT(frames_, 0);
    EXPECT_EQ(main_->Caption(), AppTitle() + " - " + MissionFields.Text("Preset"));
}

// What a start shows of the panels font: the Setup window's font (its holder), the Data panel's
// painting font and its client.
struct StartLook {
    std::string face;
    double points = 0;
    std::string dataFace;
    double dataPoints = 0;
    std::pair<int, int> dataClient;
};

StartLook LookOfStart() {
    StartLook look;
    if (PanelForm *setup = FindWindow("Setup")) {
        look.face = setup->font().family().toStdString();
        look.points = setup->font().pointSizeF();
    }
    if (DataWindow *data = Data()) {
        const QFont f = data->Pic->FontProperty().value_or(QFont());
        look.dataFace = f.family().toStdString();
        look.dataPoints = f.pointSizeF();
        look.dataClient = {data->ScaleWidth(), data->ScaleHeight()};
    }
    return look;
}

// The Data panel's client for its rows in its font now.
std::pair<int, int> DataRowsClient() {
    const ClientSize c = DataClient(DataMode, DataRowCount(), MeasuresOf(*Data()));
    return {c.width, c.height.value_or(-1)};
}

TEST_F(SettingsBinding, LaterStartsShowTheFirstStartsPanelsFontAndTheDataPanelFitsItsRows) {
    Keep(ExeBase);
    Keep(FileText);
    for (auto *v : {&DataMode, &DataTools, &DataToolsExt})
        Keep(*v);
    // The Setup stand-in the binding registered goes back under its name after the test.
    QPointer<PanelForm> standIn = FindWindow("Setup");
    Then([standIn] {
        if (standIn && !FindWindow("Setup"))
            RegisterWindow("Setup", standIn);
    });
    const std::string kept = BuildSettingsText();
    ExeBase = root_ + "Tarvo";
    LoadWindow("Setup");
    LoadWindow("Data");
    // The settings the test found are read back while the windows still exist.
    Then([this, kept] {
        Write(SettingsPath(), kept);
        LoadSettings(false);
    });
    // A start builds its windows anew, at their design fonts, and then reads the settings.
    const auto start = [] {
        for (const char *name : {"Data", "Setup"}) {
            FindStartupWindow(name)->Unload();
            FindStartupWindow(name)->Load();
        }
        LoadSettings(false);
        return LookOfStart();
    };

    std::filesystem::remove(SettingsPath());
    const StartLook first = start();
    const QFont system = SystemFontSource();
    EXPECT_EQ(first.face, system.family().toStdString());
    EXPECT_EQ(first.points, system.pointSizeF());
    EXPECT_EQ(first.dataFace, first.face);
    EXPECT_EQ(first.dataPoints, first.points);
    EXPECT_EQ(first.dataClient, DataRowsClient());
    SaveSettings();
    ASSERT_TRUE(std::filesystem::exists(SettingsPath()));

    for (int later = 2; later <= 3; ++later) {
        SCOPED_TRACE(later);
        const StartLook next = start();
        EXPECT_EQ(next.face, first.face);
        EXPECT_EQ(next.points, first.points);
        EXPECT_EQ(next.dataFace, first.face);
        EXPECT_EQ(next.dataPoints, first.points);
        EXPECT_EQ(next.dataClient, first.dataClient);
        SaveSettings();
    }

    // A file whose panels font is not the one its Data panel size was saved with: the panel
    // takes its rows' size in the font read, with no blank band and no row cut off.
    std::string text = BuildSettingsText();
    const std::string key = "\r\nPanelsFont=";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find("\r\n", at + key.size());
    text.replace(at + key.size(), end - at - key.size(), first.face + ",14,0,0,&H80000012&");
    Write(SettingsPath(), text);
    const StartLook larger = start();
    EXPECT_EQ(larger.points, 14);
    EXPECT_EQ(larger.dataPoints, 14);
    EXPECT_EQ(larger.dataClient, DataRowsClient());
    EXPECT_GT(larger.dataClient.second, first.dataClient.second);
}

TEST_F(SettingsBinding, APresetsModelsGoThroughTheirSetters) {
    for (auto *v : {&PresetsFolder, &TerrainFolder, &AtmosphereFolder})
        Keep(*v);
    Keep(FileText);
    for (auto *v : {&TerrainMode, &AtmosphereMode})
        Keep(*v);
    for (auto *v : {&RenderTools, &Layers, &RunState, &ModelStatus})
        Keep(*v);
    Keep(MissionFields);
    Keep(StationVisibility);
    // Running: the setters refresh nothing, so no reset runs.
    RunState = RunStateRunning;
    PresetsFolder = TerrainFolder = AtmosphereFolder = root_;
    // Neither terrain data nor an atmospheric model in the folders: the setters keep what works,
    // where the bare variables would take the modes.
    struct Case {
        const char *line;
        uint8_t *mode;
        uint8_t before, after;
    } cases[] = {
        {"TerrainMode=2", &TerrainMode, 1, 1},
        {"AtmosphereMode=2", &AtmosphereMode, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Write(root_ + "Air.ini", std::string("\r\n[Preset]\r\n\r\nName=Air\r\n") + c.line + "\r\n");
        TerrainMode = AtmosphereMode = 0;
        *c.mode = c.before;
        std::string name = "Air";
        LoadPreset(name, false, false, false);
        EXPECT_EQ(MissionFields.Text("Preset"), "Air");
        EXPECT_EQ(*c.mode, c.after);
    }
}

TEST_F(SettingsBinding, ReloadedLocationsRedrawTheStoppedViews) {
    Keep(LocationsFolder);
    Keep(Locations);
    Keep(LocationCount);
    Keep(LocationAvailable);
    Keep(FileList);
    Keep(RunState);
    RunState = RunStateStopped;
    LocationsFolder = root_;
    Write(root_ + "Locations.lst", "Earth,Kiruna,67.9N,21.1E,330\r\n");
    CountFrames();
    ASSERT_TRUE(ReloadDataFile(root_ + "Locations.lst"));
    EXPECT_EQ(Locations.back().Name, "Kiruna");
    EXPECT_GT(frames_, 0);
}

TEST_F(SettingsBinding, ReloadedWaypointsReachTheMapAndTheLinkWindow) {
    for (auto *v : {&WaypointCount, &CurrentWaypoint})
        Keep(*v);
    Keep(Waypoints);
    Keep(DataFolder);
    Keep(MapState);
    MapState.MapMode = 0; // the local map
    DataFolder = root_;
    Write(root_ + "Waypoints.csv", "12.5,-3\r\n40,8\r\n");
    LoadWindow("Map");
    LoadWindow("Link");
    ASSERT_NE(Link(), nullptr);
    CurrentWaypoint = 0;
    ASSERT_TRUE(ReloadDataFile(root_ + "Waypoints.csv"));
    ASSERT_EQ(WaypointCount, 2);
    // The map drew the route and handed the selected waypoint to the Link window's fields.
    EXPECT_EQ(Link()->Num->Text(), "1");
    EXPECT_NE(Link()->PosX->Text().find("12.5"), std::string::npos) << Link()->PosX->Text();
}

TEST_F(SettingsBinding, OkOnTheKmlDownloadOfferOpensTheBrowserOnThePage) {
    Keep(AirwaysFolder);
    Keep(Airspaces);
    Keep(AirspaceCount);
    Keep(AirspaceZones);
    Keep(AirspaceGroups);
    Keep(FileList);
    Keep(DesktopUrlOpener);
    AirwaysFolder = root_; // no KML file
    std::vector<std::string> opened;
    DesktopUrlOpener = [&opened](const std::string &url) {
        opened.push_back(url);
        return true;
    };
    SetWebEngineAllowed(false); // the desktop's browser shows the page
    Then([] { SetWebEngineAllowed(true); });
    LoadWindow("Browser");

    dialogs_.answers = {ResultOk};
    UpdateAirspacesFromKml(false, true);
    ASSERT_EQ(dialogs_.prompts.size(), 1u);
    EXPECT_NE(dialogs_.prompts[0].find("Open the web browser"), std::string::npos);
    EXPECT_TRUE(BoundWindow("Browser")->isVisible());
    EXPECT_EQ(opened, std::vector<std::string>{AirspaceDownloadPage});
}

TEST_F(SettingsBinding, ReloadedEnginesResetOnlyAStoppedSimulationAtTimeZero) {
    Keep(EnginesFolder);
    Keep(EngineList);
    Keep(EngineCount);
    Keep(FileList);
    Keep(EventName);
    Keep(SimTime);
    Keep(RunState);
    EnginesFolder = root_;
    struct Case {
        int32_t runState;
        double simTime;
        bool reset;
    } cases[] = {
        {RunStateStopped, 0, true},
        {RunStateStopped, 12.5, false},
        {RunStateRunning, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.runState << " at " << c.simTime);
        RunState = c.runState;
        SimTime = c.simTime;
        EventName = "before";
        ASSERT_TRUE(ReloadDataFile(root_ + "Motor.eng"));
        EXPECT_EQ(EventName, c.reset ? "0s  Launch" : "before");
    }
}

TEST_F(SettingsBinding, TheNotepadsApplyFollowsTheBurnEditorsPresetAndRateTable) {
    Keep(EnginesFolder);
    Keep(BurnFields);
    Keep(FileText);
    EnginesFolder = root_;
    BurnFields.SetText("File", "Sprint");
    BurnFields.SetText("BurnRate", "Fast");
    struct Case {
        const char *file;
        const char *loader; // nullptr: none
    } cases[] = {
        {"Sprint.ini", "LoadBurnPreset"},
        {"Fast.brn", "BurnUpdate"},
        {"Other.ini", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const DataFileLoader *loader = FindDataFileLoader(root_ + c.file);
        ASSERT_EQ(loader != nullptr, c.loader != nullptr);
        if (loader) {
            EXPECT_STREQ(loader->name, c.loader);
        }
    }
    // And the preset is read again into the editor's fields.
    Write(root_ + "Sprint.ini", "\r\n[Burn preset]\r\n\r\nPropellant=KNSU\r\n");
    ASSERT_TRUE(ReloadDataFile(root_ + "Sprint.ini"));
    EXPECT_EQ(BurnFields.Text("Propellant"), "KNSU");
}

} // namespace
} // namespace tarvo
