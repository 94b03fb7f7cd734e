// Fetching a weather model file for the launch time from the URL templates of the object
// information file, with progress and a stop action on the status note.
#pragma once

#include "platform/download/download.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// What the download reads of the program's settings and state.
struct DownloadContext {
    std::function<std::string(const std::string &key)> Info; // Info.ini value, "" when missing
    std::string AtmosphereFolder;                            // ends with "/"
    int AtmosphereMode = 0;                                  // 0 off
    int32_t RenderTools = 0; // bit 0x2000: the atmosphere layers tool
    double SimTime = 0;      // s since launch
    int32_t RunState = 0;    // 0 stopped
    // Loads the model after a download; false when it failed.
    std::function<bool()> LoadModel;
};

// True while a download of the model runs.
extern bool AtmosphereDownloadBusy;

// Downloads the model file for the current launch time from up to five sources and, when
// reload is true, loads it and refreshes the simulation. The outcome is shown on the status
// note: "Atmospheric model not found", "Download aborted", "Error loading atmospheric model"
// or "Atmospheric model updated".
void DownloadAtmosphereWith(const DownloadContext &context, bool reload);

// The same with the program's state: the sources from InfoText, the AtmosphereFolder, the
// engine's AtmosphereMode, SimTime and RunState, the renderer's tools word, and
// LoadAtmosphericModel(redraw, status) as the loader.
void DownloadAtmosphere(bool reload);

} // namespace tarvo
