/*
 * Draws what lies over the globe in one frame: labels, markers, direction vectors, axes and the
 * vehicle itself. DrawGlobeObjects walks an ordered list of gated steps, starting at the step
 * number its continuation picks, and hands one ObjectPassState from step to step. The launch step
 * writes a flag there that the gates of steps 4 to 6 read, so the order of the list matters. Steps
 * reach their drawers through ObjectDrawerTable, whose default entries mostly forward to free
 * functions of the same name. DrawnObject is shared state that tells which kind and index is being
 * drawn.
 */
#include "frame/globe_objects.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "engine/catalogue_refs.h"
#include "engine/stages.h"
#include "frame/later_passes.h"
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/flight_paths.h"
#include "scene/instruments.h"
#include "scene/map_layers.h"
#include "scene/places.h"
#include "scene/point_labels.h"
#include "scene/primitives.h"
#include "scene/satellites_draw.h"
#include "scene/selection_overlay.h"
#include "scene/small_bodies.h"
#include "scene/spacecraft.h"
#include "scene/stars.h"
#include "scene/stations_draw.h"
#include "startup/named_colours.h"
#include "startup/names.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/bodies.h"
#include "world/ephemeris.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace tarvo {

// Starts with the defaults and stays writable, so a single entry can be replaced while the steps
// remain as they are.
ObjectDrawers ObjectDrawerTable = DefaultObjectDrawers();

// Lists the table's entries by hand. A drawer added to ObjectDrawers needs its own line here as
// well as a default in DefaultObjectDrawers.
std::vector<HookEntry> HookEntries(const ObjectDrawers &t) {
    // clang-format off
    return {
        TARVO_HOOK(DrawSmallBodies),
        TARVO_HOOK(DrawSmallBody),
        TARVO_HOOK(DrawSurfaceLabel),
        TARVO_HOOK(DrawPoleLabels),
        TARVO_HOOK(DrawGhostLabel),
        TARVO_HOOK(DrawBodyLabel),
        TARVO_HOOK(DrawStarLabels),
        TARVO_HOOK(DrawStarLabel),
        TARVO_HOOK(DrawAirports),
        TARVO_HOOK(DrawCities),
        TARVO_HOOK(DrawLocations),
        TARVO_HOOK(DrawRadioStations),
        TARVO_HOOK(DrawLocation),
        TARVO_HOOK(DrawRadioStation),
        TARVO_HOOK(DrawTargetLink),
        TARVO_HOOK(DrawSatellites),
        TARVO_HOOK(DrawSatellite),
        TARVO_HOOK(DrawCrosshair),
        TARVO_HOOK(DrawDeviation),
        TARVO_HOOK(DrawFOVArea),
        TARVO_HOOK(DrawTimeStamp),
        TARVO_HOOK(DrawSnapshotLabels),
        TARVO_HOOK(DrawSavedPathLabels),
        TARVO_HOOK(DrawReleasedObject),
        TARVO_HOOK(DrawTrackedObject),
        TARVO_HOOK(DrawAltimeter),
        TARVO_HOOK(DrawAltimeterCircles),
        TARVO_HOOK(DrawCompass),
        TARVO_HOOK(DrawVector),
        TARVO_HOOK(DrawMagneticVector),
        TARVO_HOOK(DrawAxes),
        TARVO_HOOK(DrawBodyAxes),
        TARVO_HOOK(DrawPointLabel),
        TARVO_HOOK(DrawText3D),
        TARVO_HOOK(DrawPlaneProjection),
        TARVO_HOOK(DrawSpacecraftLabel),
        TARVO_HOOK(DrawSpacecraft),
        TARVO_HOOK(DrawSelection),
    };
    // clang-format on
}

namespace {

// The count is kept apart from the vector, so an index has to pass both. With a count of 5 and a
// vector of 3, index 4 is refused. Negative indices are rejected before the cast to size_t, which
// would turn them into huge values.
template <typename T> bool InList(const std::vector<T> &list, int32_t count, int32_t index) {
    return index >= 0 && index < count && static_cast<size_t>(index) < list.size();
}

} // namespace

