/*
 * Changes the gravity, terrain and atmosphere modes and keeps the data behind them in step. A
 * setter that gets past its early returns loads or frees data, stores the new mode and ends in
 * RefreshTail, which brings a stopped simulation up to date. Grids, dialogs and viewer settings
 * are reached through DemoHooks, the windows through EngineFrontend.
 */
#include "engine/model_setters.h"

#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "engine/reset.h"
#include "state/simulation.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/weather_download.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"

namespace tarvo {

DemoHookTable DemoHooks;

std::vector<HookEntry> HookEntries(const DemoHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(LoadTerrain),
        TARVO_HOOK(FreeTerrain),
        TARVO_HOOK(GraphicsReady),
        TARVO_HOOK(ResetSceneLists),
        TARVO_HOOK(GetViewerWords),
        TARVO_HOOK(SetViewerWords),
        TARVO_HOOK(OptionsUpdateTools),
        TARVO_HOOK(OptionsUpdate),
        TARVO_HOOK(AskOkCancel),
        TARVO_HOOK_EMPTY(DownloadAtmosphere, "empty: the world's own download runs"),
        TARVO_HOOK(ViewerModeChoice),
        TARVO_HOOK(SetViewerModeChoice),
        TARVO_HOOK(ZoomMainView),
        TARVO_HOOK(RotateMainView),
        TARVO_HOOK(SetMainFollow),
        TARVO_HOOK(FollowMoon),
        TARVO_HOOK(LoadAsteroids),
        TARVO_HOOK(LoadComets),
        TARVO_HOOK(LoadMoons),
        TARVO_HOOK(AirspacesLoaded),
        TARVO_HOOK(FreeAirspaces),
        TARVO_HOOK(StopScreenCapture),
        TARVO_HOOK(ClearPropellantPicture),
        TARVO_HOOK(ClearKmlPaths),
        TARVO_HOOK(LoadModels),
        TARVO_HOOK(LayoutStagesPanel),
        TARVO_HOOK(NoteActive),
    };
    // clang-format on
}

namespace {

constexpr int32_t kTerrainTool = 0x4000;
constexpr int32_t kAtmosphereTool = 0x2000;

// Brings a stopped simulation up to date after a model change.
void RefreshTail(bool refresh) {
    // Any nonzero RunState skips the refresh, a pending step or reset included; the run loop
    // redraws at the end of its frame.
    if (!refresh || RunState != 0)
        return;
    if (SimTime == 0) {
        ResetSimulationFull();
        return;
    }
    UpdateEnvironment();
    CallFrontend(EngineFrontend.RedrawViews, -2);
    CallFrontend(EngineFrontend.RefreshDataPanel);
}

bool ToolOn(int32_t bit) {
    return (CallDemoHook(DemoHooks.GetViewerWords).RenderTools & bit) != 0;
}

} // namespace

void SetGravityModel(int32_t model, bool refresh) {
    if (model == GravityMode)
        return;
    if (model >= 4) {
        // The ephemerides come first, so the planets have current places when mode 4 makes them
        // count. This update runs even with refresh false or during a run.
        UpdateEphemerides(true);
        GravityMode = static_cast<uint8_t>(model);
        UpdateEnvironment();
    } else {
        GravityMode = static_cast<uint8_t>(model);
    }
    RefreshTail(refresh);
}

void SetTerrainMode(int32_t mode, bool refresh) {
    if (mode == TerrainMode)
        return;
    const int32_t old = TerrainMode;
    // Loading is tried before anything is changed, so a failure has nothing to undo.
    if (mode == 2 && !CallDemoHook(DemoHooks.LoadTerrain)) {
        CallFrontend(EngineFrontend.OptionsUpdateSimulation);
        return;
    }
    if (old == 2) {
        CallDemoHook(DemoHooks.FreeTerrain);
        if (ToolOn(kTerrainTool)) {
            ViewerWords words = CallDemoHook(DemoHooks.GetViewerWords);
            words.RenderTools &= ~kTerrainTool;
            CallDemoHook(DemoHooks.SetViewerWords, words);
            CallDemoHook(DemoHooks.OptionsUpdateTools);
        }
    }
    // True only when the change crosses between 0 and the other modes: 0 to 1 or 2 to 0 resets the
    // lists, 1 to 2 does not.
    if ((old == 0) != (mode == 0) && CallDemoHook(DemoHooks.GraphicsReady))
        CallDemoHook(DemoHooks.ResetSceneLists);
    TerrainMode = static_cast<uint8_t>(mode);
    RefreshTail(refresh);
}

void SetAtmosphereModel(int32_t model, bool ask, bool refresh) {
    // A call that arrives during a download is dropped, as the call that started it still has to
    // settle the mode.
    if (model == AtmosphereMode || AtmosphereDownloadBusy)
        return;
    AtmosphereMode = static_cast<uint8_t>(model);
    // Records already loaded serve every nonzero mode, so going from 1 to 3 loads nothing.
    if (model != 0 && GridRecordCount == 0) {
        if (!LoadAtmosphericModel(false, true) && ask &&
            CallDemoHook(DemoHooks.AskOkCancel,
                         std::string("No atmospheric model found. Download it from server?"))) {
            // The download holds AtmosphereDownloadBusy itself while it runs.
            if (DemoHooks.DownloadAtmosphere)
                DemoHooks.DownloadAtmosphere();
            else
                DownloadAtmosphere(false);
            // Loads again only if the download left no records itself.
            if (GridRecordCount == 0)
                LoadAtmosphericModel(false, true);
        }
        // The record count decides, so a refused dialog, a failed download and an unreadable model
        // all end here.
        if (GridRecordCount == 0) {
            AtmosphereMode = 0;
            CallFrontend(EngineFrontend.OptionsUpdateSimulation);
        }
    }
    // This tests the requested model; after the fallback to 0 above there are no records to clear.
    if (model == 0 && !ToolOn(kAtmosphereTool))
        ClearAtmosphericModel();
    RefreshTail(refresh);
}

} // namespace tarvo
