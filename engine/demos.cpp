/*
 * Switches the program between ready-made display set-ups, built-in missions and demo scenes. A
 * viewer mode is a table row found by name: its masks are merged into the 3D views' option words,
 * which are read, changed and written back through the hooks, and its other values go straight to
 * the settings. Preset names and mission kinds are first turned into a mode name. The scenes start
 * from a mode and then adjust single bits, so the mode must be applied before those adjustments.
 */
#include "engine/demos.h"

#include "engine/demo_hooks.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/model_setters.h"
#include "engine/setup_hooks.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/environment.h"

#include <vector>

namespace tarvo {

// The names are lookup keys that other functions here repeat as literals; a spelling that matches
// no row silently gets DefaultViewerMode. The AND masks of the first three rows clear the tool
// bits 0x58000000, while Deep space lets them through.
const ViewerModeRow ViewerModes[kViewerModeCount] = {
    {"Sub-orbital flight", static_cast<int32_t>(0xA7FBFFFF), 0x101F7, -1, 0x20, 447, 1, 5, 300, 3,
     1},
    {"Low Earth orbit", static_cast<int32_t>(0xA7FBFFFB), 0x1F3, -1, 0x20, 447, 1, 30, 3600, 3, 1},
    {"Moon mission", static_cast<int32_t>(0xA7FBFFFF), 0x1F7, -1, 0x130, 447, 2, 30, 21600, 3, 1},
    {"Deep space", ~0x4, 0x401F3, -1, 0x130, 447, 0, 600, 86400, 4, 0},
};
// Both AND masks are 0, so nothing of the earlier option words survives.
const ViewerModeRow DefaultViewerMode = {"", 0, 0x14883F7, 0, 0xC40EBFF, 447, 2, 30, 21600, 3, -1};

namespace {

void ApplyRow(const ViewerModeRow &row) {
    ViewerWords words = CallDemoHook(DemoHooks.GetViewerWords);
    const int32_t oldLabels = words.RenderToolsLabels;
    words.RenderTools = (words.RenderTools & row.ToolsAnd) | row.ToolsOr;
    words.RenderToolsExt = (words.RenderToolsExt & row.ExtAnd) | row.ExtOr;
    words.RenderToolsLabels = row.Labels;
    // Labels 447 is 0x1BF, that is 0x1B1 plus the bits 0xE. When one of the tool bits 0x58000000
    // has outlived the AND mask, those three label bits keep their old state: old labels 0x2 give
    // 0x1B3 instead of 0x1BF.
    if (std::string(row.Name) == "Deep space" && (words.RenderTools & 0x58000000) != 0)
        words.RenderToolsLabels = (oldLabels & 0xE) | 0x1B1;
    CallDemoHook(DemoHooks.SetViewerWords, words);
    MainPlane = row.MainPlane;
    SetPathPointsTime(row.PathPointsTime);
    SnapPointsTime = row.SnapPointsTime;
    // The setter computes all planets' ephemerides before "All planets" takes effect.
    SetGravityModel(row.Gravity, false);
    if (row.SatelliteControl >= 0)
        SatelliteControlOption = row.SatelliteControl != 0 ? 255 : 0;
}

const char *ModeOfMission(const std::string &kind) {
    return kind == "LEO" || kind == "GEO" ? "Low Earth orbit" : "Moon mission";
}

// Clears before it sets, so a bit in both arguments ends up set; the two other words go back as
// they were read.
void ChangeTools(int32_t clear, int32_t set) {
    ViewerWords words = CallDemoHook(DemoHooks.GetViewerWords);
    words.RenderTools = (words.RenderTools & ~clear) | set;
    CallDemoHook(DemoHooks.SetViewerWords, words);
}

void SetLaunchDateText(const std::string &date, const std::string &time) {
    MissionFields.SetText("Date", date);
    MissionFields.SetText("Time", time);
}

} // namespace

void SetViewerMode(const std::string &mode, bool apply) {
    if (mode == "Auto" || mode == "None")
        return;
    const ViewerModeRow *row = &DefaultViewerMode;
    for (const ViewerModeRow &r : ViewerModes)
        if (mode == r.Name)
            row = &r;
    ApplyRow(*row);
    if (!apply)
        return;
    CallDemoHook(DemoHooks.OptionsUpdate);
    // The environment is updated first because the views and the panel are redrawn after it.
    if (RunState == 0) {
        UpdateEnvironment();
        CallFrontend(EngineFrontend.RedrawViews, -2);
        CallFrontend(EngineFrontend.RefreshDataPanel);
    }
}

std::string MissionTypeOfPreset(const std::string &name) {
    static const std::pair<const char *, const char *> prefixes[] = {
        {"SOF ", "Sub-orbital flight"},
        {"LEO ", "Low Earth orbit"},
        {"Moon ", "Moon mission"},
        {"DS ", "Deep space"},
    };
    // The blank belongs to the prefix: "LEO 400 km" selects Low Earth orbit, while "LEO" alone or
    // "Moonbase" selects nothing.
    for (const auto &[prefix, mode] : prefixes)
        if (name.starts_with(prefix))
            return mode;
    return "";
}

void SetMissionTypeFromPreset(std::string &name, bool apply, bool force) {
    if (name.empty())
        name = MissionFields.Text("Preset");
    const std::string mode = MissionTypeOfPreset(name);
    // With force an empty mode goes on to SetViewerMode, where it matches no row.
    if (mode.empty() && !force)
        return;
    SetViewerMode(mode, apply);
}

void LoadDemoMission(const std::string &kind) {
    // The Model texts are copied before the fill overwrites them; the comparison below then
    // decides whether the 3D models are loaded again.
    std::vector<std::string> models;
    for (int row = 1; row <= 7; ++row)
        models.push_back(MissionFields.RowText("Model", row));
    {
        // The guard lives only for the fill; it is gone before the models are compared and the
        // hooks are called.
        FieldsReplacing replacing;
        LoadDemoMission(MissionFields, kind);
    }
    bool modelChanged = false;
    for (int row = 1; row <= 7; ++row)
        modelChanged = modelChanged || MissionFields.RowText("Model", row) != models[row - 1];
    CallFrontend(SetupHooks.ShowPresetName, MissionFields.Text("Preset"));
    // No refresh with this call: OptionsUpdate follows at the end, after the remaining settings
    // have changed.
    if (CallDemoHook(DemoHooks.ViewerModeChoice) == "Auto")
        SetViewerMode(ModeOfMission(kind), false);
    CallDemoHook(DemoHooks.ClearKmlPaths);
    CallDemoHook(DemoHooks.ClearPropellantPicture);
    SetTerrainMode(0, false);
    CallDemoHook(DemoHooks.LayoutStagesPanel);
    if (modelChanged)
        CallDemoHook(DemoHooks.LoadModels);
    if (VideoMode == 3)
        CallDemoHook(DemoHooks.StopScreenCapture);
    // The reset must run after the panels are filled and outside this handler.
    CallFrontend(EngineFrontend.PostRunCommand, 5);
    CallDemoHook(DemoHooks.OptionsUpdate);
}

void RunDemo(int32_t n) {
    if (n > 0) {
        if (RunState != 0)
            return;
        CallFrontend(EngineFrontend.ShowStatus,
                     std::string(n == 1 ? "Asteroids evolution" : "Jupiter moons fly-by"), 3000);
        CallFrontend(EngineFrontend.DoEvents);
    }
    if (VideoMode == 3)
        CallDemoHook(DemoHooks.StopScreenCapture);
    // A sync already active gets SyncTime 1 and command 5 before a scene sets its own SyncTime and
    // sends command 2.
    if (SyncActive) {
        SyncTime = 1;
        CallFrontend(EngineFrontend.SyncCommand, 5);
    }
    // The mask covers all of the bits 0x58000000 that ApplyRow tests, so the Deep space mode
    // applied by a scene writes its full label value 447 and not a mixture with the old labels.
    ChangeTools(static_cast<int32_t>(0xDC020000), 0);
    // Common starting values, set before the scenes because these overwrite some of them: ShipSize
    // becomes 0.001 in the first, SunShadow -0.1 in the second.
    ShipSize = 1;
    ShowIcons = 7;
    SunShadow = 0.3;
    StationVisibility = AsteroidAlert = SatelliteAlert = AirspaceDetection = AreaDetection = 0;
    if (CallDemoHook(DemoHooks.AirspacesLoaded))
        CallDemoHook(DemoHooks.FreeAirspaces);

    if (n == 1) {
        SetViewerMode("Deep space", true);
        // Takes back bits the mode has just set: labels 0x1BF become 0x1BD, and 0x20 in the second
        // word and 0x110 in the tools go off. The words are read afresh because SetViewerMode has
        // written them.
        ViewerWords words = CallDemoHook(DemoHooks.GetViewerWords);
        words.RenderToolsLabels &= ~0x2;
        words.RenderToolsExt &= ~0x20;
        words.RenderTools &= ~(0x100 | 0x10);
        CallDemoHook(DemoHooks.SetViewerWords, words);
        ShipSize = 0.001;
        CallDemoHook(DemoHooks.ZoomMainView, 2.5e12);
        CallDemoHook(DemoHooks.RotateMainView, 0.0, -55.0, 0.0);
        SetLaunchDateText("2012-03-01", "12:00:00");
        CallDemoHook(DemoHooks.SetMainFollow, 7);
        // AsteroidDensity is 0 while sync command 2 is sent; the asteroids are loaded at density 4
        // only afterwards.
        AsteroidDensity = 0;
        CallDemoHook(DemoHooks.LoadAsteroids, false);
        ChangeTools(0, 0x8000000);
        SyncTime = 86400;
        CallFrontend(EngineFrontend.SyncCommand, 2);
        AsteroidDensity = 4;
        CallDemoHook(DemoHooks.LoadAsteroids, false);
        CallDemoHook(DemoHooks.OptionsUpdate);
        if (!SyncActive)
            CallFrontend(EngineFrontend.RedrawViews, -2);
    } else if (n == 2) {
        SetViewerMode("Deep space", true);
        CallDemoHook(DemoHooks.ZoomMainView, 2.5e7);
        CallDemoHook(DemoHooks.RotateMainView, 43.5, -86.0, 0.0);
        ViewerWords words = CallDemoHook(DemoHooks.GetViewerWords);
        words.RenderToolsLabels |= 0x8;
        CallDemoHook(DemoHooks.SetViewerWords, words);
        SunShadow = -0.1;
        SetLaunchDateText("2012-03-12", "21:00:00");
        ChangeTools(0, 0x40000000);
        CallDemoHook(DemoHooks.FollowMoon, std::string("Europa"));
        SyncTime = 60;
        CallFrontend(EngineFrontend.SyncCommand, 2);
        CallDemoHook(DemoHooks.OptionsUpdate);
    } else if (n == 0) {
        if (!CallDemoHook(DemoHooks.NoteActive))
            SetAllEvents(false, 7, true);
        CallDemoHook(DemoHooks.SetViewerModeChoice, std::string("Auto"));
        // The empty name makes the call take the Setup preset text, and force covers a preset
        // without a known prefix. Passing "Auto" to SetViewerMode instead would change nothing.
        std::string name;
        SetMissionTypeFromPreset(name, true, true);
        CallDemoHook(DemoHooks.SetMainFollow, 1);
        CallDemoHook(DemoHooks.RotateMainView, 0.0, 0.0, 0.0);
        CallDemoHook(DemoHooks.ZoomMainView, 3000000.0);
        // The first scene leaves the density at 4, so returning to 0 needs a reload; at 0 the
        // catalogues are left alone.
        if (AsteroidDensity > 0) {
            AsteroidDensity = 0;
            CallDemoHook(DemoHooks.LoadAsteroids, true);
            CallDemoHook(DemoHooks.LoadComets);
            CallDemoHook(DemoHooks.LoadMoons);
        }
        CallFrontend(EngineFrontend.ShowStatus, std::string("Default settings restored"), 2000);
        CallFrontend(EngineFrontend.DoEvents);
    }
}

} // namespace tarvo
