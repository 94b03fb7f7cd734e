// The option words and their setters: defaults and their settings text, the presets, and the
// side effects seen through recording services (loads, questions, page refreshes) in order.
#include "engine/catalogue_refs.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "render/render_hooks.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/weather_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// Drives the option setters and checks both the global words they leave and the services they call
// on the way. The fixture fills RenderHooks with lambdas that append to one log, so a test sets up
// the globals, calls a setter, then reads the words and the log. A few fixture fields script what
// the services answer, and two callbacks let a test call a setter again from inside a service.
// Words, counts and hooks are global state, so the fixture sets known values before each test and
// saves or resets them after it. A test with several phases clears the log between them.
void DefaultWords() {
    RenderTools = DefaultRenderTools;
    RenderToolsExt = DefaultRenderToolsExt;
    RenderToolsLabels = DefaultRenderToolsLabels;
    DataTools = DefaultDataTools;
    DataToolsExt = DefaultDataToolsExt;
    Layers = DefaultLayers;
}

// The words, the switches and the catalogue counts put back around each test; the services
// record their calls in one log.
class OptionSetters : public testing::Test {
protected:
    void SetUp() override {
        RenderHooks = RenderHookTable{};
        DefaultWords();
        savedRun = RunState;
        // A running simulation keeps the setters' own redraw out of the log; StepsRunInOrder stops
        // it to see that redraw.
        RunState = RunStateRunning;
        // Empty catalogues send the setters down the load and question paths. A test that wants to
        // skip them sets a count first.
        SatelliteCount = AsteroidCount = AirspaceCount = 0;
        savedTerrain = TerrainMode;
        TerrainMode = 0;
        savedSimTime = SimTime;
        SimTime = 100;
        auto &h = RenderHooks;
        h.UpdateOptionsTools = [this] { log.push_back("tools page"); };
        h.UpdateOptionsSimulation = [this] { log.push_back("simulation page"); };
        h.UpdateOptionsScreen = [this](bool) { log.push_back("screen page"); };
        h.RefreshDataPanel = [this] { log.push_back("data panel"); };
        h.ReloadBodyTextures = [this] { log.push_back("textures"); };
        // The return value tells the setter whether there is terrain to show; false makes it take
        // the Terrain bit back.
        h.LoadTerrain = [this] {
            log.push_back("load terrain");
            return terrainFiles;
        };
        // SatelliteCount stays 0 here, as if nothing were found on disk, and that leads the setter
        // on to the download question.
        h.LoadSatellites = [this] { log.push_back("load satellites"); };
        // The guard has to be set before this service is entered. The callback runs before the
        // count is written, so a nested call still meets an empty catalogue.
        h.DownloadSatellites = [this] {
            log.push_back("download satellites");
            EXPECT_TRUE(ToolsDownloading);
            if (duringDownload)
                duringDownload();
            SatelliteCount = downloadGives;
        };
        h.AskDownload = [this](const std::string &q) {
            log.push_back("ask: " + q);
            if (duringQuestion)
                duringQuestion();
            return answer;
        };
        h.LoadAirspaces = [this] { log.push_back("load airspaces"); };
        h.FreeAirspaces = [this] { log.push_back("free airspaces"); };
        h.DropAirspaceLists = [this] { log.push_back("drop airspace lists"); };
        h.RepaintGraphPanel = [this] { log.push_back("graph panel"); };
    }
    void TearDown() override {
        // The hooks capture this, so they must be gone before the fixture is destroyed.
        RenderHooks = RenderHookTable{};
        RunState = savedRun;
        TerrainMode = savedTerrain;
        SimTime = savedSimTime;
        SatelliteCount = AsteroidCount = AirspaceCount = 0;
        SetSimulationFlags(DefaultSimulationFlags);
        // StepsRunInOrder installs an observer that also captures this.
        RedrawObserver = nullptr;
        DefaultWords();
    }
    // Finds an entry anywhere, whatever its position or number. Tests of order compare the whole
    // log, and tests of repetition count the entries.
    bool Logged(const std::string &entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    std::vector<std::string> log;
    bool terrainFiles = false;
    // False plays Cancel in the question, true plays OK.
    bool answer = false;
    int32_t downloadGives = 0;
    std::function<void()> duringQuestion, duringDownload;
    int32_t savedRun = 0;
    uint8_t savedTerrain = 0;
    double savedSimTime = 0;
};

TEST(OptionWords, DefaultsAndTheirSettingsTextReadBack) {
    struct Case {
        const char *key;
        int32_t value, expected;
    };
    // Bit 31 and all bits are negative as int32_t, but their text is unsigned hex, so reading back
    // has to restore the sign.
    const Case cases[] = {
        {"RenderTools", DefaultRenderTools, 0x014883F7},
        {"RenderToolsExt", DefaultRenderToolsExt, 0x0C40EBFF},
        {"RenderToolsLabels", DefaultRenderToolsLabels, 447},
        {"DataTools", DefaultDataTools, 981247},
        {"DataToolsExt", DefaultDataToolsExt, 241209},
        {"GravityField", DefaultGravityField, 33},
        {"AtmosphereStyle", DefaultAtmosphereStyle, 2},
        {"Layers", DefaultLayers, 520515},
        {"bit 31", static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u)},
        {"all bits", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.value, c.expected);
        const std::string text = BitsText(c.value);
        EXPECT_EQ(text.substr(0, 2), "&H");
        EXPECT_EQ(text.back(), '&');
        EXPECT_EQ(ParseSettingInteger(text), c.value);
    }
    EXPECT_EQ(BitsText(0x80000000u), "&H80000000&");
}

