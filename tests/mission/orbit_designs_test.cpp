// The medium Earth orbit and Moon mission designs: their inputs, their preparation and verdicts
// on scripted trials, and the designed flights on the real engine against two-body mechanics.
#include "../engine/engine_test_support.h"
#include "../ui/fake_note_host.h"

#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "engine/launch_time.h"
#include "mission/trajectory_search.h"
#include "startup/status_note.h"

#include <numbers>

namespace tarvo {
namespace {

class OrbitDesigns : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        EngineFrontend.SetLogText = [this](const std::string &t) { log_ = t; };
        BindStatusNote(&note_, nullptr, &host_);
        savedErrors_ = ShowErrors;
        ShowErrors = false;
        TrialRunner = nullptr;
        EventsAll = 0;
    }
    void TearDown() override {
        TrialRunner = nullptr;
        note_.Active = false;
        BindStatusNote(nullptr, nullptr, nullptr);
        ShowErrors = savedErrors_;
        EngineWorld::TearDown();
    }
    // The real trial, stopped by the user at trial n; each trial's fields are kept.
    void StopAtTrial(int n) {
        TrialRunner = [this, n] {
            abortTexts_.push_back(MissionFields.Text("Abort"));
            ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
            tarvo::Run(0);
            if (++trials_ >= n)
                note_.Active = false;
        };
    }
    bool LogHas(const std::string &text) const { return log_.find(text) != std::string::npos; }
    // A four-stage vehicle for the medium orbit: stage 3 ends the ascent on the transfer
    // orbit, stage 4 circularises.
    void MeoVehicle() {
        const char *masses[] = {"70%", "22%", "6%", "2%"};
        for (int i = 1; i <= 4; ++i) {
            MissionFields.SetStageChecked(i, true);
            MissionFields.SetRowText("Mass", i, masses[i - 1]);
        }
        MissionFields.SetRowText("Thrust", 4, "600%"); // a short burn, near the impulse
        MissionFields.SetStageChecked(6, false);
    }

    test::FakeNote note_;
    test::FakeNoteHost host_;
    int trials_ = 0;
    std::vector<std::string> abortTexts_;
    bool savedErrors_ = true;
};

TEST_F(OrbitDesigns, InjectionSpeedOfTheMissionText) {
    const struct {
        const char *text;
        double speed;
    } cases[] = {{"", 10731},         {"0", 10731},   {"1d", 11465}, {"6d", 10673},
                 {"11000m/s", 11000}, {"12h", 14022}, {"1h", 14022}, {"3.5d", 10683.5},
                 {"1.25d", 11228.5},  {"36h", 10992}, {"-2d", 10731}};
    for (const auto &c : cases)
        EXPECT_NEAR(InjectionSpeed(c.text), c.speed, 1e-6) << c.text;
}

TEST_F(OrbitDesigns, AimCorrectionsOfTheLaunchAndParkingTimes) {
    EXPECT_EQ(LaunchShiftForAim(2), -600);
    EXPECT_EQ(LaunchShiftForAim(-0.5), 150);
    EXPECT_EQ(LaunchShiftForAim(0.004), -1); // Int: the next lower whole number
    EXPECT_EQ(LaunchShiftForAim(-0.004), 2);
    SetLaunchTime(LaunchShiftForAim(2), true, false, false);
    EXPECT_EQ(MissionFields.Text("Time"), "11:59:00");

    const struct {
        double p, wrapped;
    } parks[] = {{-10, 78}, {100, 12}, {45, 45}, {0, 0}, {88, 0}, {-200, 64}};
    for (const auto &c : parks)
        EXPECT_NEAR(WrapParkingTime(c.p, 88), c.wrapped, 1e-9) << c.p;

    MissionFields.SetText("Time", "12:09:37");
    CutLaunchTimeToMinute();
    EXPECT_EQ(MissionFields.Text("Time"), "12:09:00");
    EXPECT_EQ(MissionFields.Text("Date"), "2007-06-26");
}

