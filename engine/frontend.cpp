/*
 * Holds the one table through which the engine calls the windows above it, and lists its entries
 * by name. The table carries no logic: start-up fills it and the engine reads it through
 * AskFrontend or CallFrontend. The listing follows the order of the struct.
 */
#include "engine/frontend.h"

namespace tarvo {

// Each entry starts out as an empty std::function. Calling one directly would throw
// std::bad_function_call, which is why calls go through the two wrappers.
EngineFrontendTable EngineFrontend;

// The list is kept by hand: a hook added to EngineFrontendTable but not here still compiles, yet
// the walk never sees it. Add both together, in the same order.
std::vector<HookEntry> HookEntries(const EngineFrontendTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ShowStatus),
        TARVO_HOOK(AppendLogText),
        TARVO_HOOK(SetLogText),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(RefreshDataPanel),
        TARVO_HOOK(UpdateGraphPanel),
        TARVO_HOOK(DoEvents),
        TARVO_HOOK(Closing),
        TARVO_HOOK(RestartProgram),
        TARVO_HOOK(PostRunCommand),
        TARVO_HOOK(ToolBarSetIcon),
        TARVO_HOOK(SyncCommand),
        TARVO_HOOK(OptionsUpdateEvents),
        TARVO_HOOK(OptionsUpdateSimulation),
        TARVO_HOOK(ClearAutoZoom),
        TARVO_HOOK(MainViewTargetPlanet),
        TARVO_HOOK(ViewFollowMode),
        TARVO_HOOK(ViewLookAt),
        TARVO_HOOK(ViewHasGlContext),
        TARVO_HOOK(ViewVisible),
        TARVO_HOOK(ToggleView),
        TARVO_HOOK(ViewZOrder),
        TARVO_HOOK(GetObjectPosition),
        TARVO_HOOK(SelectedObject),
        TARVO_HOOK(DataTools),
        TARVO_HOOK(SetSetupPosition),
        TARVO_HOOK(SetLaunchTime),
        TARVO_HOOK(VideoState),
        TARVO_HOOK(VideoRecord),
        TARVO_HOOK(VideoSyncPlay),
        TARVO_HOOK(VideoSyncShift),
        TARVO_HOOK(TrackCount),
        TARVO_HOOK(TrackIndex),
        TARVO_HOOK(CurrentTrackPoint),
        TARVO_HOOK(ComPortOpen),
        TARVO_HOOK(UdpOpen),
        TARVO_HOOK(OpenControlLink),
        TARVO_HOOK(BuildInitMessage),
        TARVO_HOOK(BuildDataMessage),
        TARVO_HOOK(UdpSendInit),
        TARVO_HOOK(UdpSendData),
        TARVO_HOOK(UdpReadReply),
        TARVO_HOOK(ComSendInit),
        TARVO_HOOK(ComSendData),
        TARVO_HOOK(ComReadReply),
        TARVO_HOOK(CloseComPort),
        TARVO_HOOK(ReceivedReply),
        TARVO_HOOK(LinkLog),
        TARVO_HOOK(ControlLinkSettings),
        TARVO_HOOK(LogControlReply),
    };
    // clang-format on
}

} // namespace tarvo