TEST_F(OptionSetters, PresetsOfTheToolLabelAndDataWords) {
    // Zero bits select a preset instead of single tools: mode -1 gives the defaults, mode 0 the
    // reduced set below.
    SetTools(0, -1);
    EXPECT_EQ(RenderTools, DefaultRenderTools);
    EXPECT_EQ(RenderToolsExt, DefaultRenderToolsExt);
    EXPECT_EQ(RenderToolsLabels, 447);
    for (const char *load : {"textures", "load terrain", "load satellites", "load airspaces"})
        EXPECT_FALSE(Logged(load)) << load;
    EXPECT_TRUE(Logged("tools page")); // a preset refreshes as a toggle

    SetTools(0, 0);
    // The off preset is not zero: it keeps 0x1000000 and 0x400000 here, and takes only 0x400000
    // from the extension word.
    EXPECT_EQ(RenderTools, 0x1400000);
    EXPECT_EQ(RenderToolsExt, 0x0C00EBFF);
    EXPECT_EQ(RenderToolsLabels, 0);

    struct LabelCase {
        int32_t start, bits, mode, expected;
    };
    // With bits given, -1 sets, 0 clears and 1 flips: 447 contains 0x20, so flipping it leaves
    // 415. With no bits, -1 gives the default word and 1 gives 0.
    for (const LabelCase &c :
         {LabelCase{0, 0, -1, 447}, LabelCase{447, 0, 1, 0}, LabelCase{447, 0x20, 1, 447 & ~0x20},
          LabelCase{0, 0x20, -1, 0x20}, LabelCase{447, 0x20, 0, 447 & ~0x20}}) {
        RenderToolsLabels = c.start;
        SetToolLabels(c.bits, c.mode);
        EXPECT_EQ(RenderToolsLabels, c.expected) << c.start << " " << c.bits << " " << c.mode;
    }

    struct DataCase {
        int32_t rows, ext, mode, expectRows, expectExt;
    };
    // The presets are numbered differently here: with no bits, 0 gives the minimum, 1 the defaults
    // and -1 every row. In the last case mode 1 flips one bit in each word: 0x100 is off in 981247
    // and comes on (981503), while 0x1 is on in 241209 and goes off (241208).
    for (const DataCase &c : {DataCase{0, 0, 0, 3, 0}, DataCase{0, 0, 1, 981247, 241209},
                              DataCase{0, 0, -1, 0x1FFFFF, 0x7FFFF},
                              DataCase{0x100, 0x1, 1, 981247 | 0x100, 241209 & ~0x1}}) {
        DataTools = DefaultDataTools;
        DataToolsExt = DefaultDataToolsExt;
        SetDataRows(c.rows, c.ext, c.mode);
        EXPECT_EQ(DataTools, c.expectRows);
        EXPECT_EQ(DataToolsExt, c.expectExt);
    }
}

TEST(OptionWords, SimulationSwitchesPackInto21Bits) {
    // Bits above 20 are dropped: -1 reads back as 0x1FFFFF, and 0x7FE00000 | 0x15 as 0x15.
    for (int32_t m : {0, 1, 0x907CF, 0x1FFFFF, -1, 0x7FE00000 | 0x15, 0x100000}) {
        SetSimulationFlags(m);
        EXPECT_EQ(GetSimulationFlags(), m & 0x1FFFFF) << m;
    }
    SetSimulationFlags(0);
    // No fixture restores these modes here, so the test does it itself. They must be 0 for the
    // first check, as a nonzero GravityMode alone counts as a simulation.
    const uint8_t gravity = GravityMode, terrain = TerrainMode, atmosphere = AtmosphereMode;
    GravityMode = TerrainMode = AtmosphereMode = 0;
    EXPECT_FALSE(IsAnySimulation());
    GravityMode = 1;
    EXPECT_TRUE(IsAnySimulation());
    GravityMode = 0;
    SetSimulationFlags(1 << 20);
    EXPECT_TRUE(IsAnySimulation());
    GravityMode = gravity, TerrainMode = terrain, AtmosphereMode = atmosphere;
    SetSimulationFlags(DefaultSimulationFlags);
}

