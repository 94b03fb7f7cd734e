// The run loop: commands and run states, steps per frame, the order of work in a step, the
// whole-second work, path points and automatic snapshots, the end of a flight, the time
// controls and the real-time speed.
#include "engine_test_support.h"

#include "common/errors.h"
#include "engine/event_catalogue.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::EngineWorld;
using test::FakeClock;

// ---- Steps per frame.

TEST(RunLoopStepsDue, TimeScaleGivesStepsPerFrame) {
    struct Case {
        double scale;
        double scaleAfter; // the frame head's limit
        int stepsPerFrame; // scales of 1 and more
        int framesPerStep; // scales below 1
    };
    const Case cases[] = {
        {2.5, 2.5, 2, 0}, {3.5, 3.5, 4, 0}, {2e9, 1e9, 1000000000, 0}, {1, 1, 1, 0},
        {0.3, 0.3, 0, 3}, {0.4, 0.4, 0, 3}, {0.01, 0.01, 0, 100},      {0.005, 0.01, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        TimeScale = c.scale;
        StepsDue = 0;
        RunState = -1;
        std::vector<int> stepFrames;
        for (int frame = 1; frame <= 300; ++frame) {
            TakeStepsDue();
            if (StepsDue > 0) {
                if (c.stepsPerFrame > 0) {
                    ASSERT_EQ(StepsDue, c.stepsPerFrame);
                }
                stepFrames.push_back(frame);
                StepsDue = 0; // the loop counts the due steps down to 0
            }
        }
        EXPECT_EQ(TimeScale, c.scaleAfter);
        if (c.framesPerStep > 0) {
            // Starting from 0 the first step comes at frame N, then every N frames.
            ASSERT_EQ(stepFrames.size(), size_t(300 / c.framesPerStep));
            for (size_t i = 0; i < stepFrames.size(); ++i)
                EXPECT_EQ(stepFrames[i], int(i + 1) * c.framesPerStep);
        } else {
            EXPECT_EQ(stepFrames.size(), 300u);
        }
    }
    RunState = 0;
}

TEST(RunLoopStepsDue, PendingSingleStepIsOneStepThenStopped) {
    TimeScale = 1000;
    RunState = 7;
    TakeStepsDue();
    EXPECT_EQ(StepsDue, 1);
    EXPECT_EQ(RunState, 0);
}

// ---- Setters and time controls.

TEST(RunLoopTimeControls, SettersRefuseValuesThatCannotStep) {
    TimeStep = 0.05;
    TimeScale = 10;
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 0.0, -1.0}) {
        EXPECT_FALSE(SetTimeStep(bad));
        EXPECT_FALSE(SetTimeScale(bad));
    }
    EXPECT_EQ(TimeStep, 0.05);
    EXPECT_EQ(TimeScale, 10);
    EXPECT_TRUE(SetTimeStep(100));
    EXPECT_EQ(TimeStep, 10);
    EXPECT_TRUE(SetTimeScale(1e-5));
    EXPECT_EQ(TimeScale, 0.01);
    TimeStep = 0.05;
    TimeScale = 10;
}

TEST(RunLoopTimeControls, DecadeGridAndLimits) {
    TimeStep = 0.05;
    IncreaseTimeStep(true);
    EXPECT_DOUBLE_EQ(TimeStep, 0.1);
    IncreaseTimeStep(false);
    EXPECT_DOUBLE_EQ(TimeStep, 1);
    IncreaseTimeStep(false);
    IncreaseTimeStep(false);
    EXPECT_DOUBLE_EQ(TimeStep, 10);
    TimeStep = 2e-6;
    DecreaseTimeStep(false);
    EXPECT_DOUBLE_EQ(TimeStep, 1e-6);
    RealTime = 255;
    TimeScale = 1;
    IncreaseTimeScale(true);
    EXPECT_DOUBLE_EQ(TimeScale, 2);
    EXPECT_EQ(RealTime, 0);
    TimeScale = 0.02;
    DecreaseTimeScale(false);
    EXPECT_DOUBLE_EQ(TimeScale, 0.01);
    TimeStep = 0.05;
    TimeScale = 10;
}

