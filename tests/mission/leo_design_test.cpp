// The low Earth orbit design on the real engine, headless: the target orbit, the field
// preparation, the stage checks, the verdicts, and the designed orbit checked by vis-viva and
// by flying it on for one revolution.
#include "../engine/engine_test_support.h"
#include "../ui/fake_note_host.h"

#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "mission/mission_time.h"
#include "mission/stage_checks.h"
#include "mission/trajectory_search.h"
#include "startup/status_note.h"

#include <numbers>
#include <utility>

namespace tarvo {
namespace {

// Runs the low orbit design and its helpers with the log, the status note and the button caption
// redirected into the fixture. A test edits MissionFields, calls the design, and then reads the
// verdict, the log, the rewritten fields and the engine state left by the last trial. TrialRunner
// decides what one trial does: tests leave it empty for a full design or install their own to
// stop, count or skip flights. The note's Active flag is shared between both sides, and clearing
// it during a search counts as the user's stop. TearDown unbinds the hooks set here, because they
// point into the fixture.
class LeoDesign : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        EngineFrontend.SetLogText = [this](const std::string &t) { log_ = t; };
        BindStatusNote(&note_, nullptr, &host_);
        SetCalcCaption = [this](const std::string &c) { caption_ = c; };
        savedErrors_ = ShowErrors;
        // With errors shown, a corrected field makes the stage checks refuse to start, so the
        // designs run with them off.
        ShowErrors = false;
        TrialRunner = nullptr;
        EventsAll = 0;
    }
    void TearDown() override {
        // Runners installed by the tests capture the fixture or locals of the test body, so none
        // may stay behind.
        TrialRunner = nullptr;
        SetCalcCaption = nullptr;
        note_.Active = false;
        BindStatusNote(nullptr, nullptr, nullptr);
        ShowErrors = savedErrors_;
        EngineWorld::TearDown();
    }
    // The trial the frame runs, stopped by the user at trial n.
    void StopAtTrial(int n) {
        // The flag is cleared after the flight has finished, so trial n is still counted and its
        // end state is there for the results. The counter is not reset here; a test that calls
        // this repeatedly has to zero trials_ itself.
        TrialRunner = [this, n] {
            ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
            tarvo::Run(0);
            if (++trials_ >= n)
                note_.Active = false;
        };
    }
    bool LogHas(const std::string &text) const { return log_.find(text) != std::string::npos; }
    std::string Row(const char *name, int row) const { return MissionFields.RowText(name, row); }

    test::FakeNote note_;
    test::FakeNoteHost host_;
    std::string caption_;
    int trials_ = 0;
    bool savedErrors_ = true;
};

double CircularAltitude(double period) {
    // Kepler's third law solved for the radius, r = (T·√GM / 2π)^(2/3), less the Earth's radius. A
    // period of 5400 s gives about 274 km.
    return std::pow(period * std::sqrt(Earth.GM) / (2 * std::numbers::pi), 2.0 / 3.0) -
           Earth.EquatorialRadius;
}

TEST_F(LeoDesign, OrbitTextGivesTheTargetAltitude) {
    const double ninety = CircularAltitude(5400);
    EXPECT_NEAR(ninety, 274000, 3000);
    // A text may be a length or a period, and "m" means minutes: "10m" and "600s" are the same
    // period. An orbit that short would lie inside the Earth, so it falls back to 150 km, as do an
    // empty text and a negative length. A positive length that is too low is raised instead, 50 km
    // to 100 km.
    const struct {
        const char *text;
        double altitude;
    } cases[] = {{"", 150000},     {"50km", 100000},  {"400km", 400000},        {"90m", ninety},
                 {"1.5h", ninety}, {"5400s", ninety}, {"0d 1h 30m 0s", ninety}, {"10m", 150000},
                 {"600s", 150000}, {"-5km", 150000},  {"2000km", 2000000}};
    for (const auto &c : cases)
        EXPECT_NEAR(ReadOrbitTarget(c.text), c.altitude, 1e-6) << c.text;
}

