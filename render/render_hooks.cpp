/*
 * Defines the table of window callbacks the renderer calls, a by-name listing of its entries, and
 * two small queries about the loaded track. The track queries turn an unbound callback into 0, so
 * callers can use the result without testing for a binding. They read from two different tables:
 * the point count from RenderHooks, the replay position from EngineFrontend.
 */
#include "render/render_hooks.h"

#include "engine/frontend.h"

namespace tarvo {

// Each entry starts as an empty std::function, and calling an empty one throws
// std::bad_function_call, so test an entry before calling it.
RenderHookTable RenderHooks;

// The list is written by hand: an entry added to RenderHookTable is missed by the walk until it is
// added here too.
std::vector<HookEntry> HookEntries(const RenderHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(SelectItem),
        TARVO_HOOK(SetSelection),
        TARVO_HOOK(GoogleEarthLink),
        TARVO_HOOK(MapUpdatePos),
        TARVO_HOOK(GoogleEarthChecked),
        TARVO_HOOK(MapMode),
        TARVO_HOOK(TrackingFix),
        TARVO_HOOK(TrackCount),
        TARVO_HOOK(TrackLastIndex),
        TARVO_HOOK(ArrangePanels),
        TARVO_HOOK(SnapPanels),
        TARVO_HOOK(SetMainAutoRedraw),
        TARVO_HOOK(UpdateOptionsScreen),
        TARVO_HOOK(UpdateOptionsTools),
        TARVO_HOOK(UpdateOptionsSimulation),
        TARVO_HOOK(RefreshDataPanel),
        TARVO_HOOK(RepaintDataPanel),
        TARVO_HOOK(ResizeDataPanel),
        TARVO_HOOK(RepaintGraphPanel),
        TARVO_HOOK(RepaintMainWindow),
        TARVO_HOOK(AskDownload),
        TARVO_HOOK(LoadTerrain),
        TARVO_HOOK(FreeTerrain),
        TARVO_HOOK(LoadSatellites),
        TARVO_HOOK(DownloadSatellites),
        TARVO_HOOK(LoadAsteroids),
        TARVO_HOOK(DownloadAsteroids),
        TARVO_HOOK(LoadWeatherGrid),
        TARVO_HOOK(DownloadWeatherGrid),
        TARVO_HOOK(LoadAirspaces),
        TARVO_HOOK(FreeAirspaces),
        TARVO_HOOK(DropAirspaceLists),
        TARVO_HOOK(ReloadBoundaries),
        TARVO_HOOK(ReloadBodyTextures),
        TARVO_HOOK(ResetSceneLists),
        TARVO_HOOK(BuildBodyLists),
        TARVO_HOOK(ResetSimulation),
        TARVO_HOOK(LayoutPanels),
        TARVO_HOOK(BrowserVisible),
        TARVO_HOOK(ActivateBrowser),
        TARVO_HOOK(BrowserExplore),
        TARVO_HOOK(ActivateSearch),
        TARVO_HOOK(RefreshSearchList),
        TARVO_HOOK(RestartCursorTimer),
        TARVO_HOOK(SnappedToolbar),
    };
    // clang-format on
}

int32_t LoadedTrackCount() {
    return RenderHooks.TrackCount ? RenderHooks.TrackCount() : 0;
}

// Needs the engine's own table to be bound; filling RenderHooks alone leaves this at 0.
int32_t LoadedTrackIndex() {
    return EngineFrontend.TrackIndex ? EngineFrontend.TrackIndex() : 0;
}

} // namespace tarvo
