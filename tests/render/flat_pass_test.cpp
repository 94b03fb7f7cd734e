// The flat pass as one table of gates: the calls it makes in order under the options, with
// every drawer replaced by a recorder.
#include "../scene/earth_scene.h"
#include "render_gl.h"
#include "scene_fixture.h"

#include "common/calendar.h"
#include "engine/catalogue_refs.h"
#include "frame/flat_pass.h"
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/named_colours.h"
#include "startup/satellites.h"
#include "startup/stations.h"
#include "state/paths.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/bodies.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// SetUp replaces the drawers in the global table with lambdas that append a name to calls, so
// DrawFlatPass leaves a readable list of what it would have drawn. A test sets the global options,
// calls Run and then compares the returned list or asks Has. The lambdas hold a pointer to the
// fixture, so TearDown must put the default drawers back before the fixture goes away.
class FlatPass : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        FlatDrawers &d = FlatDrawerTable;
        d.SetLight = [this](double, double, double, double, double) { calls.push_back("light"); };
        // The step goes into the recorded name, so a test that compares the name also checks the
        // argument.
        d.DrawFlatMap = [this](BodyRecord &, int32_t step, int32_t) {
            calls.push_back("map " + std::to_string(step));
        };
        d.DrawFlatGrid = [this](BodyRecord &) { calls.push_back("grid"); };
        d.DrawAtmosphereLayersFlat = [this] { calls.push_back("atmosphere"); };
        d.DrawBoundariesFlat = [this] { calls.push_back("boundaries"); };
        d.DrawAirspacesFlat = [this] { calls.push_back("airspaces"); };
        d.DrawTrackFlat = [this](int32_t, bool curtain) {
            calls.push_back(curtain ? "track with curtain" : "track");
        };
        d.DrawPathFlat = [this] { calls.push_back("path"); };
        d.DrawText3D = [this](const std::string &text, double, double, double, int32_t dx,
                              int32_t dy, int32_t marker, int32_t mode) {
            calls.push_back("text " + text);
            // Checked on each text the pass draws, so all its labels must share this offset,
            // marker and mode.
            EXPECT_EQ(dx, 7);
            EXPECT_EQ(dy, -3);
            EXPECT_EQ(marker, GreenDotMarker);
            EXPECT_EQ(mode, -1);
        };
        d.DrawCitiesFlat = [this] { calls.push_back("cities"); };
        d.DrawLocationsFlat = [this](bool labels) {
            calls.push_back(labels ? "locations labelled" : "locations");
            // The pass must set the pick kind before it calls this drawer, and the kind is
            // therefore checked during the call and not afterwards.
            EXPECT_EQ(DrawnObject.Kind, ObjectLocation);
        };
        d.DrawLocationFlat = [this](const PlaceRecord &p, bool) {
            calls.push_back("location " + p.Name);
        };
        d.DrawTargetLinkFlat = [this](const PlaceRecord &p, bool) {
            calls.push_back("link " + p.Name);
        };
        d.DrawRadioStationsFlat = [this](bool) { calls.push_back("stations"); };
        d.DrawRadioStationFlat = [this](const PlaceRecord &p, bool) {
            calls.push_back("station " + p.Name);
        };
        d.DrawSatellitesFlat = [this](bool, bool) { calls.push_back("satellites"); };
        d.DrawSatelliteFlat = [this](const SatelliteRecord &s, bool, bool, bool) {
            calls.push_back("satellite " + s.Name);
        };
        d.DrawSnapshotFlat = [this](const Snapshot &, LabelOffset) { calls.push_back("snapshot"); };
        d.DrawCompassFlat = [this] { calls.push_back("compass"); };
        d.DrawTrackedObjectFlat = [this](int32_t role) {
            calls.push_back("tracked " + std::to_string(role));
        };
        d.DrawSpacecraftFlat = [this](double, double) { calls.push_back("spacecraft"); };
        d.DrawSelectionMarker = [this] { calls.push_back("selection"); };
        // A known radius makes the distance gates that are counted in Earth radii predictable.
        Earth.EquatorialRadius = 6378137;
        // The options start with all flags off, so a test opens just the gates it names.
        RenderTools = RenderToolsExt = RenderToolsLabels = Layers = 0;
        // About 1.6 Earth radii, near enough to keep the distance gates open unless a case moves
        // the camera away.
        FrameDistance = 1e7;
        Selected = {};
        // Targets count from index 1 and entry 0 is a spare, so the list is one longer than
        // TargetCount even when there are no targets.
        TargetList.assign(1, {});
        TargetCount = 0;
        MissionTarget = 0;
        // Two snapshots, so a pass that draws them records the call twice.
        Snapshots.assign(2, Snapshot{});
        SnapshotCount = 2;
    }
    // Also runs when SetUp skipped the test. That works because the saved options and the Earth
    // copy are taken when the fixture is constructed, not in SetUp.
    void TearDown() override {
        FlatDrawerTable = DefaultFlatDrawers();
        RenderTools = saved[0], RenderToolsExt = saved[1], RenderToolsLabels = saved[2];
        Layers = saved[3];
        Earth = earth;
        Selected = {};
        RenderHooks = {};
        // Each list is emptied together with its count; a count left behind would promise later
        // tests entries that are gone.
        Locations.clear();
        LocationCount = 0;
        Stations.clear();
        StationCount = 0;
        Snapshots.clear();
        SnapshotCount = 0;
        TargetList.clear();
        TargetCount = 0;
        MissionTarget = 0;
        Placemarks.clear();
        PlacemarkCount = 0;
    }
    std::vector<std::string> Run() {
        // Starts from an empty list, so Has answers for the latest run and not for earlier ones.
        calls.clear();
        DrawFlatPass(MainView);
        return calls;
    }
    bool Has(const std::string &call) {
        // Matches the whole name: "text Start" is not found when the recorded text has a time
        // before the name.
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> calls;
    // Default member initializers run at construction, so these hold the values from before SetUp
    // changes them.
    const int32_t saved[4] = {RenderTools, RenderToolsExt, RenderToolsLabels, Layers};
    const BodyRecord earth = Earth;
};