// ---- The order of work in a step.

class StepOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = StepOrder;
        calls.clear();
        // Every piece of work records its name; the time advance and the whole-second test
        // stay real so that the gates see the step grid.
        for (size_t i = 0; i < StepOrder.size(); ++i) {
            const std::string name = StepOrder[i].Name;
            if (name == "whole-second test" || name == "time advance")
                continue;
            StepOrder[i].Work = recorders[i];
        }
        HiDefDetection = 0;
        Statistics = 255;
        LinkConfig = ControlLinkConfig();
        RunLoopSeams = RunLoopSeamTable();
        TimeStep = 0.05;
        SimTime = 0;
        RunState = -1;
    }
    void TearDown() override {
        StepOrder = saved_;
        RunLoopSeams = RunLoopSeamTable();
        LinkConfig = ControlLinkConfig();
        HiDefDetection = 0;
        Statistics = 255;
        TimeStep = 0.05;
        SimTime = 0;
        RunState = 0;
    }
    static inline std::vector<std::string> calls;
    template <size_t I> static bool Record() {
        calls.push_back(StepOrder[I].Name);
        return true;
    }
    static constexpr bool (*recorders[kStepItemCount])() = {
        Record<0>, Record<1>, Record<2>, Record<3>,  Record<4>,  Record<5>, Record<6>,
        Record<7>, Record<8>, Record<9>, Record<10>, Record<11>, Record<12>};
    std::array<StepItem, kStepItemCount> saved_;
};

TEST_F(StepOrderTest, AWholeSecondStepRunsEveryPieceInOrder) {
    LinkConfig.LinkMode = 3;
    RunLoopSeams.LogFileOpen = [] { return true; };
    ASSERT_TRUE(OneTimeStep());
    const std::vector<std::string> expected = {"area checks",
                                               "path point",
                                               "control link",
                                               "flight programme",
                                               "forces",
                                               "log line",
                                               "integration",
                                               "environment update",
                                               "statistics and flight events",
                                               "engine and ascent events",
                                               "ground contact"};
    EXPECT_EQ(calls, expected);
    EXPECT_DOUBLE_EQ(SimTime, 0.05);
}

TEST_F(StepOrderTest, GatesOfTheOptionalPieces) {
    // Between whole seconds, without a link, log file or statistics.
    Statistics = 0;
    SimTime = 0.05;
    ASSERT_TRUE(OneTimeStep());
    const std::vector<std::string> plain = {
        "flight programme",         "forces",        "integration", "environment update",
        "engine and ascent events", "ground contact"};
    EXPECT_EQ(calls, plain);
    // High definition detection checks areas every step, the path only on whole seconds.
    calls.clear();
    HiDefDetection = 255;
    ASSERT_TRUE(OneTimeStep());
    EXPECT_EQ(calls.front(), "area checks");
    EXPECT_EQ(calls[1], "flight programme");
    // The control link runs only while the run state is running.
    calls.clear();
    HiDefDetection = 0;
    LinkConfig.LinkMode = 3;
    RunState = 0;
    ASSERT_TRUE(OneTimeStep());
    EXPECT_EQ(calls.front(), "flight programme");
}

TEST_F(StepOrderTest, WholeSecondWorkFollowsTheStepGrid) {
    struct Case {
        double step;
        int steps;
        int wholeSeconds;
    };
    // 0.05 s: every 20th step; 0.3 s: every 10th step (every 3 s); 2 s: every step.
    for (const Case c : {Case{0.05, 60, 3}, Case{0.3, 30, 3}, Case{2, 5, 5}}) {
        SCOPED_TRACE(c.step);
        TimeStep = c.step;
        SimTime = 0;
        calls.clear();
        for (int i = 0; i < c.steps; ++i)
            ASSERT_TRUE(OneTimeStep());
        int areas = 0, paths = 0;
        for (const std::string &call : calls) {
            areas += call == "area checks";
            paths += call == "path point";
        }
        EXPECT_EQ(areas, c.wholeSeconds);
        EXPECT_EQ(paths, c.wholeSeconds);
        // The time stays a whole multiple of the step.
        EXPECT_DOUBLE_EQ(SimTime / c.step, std::floor(SimTime / c.step + 0.5));
    }
}

