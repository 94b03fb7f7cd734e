/*
 * Checks which loader a data file's path selects, that a reload calls the hooks of the matching
 * row, and that the items of the edit menu name files the same table knows. Loader turns the
 * result of FindDataFileLoader into a name, so the cases can be plain tables of text. The fixture
 * points the global folders, the program base, the dialog host and the tool hooks at its own
 * values and restores them after each test.
 */
#include "tools/data_file_apply.h"

#include "common/file_dialogs.h"
#include "common/files.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tools/tool_hooks.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Refuses every dialog and confirmation and supplies only the preset name. The name starts empty,
// in which case no file in the Presets folder is expected to match.
class PresetNameHost : public FileDialogHost {
public:
    std::string preset;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &) override {
        return false;
    }
    bool Confirm(const std::string &) override { return false; }
    std::string PresetName() override { return preset; }
};

// The program's folders under /prog/, as start-up names them.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This list and names run in parallel, thirteen entries each in the same order. A new
        // folder needs an entry at the same position in both, or the loop pairs the wrong ones or
        // reads past the array.
        saved_ = {&AirwaysFolder,     &DataFolder,       &EnginesFolder, &LocationsFolder,
                  &LogsFolder,        &ModelsFolder,     &PlanetsFolder, &PresetsFolder,
                  &PropellantsFolder, &SatellitesFolder, &SensorsFolder, &StationsFolder,
                  &TerrainFolder};
        const char *names[] = {"Airways", "Data",     "Engines", "Locations",   "Logs",
                               "Models",  "Planets",  "Presets", "Propellants", "Satellites",
                               "Sensors", "Stations", "Terrain"};
        for (size_t i = 0; i < saved_.size(); ++i) {
            // The old value is kept before it is overwritten, at the same index as its pointer, so
            // that TearDown can pair the two again.
            values_.push_back(*saved_[i]);
            *saved_[i] = std::string("/prog/") + names[i] + "/";
        }
        exeBase_ = ExeBase;
        ExeBase = "/prog/Tarvo";
        host_ = DialogHost;
        // The global now points into this fixture, so TearDown has to put the old host back before
        // the fixture goes away.
        DialogHost = &presets_;
        // The whole table is copied, which lets a test bind single hooks or clear them all.
        hooks_ = ToolHooks;
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i)
            *saved_[i] = values_[i];
        ExeBase = exeBase_;
        DialogHost = host_;
        ToolHooks = hooks_;
    }
    static std::string Loader(const std::string &file) {
        const DataFileLoader *l = FindDataFileLoader(file);
        // No matching row gives an empty string, which the tables below use as the expected name
        // for files without a loader.
        return l ? l->name : "";
    }

    PresetNameHost presets_;

private:
    std::vector<std::string *> saved_;
    std::vector<std::string> values_;
    std::string exeBase_;
    FileDialogHost *host_ = nullptr;
    ToolHookTable hooks_;
};