TEST_F(OptionSetters, TerrainWithoutFilesStaysOff) {
    SetTools(ToolFlags::Terrain, 1);
    EXPECT_FALSE(RenderTools & ToolFlags::Terrain);
    EXPECT_EQ(TerrainMode, 0);
    EXPECT_TRUE(Logged("load terrain"));
    EXPECT_TRUE(Logged("tools page"));
    EXPECT_FALSE(Logged("simulation page")); // the model did not change

    terrainFiles = true;
    log.clear();
    // The failed attempt left the bit off, so the same flip switches it on this time, and
    // TerrainMode goes from 0 to 2.
    SetTools(ToolFlags::Terrain, 1);
    EXPECT_TRUE(RenderTools & ToolFlags::Terrain);
    EXPECT_EQ(TerrainMode, 2);
    EXPECT_TRUE(Logged("simulation page"));
}

TEST_F(OptionSetters, SatelliteQuestionCancelOkAndTheDownloadGuard) {
    const std::string question = "ask: No satellite database found. Download it from server?";
    // Cancel: the bit goes off again and no download starts.
    SetTools(ToolFlags::Satellites, 1);
    // The local load comes first; the question follows because the count is still 0.
    EXPECT_EQ(log[0], "load satellites");
    EXPECT_EQ(log[1], question);
    EXPECT_FALSE(Logged("download satellites"));
    EXPECT_FALSE(RenderTools & ToolFlags::Satellites);
    EXPECT_EQ(SatelliteAlert, 0);

    // OK: the download runs with the guard set; a second call meanwhile, from input delivered
    // during the question or the download, changes nothing.
    answer = true;
    downloadGives = 12;
    int32_t toolsSeen = 0;
    // A nested call that got through would reach the question again and come back here, so the
    // guard also prevents endless recursion.
    auto reenter = [&] {
        toolsSeen = RenderTools;
        SetTools(ToolFlags::Satellites, 1);
        SetTools(ToolFlags::Asteroids, 1);
        EXPECT_EQ(RenderTools, toolsSeen);
    };
    duringQuestion = reenter;
    duringDownload = reenter;
    log.clear();
    SetTools(ToolFlags::Satellites, 1);
    // Four nested SetTools calls were made, two in each callback, yet the question and the
    // download each appear once.
    EXPECT_EQ(std::count(log.begin(), log.end(), question), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "download satellites"), 1);
    EXPECT_FALSE(ToolsDownloading);
    EXPECT_TRUE(RenderTools & ToolFlags::Satellites);
    EXPECT_EQ(SatelliteAlert, 255);
}

TEST_F(OptionSetters, AirspaceDetectionFollowsTheMapLayer) {
    RenderTools &= ~ToolFlags::Airways;
    AirspaceDetection = 255;
    Layers |= MapFlags::Airspaces;
    // The arguments are the layer bits, on or off, and whether to apply the side effects.
    SetMapFlags(MapFlags::Airspaces, false, true);
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_TRUE(Logged("drop airspace lists"));

    // Airways tool on and airspaces asked for: they are loaded; none found leaves the graph
    // panel alone.
    log.clear();
    RenderTools |= ToolFlags::Airways;
    SetMapFlags(MapFlags::Airspaces, true, true);
    // The switch goes on although the loader left the count at 0, unlike SetAirspaceDisplay, which
    // falls back to 0 in that case.
    EXPECT_EQ(AirspaceDetection, 255);
    EXPECT_TRUE(Logged("load airspaces"));
    EXPECT_FALSE(Logged("graph panel"));

    // Without apply only the word changes.
    log.clear();
    SetMapFlags(MapFlags::Airspaces, false, false);
    EXPECT_FALSE(Layers & MapFlags::Airspaces);
    EXPECT_TRUE(log.empty());
}

TEST_F(OptionSetters, AirwaysToolLoadsOrFreesAirspaces) {
    Layers |= MapFlags::Airspaces;
    // Replaces the fixture's loader, which finds nothing, so that the graph panel is repainted.
    RenderHooks.LoadAirspaces = [this] {
        log.push_back("load airspaces");
        AirspaceCount = 3;
    };
    SetTools(ToolFlags::Airways, -1);
    EXPECT_EQ(AirspaceDetection, 255);
    EXPECT_TRUE(Logged("graph panel"));
    EXPECT_TRUE(RenderTools & ToolFlags::Airways);
    log.clear();
    SetTools(ToolFlags::Airways, 0);
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_TRUE(Logged("free airspaces"));
}

