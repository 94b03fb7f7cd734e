/*
 * Holds the single shared table of callbacks and turns it into a list of named entries.
 */
#include "video/video_hooks.h"

namespace tarvo {

VideoHookTable VideoHooks;

// A field added to VideoHookTable must be added here too, or the walk misses it.
std::vector<HookEntry> HookEntries(const VideoHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(MainClientRect),
        TARVO_HOOK(MainWindowRect),
        TARVO_HOOK(ViewClientRect),
        TARVO_HOOK(PrimaryScreen),
        TARVO_HOOK(VirtualScreen),
        TARVO_HOOK(ActivateRecordButton),
        TARVO_HOOK(SetTools),
        TARVO_HOOK(SetEventLabels),
        TARVO_HOOK(OptionsUpdateScreen),
        TARVO_HOOK(ChooseCompressor),
    };
    // clang-format on
}

} // namespace tarvo
