#include "startup/startup.h"

#include "common/computation_library.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/settings_text.h"
#include "common/value_helpers.h"
#include "startup/boundaries.h"
#include "startup/gl_warm_up.h"
#include "startup/places.h"
#include "startup/settings_file.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace tarvo {

bool DebugMode = false;
bool TestSwitch = false;
bool Starting = false;
bool SettingsReset = false;
bool Closing = false;
std::string DisplayAdapter;
std::string CurDir;
std::string ExeBase;
int32_t GdiplusToken = 0;

std::string AirwaysFolder, DataFolder, EnginesFolder, GraphsFolder, ImagesFolder, LocationsFolder,
    ModelsFolder, PathsFolder, PresetsFolder, PropellantsFolder, SatellitesFolder, SensorsFolder,
    SourceFolder, StationsFolder, TerrainFolder, TexturesFolder, ToolbarFolder, VideosFolder;

std::vector<std::string> CommandArguments;
StartupHookTable StartupHooks;

std::vector<HookEntry> HookEntries(const StartupHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK_EMPTY(ProgramPath, "test seam: empty reads /proc/self/exe"),
        TARVO_HOOK(UpdateScreenMetrics),
        TARVO_HOOK(GetDisplayName),
        TARVO_HOOK(OfferShortcuts),
        TARVO_HOOK(DoEvents),
        TARVO_HOOK(ShowStatus),
        TARVO_HOOK(SetNote),
        TARVO_HOOK(LoadSettings),
        TARVO_HOOK(SaveSettings),
        TARVO_HOOK(LoadPreset),
        TARVO_HOOK(LoadBurnPreset),
        TARVO_HOOK(SavePreset),
        TARVO_HOOK(SaveBurnPreset),
        TARVO_HOOK(SavePropellants),
        TARVO_HOOK(SaveLocations),
        TARVO_HOOK(SaveWaypoints),
        TARVO_HOOK(SaveLinks),
        TARVO_HOOK(SaveNotepad),
        TARVO_HOOK(LoadMoons),
        TARVO_HOOK(LoadComets),
        TARVO_HOOK(LoadLocations),
        TARVO_HOOK(LoadStars),
        TARVO_HOOK(LoadStarTracker),
        TARVO_HOOK(LoadSatellites),
        TARVO_HOOK(LoadAirspaces),
        TARVO_HOOK(LoadPopulatedAreas),
        TARVO_HOOK(LoadCountryBoundaries),
        TARVO_HOOK(LoadGroundStations),
        TARVO_HOOK(LoadSensors),
        TARVO_HOOK(LoadLenses),
        TARVO_HOOK(LoadWaypoints),
        TARVO_HOOK(LoadPropellants),
        TARVO_HOOK(LoadAsteroids),
        TARVO_HOOK(LoadThrustCurves),
        TARVO_HOOK(LoadEngines),
        TARVO_HOOK(LoadCities),
        TARVO_HOOK(LoadAirways),
        TARVO_HOOK(LoadAirports),
        TARVO_HOOK(LoadSeaports),
        TARVO_HOOK(LoadDragCurves),
        TARVO_HOOK_EMPTY(LoadAtmosphere, "test seam: empty runs the world's own loader"),
        TARVO_HOOK(LoadRoverCommands),
        TARVO_HOOK(LoadLinks),
        TARVO_HOOK(LoadNotepad),
        TARVO_HOOK(UseOpenGL),
        TARVO_HOOK(SetUseOpenGL),
        TARVO_HOOK(StartOpenGL),
        TARVO_HOOK(StopOpenGL),
        TARVO_HOOK(ResetSimulation),
        TARVO_HOOK(LayoutPanels),
        TARVO_HOOK(ShowMain),
        TARVO_HOOK(MainMinimized),
        TARVO_HOOK(RestoreMain),
        TARVO_HOOK(PanelChecked),
        TARVO_HOOK(ActivateWindow),
        TARVO_HOOK(OpenPanelsTogether),
        TARVO_HOOK(ToggleView),
        TARVO_HOOK(ViewCount),
        TARVO_HOOK(Graph3DCount),
        TARVO_HOOK(FocusWindow),
        TARVO_HOOK(EnableIntroFade),
        TARVO_HOOK(VideoState),
        TARVO_HOOK(VideoRecord),
        TARVO_HOOK(StopTracking),
        TARVO_HOOK(StopLink),
        TARVO_HOOK(VideoStopAll),
        TARVO_HOOK(OnboardStopAll),
        TARVO_HOOK(SetAutoPan),
        TARVO_HOOK(SetSyncMode),
        TARVO_HOOK(CloseGraph3Ds),
        TARVO_HOOK(CloseViews),
        TARVO_HOOK(UnloadForms),
        TARVO_HOOK_EMPTY(WMMCleanup, "test seam: empty calls the library's WMMCleanup"),
        TARVO_HOOK_EMPTY(CleanUpCP, "test seam: empty calls the library's CleanUpCP"),
        TARVO_HOOK_EMPTY(WMMInit, "test seam: empty calls the library's WMMInit"),
    };
    // clang-format on
}

