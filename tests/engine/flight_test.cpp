// Headless flights of the built-in missions from the reset: the step grid, no allocation per
// step, the events of a flight to orbit in their order, and a first stage that waits on the pad.
#include "engine_test_support.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>

namespace {
// Counts the allocations of the whole test program while counting is on.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

// The replacement pair allocates with malloc and frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace tarvo {
namespace {

using test::EngineWorld;

class FlightTest : public EngineWorld {
protected:
    // Index of the first Log panel event line that starts with the text, -1 when none.
    int EventIndex(const std::string &text) const {
        const std::vector<std::string> lines = EventLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(text, 0) == 0)
                return int(i);
        return -1;
    }
};

TEST_F(FlightTest, DefaultMissionStaysOnTheStepGridAndAllocatesNothingPerStep) {
    FullReset();
    ASSERT_GT(TimeStep, 0);
    RunState = -1;
    int quietSteps = 0;
    while (SimTime < 200) {
        const size_t logBefore = log_.size();
        const int32_t pointsBefore = int32_t(SavedPathPoints.size());
        gAllocations = 0;
        gCounting = true;
        const bool going = OneTimeStep();
        gCounting = false;
        ASSERT_TRUE(going);
        // Only events (their texts and snapshots) and a new block of path points allocate.
        if (log_.size() == logBefore && int32_t(SavedPathPoints.size()) == pointsBefore) {
            EXPECT_EQ(gAllocations.load(), 0) << "at " << SimTime << " s";
            ++quietSteps;
        }
        // A whole number of steps: exactly n times the step.
        ASSERT_EQ(SimTime, std::nearbyint(SimTime / TimeStep) * TimeStep) << SimTime;
    }
    EXPECT_GT(quietSteps, 3900);
    EXPECT_GE(FlightPhase, 0);
    RunState = 0;
}

// The Earth's checks run every step but raise their events only in the step where the condition
// turns true: each event of the default ascent comes in exactly that step, once.
TEST_F(FlightTest, DefaultAscentRaisesEachEarthEventInTheStepItsConditionTurnsTrue) {
    FullReset();
    RunState = -1;
    struct Watch {
        const char *text;
        std::function<bool()> met;
        int metAt = -1, raisedAt = -1, raised = 0;
    };
    Watch watches[] = {
        {"Sound speed", [] { return SpeedOfSound > 0 && Earth.SurfSpeed / SpeedOfSound >= 1; }},
        {"Exit atmosphere", [] { return Earth.Altitude > 100000; }},
        {"Exit ionosphere", [] { return Earth.Altitude > 500000; }},
    };
    for (int step = 0; SimTime < 600; ++step) {
        const size_t before = log_.size();
        ASSERT_TRUE(OneTimeStep()) << SimTime;
        for (Watch &w : watches) {
            if (w.metAt < 0 && w.met())
                w.metAt = step;
            if (log_.find(w.text, before) != std::string::npos) {
                ++w.raised;
                w.raisedAt = step;
            }
        }
    }
    for (const Watch &w : watches) {
        EXPECT_GE(w.metAt, 0) << w.text;
        EXPECT_EQ(w.raisedAt, w.metAt) << w.text << "\n" << log_;
        EXPECT_EQ(w.raised, 1) << w.text;
    }
    RunState = 0;
}

TEST_F(FlightTest, LowOrbitMissionReachesOrbitWithItsEventsInOrder) {
    LoadDemoMission(MissionFields, "LEO");
    EmptyStages = 255;
    FullReset();
    const int32_t elements = int32_t(StageData.size());
    ASSERT_GE(elements, 4);
    ASSERT_TRUE(StepUntil([] { return CurrentStage == 0; }, 2000));
    ASSERT_EQ(CurrentStage, 0) << log_;
    EXPECT_EQ(FlightPhase, 4);
    // Every stage below the last was jettisoned as a released object.
    EXPECT_EQ(ReleasedObjectCount, elements - 3);
    const std::vector<std::string> order = {"Stage 1 engines on",  "Lift off",
                                            "Stage 1 engines off", "Stage 2 engines on",
                                            "Orbital speed",       "Stage 2 engines off",
                                            "Satellite deployed"};
    int last = -1;
    for (const std::string &event : order) {
        const int at = EventIndex(event);
        EXPECT_GT(at, last) << event << "\n" << log_;
        last = at;
    }
    // In orbit: the periapsis lies well above the atmosphere.
    EXPECT_GT(test::EarthOrbit().periapsis - Earth.EquatorialRadius, 150e3);
    // And it stays there: coasting one more hour raises no touchdown.
    EXPECT_TRUE(StepUntil([] { return false; }, SimTime + 3600));
    EXPECT_EQ(FlightPhase, 4);
    RunState = 0;
}

TEST_F(FlightTest, FirstStageWithADelayWaitsOnThePadAndFliesTheSamePathLater) {
    struct Sample {
        double altitude, speed;
    };
    auto fly = [&](const std::string &delay, double shift) {
        MissionFields = DefaultMissionFields();
        MissionFields.SetRowText("Delay", 1, delay);
        FullReset();
        log_.clear();
        std::vector<Sample> samples;
        for (const double t : {20.0, 40.0, 60.0, 100.0}) {
            EXPECT_TRUE(StepUntil([] { return false; }, t + shift - 1e-9));
            samples.push_back({Earth.Altitude, Earth.SurfSpeed});
        }
        return samples;
    };
    const std::vector<Sample> plain = fly("", 0);
    // With 10 s the vehicle stands on the pad until it ignites.
    MissionFields = DefaultMissionFields();
    MissionFields.SetRowText("Delay", 1, "10s");
    FullReset();
    log_.clear();
    const double pad = Earth.Altitude;
    ASSERT_TRUE(StepUntil([] { return false; }, 10 - 1e-9));
    EXPECT_NEAR(Earth.Altitude, pad, 0.01);
    EXPECT_EQ(OnGround, 255);
    EXPECT_EQ(FlightPhase, 1);
    EXPECT_EQ(log_.find("Landed"), std::string::npos);
    const std::vector<Sample> delayed = fly("10s", 10);
    EXPECT_EQ(EventIndex("Stage 1 engines on"), 0);
    EXPECT_EQ(log_.find("Landed"), std::string::npos);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(delayed[i].altitude, plain[i].altitude, 1e-3 * plain[i].altitude) << i;
        EXPECT_NEAR(delayed[i].speed, plain[i].speed, 1e-3 * plain[i].speed) << i;
    }
    RunState = 0;
}

} // namespace
} // namespace tarvo