TEST_F(OptionSetters, StepsRunInOrder) {
    // Planet textures, terrain, satellites, stations, then the redraw of a stopped simulation
    // and the page refreshes of a toggle.
    RunState = RunStateStopped;
    terrainFiles = true;
    // With satellites already present, neither their loader nor the question may appear in the
    // log.
    SatelliteCount = 5;
    // Other events and views are filtered out, since the log is compared as a whole.
    RedrawObserver = [this](const char *event, const ViewData &v) {
        if (std::string(event) == "draw" && v.Mode == ViewMain)
            log.push_back("redraw");
    };
    SetTools(ToolFlags::PlanetTextures | ToolFlags::Terrain | ToolFlags::Satellites |
                 ToolFlags::Stations,
             1);
    const std::vector<std::string> expected = {
        "textures", "load terrain", "simulation page", "simulation page", "simulation page",
        "redraw",   "data panel",   "screen page",     "tools page",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(StationVisibility, 255);
    EXPECT_EQ(SatelliteAlert, 255);
    // The planet textures were on by default, so the flip turned them off; the textures are
    // reloaded all the same.
    EXPECT_FALSE(RenderTools & ToolFlags::PlanetTextures);
}

TEST_F(OptionSetters, AtmosphereLayersClearTheGridWhenTheModelIsOff) {
    const uint8_t atmosphere = AtmosphereMode;
    // The fixture does not save this mode, hence the local copy.
    AtmosphereMode = 0;
    SizeWeatherGrid({1000, 850, 500});
    RenderTools |= ToolFlags::Atmosphere;
    SetTools(ToolFlags::Atmosphere, 0);
    EXPECT_EQ(GridRecordCount, 0);
    // Asked for with no grid: load, then the question; Cancel clears the bit.
    SetTools(ToolFlags::Atmosphere, -1);
    EXPECT_TRUE(Logged("ask: No atmospheric model found. Download it from server?"));
    EXPECT_FALSE(RenderTools & ToolFlags::Atmosphere);
    AtmosphereMode = atmosphere;
}

TEST_F(OptionSetters, AllOptionsOffClearsSwitchesAndModels) {
    const uint8_t gravity = GravityMode, atmosphere = AtmosphereMode;
    // Starting from a nonzero model shows that the call clears it.
    GravityMode = 3, TerrainMode = 0, AtmosphereMode = 0;
    // Loaded airspaces give the call something to free.
    AirspaceCount = 2;
    SetAllSimulation(false, true);
    EXPECT_EQ(GetSimulationFlags(), 0);
    EXPECT_EQ(GravityMode, 0);
    EXPECT_FALSE(IsAnySimulation());
    EXPECT_TRUE(Logged("free airspaces"));
    EXPECT_TRUE(Logged("simulation page"));
    GravityMode = gravity, AtmosphereMode = atmosphere;
}

TEST_F(OptionSetters, TheAirspaceSwitchLoadsAndFreesUnlessTheAirwaysToolShowsThem) {
    AirspaceDetection = 0;
    SetAirspaceDisplay(true, true); // the loader finds none
    // With nothing loaded the switch drops back to 0, and the simulation page is refreshed.
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"load airspaces", "simulation page"}));
    log.clear();
    SetAirspaceDisplay(false, true); // already off: nothing
    EXPECT_TRUE(log.empty());

    RenderHooks.LoadAirspaces = [this] {
        log.push_back("load airspaces");
        AirspaceCount = 4;
    };
    SetAirspaceDisplay(true, true);
    EXPECT_EQ(AirspaceDetection, 255);
    EXPECT_EQ(log, (std::vector<std::string>{"load airspaces", "graph panel"}));
    // Shown by the Airways tool on the airspace layer: switching off (or all options off)
    // keeps them.
    RenderTools |= ToolFlags::Airways;
    Layers |= MapFlags::Airspaces;
    log.clear();
    SetAirspaceDisplay(false, false);
    SetAllSimulation(false, false);
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_FALSE(Logged("free airspaces"));
    log.clear();
    RenderTools &= ~ToolFlags::Airways;
    // The count is still 4 from the earlier load, so switching on loads nothing, and the log holds
    // only the freeing.
    SetAirspaceDisplay(true, false);
    SetAirspaceDisplay(false, false);
    EXPECT_EQ(log, std::vector<std::string>{"free airspaces"});
}

} // namespace
} // namespace tarvo