TEST_F(StepOrderTest, APieceThatStopsTheRunEndsTheStep) {
    StepOrder[4].Work = [] {
        calls.push_back("stopping programme");
        return false;
    };
    EXPECT_FALSE(OneTimeStep());
    EXPECT_EQ(calls.back(), "stopping programme");
    EXPECT_DOUBLE_EQ(SimTime, 0); // the time was not advanced
}

// ---- Path points and automatic snapshots.

class PathPointTest : public EngineWorld {};

TEST_F(PathPointTest, EveryThirtySecondsAndASnapshotAtEvery720thPoint) {
    FullReset();
    PathPointsTime = 30;
    SnapPointsTime = 21600;
    const int32_t snapshotsBefore = SnapshotCount;
    for (int s = 0; s <= 720 * 30; ++s) {
        SimTime = s;
        RecordPathPoint();
    }
    EXPECT_EQ(SavedPathEnd, 721);
    EXPECT_DOUBLE_EQ(SavedPathPoints[1].Time, 30);
    EXPECT_DOUBLE_EQ(SavedPathPoints[720].Time, 21600);
    EXPECT_EQ(SavedPathPoints.size(), 1000u);
    // One periodic snapshot, at point 720 (never at point 0), without a name.
    ASSERT_EQ(SnapshotCount, snapshotsBefore + 1);
    EXPECT_DOUBLE_EQ(Snapshots[size_t(SnapshotCount - 1)].SimTime, 21600);
    EXPECT_EQ(Snapshots[size_t(SnapshotCount - 1)].Name, "");
    // The array grows in blocks of 1000.
    for (int s = 721 * 30; s <= 1000 * 30; s += 30) {
        SimTime = s;
        RecordPathPoint();
    }
    EXPECT_EQ(SavedPathPoints.size(), 2000u);
    SimTime = 0;
}

TEST_F(PathPointTest, AZeroIntervalIsTakenAsOneSecond) {
    FullReset();
    SetPathPointsTime(0);
    EXPECT_EQ(PathPointsTime, 1);
    // A value set behind the setter's back is guarded where it is read.
    PathPointsTime = 0;
    SnapPointsTime = 5;
    for (int s = 0; s <= 10; ++s) {
        SimTime = s;
        RecordPathPoint();
    }
    EXPECT_EQ(SavedPathEnd, 11);
    EXPECT_EQ(SnapshotCount, 2); // points 5 and 10
    PathPointsTime = 30;
    SnapPointsTime = 21600;
    SimTime = 0;
}

TEST_F(PathPointTest, GraphSamplesOnlyBelowTheGraphLength) {
    FullReset();
    ASSERT_EQ(GraphSamples.size(), size_t(GraphPointsTime));
    Mass = 42;
    for (int s = 0; s < GraphPointsTime + 5; ++s) {
        SimTime = s;
        RecordGraphSample();
    }
    EXPECT_EQ(GraphIndex, GraphPointsTime);
    EXPECT_EQ(GraphCursor, GraphPointsTime - 1);
    EXPECT_DOUBLE_EQ(GraphSamples[size_t(GraphPointsTime - 1)].Mass, 42);
    SimTime = 0;
}

// ---- The end of a flight.

class FlightEndTest : public EngineWorld {};

TEST_F(FlightEndTest, TouchdownBelowFiveMetresASecondLands) {
    for (const double speed : {4.9, 5.0}) {
        SCOPED_TRACE(speed);
        FullReset();
        log_.clear();
        FlightPhase = 1;
        ReferenceBody = CodeEarth;
        Earth.SurfSpeed = speed;
        SurfaceContact = 1;
        OnGround = 0;
        RunState = -1;
        EXPECT_FALSE(GroundContactCheck());
        EXPECT_EQ(FlightPhase, speed < 5 ? -1 : -2);
        EXPECT_EQ(RunState, 0);
        EXPECT_EQ(Thrust, 0);
        EXPECT_EQ(Throttle, 0);
        EXPECT_NE(log_.find(speed < 5 ? "Landed on Earth" : "Crashed on Earth"), std::string::npos);
        EXPECT_NE(log_.find("Simulation="), std::string::npos);
    }
}

