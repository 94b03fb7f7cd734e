// The step leaves the vehicle's temperature and the axis, flight and attack angles to be worked
// out when they are read: the log line, the flight record, the windows at the frame end, the
// next forces (the solar pressure, the gravity loss, the lift) must read what an update that
// works them out at once would have left, whatever ran in between.
#include "engine_test_support.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarvo::test {
namespace {

// The forces item of the step, and what it read of the solar pressure with the wind on.
bool (*gForces)() = nullptr;
std::vector<double> *gPushed = nullptr;

uint64_t Bits(double x) {
    return std::bit_cast<uint64_t>(x);
}

// What a flight showed: the temperatures its log lines and flight record read, the solar
// pressure its forces read while the solar wind was on, and its state at the end.
struct Shown {
    std::vector<double> logged, recorded, pushed;
    double temperature = 0, pressure = 0;
    double vx = 0, vy = 0, vz = 0, earthX = 0;
    double gravityLoss = 0, liftGain = 0;
    std::array<double, 3> angles{};
};

// The three angles a reader sees.
std::array<double, 3> Angles() {
    return {AxisZenithAngle, FlightZenithAngle, AngleOfAttack};
}

class StepReaders : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        savedOrder_ = StepOrder;
        savedWind_ = SolarWind;
        savedShadow_ = PlanetShadow;
    }
    void TearDown() override {
        StepOrder = savedOrder_;
        SolarWind = savedWind_;
        PlanetShadow = savedShadow_;
        EngineWorld::TearDown();
    }

    // Flies the default mission for the given time; eager puts the update that works every
    // value out at once in the step. windAt switches the solar wind on at that time (0 never);
    // logged writes a log line every step.
    Shown Fly(bool eager, double seconds, double windAt, bool logged) {
        StepOrder = savedOrder_;
        if (eager)
            for (StepItem &item : StepOrder)
                if (std::string(item.Name) == "environment update")
                    item.Work = [] {
                        UpdateEnvironment();
                        return true;
                    };
        Shown shown;
        for (StepItem &item : StepOrder)
            if (std::string(item.Name) == "forces") {
                gForces = item.Work;
                gPushed = &shown.pushed;
                item.Work = [] {
                    const bool going = gForces();
                    if (SolarWind != 0)
                        gPushed->push_back(SolarWindPressure);
                    return going;
                };
            }
        SolarWind = 0;
        FullReset();
        RunLoopSeams.LogFileOpen = [logged] { return logged; };
        RunLoopSeams.WriteLogLine = [&shown] {
            shown.logged.push_back(VehicleTemperature);
            for (double a : Angles())
                shown.logged.push_back(a);
        };
        EXPECT_TRUE(StepUntil(
            [&] {
                if (windAt > 0 && SimTime >= windAt)
                    SolarWind = 255;
                return false;
            },
            seconds));
        RunState = 0;
        RunLoopSeams = RunLoopSeamTable();
        StepOrder = savedOrder_;
        gPushed = nullptr;
        for (int32_t k = 0; k < GraphIndex && size_t(k) < GraphSamples.size(); ++k)
            shown.recorded.push_back(GraphSamples[size_t(k)].Temperature);
        CompleteEnvironment();
        shown.temperature = VehicleTemperature;
        shown.pressure = SolarWindPressure;
        shown.vx = ShipVelocityX;
        shown.vy = ShipVelocityY;
        shown.vz = ShipVelocityZ;
        shown.earthX = Earth.X;
        shown.gravityLoss = GravityLoss;
        shown.liftGain = LiftGain;
        shown.angles = Angles();
        return shown;
    }

    std::array<StepItem, kStepItemCount> savedOrder_{};
    uint8_t savedWind_ = 0, savedShadow_ = 0;
};

