/*
 * Connects the model lists, the model loading and the tracking end states to the hooks of the
 * Setup window, the presets, the demo and the renderer. In the other direction it carries texts
 * from the stage models into the mission fields. Lists and states are looked up at each call, not
 * at binding.
 */
#include "app/bind_areas.h"

#include "engine/demo_hooks.h"
#include "engine/launch_fields.h"
#include "engine/setup_hooks.h"
#include "render/models.h"
#include "render/render_hooks.h"
#include "startup/preset_hooks.h"
#include "state/tracks.h"

namespace tarvo {

void BindVehicle(MainWindow &) {
    SetupHooks.SatelliteModelList = [] { return SatelliteModelList; };
    SetupHooks.HoverModelList = [] { return HoverModelList; };
    SetupHooks.StageModelLists = [] { return StageModelLists; };
    SetupHooks.TrackingModelList = [] { return TrackingModelList; };
    PresetHooks.LoadModels = [](bool redraw, bool dropTextures) {
        LoadModels(redraw, dropTextures);
    };
    DemoHooks.LoadModels = [] { LoadModels(true, false); };
    RenderHooks.TrackingFix = [](int32_t role, double &latitude, double &longitude,
                                 double &altitude) {
        const TrackingEndState &end = TrackingEndStates.at(static_cast<size_t>(role));
        // Without a fix the three outputs keep the caller's values, so they count only when the
        // result is true.
        if (!end.HasFix)
            return false;
        latitude = end.Latitude, longitude = end.Longitude, altitude = end.Altitude;
        return true;
    };
    RenderHooks.TrackLastIndex = [](int32_t role) {
        return TrackingEndStates.at(static_cast<size_t>(role)).LastIndex;
    };
    // The stage models fill the Stages panel's row fields, which the panel shows.
    SetStageModelField = [](int32_t row, ModelField field, const std::string &text) {
        const char *name = field == ModelField::Emissivity ? "Emissivity"
                           : field == ModelField::CenterX  ? "CenterX"
                           : field == ModelField::CenterY  ? "CenterY"
                           : field == ModelField::CenterZ  ? "CenterZ"
                                                           : nullptr;
        // A field outside the four named above has no row text here and is dropped. CenterY for
        // row 2, for example, becomes SetRowText("CenterY", 2, text).
        if (name)
            MissionFields.SetRowText(name, row, text);
    };
}

} // namespace tarvo