// Fills each entry with a lambda that captures nothing. Inside a lambda a name such as DrawCities
// means the free function, not the table entry, so a default does not call itself.
ObjectDrawers DefaultObjectDrawers() {
    ObjectDrawers d;
    // Any kind other than asteroid or comet is drawn as moons.
    d.DrawSmallBodies = [](int32_t kind, bool labels, bool orbits) {
        if (kind == ObjectAsteroid)
            DrawAsteroids(labels, orbits);
        else if (kind == ObjectComet)
            DrawComets(labels, orbits);
        else
            DrawMoons(labels, orbits);
    };
    // The list is chosen by the same rule as in DrawSmallBodies. An index outside it makes at()
    // throw; SmallBodies tests the index with InList before it calls this.
    d.DrawSmallBody = [](int32_t kind, int32_t index, double time, bool labels, bool orbit) {
        const std::vector<SmallBodyRecord> &list = kind == ObjectAsteroid ? Asteroids
                                                   : kind == ObjectComet  ? Comets
                                                                          : Moons;
        DrawSmallBody(list.at(static_cast<size_t>(index)), time, labels, orbit, true);
    };
    d.DrawSurfaceLabel = [](const BodyRecord &body, const std::string &text, double latitude,
                            double longitude, double altitude) {
        DrawSurfaceLabel(body, text, latitude, longitude, altitude);
    };
    d.DrawPoleLabels = [](const BodyRecord &body) { DrawPoleLabels(body); };
    d.DrawGhostLabel = [](const BodyRecord &body, const std::array<double, 3> &centre,
                          bool point) { DrawGhostLabel(body, centre, point); };
    d.DrawBodyLabel = [](const BodyRecord &body, const BodyRecord &central, bool point) {
        DrawBodyLabel(body, central, point);
    };
    d.DrawStarLabels = [] { DrawStarLabels(); };
    d.DrawStarLabel = [](int32_t index) { DrawStarLabel(index); };
    d.DrawAirports = [] { DrawAirports(); };
    d.DrawCities = [] { DrawCities(); };
    d.DrawLocations = [](bool labels) { DrawLocations(labels); };
    d.DrawRadioStations = [](bool labels) { DrawRadioStations(labels); };
    // An index outside the catalogue draws nothing and raises no error, so a stale selection is
    // harmless to the frame.
    d.DrawLocation = [](int32_t index, bool labels) {
        if (InList(Locations, LocationCount, index))
            DrawLocation(Locations[static_cast<size_t>(index)], labels);
    };
    d.DrawRadioStation = [](int32_t index, bool labels) {
        if (InList(Stations, StationCount, index))
            DrawRadioStation(Stations[static_cast<size_t>(index)], labels);
    };
    // Any kind but a station counts as a location. List and count must be picked by the same test,
    // or the index would be checked against the wrong catalogue.
    d.DrawTargetLink = [](int32_t kind, int32_t index, bool labels) {
        const bool station = kind == ObjectStation;
        const std::vector<PlaceRecord> &list = station ? Stations : Locations;
        if (InList(list, station ? StationCount : LocationCount, index))
            DrawTargetLink(list[static_cast<size_t>(index)], labels);
    };
    d.DrawSatellites = [](bool labels, bool orbits) { DrawSatellites(labels, orbits); };
    d.DrawSatellite = [](int32_t index, bool labels, bool orbit) {
        if (InList(Satellites, SatelliteCount, index))
            DrawSatellite(Satellites[static_cast<size_t>(index)], labels, orbit, true);
    };
    // This entry and the other empty ones do nothing but stay callable, so the steps need no test
    // before using them.
    d.DrawCrosshair = [] {};
    d.DrawDeviation = [](ViewData &) {};
    d.DrawFOVArea = [](ViewData &) {};
    d.DrawTimeStamp = [](ViewData &) {};
    d.DrawSnapshotLabels = [](int32_t frameBody) { DrawSnapshotLabels(frameBody); };
    d.DrawSavedPathLabels = [](int32_t frameBody) { DrawSavedPathLabels(frameBody); };
    // Only the vector's size is checked here. ReleasedAndTracked counts up to and including
    // ReleasedObjectCount, and this test drops an index that has no record.
    d.DrawReleasedObject = [](int32_t index) {
        if (index >= 0 && static_cast<size_t>(index) < ReleasedObjects.size())
            DrawReleasedObject(ReleasedObjects[static_cast<size_t>(index)], index);
    };
    // Unlike the released objects, a role outside the array throws from at().
    d.DrawTrackedObject = [](int32_t role) {
        DrawTrackedObject(TrackingEndStates.at(static_cast<size_t>(role)));
    };
    d.DrawAltimeter = [](BodyRecord &body) { DrawAltimeter(body); };
    d.DrawAltimeterCircles = [](BodyRecord &body) { DrawAltimeterCircles(body); };
    d.DrawCompass = [](BodyRecord &body) { DrawCompass(body); };
    // The line runs from the scene origin, where the vehicle is, so x, y, z give both direction
    // and length.
    d.DrawVector = [](double x, double y, double z, int32_t colour) {
        DrawLine(0, 0, 0, x, y, z, colour, true);
    };
    d.DrawMagneticVector = [] { DrawMagneticVector(); };
    d.DrawAxes = [](double x, double y, double z, double length, int32_t colour) {
        DrawAxes(x, y, z, length, colour);
    };
    d.DrawBodyAxes = [](const BodyRecord &body, bool poles) { DrawBodyAxes(body, poles); };
    d.DrawPointLabel = [](const std::string &text, double x, double y, double z, int32_t marker,
                          bool project) { DrawPointLabel(text, x, y, z, marker, project); };
    d.DrawText3D = [](const std::string &text, double x, double y, double z, int32_t dx,
                      int32_t dy, int32_t marker,
                      int32_t mode) { DrawText3D(text, x, y, z, dx, dy, marker, mode); };
    d.DrawPlaneProjection = [](double x, double y, double z, double cx, double cy, double cz,
                               int32_t colour) {
        DrawPlaneProjection(x, y, z, cx, cy, cz, colour);
    };
    d.DrawSpacecraftLabel = [](BodyRecord &, bool, const std::string &) {};
    d.DrawSpacecraft = [](double hx, double hy, double hz, double thrust, double throttle) {
        DrawSpacecraft(hx, hy, hz, thrust, throttle);
    };
    d.DrawSelection = [](BodyRecord &) {};
    return d;
}