TEST_F(FlatPass, EverythingOnInItsOrder) {
    RenderTools = ToolFlags::Grid | ToolFlags::Atmosphere | ToolFlags::Airways | ToolFlags::Path |
                  ToolFlags::PathSnapshots | ToolFlags::Launch | ToolFlags::Locations |
                  ToolFlags::Stations | ToolFlags::Satellites;
    RenderToolsExt = ToolFlagsExt::Boundaries | ToolFlagsExt::Compass;
    Layers = MapFlags::Places;
    // The selected city is what brings the selection marker at the end of the list.
    Selected = {ObjectCity, 0};
    // A fix for role 1 alone, so exactly one tracked object may be recorded.
    RenderHooks.TrackingFix = [](int32_t role, double &, double &, double &) { return role == 1; };
    // The three pole texts are here because the locations are drawn without labels. Comparing
    // whole lists catches a wrong order as well as a missing, extra or repeated call.
    const std::vector<std::string> expected = {"light",
                                               "map 90",
                                               "grid",
                                               "atmosphere",
                                               "boundaries",
                                               "airspaces",
                                               "track with curtain",
                                               "path",
                                               "text Launch",
                                               "text S",
                                               "text N",
                                               "text 0",
                                               "cities",
                                               "locations",
                                               "stations",
                                               "satellites",
                                               "snapshot",
                                               "snapshot",
                                               "compass",
                                               "tracked 1",
                                               "spacecraft",
                                               "selection"};
    EXPECT_EQ(Run(), expected);
    // The pick kind set for the locations must not be left standing after the pass.
    EXPECT_EQ(DrawnObject.Kind, 0);
}