TEST_F(OrbitDesigns, MediumOrbitPreparationAndAStopInTheParkingPhase) {
    MeoVehicle();
    MissionFields.SetText("Orbit", "2000km");
    MissionFields.SetText("Time", "12:09:37");
    const auto flags = EventFlags;
    StopAtTrial(2);
    CalcMeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Aborted);
    EXPECT_EQ(MissionFields.Text("StartAlt"), "25km");
    EXPECT_EQ(MissionFields.Text("EndAlt"), "150km");
    EXPECT_EQ(MissionFields.Text("StartAngle"), "45º");
    EXPECT_EQ(MissionFields.RowText("Mass", 0).empty(), false);
    EXPECT_EQ(MissionFields.Text("Time"), "12:09:00");
    ASSERT_EQ(abortTexts_.size(), 2u);
    EXPECT_EQ(abortTexts_[0], "3"); // the trials end when stage 3 burns out
    EXPECT_EQ(MissionFields.Text("Abort"), "");
    EXPECT_EQ(log_.rfind("Calculating trajectory for a medium Earth orbit of\r\n2.000Mm altitude "
                         "and a payload of 500.000g:\r\n\r\nAdjusting total mass",
                         0),
              0u)
        << log_;
    EXPECT_TRUE(LogHas("\r\nTrajectory calculation aborted:\r\n")) << log_;
    // The percentage is of the 150 km circular speed in the parking phase.
    const double vp = std::sqrt(Earth.GM / (Earth.EquatorialRadius + 150000));
    const size_t at = log_.find("  Orbital speed:\t");
    ASSERT_NE(at, std::string::npos) << log_;
    const std::string row = log_.substr(at, log_.find("\r\n", at) - at);
    const double speed = BodySpeed(5, true);
    EXPECT_NE(row.find(FormatNumber(speed / vp, "0.000%")), std::string::npos) << row;
    EXPECT_EQ(EventFlags, flags);
    EXPECT_FALSE(CalcRunning);
}

TEST_F(OrbitDesigns, UnfitVehiclesEndWithTheAdviceBeforeAnyTrial) {
    // Two stages: no stage is left to circularise after the abort stage.
    MissionFields.SetStageChecked(2, false);
    StopAtTrial(100);
    CalcMeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Advice);
    EXPECT_EQ(trials_, 0);
    EXPECT_TRUE(LogHas("\r\nError adjusting trajectory:\r\n  Try to use")) << log_;
    EXPECT_EQ(MissionFields.Text("Abort"), "");

    // The Moon without the Hover stage; the header's payload leaves the Hover mass out.
    MissionFields = DefaultMissionFields();
    MissionFields.SetRowText("Mass", 6, "9.5kg");
    MissionFields.SetStageChecked(6, true);
    StopAtTrial(1);
    CalcMoonTrajectory();
    EXPECT_EQ(log_.rfind("Calculating trajectory for a Moon mission with a\r\nparking orbit and a "
                         "payload of 500.000g:\r\n\r\n",
                         0),
              0u)
        << log_;
    EXPECT_EQ(MissionFields.RowText("Mass", 0), "100.000kg"); // 10 x (9.5 kg + 500 g)
    MissionFields = DefaultMissionFields();
    MissionFields.SetStageChecked(6, false);
    trials_ = 0;
    CalcMoonTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Advice);
    EXPECT_EQ(trials_, 0);
    EXPECT_FALSE(LogHas("Payload mass:")) << log_;
}

