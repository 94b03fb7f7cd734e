#include "tools/data_file_apply.h"

#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/text.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "startup/burn_presets.h"
#include "startup/info_sources.h"
#include "startup/locations.h"
#include "startup/places.h"
#include "startup/preset_hooks.h"
#include "startup/presets.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/settings_file.h"
#include "startup/small_bodies.h"
#include "startup/small_lists.h"
#include "startup/stars.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "state/settings.h"
#include "tools/tool_hooks.h"
#include "world/bodies.h"

namespace tarvo {

ToolHookTable ToolHooks;

std::vector<HookEntry> HookEntries(const ToolHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ScrollReport),
        TARVO_HOOK(UpdateMaterials),
        TARVO_HOOK(BurnPresetName),
        TARVO_HOOK(BurnRateName),
        TARVO_HOOK(InitMapMenu),
        TARVO_HOOK(SetMapMode),
        TARVO_HOOK(LinkWaypointFields),
    };
    // clang-format on
}

namespace {

constexpr int32_t kPresetFilter = 1, kKmlFilter = 3, kCobFilter = 6, kAllFilter = 11;

// A folder variable read when the row is used: start-up sets the folders after the tables exist.
std::function<std::string()> In(const std::string &folder) {
    return [&folder] { return folder; };
}
std::function<std::string()> File(const std::string &folder, const char *name) {
    return [&folder, name] { return folder + name; };
}

std::string Text(const std::function<std::string()> &f) {
    return f ? f() : "";
}

// The ending of a name a window shows followed by an extension; "" (never matching) while the
// name is empty.
std::function<std::string()> NameEnding(const std::function<std::string()> *name,
                                        const char *extension) {
    return [name, extension] {
        const std::string n = Text(*name);
        return n.empty() ? std::string() : n + extension;
    };
}

std::function<std::string()> Ending(const char *ending) {
    return [ending] { return std::string(ending); };
}

std::string SetupPreset() {
    return DialogHost ? DialogHost->PresetName() : "";
}
const std::function<std::string()> setupPreset = SetupPreset;

DataFileItem FileItem(const char *caption, std::function<std::string()> file) {
    return {caption, std::move(file), 0, {}, "", false};
}
DataFileItem DialogItem(const char *caption, int32_t filter, std::function<std::string()> folder,
                        const char *name) {
    return {caption, {}, filter, std::move(folder), name, false};
}

template <class F, class... A> void CallHook(const F &f, A... args) {
    if (f)
        f(args...);
}

} // namespace

const std::vector<DataFileItem> &DataFileItems() {
    static const std::vector<DataFileItem> items = {
        FileItem("Airports", File(AirwaysFolder, "Airport.csv")),
        DialogItem("Airspaces …", kKmlFilter, In(AirwaysFolder), ""),
        {"Asteroids", {}, 0, {}, "", true},
        FileItem("Cities", File(AirwaysFolder, "City.csv")),
        FileItem("Comets", File(PlanetsFolder, "Comets.ini")),
        FileItem("Commands", File(ModelsFolder, "Rover.ini")),
        DialogItem("Engines …", kAllFilter, In(EnginesFolder), ""),
        FileItem("Info links", File(DataFolder, "Info.ini")),
        FileItem("Lenses", File(SensorsFolder, "Lenses.lst")),
        FileItem("Links", File(DataFolder, "Links.lst")),
        FileItem("Locations", File(LocationsFolder, "Locations.lst")),
        FileItem("Maps", File(TerrainFolder, "Maps.ini")),
        FileItem("Materials", File(EnginesFolder, "Materials.lst")),
        DialogItem("Model …", kCobFilter, In(ModelsFolder), ""),
        DialogItem("Moons …", kAllFilter, In(PlanetsFolder), "*.Moons.ini"),
        DialogItem("Planet …", kAllFilter, In(PlanetsFolder), "*.ini"),
        DialogItem("Preset …", kPresetFilter, In(PresetsFolder), ""),
        FileItem("Propellants", File(PropellantsFolder, "Propellants.lst")),
        FileItem("Report", File(LogsFolder, "Report.txt")),
        DialogItem("Satellites …", kAllFilter, In(SatellitesFolder), ""),
        FileItem("Seaports", File(AirwaysFolder, "Seaport.csv")),
        FileItem("Sensors", File(SensorsFolder, "Sensors.lst")),
        FileItem("Settings", [] { return SettingsPath(); }),
        FileItem("Stars", File(PlanetsFolder, "Stars.ini")),
        FileItem("Star tracker", File(PlanetsFolder, "StarTracker.ini")),
        FileItem("Stations", File(StationsFolder, "Stations.csv")),
        FileItem("Waypoints", File(DataFolder, "Waypoints.csv")),
    };
    return items;
}