TEST_F(LeoDesign, PreparationWritesThePitchProgrammeAndTheStartingMass) {
    // The start altitudes fit a tenth of the target with a floor of 25 km: 150 km would give 15 km
    // and is raised to 25 km, 500 km gives 50 km and 1500 km gives 150 km.
    const struct {
        const char *orbit, *startAlt, *endAlt;
    } cases[] = {{"", "25km", "150km"}, {"500km", "50km", "500km"}, {"1500km", "150km", "1.500Mm"}};
    for (const auto &c : cases) {
        MissionFields = DefaultMissionFields();
        MissionFields.SetText("Orbit", c.orbit);
        MissionFields.SetStageChecked(6, false);
        // A filled field, so that the empty text expected below proves that the preparation clears
        // it.
        MissionFields.SetText("EarthPark", "10s");
        // StopAtTrial keeps counting across cases; without this the count would carry over from
        // the case before.
        trials_ = 0;
        StopAtTrial(1);
        CalcLeoTrajectory();
        EXPECT_EQ(MissionFields.Text("StartAlt"), c.startAlt) << c.orbit;
        EXPECT_EQ(MissionFields.Text("EndAlt"), c.endAlt) << c.orbit;
        EXPECT_EQ(MissionFields.Text("Angle"), "90º");
        EXPECT_EQ(MissionFields.Text("StartAngle"), "60º");
        EXPECT_EQ(MissionFields.Text("EndAngle"), "0º");
        EXPECT_EQ(MissionFields.Text("EarthPark"), "");
        EXPECT_EQ(Row("Mass", 0), "10.000kg"); // 20 x the 500 g payload
        EXPECT_EQ(Row("Delay", 1), "");
        EXPECT_EQ(Row("Delay", 2), "3s");
        EXPECT_EQ(LastDesignRun().verdict, Verdict::Aborted);
    }
}

TEST_F(LeoDesign, StopDuringTheSearchReportsTheLastTrialAndRestoresTheProgram) {
    // Flags, EventsAll and the time scale get values of the test's own before the design starts,
    // so the comparisons at the end show that the values found at the start come back even after a
    // stop.
    EventFlags = {};
    EventFlag(EventKind::Apogee) = EventPause | EventRec;
    EventFlag(EventKind::LiftOff) = EventLog;
    EventsAll = 1;
    const auto flags = EventFlags;
    TimeScale = 20;
    StopAtTrial(3);
    CalcLeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Aborted);
    EXPECT_EQ(LastDesignRun().trials, 3);
    EXPECT_TRUE(LogHas("\r\nTrajectory calculation aborted:\r\n")) << log_;
    // The results row and the header need not name the same payload: here the row gives 500.000g
    // and the header 10.000kg.
    EXPECT_TRUE(LogHas("\r\n  Payload mass:\t500.000g")) << log_;
    EXPECT_TRUE(LogHas("\r\n  Altitude:\t\t")) << log_;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the log begins with this text.
    EXPECT_EQ(log_.rfind("Calculating trajectory for a low Earth orbit of 150.00km\r\n"
                         "altitude and a payload of 10.000kg:\r\n\r\nAdjusting total mass",
                         0),
              0u)
        << log_;
    EXPECT_EQ(caption_, "Calculate");
    EXPECT_EQ(EventFlags, flags);
    EXPECT_EQ(EventsAll, 1);
    EXPECT_EQ(TimeScale, 20);
    EXPECT_FALSE(CalcRunning);
    EXPECT_FALSE(SetupLoading);
    EXPECT_EQ(SilentEnd, 0);
    EXPECT_FALSE(note_.Active);
}