TEST_F(OrbitDesigns, AscentTrialEndsWithTheAscentOrWithTheFlight) {
    note_.Active = true;
    MissionFields.SetText("Abort", "1");
    SearchRun run;
    // Passes of ten steps until the ascent ends at the abort stage's burnout.
    EXPECT_TRUE(RunAscentTrial(run));
    EXPECT_EQ(FlightPhase, 7);
    EXPECT_GE(AscentEndTime, 0);
    EXPECT_EQ(run.trials, 1);

    // A flight that crashes before its ascent ends never reaches phase 7.
    TrialRunner = [] { FlightPhase = -2; };
    run = SearchRun();
    EXPECT_FALSE(RunAscentTrial(run));
    EXPECT_EQ(run.verdict, Verdict::Advice);
    note_.Active = false;
}

// The orbit about the Earth from the state now (m, m/s).
struct Elements {
    double a, e, r, speed;
};
Elements EarthElements() {
    const test::EarthOrbitNow o = test::EarthOrbit();
    return {o.a, (o.apoapsis - o.periapsis) / (o.apoapsis + o.periapsis),
            std::hypot(Earth.X, Earth.Y, Earth.Z), BodySpeed(5, true)};
}

TEST_F(OrbitDesigns, MediumOrbitIsCircularAtTheTargetWithTheHohmannBurn) {
    MeoVehicle();
    MissionFields.SetText("Orbit", "2000km");
    MissionFields.SetText("TimeStep", "0.2s");
    CalcMeoTrajectory();
    // Met to the resolution of its texts, the design is a success.
    ASSERT_EQ(LastDesignRun().verdict, Verdict::Success) << log_;
    EXPECT_TRUE(LogHas("Trajectory adjusted for a medium Earth orbit:")) << log_;
    const double R = Earth.EquatorialRadius, H = 2000000;
    const Elements end = EarthElements();
    EXPECT_NEAR(end.a, R + H, 0.01 * (R + H)) << log_;
    EXPECT_LT(end.e, 0.01) << log_;

    // The circularisation burn flown again: the speed before it (the slowest point of the coast
    // up to the apogee) and after it.
    const double endTime = SimTime, after = end.speed;
    ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
    double before = 1e9;
    RunState = -1;
    while (SimTime < endTime - 1e-9 && OneTimeStep())
        if (BodyAltitude(5) > H / 2)
            before = std::min(before, BodySpeed(5, true));
    RunState = 0;
    // The orbit designed (within 1 % of R + H, above) is where the burn ended.
    const double r1 = R + 150000, r2 = end.a;
    const double hohmann =
        std::sqrt(Earth.GM / r2) - std::sqrt(2 * Earth.GM * r1 / (r2 * (r1 + r2)));
    EXPECT_NEAR(after - before, hohmann, 0.05 * hohmann) << log_;
}

// Far from the Earth the adaptive step makes a typed 0.1 s ten times longer: the stage that
// circularises there must still hold its attitude along the horizon.
TEST_F(OrbitDesigns, MediumOrbitBeyondTheNearZoneCircularisesWithoutTumbling) {
    MeoVehicle();
    for (int i = 1; i <= 4; ++i)
        MissionFields.SetRowText("Dry", i, "5%"); // enough for an orbit beyond the near zone
    MissionFields.SetText("Orbit", "8000km");
    MissionFields.SetText("TimeStep", "0.1s");
    AdaptiveStep = 255;
    CalcMeoTrajectory();
    ASSERT_EQ(LastDesignRun().verdict, Verdict::Success) << log_;
    const double R = Earth.EquatorialRadius, H = 8000000;
    const Elements end = EarthElements();
    EXPECT_NEAR(end.a, R + H, 0.01 * (R + H)) << log_;
    EXPECT_LT(end.e, 0.01) << log_;

    // The designed flight again: while the last stage burns, the long step is in use and the
    // thrust stays near the local horizontal.
    const double endTime = SimTime;
    const int32_t lastStage = StageNumber;
    ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
    double worst = 0, longest = 0;
    int burning = 0;
    RunState = -1;
    while (SimTime < endTime - 1e-9 && OneTimeStep()) {
        if (StageNumber != lastStage || !(Thrust * Throttle > 0))
            continue;
        const double x = -Earth.X, y = -Earth.Y, z = -Earth.Z, r = std::hypot(x, y, z);
        const double up = (HeadingX * x + HeadingY * y + HeadingZ * z) / r;
        worst = std::max(worst, std::abs(std::asin(std::clamp(up, -1.0, 1.0))));
        longest = std::max(longest, TimeStep);
        ++burning;
    }
    RunState = 0;
    ASSERT_GT(burning, 10);
    EXPECT_NEAR(longest, 1, 1e-9); // ten times the typed step
    EXPECT_LT(worst * 180 / std::numbers::pi, 5) << "thrust off the horizontal";
}

