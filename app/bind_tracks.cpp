/*
 * Fills the hook tables through which the renderer, the engine, the presets and the main window
 * reach the track state, its import and its export. The lambdas read the shared track variables
 * when they are called, so a later import shows without binding again.
 */
#include "app/bind_areas.h"

#include "common/text_builder.h"
#include "engine/frontend.h"
#include "engine/setup_hooks.h"
#include "engine/track_replay.h"
#include "links/link_hooks.h"
#include "links/simulation_kml.h"
#include "links/track_import.h"
#include "links/trajectory_csv.h"
#include "render/render_hooks.h"
#include "startup/preset_hooks.h"
#include "state/tracks.h"
#include "ui/main/app_shell.h"
#include "ui/main/services.h"

namespace tarvo {

namespace {

// A document appended to the text builder, taken as the caller's text.
bool Taken(bool written, std::string &text) {
    text = written ? Append("") : "";
    return written;
}

} // namespace

void BindTracks(MainWindow &) {
    LinkHooks.AppTitle = AppTitle;

    RenderHooks.TrackCount = [] { return TrackCount; };
    EngineFrontend.TrackCount = [] { return TrackCount; };
    EngineFrontend.TrackIndex = ReplayIndex;
    EngineFrontend.CurrentTrackPoint = CurrentTrackPoint;
    SetupHooks.TrackPlace = ReplayPlace;

    PresetHooks.ImportTrack = [](const std::string &path) {
        // ImportTrack gets a string of its own to work on, so the caller's path stays as it was.
        std::string p = path;
        return ImportTrack(p, false);
    };
    PresetHooks.TrackCount = [] { return TrackCount; };
    PresetHooks.TrackLast = [] { return TrackLast; };
    PresetHooks.TrackPoint = [](int32_t index, PresetTrackPoint &point) {
        // The count and the loaded points are tested separately: with TrackCount 6 but five points
        // loaded, index 5 returns false and leaves point untouched.
        if (index < 0 || index >= TrackCount || static_cast<size_t>(index) >= LoadedTrack.size())
            return false;
        const TrackPoint &p = LoadedTrack[static_cast<size_t>(index)];
        point = {p.Latitude, p.Longitude, p.Altitude, p.Time};
        return true;
    };
    PresetHooks.SetTrackIndex = [](int32_t index) { TrackIndex = index; };
    PresetHooks.WriteTrackKml = [](std::string &text) {
        // The writer runs while the argument is evaluated, so the document is already in the text
        // builder when Taken reads it.
        return Taken(WriteKml(false, true), text);
    };
    PresetHooks.WriteTrajectoryCsv = [](std::string &text) {
        return Taken(WriteTrajectoryCsv(), text);
    };

    MainServices.ImportTrack = [](const std::string &name, bool convert) {
        std::string path = name;
        ImportTrack(path, convert);
    };
}

} // namespace tarvo