// The fraction of the way from the Earth's centre to the Moon's at which their common centre of
// mass lies. With masses in the ratio 81.3 to 1 it is 1 / 82.3, about 0.01215, or some 4,670 km
// along a distance of 384,400 km. Units of mass cancel, but the sum must not be zero.
double BarycentreFraction() {
    return Moon.BodyMass / (Earth.BodyMass + Moon.BodyMass);
}

namespace {

using State = ObjectPassState;
// Returns the live table by reference, so a replaced entry takes effect at the next call.
ObjectDrawers &D() {
    return ObjectDrawerTable;
}

bool Onboard() {
    return FrameFollow == FollowOnboard;
}
bool SelectedKind(int32_t kind) {
    return Selected.Kind == kind;
}
bool SelectedIs(int32_t kind, int32_t index) {
    return Selected.Kind == kind && Selected.Index == index;
}
// DrawGlobeObjects calls each gate without testing for an empty one, so a step with no condition
// still needs this.
bool Always(const State &) {
    return true;
}
// Sets kind and index together. DrawBodyLabel and DrawGhostLabel later overwrite only the index,
// so the kind has to be set here before they are called.
void Drawn(int32_t kind, int32_t index = 0) {
    DrawnObject = {kind, index};
}
// The body's centre in scene coordinates, in the form DrawGhostLabel takes as its offset.
std::array<double, 3> At(const BodyRecord &b) {
    return {b.X, b.Y, b.Z};
}

// The three small-body families: tool bit, label box, kind, catalogue, orbit distance limit.
struct SmallBodyFamily {
    int32_t tool, labelBox, kind;
    // Pointers rather than copies: each pass sees the current catalogue, and taking the addresses
    // does not depend on the vectors having been constructed first.
    const std::vector<SmallBodyRecord> *list;
    const int32_t *count;
    // Metres of camera distance. The family's orbits appear only beyond it.
    double orbitLimit;
};
const std::array<SmallBodyFamily, 3> kFamilies = {{
    {ToolFlags::Asteroids, LabelFlags::Asteroids, ObjectAsteroid, &Asteroids, &AsteroidCount, 3e9},
    {ToolFlags::Comets, LabelFlags::Comets, ObjectComet, &Comets, &CometCount, 3e9},
    {ToolFlags::Moons, LabelFlags::Moons, ObjectMoon, &Moons, &MoonCount, 3e8},
}};

// Draws each family whose tool is on, then the selected member once more with its label forced on.
// The selected one appears even when its tool is off, and its orbit has no distance limit.
void SmallBodies(State &) {
    for (const SmallBodyFamily &f : kFamilies) {
        // Both tool bits are needed, and the camera must be off the vehicle and beyond the limit.
        // At 1e9 m the moons' orbits pass (limit 3e8) while those of asteroids and comets do not
        // (limit 3e9).
        const bool orbits = ToolExt(ToolFlagsExt::ObjectsOrbits) && Tool(ToolFlags::Ranges) &&
                            !Onboard() && FrameDistance > f.orbitLimit;
        if (Tool(f.tool)) {
            Drawn(f.kind);
            SkipOnError([&] { D().DrawSmallBodies(f.kind, LabelBox(f.labelBox), orbits); });
        }
        if (SelectedKind(f.kind) && InList(*f.list, *f.count, Selected.Index)) {
            Drawn(f.kind, Selected.Index);
            SkipOnError([&] {
                D().DrawSmallBody(f.kind, Selected.Index, LaunchTime + SimTime, true, !Onboard());
            });
        }
    }
    // Clears the mark so that whatever is drawn next is not attributed to the last small body.
    Drawn(ObjectNone);
}

// When this fails, LaunchLabels does not run and launchRan is left untouched, so the launch step
// suppresses none of steps 4 to 6.
bool LaunchGate(const State &) {
    return Tool(ToolFlags::Launch) && FrameDistance < 3e8;
}

// The Moon as reference body counts here too, so the Earth's and the Moon's labels are then both
// drawn. Merely following the Moon does not count; that satisfies MoonCentred alone.
bool EarthCentred() {
    return ReferenceBody == CodeEarth || ReferenceBody == CodeMoon || FrameFollow == CodeEarth ||
           FrameLocationBody == CodeEarth;
}
bool MoonCentred() {
    return ReferenceBody == CodeMoon || FrameFollow == CodeMoon || FrameLocationBody == CodeMoon;
}

void LaunchLabels(State &s) {
    // One depth read for the family, and its text drawn together.
    const LabelBatch batch;
    // Set before the first label, so the later gates do not depend on how far the labels got.
    // Onboard it is false, and ghosts and body labels still follow.
    s.launchRan = !Onboard();
    D().DrawSurfaceLabel(Earth, LoadedTrackIndex() != 0 ? "Balloon" : "Launch", LaunchLatitude,
                         LaunchLongitude, LaunchAltitude);
    if (EarthCentred()) {
        // Marks latitude 0, longitude 0. The angles are in radians, hence plus and minus pi / 2
        // for the poles below.
        D().DrawSurfaceLabel(Earth, "0", 0, 0, 0);
        // The pole letters are left out only while locations and their labels are both on and
        // there are no targets. With TargetCount at 1 they come back.
        const bool placesTargets = Tool(ToolFlags::Locations) &&
                                   LabelBox(LabelFlags::Locations) && TargetCount == 0;
        if (!placesTargets) {
            D().DrawSurfaceLabel(Earth, "S", -std::numbers::pi / 2, 0, 0);
            D().DrawSurfaceLabel(Earth, "N", std::numbers::pi / 2, 0, 0);
        }
    }
    if (MoonCentred())
        D().DrawPoleLabels(Moon);
    if (Tool(ToolFlags::Planets)) {
        // Each body has its own SkipOnError call, so its scope is one planet's labels and not the
        // whole loop.
        for (auto [body, code] : {std::pair{&Mercury, CodeMercury}, std::pair{&Venus, CodeVenus},
                                  std::pair{&Mars, CodeMars}})
            if (ReferenceBody == code || FrameFollow == code || FrameLocationBody == code)
                SkipOnError([&] { D().DrawPoleLabels(*body); });
    }
}

// Steps 4 and 5 are left out after the launch labels; step 6 too while the Moon is central.
bool SkipsGhosts(const State &s) {
    return s.launchRan;
}
bool SkipsMoonLabel(const State &s) {
    return s.launchRan && (ReferenceBody == CodeMoon || FrameFollow == CodeMoon);
}

struct Planet {
    BodyRecord *body;
    int32_t code;
};
// The Sun, the Earth and the Moon are absent because the code that walks this table handles them
// on separate lines, with other centres, flags or distance limits. Adding one here would draw it
// twice.
const std::array<Planet, 8> kPlanets = {{
    {&Mercury, CodeMercury},
    {&Venus, CodeVenus},
    {&Mars, CodeMars},
    {&Jupiter, CodeJupiter},
    {&Saturn, CodeSaturn},
    {&Uranus, CodeUranus},
    {&Neptune, CodeNeptune},
    {&Pluto, CodePluto},
}};

// Every view shows the ghosts that the main view's target asks for.
void Ghosts(State &) {
    // Sets the kind once for the whole step; DrawGhostLabel fills in the index for each body.
    Drawn(ObjectGhost);
    const bool box = ToolExt(ToolFlagsExt::TrajectoryPlanets);
    // A selected ghost is wanted whatever the boxes say. Otherwise the box must be on, the planets
    // tool too where needsPlanets is set, and the main view's target must be this body or below 5.
    // A target of 3, for instance, asks for every ghost at once.
    auto wanted = [&](int32_t code, bool needsPlanets) {
        const bool targeted = MainView.Target == code || MainView.Target < 5;
        return (box && (!needsPlanets || Tool(ToolFlags::Planets)) && targeted) ||
               SelectedIs(ObjectGhost, code);
    };
    // Pluto is left out while the asteroids tool is on, even if its ghost is selected, since that
    // test comes before wanted().
    for (const Planet &p : kPlanets)
        if ((p.code != CodePluto || !Tool(ToolFlags::Asteroids)) && wanted(p.code, true))
            SkipOnError([&] { D().DrawGhostLabel(*p.body, At(Sun), true); });
    // The Earth's ghost shows its point like every other ghost.
    if (wanted(CodeEarth, false))
        D().DrawGhostLabel(Earth, At(Sun), true);
    // The Moon's ghost is placed from the Earth's centre, not the Sun's, and only while the camera
    // is nearer than 1.5e11 m.
    if (wanted(CodeMoon, false) && FrameDistance < 1.5e11)
        D().DrawGhostLabel(Moon, At(Earth), true);
}

// The Sun gets no marker, and both it and the Earth are labelled regardless of the planets tool.
// The Moon is left to step 6, which has its own gate.
void BodyLabels(State &) {
    Drawn(ObjectPlanet);
    D().DrawBodyLabel(Sun, Sun, false);
    for (const Planet &p : kPlanets) {
        // Same Pluto rule as in Ghosts: while asteroids are on, neither the planets tool nor a
        // selection brings its label up.
        if (p.code == CodePluto && Tool(ToolFlags::Asteroids))
            continue;
        if (Tool(ToolFlags::Planets) || SelectedIs(ObjectPlanet, p.code))
            SkipOnError([&] { D().DrawBodyLabel(*p.body, Sun, true); });
    }
    D().DrawBodyLabel(Earth, Sun, true);
}

// For locations, stations and satellites the family comes first and the selected item after it,
// with labels forced on. Depth testing is normally off here, so the later drawing lies on top.
void StarsAndPlaces(State &) {
    if (LabelBox(LabelFlags::Stars)) {
        Drawn(ObjectStar);
        SkipOnError([&] { D().DrawStarLabels(); });
    }
    if (SelectedKind(ObjectStar))
        SkipOnError([&] { D().DrawStarLabel(Selected.Index); });
    // Selecting one airspace, airport or seaport runs the whole airport drawer even with the
    // airways tool off.
    if (Tool(ToolFlags::Airways) || SelectedKind(ObjectAirspace) ||
        SelectedKind(ObjectAirport) || SelectedKind(ObjectSeaport))
        SkipOnError([&] { D().DrawAirports(); });
    if (Tool(ToolFlags::Locations) || SelectedKind(ObjectCity))
        SkipOnError([&] { D().DrawCities(); });
    const bool locationLayers =
        (Layers & MapFlags::Places) != 0 && (Layers & MapFlags::PlacesLabels) != 0;
    // Used only for the target link. The DrawLocations call below passes fewer conditions because
    // its own if has already tested the tool and the Places layer.
    const bool locationLabels =
        Tool(ToolFlags::Locations) && LabelBox(LabelFlags::Locations) && locationLayers;
    if (Tool(ToolFlags::Locations) && FrameDistance < 3e8 && (Layers & MapFlags::Places)) {
        Drawn(ObjectLocation);
        SkipOnError([&] {
            D().DrawLocations(LabelBox(LabelFlags::Locations) &&
                              (Layers & MapFlags::PlacesLabels) != 0);
        });
    }
    // Filled in by GroundTarget and read only when it returns true.
    int32_t kind = 0, index = 0;
    const bool target = GroundTarget(kind, index);
    // The link is drawn even with the locations tool off; it then merely loses its label.
    if (target && kind == ObjectLocation)
        SkipOnError([&] { D().DrawTargetLink(ObjectLocation, index, locationLabels); });
    if (SelectedKind(ObjectLocation)) {
        Drawn(ObjectLocation, Selected.Index);
        SkipOnError([&] { D().DrawLocation(Selected.Index, true); });
    }
    if (Tool(ToolFlags::Stations) && FrameDistance < 3e8) {
        Drawn(ObjectStation);
        SkipOnError([&] { D().DrawRadioStations(LabelBox(LabelFlags::Stations)); });
    }
    if (target && kind == ObjectStation)
        SkipOnError([&] { D().DrawTargetLink(ObjectStation, index, false); });
    if (SelectedKind(ObjectStation)) {
        Drawn(ObjectStation, Selected.Index);
        SkipOnError([&] { D().DrawRadioStation(Selected.Index, true); });
    }
    Drawn(ObjectNone);
    // Family orbits need two tool bits, while the selected satellite below shows its orbit
    // whenever the view is not onboard. Neither has a distance limit.
    if (Tool(ToolFlags::Satellites)) {
        Drawn(ObjectSatellite);
        SkipOnError([&] {
            D().DrawSatellites(LabelBox(LabelFlags::Satellites),
                               ToolExt(ToolFlagsExt::ObjectsOrbits) && Tool(ToolFlags::Ranges) &&
                                   !Onboard());
        });
    }
    if (SelectedKind(ObjectSatellite)) {
        Drawn(ObjectSatellite, Selected.Index);
        SkipOnError([&] { D().DrawSatellite(Selected.Index, true, !Onboard()); });
    }
    Drawn(ObjectNone);
}

// Runs for the onboard view only. The field-of-view area needs three flags at once, Labels, FOV
// and FOVArea; the time stamp needs Labels as well as its own.
void SensorOverlays(State &s) {
    if (ToolExt(ToolFlagsExt::Crosshair))
        SkipOnError([&] { D().DrawCrosshair(); });
    if (ToolExt(ToolFlagsExt::Deviation) || ToolExt(ToolFlagsExt::Trace))
        SkipOnError([&] { D().DrawDeviation(s.view); });
    if (ToolExt(ToolFlagsExt::Labels)) {
        if (ToolExt(ToolFlagsExt::FOV) && ToolExt(ToolFlagsExt::FOVArea))
            SkipOnError([&] { D().DrawFOVArea(s.view); });
        if (ToolExt(ToolFlagsExt::TimeStamp))
            SkipOnError([&] { D().DrawTimeStamp(s.view); });
    }
}

// The opposite of step 8's gate, so a pass draws either the sensor overlays or the step 9 entries.
bool Vehicle(const State &) {
    return !Onboard();
}

void PointLabels(State &) {
    const int32_t count = LoadedTrackCount();
    if (count > 0 && Tool(ToolFlags::TimePoints)) {
        // The lower of the stored count and the vector's size bounds the loop, so a count that
        // runs ahead of the data cannot index past the end.
        const int32_t n = std::min<int32_t>(PlacemarkCount, static_cast<int32_t>(Placemarks.size()));
        for (int32_t i = 0; i < n; ++i) {
            const Placemark &p = Placemarks[static_cast<size_t>(i)];
            // A Time of 0 means there is none to show, and the name then stands alone even with
            // InfoLabel on.
            const std::string text = p.Time != 0 && Tool(ToolFlags::InfoLabel)
                                         ? FormatHourMinute(p.Time) + " " + p.Name
                                         : p.Name;
            SkipOnError([&] {
                D().DrawSurfaceLabel(Earth, text, p.Latitude, p.Longitude, p.Altitude);
            });
        }
    }
    // Snapshot labels are drawn even when no track is loaded or the time points are off.
    D().DrawSnapshotLabels(FrameBody);
}

void ReleasedAndTracked(State &) {
    if (EmptyStages != 0 && LoadedTrackIndex() == 0) {
        // Slot 0 takes part only when a track is loaded, and the upper bound is inclusive. With
        // ReleasedObjectCount at 2 the indices are 0, 1, 2 with a track and 1, 2 without.
        for (int32_t n = LoadedTrackCount() != 0 ? 0 : 1; n <= ReleasedObjectCount; ++n)
            SkipOnError([&] { D().DrawReleasedObject(n); });
    }
    // Exactly two roles are visited, so TrackingEndStates must hold at least two entries. One
    // without a fix is passed over.
    for (int32_t role = 0; role < 2; ++role)
        if (TrackingEndStates[static_cast<size_t>(role)].HasFix)
            SkipOnError([&] { D().DrawTrackedObject(role); });
}

// Vectors from the vehicle: every line starts at the origin and is given as an offset. The
// environment keeps surface quantities while the vehicle is in a near zone (Proximity), which
// holds below the datum too, where the altitude is negative.
void Vectors(State &s) {
    BodyRecord &b = s.body;
    if (Tool(ToolFlags::Altimeter)) {
        // The altimeter takes the place of the ground projection, which is drawn only while the
        // altimeter tool is off.
        SkipOnError([&] { D().DrawAltimeter(b); });
    } else if (ToolExt(ToolFlagsExt::GroundProjection) && Proximity > 0) {
        BodyRecord &r = BodyByCode(ReferenceBody);
        if (r.Distance > 0) {
            // Scales the offset to the body's centre down to the altitude. With altitude 400 and
            // distance 6,778 in the same unit, f is 0.059 and the line is 400 long, ending at the
            // datum. A negative altitude turns the line away from the centre.
            const double f = r.Altitude / r.Distance;
            D().DrawVector(r.X * f, r.Y * f, r.Z * f, ColorAltitudeProjection);
        }
    }
    // In the Sun's frame the vehicle's own velocity is shown, in any other frame the velocity
    // relative to the body passed in.
    if (ToolExt(ToolFlagsExt::Speed)) {
        if (FrameBody == CodeSun)
            D().DrawVector(ShipVelocityX * TinySize, ShipVelocityY * TinySize,
                           ShipVelocityZ * TinySize, ColorSpeedCenter);
        else
            D().DrawVector(b.RelVX * TinySize, b.RelVY * TinySize, b.RelVZ * TinySize,
                           ColorSpeedCenter);
    }
    if (ToolExt(ToolFlagsExt::GroundSpeed) && b.SurfSpeed > 0)
        D().DrawVector(b.SurfVX * TinySize, b.SurfVY * TinySize, b.SurfVZ * TinySize,
                       ColorSpeedGround);
    if (ToolExt(ToolFlagsExt::NetGravity) &&
        (ReferenceBody == CodeEarth || ReferenceBody == CodeMoon) && Earth.Distance > 0 &&
        Moon.Distance > 0) {
        // Acceleration divided by distance, so multiplying by the offset gives a vector towards
        // the body as long as the acceleration. The centripetal part is taken from the Earth's
        // pull alone: where it equals the gravity, e is 0 and only the Moon's pull remains.
        const double e = (Earth.Gravity - Earth.CentripetalAcceleration) / Earth.Distance;
        const double m = Moon.Gravity / Moon.Distance;
        D().DrawVector(VectorSize * (e * Earth.X + m * Moon.X),
                       VectorSize * (e * Earth.Y + m * Moon.Y),
                       VectorSize * (e * Earth.Z + m * Moon.Z), ColorNetGravity);
    }
    if (ToolExt(ToolFlagsExt::VerticalSpeed) && b.SurfSpeed > 0 && b.Distance > 0) {
        // Up is away from the body's centre, which lies at the body's offset.
        const double f = -10 * TinySize * VerticalSpeed / b.Distance;
        D().DrawVector(b.X * f, b.Y * f, b.Z * f, ColorSpeedVertical);
    }
    if (ToolExt(ToolFlagsExt::MagneticVector))
        SkipOnError([&] { D().DrawMagneticVector(); });
    // Drag points against the airflow vector and lift along its own direction. Both use
    // VectorSize, as net gravity does, rather than the TinySize of the speeds. Without air neither
    // is drawn.
    if (ToolExt(ToolFlagsExt::AirDragLift) && AirDensity > 0) {
        const double drag = VectorSize * DragAcceleration;
        D().DrawVector(-AirflowX * drag, -AirflowY * drag, -AirflowZ * drag, ColorAirDrag);
        const double lift = VectorSize * LiftAcceleration;
        D().DrawVector(LiftDirectionX * lift, LiftDirectionY * lift, LiftDirectionZ * lift,
                       ColorAirLift);
    }
}

void Axes(State &) {
    const double k = BarycentreFraction();
    // The mean of the two centres weighted by BarycentreFraction, which places these axes at the
    // Earth-Moon centre of mass relative to the vehicle.
    D().DrawAxes((1 - k) * Earth.X + k * Moon.X, (1 - k) * Earth.Y + k * Moon.Y,
                 (1 - k) * Earth.Z + k * Moon.Z, 0, ColorAxesLine);
    D().DrawBodyAxes(Earth, false);
    D().DrawBodyAxes(Moon, false);
    D().DrawBodyAxes(Sun, true);
    if (Tool(ToolFlags::Planets))
        for (const Planet &p : kPlanets)
            SkipOnError([&] {
                // The pole flag is off for the Earth, the Moon and these three planets, the same
                // five whose poles LaunchLabels can mark.
                D().DrawBodyAxes(*p.body, !(p.code == CodeMercury || p.code == CodeVenus ||
                                            p.code == CodeMars));
            });
    if (FrameFree) {
        const ScenePoint &c = CameraTarget;
        // A camera target on the surface gets only a labelled point. A free one also gets axes and
        // a projection that takes the Earth's centre as its reference.
        if (FrameOnSurface) {
            D().DrawPointLabel("Camera", c.x, c.y, c.z, GreenDotMarker, false);
        } else {
            D().DrawAxes(c.x, c.y, c.z, 2 * LiftUnit, ColorAxesLine);
            D().DrawPlaneProjection(c.x, c.y, c.z, Earth.X, Earth.Y, Earth.Z,
                                    ColorAltitudePlane);
            D().DrawText3D("Camera", c.x, c.y, c.z, 5, -1, GreenDotMarker, -1);
        }
    }
    D().DrawAxes(0, 0, 0, 0, ColorAxesLine);
}

// List order is drawing order; the numbers are only compared with the first step and never sorted,
// so they must not decrease. Several entries share 9 because no continuation starts between them.
// Depth testing is off throughout except for the vectors and altimeter circles, which may be
// hidden behind the globe unless HiddenLines is on.
const std::vector<ObjectStep> kObjectSteps = {
    {1, "depth off", Always, [](State &) { glDisable(GL_DEPTH_TEST); }},
    {2, "small bodies", Always, SmallBodies},
    {3, "launch and poles", LaunchGate, LaunchLabels},
    {4, "ghosts",
     [](const State &s) {
         // Evaluated just before this step would draw, after step 3 has had its chance to set
         // launchRan in the same pass.
         return !SkipsGhosts(s) &&
                (ToolExt(ToolFlagsExt::TrajectoryPlanets) || SelectedKind(ObjectGhost));
     },
     Ghosts},
    {5, "body labels", [](const State &s) { return !SkipsGhosts(s); }, BodyLabels},
    {6, "moon label",
     [](const State &s) { return !SkipsMoonLabel(s); },
     [](State &) {
         // Set again here because step 5, which also sets it, has a different gate and may have
         // been left out.
         Drawn(ObjectPlanet);
         if (FrameDistance < 1.5e11)
             D().DrawBodyLabel(Moon, Earth, true);
     }},
    {7, "stars and places", Always, StarsAndPlaces},
    {8, "sensor overlays", [](const State &) { return Onboard(); }, SensorOverlays},
    {9, "placemarks and snapshots",
     [](const State &s) { return Vehicle(s) && Tool(ToolFlags::PathSnapshots); }, PointLabels},
    {9, "saved path labels",
     [](const State &s) {
         return Vehicle(s) && Tool(ToolFlags::Path) && Tool(ToolFlags::InfoLabel);
     },
     [](State &) { D().DrawSavedPathLabels(FrameBody); }},
    {9, "released and tracked objects", Vehicle, ReleasedAndTracked},
    {9, "depth on for lines",
     [](const State &s) { return Vehicle(s) && !Tool(ToolFlags::HiddenLines); },
     [](State &) { glEnable(GL_DEPTH_TEST); }},
    {9, "vectors", [](const State &s) { return Vehicle(s) && Tool(ToolFlags::Vectors); },
     Vectors},
    {9, "altimeter circles",
     [](const State &s) { return Vehicle(s) && ToolExt(ToolFlagsExt::AltimeterCircles); },
     [](State &s) { D().DrawAltimeterCircles(s.body); }},
    {9, "depth off", Vehicle, [](State &) { glDisable(GL_DEPTH_TEST); }},
    {9, "compass",
     [](const State &s) {
         return Vehicle(s) &&
                (ToolExt(ToolFlagsExt::Compass) || ToolExt(ToolFlagsExt::CompassGrid));
     },
     [](State &s) { D().DrawCompass(s.body); }},
    {9, "axes", [](const State &s) { return Vehicle(s) && Tool(ToolFlags::Axes); }, Axes},
    {9, "stage label", [](const State &s) { return Vehicle(s) && Tool(ToolFlags::StageInfo); },
     [](State &s) {
         D().DrawSpacecraftLabel(s.body, SpacecraftLabelAir(FrameBody), "0.00");
     }},
    {9, "spacecraft", Vehicle,
     [](State &) {
         D().DrawSpacecraft(ViewHeading.x, ViewHeading.y, ViewHeading.z, Thrust, Throttle);
     }},
    {9, "selection", [](const State &s) { return Vehicle(s) && Selected.Kind != ObjectNone; },
     [](State &s) { D().DrawSelection(s.body); }},
};

} // namespace

