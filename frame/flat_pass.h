// The flat pass of a frame: the Earth as a map in flat coordinates (x longitude, y latitude in
// radians, z altitude in metres), with its layers, places, tracks and the vehicle. Its fixed
// order is one table of steps (step number, gate, drawer) read top to bottom; the drawers are
// entries of FlatDrawers so that a drawer can be replaced (tests record the calls). Nothing of
// the globe pass runs in a flat frame.
#pragma once

#include "common/hook_entries.h"
#include "engine/snapshots.h"
#include "scene/point_labels.h"
#include "state/views.h"
#include "world/geodesy.h"
#include "world/kepler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct BodyRecord;

struct FlatDrawers {
    std::function<void(double x, double y, double z, double ambient, double diffuse)> SetLight;
    std::function<void(BodyRecord &body, int32_t step, int32_t colour)> DrawFlatMap;
    std::function<void(BodyRecord &body)> DrawFlatGrid;
    std::function<void()> DrawAtmosphereLayersFlat;
    std::function<void()> DrawBoundariesFlat;
    std::function<void()> DrawAirspacesFlat;
    // The loaded track with pointCount points, with its curtain.
    std::function<void(int32_t pointCount, bool curtain)> DrawTrackFlat;
    std::function<void()> DrawPathFlat;
    // A label at a flat point with the pixel offset, marker list and mode of DrawText3D.
    std::function<void(const std::string &text, double x, double y, double z, int32_t dx,
                       int32_t dy, int32_t marker, int32_t mode)>
        DrawText3D;
    std::function<void()> DrawCitiesFlat;
    std::function<void(bool labels)> DrawLocationsFlat;
    std::function<void(const PlaceRecord &location, bool labels)> DrawLocationFlat;
    std::function<void(const PlaceRecord &place, bool labels)> DrawTargetLinkFlat;
    std::function<void(bool labels)> DrawRadioStationsFlat;
    std::function<void(const PlaceRecord &station, bool labels)> DrawRadioStationFlat;
    std::function<void(bool labels, bool tracks)> DrawSatellitesFlat;
    std::function<void(const SatelliteRecord &satellite, bool labels, bool track, bool selected)>
        DrawSatelliteFlat;
    // offset: where its text starts, stacked above the snapshots before it at one place.
    std::function<void(const Snapshot &snapshot, LabelOffset offset)> DrawSnapshotFlat;
    std::function<void()> DrawCompassFlat;
    // role 0 the tracked object, 1 the station.
    std::function<void(int32_t role)> DrawTrackedObjectFlat;
    std::function<void(double thrust, double throttle)> DrawSpacecraftFlat;
    std::function<void()> DrawSelectionMarker;
};

// The drawers the pass calls; start from DefaultFlatDrawers().
extern FlatDrawers FlatDrawerTable;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const FlatDrawers &t);
FlatDrawers DefaultFlatDrawers();

struct FlatStep {
    int32_t step; // number in the fixed order (several rows may share one)
    const char *what;
    bool (*gate)();
    void (*draw)();
};

const std::vector<FlatStep> &FlatPassSteps();

// Runs the table; a failing drawer costs only its row. The frame continues with the overlay
// pass.
void DrawFlatPass(ViewData &view);

} // namespace tarvo
