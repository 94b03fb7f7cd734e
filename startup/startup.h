// Start-up and shutdown of the program: the command-line switches, the program and data
// folders, the splash program, the windows in load order, the data loaders, the first reset,
// the panels the user had open, and at the end the saving and releasing.
//
// Both run on the one windowing thread. Everything they call above start-up (windows, the
// renderer, the settings, the catalogue loaders of later issues) goes through StartupHooks; an
// empty entry does nothing and gives the neutral answer, so the sequences run headless. The
// orders of work are the tables StartupWindows(), StartupLoaders(), StartupPanels() and the
// step lists inside StartUp/ShutDown.
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// --- Program-wide state of start-up ---

extern bool DebugMode;     // the command line holds "debug"
extern bool TestSwitch;    // "test", or DebugMode
extern bool Starting;      // from the first step of StartUp until the first reset has run
extern bool SettingsReset; // set by the settings reset: ShutDown does not write the settings
extern bool Closing;       // set by the main window's accepted close request
extern std::string DisplayAdapter; // name of the primary display adapter
extern std::string CurDir;         // the current folder once StartUp has set it, no final "/"
extern std::string ExeBase;        // AppDir + the program file's name without extension
extern int32_t GdiplusToken;       // stays 0: images are loaded by the toolkit

// The data folders, each AppDir + name + "/" (Atmosphere, Terrain and Textures under "Backup/"
// in test mode). AppDir and LogsFolder are in common/files.h, PlanetsFolder and
// AtmosphereFolder in state/settings.h.
extern std::string AirwaysFolder, DataFolder, EnginesFolder, GraphsFolder, ImagesFolder,
    LocationsFolder, ModelsFolder, PathsFolder, PresetsFolder, PropellantsFolder, SatellitesFolder,
    SensorsFolder, SourceFolder, StationsFolder, TerrainFolder, TexturesFolder, ToolbarFolder,
    VideosFolder;

// --- Command line ---

// The arguments after the program name (set by main; tests set it directly).
extern std::vector<std::string> CommandArguments;
// True when word occurs anywhere in the lower-cased arguments (each test reads them afresh).
bool CommandSwitch(const std::string &word);
// Whether the saved settings leave the main view on OpenGL (true without them or the key),
// read from the file as the settings will read it.
bool SavedSettingsUseOpenGL();

// --- Hooks up into the windows, the renderer and the later loaders ---

// Status text arguments as the status note takes them.
using StatusFunction = std::function<void(const std::string &text, int32_t interval,
                                          int16_t buttons, int32_t icon, bool refresh)>;

struct StartupHookTable {
    // The program file; empty: /proc/self/exe.
    std::function<std::string()> ProgramPath;
    std::function<void()> UpdateScreenMetrics;
    std::function<std::string(int32_t index)> GetDisplayName;
    std::function<void()> OfferShortcuts;
    std::function<void()> DoEvents;
    StatusFunction ShowStatus;
    StatusFunction SetNote;

    // Settings and presets.
    std::function<void(bool reload)> LoadSettings;
    std::function<void()> SaveSettings;
    std::function<void(const std::string &name, bool apply, bool modelReload, bool terrainView)>
        LoadPreset;
    std::function<void(const std::string &name, bool apply)> LoadBurnPreset;
    std::function<void(const std::string &name)> SavePreset;
    std::function<void(const std::string &name)> SaveBurnPreset;
    std::function<void()> SavePropellants, SaveLocations, SaveWaypoints, SaveLinks, SaveNotepad;

    // The loaders of later issues (LoadPlanets and the magnetic model are plain calls).
    std::function<void(bool redraw)> LoadMoons, LoadComets, LoadLocations, LoadStars,
        LoadStarTracker, LoadSatellites, LoadAirspaces, LoadPopulatedAreas, LoadCountryBoundaries,
        LoadGroundStations, LoadSensors, LoadLenses, LoadWaypoints, LoadPropellants;
    std::function<void(bool showStatus, bool redraw)> LoadAsteroids, LoadThrustCurves, LoadEngines,
        LoadCities, LoadAirways, LoadAirports, LoadSeaports;
    std::function<void()> LoadDragCurves, LoadAtmosphere, LoadRoverCommands, LoadLinks, LoadNotepad;

