// The Options window's Screen and Options tabs over the real variables, setters and settings
// file: what each control stores and shows, the lists' value mappings and write-backs, the
// refusal of intervals, distances and rates the engine cannot take, and the side effects of the
// handlers through recording hooks.
#include "../controls/controls_support.h"
#include "../startup/settings_test_support.h"

#include "common/display_settings.h"
#include "engine/catalogue_refs.h"
#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "frame/render_options.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/onboard_overlays.h"
#include "startup/names.h"
#include "startup/password_store.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/settings_file.h"
#include "startup/settings_pending.h"
#include "startup/window_model.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "video/video_hooks.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/main/services.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/options_window.h"
#include "ui/settings/setting_rows.h"
#include "video/capture_mode.h"
#include "world/weather_grid.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace tarvo {
namespace {

using CheckBox = class Check;

// The values these tabs write, restored after each case.
struct Saved {
    // The initialisers copy the globals at the moment a Saved is constructed, so making the object
    // is the save. A variable missing here is not put back by Restore, and a case that changes one
    // has to reset it itself.
    int32_t tools = RenderTools, ext = RenderToolsExt, labels = RenderToolsLabels;
    int32_t layers = Layers, field = GravityField, style = AtmosphereStyle, log = LogToFile;
    int32_t run = RunState, snap = SnapPointsTime, path = PathPointsTime;
    int32_t graph = GraphPointsTime, satellites = SatelliteGroup, satelliteCount = SatelliteCount;
    int32_t sensor = CurrentSensor, sensorCount = SensorCount, lensCount = LensCount;
    uint8_t terrain = TerrainMode;
    double time = SimTime;
    std::vector<SensorRecord> sensors = Sensors;
    std::vector<LensRecord> lenses = Lenses;
    ObjectRef selected = Selected;
    ViewData main = MainView;
    RenderHookTable render = RenderHooks;
    EngineFrontendTable frontend = EngineFrontend;
    MainServiceTable services = MainServices;
    void Restore() const {
        RenderTools = tools, RenderToolsExt = ext, RenderToolsLabels = labels;
        Layers = layers, GravityField = field, AtmosphereStyle = style, LogToFile = log;
        RunState = run, SnapPointsTime = snap, PathPointsTime = path;
        GraphPointsTime = graph, SatelliteGroup = satellites, SatelliteCount = satelliteCount;
        CurrentSensor = sensor, SensorCount = sensorCount, LensCount = lensCount;
        TerrainMode = terrain;
        SimTime = time;
        Sensors = sensors, Lenses = lenses;
        Selected = selected;
        MainView = main;
        RenderHooks = render, EngineFrontend = frontend, MainServices = services;
        // GraphPointsTime is already restored above, so the buffer gets the matching length. The
        // samples themselves are not kept; they come back blank.
        GraphSamples.assign(size_t(GraphPointsTime), GraphSample{});
    }
};

// Gives each case a main form and an Options window of its own, and reaches the controls by tab
// and name. Type and Choose act on a list as a user would, so the handlers run and write the real
// variables.
class OptionsTabsTest : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Taken before the lines below change RunState, SimTime and the service table, or the
        // changed values would be the ones restored.
        saved_ = std::make_unique<Saved>();
        ResetWindowModel();
        Check("Options.SnapPanels").SetChecked(false);
        RunState = RunStateRunning; // the handlers then redraw nothing
        SimTime = 1;
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        options_ = std::make_unique<OptionsWindow>(main_.get());
        // Connects the service to the real setter, so a choice in the VideoMode list ends in the
        // VideoMode variable.
        MainServices.SetCaptureMode = [](int32_t mode, bool refresh) {
            SetCaptureMode(mode, refresh);
        };
        // Commands are only collected here, which lets a case check that a restart was asked for
        // without one running.
        MainServices.PostRunCommand = [this](int32_t c) { posted_.push_back(c); };
    }
    void TearDown() override {
        // The Options window goes before the main form it was built on, and the main form is
        // unregistered before it is destroyed. Restore then also drops the service hooks that
        // capture this fixture.
        options_.reset();
        SetMainForm(nullptr);
        main_.reset();
        saved_->Restore();
        ResetWindowModel();
        ControlsTest::TearDown();
    }
    template <class T> T &Get(const char *tab, const char *name) {
        T *c = options_->Control<T>(tab, name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    DropList &Screen(const char *name) { return Get<DropList>("Screen", name); }
    DropList &Page(const char *name) { return Get<DropList>("Options", name); }
    CheckBox &ScreenBox(const char *name) { return Get<CheckBox>("Screen", name); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The main form has
    // to be exposed first, since the Options window is opened over it.
    void ShowOn(const std::string &tab) {
        main_->Show();
        test::WaitExposed(*main_);
        options_->Activate({tab});
        ASSERT_TRUE(test::WaitFor([&] { return options_->isVisible(); }));
    }
    // Typed text committed, as Enter or the focus leaving does.
    static void Type(DropList &d, const std::string &text) {
        d.SetText(text);
        d.CheckSelected(true);
    }
    // A choice from the list's menu.
    static void Choose(DropList &d, int16_t item) { d.SelectItem(item, true, false, true); }

    std::unique_ptr<Saved> saved_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<OptionsWindow> options_;
    std::vector<int32_t> posted_;
};

// --- Every setting through the settings file ------------------------------------------------

// What a control shows, whatever its kind.
std::string Shown(QWidget &c) {
    if (auto *d = dynamic_cast<DropList *>(&c))
        return d->Text();
    if (auto *r = dynamic_cast<Check3 *>(&c))
        return std::to_string(r->Checked());
    // Both halves go into the text, so a change of either one changes the result.
    if (auto *c2 = dynamic_cast<Check2 *>(&c))
        return std::to_string(c2->Checked()) + std::to_string(c2->Checked2());
    if (auto *b = dynamic_cast<CheckBox *>(&c))
        return std::to_string(b->Checked());
    // A kind not handled above shows the same empty text before and after, so the comparison with
    // the defaults fails for it.
    return "";
}

// Takes each setting through a full round: note what the defaults show, change the control, save,
// reset, load, and compare. What the controls show stands in for the variables, so the lists'
// texts are checked along with the file.
TEST_F(OptionsTabsTest, EverySettingOfBothTabsComesBackFromTheSettingsFile) {
    test::MemoryKeyStore keys;
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("screen-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string exeBase = ExeBase;
    // The settings file is found from ExeBase, so this moves saving and loading into the temporary
    // folder; the old value is put back at the end.
    ExeBase = (folder / "Tarvo").string();
    SetPasswordKeyStore(&keys);
    InitNames();
    BindEntry("Options", [this]() -> Form * { return options_.get(); });
    ShowOn("Screen");

    // Each control set away from its default through the window.
    const std::map<std::string, std::function<void()>> changes = {
        {"ColorTheme", [&] { Choose(Screen("ColorTheme"), 1); }},
        {"PanelsStyle", [&] { Choose(Screen("PanelsStyle"), 2); }},
        {"Antialiasing", [&] { Choose(Screen("Antialiasing"), 2); }},
        {"VideoFPS", [&] { Type(Screen("VideoFPS"), "40 fps"); }},
        {"VideoMode", [&] { Choose(Screen("VideoMode"), 2); }},
        {"TileTextures", [&] { Choose(Screen("TileTextures"), 0); }},
        {"EarthTexture", [&] { Choose(Screen("EarthTexture"), 4); }},
        {"ToolTipDelay", [&] { Type(Screen("ToolTipDelay"), "200 msec"); }},
        {"MainPlane", [&] { Choose(Screen("MainPlane"), 1); }},
        {"Units", [&] { Choose(Screen("Units"), 1); }},
        {"Coordinates", [&] { Choose(Screen("Coordinates"), 2); }},
        {"SunShadow", [&] { Choose(Screen("SunShadow"), 3); }},
        {"ShipScale", [&] { Type(Screen("ShipScale"), "3 : 1"); }},
        {"CameraMove", [&] { test::Click(*Get<Check3>("Screen", "CameraMove").Btn2); }},
        {"CameraRotate", [&] { test::Click(*Get<Check3>("Screen", "CameraRotate").Btn1); }},
        {"CameraZoom", [&] { test::Click(*Get<Check3>("Screen", "CameraZoom").Btn3); }},
        {"ShowIcons", [&] { test::Click(*Get<Check3>("Screen", "ShowIcons").Btn3); }},
        {"SnapTime", [&] { Type(Page("SnapTime"), "2 hour"); }},
        {"PathTime", [&] { Type(Page("PathTime"), "5 min"); }},
        {"GraphTime", [&] { Type(Page("GraphTime"), "1 day"); }},
        {"TerrainQuality", [&] { Choose(Page("TerrainQuality"), 2); }},
        {"TerrainScale", [&] { Type(Page("TerrainScale"), "3 : 1"); }},
        {"GridStep", [&] { Type(Page("GridStep"), "30\u00ba"); }},
        {"Layer", [&] { Choose(Page("Layer"), 0); }},
        {"StationAngle", [&] { Type(Page("StationAngle"), "15\u00ba"); }},
        {"SatelliteDist", [&] { Type(Page("SatelliteDist"), "10km"); }},
        {"AsteroidDist", [&] { Type(Page("AsteroidDist"), "2Gm"); }},
        {"AsteroidDensity", [&] { Choose(Page("AsteroidDensity"), 1); }},
        {"ObjectVisibility", [&] { Type(Page("ObjectVisibility"), "5Mm"); }},
        {"StarDensity", [&] { Choose(Page("StarDensity"), 2); }},
        {"FieldDistance", [&] { Choose(Page("FieldDistance"), 1); }},
        {"FieldDensity", [&] { Choose(Page("FieldDensity"), 1); }},
        {"FieldScale", [&] { Type(Page("FieldScale"), "1 : 50"); }},
        {"LabelsDensity", [&] { Choose(Page("LabelsDensity"), 1); }},
        {"LinesDefinition", [&] { Choose(Page("LinesDefinition"), 1); }},
    };
    // The lists the catalogue loaders and the airspaces fill, and the box of the GL context.
    const std::set<std::string> elsewhere = {"AirspaceZone", "AirspaceGroup", "Station",
                                             "Satellite", "Asteroid", "UseOpenGL"};
    // Built from the window's own row tables, so a setting added there joins the case by itself.
    // Rows without a show function are left out, as there is nothing to compare.
    std::vector<std::pair<std::string, std::string>> rows; // tab, name
    for (const SettingRow &r : ScreenRows())
        if (r.show && !elsewhere.count(r.name))
            rows.push_back({"Screen", r.name});
    for (const SettingRow &r : OptionsPageRows())
        if (r.show && !elsewhere.count(r.name))
            rows.push_back({"Options", r.name});
    // The key is the name without its tab, so a name may not stand on both tabs.
    const auto shownNow = [&] {
        std::map<std::string, std::string> m;
        for (const auto &[tab, name] : rows)
            m[name] = Shown(Get<QWidget>(tab.c_str(), name.c_str()));
        return m;
    };
    // Brings the controls in line with the variables first, so the snapshot holds the values in
    // force.
    options_->Update(true);
    const std::map<std::string, std::string> defaults = shownNow();
    // Named changes come first; other rows are pressed by kind, with both halves pressed on a
    // two-box row. A new row that is neither named above nor a check box fails here by name, which
    // asks for an entry in changes.
    for (const auto &[tab, name] : rows) {
        QWidget &c = Get<QWidget>(tab.c_str(), name.c_str());
        if (auto it = changes.find(name); it != changes.end())
            it->second();
        else if (auto *two = dynamic_cast<Check2 *>(&c))
            two->Press(false), two->Press2(false);
        else if (auto *box = dynamic_cast<CheckBox *>(&c))
            box->Press(false);
        else
            ADD_FAILURE() << name << " has no change";
    }
    // These boxes are compared by their own state and not through the rows, so they are set by
    // hand: unchecked for the file, checked before loading.
    for (const char *own : {"SnapPanels", "VerticalSync"})
        ScreenBox(own).SetChecked(false);
    // Shows the controls again from the stored variables, so the snapshot holds what was written
    // back and not just the text that was typed.
    options_->Update(true);
    const std::map<std::string, std::string> changed = shownNow();
    // Guards the round itself: a control still at its default would pass the last comparison even
    // if its value never reached the file.
    for (const auto &[name, shown] : changed)
        EXPECT_NE(shown, defaults.at(name)) << name << " still shows its default";

    SaveSettings();
    // Without the reset the variables would still hold the changed values, and loading could do
    // nothing and pass.
    ResetSettingDefaults();
    // The opposite of what was saved, so an unchecked box after loading must come from the load.
    for (const char *own : {"SnapPanels", "VerticalSync", "UseOpenGL"})
        ScreenBox(own).SetChecked(true);
    LoadSettings(false);
    for (const char *own : {"SnapPanels", "VerticalSync"})
        EXPECT_FALSE(ScreenBox(own).Checked()) << own;
    EXPECT_FALSE(ScreenBox("UseOpenGL").Checked()); // no context was made here
    options_->Update(true);
    EXPECT_EQ(shownNow(), changed);

    // The viewer configuration is no setting: a new window shows "Auto".
    Choose(Screen("ViewerMode"), 5);
    // The old window is destroyed before its successor is built, so two never exist on the main
    // form.
    options_.reset();
    options_ = std::make_unique<OptionsWindow>(main_.get());
    EXPECT_EQ(Screen("ViewerMode").Text(), "Auto");

    // The next cases start from the defaults again.
    ResetSettingDefaults();
    // The capture mode and the colours are put back separately; neither VideoMode nor the theme is
    // among the values Saved holds.
    VideoMode = 0;
    ApplyColors(0, false);

    // The key store is a local of this case, so the global pointer to it must be cleared before
    // the case returns.
    SetPasswordKeyStore(nullptr);
    ExeBase = exeBase;
    std::filesystem::remove_all(folder);
}

// --- The Screen tab ----------------------------------------------------------------------------

TEST_F(OptionsTabsTest, ScreenListsMapTheirTextsAndWriteTheStoredValuesBack) {
    // Goes through the lists whose texts are not the stored values: a choice or typed text is
    // checked in the variable, and the text is read back after an update.
    ShowOn("Screen");
    // Antialiasing asks to restart only with a context and a new count.
    Antialiasing = 0;
    DropList &aa = Screen("Antialiasing");
    Choose(aa, 2);
    // The item number is not the sample count: item 2 stores 4.
    EXPECT_EQ(Antialiasing, 4);
    MainView.GLContext = &aa; // a context, as far as the handler can tell
    // The count is 4 already, so choosing it again posts nothing even with a context. The next
    // choice is a new count and posts command 6.
    Choose(aa, 2);
    EXPECT_TRUE(posted_.empty());
    Choose(aa, 3);
    EXPECT_EQ(posted_, std::vector<int32_t>{6});
    MainView.GLContext = nullptr;
    // With a single character there is nothing at the third place to read, so the count becomes 0
    // and shows as "Disabled".
    Type(aa, "8"); // read from the third character
    EXPECT_EQ(Antialiasing, 0);
    options_->UpdateScreen(false);
    EXPECT_EQ(aa.Text(), "Disabled");

    struct Delay {
        const char *typed;
        double stored;
        const char *shown;
    };
    // Delays are stored in seconds and limited to 0 to 60: "2 min" would be 120, is held at 60 and
    // shows as "1 min". Text without a number and negative values both end at 0, while "100 msec"
    // becomes 0.1.
    for (const Delay &d : {Delay{"2 min", 60, "1 min"}, Delay{"0", 0, "Disabled"},
                           Delay{"soon", 0, "Disabled"}, Delay{"100 msec", 0.1, "100 msec"},
                           Delay{"-3 sec", 0, "Disabled"}}) {
        Type(Screen("ToolTipDelay"), d.typed);
        EXPECT_DOUBLE_EQ(ToolTipDelay, d.stored) << d.typed;
        EXPECT_EQ(Screen("ToolTipDelay").Text(), d.shown) << d.typed;
    }
    ToolTipDelay = 0;

    RenderTools &= ~ToolFlags::PlanetTextures;
    DropList &earth = Screen("EarthTexture");
    Choose(earth, 4);
    EXPECT_EQ(EarthTexture, "Night");
    Choose(earth, 0);
    EXPECT_EQ(EarthTexture, "");
    options_->UpdateScreen(false);
    EXPECT_EQ(earth.Text(), "Default");

    // A stored value outside a value table selects nothing.
    Choose(Screen("TileTextures"), 1);
    Choose(Screen("SunShadow"), 2);
    // Neither 3 nor 0.5 has an item in its table, so the update leaves the texts chosen just above
    // standing: "2 x 1" and "Normal".
    TileTextures = 3;
    SunShadow = 0.5;
    options_->UpdateScreen(false);
    EXPECT_EQ(Screen("TileTextures").Text(), "2 x 1");
    EXPECT_EQ(Screen("SunShadow").Text(), "Normal");

    DropList &coordinates = Screen("Coordinates");
    Type(coordinates, "xyz");
    // Text that matches no item stores -1, and -1 selects nothing on the update, so the typed text
    // stays in view.
    EXPECT_EQ(Degrees, -1);
    options_->UpdateScreen(false);
    EXPECT_EQ(coordinates.Text(), "xyz");
    Choose(coordinates, 1);
    EXPECT_EQ(Degrees, 1);

    // Rates and scales the recorder and the viewer cannot take keep the value in force.
    VideoFPS = 25;
    ShipSize = 1;
    // 101 lies just above the range and the other two at or below its lower end. The refused text
    // must also give way to "25 fps", or the list would show a rate that is not in force.
    for (const char *bad : {"0", "-5 fps", "101 fps"}) {
        Type(Screen("VideoFPS"), bad);
        EXPECT_EQ(VideoFPS, 25) << bad;
        EXPECT_EQ(Screen("VideoFPS").Text(), "25 fps") << bad;
    }
    // The scale is the first number over the second, so "1 : 0" would divide by zero and the other
    // two would give a size of 0 or less.
    for (const char *bad : {"0", "-2 : 1", "1 : 0"}) {
        Type(Screen("ShipScale"), bad);
        EXPECT_EQ(ShipSize, 1) << bad;
        EXPECT_EQ(Screen("ShipScale").Text(), "1 : 1") << bad;
    }
    Type(Screen("ShipScale"), "1 : 2");
    // 1 / 2 is 0.5, and a size below 1 is shown with the larger number on the right.
    EXPECT_DOUBLE_EQ(ShipSize, 0.5);
    EXPECT_EQ(Screen("ShipScale").Text(), "1 : 2");
}

// Box n of a three-box row shows checked (box 1 by bit 0, boxes 2 and 3 by clear bits).
bool BoxShown(const Check3 &row, int n) {
    const int32_t c = row.Checked();
    // The mask for box n is 1 shifted by n - 1, so box 3 tests 4. A word of 1 therefore shows all
    // three boxes checked, and a word of 6 shows none.
    return n == 1 ? (c & 1) != 0 : (c & (1 << (n - 1))) == 0;
}

TEST_F(OptionsTabsTest, ThreeBoxRowsShowEachBitOfTheirWordAndTheZoomRowOnlyItsThirdBox) {
    ShowOn("Screen");
    // Eight values cover each combination of the three bits. With 5, boxes 1 and 3 are on and box
    // 2 is off.
    for (int32_t v = 0; v < 8; ++v) {
        InvertMovement = InvertRotation = ShowIcons = v;
        // The zoom setting is a single flag, taken here from bit 2 so that its third box can be
        // held against the same v as the other rows.
        InvertZoom = (v & 4) != 0;
        options_->UpdateScreen(false);
        for (const char *name : {"CameraMove", "CameraRotate", "ShowIcons", "CameraZoom"})
            for (int n = name == std::string("CameraZoom") ? 3 : 1; n <= 3; ++n)
                EXPECT_EQ(BoxShown(Get<Check3>("Screen", name), n), ((v >> (n - 1)) & 1) != 0)
                    << name << " " << v << " box " << n;
    }
    InvertMovement = 0;
    options_->UpdateScreen(false);
    Check3 &move = Get<Check3>("Screen", "CameraMove");
    // From 0, the second box sets bit 1 alone, so the word becomes 2.
    test::Click(*move.Btn2);
    EXPECT_EQ(InvertMovement, 2);
    EXPECT_TRUE(BoxShown(move, 2));

    InvertZoom = false;
    Check3 &zoom = Get<Check3>("Screen", "CameraZoom");
    for (int16_t box : {1, 2}) {
        // A copy is passed, so the failure message still names the right box if the call writes to
        // its argument.
        int16_t item = box;
        zoom.Click(item);
        EXPECT_FALSE(InvertZoom) << box;
    }
    test::Click(*zoom.Btn3);
    EXPECT_TRUE(InvertZoom);
}

TEST_F(OptionsTabsTest, ScreenSideEffectsFollowTheRunStateTheContextAndTheSelection) {
    ShowOn("Screen");
    // No context can be made here: the box comes back unchecked.
    CheckBox &gl = ScreenBox("UseOpenGL");
    // Starting unchecked, the press asks for a context; the window model's entry must fall back
    // together with the box.
    gl.SetChecked(false);
    gl.Press(false);
    EXPECT_FALSE(gl.Checked());
    EXPECT_FALSE(Check("Options.UseOpenGL").Checked());

    // Units: a reset at the start only while stopped; later only redraws.
    GraphSamples.assign(size_t(GraphPointsTime), GraphSample{});
    DropList &units = Screen("Units");
    RunState = RunStateStopped;
    SimTime = 5;
    // A marker for the reset: it stays at 3 when the graph is left alone and drops to 0 when a
    // reset runs. The later cases use it in the same way.
    GraphIndex = 3;
    int refreshes = 0;
    MainServices.RefreshDataPanel = [&] { ++refreshes; };
    Choose(units, 1);
    // The flag is tested against 0 and not against 1, since its true value may be another number;
    // the layer case sets it to -1.
    EXPECT_NE(EnglishUnits, 0);
    EXPECT_EQ(GraphIndex, 3);
    EXPECT_EQ(refreshes, 1);
    // Stopped and at time 0 are both needed for a reset; the choice above had the first but ran at
    // time 5.
    SimTime = 0;
    Choose(units, 0);
    EXPECT_EQ(EnglishUnits, 0);
    EXPECT_EQ(GraphIndex, 0) << "no reset";
    // Back to running, so the handlers in the rest of the case redraw nothing.
    RunState = RunStateRunning;

    // Hiding the selection cursor restarts its timer only with something selected.
    int restarts = 0;
    RenderHooks.RestartCursorTimer = [&] { ++restarts; };
    CheckBox &hide = ScreenBox("HideCursor");
    hide.SetChecked(false);
    Selected = {};
    CursorShown = false;
    hide.Press(false);
    EXPECT_TRUE(HideCursor);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(CursorShown);
    // This press only brings the box back to unchecked, so that the next one hides the cursor
    // again, now with a spacecraft selected.
    hide.Press(false);
    Selected = {ObjectSpacecraft, 0};
    hide.Press(false);
    EXPECT_EQ(restarts, 1);
    // CursorShown was false before, so the handler must have set it along with the restart.
    EXPECT_TRUE(CursorShown);
    // Saved has no copy of HideCursor, so it is cleared by hand.
    HideCursor = false;

    // The capture mode list goes through the capture mode setter and shows what it kept.
    std::vector<std::string> headings;
    // The hook refers to a local vector and VideoHooks is not restored by Saved, so it has to be
    // cleared before the case ends.
    VideoHooks.SetEventLabels = [&](const std::string &c) { headings.push_back(c); };
    Choose(Screen("VideoMode"), 3);
    EXPECT_EQ(VideoMode, 3);
    EXPECT_EQ(headings, std::vector<std::string>{"Rec Save Log"});
    VideoHooks.SetEventLabels = nullptr;
    VideoMode = 0;
}

// --- The Options tab ---------------------------------------------------------------------------

TEST_F(OptionsTabsTest, IntervalsStayCoupledAndWriteBackInTheirLargestUnit) {
    ShowOn("Options");
    DropList &snap = Page("SnapTime"), &path = Page("PathTime"), &graph = Page("GraphTime");
    // The path interval must not exceed the snap interval, and the list being changed wins.
    // Choosing 10 for snap pulls path down from 30 to 10; choosing 3600 for path below lifts snap
    // from 1800 to 3600.
    SnapPointsTime = 60;
    SetPathPointsTime(30);
    Choose(snap, 2); // "10 sec"
    EXPECT_EQ(SnapPointsTime, 10);
    EXPECT_EQ(PathPointsTime, 10);
    EXPECT_EQ(path.Text(), "10 sec");
    SnapPointsTime = 1800;
    Choose(path, 8); // "1 hour"
    EXPECT_EQ(PathPointsTime, 3600);
    EXPECT_EQ(SnapPointsTime, 3600);
    EXPECT_EQ(snap.Text(), "1 hour");

    int repaints = 0;
    EngineFrontend.UpdateGraphPanel = [&](int32_t, int32_t, int32_t) { ++repaints; };
    Choose(graph, 0);
    // The graph keeps one sample more than its length in seconds, so 360 seconds need 361 samples.
    // Seven days give 604801, which still shows as "7 day".
    EXPECT_EQ(GraphPointsTime, 361);
    EXPECT_EQ(GraphSamples.size(), 361u);
    EXPECT_EQ(repaints, 1);
    Choose(graph, 7);
    EXPECT_EQ(GraphPointsTime, 7 * 86400 + 1);
    options_->UpdateOptions(false);
    EXPECT_EQ(graph.Text(), "7 day");

    struct Back {
        int32_t seconds;
        const char *shown;
    };
    // The largest unit that the value reaches is used and the number rounded: 21600 / 3600 gives 6
    // hours, 30 stays in seconds, and 90 is 1.5 minutes and shows as "2 min".
    for (const Back &b : {Back{21600, "6 hour"}, Back{30, "30 sec"}, Back{90, "2 min"}}) {
        SnapPointsTime = b.seconds;
        options_->UpdateOptions(false);
        EXPECT_EQ(snap.Text(), b.shown);
    }

    // Out of range the values in force stay and show again; no length of 0 or less anywhere.
    SnapPointsTime = 600;
    SetPathPointsTime(60);
    SetGraphLength(3601);
    // "2 secs" fails on its unit. A hundred years is about 3.2 billion seconds, more than an
    // int32_t can hold.
    for (const char *bad : {"-5 sec", "0", "2 secs", "100 year"}) {
        for (DropList *d : {&snap, &path, &graph})
            Type(*d, bad);
        EXPECT_EQ(SnapPointsTime, 600) << bad;
        EXPECT_EQ(PathPointsTime, 60) << bad;
        EXPECT_EQ(GraphPointsTime, 3601) << bad;
        // The buffer is checked along with the length, since the two have to stay equal.
        EXPECT_EQ(GraphSamples.size(), 3601u) << bad;
        EXPECT_EQ(snap.Text(), "10 min") << bad;
        EXPECT_EQ(path.Text(), "1 min") << bad;
        EXPECT_EQ(graph.Text(), "1 hour") << bad;
    }
}

TEST_F(OptionsTabsTest, DistancesAndAnglesReadTheirUnitsAndRefuseNegativeLengths) {
    ShowOn("Options");
    struct Distance {
        const char *list, *typed;
        // Points at the global that the list writes, so one loop can check different settings.
        double *value, stored;
        const char *shown;
    };
    // The rows run in order and the last depends on the first: "-3km" is refused and leaves the
    // 1000 stored by "1km". "Always" holds no number and stores 0, which shows as "0m".
    for (const Distance &d : {
             Distance{"SatelliteDist", "1km", &SatelliteDistance, 1000, "1km"},
             Distance{"AsteroidDist", "1Mm", &AsteroidDistance, 1e6, "1Mm"},
             Distance{"ObjectVisibility", "Always", &ObjectVisibility, 0, "0m"},
             Distance{"SatelliteDist", "-3km", &SatelliteDistance, 1000, "1km"},
         }) {
        Type(Page(d.list), d.typed);
        EXPECT_DOUBLE_EQ(*d.value, d.stored) << d.list << " " << d.typed;
        EXPECT_EQ(Page(d.list).Text(), d.shown) << d.list << " " << d.typed;
    }
    Type(Page("StationAngle"), "15\u00ba");
    // Angles are typed in degrees and stored in radians: 15 degrees is about 0.2618.
    EXPECT_NEAR(StationAngle, 15 * M_PI / 180, 1e-12);
    options_->UpdateOptions(false);
    EXPECT_EQ(Page("StationAngle").Text(), "15\u00ba");
}

TEST_F(OptionsTabsTest, LayerListOffersTheModelsLevelsWithTheirHeights) {
    ShowOn("Options");
    ClearAtmosphericModel();
    DropList &layer = Page("Layer");
    // With no model there are no levels, so the list ends after its three fixed entries.
    layer.Init();
    EXPECT_EQ(layer.List(), "All layers|Current|Default");

    SizeWeatherGrid({850, 500});
    ASSERT_EQ(GridRecordCount, 2);
    // An item is a name and a height with a tab between them. The fixed entries have no tab and
    // get an empty height, which keeps both vectors at the same length.
    const auto parts = [&] {
        std::vector<std::string> names, heights;
        for (int16_t i = 0; i < layer.ListCount(); ++i) {
            const std::string item = layer.Item(i);
            const size_t tab = item.find('\t');
            names.push_back(item.substr(0, tab));
            heights.push_back(tab == std::string::npos ? "" : item.substr(tab + 1));
        }
        return std::pair{names, heights};
    };
    EnglishUnits = 0;
    layer.Init();
    auto [names, heights] = parts();
    // An empty item at index 3 divides the fixed entries from the levels, so Surface stands at 4
    // and the first pressure level at 5.
    EXPECT_EQ(names, (std::vector<std::string>{"All layers", "Current", "Default", "", "Surface",
                                               "850 mb", "500 mb"}));
    EXPECT_EQ(heights[4], "0 m");
    EXPECT_TRUE(heights[5].ends_with(" km")) << heights[5]; // 1.5 km
    // The point five characters from the end means one decimal: "1.5 km" has six characters with
    // the point at index 1.
    EXPECT_EQ(heights[5].find('.'), heights[5].size() - 5);
    EnglishUnits = -1;
    layer.Init();
    // Heights in feet are rounded to whole hundreds, hence the two zeros before the unit.
    EXPECT_TRUE(parts().second[6].ends_with("00 ft")) << parts().second[6];
    EnglishUnits = 0;

    Choose(layer, 4);
    // Index and layer differ by no fixed amount: item 0 is layer -3 but item 4 is layer 0, because
    // the empty item has no layer. The update below has to turn 0 back into index 4.
    EXPECT_EQ(AtmosphereLayer, 0);
    Choose(layer, 0);
    EXPECT_EQ(AtmosphereLayer, -3);
    AtmosphereLayer = 0;
    options_->UpdateOptions(false);
    EXPECT_EQ(layer.ListIndex(), 4);
    ClearAtmosphericModel();
}

TEST_F(OptionsTabsTest, CatalogueChoicesSwitchLabelsLensesAndResetsAsTheyShould) {
    ShowOn("Options");
    // A lens of another optical format is refused; "Default" takes the sensor's own field.
    SensorRecord cam;
    cam.Name = "Cam", cam.Format = 0.5, cam.FieldOfView = 40;
    Sensors = {cam};
    SensorCount = 1;
    CurrentSensor = 0;
    LensRecord wide, tele;
    // Wide shares the camera's format of 0.5 and Tele does not, so Tele is the one to be refused.
    wide.Name = "Wide", wide.Format = 0.5, wide.FieldOfView = 70;
    tele.Name = "Tele", tele.Format = 1.0, tele.FieldOfView = 10;
    Lenses = {wide, tele};
    LensCount = 2;
    DropList &lens = Page("Lens");
    lens.Clear();
    for (const char *name : {"Default", "Wide", "Tele"})
        lens.Add(name);
    lens.SetText("Wide");
    MainView.Follow = FollowOnboard;
    MainView.FieldOfView = 45;
    // The handler takes the item by reference and answers through it: -1 means refused, and then
    // the text and the field of view stay as they were.
    int16_t item = 2;
    lens.OnClick(item);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(lens.Text(), "Wide");
    EXPECT_EQ(MainView.FieldOfView, 45);
    item = 0;
    lens.OnClick(item);
    EXPECT_EQ(item, 0);
    // 40 is the field of view of the camera itself; 45 was in force and 70 belongs to Wide.
    EXPECT_DOUBLE_EQ(MainView.FieldOfView, 40);

    // All satellites switches the satellite labels and the orbits off; a group leaves them.
    const std::vector<GroupRange> groups = SatelliteGroups;
    // One range for each of the three list items. The real ranges are kept in groups and put back
    // below, as Saved does not hold them.
    SatelliteGroups.assign(3, GroupRange{});
    DropList &satellite = Page("Satellite");
    satellite.SetList("All satellites|A|B");
    // The asteroid bit is set as well, to show that only the satellite labels are cleared.
    RenderToolsLabels = LabelFlags::Satellites | LabelFlags::Asteroids;
    RenderToolsExt = ToolFlagsExt::ObjectsOrbits;
    Choose(satellite, 1);
    EXPECT_EQ(SatelliteGroup, 1);
    EXPECT_EQ(RenderToolsLabels, LabelFlags::Satellites | LabelFlags::Asteroids);
    EXPECT_EQ(RenderToolsExt, ToolFlagsExt::ObjectsOrbits);
    Choose(satellite, 0);
    EXPECT_EQ(RenderToolsLabels, LabelFlags::Asteroids);
    EXPECT_EQ(RenderToolsExt, 0);
    SatelliteGroups = groups;

    // From "High" up the asteroid, comet and moon labels go off.
    const int32_t density = AsteroidDensity;
    constexpr int32_t minor = LabelFlags::Asteroids | LabelFlags::Comets | LabelFlags::Moons;
    // The satellite bit lies outside the three that are cleared and must survive the choice of
    // "High".
    RenderToolsLabels = minor | LabelFlags::Satellites;
    Choose(Page("AsteroidDensity"), 1);
    EXPECT_EQ(RenderToolsLabels, minor | LabelFlags::Satellites);
    Choose(Page("AsteroidDensity"), 2);
    EXPECT_EQ(AsteroidDensity, 2);
    EXPECT_EQ(RenderToolsLabels, LabelFlags::Satellites);
    AsteroidDensity = density;

    // The terrain scale resets the Matrix terrain at the start only while stopped.
    GraphSamples.assign(size_t(GraphPointsTime), GraphSample{});
    TerrainMode = 2;
    SimTime = 0;
    GraphIndex = 3;
    RunState = RunStateRunning;
    // Stored at once while running, but with no reset even at time 0. The same entry with another
    // value, made while stopped, does reset.
    Type(Page("TerrainScale"), "2 : 1");
    EXPECT_EQ(TerrainScale, 2);
    EXPECT_EQ(GraphIndex, 3);
    RunState = RunStateStopped;
    Type(Page("TerrainScale"), "3 : 1");
    EXPECT_EQ(TerrainScale, 3);
    EXPECT_EQ(GraphIndex, 0) << "no reset";
    RunState = RunStateRunning;
    // Saved holds TerrainMode but not the scale, so the scale is set back here.
    TerrainScale = 1;
}

} // namespace
} // namespace tarvo