// Independent orbital mechanics on the state the engine left at burnout: vis-viva for the
// semi-major axis, the angular momentum for the eccentricity; then the designed mission flown
// on unpowered for one revolution keeps between those apsides.
void ExpectCircularOrbit(double target) {
    // The checks start from the engine state the design left behind and then fly it on, so call
    // this straight after a successful design and read nothing about the burnout state afterwards.
    const test::EarthOrbitNow o = test::EarthOrbit();
    const double r = std::hypot(Earth.X, Earth.Y, Earth.Z);
    // The apsides are distances from the Earth's centre, not altitudes. At a radius of 6678 km the
    // limit of 0.002 lets them differ by about 27 km.
    const double e = (o.apoapsis - o.periapsis) / (o.apoapsis + o.periapsis);
    EXPECT_LT(e, 0.002);
    // The altitude itself is held much tighter than the shape: 30 m for a target of 300 km.
    EXPECT_NEAR(BodyAltitude(5), target, 0.0001 * target);
    EXPECT_GE(r, o.periapsis - 1);
    EXPECT_LE(r, o.apoapsis + 1);
    const double period = 2 * std::numbers::pi * std::sqrt(o.a * o.a * o.a / Earth.GM);
    const double end = SimTime + period;
    double low = r, high = r;
    // The loop steps the engine directly, so it marks the simulation as running itself and has to
    // set the state back to 0 afterwards.
    RunState = -1;
    while (SimTime < end && OneTimeStep()) {
        const double d = std::hypot(Earth.X, Earth.Y, Earth.Z);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    RunState = 0;
    // The loop also ends when a step returns false. Without this check a flight that broke off
    // early could pass, since low and high would cover only part of the revolution.
    EXPECT_GE(SimTime, end);
    // The apsides come from two-body mechanics at one instant, so the flown distances get 2 km of
    // slack on either side.
    EXPECT_GE(low, o.periapsis - 2000);
    EXPECT_LE(high, o.apoapsis + 2000);
}

TEST_F(LeoDesign, DefaultMissionReachesACircularOrbitAtTheTarget) {
    const auto flags = EventFlags;
    MissionFields.SetText("Orbit", "300km");
    CalcLeoTrajectory();
    ASSERT_EQ(LastDesignRun().verdict, Verdict::Success) << log_;
    EXPECT_TRUE(LogHas("\r\nTrajectory adjusted for a low Earth orbit:\r\n")) << log_;
    EXPECT_TRUE(LogHas("  Orbital period:\t")) << log_;
    EXPECT_EQ(EventFlags, flags);
    EXPECT_EQ(caption_, "Calculate");
    ExpectCircularOrbit(300000);
}

TEST_F(LeoDesign, OwnVehiclesReachTheirOrbits) {
    // A target of 0 stands for a period: the altitude is then read back from the EndAlt text that
    // the design wrote.
    const struct {
        const char *orbit, *payload;
        int stages;
        double target;
    } cases[] = {{"", "2kg", 2, 150000}, {"450km", "5kg", 3, 450000}, {"90m", "1kg", 3, 0}};
    for (const auto &c : cases) {
        // A design writes its results into the fields, so each case has to start again from the
        // defaults.
        MissionFields = DefaultMissionFields();
        MissionFields.SetText("Orbit", c.orbit);
        MissionFields.SetRowText("Mass", 7, c.payload);
        MissionFields.SetStageChecked(6, false);
        if (c.stages == 3) {
            MissionFields.SetStageChecked(3, true);
            // The shares are set again for three stages and add up to 100 %: 80 + 15 + 5.
            MissionFields.SetRowText("Mass", 1, "80%");
            MissionFields.SetRowText("Mass", 2, "15%");
            MissionFields.SetRowText("Mass", 3, "5%");
        }
        CalcLeoTrajectory();
        ASSERT_EQ(LastDesignRun().verdict, Verdict::Success) << c.orbit << "\n" << log_;
        const double target = c.target > 0 ? c.target : ParseLength(MissionFields.Text("EndAlt"));
        ExpectCircularOrbit(target);
    }
}

TEST_F(LeoDesign, VehiclesThatCannotReachOrbitEndWithTheAdvice) {
    const auto flags = EventFlags;
    // Only stage 1: its delay is 0 s, which the delay block cannot adjust.
    MissionFields.SetStageChecked(2, false);
    // With stage 2 off, the one stage left has to carry the whole variable mass.
    MissionFields.SetRowText("Mass", 1, "100.0%");
    CalcLeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Advice) << log_;
    EXPECT_TRUE(LogHas("\r\nError adjusting trajectory:\r\n  Try to use a propellant")) << log_;
    // A design that ends with the advice writes no results block, so the payload row must be
    // missing.
    EXPECT_FALSE(LogHas("Payload mass:")) << log_;
    EXPECT_EQ(EventFlags, flags);

    // Stages too heavy for the propellant: the speed never reaches the orbit's, however large
    // the vehicle grows.
    MissionFields = DefaultMissionFields();
    MissionFields.SetRowText("Dry", 1, "60%");
    MissionFields.SetRowText("Dry", 2, "60%");
    CalcLeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Advice) << log_;
    EXPECT_FALSE(LogHas("Payload mass:")) << log_;
    EXPECT_EQ(caption_, "Calculate");
}