const std::vector<ObjectStep> &GlobeObjectSteps() {
    return kObjectSteps;
}

// Each call starts with a fresh state, so launchRan does not carry over from one pass to the next.
// Starting at 2 or 8 leaves out the step that turns depth testing off, and the caller's depth
// state then holds. Overlay draws nothing at all.
void DrawGlobeObjects(ViewData &view, BodyRecord &body, GlobeContinuation from) {
    ObjectPassState state{view, body};
    switch (from) {
    case GlobeContinuation::SecondHalf:
        state.first = 1;
        break;
    case GlobeContinuation::OnboardLabels:
        state.first = 2;
        break;
    case GlobeContinuation::OnboardSensorOverlays:
        state.first = 8;
        break;
    case GlobeContinuation::Overlay:
        return;
    }
    // The gate runs outside SkipOnError and only the drawing inside it, so an exception thrown by
    // a gate leaves the function.
    for (const ObjectStep &step : kObjectSteps)
        if (step.step >= state.first && step.gate(state))
            SkipOnError([&] { step.draw(state); });
}

// Draws the name with its marker when planet labels are on, or the bare marker when they are off.
// The central body is used only for the orbit.
void DrawBodyLabel(const BodyRecord &body, const BodyRecord &central, bool wantPoint) {
    DrawnObject.Index = body.Code;
    // The radius is in kilometres and the camera distance in metres. For a radius of 6,378 the
    // marker appears beyond 6,378,000 m; nearer than that the body gets no marker.
    const bool far = body.EquatorialRadius * 1000 < FrameDistance;
    const bool wantMarker = far && wantPoint;
    bool visible = false, markerVisible = false;
    if ((RenderToolsLabels & LabelFlags::Planets) != 0) {
        visible = IsBodyVisible(body);
    } else if (wantMarker) {
        // The raster position has to be set before IsRasterVisible can judge it.
        RasterAt(body.X, body.Y, body.Z);
        markerVisible = IsRasterVisible();
    }
    // Only the selected body's orbit is drawn here. The Moon's has no distance limit, the others
    // need more than 3e9 m, and an empty DrawOrbit entry is passed over.
    if (Selected.Kind == ObjectPlanet && Selected.Index == body.Code &&
        (RenderToolsExt & ToolFlagsExt::PlanetsOrbits) != 0 &&
        (body.Code == CodeMoon || FrameDistance > 3e9) && FrameFollow != 3 &&
        GlobeDrawerTable.DrawOrbit) {
        // The orbit needs depth testing so the globe can cover it. It must be off again
        // afterwards, since the labels that follow in the pass count on that.
        glEnable(GL_DEPTH_TEST);
        // The orbit drawer only reads the two records.
        GlobeDrawerTable.DrawOrbit(const_cast<BodyRecord &>(body),
                                   const_cast<BodyRecord &>(central), true);
        glDisable(GL_DEPTH_TEST);
    }
    if (visible)
        DrawText3D(BodyName(body.Code), body.X, body.Y, body.Z, 7, -3,
                   wantMarker ? SmallGreenDotMarker : 0, 0);
    else if (markerVisible && SmallGreenDotMarker != 0)
        glCallList(static_cast<GLuint>(SmallGreenDotMarker));
}

void DrawGhostLabel(const BodyRecord &body, const std::array<double, 3> &offset, bool wantPoint) {
    DrawnObject.Index = body.Code;
    // Seconds to days, taken at the end of the mission: a duration of 259,200 s puts the ghost
    // where the body will be 3 days after launch.
    const double days = (MissionDuration + LaunchTime) / 86400;
    double x = 0, y = 0, z = 0;
    BodyPositionAt(body, days, x, y, z);
    // Adds the central body's present offset from the vehicle, which turns the computed position
    // into scene coordinates.
    x += offset[0];
    y += offset[1];
    z += offset[2];
    RasterAt(x, y, z);
    if (IsRasterVisible())
        DrawText3D(GetObjectName(ObjectGhost, body.Code), x, y, z, 7, -3,
                   wantPoint ? SmallGreenDotMarker : 0, 0);
}

} // namespace tarvo
