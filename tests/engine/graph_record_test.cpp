// The Graph panel's flight record as the real engine writes it: one sample per simulated
// second, at the second a step ends on (or, with detection on every step, rounds to), never
// past the record's length.
#include "engine_test_support.h"

#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "state/paths.h"
#include "world/weather_hook.h"

#include <cmath>

namespace tarvo {
namespace {

class GraphRecordTest : public test::EngineWorld {
protected:
    // Steps until SimTime reaches t (within rounding of the step sums).
    void StepTo(double t) {
        ASSERT_TRUE(StepUntil([t] { return SimTime >= t - 1e-6; }, t + 1));
    }
    // The detection pass of a step's end runs at the head of the next step, before it moves.
    void Detect() {
        RunState = -1;
        ASSERT_TRUE(OneTimeStep());
    }
};

TEST_F(GraphRecordTest, DefaultRecordHoldsSecondsZeroTo360) {
    HiDefDetection = 0;
    FullReset();
    ASSERT_EQ(GraphPointsTime, 361);
    ASSERT_EQ(GraphSamples.size(), 361u);
    EXPECT_EQ(GraphIndex, 0);
    StepTo(360);
    EXPECT_EQ(GraphIndex, 360);
    const double mass = Mass, altitude = Earth.Altitude;
    Detect();
    EXPECT_EQ(GraphIndex, 361);
    EXPECT_EQ(GraphCursor, 360);
    EXPECT_EQ(GraphSamples[360].Mass, mass);
    EXPECT_EQ(GraphSamples[360].Altitude, altitude);
    EXPECT_GT(GraphSamples[360].Altitude, GraphSamples[10].Altitude);
    StepTo(365);
    EXPECT_EQ(GraphIndex, 361); // complete: nothing from 361 s on
    EXPECT_EQ(GraphSamples.size(), 361u);
    // The next reset empties it again.
    FullReset();
    EXPECT_EQ(GraphIndex, 0);
    EXPECT_EQ(GraphCursor, 0);
    EXPECT_EQ(GraphSamples[360].Mass, 0);
}

TEST_F(GraphRecordTest, DetectionOnEveryStepKeepsTheLastStepThatRoundsToTheSecond) {
    HiDefDetection = 255;
    FullReset();
    ASSERT_TRUE(SetTimeStep(0.2));
    StepTo(360.4);
    EXPECT_NEAR(SimTime, 360.4, 1e-6);
    const double altitude = Earth.Altitude;
    Detect(); // the pass at 360.4 s
    EXPECT_EQ(GraphCursor, 360);
    EXPECT_EQ(GraphIndex, 361);
    EXPECT_EQ(GraphSamples[360].Altitude, altitude);
    // 360.6 s rounds to 361, which the record does not hold: nothing is written and the count
    // stays within the record.
    EXPECT_NEAR(SimTime, 360.6, 1e-6);
    EXPECT_NE(Earth.Altitude, altitude);
    Detect();
    EXPECT_EQ(GraphSamples[360].Altitude, altitude);
    EXPECT_EQ(GraphIndex, 361);
    EXPECT_EQ(GraphCursor, 360);
}

TEST_F(GraphRecordTest, HalfSecondsRoundToEven) {
    FullReset();
    const std::pair<double, int32_t> cases[] = {{10.5, 10}, {11.5, 12}, {359.5, 360}};
    for (const auto &[t, k] : cases) {
        SimTime = t;
        RecordGraphSample();
        EXPECT_EQ(GraphCursor, k) << t;
    }
    SimTime = 360.5; // rounds to 360, the last sample
    RecordGraphSample();
    EXPECT_EQ(GraphIndex, 361);
    SimTime = 0;
}

TEST_F(GraphRecordTest, TwoSecondStepsLeaveTheOddSecondsEmpty) {
    HiDefDetection = 0;
    FullReset();
    ASSERT_TRUE(SetTimeStep(2));
    StepTo(20);
    Detect();
    EXPECT_EQ(GraphIndex, 21);
    for (int k = 0; k <= 20; ++k) {
        SCOPED_TRACE(k);
        if (k % 2 == 0)
            EXPECT_GT(GraphSamples[size_t(k)].Mass, 0);
        else
            EXPECT_EQ(GraphSamples[size_t(k)].Mass, 0);
    }
}

TEST_F(GraphRecordTest, ANewLengthKeepsTheSamplesThatFitAndRefusesCountsOutOfRange) {
    HiDefDetection = 0;
    FullReset();
    StepTo(20);
    Detect();
    ASSERT_EQ(GraphIndex, 21);
    const double mass10 = GraphSamples[10].Mass;
    const auto repaint = EngineFrontend.UpdateGraphPanel;
    int repaints = 0;
    EngineFrontend.UpdateGraphPanel = [&](int32_t, int32_t, int32_t) { ++repaints; };

    // Shorter than the record: the index and the cursor come back inside it.
    EXPECT_TRUE(SetGraphLength(11));
    EXPECT_EQ(GraphPointsTime, 11);
    EXPECT_EQ(GraphSamples.size(), 11u);
    EXPECT_EQ(GraphIndex, 11);
    EXPECT_EQ(GraphCursor, 10);
    EXPECT_EQ(GraphSamples[10].Mass, mass10);
    // Longer: the kept samples stay, the new ones are empty.
    EXPECT_TRUE(SetGraphLength(361));
    EXPECT_EQ(GraphSamples.size(), 361u);
    EXPECT_EQ(GraphSamples[10].Mass, mass10);
    EXPECT_EQ(GraphSamples[15].Mass, 0);
    EXPECT_EQ(repaints, 2);

    for (int32_t bad : {0, -4, kGraphPointsMax + 1}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SetGraphLength(bad));
        EXPECT_EQ(GraphPointsTime, 361);
        EXPECT_EQ(GraphSamples.size(), 361u);
    }
    EXPECT_EQ(repaints, 2);
    EXPECT_TRUE(SetGraphLength(kGraphPointsMax));
    EXPECT_EQ(GraphSamples.size(), size_t(kGraphPointsMax));
    SetGraphLength(361);
    EngineFrontend.UpdateGraphPanel = repaint;
}

// A steady wind of 5 m/s (3 east, 4 up) where the vehicle flies, in place of a weather grid.
WeatherSampleResult SteadyWind(int, double, double, double, WeatherAtVehicle &air) {
    air.Pressure = 101325;
    air.Temperature = 288.15;
    air.WindEast = 3;
    air.WindNorth = 0;
    air.WindVertical = 4;
    return WeatherSampleResult::Sampled;
}

// Puts back the weather link and the Wind setting.
struct SteadyWindInUse {
    decltype(WeatherModelLink.SampleAtVehicle) sampler = WeatherModelLink.SampleAtVehicle;
    uint8_t wind = Wind;
    SteadyWindInUse() { WeatherModelLink.SampleAtVehicle = SteadyWind; }
    ~SteadyWindInUse() {
        WeatherModelLink.SampleAtVehicle = sampler;
        Wind = wind;
    }
};

TEST_F(GraphRecordTest, AirspeedIsTheSpeedThroughTheMovingAir) {
    SteadyWindInUse steady;
    AtmosphereMode = 2;
    Wind = 255;
    HiDefDetection = 0;
    FullReset();
    // On the pad the vehicle stands still on the ground: the air passes it at the wind's speed.
    ASSERT_LT(Earth.SurfSpeed, 1e-6);
    // The wind as the vehicle meets it, v - wind with v = 0, in the frame of the surface speed.
    const double wx = AirflowX * Airspeed, wy = AirflowY * Airspeed, wz = AirflowZ * Airspeed;
    Detect();
    EXPECT_NEAR(GraphSamples[0].Airspeed, 5, 1e-9);
    EXPECT_LT(GraphSamples[0].Speed, 1e3); // the speed over the turning Earth, not through air
    // In flight: |v - wind|, which the ground speed alone misses.
    for (int k : {10, 30}) {
        SCOPED_TRACE(k);
        StepTo(k);
        const double expected =
            std::hypot(Earth.SurfVX + wx, std::hypot(Earth.SurfVY + wy, Earth.SurfVZ + wz));
        const double ground = Earth.SurfSpeed;
        Detect();
        EXPECT_NEAR(GraphSamples[size_t(k)].Airspeed, expected, 0.01);
        EXPECT_GT(std::abs(GraphSamples[size_t(k)].Airspeed - ground), 0.5);
    }
    // Without the wind the air is at rest on the ground.
    Wind = 0;
    FullReset();
    StepTo(10);
    const double ground = Earth.SurfSpeed;
    Detect();
    EXPECT_NEAR(GraphSamples[10].Airspeed, ground, 1e-9);
}

} // namespace
} // namespace tarvo
