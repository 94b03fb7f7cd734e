// Flights far longer than the recorded path holds: the path thins its oldest points and keeps
// the rhythm of the periodic snapshots, and a flight of years at the highest time scale keeps
// the path and the snapshots within their bounds.
#include "engine_test_support.h"

#include "common/calendar.h"

#include <cstdint>
#include <limits>

namespace tarvo {
namespace {

using test::EngineWorld;

class LongFlight : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        savedPath_ = {PathPointsTime, SnapPointsTime};
        savedScale_ = TimeScale;
        PathPointsTime = 30;
        SnapPointsTime = 21600;
        FullReset();
    }
    void TearDown() override {
        PathPointsTime = savedPath_[0];
        SnapPointsTime = savedPath_[1];
        TimeScale = savedScale_;
        RunClock = test::FakeClock::Read;
        SimTime = 0;
        FullReset();
        // The reset keeps the room of a million points and ten thousand snapshots.
        SavedPathPoints.shrink_to_fit();
        Snapshots.shrink_to_fit();
        EngineWorld::TearDown();
    }
    // Records a point at every PathPointsTime from the next point's time, count points.
    static void RecordPoints(int64_t count) {
        for (int64_t k = 0; k < count; ++k) {
            SimTime = double(NextPathPointTime);
            RecordPathPoint();
        }
    }
    // The path's times rise, it starts at the launch, and the newest points keep the full
    // spacing; the oldest spacing found is returned.
    static double CheckPath() {
        EXPECT_GT(SavedPathEnd, 0);
        EXPECT_LE(SavedPathEnd, kPathPointsBound);
        EXPECT_LE(SavedPathPoints.size(), size_t(kPathPointsBound) + 1000);
        if (SavedPathEnd < 2)
            return 0;
        EXPECT_DOUBLE_EQ(SavedPathPoints[0].Time, 0);
        for (int32_t i = 1; i < SavedPathEnd; ++i)
            if (!(SavedPathPoints[size_t(i)].Time > SavedPathPoints[size_t(i - 1)].Time)) {
                ADD_FAILURE() << "time falls at point " << i;
                break;
            }
        const PathPoint &last = SavedPathPoints[size_t(SavedPathEnd - 1)];
        const PathPoint &before = SavedPathPoints[size_t(SavedPathEnd - 2)];
        EXPECT_NEAR(last.Time - before.Time, PathPointsTime, 1);
        return SavedPathPoints[1].Time - SavedPathPoints[0].Time;
    }

    std::array<int32_t, 2> savedPath_{};
    double savedScale_ = 10;
};

TEST_F(LongFlight, PastItsBoundThePathThinsItsOldestPointsAndKeepsTheSnapshotRhythm) {
    const int32_t snapshotsBefore = SnapshotCount;
    // Three bounds' worth of points: the path thins several times.
    const int64_t points = 3 * int64_t(kPathPointsBound);
    RecordPoints(points);
    EXPECT_GE(SavedPathEnd, kPathPointsBound / 2);
    EXPECT_GT(CheckPath(), 2 * PathPointsTime); // thinned more than once
    EXPECT_EQ(SavedPathIndex, SavedPathEnd);
    EXPECT_DOUBLE_EQ(SavedPathPoints[size_t(SavedPathEnd - 1)].Time,
                     double(points - 1) * PathPointsTime);
    // One periodic snapshot at every 720th point, as if nothing had been thinned.
    const int64_t every = SnapPointsTime / PathPointsTime;
    ASSERT_EQ(SnapshotCount - snapshotsBefore, int32_t((points - 1) / every));
    for (int32_t i = snapshotsBefore; i < SnapshotCount; ++i) {
        const double expected = double(i - snapshotsBefore + 1) * SnapPointsTime;
        if (Snapshots[size_t(i)].SimTime != expected) {
            ADD_FAILURE() << "snapshot " << i << " at " << Snapshots[size_t(i)].SimTime;
            break;
        }
    }
}