TEST_F(LeoDesign, EqualResultsTakeTheProportionalStep) {
    MissionFields.SetRowText("Mass", 0, "100.000kg");
    // A trial flies nothing here; the result comes from the measure function of the block alone,
    // which makes the step predictable.
    TrialRunner = [] {};
    // The search takes an inactive note for a stop, so it has to be active before AdjustField is
    // called directly.
    note_.Active = true;
    AdjustBlock b{.field = "Mass",
                  .row = 0,
                  .bit = 1,
                  .read = [](const std::string &t) { return ParseMass(t, 1, false); },
                  .measure = [](const SearchRun &) { return 7000.0; },
                  .target = [](const SearchRun &) { return 7800.0; },
                  .error = [](const SearchRun &, double y) { return std::abs(y / 7800 - 1); },
                  .progress = [](const SearchRun &, double, double) { return std::string(); },
                  .precondition = [](const SearchRun &, double) { return true; },
                  .rule = AdjustBlock::Rule::Secant,
                  .format = [](double m) { return FormatMass(m, "0.000"); }};
    SearchRun run;
    run.v = 7800;
    EXPECT_EQ(AdjustField(run, b), StepResult::Tried);
    // The speed is short by the ratio 7800 / 7000, about 11 %, which the clamp cuts to 5 %: 100 kg
    // becomes 105 kg.
    EXPECT_EQ(Row("Mass", 0), "105.000kg"); // proportional, clamped to 5 %
    EXPECT_EQ(AdjustField(run, b), StepResult::Tried);
    // A secant through two equal results would divide by zero. The proportional step takes over,
    // again clamped: 105 × 1.05 = 110.25.
    EXPECT_EQ(Row("Mass", 0), "110.250kg"); // the same result again: no slope, no NaN
    EXPECT_EQ(run.trials, 2);
    note_.Active = false;
}

