#include "world/weather_host.h"

#include "common/calendar.h"
#include "platform/download/download.h"

namespace tarvo {

namespace {
// The model's own download control until the program hands in the main window's.
Download modelDownload;

WeatherHooks DefaultHooks() {
    WeatherHooks hooks;
    hooks.Download = &modelDownload;
    return hooks;
}
} // namespace

WeatherHooks WeatherHost = DefaultHooks();

std::vector<HookEntry> HookEntries(const WeatherHooks &t) {
    // clang-format off
    return {
        TARVO_HOOK(ShowStatus),
        TARVO_HOOK(NoteActive),
        TARVO_HOOK(AskOkCancel),
        TARVO_HOOK(DoEvents),
        TARVO_HOOK(LaunchDateText),
        TARVO_HOOK(LaunchTimeText),
        TARVO_HOOK_EMPTY(Now, "test seam: empty reads the system clock"),
        TARVO_HOOK(RenderTools),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(DropLayerLists),
        TARVO_HOOK(ClearLayerItems),
        TARVO_HOOK(Download),
    };
    // clang-format on
}

void WeatherShowStatus(const std::string &text, int32_t intervalMs, bool stopAction) {
    if (WeatherHost.ShowStatus)
        WeatherHost.ShowStatus(text, intervalMs, stopAction);
}

bool WeatherNoteActive() {
    return WeatherHost.NoteActive && WeatherHost.NoteActive();
}

void WeatherDoEvents() {
    if (WeatherHost.DoEvents)
        WeatherHost.DoEvents();
}

double WeatherNow() {
    if (WeatherHost.Now)
        return WeatherHost.Now();
    return NowJ2000(false);
}

} // namespace tarvo