const std::vector<DataFileRow> &DataFileRows() {
    static const std::vector<DataFileRow> rows = {
        {false, [] { return SettingsPath(); }, {{{}, "LoadSettings", [] { LoadSettings(true); }}}},
        {false,
         File(AirwaysFolder, "Airport.csv"),
         {{{}, "LoadAirports", [] { LoadAirports(true, true); }}}},
        {false,
         File(AirwaysFolder, "Seaport.csv"),
         {{{}, "LoadSeaports", [] { LoadSeaports(true, true); }}}},
        {false,
         File(AirwaysFolder, "City.csv"),
         {{{}, "LoadCities", [] { LoadCities(true, true); }}}},
        {false, File(DataFolder, "Info.ini"), {{{}, "LoadInfo", [] { LoadInfo(); }}}},
        {false, File(DataFolder, "Links.lst"), {{{}, "LoadLinks", [] { LoadLinks(); }}}},
        {false,
         File(DataFolder, "Waypoints.csv"),
         {{{}, "LoadWaypoints", [] { LoadWaypoints(true); }}}},
        {true,
         In(EnginesFolder),
         {{Ending(".eng"), "LoadEngines", [] { LoadEngines(true, true); }},
          {Ending(".cur"), "LoadThrustCurves", [] { LoadThrustCurves(true, true); }},
          {Ending("Materials.lst"), "UpdateMaterials", [] { CallHook(ToolHooks.UpdateMaterials); }},
          {NameEnding(&ToolHooks.BurnPresetName, ".ini"), "LoadBurnPreset",
           [] { LoadBurnPreset(Text(ToolHooks.BurnPresetName), true); }},
          {NameEnding(&ToolHooks.BurnRateName, ".brn"), "BurnUpdate",
           [] { CallHook(PresetHooks.BurnUpdate); }}}},
        {true,
         In(LocationsFolder),
         {{Ending(".lst"), "LoadLocations", [] { LoadLocations(true); }}}},
        {false,
         File(LogsFolder, "Report.txt"),
         {{{}, "ScrollReport", [] { CallHook(ToolHooks.ScrollReport, 0, true, true, false); }}}},
        {false,
         File(ModelsFolder, "Rover.ini"),
         {{{}, "LoadRoverCommands", [] { LoadRoverCommands(); }}}},
        {true,
         In(ModelsFolder),
         {{Ending(".cob"), "LoadModels", [] { CallHook(PresetHooks.LoadModels, true, true); }}}},
        {false,
         File(PlanetsFolder, "astorb.dat"),
         {{{}, "LoadAsteroids", [] { LoadAsteroids(true, true); }}}},
        {false, File(PlanetsFolder, "Comets.ini"), {{{}, "LoadComets", [] { LoadComets(true); }}}},
        {false, File(PlanetsFolder, "Stars.ini"), {{{}, "LoadStars", [] { LoadStars(true); }}}},
        {false,
         File(PlanetsFolder, "StarTracker.ini"),
         {{{}, "LoadStarTracker", [] { LoadStarTracker(true); }}}},
        {true,
         In(PlanetsFolder),
         {{Ending(".moons.ini"), "LoadMoons", [] { LoadMoons(true); }},
          {Ending(".ini"), "LoadPlanets", [] { LoadPlanets(1); }}}},
        {true,
         In(PresetsFolder),
         {{NameEnding(&setupPreset, ".ini"), "LoadPreset",
           [] {
               std::string name = SetupPreset();
               LoadPreset(name, true, true, true);
           }}}},
        {false,
         File(PropellantsFolder, "Propellants.lst"),
         {{{}, "LoadPropellants", [] { LoadPropellants(false); }}}},
        {true,
         In(SatellitesFolder),
         {{Ending(".txt"), "LoadSatellites", [] { LoadSatellites(true); }}}},
        {false, File(SensorsFolder, "Lenses.lst"), {{{}, "LoadLenses", [] { LoadLenses(true); }}}},
        {false,
         File(SensorsFolder, "Sensors.lst"),
         {{{}, "LoadSensors", [] { LoadSensors(true); }}}},
        {true,
         In(StationsFolder),
         {{Ending(".csv"), "LoadGroundStations", [] { LoadGroundStations(true); }}}},
        {false,
         File(TerrainFolder, "Maps.ini"),
         {{{},
           "InitMapMenu",
           [] {
               CallHook(ToolHooks.InitMapMenu);
               CallHook(ToolHooks.SetMapMode, -1, true);
           }}}},
    };
    return rows;
}

bool IsAppDir(const std::string &file, const std::string &path) {
    return file.size() >= path.size() && LCase(file.substr(0, path.size())) == LCase(path);
}

const DataFileLoader *FindDataFileLoader(const std::string &file) {
    for (const DataFileRow &row : DataFileRows()) {
        const std::string path = row.path();
        if (path.empty() || !IsAppDir(file, path))
            continue;
        for (const DataFileLoader &loader : row.loaders) {
            if (!loader.ending)
                return &loader;
            const std::string ending = loader.ending();
            if (!ending.empty() && EndsWithNoCase(file, ending))
                return &loader;
        }
        return nullptr;
    }
    return nullptr;
}

bool ReloadDataFile(const std::string &file) {
    const DataFileLoader *loader = FindDataFileLoader(file);
    if (!loader)
        return false;
    loader->run();
    return true;
}

} // namespace tarvo