// The one rule of every design, block by block: met within the tolerance, or at the text's
// resolution when the text stays; held at a limit of its range, the design ends with the advice.
TEST_F(LeoDesign, ABlockIsMetWithinItsToleranceOrItsTextResolutionButNotAtALimit) {
    TrialRunner = [] {};
    note_.Active = true;
    struct Case {
        const char *angle;
        double altitude; // measured after the trial; the target is 300 km
        StepResult result;
        const char *after;
        Verdict verdict;
    };
    // Too high an altitude lowers the angle and too low a one raises it, by 5 % at most: 45º at
    // 330 km goes to 45 × 0.95 = 42.75º. From 10º the same error would lead below the limit, so
    // the text stays and the design ends, while 270 km leads away from the limit and is tried as
    // 10.5º.
    const Case cases[] = {
        {"45.000º", 300000, StepResult::Converged, "45.000º", Verdict::None},
        {"45.000º", 300001, StepResult::Unchanged, "45.000º", Verdict::None}, // below 0.001º
        {"45.000º", 330000, StepResult::Tried, "42.750º", Verdict::None},
        {"10.000º", 330000, StepResult::Ended, "10.000º", Verdict::Advice}, // held at 10º
        {"88.000º", 270000, StepResult::Ended, "88.000º", Verdict::Advice}, // held at 88º
        {"10.000º", 270000, StepResult::Tried, "10.500º", Verdict::None},   // leaves the limit
    };
    // The measure function has no capture, so the altitude it reads must have static storage.
    static double measured = 0;
    for (const Case &c : cases) {
        MissionFields.SetText("StartAngle", c.angle);
        measured = c.altitude;
        AdjustBlock b{
            .field = "StartAngle",
            .bit = 2,
            .read = [](const std::string &t) { return LeadingNumber(t); },
            .measure = [](const SearchRun &) { return measured; },
            .target = [](const SearchRun &r) { return r.h; },
            .error = [](const SearchRun &r, double y) { return std::abs(y / r.h - 1) / 5; },
            .progress = [](const SearchRun &, double, double) { return std::string(); },
            .precondition = [](const SearchRun &, double) { return true; },
            .angleLimits = true,
            .format = [](double a) { return FormatNumber(a, "0.000º"); }};
        // One metre in 300 km gives an error of 3.3e-6 / 5, about 6.7e-7, which misses this
        // tolerance. The correction is some 0.00015º and vanishes in three decimals, hence
        // Unchanged and not Converged.
        b.tolerance = 1e-7; // tighter than one step of the text
        // A new run for each case: the counter, the verdict and any earlier results must not reach
        // the next one.
        SearchRun run;
        run.h = 300000;
        EXPECT_EQ(AdjustField(run, b), c.result) << c.angle << " " << c.altitude;
        EXPECT_EQ(MissionFields.Text("StartAngle"), c.after) << c.angle << " " << c.altitude;
        EXPECT_EQ(run.verdict, c.verdict) << c.angle << " " << c.altitude;
        // Both outcomes count as a block that is met; a block that was tried or has ended adds
        // nothing to the counter.
        const bool met = c.result == StepResult::Converged || c.result == StepResult::Unchanged;
        EXPECT_EQ(run.converged, met ? 1 : 0) << c.angle << " " << c.altitude;
    }
    note_.Active = false;
}

TEST_F(LeoDesign, ASearchThatCannotConvergeEndsWithTheAdviceInBoundedTrials) {
    const auto flags = EventFlags;
    // Stages of 99 % dry mass: the burnout speed hardly depends on the total mass, and the
    // mass block would grow the vehicle for ever.
    MissionFields.SetRowText("Dry", 1, "99%");
    MissionFields.SetRowText("Dry", 2, "99%");
    const std::string abort = MissionFields.Text("Abort");
    int32_t calcRunningTrials = 0;
    // This runner never clears the note, so the end has to come from the search itself and the
    // verdict is Advice, not Aborted.
    TrialRunner = [&] {
        calcRunningTrials += CalcRunning;
        ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
        tarvo::Run(0);
    };
    CalcLeoTrajectory();
    EXPECT_EQ(LastDesignRun().verdict, Verdict::Advice) << log_;
    EXPECT_LE(LastDesignRun().trials, 2000);
    EXPECT_TRUE(LogHas("\r\nError adjusting trajectory:\r\n  Try to use a propellant")) << log_;
    EXPECT_FALSE(LogHas("Payload mass:")) << log_;
    EXPECT_EQ(EventFlags, flags);
    EXPECT_EQ(MissionFields.Text("Abort"), "");
    EXPECT_EQ(caption_, "Calculate");
    // The low orbit's trials are short: no redraws between their steps.
    EXPECT_EQ(calcRunningTrials, 0);
    EXPECT_FALSE(CalcRunning);
}

// ---- The stage checks.

struct StageCase {
    const char *name;
    std::vector<std::string> mass, thrust; // stages 1, 2 (…)
    const char *total;
    std::vector<std::string> massAfter, thrustAfter;
    // Empty when nothing needs correcting; the test derives from it whether the checks may start
    // while errors are shown.
    const char *message;
};

