#include "world/weather_download.h"

#include "common/errors.h"
#include "common/settings_text.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/hooks.h"
#include "world/weather_grib.h"
#include "world/weather_host.h"
#include "world/weather_run.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace tarvo {

bool AtmosphereDownloadBusy = false;

namespace {

const char kDownloading[] = "Downloading atmospheric model, please wait \u2026";
constexpr int32_t kAtmosphereTool = 0x2000;
// A model file beyond this is not a grid the loader could use.
constexpr int64_t kModelFileLimit = int64_t{512} << 20;

struct BusyScope {
    BusyScope() { AtmosphereDownloadBusy = true; }
    ~BusyScope() { AtmosphereDownloadBusy = false; }
};

enum class Wait { Done, Aborted };

// Delivers input and shows progress until the downloader is idle or the user stops.
Wait WaitForDownload(Downloader &download, const std::string &path) {
    long shown = 0;
    for (;;) {
        WeatherDoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (WeatherHost.NoteActive && !WeatherHost.NoteActive()) {
            SkipOnError([&] { download.Cancel(path); });
            WeatherShowStatus("Download aborted", 2000);
            return Wait::Aborted;
        }
        const int32_t max = download.BytesMax();
        const long p = max > 0 ? static_cast<long>(int64_t{download.BytesRead()} * 100 / max) : 0;
        if (p != shown) {
            WeatherShowStatus(std::string(kDownloading) + " (" + std::to_string(p) + "%)", 0, true);
            shown = p;
        }
        if (!download.IsBusy())
            return Wait::Done;
    }
}

bool FileExists(const std::string &path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

void DownloadAtmosphereWith(const DownloadContext &context, bool reload) {
    if (WeatherNoteActive() || AtmosphereDownloadBusy)
        return;
    BusyScope busy;
    bool configured = false; // some source has a template
    bool delivered = false;  // some source delivered a whole file
    std::string failure;     // what the last source tried and why it failed
    for (int i = 1; i <= 5 && !delivered; ++i) {
        const std::string key = i == 1 ? "AtmosphereFile" : "AtmosphereFile" + std::to_string(i);
        const std::string urlTemplate = context.Info ? context.Info(key) : "";
        if (urlTemplate.empty()) {
            if (!configured) {
                WeatherShowStatus("");
                return;
            }
            break; // the remaining sources are not tried
        }
        configured = true;
        ModelRun run;
        bool pastDate = false;
        if (!SkipOnError([&] {
                run.Name = ModelRunTime(run.Year, run.Month, run.Day, run.Hour, run.Forecast, i < 5,
                                        pastDate);
            }))
            continue;
        if (urlTemplate.find("{DD}") == std::string::npos && pastDate)
            continue;
        const std::string url = ExpandModelUrl(urlTemplate, run);
        std::string path = context.AtmosphereFolder + run.Name + "." + UrlFileName(url);
        if (FileExists(path)) {
            const bool ok =
                WeatherHost.AskOkCancel &&
                WeatherHost.AskOkCancel("The atmospheric model already exists. Overwrite it?");
            if (!ok) {
                WeatherShowStatus("");
                return;
            }
        }
        WeatherShowStatus(kDownloading, 0, true);
        Downloader *download = WeatherHost.Download;
        if (!download || !download->Begin(url, path, true, true, kModelFileLimit)) {
            failure = DownloadErrorText(download, "");
            continue;
        }
        if (WaitForDownload(*download, path) == Wait::Aborted)
            return;
        delivered = !download->IsError() && FileExists(path);
        if (!delivered)
            failure = DownloadErrorText(download, "");
    }
    if (!delivered) {
        // The reason stays long enough to be read.
        WeatherShowStatus("Atmospheric model not found" + failure, failure.empty() ? 2000 : 8000);
        return;
    }
    const bool inUse = context.AtmosphereMode != 0 || (context.RenderTools & kAtmosphereTool);
    if (reload && inUse) {
        if (!context.LoadModel || !context.LoadModel())
            WeatherShowStatus("Error loading atmospheric model", 2000);
    } else {
        WeatherShowStatus("Atmospheric model updated", 2000);
    }
    if (!reload)
        return;
    if (context.AtmosphereMode != 0) {
        if (context.SimTime == 0 && WorldHooks.ResetSimulation)
            WorldHooks.ResetSimulation({-1, -1, -1, -1, -1, -1, -1, 0, 0});
    } else if ((context.RenderTools & kAtmosphereTool) && context.RunState == 0 &&
               WeatherHost.RedrawViews) {
        WeatherHost.RedrawViews();
    }
}

void DownloadAtmosphere(bool reload) {
    DownloadContext context;
    context.Info = [](const std::string &key) { return GetInfo(key); };
    context.AtmosphereFolder = AtmosphereFolder;
    context.AtmosphereMode = AtmosphereMode;
    context.RenderTools = WeatherHost.RenderTools ? WeatherHost.RenderTools() : 0;
    context.SimTime = SimTime;
    context.RunState = RunState;
    context.LoadModel = [] { return LoadAtmosphericModel(true, true); };
    DownloadAtmosphereWith(context, reload);
}

} // namespace tarvo
