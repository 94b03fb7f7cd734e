#include "mission/trajectory_search.h"

#include "common/calendar.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/timespan_format.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "engine/stages.h"
#include "mission/stage_checks.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/kepler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvo {

std::function<void(const std::string &caption)> SetCalcCaption;
std::function<void()> TrialRunner;

namespace {

constexpr int32_t kEarth = 5;
constexpr int kTotalRow = 0, kHoverRow = 6, kPayloadRow = 7;
const std::string kBreak = "\r\n";

SearchRun lastRun;

double EarthGM() { return BodyGM(kEarth); }
double EarthRadius() { return BodyRadius(kEarth); }

// The altitude of the circular orbit with period p seconds.
double AltitudeOfPeriod(double p) {
    return std::pow(p * std::sqrt(EarthGM()) / (2 * std::numbers::pi), 2.0 / 3.0) - EarthRadius();
}

bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void DefaultTrial() {
    ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
    Run(0);
}

// The Log lines, each text beginning with a line break.
void AppendMessage(const SearchRun &run, const DesignTable &design) {
    switch (run.verdict) {
    case Verdict::Aborted:
        AppendLog(kBreak + "Trajectory calculation aborted:");
        break;
    case Verdict::Stall:
        AppendLog(kBreak + "Error adjusting trajectory.");
        break;
    case Verdict::Advice:
        AppendLog(kBreak + "Error adjusting trajectory:" + kBreak +
                  "  Try to use a propellant with higher Isp, reduce the" + kBreak +
                  "  dry mass, add more stages or adjust the stage mass" + kBreak +
                  "  distribution and the engine thrust for every stage.");
        break;
    case Verdict::Success:
        AppendLog(kBreak + "Trajectory adjusted for " + design.orbitName + ":");
        break;
    case Verdict::None:
        break;
    }
}

// One row of the results; a value that cannot be written is left out.
void AddRow(std::string &text, const char *label, const std::function<std::string()> &value) {
    try {
        text += kBreak + label + "\t" + value();
    } catch (const std::exception &) {
    }
}

void AppendResults(const SearchRun &run) {
    const double speed = BodySpeed(kEarth, true);
    SatelliteRecord orbit;
    double anomaly = 0;
    OrbitOf(Earth, orbit, anomaly, false);
    const double payload = StageData.empty() ? 0 : StageData[0].FullMass;
    const size_t first = static_cast<size_t>(std::max(0, FirstStageIndex));
    const double total = first < StageData.size() ? StageData[first].FullMass : 0;
    std::string t;
    AddRow(t, "  Payload mass:", [&] { return FormatMass(payload, "0.000"); });
    AddRow(t, "  Total mass:", [&] { return FormatMass(total, "0.000"); });
    AddRow(t, "  Propellant mass:", [] { return FormatMass(VehiclePropellant, "0.000"); });
    AddRow(t, "  Altitude:\t", [] { return FormatLength(BodyAltitude(kEarth), "0.000", false); });
    AddRow(t, "  Orbital period:", [&] {
        return FormatDurationShort2(2 * std::numbers::pi / orbit.MeanMotion);
    });
    AddRow(t, "  Orbital speed:", [&] {
        return FormatSpeed(speed, "0.000") + " (" + FormatNumber(speed / run.v, "0.000%") + ")";
    });
    AddRow(t, "  Vertical speed:", [] { return FormatLength(Earth.RadialSpeed, "0.000", false) + "/s"; });
    AddRow(t, "  Burn time:", [] { return FormatMinutes(SimTime); });
    AddRow(t, "  Simulation time:", [&] { return FormatMinutes(Clock() - run.startClock); });
    AppendLog(t);
}

// ---- The low Earth orbit design.

// A text beyond a double reads as 0, as one that does not parse.
double ReadMass(const std::string &text) { return FiniteOr(Safe(ParseMass, text, 1, false), 0); }
double ReadAngle(const std::string &text) { return FiniteOr(Safe(LeadingNumber, text), 0); }
double ReadDelay(const std::string &text) { return FiniteOr(Safe(ParsePeriod, text), 0); }

// The flight did not fall below half of its highest altitude after reaching it.
bool StayedUp() { return MaxAltitudeEarth / 2 <= MinAltitudeEarth; }

const AdjustBlock kLeoMass = {
    .field = "Mass",
    .row = kTotalRow,
    .bit = 1,
    .read = ReadMass,
    .measure = [](const SearchRun &) { return BodySpeed(kEarth, true); },
    .target = [](const SearchRun &r) { return r.v; },
    .error = [](const SearchRun &r, double y) { return std::abs(y / r.v - 1); },
    .progress =
        [](const SearchRun &r, double x, double y) {
            return "Adjusting total mass \u2026 \t" + FormatMass(x, "0.000") + "\t-> " +
                   FormatNumber(y / r.v, "0.000%");
        },
    .precondition = [](const SearchRun &r, double x) { return x > 0 && x <= 1e6 * r.payload; },
    .rule = AdjustBlock::Rule::Secant,
    .damping = true,
    .format = [](double m) { return FormatMass(m, "0.000"); },
};

const AdjustBlock kLeoAngle = {
    .field = "StartAngle",
    .bit = 2,
    .read = ReadAngle,
    .measure = [](const SearchRun &) { return BodyAltitude(kEarth); },
    .target = [](const SearchRun &r) { return r.h; },
    .error = [](const SearchRun &r, double y) { return std::abs(y / r.h - 1) / 5; },
    .progress =
        [](const SearchRun &, double x, double y) {
            return "Adjusting trajectory angle \u2026\t" + FormatNumber(x, "0.000º") + "\t-> " +
                   FormatLength(y, "0.00", false);
        },
    .precondition = [](const SearchRun &, double x) { return x > 0 && StayedUp(); },
    .damping = true,
    .angleLimits = true,
    .format = [](double a) { return FormatNumber(a, "0.000º"); },
};

const AdjustBlock kLeoDelay = {
    .field = "Delay",
    .bit = 4,
    .read = ReadDelay,
    .measure = [](const SearchRun &) { return Earth.RadialSpeed; },
    .target = [](const SearchRun &) { return 0.0; },
    .error = [](const SearchRun &, double w) { return std::abs(w) / 100000; },
    .progress =
        [](const SearchRun &, double x, double w) {
            return "Adjusting last stage delay \u2026\t" + FormatNumber(x, "0.00") + "s\t-> " +
                   FormatSpeed(w, "0.00");
        },
    .precondition = [](const SearchRun &, double x) { return x >= 3 && StayedUp(); },
    .rule = AdjustBlock::Rule::Own,
    // One second more delay per 20 m/s of climb.
    .ownFactor = [](const SearchRun &, double x, double w) { return (w / 20 + x) / x; },
    .damping = true,
    .format = [](double d) { return FormatNumber(d, "0.00") + "s"; },
};

void PrepareLeo(SearchRun &run) {
    auto &f = MissionFields;
    f.SetText("StartAlt", FormatLength(std::max(run.h, 250000.0) / 10, "0", false));
    f.SetText("EndAlt", FormatLength(run.h, run.h >= 1000000 ? "0.000" : "0", false));
    f.SetText("Angle", "90º");
    f.SetText("StartAngle", "60º");
    f.SetText("EndAngle", "0º");
    run.h = FiniteOr(Safe(ParseLength, f.Text("EndAlt")), 0);
    for (const char *name : {"EarthPark", "MoonPark", "ThrustLimit", "LiftLimit"})
        f.SetText(name, "");
    f.SetText("Abort", "");
    run.payload = ReadMass(f.RowText("Mass", kPayloadRow));
    if (f.StageChecked(kHoverRow))
        run.payload += ReadMass(f.RowText("Mass", kHoverRow));
    f.SetRowText("Mass", kTotalRow, FormatMass(20 * run.payload, "0.000"));
    for (int i = 1; i <= 5; ++i) {
        if (!f.StageChecked(i))
            continue;
        f.SetRowText("Delay", i, i == 1 ? "" : "3s");
        run.lastStage = i;
    }
}

// Mass, angle and delay in passes; the mass block repeats in the first pass, and the delay
// waits until the angle has converged or stalled once.
void SearchLeo(SearchRun &run) {
    AdjustBlock mass = kLeoMass, angle = kLeoAngle, delay = kLeoDelay;
    delay.row = run.lastStage;
    for (;;) {
        mass.ClearHistory();
        const bool firstPass = run.flags == 0;
        StepResult s;
        do {
            s = AdjustField(run, mass);
        } while (firstPass && s == StepResult::Tried);
        if (s == StepResult::Ended || SearchFinished(run))
            return;
        if (AdjustField(run, angle) == StepResult::Ended || SearchFinished(run))
            return;
        if (run.flags == 1)
            continue;
        if (AdjustField(run, delay) == StepResult::Ended || SearchFinished(run))
            return;
    }
}

// The field's text: a Stages row's, or a Setup or Trajectory editor field's.
std::string FieldText(const AdjustBlock &b) {
    return b.row >= 0 ? MissionFields.RowText(b.field, b.row) : MissionFields.Text(b.field);
}
void SetFieldText(const AdjustBlock &b, const std::string &text) {
    if (b.row >= 0)
        MissionFields.SetRowText(b.field, b.row, text);
    else
        MissionFields.SetText(b.field, text);
}

double Factor(const SearchRun &run, AdjustBlock &b, double x, double y, double target) {
    double f = target / y;
    if (b.rule == AdjustBlock::Rule::Own) {
        f = b.ownFactor(run, x, y);
    } else if (b.rule == AdjustBlock::Rule::Secant) {
        // Two equal results give no slope: the proportional step then.
        if (b.prevX != 0 && y != b.prevY)
            f = (x + (x - b.prevX) / (y - b.prevY) * (target - y)) / x;
        b.prevX = x;
        b.prevY = y;
    }
    if (std::isnan(f))
        f = 1;
    if (b.damping && run.flags == 7)
        f = 1 - (1 - f) / 3;
    f = std::clamp(f, 0.95, 1.05);
    if (b.angleLimits) {
        if (x * f < 10)
            f = 10 / x;
        else if (x * f > 88)
            f = 88 / x;
    }
    return f;
}

} // namespace