TEST_F(LeoDesign, StageChecksCorrectTheFieldsForScaling) {
    // Fixed masses in all stages become shares, since nothing could scale otherwise. If one stage
    // already has a share, the fixed stage keeps its mass and the shares are brought to 100 %: 20
    // % alone becomes 100 %. Missing shares split the remainder, so 80 % leaves 10 % each for
    // stages 2 and 3. A thrust in newtons becomes 300 % only where the mass is a share, and texts
    // in s or m/s stay.
    const StageCase cases[] = {
        {"fit",
         {"90.0%", "10.0%"},
         {"150%", "150%"},
         "1476kg",
         {"90.0%", "10.0%"},
         {"150%", "150%"},
         ""},
        {"fixed",
         {"1000kg", "200kg"},
         {"150%", "150%"},
         "2000kg",
         {"90.0%", "10.0%"},
         {"150%", "150%"},
         "Fixed mass in all stages corrected"},
        {"missing",
         {"80%", "", ""},
         {"150%", "150%", "150%"},
         "1476kg",
         {"80%", "10.0%", "10.0%"},
         {"150%", "150%", "150%"},
         "Missing mass in Stages 2,3 corrected"},
        {"thrusts",
         {"90.0%", "5.0%", "5.0%"},
         {"5000N", "60s", "10m/s"},
         "1476kg",
         {"90.0%", "5.0%", "5.0%"},
         {"300%", "60s", "10m/s"},
         "Fixed thrust in Stage 1 corrected"},
        {"mixed",
         {"1000kg", "20%"},
         {"5000N", "5000N"},
         "1476kg",
         {"1000kg", "100.0%"},
         {"5000N", "300%"},
         "Variable mass in stages adjusted to 100%"},
        {"zero total",
         {"90.0%", "10.0%"},
         {"150%", "150%"},
         "0",
         {"90.0%", "10.0%"},
         {"150%", "150%"},
         ""},
    };
    // Each case runs in both modes: the fields are corrected either way, but with errors shown a
    // correction reports its message and holds back the start.
    for (bool errors : {false, true}) {
        for (const StageCase &c : cases) {
            MissionFields = DefaultMissionFields();
            MissionFields.SetRowText("Mass", 0, c.total);
            for (size_t k = 0; k < c.mass.size(); ++k) {
                const int row = int(k) + 1;
                MissionFields.SetStageChecked(row, true);
                MissionFields.SetRowText("Mass", row, c.mass[k]);
                MissionFields.SetRowText("Thrust", row, c.thrust[k]);
            }
            ShowErrors = errors;
            // Texts pile up in the fake note, so an old one could otherwise pass for the answer of
            // this case.
            note_.texts.clear();
            caption_.clear();
            const bool started = CheckStages();
            const bool corrected = *c.message != 0;
            EXPECT_EQ(started, !(errors && corrected)) << c.name;
            EXPECT_EQ(StageCheckMessage(), c.message) << c.name;
            for (size_t k = 0; k < c.mass.size(); ++k) {
                EXPECT_EQ(Row("Mass", int(k) + 1), c.massAfter[k]) << c.name << k;
                EXPECT_EQ(Row("Thrust", int(k) + 1), c.thrustAfter[k]) << c.name << k;
            }
            ASSERT_FALSE(note_.texts.empty()) << c.name;
            EXPECT_EQ(note_.texts.back(), started ? "Calculating trajectory, please wait \u2026"
                                                  : std::string(c.message))
                << c.name;
            EXPECT_EQ(caption_, started ? "Stop" : "") << c.name;
            EXPECT_EQ(note_.Active, started) << c.name;
            // A zero total is replaced without any message, so the calculation starts in both
            // modes.
            if (std::string(c.total) == "0") {
                EXPECT_EQ(Row("Mass", 0), "1.0kg");
            }
            // A successful check leaves the note active for the search that would follow. The next
            // case would be refused as busy if it stayed so.
            note_.Active = false;
            EXPECT_FALSE(SetupLoading);
        }
    }
}