TEST_F(DataFileTest, TheFirstMatchingRowChoosesTheLoader) {
    struct Case {
        const char *file, *loader;
    };
    // Letter case does not count, as airways/CITY.CSV shows. Some rows go by the full name
    // (Materials.lst), others by the extension alone (Big.ENG, Big.cur), and a known name outside
    // its folder selects nothing.
    const Case cases[] = {
        {"/prog/Tarvo.ini", "LoadSettings"},
        {"/prog/airways/CITY.CSV", "LoadCities"},
        {"/prog/Airways/Airport.csv", "LoadAirports"},
        {"/prog/Airways/Seaport.csv", "LoadSeaports"},
        {"/prog/Airways/Airspaces.kml", ""},
        {"/prog/Data/Info.ini", "LoadInfo"},
        {"/prog/Data/Links.lst", "LoadLinks"},
        {"/prog/Data/Waypoints.csv", "LoadWaypoints"},
        {"/prog/Engines/Big.ENG", "LoadEngines"},
        {"/prog/Engines/Big.cur", "LoadThrustCurves"},
        {"/prog/Engines/Materials.lst", "UpdateMaterials"},
        {"/prog/Engines/Default.ini", ""}, // no burn preset shown
        {"/prog/Locations/Locations.lst", "LoadLocations"},
        {"/prog/Logs/Report.txt", "ScrollReport"},
        {"/prog/Models/Rover.ini", "LoadRoverCommands"},
        {"/prog/Models/Rover.cob", "LoadModels"},
        {"/prog/Planets/astorb.dat", "LoadAsteroids"},
        // Comets.ini lies in the Planets folder and ends in ".ini": its own row comes first.
        {"/prog/Planets/Comets.ini", "LoadComets"},
        {"/prog/Planets/Stars.ini", "LoadStars"},
        {"/prog/Planets/StarTracker.ini", "LoadStarTracker"},
        {"/prog/Planets/Jupiter.Moons.ini", "LoadMoons"},
        {"/prog/Planets/jupiter.moons.INI", "LoadMoons"},
        {"/prog/Planets/Mars.ini", "LoadPlanets"},
        {"/prog/Planets/Mars.txt", ""},
        {"/prog/Presets/Default.ini", ""}, // no preset name
        {"/prog/Propellants/Propellants.lst", "LoadPropellants"},
        {"/prog/Satellites/Visual.txt", "LoadSatellites"},
        {"/prog/Sensors/Lenses.lst", "LoadLenses"},
        {"/prog/Sensors/Sensors.lst", "LoadSensors"},
        {"/prog/Stations/Stations.csv", "LoadGroundStations"},
        {"/prog/Terrain/Maps.ini", "InitMapMenu"},
        {"/elsewhere/City.csv", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Loader(c.file), c.loader) << c.file;
}

TEST_F(DataFileTest, NamesShownByTheWindowsSelectTheirFiles) {
    presets_.preset = "Apollo";
    EXPECT_EQ(Loader("/prog/Presets/Apollo.ini"), "LoadPreset");
    EXPECT_EQ(Loader("/prog/Presets/Other.ini"), "");
    // The burn names come from hooks, not from the dialog host. Until they are bound, Default.ini
    // in the Engines folder has no loader, as the table above expects.
    ToolHooks.BurnPresetName = [] { return std::string("Motor"); };
    ToolHooks.BurnRateName = [] { return std::string("Fast"); };
    EXPECT_EQ(Loader("/prog/Engines/Motor.ini"), "LoadBurnPreset");
    EXPECT_EQ(Loader("/prog/Engines/fast.brn"), "BurnUpdate");
    EXPECT_EQ(Loader("/prog/Engines/Slow.brn"), "");
}

TEST_F(DataFileTest, ReloadRunsTheHookOfTheRow) {
    int mapMenu = 0, mode = 0;
    ToolHooks.InitMapMenu = [&] { ++mapMenu; };
    // A call without refresh would leave mode at 0, so the -1 checked below proves both arguments
    // at once.
    ToolHooks.SetMapMode = [&](int32_t m, bool refresh) { mode = refresh ? m : 0; };
    EXPECT_TRUE(ReloadDataFile("/prog/Terrain/Maps.ini"));
    EXPECT_EQ(mapMenu, 1);
    EXPECT_EQ(mode, -1);
    EXPECT_FALSE(ReloadDataFile("/prog/Terrain/Other.ini"));
    // Unbound hooks do nothing.
    ToolHooks = {};
    // The result tells whether a row matched the path, not whether a hook ran, so it stays true
    // with an empty table.
    EXPECT_TRUE(ReloadDataFile("/prog/Terrain/Maps.ini"));
}

TEST_F(DataFileTest, EditItems) {
    std::vector<std::string> captions;
    for (const DataFileItem &item : DataFileItems()) {
        captions.push_back(item.caption);
        EXPECT_EQ(item.hidden, captions.back() == "Asteroids");
        const bool dialog = captions.back().ends_with("…");
        // A caption ending in an ellipsis opens a dialog and so has no fixed file. The hidden item
        // has none either, and each of the others must supply one.
        EXPECT_EQ(bool(item.file), !dialog && !item.hidden) << item.caption;
        if (item.file) { // every file the menu opens is one that Apply knows
            EXPECT_NE(Loader(item.file()), "") << item.caption;
        }
    }
    EXPECT_EQ(captions.size(), 27u);
    EXPECT_EQ(DataFileItems()[22].file(), SettingsPath());
    // Items are picked by position from here on, so inserting or moving a menu item shifts these
    // indexes.
    const DataFileItem &moons = DataFileItems()[14];
    EXPECT_EQ(std::string(moons.name), "*.Moons.ini");
    EXPECT_EQ(moons.folder(), "/prog/Planets/");
    // The filter number counts from 1 while the array counts from 0, hence the subtraction.
    EXPECT_EQ(std::string(FileFilters[moons.filter - 1].description), "All files");
    EXPECT_EQ(std::string(FileFilters[DataFileItems()[1].filter - 1].description), "KML files");
    EXPECT_EQ(std::string(FileFilters[DataFileItems()[13].filter - 1].description), "COB files");
    EXPECT_EQ(std::string(FileFilters[DataFileItems()[16].filter - 1].description), "Preset files");
}

} // namespace
} // namespace tarvo