TEST_F(FlightEndTest, SilentEndRaisesNoEventAndTheNextStepStops) {
    FullReset();
    log_.clear();
    SilentEnd = 255;
    FlightPhase = 1;
    GroundContact = 1;
    OnGround = 0;
    EXPECT_FALSE(GroundContactCheck());
    EXPECT_LT(FlightPhase, 0);
    EXPECT_EQ(log_, "");
    // A flight that has already ended stops at the programme of its next step.
    RunState = -1;
    EXPECT_FALSE(OneTimeStep());
    EXPECT_EQ(RunState, 0);
    SilentEnd = 0;
}

TEST_F(FlightEndTest, RealTimeOfTheLastFrameIsCountedOnce) {
    FullReset();
    TimeScale = 100;
    FakeClock::Tick = 0;
    // Each step takes 1 ms of the clock; the flight touches down in the fifth step of the
    // second frame.
    const auto saved = StepOrder;
    static int steps;
    steps = 0;
    StepOrder[12].Work = [] {
        FakeClock::Now += 0.001;
        if (++steps == 105) {
            GroundContact = 1;
            OnGround = 0;
        }
        return GroundContactCheck();
    };
    tarvo::Run(RunPlayPause);
    StepOrder = saved;
    FakeClock::Tick = 0.001;
    ASSERT_LT(FlightPhase, 0);
    EXPECT_EQ(frames_, 2);
    EXPECT_NEAR(RunRealTime, 0.105, 1e-9);
    // The end event's snapshot looked ahead to the same total, and its text used it.
    const Snapshot &last = Snapshots[size_t(CurrentSnapshot - 1)];
    EXPECT_NEAR(last.RunRealTime, 0.105, 1e-9);
}

TEST_F(FlightEndTest, AnErrorRaisedInAStepStopsTheRunAndShowsItButEndsNothingElse) {
    FullReset();
    TimeScale = 100;
    std::string status;
    EngineFrontend.ShowStatus = [&status](const std::string &text, int32_t) { status = text; };
    const auto saved = StepOrder;
    static int steps;
    steps = 0;
    StepOrder[12].Work = [] {
        if (++steps == 150)
            throw OverflowError();
        return GroundContactCheck();
    };
    tarvo::Run(RunPlayPause); // returns: the error does not leave the loop
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(status, "Overflow");
    EXPECT_EQ(frames_, 2); // the frame of the error ended as frames do
    EXPECT_GE(FlightPhase, 0);
    // Play goes on from there.
    const double stopped = SimTime;
    onFrame_ = [] { tarvo::Run(RunPlayPause); };
    tarvo::Run(RunPlayPause);
    StepOrder = saved;
    EXPECT_GT(SimTime, stopped);
    EXPECT_EQ(RunState, 0);
}

// ---- Commands and run states.

class RunCommandTest : public EngineWorld {};

TEST_F(RunCommandTest, SingleStepAtTimeZeroResetsAndTakesOneStepAndOneFrame) {
    MissionFields = DefaultMissionFields();
    SimTime = 123; // stale time from another flight
    FullReset();
    tarvo::Run(RunSingleStep);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(frames_, 1);
    EXPECT_DOUBLE_EQ(SimTime, TimeStep);
    tarvo::Run(RunSingleStep);
    EXPECT_EQ(frames_, 2);
    EXPECT_DOUBLE_EQ(SimTime, 2 * TimeStep);
}