    // OpenGL and the first reset.
    std::function<bool()> UseOpenGL; // the Options window's "Use OpenGL" box
    std::function<void(bool checked)> SetUseOpenGL;
    std::function<bool(bool useOpenGL)> StartOpenGL; // true when a GL context was made
    std::function<void()> StopOpenGL;
    std::function<void(const std::array<int16_t, 9> &flags)> ResetSimulation;

    // The main window and the panels.
    std::function<void()> LayoutPanels;
    std::function<void()> ShowMain;
    std::function<bool()> MainMinimized;
    std::function<void()> RestoreMain;
    std::function<bool(const std::string &menuItem)> PanelChecked;
    std::function<void(const std::string &window, const std::string &tab)> ActivateWindow;
    // Runs open, which shows the panels named (window names, in that order), so that each goes
    // up once, where it stays; unbound: open alone.
    std::function<void(const std::vector<std::string> &windows, const std::function<void()> &open)>
        OpenPanelsTogether;
    // kind: "Model", "Model2", "View" (Views) or "Graph3D" (Graph3Ds); index into the array.
    std::function<void(const std::string &kind, int32_t index)> ToggleView;
    std::function<int32_t()> ViewCount, Graph3DCount;
    std::function<void(const std::string &window)> FocusWindow;
    std::function<void()> EnableIntroFade;

    // Shutdown.
    std::function<int32_t()> VideoState;
    std::function<void(int32_t mode, const std::string &file)> VideoRecord;
    std::function<void()> StopTracking, StopLink, VideoStopAll, OnboardStopAll;
    std::function<void(bool on)> SetAutoPan, SetSyncMode;
    std::function<void()> CloseGraph3Ds, CloseViews, UnloadForms;
    // The computation library's clean-ups (default: the library's exports, errors ignored).
    std::function<void()> WMMCleanup, CleanUpCP;
    // The magnetic model's start (default: the library's WMMInit).
    std::function<void(const std::string &path)> WMMInit;
};

extern StartupHookTable StartupHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const StartupHookTable &t);

// --- Tables ---

// One of the windows loaded at start-up. A window issue binds Load (create hidden) and Unload;
// a row without Load is skipped at load, at the panel and focus steps and at unload.
// A deferred row is not built by the load step but on its first use (BuildDeferredWindow): it
// is hidden at start, so the user sees nothing different, and start-up spends nothing on it.
struct StartupWindow {
    const char *name;
    std::function<void()> Load;
    std::function<void()> Unload;
    bool deferred = false;
    bool pending = false; // deferred, passed by the load step and not built since
};
// The 30 rows in load order ("Note" first, "Intro" last); rows may be bound in place.
std::array<StartupWindow, 30> &StartupWindows();
// The row of a window name; nullptr when it is not one of them.
StartupWindow *FindStartupWindow(const std::string &name);
// Builds a pending deferred window (its Load); false when the name has nothing pending.
bool BuildDeferredWindow(const std::string &name);

// One data loader: its name as the Part names it, its status text and the call.
struct StartupLoader {
    const char *name;
    const char *status;
    std::function<void()> run;
};
const std::vector<StartupLoader> &StartupLoaders();

// One item of the Panels menu opened at start-up when checked.
struct StartupPanel {
    const char *menuItem; // "mnPanelsData"
    const char *caption;
    const char *window;   // the window row whose factory must be bound
    const char *viewKind; // nullptr: window.Activate; else ToggleView on that kind's element 0
};
const std::vector<StartupPanel> &StartupPanels();

// --- Procedures ---

void StartUp();
void ShutDown();

// The loading steps 28 to 30.
void LoadMagneticModel();
void InitNetwork();
void InitGraphics();

// Every status text of start-up goes here as well as to the status note: written to standard
// error while Starting (a text repeated right after itself once), and an error text (icon -1)
// kept to be shown once the main window is up.
void EchoStartupStatus(const std::string &text, int32_t icon);
// The last error text echoed during the current start-up ("" for none).
const std::string &StartupError();

// The splash program (Source/Splash) with its picture as one argument; its input is a pipe.
// A missing program or picture starts nothing.
void StartSplash(const std::string &program, const std::string &picture);
// Writes "close" to the splash program and ends its input; it then quits. Nothing when none runs.
// With wait (the shutdown, a new splash) the process is reaped, ended after a second at the
// latest; without (the intro's takeover) nothing waits here and a thread of its own reaps the
// process as soon as it ends (no zombie is left for the rest of the run).
void CloseSplash(bool wait = true);
// The splash program's process id, 0 when none runs.
int32_t SplashProcess();

} // namespace tarvo
