/*
 * Draws a flat map frame by walking a fixed table of rows, each a gate and a drawer. DrawFlatPass
 * asks the gate and, when it holds, runs the drawer inside SkipOnError, so one failure does not
 * stop the rows after it. The rows reach the scene code through FlatDrawerTable, which is read at
 * the moment of the call, so a replaced entry takes effect at once. They share DrawnObject, which
 * says what kind of object is being drawn, and the OpenGL state, so their order matters.
 */
#include "frame/flat_pass.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "engine/catalogue_refs.h"
#include "frame/later_passes.h"
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/atmosphere_layers.h"
#include "scene/body_drawing.h"
#include "scene/flight_paths.h"
#include "scene/instruments.h"
#include "scene/map_layers.h"
#include "scene/places.h"
#include "scene/primitives.h"
#include "scene/satellites_draw.h"
#include "scene/selection_overlay.h"
#include "scene/spacecraft.h"
#include "scene/stars.h"
#include "scene/stations_draw.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <cmath>

namespace tarvo {

FlatDrawers FlatDrawerTable = DefaultFlatDrawers();

// Kept by hand: a new field of FlatDrawers needs a line here and an assignment in
// DefaultFlatDrawers, since calling an empty std::function throws.
std::vector<HookEntry> HookEntries(const FlatDrawers &t) {
    // clang-format off
    return {
        TARVO_HOOK(SetLight),
        TARVO_HOOK(DrawFlatMap),
        TARVO_HOOK(DrawFlatGrid),
        TARVO_HOOK(DrawAtmosphereLayersFlat),
        TARVO_HOOK(DrawBoundariesFlat),
        TARVO_HOOK(DrawAirspacesFlat),
        TARVO_HOOK(DrawTrackFlat),
        TARVO_HOOK(DrawPathFlat),
        TARVO_HOOK(DrawText3D),
        TARVO_HOOK(DrawCitiesFlat),
        TARVO_HOOK(DrawLocationsFlat),
        TARVO_HOOK(DrawLocationFlat),
        TARVO_HOOK(DrawTargetLinkFlat),
        TARVO_HOOK(DrawRadioStationsFlat),
        TARVO_HOOK(DrawRadioStationFlat),
        TARVO_HOOK(DrawSatellitesFlat),
        TARVO_HOOK(DrawSatelliteFlat),
        TARVO_HOOK(DrawSnapshotFlat),
        TARVO_HOOK(DrawCompassFlat),
        TARVO_HOOK(DrawTrackedObjectFlat),
        TARVO_HOOK(DrawSpacecraftFlat),
        TARVO_HOOK(DrawSelectionMarker),
    };
    // clang-format on
}

// Wraps the scene functions in lambdas without captures, so globals such as LoadedTrack are read
// when a row is drawn, not when the table is built.
FlatDrawers DefaultFlatDrawers() {
    FlatDrawers d;
    d.SetLight = [](double x, double y, double z, double ambient, double diffuse) {
        SetLight(x, y, z, ambient, diffuse);
    };
    d.DrawFlatMap = [](BodyRecord &body, int32_t step, int32_t colour) {
        DrawFlatMap(body, step, colour);
    };
    d.DrawFlatGrid = [](BodyRecord &body) { DrawFlatGrid(body); };
    d.DrawAtmosphereLayersFlat = [] { DrawAtmosphereLayersFlat(); };
    d.DrawBoundariesFlat = [] { DrawBoundariesFlat(); };
    d.DrawAirspacesFlat = [] { DrawAirspacesFlat(); };
    d.DrawTrackFlat = [](int32_t count, bool curtain) {
        DrawTrackFlat(LoadedTrack, count, curtain);
    };
    d.DrawPathFlat = [] { DrawPathFlat(); };
    d.DrawText3D = [](const std::string &text, double x, double y, double z, int32_t dx, int32_t dy,
                      int32_t marker,
                      int32_t mode) { DrawText3D(text, x, y, z, dx, dy, marker, mode); };
    d.DrawCitiesFlat = [] { DrawCitiesFlat(); };
    d.DrawLocationsFlat = [](bool labels) { DrawLocationsFlat(labels); };
    d.DrawLocationFlat = [](const PlaceRecord &l, bool labels) { DrawLocationFlat(l, labels); };
    d.DrawTargetLinkFlat = [](const PlaceRecord &p, bool labels) { DrawTargetLinkFlat(p, labels); };
    d.DrawRadioStationsFlat = [](bool labels) { DrawRadioStationsFlat(labels); };
    d.DrawRadioStationFlat = [](const PlaceRecord &s, bool labels) {
        DrawRadioStationFlat(s, labels);
    };
    d.DrawSatellitesFlat = [](bool labels, bool tracks) { DrawSatellitesFlat(labels, tracks); };
    d.DrawSatelliteFlat = [](const SatelliteRecord &s, bool labels, bool track, bool selected) {
        DrawSatelliteFlat(s, labels, track, selected);
    };
    d.DrawSnapshotFlat = [](const Snapshot &s, LabelOffset offset) { DrawSnapshotFlat(s, offset); };
    d.DrawCompassFlat = [] { DrawCompassFlat(); };
    d.DrawTrackedObjectFlat = [](int32_t role) {
        // The role is the index, 0 or 1 from TrackedObjects; at() throws for an index outside the
        // container.
        DrawTrackedObjectFlat(TrackingEndStates.at(size_t(role)));
    };
    d.DrawSpacecraftFlat = [](double thrust, double throttle) {
        DrawSpacecraftFlat(thrust, throttle);
    };
    d.DrawSelectionMarker = [] { DrawSelectionMarker(); };
    return d;
}

namespace {

constexpr double kPoleLatitude = 1.5707963267948966;
constexpr double kFarLabels = 3e8; // m of camera distance beyond which places are not drawn

FlatDrawers &D() {
    return FlatDrawerTable;
}
bool Always() {
    return true;
}
bool SelectedKind(int32_t kind) {
    return Selected.Kind == kind;
}
// Tests against both the count and the vector, so a count that runs ahead of the list does no
// harm: index 5 with a count of 8 but 5 elements is refused, as is a negative index.
template <class T> bool InList(const std::vector<T> &list, int32_t count, int32_t index) {
    return index >= 0 && index < count && size_t(index) < list.size();
}
bool LocationLabels() {
    return Tool(ToolFlags::Locations) && LabelBox(LabelFlags::Locations);
}

// A label at a flat point, 7 pixels right and 3 up, with the green marker.
void FlatLabel(const std::string &text, double x, double y, double z) {
    D().DrawText3D(text, x, y, z, 7, -3, GreenDotMarker, -1);
}

void LaunchAndPoles() {
    // The flat view always writes "Launch", also while a loaded track is replayed.
    FlatLabel("Launch", LaunchLongitude, LaunchLatitude, LaunchAltitude);
    // The pole letters are left out while location labels are on and there is no target; with
    // TargetCount 1 they come back.
    if (!(LocationLabels() && TargetCount == 0)) {
        FlatLabel("S", 0, -kPoleLatitude, 0);
        FlatLabel("N", 0, kPoleLatitude, 0);
    }
    FlatLabel("0", 0, 0, 0);
}

// True when there is a ground target and it is of the asked kind. Use index only after a true
// result, as it may be written before the kind is compared. The location and station rows ask for
// different kinds, so at most one of them draws a given target.
bool GroundTargetOf(int32_t kind, int32_t &index) {
    int32_t k = 0;
    return GroundTarget(k, index) && k == kind;
}

void TargetLocation() {
    int32_t i = 0;
    // The link does not depend on the tools, but its label needs four switches together: the
    // Locations tool, its label box and the Places and PlacesLabels layers.
    if (GroundTargetOf(ObjectLocation, i))
        D().DrawTargetLinkFlat(Locations[size_t(i)], LocationLabels() && Layer(MapFlags::Places) &&
                                                         Layer(MapFlags::PlacesLabels));
}

void TargetStation() {
    int32_t i = 0;
    if (GroundTargetOf(ObjectStation, i))
        D().DrawTargetLinkFlat(Stations[size_t(i)], false);
}

// Two separate parts under one gate: placemarks need a loaded track and the TimePoints tool,
// snapshots need neither. Both loops stop at the smaller of the count and the vector's size.
void PlacemarksAndSnapshots() {
    if (LoadedTrackCount() > 0 && Tool(ToolFlags::TimePoints)) {
        const int32_t n = std::min(PlacemarkCount, static_cast<int32_t>(Placemarks.size()));
        for (int32_t i = 0; i < n; ++i)
            SkipOnError([&] {
                // Time 0: the placemark has no time.
                const Placemark &p = Placemarks[size_t(i)];
                const bool timed = p.Time != 0 && Tool(ToolFlags::InfoLabel);
                FlatLabel(timed ? FormatHourMinute(p.Time) + " " + p.Name : p.Name, p.Longitude,
                          p.Latitude, p.Altitude);
            });
    }
    const int32_t count = std::min(SnapshotCount, static_cast<int32_t>(Snapshots.size()));
    // The two reservations must be made before the loop, because Place can keep clear only of
    // labels it already knows. The stack is local, so a frame starts with nothing reserved.
    LabelStack stack;
    // The snapshot labels keep clear of the launch site's label and of the vehicle's.
    const WindowProjection window;
    double wx = 0, wy = 0;
    // Repeats the gate of the launch row, so that room is kept when that label is drawn; At must
    // also find a window point for it.
    if (Tool(ToolFlags::Launch) && FrameDistance < kFarLabels &&
        window.At(LaunchLongitude, LaunchLatitude, LaunchAltitude, wx, wy))
        stack.Reserve("Launch", wx, wy, {});
    if (Tool(ToolFlags::StageInfo)) {
        double lat = 0, lon = 0, alt = 0;
        // The vehicle is the origin of the Cartesian frame, so 0, 0, 0 gives its own latitude,
        // longitude and altitude.
        CartesianToGeodetic(Earth, lat, lon, alt, 0, 0, 0, true);
        if (window.At(lon, lat, alt, wx, wy))
            stack.Reserve(SpacecraftLabelText(Earth, true, "0.00"), wx, wy,
                          {SpacecraftLabelDx(), SpacecraftLabelDy()});
    }
    for (int32_t i = 0; i < count; ++i) {
        const Snapshot &s = Snapshots[size_t(i)];
        // Keeps its default when the snapshot has no text or InfoLabel is off; the snapshot is
        // drawn all the same.
        LabelOffset offset;
        if (const std::string text = SnapshotLabelText(s);
            !text.empty() && Tool(ToolFlags::InfoLabel)) {
            // Placed where the flat view draws it: longitude, latitude, altitude.
            double x = 0, y = 0, z = 0, lat = 0, lon = 0, alt = 0;
            SnapshotPosition(CodeEarthAlias, s, x, y, z);
            CartesianToGeodetic(Earth, lat, lon, alt, x, y, z, true);
            // Longitude goes first here, while CartesianToGeodetic returns latitude first. Of two
            // snapshots at one spot, the one earlier in the list is placed first.
            offset = stack.Place(text, lon, lat, alt);
        }
        SkipOnError([&] { D().DrawSnapshotFlat(s, offset); });
    }
}

void TrackedObjects() {
    if (!RenderHooks.TrackingFix)
        return;
    for (int32_t role = 0; role < 2; ++role) {
        double lat = 0, lon = 0, alt = 0;
        // The fix serves as a yes or no: its three values are dropped, and the drawer is given the
        // role alone.
        if (RenderHooks.TrackingFix(role, lat, lon, alt))
            SkipOnError([&] { D().DrawTrackedObjectFlat(role); });
    }
}

// A row may rely on state left by the rows above it. Culling, switched off in row 4, stays off for
// what follows unless a drawer turns it on. A selected object comes after its list. The grid's
// limit of 47 radii is about 3e8 m for a radius of 6,378 km, close to kFarLabels.
const std::vector<FlatStep> kSteps = {
    {1, "light", Always, [] { D().SetLight(100, -100, 1e9, SunShadow, 1.5); }},
    {2, "map", Always, [] { D().DrawFlatMap(Earth, 90, ColorPlanetEarth); }},
    {3, "grid", [] { return Tool(ToolFlags::Grid) && FrameDistance < 47 * Earth.EquatorialRadius; },
     [] { D().DrawFlatGrid(Earth); }},
    {4, "culling off", Always, [] { glDisable(GL_CULL_FACE); }},
    {5, "atmosphere layers", [] { return Tool(ToolFlags::Atmosphere) && FrameDistance < 1e9; },
     [] { D().DrawAtmosphereLayersFlat(); }},
    {6, "boundaries", [] { return ToolExt(ToolFlagsExt::Boundaries); },
     [] { D().DrawBoundariesFlat(); }},
    {7, "airspaces",
     [] {
         return Tool(ToolFlags::Airways) || SelectedKind(ObjectAirspace) ||
                SelectedKind(ObjectAirport) || SelectedKind(ObjectSeaport);
     },
     [] { D().DrawAirspacesFlat(); }},
    {8, "track", [] { return Tool(ToolFlags::Path); },
     [] {
         D().DrawTrackFlat(LoadedTrackCount(), true);
     }},
    {8, "path", [] { return Tool(ToolFlags::Path); }, [] { D().DrawPathFlat(); }},
    {9, "launch and poles", [] { return Tool(ToolFlags::Launch) && FrameDistance < kFarLabels; },
     LaunchAndPoles},
    {10, "cities", [] { return Tool(ToolFlags::Locations) || SelectedKind(ObjectCity); },
     [] { D().DrawCitiesFlat(); }},
    {11, "locations",
     [] {
         // These conditions hold for the list; the selected location two rows below ignores tool,
         // distance and layer and needs just a valid index.
         return Tool(ToolFlags::Locations) && FrameDistance < kFarLabels && Layer(MapFlags::Places);
     },
     [] {
         // Must come before the call, so that the drawer runs with this kind in force. For a list
         // the index is not set here.
         DrawnObject.Kind = ObjectLocation;
         D().DrawLocationsFlat(LabelBox(LabelFlags::Locations) && Layer(MapFlags::PlacesLabels));
     }},
    {12, "target location", Always, TargetLocation},
    {13, "selected location",
     [] {
         // The index is checked in the gate, so the drawer may use it directly on Locations.
         return SelectedKind(ObjectLocation) && InList(Locations, LocationCount, Selected.Index);
     },
     [] {
         DrawnObject = {ObjectLocation, Selected.Index};
         D().DrawLocationFlat(Locations[size_t(Selected.Index)], true);
     }},
    {14, "stations", [] { return Tool(ToolFlags::Stations) && FrameDistance < kFarLabels; },
     [] {
         DrawnObject.Kind = ObjectStation;
         D().DrawRadioStationsFlat(LabelBox(LabelFlags::Stations));
     }},
    {15, "target station", Always, TargetStation},
    {15, "selected station",
     [] { return SelectedKind(ObjectStation) && InList(Stations, StationCount, Selected.Index); },
     [] {
         DrawnObject = {ObjectStation, Selected.Index};
         D().DrawRadioStationFlat(Stations[size_t(Selected.Index)], true);
     }},
    {16, "satellites", [] { return Tool(ToolFlags::Satellites); },
     [] {
         DrawnObject.Kind = ObjectSatellite;
         // Tracks for the list need both switches, ObjectsOrbits and Ranges; the selected
         // satellite asks for its track without them.
         D().DrawSatellitesFlat(LabelBox(LabelFlags::Satellites),
                                ToolExt(ToolFlagsExt::ObjectsOrbits) && Tool(ToolFlags::Ranges));
     }},
    {16, "selected satellite",
     [] {
         return SelectedKind(ObjectSatellite) && InList(Satellites, SatelliteCount, Selected.Index);
     },
     [] {
         // Stays in force until row 17 clears the kind, which keeps the snapshots and later
         // drawing from counting as this satellite.
         DrawnObject = {ObjectSatellite, Selected.Index};
         D().DrawSatelliteFlat(Satellites[size_t(Selected.Index)], true, true, true);
     }},
    {17, "pick kind off", Always, [] { DrawnObject.Kind = 0; }},
    {18, "placemarks and snapshots", [] { return Tool(ToolFlags::PathSnapshots); },
     PlacemarksAndSnapshots},
    {19, "compass", [] { return ToolExt(ToolFlagsExt::Compass); }, [] { D().DrawCompassFlat(); }},
    {20, "tracked objects", Always, TrackedObjects},
    {21, "spacecraft", Always, [] { D().DrawSpacecraftFlat(Thrust, Throttle); }},
    {22, "selection marker", [] { return Selected.Kind != 0; }, [] { D().DrawSelectionMarker(); }},
};

} // namespace

const std::vector<FlatStep> &FlatPassSteps() {
    return kSteps;
}

// A gate is asked just before its own drawer and so sees what earlier rows changed. It runs
// outside SkipOnError and therefore must not throw.
void DrawFlatPass(ViewData &) {
    for (const FlatStep &step : kSteps)
        if (step.gate())
            SkipOnError([&] { step.draw(); });
    // Row 17 has cleared the kind already, but a later drawer may set it again; clearing it here
    // keeps it out of whatever is drawn next.
    DrawnObject.Kind = 0;
}

} // namespace tarvo