TEST_F(StepReaders, EveryReaderGetsWhatTheUpdateLeft) {
    // Through the air, the stage changes and into space, logged; the solar wind coming on in
    // space between two steps that nothing reads, so that only the forces ask for its pressure;
    // the planet shadow on, which is worked out at once.
    const struct {
        const char *name;
        uint8_t shadow;
        double windAt;
        bool logged;
    } cases[] = {
        {"ascent and staging", 0, 0, true},
        {"solar wind on in space", 0, 600.03, false},
        {"planet shadow", 255, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PlanetShadow = c.shadow;
        const Shown eager = Fly(true, 800, c.windAt, c.logged);
        const Shown step = Fly(false, 800, c.windAt, c.logged);
        ASSERT_EQ(eager.logged.empty(), !c.logged);
        ASSERT_EQ(step.logged.size(), eager.logged.size());
        size_t differing = 0;
        for (size_t i = 0; i < eager.logged.size(); ++i)
            differing += Bits(step.logged[i]) != Bits(eager.logged[i]);
        EXPECT_EQ(differing, 0u);
        ASSERT_EQ(step.pushed.size(), eager.pushed.size());
        EXPECT_EQ(eager.pushed.empty(), c.windAt == 0);
        for (size_t i = 0; i < eager.pushed.size(); ++i)
            ASSERT_EQ(Bits(step.pushed[i]), Bits(eager.pushed[i]))
                << "step " << i << " of the wind";
        ASSERT_EQ(step.recorded.size(), eager.recorded.size());
        for (size_t k = 0; k < eager.recorded.size(); ++k)
            ASSERT_EQ(Bits(step.recorded[k]), Bits(eager.recorded[k])) << "second " << k;
        EXPECT_EQ(Bits(step.temperature), Bits(eager.temperature));
        EXPECT_EQ(Bits(step.pressure), Bits(eager.pressure));
        EXPECT_EQ(Bits(step.vx), Bits(eager.vx));
        EXPECT_EQ(Bits(step.vy), Bits(eager.vy));
        EXPECT_EQ(Bits(step.vz), Bits(eager.vz));
        EXPECT_EQ(Bits(step.earthX), Bits(eager.earthX));
        EXPECT_EQ(Bits(step.gravityLoss), Bits(eager.gravityLoss));
        EXPECT_EQ(Bits(step.liftGain), Bits(eager.liftGain));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Bits(step.angles[i]), Bits(eager.angles[i])) << "angle " << i;
    }
}

TEST_F(StepReaders, EachAngleSettlesAsTheUpdateWorksItOutAndAValueWrittenOverItStands) {
    FullReset();
    ASSERT_TRUE(StepUntil([] { return SimTime >= 30; }, 100));
    RunState = 0;
    ASSERT_GT(AirDensity, 0);
    ASSERT_TRUE(std::isnan(AngleOfAttack)); // left by the step
    // One at a time, the attack before the two it is made of.
    SettleAngle(AngleOfAttack);
    SettleAngle(FlightZenithAngle);
    SettleAngle(AxisZenithAngle);
    const std::array<double, 3> settled = Angles();
    UpdateEnvironment(); // the same state, every value at once
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Bits(settled[i]), Bits(Angles()[i])) << "angle " << i;
    // The forces' ways of writing them: a value, and the axis taking the flight angle.
    ASSERT_TRUE(OneTimeStep());
    RunState = 0;
    AngleOfAttack = 0.25;
    AxisZenithAngle = FlightZenithAngle;
    CompleteEnvironment();
    EXPECT_EQ(AngleOfAttack, 0.25);
    EXPECT_TRUE(std::isfinite(FlightZenithAngle));
    EXPECT_EQ(Bits(AxisZenithAngle), Bits(FlightZenithAngle));
}

TEST_F(StepReaders, TheWindowsAtTheFrameEndSeeTheLastStepsTemperatureAndAngles) {
    // The data panel's refresh reads the globals directly, as the window does; the frames end in
    // the air, in the ascent and the coast, where the step leaves all three angles.
    std::vector<std::array<double, 4>> seen;
    EngineFrontend.RefreshDataPanel = [&seen] {
        const std::array<double, 3> a = Angles();
        seen.push_back({VehicleTemperature, a[0], a[1], a[2]});
    };
    FullReset();
    seen.clear();
    TimeScale = 1000;
    for (int frame = 0; frame < 8; ++frame) {
        RunState = 0;
        tarvo::Run(0);
        ASSERT_FALSE(seen.empty());
        ASSERT_GT(AirDensity, 0);
        const std::array<double, 4> shown = seen.back();
        UpdateEnvironment(); // works every value out at once from the same state
        const std::array<double, 3> a = Angles();
        const std::array<double, 4> worked = {VehicleTemperature, a[0], a[1], a[2]};
        for (size_t i = 0; i < worked.size(); ++i)
            EXPECT_EQ(Bits(shown[i]), Bits(worked[i])) << "frame " << frame << ", value " << i;
    }
    EXPECT_GE(FlightPhase, 4); // into the coast
}

} // namespace
} // namespace tarvo::test