TEST_F(RunCommandTest, CommandTable) {
    // Command x run state -> new run state (nested calls while a loop runs only change it).
    struct Case {
        int32_t state, command, after;
    };
    const Case cases[] = {
        {-1, RunPlayPause, 0}, {-1, RunResetAndRun, 4},
        {-1, RunReset, 5},     {-1, RunSingleStep, 0},
        {-1, 9, -1},           {0, 9, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " / " << c.command);
        RunState = c.state;
        tarvo::Run(c.command);
        EXPECT_EQ(RunState, c.after);
        EXPECT_EQ(frames_, 0);
    }
    RunState = 0;
}

TEST_F(RunCommandTest, PlayAfterLandedOrCrashedDoesNothingButResetAndRunFlies) {
    for (const int32_t phase : {-1, -2}) {
        FullReset();
        FlightPhase = phase;
        tarvo::Run(RunPlayPause);
        EXPECT_EQ(frames_, 0);
        EXPECT_EQ(RunState, 0);
        EXPECT_EQ(FlightPhase, phase);
    }
    // Command 4 resets and runs: the next frame stops it.
    onFrame_ = [] { tarvo::Run(RunPlayPause); };
    tarvo::Run(RunResetAndRun);
    EXPECT_EQ(frames_, 1);
    EXPECT_GE(FlightPhase, 0);
    EXPECT_GT(SimTime, 0);
}

TEST_F(RunCommandTest, ResetAndRunWhileRunningResetsAtTheFrameEndAndGoesOn) {
    BalloonTrajectory = 0;
    FullReset();
    TimeScale = 10;
    std::vector<double> timesAtFrameEnd;
    int starts = 0;
    EngineFrontend.ToolBarSetIcon = [&](const std::string &, int32_t state) {
        starts += state == 2;
    };
    onFrame_ = [&] {
        timesAtFrameEnd.push_back(SimTime);
        if (timesAtFrameEnd.size() == 3)
            tarvo::Run(RunResetAndRun); // nested: the loop resets at the end of this frame
        if (timesAtFrameEnd.size() == 5)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    ASSERT_EQ(timesAtFrameEnd.size(), 5u);
    EXPECT_DOUBLE_EQ(timesAtFrameEnd[2], 30 * TimeStep);
    // After the reset the run went on from 0 without a new start sequence.
    EXPECT_DOUBLE_EQ(timesAtFrameEnd[3], 10 * TimeStep);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(RunState, 0);
}

TEST_F(RunCommandTest, NestedStartWhileAStepFrameDeliversInputStartsNoSecondLoop) {
    FullReset();
    int depth = 0, deepest = 0;
    onFrame_ = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (frames_ == 1)
            tarvo::Run(RunPlayPause); // pressed during the single step's frame
        else
            tarvo::Run(RunPlayPause); // and again: stop
        --depth;
    };
    tarvo::Run(RunSingleStep);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(frames_, 2); // the single step's frame, then one running frame
    EXPECT_EQ(RunState, 0);
}

TEST_F(RunCommandTest, RestartGoesThroughTheFrontend) {
    bool sawRestarting = false;
    EngineFrontend.RestartProgram = [&] { sawRestarting = Restarting; };
    tarvo::Run(RunRestart);
    EXPECT_TRUE(sawRestarting);
    EXPECT_FALSE(Restarting);
}