TEST_F(LongFlight, ThePathAheadOfTheIndexMovesDownWithIt) {
    // A longer path than the bound, as a saved path brings it, restored to a point past the
    // bound: the next point thins, and the points ahead follow the index.
    const int32_t end = kPathPointsBound + kPathPointsBound / 5;
    SavedPathPoints.assign(size_t(end), PathPoint{});
    for (int32_t i = 0; i < end; ++i)
        SavedPathPoints[size_t(i)].Time = double(i) * PathPointsTime;
    SavedPathEnd = end;
    SavedPathIndex = kPathPointsBound + 10;
    NextPathPointTime = int64_t(SavedPathPoints[size_t(SavedPathIndex)].Time);
    const double next = SavedPathPoints[size_t(SavedPathIndex + 1)].Time;
    RecordPoints(1);
    const int32_t removed = kPathPointsBound + 10 + 1 - SavedPathIndex;
    EXPECT_GT(removed, 0);
    EXPECT_EQ(SavedPathEnd, end - removed);
    EXPECT_DOUBLE_EQ(SavedPathPoints[size_t(SavedPathIndex)].Time, next);
    EXPECT_DOUBLE_EQ(SavedPathPoints[size_t(SavedPathEnd - 1)].Time,
                     double(end - 1) * PathPointsTime);
    CheckPath();
}

TEST_F(LongFlight, PastTheirBoundSnapshotsThinTheOldestHalfKeepingTheReturnPoint) {
    ClearSnapshots();
    SimTime = 1;
    TakeSnapshot(false, false, false);
    ReturnPoint = 1; // an odd index, which the thinning would otherwise drop
    for (int32_t i = 1; i < 2 * kSnapshotsBound; ++i) {
        SimTime = i + 1;
        TakeSnapshot(false, false, false);
    }
    EXPECT_LE(SnapshotCount, kSnapshotsBound);
    EXPECT_LE(Snapshots.size(), size_t(kSnapshotsBound) + 100);
    EXPECT_EQ(CurrentSnapshot, SnapshotCount);
    EXPECT_DOUBLE_EQ(Snapshots[0].SimTime, 1);
    EXPECT_DOUBLE_EQ(Snapshots[size_t(SnapshotCount - 1)].SimTime, 2 * kSnapshotsBound);
    ASSERT_GE(ReturnPoint, 0);
    EXPECT_DOUBLE_EQ(Snapshots[size_t(ReturnPoint)].SimTime, 2);
    for (int32_t i = 1; i < SnapshotCount; ++i)
        if (!(Snapshots[size_t(i)].SimTime > Snapshots[size_t(i - 1)].SimTime)) {
            ADD_FAILURE() << "time falls at snapshot " << i;
            break;
        }
    // The newest half is whole.
    EXPECT_DOUBLE_EQ(Snapshots[size_t(SnapshotCount - 2)].SimTime, 2 * kSnapshotsBound - 1);
    ReturnPoint = -1;
}

TEST_F(LongFlight, PathPointsGoOnPastSixtyEightYears) {
    // 2^31 s is 68 years: the next point's time must not wrap.
    SimTime = 2.2e9;
    RecordPathPoint();
    ASSERT_EQ(SavedPathEnd, 1);
    EXPECT_EQ(NextPathPointTime, int64_t(2.2e9) + PathPointsTime);
    SimTime += 1;
    RecordPathPoint();
    EXPECT_EQ(SavedPathEnd, 1); // not due for another 29 s
    SimTime = double(NextPathPointTime);
    RecordPathPoint();
    EXPECT_EQ(SavedPathEnd, 2);
}

TEST_F(LongFlight, TenYearsAtTheHighestTimeScaleKeepThePathAndTheSnapshotsBounded) {
    // Up to the orbit step by step, then the largest step, as the step keys would set it.
    ASSERT_TRUE(StepUntil([] { return FlightPhase >= 3; }, 3600));
    ASSERT_TRUE(SetTimeStep(10));
    RunState = 0;
    // The real clock: the frames plan their steps by the step rate they measure.
    RunClock = Clock;
    TimeScale = 1e9;
    const double years = 10 * 365.25 * 86400;
    const double deadline = Clock() + 300; // a run that never stops fails instead of hanging
    int32_t mostSnapshots = 0;
    bool stopped = false;
    onFrame_ = [&] {
        mostSnapshots = std::max(mostSnapshots, SnapshotCount);
        if (!stopped && (SimTime >= years || Clock() > deadline)) {
            stopped = true;
            tarvo::Run(RunPlayPause);
        }
    };
    tarvo::Run(RunPlayPause);
    ASSERT_GE(FlightPhase, 0) << EventName;
    EXPECT_GE(SimTime, years);
    // Many frames, each a bearable share of the flight, not one of a billion steps.
    EXPECT_GT(frames_, 10);
    CheckPath();
    EXPECT_LE(mostSnapshots, kSnapshotsBound);
    EXPECT_LE(Snapshots.size(), size_t(kSnapshotsBound) + 100);
}

} // namespace
} // namespace tarvo
