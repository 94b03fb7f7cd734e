/*
 * Holds the single hook table through which the links call upward, and lists its entries by name
 * for a check of what is bound.
 */
#include "links/link_hooks.h"

namespace tarvo {

// Every entry starts as an empty std::function, so until it is assigned CallLinkHook returns
// false, an empty string or nothing for it.
LinkHookTable LinkHooks;

// The list is kept by hand: a field added to LinkHookTable shows up in the walk only when it gets
// a line here as well. The two timers are structs, so each of their three functions is listed by
// itself.
std::vector<HookEntry> HookEntries(const LinkHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(AppTitle),
        TARVO_HOOK(ClearTracking),
        TARVO_HOOK(OpenDocument),
        TARVO_HOOK(LogAppend),
        TARVO_HOOK(SetModeText),
        TARVO_HOOK(ReadRows),
        TARVO_HOOK(RestartTrackingPolls),
        TARVO_HOOK(SetModelCaption),
        TARVO_HOOK(RoverTimer.Enabled),
        TARVO_HOOK(RoverTimer.SetEnabled),
        TARVO_HOOK(RoverTimer.SetInterval),
        TARVO_HOOK(TrackTimer.Enabled),
        TARVO_HOOK(TrackTimer.SetEnabled),
        TARVO_HOOK(TrackTimer.SetInterval),
        TARVO_HOOK(Graph2Visible),
        TARVO_HOOK(Graph2Activate),
        TARVO_HOOK(DrawInputGraph),
        TARVO_HOOK(ResetInputGraph),
        TARVO_HOOK(SetInputGraphAutoScroll),
        TARVO_HOOK(AddInputGraphData),
        TARVO_HOOK(AxesVisible),
        TARVO_HOOK(AxesActivate),
        TARVO_HOOK(ControlHighlighted),
        TARVO_HOOK(SetControlHighlighted),
        TARVO_HOOK(RoverPortOpen),
        TARVO_HOOK(UpdateMap),
        TARVO_HOOK(RedrawRoverModel),
        TARVO_HOOK(SetTools),
        TARVO_HOOK(SetToolsExt),
        TARVO_HOOK(SetFollow),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(MainVisible),
        TARVO_HOOK(StartRover),
        TARVO_HOOK(StopRover),
        TARVO_HOOK(StartTracking),
        TARVO_HOOK(StopTracking),
        TARVO_HOOK(PollRover),
        TARVO_HOOK(PollTerminal),
        TARVO_HOOK(StartAudioInput),
        TARVO_HOOK(StopAudioInput),
        TARVO_HOOK(ReadAudioLine),
        TARVO_HOOK(ObjectBody),
        TARVO_HOOK(ObjectOverEarth),
    };
    // clang-format on
}

} // namespace tarvo
