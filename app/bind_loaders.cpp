// The loaders, savers and catalogue hooks of start-up, bound to their owners. Kept apart from
// the window bindings so that each catalogue's wiring is in one place.
#include "app/bind_loaders.h"

#include "common/files.h"
#include "engine/demo_hooks.h"
#include "engine/drag_curves.h"
#include "engine/frontend.h"
#include "engine/log_file.h"
#include "engine/run_loop.h"
#include "frame/redraw.h"
#include "motors/propellant_chemistry.h"
#include "platform/download/download.h"
#include "platform/toolkit/application.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "render/body_textures.h"
#include "startup/airspaces.h"
#include "startup/airways.h"
#include "startup/boundaries.h"
#include "startup/burn_presets.h"
#include "startup/catalogue_hooks.h"
#include "startup/gl_warm_up.h"
#include "startup/info_sources.h"
#include "startup/locations.h"
#include "startup/places.h"
#include "startup/presets.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/settings_file.h"
#include "startup/small_bodies.h"
#include "startup/small_lists.h"
#include "startup/stars.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "startup/status_note.h"
#include "startup/terrain_grids.h"
#include "state/simulation.h"
#include "ui/main/services.h"

#include <thread>

#include <QAccessible>
#include <QImageReader>

namespace tarvo {

namespace {
// The one download control of the catalogues (satellites, asteroids, comets).
Download catalogueDownload;
} // namespace

void BindLoaders() {
    auto &h = StartupHooks;
    h.LoadPreset = [](const std::string &name, bool apply, bool models, bool terrain) {
        std::string n = name; // the loader may rewrite the name it was given
        LoadPreset(n, apply, models, terrain);
    };
    h.LoadBurnPreset = LoadBurnPreset;
    h.SavePreset = SavePreset;
    h.SaveBurnPreset = SaveBurnPreset;
    h.SavePropellants = SavePropellants;
    h.SaveLocations = SaveLocations;
    h.SaveWaypoints = SaveWaypoints;
    h.SaveLinks = SaveLinks;
    h.SaveNotepad = [] {
        SaveNotepad();
        SaveVariables();
    };

    h.LoadThrustCurves = LoadThrustCurves;
    h.LoadEngines = LoadEngines;
    h.LoadPropellants = LoadPropellants;
    h.LoadDragCurves = LoadDragCurves;
    h.LoadLocations = LoadLocations;
    h.LoadStars = LoadStars;
    h.LoadStarTracker = LoadStarTracker;
    h.LoadWaypoints = LoadWaypoints;
    h.LoadRoverCommands = LoadRoverCommands;
    h.LoadLinks = LoadLinks;
    h.LoadNotepad = [] {
        LoadNotepad();
        LoadVariables();
    };

    h.LoadCities = LoadCities;
    h.LoadSeaports = LoadSeaports;
    h.LoadAirports = LoadAirports;
    h.LoadAirways = LoadAirways;
    h.LoadAirspaces = [](bool redraw) { LoadAirspaces(redraw); };
    h.LoadPopulatedAreas = LoadPopulatedAreas;
    h.LoadCountryBoundaries = LoadCountryBoundaries;

    h.LoadGroundStations = LoadGroundStations;
    h.LoadSensors = LoadSensors;
    h.LoadLenses = LoadLenses;
    h.LoadSatellites = LoadSatellites;
    h.LoadAsteroids = LoadAsteroids;
    h.LoadComets = LoadComets;
    h.LoadMoons = LoadMoons;

    SettingsHooks.LoadTerrain = LoadTerrain;
    DemoHooks.LoadTerrain = LoadTerrain;
    DemoHooks.FreeTerrain = FreeTerrain;

    auto &c = CatalogueHooks;
    c.RedrawViews = [](int32_t views) { RedrawViews(views); };
    c.Running = [] { return RunState != 0; };
    c.BindMinorBodies = [](int32_t kind) { BindMinorBodies(kind); };
    c.SelectObjectByName = [](int32_t kind, const std::string &name, bool remember) {
        std::string n = name;
        SelectObjectByName(kind, n, remember);
        return n;
    };
    c.DoEvents = [] { DoEvents(); };
    c.Sleep = [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    c.Download = &catalogueDownload;

    PropulsionHooks.ShowStatus = [](const std::string &text, int32_t ms) {
        CallFrontend(EngineFrontend.ShowStatus, text, ms);
    };
    PropulsionHooks.EnginesFolder = [] { return EnginesFolder; };
    PropulsionHooks.PropellantsFolder = [] { return PropellantsFolder; };
    PropulsionHooks.InitPropellantEngine = InitPropellantEngine;

    EngineFrontend.PostRunCommand = [](int32_t command) {
        CallService(MainServices.PostRunCommand, command);
    };
    BindLogFile();
    InstallBodyTextureHooks();
    // The body pictures are read while the catalogues load, and uploaded with the context.
    GlWarmUpTasks.Start = PrefetchBodyTextures;
    GlWarmUpTasks.End = DropPrefetchedTextures;
    // The accessibility bridge is made before the driver holds the loader lock (the session bus
    // it waits for is being connected since the application was made); the warm-up thread loads
    // the picture format plug-ins, which the first picture would load on the main thread.
    GlWarmUpTasks.BeforeDriver = [] { QAccessible::isActive(); };
    GlWarmUpTasks.OnThread = [] { QImageReader::supportedImageFormats(); };
}

} // namespace tarvo