// Table of gates, each with the options that open or close it.
TEST_F(FlatPass, Gates) {
    // The same radius as in SetUp. The grid gate lies at 47 radii, about 2.998e8, and the two grid
    // cases sit a tenth of a radius to either side of it.
    const double a = 6378137;
    // Each row sets the options, runs the pass once and asks whether one call was made. The pole
    // texts need the launch flag, vanish while the locations are labelled and come back once there
    // are mission targets. Snapshots follow their own flag, whether or not the path is drawn.
    struct Case {
        const char *what;
        int32_t tools, labels;
        double distance;
        ObjectRef selected;
        int32_t targets;
        const char *call;
        bool drawn;
    } cases[] = {
        {"grid within 47 radii", ToolFlags::Grid, 0, 46.9 * a, {}, 0, "grid", true},
        {"no grid beyond", ToolFlags::Grid, 0, 47.1 * a, {}, 0, "grid", false},
        {"poles with locations unlabelled",
         ToolFlags::Launch | ToolFlags::Locations,
         0,
         1e7,
         {},
         0,
         "text S",
         true},
        {"no poles while locations are labelled",
         ToolFlags::Launch | ToolFlags::Locations,
         LabelFlags::Locations,
         1e7,
         {},
         0,
         "text N",
         false},
        {"poles again with mission targets",
         ToolFlags::Launch | ToolFlags::Locations,
         LabelFlags::Locations,
         1e7,
         {},
         1,
         "text N",
         true},
        {"launch label far away", ToolFlags::Launch, 0, 3.1e8, {}, 0, "text Launch", false},
        {"path off: no track",
         ToolFlags::PathSnapshots,
         0,
         1e7,
         {},
         0,
         "track with curtain",
         false},
        {"path off: no path", ToolFlags::PathSnapshots, 0, 1e7, {}, 0, "path", false},
        {"path off: snapshots", ToolFlags::PathSnapshots, 0, 1e7, {}, 0, "snapshot", true},
        {"path without its second box", ToolFlags::Path, 0, 1e7, {}, 0, "snapshot", false},
        {"selected city, locations off", 0, 0, 1e7, {ObjectCity, 3}, 0, "cities", true},
        {"no city selected", 0, 0, 1e7, {}, 0, "cities", false},
        {"selected airport", 0, 0, 1e7, {ObjectAirport, 0}, 0, "airspaces", true},
        {"stations far away", ToolFlags::Stations, 0, 3.1e8, {}, 0, "stations", false},
        {"no selection marker", 0, 0, 1e7, {}, 0, "selection", false},
    };
    for (const Case &c : cases) {
        RenderTools = c.tools;
        RenderToolsLabels = c.labels;
        FrameDistance = c.distance;
        Selected = c.selected;
        TargetCount = c.targets;
        // One entry more than the targets, for the spare entry 0: one target gives a list of two.
        TargetList.assign(size_t(c.targets) + 1, {});
        Run();
        EXPECT_EQ(Has(c.call), c.drawn) << c.what;
        // Holds for all rows, not just those that ask about the label: with the launch flag on and
        // a distance of at most 3e8, the launch label must be there.
        EXPECT_TRUE(Has("text Launch") || !(c.tools & ToolFlags::Launch) || c.distance > 3e8);
        EXPECT_FALSE(Has("text Balloon"));
    }
}