namespace {

const std::string kEllipsis = "\xE2\x80\xA6"; // "…"

std::string Status(const char *words) {
    return std::string(words) + " " + kEllipsis;
}

// Calls a hook when it is bound.
template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

std::string lastError;
std::string lastEchoed; // a text that reaches the echo twice on its way (hook, note) prints once
pid_t splashPid = 0;
int splashInput = -1;

void ShowText(const std::string &text) {
    EchoStartupStatus(text, 0);
    Call(StartupHooks.ShowStatus, text, 0, int16_t{0}, 0, false);
}

std::string ProgramFile() {
    if (StartupHooks.ProgramPath)
        return StartupHooks.ProgramPath();
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Each release step on its own: a failure of one does not keep the others from running.
void Release(const std::function<void()> &step) {
    try {
        if (step)
            step();
    } catch (...) {
    }
}

struct FolderRow {
    std::string *variable;
    const char *name;
    bool backupInTest;
};

const std::vector<FolderRow> &DataFolders() {
    static const std::vector<FolderRow> rows = {
        {&AirwaysFolder, "Airways", false},
        {&AtmosphereFolder, "Atmosphere", true},
        {&DataFolder, "Data", false},
        {&EnginesFolder, "Engines", false},
        {&GraphsFolder, "Graphs", false},
        {&ImagesFolder, "Images", false},
        {&LocationsFolder, "Locations", false},
        {&LogsFolder, "Logs", false},
        {&ModelsFolder, "Models", false},
        {&PathsFolder, "Paths", false},
        {&PlanetsFolder, "Planets", false},
        {&PresetsFolder, "Presets", false},
        {&PropellantsFolder, "Propellants", false},
        {&SatellitesFolder, "Satellites", false},
        {&SensorsFolder, "Sensors", false},
        {&SourceFolder, "Source", false},
        {&StationsFolder, "Stations", false},
        {&TerrainFolder, "Terrain", true},
        {&TexturesFolder, "Textures", true},
        {&ToolbarFolder, "Toolbar", false},
        {&VideosFolder, "Videos", false},
    };
    return rows;
}

void FixFolders() {
    const std::string program = ProgramFile();
    std::filesystem::path folder = std::filesystem::path(program).parent_path();
    if (DebugMode)
        folder = folder.parent_path();
    if (!folder.empty())
        ChangeDir(folder.string());
    std::error_code ec;
    CurDir = std::filesystem::current_path(ec).string();
    AppDir = CurDir;
    if (AppDir.empty() || AppDir.back() != '/')
        AppDir += '/';
    ExeBase = AppDir + BaseNameOf(program);
    for (const FolderRow &row : DataFolders())
        MakeDataFolder(*row.variable, row.name, row.backupInTest && TestSwitch);
}

void LoadWindows() {
    for (StartupWindow &w : StartupWindows()) {
        if (!w.Load)
            continue;
        w.pending = w.deferred;
        if (!w.deferred)
            Release(w.Load);
    }
    Call(StartupHooks.DoEvents);
}

// The result is not examined; a missing library is ignored.
void StartMagneticModel() {
    const std::string path = DataFolder + "Wmm.cof";
    try {
        if (StartupHooks.WMMInit)
            StartupHooks.WMMInit(path);
        else
            libtarvo::WMMInit(path.c_str());
    } catch (...) {
    }
    ShowText("");
}

bool WindowBuilt(const char *name) {
    const StartupWindow *w = FindStartupWindow(name);
    return w && w->Load;
}

bool Checked(const char *item) {
    return StartupHooks.PanelChecked && StartupHooks.PanelChecked(item);
}

int32_t CountOf(const std::function<int32_t()> &f) {
    return f ? f() : 1;
}

void ShowCheckedPanels() {
    for (const StartupPanel &p : StartupPanels()) {
        if (!WindowBuilt(p.window))
            continue;
        const bool checked = Checked(p.menuItem);
        if (!p.viewKind) {
            if (checked)
                Call(StartupHooks.ActivateWindow, std::string(p.window), std::string());
            continue;
        }
        const std::string kind = p.viewKind;
        if (checked)
            Call(StartupHooks.ToggleView, kind, 0);
        // The further View and 3D graph windows of the settings open whatever the item's state.
        int32_t count = 1;
        if (kind == "View")
            count = CountOf(StartupHooks.ViewCount);
        else if (kind == "Graph3D")
            count = CountOf(StartupHooks.Graph3DCount);
        for (int32_t i = 1; i < count; ++i)
            Call(StartupHooks.ToggleView, kind, i);
    }
}

void OpenPanels() {
    std::vector<std::string> shown;
    for (const StartupPanel &p : StartupPanels())
        if (WindowBuilt(p.window) && Checked(p.menuItem))
            shown.emplace_back(p.window);
    if (StartupHooks.OpenPanelsTogether)
        StartupHooks.OpenPanelsTogether(shown, ShowCheckedPanels);
    else
        ShowCheckedPanels();
}

void StartOpenGLStep() {
    if (CommandSwitch("gdi"))
        Call(StartupHooks.SetUseOpenGL, false);
    const bool use = StartupHooks.UseOpenGL ? StartupHooks.UseOpenGL() : true;
    AwaitGlWarmUp();
    const bool made = StartupHooks.StartOpenGL ? StartupHooks.StartOpenGL(use) : false;
    EndGlWarmUp();
    Call(StartupHooks.SetUseOpenGL, made);
}

} // namespace

// Whether the saved settings leave the main view on OpenGL, as it is without them; read ahead
// of the settings (as they will read it), so that the GL driver can load while the windows are
// built.
bool SavedSettingsUseOpenGL() {
    try {
        const KeyText text(ReadAllText(SettingsPath()));
        const std::string_view all = text;
        constexpr std::string_view key = "OpenGL=";
        const size_t lf = text.LaterLine(key.substr(0, key.size() - 1));
        size_t from = 0;
        if (lf != std::string::npos)
            from = lf + 1;
        else if (all.substr(0, key.size()) != key)
            return true;
        from += key.size();
        size_t end = all.find('\n', from);
        end = end == std::string::npos ? all.size() : end;
        if (end > from && all[end - 1] == '\r')
            --end;
        return TextToBool(all.substr(from, end - from));
    } catch (...) {
        return true;
    }
}

bool CommandSwitch(const std::string &word) {
    std::string line;
    for (const std::string &a : CommandArguments) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return line.find(word) != std::string::npos;
}

std::array<StartupWindow, 30> &StartupWindows() {
    static std::array<StartupWindow, 30> rows = {{
        {"Note", {}, {}},   {"InputBox", {}, {}}, {"ToolBar", {}, {}}, {"Help", {}, {}},
        {"Data", {}, {}},   {"Log", {}, {}},      {"Graph", {}, {}},   {"Setup", {}, {}},
        {"Stages", {}, {}}, {"Editor", {}, {}},   {"View", {}, {}},    {"Link", {}, {}},
        {"Preset", {}, {}}, {"Browser", {}, {}},  {"Search", {}, {}},  {"Onboard", {}, {}},
        {"Video", {}, {}},  {"Video360", {}, {}}, {"Notepad", {}, {}}, {"Model", {}, {}},
        {"Model2", {}, {}}, {"Graph3D", {}, {}},  {"Map", {}, {}},     {"Graph2", {}, {}},
        {"Axes", {}, {}},   {"Calc", {}, {}},     {"Burn", {}, {}},    {"Options", {}, {}},
        {"Colors", {}, {}}, {"Intro", {}, {}},
    }};
    return rows;
}

bool BuildDeferredWindow(const std::string &name) {
    StartupWindow *w = FindStartupWindow(name);
    if (!w || !w->pending || !w->Load)
        return false;
    w->pending = false;
    Release(w->Load);
    return true;
}

StartupWindow *FindStartupWindow(const std::string &name) {
    for (StartupWindow &w : StartupWindows())
        if (name == w.name)
            return &w;
    return nullptr;
}

const std::vector<StartupLoader> &StartupLoaders() {
    auto &h = StartupHooks;
    // The hooks are read at the call, so a loader bound after this table was built is used.
    static const std::vector<StartupLoader> rows = {
        {"LoadPlanets", "Loading planets", [] { LoadPlanets(0); }},
        {"LoadMoons", "Loading moons", [&h] { Call(h.LoadMoons, false); }},
        {"LoadAsteroids", "Loading asteroids", [&h] { Call(h.LoadAsteroids, true, false); }},
        {"LoadComets", "Loading comets", [&h] { Call(h.LoadComets, false); }},
        {"LoadThrustCurves", "Loading thrust curves",
         [&h] { Call(h.LoadThrustCurves, true, false); }},
        {"LoadEngines", "Loading engines", [&h] { Call(h.LoadEngines, true, false); }},
        {"LoadPropellants", "Loading propellants", [&h] { Call(h.LoadPropellants, true); }},
        {"LoadLocations", "Loading locations", [&h] { Call(h.LoadLocations, false); }},
        {"LoadCities", "Loading cities", [&h] { Call(h.LoadCities, true, false); }},
        {"LoadDragCurves", "Loading drag curves", [&h] { Call(h.LoadDragCurves); }},
        {"LoadStars", "Loading star map", [&h] { Call(h.LoadStars, false); }},
        {"LoadStarTracker", "Loading star tracker", [&h] { Call(h.LoadStarTracker, false); }},
        {"LoadSatellites", "Loading satellites", [&h] { Call(h.LoadSatellites, false); }},
        {"LoadAtmosphere", "Loading atmosphere",
         [&h] {
             if (h.LoadAtmosphere)
                 h.LoadAtmosphere();
             else
                 LoadAtmosphere();
         }},
        {"LoadAirspaces", "Loading airspaces", [&h] { Call(h.LoadAirspaces, false); }},
        {"LoadAirways", "Loading airways", [&h] { Call(h.LoadAirways, true, false); }},
        {"LoadAirports", "Loading airports", [&h] { Call(h.LoadAirports, true, false); }},
        {"LoadSeaports", "Loading seaports", [&h] { Call(h.LoadSeaports, true, false); }},
        {"LoadPopulatedAreas", "Loading populated areas",
         [&h] { Call(h.LoadPopulatedAreas, false); }},
        {"LoadCountryBoundaries", "Loading country boundaries",
         [&h] { Call(h.LoadCountryBoundaries, false); }},
        {"LoadGroundStations", "Loading ground stations",
         [&h] { Call(h.LoadGroundStations, false); }},
        {"LoadSensors", "Loading sensors", [&h] { Call(h.LoadSensors, false); }},
        {"LoadLenses", "Loading lenses", [&h] { Call(h.LoadLenses, false); }},
        {"LoadWaypoints", "Loading waypoints", [&h] { Call(h.LoadWaypoints, true); }},
        {"LoadRoverCommands", "Loading rover commands", [&h] { Call(h.LoadRoverCommands); }},
        {"LoadLinks", "Loading links", [&h] { Call(h.LoadLinks); }},
        {"LoadNotepad", "Loading notepad", [&h] { Call(h.LoadNotepad); }},
        {"LoadMagneticModel", "Loading magnetic model", [] { StartMagneticModel(); }},
        // Sockets need no start-up here, and images are loaded by the toolkit: only the status
        // texts stay.
        {"InitNetwork", "Initializing network", [] {}},
        {"InitGraphics", "Initializing graphics", [] { GdiplusToken = 0; }},
    };
    return rows;
}

const std::vector<StartupPanel> &StartupPanels() {
    static const std::vector<StartupPanel> rows = {
        {"mnPanelsToolBar", "Toolbar", "ToolBar", nullptr},
        {"mnPanelsData", "Data", "Data", nullptr},
        {"mnPanelsLog", "Log", "Log", nullptr},
        {"mnPanelsLink", "Link", "Link", nullptr},
        {"mnPanelsGraph", "Graph", "Graph", nullptr},
        {"mnPanelsSetup", "Setup", "Setup", nullptr},
        {"mnPanelsStages", "Stages", "Stages", nullptr},
        {"mnPanelsEditor", "Propellant editor", "Editor", nullptr},
        {"mnPanelsBurn", "Burn editor", "Burn", nullptr},
        {"mnPanelsPreset", "Preset editor", "Preset", nullptr},
        {"mnPanelsNotepad", "Notepad", "Notepad", nullptr},
        {"mnPanelsOptions", "Options", "Options", nullptr},
        {"mnPanelsColors", "Color selector", "Colors", nullptr},
        {"mnPanelsMap", "Map", "Map", nullptr},
        {"mnPanelsGraph2", "Input graph", "Graph2", nullptr},
        {"mnPanelsModel", "Rover model", "Model", "Model"},
        {"mnPanelsModel2", "Stage model", "Model2", "Model2"},
        {"mnPanelsView", "View", "View", "View"},
        {"mnPanelsGraph3D", "3D Graph", "Graph3D", "Graph3D"},
        {"mnPanelsSearch", "Search object", "Search", nullptr},
        {"mnPanelsTrajectory", "Trajectory editor", "Calc", nullptr},
        {"mnPanelsRemote", "Remote control", "Axes", nullptr},
    };
    return rows;
}

void EchoStartupStatus(const std::string &text, int32_t icon) {
    if (!Starting || text.empty())
        return;
    if (icon == -1)
        lastError = text;
    if (text == lastEchoed)
        return;
    lastEchoed = text;
    std::fprintf(stderr, "%s\n", text.c_str());
}

const std::string &StartupError() {
    return lastError;
}

void StartUp() {
    // 1-2: switches.
    Starting = true;
    lastError.clear();
    lastEchoed.clear();
    DebugMode = CommandSwitch("debug");
    TestSwitch = CommandSwitch("test") || DebugMode;
    SettingsReset = false;
    // 3: screen.
    Call(StartupHooks.UpdateScreenMetrics);
    DisplayAdapter = StartupHooks.GetDisplayName ? StartupHooks.GetDisplayName(-1) : "";
    // 4-5: folders. The largest catalogues are read from here on, on threads of their own,
    // for their loaders' turn.
    FixFolders();
    StartCityReadAhead();
    StartCountryReadAhead();
    // 6: shortcuts on the first start.
    if (!FileExists(ExeBase + ".ini") && !TestSwitch)
        Call(StartupHooks.OfferShortcuts);
    // 7: splash program.
    StartSplash(SourceFolder + "Splash", ImagesFolder + "Splash2.jpg");
    // The GL driver loads while the windows are built and the settings and the catalogues load,
    // unless the main view is to go without it (the switch, or the saved settings as they will
    // be read). While its libraries load, the loader lock is held: the computation library's
    // entries are found before, and the threads that would wait for it started.
    const bool earlyGL = !CommandSwitch("gdi") && SavedSettingsUseOpenGL();
    if (earlyGL) {
        libtarvo::BindAll();
        StartGlWarmUp();
    }
    // 8: windows, hidden, the intro last.
    LoadWindows();
    // 9: settings.
    Call(StartupHooks.LoadSettings, false);
    // 10: data. What the first context needs from files is read meanwhile, from the settings as
    // they are now, unless the main view is to go without GL.
    auto openGL = [] {
        return !CommandSwitch("gdi") && (!StartupHooks.UseOpenGL || StartupHooks.UseOpenGL());
    };
    if (openGL())
        StartGlWarmUpWork();
    for (const StartupLoader &loader : StartupLoaders()) {
        ShowText(Status(loader.status));
        Release(loader.run);
        // Settings that turned OpenGL on: the driver loads while the catalogues after the
        // propellants do (their engine's first thread-local values would wait for it).
        if (std::string_view(loader.name) == "LoadPropellants" && !earlyGL && openGL()) {
            libtarvo::BindAll();
            StartGlWarmUp();
        }
    }
    // 11: presets.
    ShowText(Status("Loading default preset"));
    Call(StartupHooks.LoadPreset, std::string("Default"), false, false, false);
    Call(StartupHooks.LoadBurnPreset, std::string("Default"), false);
    // 12: OpenGL.
    StartOpenGLStep();
    // 13-14: first reset.
    ShowText(Status("Starting simulation"));
    Call(StartupHooks.ResetSimulation, std::array<int16_t, 9>{-1, -1, -1, -1, -1, -1, -1, 0, 0});
    Starting = false;
    // 15-16: layout, then the main window.
    Call(StartupHooks.LayoutPanels);
    Call(StartupHooks.ShowMain);
    Call(StartupHooks.DoEvents);
    // An error of a quiet start (or one the intro showed only briefly) is not lost.
    if (!lastError.empty())
        Call(StartupHooks.SetNote, lastError, 5000, int16_t{0}, -1, true);
    // 17-18: panels and focus.
    OpenPanels();
    if (WindowBuilt("Setup") && Checked("mnPanelsSetup"))
        Call(StartupHooks.FocusWindow, std::string("Setup"));
    // 19: the intro fades out.
    Call(StartupHooks.EnableIntroFade);
}

void ShutDown() {
    auto &h = StartupHooks;
    // 1-4: stop what runs.
    if (h.MainMinimized && h.MainMinimized())
        Call(h.RestoreMain);
    RunState = 0;
    if (h.VideoState && h.VideoState() == -1)
        Call(h.VideoRecord, 3, std::string());
    Call(h.StopTracking);
    Call(h.StopLink);
    Call(h.SetAutoPan, false);
    Call(h.SetSyncMode, false);
    // 5: save, unless a modifier is held, "nosave" or test mode.
    if (ModifierKeys() == 0 && !CommandSwitch("nosave") && !TestSwitch) {
        if (!SettingsReset)
            Release(h.SaveSettings);
        const std::vector<std::function<void()>> saves = {
            [&h] { Call(h.SavePreset, std::string("Default")); },
            [&h] { Call(h.SaveBurnPreset, std::string("Default")); },
            h.SavePropellants,
            h.SaveLocations,
            h.SaveWaypoints,
            h.SaveLinks,
            h.SaveNotepad,
        };
        for (const auto &save : saves)
            Release(save);
    }
    // 6: release, each step on its own.
    const std::vector<std::function<void()>> releases = {
        h.VideoStopAll,
        h.OnboardStopAll,
        h.StopOpenGL,
        [] { GdiplusToken = 0; },
        [] {}, // sockets need no release here
        [&h] {
            if (h.WMMCleanup)
                h.WMMCleanup();
            else
                libtarvo::WMMCleanup();
        },
        [&h] {
            if (h.CleanUpCP)
                h.CleanUpCP();
            else
                libtarvo::CleanUpCP();
        },
    };
    for (const auto &step : releases)
        Release(step);
    // 7-9: windows, in reverse load order with the intro last.
    Release(h.CloseGraph3Ds);
    Release(h.CloseViews);
    CloseSplash();
    auto &rows = StartupWindows();
    // A window never used stays unbuilt: nothing builds it on the way out.
    for (StartupWindow &w : rows)
        w.pending = false;
    for (int i = static_cast<int>(rows.size()) - 2; i >= 0; --i)
        if (rows[i].Load)
            Release(rows[i].Unload);
    if (rows.back().Load)
        Release(rows.back().Unload);
    Release(h.UnloadForms);
    // 10: back to the program's own folder.
    if (DebugMode) {
        const std::string folder = std::filesystem::path(ProgramFile()).parent_path().string();
        if (!folder.empty())
            ChangeDir(folder);
    }
}

void LoadMagneticModel() {
    ShowText(Status("Loading magnetic model"));
    StartMagneticModel();
}

void InitNetwork() {
    ShowText(Status("Initializing network"));
}

void InitGraphics() {
    ShowText(Status("Initializing graphics"));
    GdiplusToken = 0;
}

void StartSplash(const std::string &program, const std::string &picture) {
    CloseSplash();
    if (access(program.c_str(), X_OK) != 0 || !FileExists(picture))
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // One argv element for the picture: no shell, so blanks in the path are kept.
    std::vector<char *> argv = {const_cast<char *>(program.c_str()),
                                const_cast<char *>(picture.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return;
    }
    splashPid = pid;
    splashInput = fds[1];
}

namespace {

// Waits for the splash to end, ending it after a second at the latest, so that no process is
// left behind.
void ReapSplash(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return;
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

void CloseSplash(bool wait) {
    if (splashInput >= 0) {
        // A splash that has already quit must not end us with SIGPIPE.
        struct sigaction ignore {
        }, old{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &old);
        const char word[] = "close\n";
        [[maybe_unused]] ssize_t n = write(splashInput, word, sizeof word - 1);
        close(splashInput);
        sigaction(SIGPIPE, &old, nullptr);
        splashInput = -1;
    }
    if (splashPid <= 0)
        return;
    const pid_t pid = splashPid;
    splashPid = 0;
    if (wait) {
        ReapSplash(pid);
        return;
    }
    // The takeover does not wait: the process is reaped the moment it ends by a thread that
    // owns it from now on and touches nothing else.
    std::thread(ReapSplash, pid).detach();
}

int32_t SplashProcess() {
    return splashPid;
}

} // namespace tarvo
