// The weather model, the world's questions to the Setup window, the downloads of the atmosphere
// and the satellites, and the Data folder of the drag curves.
#include "app/bind_areas.h"

#include "common/files.h"
#include "engine/launch_fields.h"
#include "engine/setup_hooks.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "render/body_textures.h"
#include "render/view_windows.h"
#include "startup/satellites.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/views.h"
#include "ui/controls/drop_list.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/settings/options_window.h"
#include "world/bodies.h"
#include "world/hooks.h"
#include "world/weather_download.h"
#include "world/weather_host.h"
#include "world/weather_link.h"

namespace tarvo {
namespace {

// A Setup field's text. Until a mission is shown the window holds its design texts, which are
// the Default mission's.
std::string SetupText(const std::string &field) {
    if (MissionFields.Empty())
        return DefaultMissionFields().Text(field);
    return MissionFields.Text(field);
}

void BindWeatherHost() {
    auto &w = WeatherHost;
    w.ShowStatus = [](const std::string &text, int32_t intervalMs, bool stopAction) {
        EchoStartupStatus(text, 0);
        ShowStatus(text, intervalMs, stopAction ? -1 : 0);
    };
    w.NoteActive = [] { return Note().Active; };
    w.AskOkCancel = [](const std::string &question) {
        return MsgBox(question, MbOkCancel | MbQuestion, AppTitle()) == ResultOk;
    };
    w.DoEvents = DoEvents;
    w.LaunchDateText = [] { return SetupText("Date"); };
    w.LaunchTimeText = [] { return SetupText("Time"); };
    w.RenderTools = [] { return RenderTools; };
    w.RedrawViews = [] { RedrawViews(-2); };
    w.DropLayerLists = [] {
        // Without a context there are no lists to delete.
        if (!MainView.GLContext)
            return;
        MakeViewCurrent(MainView);
        DeleteLists(Earth.LayerList);
        DeleteLists(Earth.LayerFlatList);
    };
    w.ClearLayerItems = [] {
        if (OptionsWindow *options = Options())
            if (DropList *layers = options->Control<DropList>("Options", "Layer"))
                layers->Clear();
    };
    // Download keeps the model's own control, so that it never cuts into a catalogue download.
}

} // namespace

void BindWeather(MainWindow &main) {
    (void)main;
    BindWeatherHost();
    ConnectWeatherModel();
    WorldHooks.PresetName = [] { return SetupText("Preset"); };
    MainServices.DownloadAtmosphere = [](bool reload) { DownloadAtmosphere(reload); };
    MainServices.DownloadSatellites = [](bool showStatus) { DownloadSatellites(showStatus); };
    SetupHooks.DataFolder = [] { return DataFolder.empty() ? AppDir + "Data/" : DataFolder; };
}

} // namespace tarvo