// Placemarks of a loaded track: with "Extra information" and a time the hours and minutes go
// before the name.
TEST_F(FlatPass, PlacemarksWithTheirTimes) {
    RenderTools = ToolFlags::PathSnapshots | ToolFlags::TimePoints | ToolFlags::InfoLabel;
    // Placemarks need a loaded track: any count above zero opens the gate here, and the last run
    // sets it to zero to close it again.
    RenderHooks.TrackCount = [] { return 5; };
    // 43200 + 2040 = 45240 seconds, that is 12:34.
    const double t = 3600.0 * 12 + 34 * 60;
    // A time of zero means no time, so "Peak" keeps its bare name even with the extra information
    // on. The third entry lies past PlacemarkCount and must not be drawn although the list holds
    // it.
    Placemarks = {{0, 0, 0, t, "Start"}, {0, 0, 0, 0, "Peak"}, {0, 0, 0, 0, "Beyond the count"}};
    PlacemarkCount = 2;
    Run();
    EXPECT_FALSE(Has("text Beyond the count"));
    // The expected text is built with FormatHourMinute itself, so this checks where the time goes
    // and not how it is written.
    EXPECT_TRUE(Has("text " + FormatHourMinute(t) + " Start"));
    EXPECT_TRUE(Has("text Peak"));
    // With the flag off the name stands alone, even for a placemark that has a time.
    RenderTools &= ~ToolFlags::InfoLabel;
    Run();
    EXPECT_TRUE(Has("text Start"));
    RenderHooks.TrackCount = [] { return 0; };
    Run();
    EXPECT_FALSE(Has("text Start"));
}

// The loaded track with its curtain (latitude 0.2) and the flight path (latitude 0.5), drawn by
// the pass, both cross the date line: the rows through them stay dark across the middle of the
// map while their stretches near ±180° are drawn.
TEST_F(FlatPass, TrackAndPathAcrossTheDateLineLeaveNoLineAcrossTheMap) {
    // Just these two drawers are real; the map, the grid and the others still record without
    // drawing, so the background stays black and any lit pixel belongs to a line.
    const FlatDrawers real = DefaultFlatDrawers();
    FlatDrawerTable.DrawTrackFlat = real.DrawTrackFlat;
    FlatDrawerTable.DrawPathFlat = real.DrawPathFlat;
    int32_t *colours[] = {&ColorPathKML, &ColorPathKMLLine, &ColorPathKMLPlane,
                          &ColorPathFlatBehind, &ColorPathFlatAhead};
    std::vector<int32_t> kept;
    // Stores the old colour and then paints it white, so the brightness checks below do not depend
    // on the configured colours. The order of the array matters for putting them back.
    for (int32_t *c : colours)
        kept.push_back(*c), *c = int32_t(0xFFFFFFFFu);
    test::SavedOptions saved;
    TerrainMode = 0;
    test::SetShape(Earth, 6378137, 6356752.3);
    // d turns degrees into radians. The path's latitude of 0.5 radians is about 28.6 degrees, well
    // apart from the track at 0.2.
    const double d = 3.141592653589793 / 180, pathLatitude = 0.5;
    // The vehicle stands at -160 degrees, beyond the last path point at -170, so the closing
    // stretch runs on eastwards and does not cross the date line again.
    test::PlaceVehicleAbove(Earth, pathLatitude / d, -160, 0); // the path ends at the vehicle
    const std::vector<PathPoint> keptPath = SavedPathPoints;
    const int32_t keptIndex = SavedPathIndex, keptEnd = SavedPathEnd;
    SavedPathPoints.clear();
    for (double lon : {170.0, 179.0, -179.0, -170.0}) {
        double x = 0, y = 0, z = 0;
        GeodeticToCartesian2(Earth, pathLatitude, lon * d, 0, x, y, z);
        PathPoint p{};
        // The position is negated because a path point stores the vector from itself to Earth, not
        // from Earth to itself.
        p.EarthX = -x, p.EarthY = -y, p.EarthZ = -z;
        p.BodyCode = CodeEarth;
        SavedPathPoints.push_back(p);
    }
    // Both markers equal the number of points stored above and have to change with it.
    SavedPathIndex = SavedPathEnd = 4;
    LoadedTrack = {{0.2, 170 * d, 1, 0}, {0.2, 179 * d, 1, 0}, {0.2, -179 * d, 1, 0},
                   {0.2, -170 * d, 1, 0}};
    // Must match the four entries of LoadedTrack.
    RenderHooks.TrackCount = [] { return 4; };
    RenderTools = ToolFlags::Path;
    // Slightly more than pi, so longitudes of ±180 degrees fall just inside the window.
    const double half = 3.2;
    test::SetOrthoScene(half);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Run();
    // The pixels are read from the back buffer, so the drawing has to be complete first.
    glFinish();
    for (double latitude : {0.2, pathLatitude}) {
        const int row = int(test::Pixel(half, 0, latitude)[1]);
        int lit = 0;
        // The points of each line share one latitude, so a segment wrongly joined across the map
        // would run along this very row. The 40 pixels at either edge are left out because the
        // proper stretches lie there, and two rows above and below allow for rounding.
        for (int x = 40; x < test::kWindowSize - 40; ++x)
            for (int dy = -2; dy <= 2; ++dy) {
                const auto p = test::BackPixel(x, row + dy);
                lit += p[0] + p[1] + p[2] > 30;
            }
        EXPECT_EQ(lit, 0) << latitude;
        int ends = 0;
        for (double lon : {175 * d, -175 * d}) {
            const auto at = test::Pixel(half, lon, latitude);
            for (int dy = -2; dy <= 2; ++dy)
                ends += test::BackPixel(int(at[0]), int(at[1]) + dy)[0] > 100;
        }
        // At least two of the ten samples around ±175 degrees must be bright. Without this, a pass
        // that drew no lines at all would satisfy the dark-row check.
        EXPECT_GT(ends, 1) << latitude;
    }
    for (size_t i = 0; i < kept.size(); ++i)
        *colours[i] = kept[i];
    // TearDown does not touch the loaded track or the saved path, so they are put back here.
    LoadedTrack.clear();
    SavedPathPoints = keptPath, SavedPathIndex = keptIndex, SavedPathEnd = keptEnd;
}