TEST_F(RunCommandTest, DeviationIndexRunsThroughOneHundredAndOneValues) {
    FullReset();
    DeviationIndex = 0;
    TimeScale = 1;
    std::vector<int32_t> seen;
    onFrame_ = [&] {
        seen.push_back(DeviationIndex);
        if (seen.size() == 102)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    ASSERT_EQ(seen.size(), 102u);
    EXPECT_EQ(seen[99], 100);
    EXPECT_EQ(seen[100], 0);
    EXPECT_EQ(seen[101], 1);
}

// ---- Real-time speed and frame rate.

TEST_F(RunCommandTest, RealTimeSpeedSmoothsTowardsWallClock) {
    struct Case {
        double ratio;  // simulated seconds per real second in both measures
        double factor; // resulting change of the time scale
    };
    for (const Case c : {Case{1, 1}, Case{2, 0.85}}) {
        SCOPED_TRACE(c.ratio);
        FullReset();
        RealTime = 255;
        TimeScale = 20;
        TimeStep = 0.05;
        RealTimeFactor = c.ratio;
        // 20 steps of 0.05 s take 1 / ratio real seconds.
        FakeClock::Tick = 0;
        double scaleAfter = 0;
        onFrame_ = [&] {
            FakeClock::Now = RunStartClock + 1 / c.ratio;
            tarvo::Run(RunPlayPause);
        };
        EngineFrontend.RefreshDataPanel = [] {};
        tarvo::Run(RunPlayPause);
        scaleAfter = TimeScale;
        EXPECT_NEAR(RealTimeFactor, c.ratio, 1e-9);
        EXPECT_NEAR(RealTimeFactorRun, c.ratio, 1e-9);
        EXPECT_NEAR(scaleAfter, 20 * c.factor, 1e-9);
        FakeClock::Tick = 0.001;
        RealTime = 0;
    }
}

TEST_F(RunCommandTest, FrameRateIsMeasuredOncePerClockSecond) {
    FullReset();
    RealTime = 0;
    TimeScale = 1;
    FakeClock::Now = 5000.5;
    FakeClock::Tick = 0;
    int frame = 0;
    onFrame_ = [&] {
        ++frame;
        FakeClock::Now += 0.1; // ten frames a second
        if (frame == 12)
            tarvo::Run(RunPlayPause);
    };
    tarvo::Run(RunPlayPause);
    EXPECT_NEAR(FrameRate, 10, 1e-6);
    EXPECT_NEAR(RealTimeFactor, FrameRate * TimeScale * TimeStep, 1e-9);
    FakeClock::Tick = 0.001;
}

// ---- Frames at the highest time scale.

TEST_F(RunCommandTest, AtTheHighestScaleFramesRunASecondOfStepsAndTakeInputEveryTenth) {
    FullReset();
    RealTime = 0;
    const double scale = TimeScale;
    TimeScale = 1e9;
    // Each step takes 1 ms of the clock; a loop that never lets go is stopped after 20 s.
    FakeClock::Tick = 0;
    const auto saved = StepOrder;
    static int steps;
    steps = 0;
    StepOrder[12].Work = [] {
        FakeClock::Now += 0.001;
        if (++steps > 20000) {
            RunState = 0;
            return false;
        }
        return GroundContactCheck();
    };
    const double start = FakeClock::Now;
    std::vector<double> inputs, frameEnds;
    double pausedAt = 0;
    onFrame_ = [&] {
        inputs.push_back(FakeClock::Now);
        if (pausedAt == 0 && FakeClock::Now - start > 5) {
            pausedAt = FakeClock::Now;
            tarvo::Run(RunPlayPause);
        }
    };
    EngineFrontend.UpdateGraphPanel = [&](int32_t, int32_t, int32_t) {
        frameEnds.push_back(FakeClock::Now); // the frame end and the progress shown in between
    };
    tarvo::Run(RunPlayPause);
    StepOrder = saved;
    FakeClock::Tick = 0.001;
    TimeScale = scale;

    ASSERT_GT(pausedAt, 0);
    EXPECT_EQ(RunState, 0);
    EXPECT_LT(FakeClock::Now - pausedAt, 0.1); // no step after the pause
    for (size_t i = 1; i < inputs.size(); ++i)
        EXPECT_LE(inputs[i] - inputs[i - 1], 0.1 + 0.02) << i; // and one clock reading
    for (size_t i = 1; i < frameEnds.size(); ++i)
        EXPECT_LE(frameEnds[i] - frameEnds[i - 1], 1 + 1e-9) << i;
    EXPECT_GE(frameEnds.size(), 4u);
    // About a second of steps a frame, 20 simulated seconds of 50 ms steps in each, and the
    // Data panel's "Real" shows that, not the scale asked for.
    EXPECT_NEAR(SimTime, 5 * 1000 * 0.05, 10);
    EXPECT_NEAR(RealTimeFactor, 50, 5);
}

} // namespace
} // namespace tarvo