double ReadOrbitTarget(const std::string &text) {
    double h = 0;
    try {
        const bool period = text.find_first_of("shdy") != std::string::npos;
        h = period ? AltitudeOfPeriod(ParseDuration(text, false)) : ParseLength(text);
        if (h > 0 && !period && EndsWith(text, "m") && !EndsWith(text, "km") && h <= 1440)
            h = AltitudeOfPeriod(60 * h);
        if (h > 0 && h < 100000)
            h = 100000;
    } catch (const std::exception &) {
        h = 0; // a text that does not read: the default orbit
    }
    if (!(h > 0))
        h = 150000;
    return h;
}

bool RunTrial(SearchRun &run) {
    ++run.trials;
    if (TrialRunner)
        TrialRunner();
    else
        DefaultTrial();
    if (!Note().Active) {
        run.verdict = Verdict::Aborted;
        return false;
    }
    return true;
}

StepResult AdjustField(SearchRun &run, AdjustBlock &b) {
    const std::string text = FieldText(b);
    const double x = b.read(text);
    const double y = b.measure(run);
    const double target = b.target(run);
    try {
        AppendLog(b.progress(run, x, y));
    } catch (const std::exception &) {
    }
    if (b.error(run, y) < b.tolerance) {
        run.flags |= b.bit;
        ++run.converged;
        return StepResult::Converged;
    }
    if (!b.precondition(run, x)) {
        run.verdict = Verdict::Advice;
        return StepResult::Ended;
    }
    const double f = Factor(run, b, x, y, target);
    std::string next = text;
    try {
        next = b.format(x * f);
    } catch (const std::exception &) {
    }
    if (next == text) {
        run.flags |= b.bit;
        ++run.unchanged;
        return StepResult::Unchanged;
    }
    SetFieldText(b, next);
    run.unchanged = 0;
    run.converged = 0;
    return RunTrial(run) ? StepResult::Tried : StepResult::Ended;
}

