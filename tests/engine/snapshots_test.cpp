// Snapshot navigation: Page Up and Page Down from the present, bookmarks, overwriting ahead,
// the return point, manual snapshots and what a restore brings back.
#include "engine_test_support.h"

#include "common/timespan_format.h"
#include "engine/event_catalogue.h"

#include <string>

namespace tarvo {
namespace {

using test::EngineWorld;

class SnapshotsTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        log_.clear();
        // Three event snapshots at 10, 20 and 30 s.
        for (int i = 1; i <= 3; ++i)
            TakeAt(10.0 * i, "E" + std::to_string(i));
    }
    void TakeAt(double t, const std::string &text) {
        SimTime = t;
        Mass = 1000 - t; // something the restore must bring back
        EventName = FormatDurationClock(t, false, true, false) + "  " + text;
        TakeSnapshot(false, true, false);
    }
    void MoveOnTo(double t) {
        SimTime = t;
        Mass = 1000 - t;
    }
};

TEST_F(SnapshotsTest, NavigationTable) {
    struct Case {
        const char *what;
        double present;       // SimTime before the key (the present)
        int32_t current;      // CurrentSnapshot before the key
        int32_t step;         // Page Up -1, Page Down +1
        double restoredTime;  // SimTime afterwards
        int32_t currentAfter; // CurrentSnapshot afterwards
        int32_t countAfter;   // SnapshotCount afterwards
    };
    const Case cases[] = {
        {"up while sitting on the last snapshot", 30, 3, -1, 20, 2, 3},
        {"up after moving on: bookmark, then the last", 35, 3, -1, 30, 3, 4},
        {"down at the last snapshot does nothing", 30, 3, +1, 30, 3, 3},
        {"up with nothing before the present", 5, 0, -1, 5, 0, 3},
        {"down from the first", 10, 1, +1, 20, 2, 3},
        {"up ten from the last", 30, 3, -10, 10, 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MoveOnTo(c.present);
        CurrentSnapshot = c.current;
        GotoSnapshot(c.step, true, true);
        EXPECT_DOUBLE_EQ(SimTime, c.restoredTime);
        EXPECT_DOUBLE_EQ(Mass, 1000 - c.restoredTime);
        EXPECT_EQ(CurrentSnapshot, c.currentAfter);
        EXPECT_EQ(SnapshotCount, c.countAfter);
        EXPECT_EQ(RunState, 0);
    }
}

TEST_F(SnapshotsTest, ABookmarkStaysAheadAndIsOverwritten) {
    MoveOnTo(35);
    GotoSnapshot(-1, true, true); // stores 0:35 as a bookmark, back to 30 s
    ASSERT_EQ(SnapshotCount, 4);
    EXPECT_EQ(Snapshots[3].Name, FormatDurationClock(35, false, true, false));
    GotoSnapshot(+1, true, true); // to the bookmark
    EXPECT_DOUBLE_EQ(SimTime, 35);
    EXPECT_EQ(CurrentSnapshot, 3); // still ahead of the present
    // The views keep the name of the last event before the bookmark.
    EXPECT_EQ(EventName, Snapshots[2].Name);
    TakeAt(36, "E4");
    EXPECT_EQ(SnapshotCount, 4);
    EXPECT_EQ(Snapshots[3].Name, FormatDurationClock(36, false, true, false) + "  E4");
    // A bookmark or unnamed snapshot at the end can be removed, an event snapshot not.
    RemoveLastSnapshot();
    EXPECT_EQ(SnapshotCount, 4);
    TakeSnapshotIfLater();
    EXPECT_EQ(SnapshotCount, 4); // not later than the last one
    MoveOnTo(40);
    EXPECT_TRUE(TakeSnapshotIfLater());
    RemoveLastSnapshot();
    EXPECT_EQ(SnapshotCount, 4);
    EXPECT_EQ(CurrentSnapshot, 4);
}

TEST_F(SnapshotsTest, GoingBackAndRunningOnOverwritesAheadAndLandingCutsTheRest) {
    GotoSnapshot(0, false, false); // absolute: the first, 10 s
    EXPECT_EQ(CurrentSnapshot, 1);
    TakeAt(15, "F1");
    EXPECT_EQ(SnapshotCount, 3);
    EXPECT_EQ(Snapshots[1].Name.substr(Snapshots[1].Name.find("  ") + 2), "F1");
    // The end of the flight keeps only the snapshots up to the present (its own included).
    FlightPhase = 1;
    GroundContact = 1;
    OnGround = 0;
    EXPECT_FALSE(GroundContactCheck());
    EXPECT_EQ(SnapshotCount, 3);
    EXPECT_EQ(CurrentSnapshot, 3);
    EXPECT_NE(Snapshots[2].Name.find(" on Earth"), std::string::npos);
}

TEST_F(SnapshotsTest, RestoreBringsBackTheLatchesAndClearsTheStepState) {
    SetUp();
    MoonOrbitArmed = 255;
    TakeAt(40, "before");
    MoonOrbitArmed = 0;
    EngineEvent = 2;
    ShipAccelX = 5;
    DeviationIndex = 50;
    MoveOnTo(50);
    GotoSnapshot(-1, true, false);
    EXPECT_DOUBLE_EQ(SimTime, 40);
    EXPECT_EQ(MoonOrbitArmed, 255);
    EXPECT_EQ(EngineEvent, 0);
    EXPECT_EQ(ShipAccelX, 0);
    EXPECT_EQ(DeviationIndex, 0);
}

TEST_F(SnapshotsTest, ManualSnapshotWritesItsLinesAndItsName) {
    MoveOnTo(65);
    RunState = 0;
    TakeSnapshot(true, true, true);
    EXPECT_EQ(log_.substr(0, log_.find("\r\n")), FormatDuration(65, true, false) + "  Snapshot");
    EXPECT_EQ(Snapshots[size_t(SnapshotCount - 1)].Name, "1:05  Snapshot");
}

TEST_F(SnapshotsTest, StepSnapshotMarksClearsAndReturns) {
    MoveOnTo(35);
    StepSnapshot(false);
    EXPECT_EQ(ReturnPoint, 2);
    StepSnapshot(false);
    EXPECT_EQ(ReturnPoint, -1);
    StepSnapshot(false); // mark again at 30 s
    TakeAt(40, "later");
    MoveOnTo(45);
    StepSnapshot(false); // back to the mark, storing the present first
    EXPECT_DOUBLE_EQ(SimTime, 30);
    EXPECT_EQ(ReturnPoint, 2);
    EXPECT_EQ(SnapshotCount, 5);
}

TEST_F(SnapshotsTest, AnEmptyListDoesNothing) {
    ClearSnapshots();
    MoveOnTo(12);
    GotoSnapshot(-1, true, true);
    EXPECT_DOUBLE_EQ(SimTime, 12);
    EXPECT_FALSE(TakeSnapshotIfLater());
    RemoveLastSnapshot();
    EXPECT_EQ(SnapshotCount, 0);
}

} // namespace
} // namespace tarvo