// The ground target and the selected place by their lists; entries outside a list draw nothing
// and the rest of the pass goes on.
TEST_F(FlatPass, TargetsAndSelectionsByTheirLists) {
    Locations = {PlaceRecord{0, 0, 0, 0, 5, "Home"}};
    LocationCount = 1;
    Stations = {PlaceRecord{0, 0, 0, 0, 0, "Alpha"}, PlaceRecord{0, 0, 0, 0, 0, "Beta"}};
    StationCount = 2;
    // A target of -1 takes the first row of the target list, whose entry gives an index and a
    // kind: {0, 8} leads to "Home". With no rows, -2 leads to the second station, "Beta". A target
    // of -5, location 7 of one and station 2 of two lie past the ends and must draw nothing.
    struct Case {
        int32_t missionTarget;
        std::vector<TargetEntry> rows;
        ObjectRef selected;
        std::vector<std::string> drawn;
    } cases[] = {
        {-1, {{0, 8}}, {}, {"link Home"}},
        {-2, {}, {}, {"link Beta"}},
        {-5, {{0, 8}}, {}, {}},
        {-1, {{7, 8}}, {}, {}},
        {0, {}, {ObjectLocation, 0}, {"location Home"}},
        {0, {}, {ObjectStation, 1}, {"station Beta"}},
        {0, {}, {ObjectStation, 2}, {}},
        {0, {}, {ObjectSatellite, 0}, {}},
    };
    for (const Case &c : cases) {
        MissionTarget = c.missionTarget;
        TargetList.assign(1, {});
        // The rows go behind the spare entry 0, and TargetCount leaves that entry out.
        TargetList.insert(TargetList.end(), c.rows.begin(), c.rows.end());
        TargetCount = int32_t(c.rows.size());
        Selected = c.selected;
        std::vector<std::string> got;
        // Keeps the calls for single objects. The trailing space in "location ", "station " and
        // "satellite " shuts out the group calls such as "stations".
        for (const std::string &call : Run())
            if (call.rfind("link", 0) == 0 || call.rfind("location ", 0) == 0 ||
                call.rfind("station ", 0) == 0 || call.rfind("satellite ", 0) == 0)
                got.push_back(call);
        EXPECT_EQ(got, c.drawn) << c.missionTarget;
        // Drawn late in the pass, so its presence shows that a bad index did not end the pass
        // early.
        EXPECT_TRUE(Has("spacecraft"));
    }
}