bool SearchFinished(SearchRun &run) {
    if (run.converged >= 3)
        run.verdict = Verdict::Success;
    else if (run.unchanged >= 6)
        run.verdict = Verdict::Stall;
    return run.verdict != Verdict::None;
}

void RunDesign(const DesignTable &design) {
    SetupLoading = CheckStages();
    if (!SetupLoading)
        return;
    SearchRun run;
    run.h = ReadOrbitTarget(MissionFields.Text("Orbit"));
    run.v = std::sqrt(EarthGM() / (EarthRadius() + run.h));
    design.prepare(run);

    // The user's event set-up comes back whatever the verdict.
    const std::array<uint8_t, kEventCount + 1> savedFlags = EventFlags;
    const int32_t savedAll = EventsAll;
    SetAllEventsSave(true, false);
    SetAllEventsLog(true, false);
    SetAllEventsPause(false, false, false);
    SetEventPause(EventFlags[size_t(design.pauseEvent)], true, false, true);
    EventsAll = 6;
    SilentEnd = 255;
    CalcRunning = true;
    try {
        CallFrontend(EngineFrontend.SetLogText,
                     "Calculating trajectory for " + design.orbitName + " of " +
                         FormatLength(run.h, "0.00", false) + kBreak +
                         "altitude and a payload of " + FormatMass(run.payload, "0.000") + ":" +
                         kBreak + kBreak);
    } catch (const std::exception &) {
    }
    RunState = 0;
    const double savedScale = TimeScale;
    SetTimeScale(1e9);
    run.startClock = Clock();

    if (run.lastStage == 0)
        run.verdict = Verdict::Advice;
    else if (RunTrial(run))
        design.search(run);

    AppendMessage(run, design);
    if (design.results && (run.verdict == Verdict::Success || run.verdict == Verdict::Aborted))
        AppendResults(run);

    EventsAll = savedAll;
    SilentEnd = 0;
    EventFlags = savedFlags;
    CallFrontend(EngineFrontend.OptionsUpdateEvents, true);
    TimeScale = savedScale;
    ShowStatus("");
    SetupLoading = false;
    CalcRunning = false;
    if (SetCalcCaption)
        SetCalcCaption("Calculate");
    lastRun = run;
}

const SearchRun &LastDesignRun() { return lastRun; }

const DesignTable &LeoDesign() {
    static const DesignTable t{"a low Earth orbit", int32_t(EventKind::LastStageEnginesOff),
                               PrepareLeo, SearchLeo, true};
    return t;
}

void CalcLeoTrajectory() { RunDesign(LeoDesign()); }

} // namespace tarvo