TEST_F(LeoDesign, StageChecksRefuseWithoutPayloadStagesOrWhileBusy) {
    MissionFields.SetRowText("Mass", 7, "");
    EXPECT_FALSE(CheckStages());
    EXPECT_EQ(note_.texts.back(), "Missing payload mass");

    MissionFields = DefaultMissionFields();
    for (int i = 1; i <= 5; ++i)
        MissionFields.SetStageChecked(i, false);
    MissionFields.SetRowText("Mass", 0, "");
    EXPECT_FALSE(CheckStages());
    EXPECT_EQ(note_.texts.back(), "No stages defined");
    // The empty total is filled in although the start is refused for want of stages.
    EXPECT_EQ(Row("Mass", 0), "1.0kg");

    // A note in use or a running simulation: nothing is touched.
    MissionFields = DefaultMissionFields();
    MissionFields.SetRowText("Mass", 1, "1000kg");
    note_.Active = true;
    EXPECT_FALSE(CheckStages());
    // The note is released first, so that the next refusal can come only from the running
    // simulation.
    note_.Active = false;
    RunState = -1;
    EXPECT_FALSE(CheckStages());
    RunState = 0;
    EXPECT_EQ(Row("Mass", 1), "1000kg");
}

// ---- The Mission field.

TEST_F(LeoDesign, MissionSpinStepsWithoutBounds) {
    // Moving up, a negative dy, adds 0.1 of the unit per step, or 0.01 with shift 2 and 0.001 with
    // shift 1; button 2 changes nothing. An empty text starts from 2.5d and a bare number takes
    // seconds. Compound texts are first turned into their leading unit: 1d 2h is 1.083d, and one
    // step gives 1.183, written as 1.2d. Two steps down from 0.1y pass zero and give -0.1y.
    const struct {
        const char *text;
        int button, shift;
        std::vector<double> moves;
        const char *after;
    } cases[] = {{"", 1, 0, {-1}, "2.6d"},
                 {"90", 1, 0, {-1}, "90.1s"},
                 {"1h", 1, 2, {-25}, "1.25h"},
                 {"0.1y", 1, 0, {1, 1}, "-0.1y"},
                 {"2m", 1, 1, {-5}, "2.005m"},
                 {"3d", 2, 0, {-1}, "3d"},
                 // A number before a unit letter is never read with an exponent.
                 {"1d 2h", 1, 0, {-1}, "1.2d"},
                 {"36h", 1, 0, {-1}, "36.1h"},
                 {"2.5d", 1, 0, {1}, "2.4d"},
                 {"90m", 1, 0, {-1}, "90.1m"},
                 {"1h 30m", 1, 2, {-1}, "1.51h"},
                 {"1e400d", 1, 0, {-1}, "1e400d"}};
    for (const auto &c : cases) {
        // Each move works on the text the previous one returned, so rounding in the text carries
        // over as it does while dragging.
        std::string t = c.text;
        for (double dy : c.moves)
            t = SpinMissionText(t, c.button, c.shift, dy);
        EXPECT_EQ(t, c.after) << c.text;
    }
}

TEST_F(LeoDesign, MissionTextSetsTheMissionTimeAndRedrawsWhileStopped) {
    int redraws = 0;
    EngineFrontend.RedrawViews = [&](int32_t first) {
        EXPECT_EQ(first, -2);
        ++redraws;
    };
    SetMissionTime("");
    // An empty text means the default of 2.5 days, 2.5 × 86400 s, whereas the unreadable text
    // further down gives 0.
    EXPECT_EQ(MissionDuration, 216000);
    SetMissionTime("1h");
    EXPECT_EQ(MissionDuration, 3600);
    EXPECT_EQ(redraws, 2);
    for (const auto &[text, seconds] : {std::pair{"1d 2h", 93600.0}, std::pair{"36h", 129600.0},
                                        std::pair{"2.5d", 216000.0}, std::pair{"90m", 5400.0}}) {
        SetMissionTime(text);
        EXPECT_EQ(MissionDuration, seconds) << text;
    }
    redraws = 2;
    // While the simulation runs, the new time is still stored but no redraw is asked for, so the
    // count has to stay at 2.
    RunState = -1;
    SetMissionTime("abc");
    EXPECT_EQ(MissionDuration, 0);
    EXPECT_EQ(redraws, 2);
    RunState = 0;
    // Puts the default duration back, after the run state is 0 again and while the counter
    // captured by the redraw hook still exists.
    SetMissionTime("");
}

} // namespace
} // namespace tarvo