// The main view's frame runs this pass for a flat view and only then.
TEST(FlatFrame, EnteredForAFlatViewOnly) {
    test::MainViewGL gl{160, 120};
    ASSERT_TRUE(gl.ok());
    test::SceneFixture scene;
    scene.Load();
    const FlatDrawers saved = FlatDrawerTable;
    bool mapped = false;
    FlatDrawerTable.DrawFlatMap = [&](BodyRecord &body, int32_t, int32_t) {
        // Compares addresses: the pass must hand on the global Earth itself, not a copy of it.
        mapped = &body == &Earth;
    };
    for (uint8_t flat : {uint8_t(0), uint8_t(255)}) {
        MainView.Flat = flat;
        // Reset in each round, so a draw from an earlier one cannot count for this one.
        mapped = false;
        RedrawViews(-2);
        EXPECT_EQ(mapped, flat != 0);
    }
    MainView.Flat = 0;
    // The recorder refers to local variables, so it must leave the global table before the test
    // returns.
    FlatDrawerTable = saved;
}

// Every flat drawer for real with all its options on, empty catalogues and selections and
// targets past the ends of their lists: the frame is drawn, nothing crashes (run under
// AddressSanitizer), and the pick kind is back to none.
TEST(FlatFrame, EverythingOnWithEmptyListsAndBadIndices) {
    test::MainViewGL gl{160, 120};
    ASSERT_TRUE(gl.ok());
    test::SceneFixture scene;
    scene.Load();
    test::SavedOptions saved;
    // -1 sets all bits, so every flag is on, including the label options.
    RenderTools = -1;
    RenderToolsExt = -1;
    RenderToolsLabels = -1;
    Layers = -1;
    // The lists are emptied while their counts claim entries, here and below for stations,
    // satellites, snapshots and placemarks. A drawer that trusted the count would index an empty
    // vector.
    Locations.clear(), LocationCount = 3;
    Stations.clear(), StationCount = 2;
    Satellites.clear(), SatelliteCount = 4;
    // Kept by hand because the test changes these ranges and restores them at its end.
    const int32_t ranges[4] = {StationFirst, StationLast, SatelliteFirst, SatelliteLast};
    StationFirst = 0, StationLast = 1, SatelliteFirst = 0, SatelliteLast = 3;
    Snapshots.clear(), SnapshotCount = 5;
    Placemarks.clear(), PlacemarkCount = 2;
    RenderHooks.TrackCount = [] { return 7; };
    TargetList.assign(3, {});
    // Index 9 into the emptied locations, and below it index 4 into the emptied stations. Targets
    // -1 and -2 reach these two rows.
    TargetList[1] = {9, ObjectLocation};
    TargetList[2] = {4, ObjectStation};
    TargetCount = 2;
    MainView.Flat = 255;
    for (int32_t kind : {ObjectSatellite, ObjectStation, ObjectLocation, ObjectAirspace,
                         ObjectAirport, ObjectSeaport, ObjectCity}) {
        // Seven kinds with two targets each make 14 frames, so each bad selection is combined with
        // both bad targets.
        for (int32_t target : {-1, -2}) {
            Selected = {kind, 6};
            MissionTarget = target;
            RedrawViews(-2);
            EXPECT_EQ(DrawnObject.Kind, 0) << kind;
        }
    }
    MainView.Flat = 0;
    RenderHooks = {};
    // The counts return to zero to agree with the empty lists before another test draws.
    LocationCount = StationCount = SatelliteCount = SnapshotCount = PlacemarkCount = 0;
    StationFirst = ranges[0], StationLast = ranges[1];
    SatelliteFirst = ranges[2], SatelliteLast = ranges[3];
    TargetList.clear(), TargetCount = 0, MissionTarget = 0;
}

} // namespace
} // namespace tarvo
