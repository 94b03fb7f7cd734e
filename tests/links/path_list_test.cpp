// The saved paths in memory on the headless engine: adding the run, selecting by index (the
// wrap) and by time (the nearest snapshot), what a selection restores, deleting, and the four
// clears with their refreshes.
#include "../engine/engine_test_support.h"

#include "common/timespan_format.h"
#include "links/link_hooks.h"
#include "links/path_file.h"
#include "links/path_list.h"
#include "startup/link_settings.h"
#include "state/tracks.h"

namespace tarvo {
namespace {

// Each test starts from a reset run holding one launch snapshot, with an empty path list and hooks
// that write into calls. Comparing calls with an exact list then proves both which refreshes a
// list operation asked for and their order.
class PathListTest : public test::EngineWorld {
protected:
    std::vector<std::string> calls;

    // The hooks go in last, after FullReset, so that redraws from the reset itself do not end up
    // in calls.
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        TakeAt(0); // the launch snapshot of the first step
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = 0;
        SavedPathSelected = false;
        PathFileName.clear();
        LinkMode = 0;
        EngineFrontend.RedrawViews = [this](int32_t first) {
            calls.push_back("redraw " + std::to_string(first));
        };
        EngineFrontend.RefreshDataPanel = [this] { calls.push_back("data"); };
        LinkHooks = LinkHookTable();
        LinkHooks.ClearTracking = [this] { calls.push_back("clear tracking"); };
    }
    // The ClearTracking hook captures this fixture, so the table has to be replaced before the
    // fixture goes away. The lists and their separate counts are emptied together, since the count
    // is not derived from the vector.
    void TearDown() override {
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = -1;
        SavedPathSelected = false;
        LinkHooks = LinkHookTable();
        LinkMode = 0;
        BeginTrack(0);
        EngineWorld::TearDown();
    }
    // Mass is tied to the time, so a restored snapshot can be recognised from either value: one
    // taken at 200 has mass 4800.
    void TakeAt(double t) {
        SimTime = t;
        Mass = 5000 - t;
        EventName = FormatDurationClock(t, false, true, false) + "  Event";
        TakeSnapshot(false, true, false);
    }
    // A loaded track of n points and one placemark.
    void BeginTrack(int32_t n) {
        // With n at 0 this gives the state of a cleared track: empty lists, zero counts, zero
        // index and zero altitude. TearDown uses it that way, and the clear tests check for the
        // same values.
        LoadedTrack.assign(static_cast<size_t>(n), TrackPoint{});
        TrackCount = n;
        TrackLast = TrackIndex = n > 0 ? 1 : 0;
        TrackShown = n > 0 ? 1 : 0;
        ReplayAltitude = n > 0 ? 100 : 0;
        Placemarks.assign(n > 0 ? 1 : 0, Placemark{});
        PlacemarkCount = n > 0 ? 1 : 0;
    }
    // Three paths of the same run, told apart by their names.
    void ThreePaths() {
        // The preset name is stored with each path's setup, so index 0, 1 and 2 can be told apart
        // as A, B and C. Passing false adds without a redraw and leaves calls untouched.
        for (const char *name : {"A", "B", "C"}) {
            Launch.Preset = name;
            AddSavedPath(false);
        }
    }
};

TEST_F(PathListTest, AddingAppendsAndSelectsKeepingTheLiveSnapshots) {
    TakeAt(100);
    SimTime = 130; // later than the last snapshot: the new path ends with the present
    AddSavedPath(false);
    EXPECT_EQ(SavedPathCount, 1);
    EXPECT_EQ(CurrentSavedPath, 0);
    EXPECT_TRUE(SavedPathSelected);
    // The present is added to the stored path and not to the live run. Snapshots at 0 and 100 make
    // two live ones, so the path holds three, and its index 2 carries time 130.
    const int32_t live = SnapshotCount;
    EXPECT_EQ(SavedPaths[0].SnapshotCount, live + 1);
    EXPECT_EQ(SavedPaths[0].Snapshots[static_cast<size_t>(live)].SimTime, 130);
    AddSavedPath(true);
    EXPECT_EQ(SavedPathCount, 2);
    EXPECT_EQ(CurrentSavedPath, 1);
    EXPECT_EQ(SnapshotCount, live);
    EXPECT_EQ(SavedPaths.size(), 2u);
    // Two paths were added but one redraw is logged: the call with true asks for it, the call with
    // false does not.
    EXPECT_EQ(calls, std::vector<std::string>{"redraw -2"});
}

TEST_F(PathListTest, SelectingWrapsAroundTheList) {
    ThreePaths();
    // A relative step past either end comes round to the other, so 0 - 1 gives 2 and 2 + 1 gives
    // 0. An absolute index out of range is not taken modulo the count: 7 goes to the first path,
    // where 7 mod 3 would be 1, and -3 goes to the last.
    struct Case {
        int32_t from, n;
        bool relative;
        int32_t selected;
    } cases[] = {{0, -1, true, 2}, {2, 1, true, 0},  {1, 1, true, 2},
                 {0, 7, false, 0}, {2, 1, false, 1}, {1, -3, false, 2}};
    for (const Case &c : cases) {
        CurrentSavedPath = c.from;
        SelectSavedPath(c.n, c.relative);
        EXPECT_EQ(CurrentSavedPath, c.selected) << c.from << " " << c.n;
        // Checking the preset shows that the setup was loaded too, not just the index moved:
        // selecting 2 must give "C".
        EXPECT_EQ(Launch.Preset, std::string(1, char('A' + c.selected)));
        EXPECT_TRUE(SavedPathSelected);
    }
}

TEST_F(PathListTest, SelectingJumpsToTheSnapshotNearestInTime) {
    TakeAt(100);
    TakeAt(200);
    AddSavedPath(false);
    ASSERT_EQ(SavedPaths[0].SnapshotCount, 3);
    // The snapshots stand at 0, 100 and 200. A time exactly halfway goes to the earlier one, so
    // 150 gives 100 and 50 gives 0, while 160 is nearer to 200. A time past the end, such as 900,
    // takes the last.
    struct Case {
        double now, restored;
    } cases[] = {{160, 200}, {150, 100}, {40, 0}, {50, 0}, {60, 100}, {900, 200}};
    for (const Case &c : cases) {
        SimTime = c.now;
        // No snapshot has mass 1, so the mass check below can pass only if the selection really
        // restored one.
        Mass = 1;
        SelectSavedPath(0, false);
        EXPECT_EQ(SimTime, c.restored) << c.now;
        EXPECT_EQ(Mass, 5000 - c.restored) << c.now;
        EXPECT_EQ(RunState, 0);
    }
}

TEST_F(PathListTest, APathWithoutSnapshotsResetsAndStaysStopped) {
    SavedPath p;
    // StoreRun gives the path a valid setup from the live run. Zeroing the counts afterwards
    // leaves a path that can be loaded but has no snapshot to jump to.
    StoreRun(p);
    p.SnapshotCount = 0;
    p.CurrentSnapshot = 0;
    SavedPaths = {p};
    SavedPathCount = 1;
    // A late time and a running state are set first, so that the zeros expected below must come
    // from the selection.
    SimTime = 300;
    RunState = -1;
    SelectSavedPath(0, false);
    EXPECT_EQ(SimTime, 0);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(EventName, "0s  Launch");
}

TEST_F(PathListTest, SelectingRestoresTheRunAsItWasAdded) {
    MissionFields.SetText("Lat", "10");
    MissionFields.SetRowText("Mass", 1, "9000");
    // The edited fields reach the run through a reset, so each change of setup in this test is
    // followed by one.
    FullReset();
    ASSERT_TRUE(StepUntil([] { return SimTime >= 20; }, 30));
    RunState = 0;
    EventName = "20s  Event";
    // This snapshot is taken at the moment the run stops, so the path's last snapshot has exactly
    // shotTime and shotMass.
    TakeSnapshot(false, true, false);
    const double shotTime = SimTime, shotMass = Mass;
    AddSavedPath(false);
    // A copy, so the expected values stay as they were added whatever the selection does to the
    // list.
    const SavedPath added = SavedPaths[0];

    // Another run from another setup.
    MissionFields.SetText("Lat", "-20");
    MissionFields.SetText("TimeStep", "0.1");
    MissionFields.SetRowText("Mass", 1, "7000");
    FullReset();
    // If the second setup had not taken effect, the comparisons after the selection would pass
    // without anything being restored.
    ASSERT_NE(LaunchLatitude, added.LaunchLatitude);
    // One second past the stop, the snapshot taken there is the nearest, so the selection must
    // land on it.
    SimTime = shotTime + 1;

    SelectSavedPath(0, false);
    EXPECT_EQ(MissionFields.Text("Lat"), "10");
    EXPECT_EQ(MissionFields.RowText("Mass", 1), "9000");
    EXPECT_EQ(Launch.Lat, "10");
    EXPECT_EQ(TimeStep, added.TimeStep);
    EXPECT_EQ(LaunchLatitude, added.LaunchLatitude);
    EXPECT_EQ(LaunchTime, added.LaunchTime);
    EXPECT_EQ(CurveStartAngle, added.StartAngle);
    EXPECT_EQ(AbortStageNumber, added.AbortStage);
    EXPECT_EQ(TargetCount, added.TargetRefCount);
    ASSERT_EQ(StageData.size(), added.StageList.size());
    EXPECT_EQ(StageData.back().FullMass, added.StageList.back().FullMass);
    EXPECT_EQ(SimTime, shotTime);
    EXPECT_EQ(Mass, shotMass);
    // The live run now is the path as it was added, but for where it stands in it.
    SavedPath now;
    StoreRun(now);
    now.CurrentSnapshot = added.CurrentSnapshot;
    now.PointCount = added.PointCount;
    // Comparing the encoded text covers whatever the path file stores without naming each field
    // here.
    EXPECT_EQ(EncodePathFile({now}, 1), EncodePathFile({added}, 1));
}

TEST_F(PathListTest, DeletingLeavesExactlyTheRemainingPaths) {
    ThreePaths();
    // Deleting the middle path moves C down to index 1, so the selection stays at 1. Deleting C,
    // now the last, moves it back to 0, and deleting A leaves -1 for an empty list.
    CurrentSavedPath = 1;
    DeleteSavedPath(false);
    ASSERT_EQ(SavedPaths.size(), 2u);
    EXPECT_EQ(SavedPaths[1].Setup.Preset, "C");
    EXPECT_EQ(CurrentSavedPath, 1);
    DeleteSavedPath(false);
    EXPECT_EQ(CurrentSavedPath, 0);
    DeleteSavedPath(true);
    EXPECT_EQ(SavedPathCount, 0);
    EXPECT_TRUE(SavedPaths.empty());
    EXPECT_EQ(CurrentSavedPath, -1);
    DeleteSavedPath(true); // nothing left: nothing happens
    EXPECT_EQ(calls, std::vector<std::string>{"redraw -2"});

    ThreePaths();
    PathFileName = "Flight1";
    ClearSavedPaths(true);
    EXPECT_EQ(SavedPathCount, 0);
    // Clearing leaves the index at 0, unlike deleting the last path, which leaves -1. It also
    // forgets the file name.
    EXPECT_EQ(CurrentSavedPath, 0);
    EXPECT_EQ(PathFileName, "");
}

TEST_F(PathListTest, ClearsAndTheirRefreshes) {
    // In these cases a clear of a stopped run refreshes the views and the data panel, and one of a
    // running run asks for neither. The KML and full clears at time 0 reset the run instead. With
    // LinkMode 1 the tracking clear skips its hook but still refreshes.
    struct Case {
        const char *what;
        void (*clear)(bool);
        int32_t linkMode;
        double simTime;
        int32_t runState;
        std::vector<std::string> calls;
        bool reset, trackCleared, trackingCleared;
    } cases[] = {
        {"saved, stopped", ClearSavedPaths, 0, 10, 0, {"redraw -2", "data"}, false, false, false},
        {"saved, running", ClearSavedPaths, 0, 10, -1, {}, false, false, false},
        {"KML, later", ClearKmlPaths, 0, 10, 0, {"redraw -2", "data"}, false, true, false},
        {"KML, at time 0", ClearKmlPaths, 0, 0, 0, {}, true, true, false},
        {"tracking",
         ClearTrackingPaths,
         0,
         10,
         0,
         {"clear tracking", "redraw -2", "data"},
         false,
         false,
         true},
        {"tracking while tracking",
         ClearTrackingPaths,
         1,
         10,
         0,
         {"redraw -2", "data"},
         false,
         false,
         false},
        {"all, later",
         ClearAllPaths,
         0,
         10,
         0,
         {"clear tracking", "redraw -2", "data"},
         false,
         true,
         true},
        {"all, at time 0", ClearAllPaths, 0, 0, 0, {"clear tracking"}, true, true, true},
    };
    for (const Case &c : cases) {
        ThreePaths();
        BeginTrack(5);
        LinkMode = c.linkMode;
        SimTime = c.simTime;
        RunState = c.runState;
        // The reset writes its own event name, so this text survives exactly when no reset took
        // place.
        EventName = "marker";
        calls.clear();
        c.clear(true);
        // The reset redraws and refreshes too; only its own mark is looked at.
        if (c.reset) {
            EXPECT_EQ(EventName, "0s  Launch") << c.what;
            // Cutting the log to the expected length drops what the reset added after it. For the
            // full clear at time 0 one entry remains, so the tracking hook must have run before
            // the reset's redraws. A log that is too short is padded with empty strings and fails
            // the comparison.
            calls.resize(c.calls.size());
        } else {
            EXPECT_EQ(EventName, "marker") << c.what;
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(TrackCount == 0, c.trackCleared) << c.what;
        EXPECT_EQ(TrackShown == 0 && PlacemarkCount == 0 && Placemarks.empty() &&
                      LoadedTrack.empty() && TrackIndex == 0 && ReplayAltitude == 0,
                  c.trackCleared)
            << c.what;
        const bool trackingCleared =
            std::find(calls.begin(), calls.end(), "clear tracking") != calls.end();
        EXPECT_EQ(trackingCleared, c.trackingCleared) << c.what;
        // ThreePaths appends, so the list is emptied here for the next case whatever this clear
        // left in it.
        SavedPaths.clear();
        SavedPathCount = 0;
    }
}

} // namespace
} // namespace tarvo