// The two-body time from the state now to the distance d from the Earth, by Kepler's equation
// on the orbit vis-viva gives, outbound: an ellipse, or a hyperbola above the escape speed.
double TimeToDistance(double d) {
    const double r[3] = {-Earth.X, -Earth.Y, -Earth.Z};
    const double v[3] = {ShipVelocityX - Earth.VX, ShipVelocityY - Earth.VY,
                         ShipVelocityZ - Earth.VZ};
    const double mu = Earth.GM;
    const double r0 = std::hypot(r[0], r[1], r[2]);
    const double a = 1 / (2 / r0 - (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / mu);
    const double rv = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
    const double c0 = 1 - r0 / a, s0 = rv / std::sqrt(mu * std::abs(a));
    if (a > 0) {
        const double e = std::hypot(c0, s0);
        const double e0 = std::atan2(s0, c0), e1 = std::acos((1 - d / a) / e);
        return ((e1 - e * std::sin(e1)) - (e0 - e * std::sin(e0))) / std::sqrt(mu / (a * a * a));
    }
    const double e = std::sqrt(c0 * c0 - s0 * s0);
    const double f0 = std::asinh(s0 / e), f1 = std::acosh((1 - d / a) / e);
    return ((e * std::sinh(f1) - f1) - (e * std::sinh(f0) - f0)) / std::sqrt(mu / -(a * a * a));
}

TEST_F(OrbitDesigns, MoonMissionCoastsToTheMoonInTheMissionTime) {
    MissionFields.SetText("Mission", "1d");
    MissionFields.SetText("TimeStep", "0.2s");
    CalcMoonTrajectory();
    ASSERT_EQ(LastDesignRun().verdict, Verdict::Success) << log_;
    EXPECT_TRUE(LogHas("Trajectory adjusted for a Moon mission:")) << log_;
    // Aimed this well it flies into the Moon: the results name the site.
    EXPECT_EQ(FlightPhase == -1 || FlightPhase == -2, !LogHas("  Landing site:\t-")) << log_;

    // The designed flight again, from the injection to the Moon's distance.
    SetEventPause(EventFlag(EventKind::MoonDistance), false, false, false);
    SetEventPause(EventFlag(EventKind::ExitIonosphere), true, false, false);
    TimeScale = 1e9;
    SilentEnd = 255;
    ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
    tarvo::Run(0);
    const double injection = SimTime;
    SetEventPause(EventFlag(EventKind::ExitIonosphere), false, false, false);
    SetEventPause(EventFlag(EventKind::MoonDistance), true, false, false);
    tarvo::Run(0);
    const double arrival = SimTime, distance = std::hypot(Earth.X, Earth.Y, Earth.Z);
    // Kepler's time from the injection state: fly that part again.
    SetEventPause(EventFlag(EventKind::MoonDistance), false, false, false);
    SetEventPause(EventFlag(EventKind::ExitIonosphere), true, false, false);
    ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
    tarvo::Run(0);
    ASSERT_EQ(SimTime, injection);
    const double kepler = TimeToDistance(distance);
    EXPECT_NEAR(arrival - injection, kepler, 0.05 * kepler) << log_;
    EXPECT_NEAR(arrival - injection, 86400, 0.1 * 86400) << log_;
    SilentEnd = 0;
}

} // namespace
} // namespace tarvo
