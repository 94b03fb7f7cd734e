/*
 * Supplies the renderer's option code with loaders, downloads, questions and panel refreshes, and
 * gives the main window's services their camera and tool commands. The first group goes into
 * RenderHooks and the second into MainServices, so the two can be bound in either order. The
 * entries are mostly thin forwards that fix some arguments or join two steps that belong together.
 */
#include "app/bind_areas.h"

#include "engine/reset.h"
#include "frame/aux_views.h"
#include "frame/camera_controls.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "platform/toolkit/dialogs.h"
#include "render/body_textures.h"
#include "render/render_hooks.h"
#include "scene/map_layers.h"
#include "startup/airspaces.h"
#include "startup/boundaries.h"
#include "startup/satellites.h"
#include "startup/small_bodies.h"
#include "startup/terrain_grids.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "world/weather_download.h"
#include "world/weather_grib.h"

namespace tarvo {

namespace {

// Fills the renderer's table. RepaintMainWindow keeps a reference to main, so the window has to
// outlive the last call to it.
void BindOptionServices(MainWindow &main) {
    auto &h = RenderHooks;
    // True only when the user presses OK; any other answer counts as a refusal.
    h.AskDownload = [](const std::string &question) {
        return MsgBox(question, MbOkCancel | MbQuestion, AppTitle()) == ResultOk;
    };
    h.LoadTerrain = [] { return LoadTerrain(); };
    h.FreeTerrain = [] { FreeTerrain(); };
    h.LoadSatellites = [] { LoadSatellites(false); };
    h.DownloadSatellites = [] { DownloadSatellites(true); };
    // Asteroids and comets are loaded by one entry, matching the download below, which fetches
    // both.
    h.LoadAsteroids = [] {
        LoadAsteroids(true, false);
        LoadComets(false);
    };
    h.DownloadAsteroids = [] { DownloadAsteroidsAndComets(); };
    h.LoadWeatherGrid = [] { LoadAtmosphericModel(false, true); };
    h.DownloadWeatherGrid = [] { DownloadAtmosphere(false); };
    h.LoadAirspaces = [] { LoadAirspaces(false); };
    h.FreeAirspaces = [] { FreeAirspaces(false); };
    h.DropAirspaceLists = [] { DeleteAirspaceLayerLists(); };
    // The old boundaries are freed before the new ones are read. ReloadBodyTextures keeps the same
    // order, unloading before it loads.
    h.ReloadBoundaries = [] {
        FreeCountryBoundaries(false);
        LoadCountryBoundaries(false);
    };
    h.ReloadBodyTextures = [] {
        UnloadBodyTextures();
        LoadBodyTextures();
    };
    h.ResetSceneLists = [] { ResetSceneLists(); };
    h.BuildBodyLists = BuildGlobeBodyLists;
    // Spreads the nine values over the nine parameters by position, so f[0] is the first argument
    // and f[8] the last. A change to the order in ResetSimulation has to be made in the callers'
    // arrays too.
    h.ResetSimulation = [](const std::array<int16_t, 9> &f) {
        ResetSimulation(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    };
    // The panel services are looked up at the call, so the panels may be bound after this table is
    // filled.
    h.RefreshDataPanel = [] { CallService(MainServices.RefreshDataPanel); };
    h.RepaintGraphPanel = [] { CallService(MainServices.RefreshGraphPanel); };
    h.LayoutPanels = [] { CallService(MainServices.LayoutPanels); };
    // Asks Qt for a repaint, which is done later from the event loop and not before this returns.
    h.RepaintMainWindow = [&main] { main.update(); };
}

// Forwards the camera and tool commands with their arguments unchanged. The view is passed by
// reference, so a command acts on the caller's own ViewData and not on a copy.
void BindCameraServices() {
    auto &s = MainServices;
    s.ZoomIn = [](ViewData &v, bool fine, bool refresh) { ZoomIn(v, fine, refresh); };
    s.ZoomOut = [](ViewData &v, bool fine, bool refresh) { ZoomOut(v, fine, refresh); };
    s.PanView = [](ViewData &v, double dx, double dy, double dz, bool refresh, bool relative) {
        PanView(v, dx, dy, dz, refresh, relative);
    };
    s.RotateView = [](ViewData &v, double dyaw, double dpitch, double droll, bool relative) {
        RotateView(v, dyaw, dpitch, droll, relative);
    };
    s.SetFieldOfView = [](ViewData &v, double degrees, bool refresh, bool relative) {
        SetFieldOfView(v, degrees, refresh, relative);
    };
    // BindLinks copies this entry into the link table, so a copy taken before this line runs would
    // not hold this forward.
    s.SetFollow = [](ViewData &v, int32_t mode) { SetFollow(v, mode); };
    s.SetRelativeTo = [](ViewData &v, int32_t value) { SetRelativeTo(v, value); };
    s.ToggleFlat = [](ViewData &v) { ToggleFlat(v); };
    s.ToggleOrtho = [](ViewData &v) { ToggleOrtho(v); };
    s.SetTools = [](int32_t bits, int32_t mode) { SetTools(bits, mode); };
    s.SetToolsExt = [](int32_t bits, int32_t mode) { SetToolsExt(bits, mode); };
    s.SetToolLabels = [](int32_t bits, int32_t mode) { SetToolLabels(bits, mode); };
    s.StepAsymmetry = [](double value, bool add) { StepAsymmetry(value, add); };
}

} // namespace

void BindOptionsAndCameras(MainWindow &main) {
    BindOptionServices(main);
    BindCameraServices();
}

} // namespace tarvo
