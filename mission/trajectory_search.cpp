/*
 * Finds launch settings by repeated simulation: a design writes mission texts, flies a trial,
 * compares the state at the pause with a target and scales one text at a time until the figures
 * fit. RunDesign frames this with set-up, first trial, messages and clean-up, and takes the
 * design's own steps from a DesignTable. SearchRun carries targets, counters and the verdict, and
 * an AdjustBlock describes one adjustable field. AdjustField judges the flight already flown, so a
 * trial must come before it. A false or Ended result means that the verdict is set.
 */
#include "mission/trajectory_search.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/timespan_format.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "engine/stages.h"
#include "mission/stage_checks.h"
#include "startup/status_note.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"
#include "world/kepler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvo {

std::function<void(const std::string &caption)> SetCalcCaption;
// When set, it runs in place of DefaultTrial and must leave the simulation in the state the blocks
// are to measure.
std::function<void()> TrialRunner;

namespace {

constexpr int32_t kEarth = 5;
// The bounds of a design that cannot converge: each trial moves a field by at most 5 %, so a
// block crosses its whole range (the total mass from 20 to a million times the payload) in
// about 220 trials, and the designs that converge take 200 to 400 trials in all. A block whose
// error has not improved by its tolerance over 200 of its adjustments, or a design still
// searching after 2000 trials, ends with the advice.
constexpr int32_t kTrialLimit = 2000;
constexpr int32_t kStallAdjustments = 200;
constexpr int kTotalRow = 0, kHoverRow = 6, kPayloadRow = 7;
const std::string kBreak = "\r\n";

// Written as the last step of RunDesign, so a design refused by CheckStages leaves the earlier
// record in place.
SearchRun lastRun;

double EarthGM() {
    return BodyGM(kEarth);
}
double EarthRadius() {
    return BodyRadius(kEarth);
}

// The altitude of the circular orbit with period p seconds.
double AltitudeOfPeriod(double p) {
    // Kepler's third law solved for the orbit radius, less the Earth's radius. A period of 5400 s
    // gives a radius near 6650 km and so roughly 280 km of altitude. A period too short for an
    // orbit above the ground gives a negative result, which ReadOrbitTarget replaces.
    return std::pow(p * std::sqrt(EarthGM()) / (2 * std::numbers::pi), 2.0 / 3.0) - EarthRadius();
}

bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

void DefaultTrial() {
    // The reset brings the texts written by the last adjustment into the flight. The event pauses
    // set by the design decide where the run leaves the state for measuring.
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
        // The right side is complete before it is appended, so a value that throws leaves no
        // half-written row.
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
    // The maximum with 0 keeps a negative FirstStageIndex from turning into a huge size_t; the
    // size test below covers a StageData that is too short.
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
    AddRow(t, "  Vertical speed:", [] {
        return FormatLength(Earth.RadialSpeed, "0.000", false) + "/s";
    });
    AddRow(t, "  Burn time:", [] { return FormatMinutes(SimTime); });
    AddRow(t, "  Simulation time:", [&] { return FormatMinutes(Clock() - run.startClock); });
    AppendLog(t);
}

// ---- The low Earth orbit design.

// A text beyond a double reads as 0, as one that does not parse.
double ReadMass(const std::string &text) {
    return FiniteOr(Safe(ParseMass, text, 1, false), 0);
}
double ReadAngle(const std::string &text) {
    return FiniteOr(Safe(LeadingNumber, text), 0);
}
double ReadDelay(const std::string &text) {
    return FiniteOr(Safe(ParsePeriod, text), 0);
}

// The flight did not fall below half of its highest altitude after reaching it.
bool StayedUp() {
    return MaxAltitudeEarth / 2 <= MinAltitudeEarth;
}

// Total mass against the speed reached. The payload stays fixed while the stages are shares of the
// total, so a larger total makes the payload a smaller part and the vehicle faster. A speed below
// the target therefore calls for a factor above 1.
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

// Start angle against altitude, with the plain ratio as the step: 190 km where 200 km is wanted
// asks for 200 / 190, about 5.3 % more, which Factor cuts to 5 %. Dividing the error by 5 lets the
// altitude miss by five times the relative amount that the same tolerance would allow for a speed.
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

// Delay of the last stage against the climb rate, which should be 0. Dividing by 100000 brings m/s
// to the scale of the other errors: 5 m/s counts as 0.00005. A target of 0 rules out a ratio as
// the step, so the block supplies its own factor. The row depends on the vehicle and is filled in
// by the search.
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
    // A tenth of the orbit altitude, but at least 25 km: 400 km gives 40 km and 150 km gives 25
    // km.
    f.SetText("StartAlt", FormatLength(std::max(run.h, 250000.0) / 10, "0", false));
    f.SetText("EndAlt", FormatLength(run.h, run.h >= 1000000 ? "0.000" : "0", false));
    f.SetText("Angle", "90º");
    f.SetText("StartAngle", "60º");
    f.SetText("EndAngle", "0º");
    // Read back from the text, so that the search aims at the rounded altitude the field holds.
    run.h = FiniteOr(Safe(ParseLength, f.Text("EndAlt")), 0);
    for (const char *name : {"EarthPark", "MoonPark", "ThrustLimit", "LiftLimit"})
        f.SetText(name, "");
    f.SetText("Abort", "");
    run.payload = ReadMass(f.RowText("Mass", kPayloadRow));
    if (f.StageChecked(kHoverRow))
        run.payload += ReadMass(f.RowText("Mass", kHoverRow));
    // The start value for the mass block; the hover stage counts as payload here.
    f.SetRowText("Mass", kTotalRow, FormatMass(20 * run.payload, "0.000"));
    for (int i = 1; i <= 5; ++i) {
        if (!f.StageChecked(i))
            continue;
        // The later stages start at 3 s, the lowest delay that the precondition of the delay block
        // accepts. lastStage ends as the highest checked row.
        f.SetRowText("Delay", i, i == 1 ? "" : "3s");
        run.lastStage = i;
    }
}

// Mass, angle and delay in passes; the mass block repeats in the first pass, and the delay
// waits until the angle has converged or stalled once.
void SearchLeo(SearchRun &run) {
    // Copies, because AdjustField keeps its history in the block: the previous trial, the best
    // error and the adjustments since then.
    AdjustBlock mass = kLeoMass, angle = kLeoAngle, delay = kLeoDelay;
    delay.row = run.lastStage;
    for (;;) {
        // Angle and delay may have changed since the last pass, and a slope drawn through that
        // pass's mass trial would mix in their effect.
        mass.ClearHistory();
        // flags stays 0 until a block has been met once. In that pass the mass is brought to its
        // target before the angle is touched; later passes take a single mass step.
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

// held: the angle limits cut the step (the block is then held at a limit of its range).
double Factor(const SearchRun &run, AdjustBlock &b, double x, double y, double target, bool &held) {
    // Used as it stands when the block has neither its own rule nor a slope. A measured 0 gives
    // infinity for a positive target, which the clamp below turns into 1.05.
    double f = target / y;
    if (b.rule == AdjustBlock::Rule::Own) {
        // For the low orbit, a delay of 5 s with a climb of 2 m/s gives (0.1 + 5) / 5 = 1.02 and
        // so 5.10 s. The precondition of the delay blocks, x >= 3, has already kept a zero divisor
        // out.
        f = b.ownFactor(run, x, y);
        // Past the target since the last trial: the line through both trials, not a step that
        // would overshoot back by as much.
        if (b.bracketSecant && b.prevX != 0 && b.prevX != x &&
            (y - target) * (b.prevY - target) < 0)
            f = (x + (x - b.prevX) / (y - b.prevY) * (target - y)) / x;
        // Stored after the slope is taken, so that the next call finds this trial as the previous
        // one. A prevX of 0 stands for no earlier trial.
        b.prevX = x;
        b.prevY = y;
    } else if (b.rule == AdjustBlock::Rule::Secant) {
        // Two equal results give no slope: the proportional step then.
        if (b.prevX != 0 && y != b.prevY)
            f = (x + (x - b.prevX) / (y - b.prevY) * (target - y)) / x;
        b.prevX = x;
        b.prevY = y;
    }
    // Has to come before the clamp, because std::clamp passes NaN through.
    if (std::isnan(f))
        f = 1;
    // A factor within 10 % of 1 is applied by half: 1.08 becomes 1.04.
    if (b.halveNear && f > 0.9 && f < 1.1)
        f = 1 + (f - 1) / 2;
    // The value 7 means that bits 1, 2 and 4 are set and no other, so the three basic blocks have
    // all been met at some time and smaller steps disturb them less. With a divisor of 2, 1.04
    // becomes 1.02.
    if (b.damping && run.flags == 7)
        f = 1 - (1 - f) / b.dampDivisor;
    // Secant example: 100 t reached 7000 m/s and 105 t reached 7200 m/s, with 7800 m/s wanted. The
    // line asks for 105 + 5 / 200 * 600 = 120 t, a factor of 1.14; the clamp makes it 1.05, so
    // 110.25 t is flown next.
    f = std::clamp(f, 0.95, 1.05);
    held = false;
    if (b.angleLimits) {
        // Applied after the clamp, so that the limits have the last word. An angle of 86º times
        // 1.05 would be 90.3º, so f becomes 88 / 86 and the angle lands on 88º.
        if (x * f < 10) {
            f = 10 / x;
            held = true;
        } else if (x * f > 88) {
            f = 88 / x;
            held = true;
        }
    }
    return f;
}

} // namespace

double ReadOrbitTarget(const std::string &text) {
    double h = 0;
    try {
        // The letters s, h, d and y mark a time, as in 2h. Minutes share their letter with metres
        // and are told apart below.
        const bool period = text.find_first_of("shdy") != std::string::npos;
        h = period ? AltitudeOfPeriod(ParseDuration(text, false)) : ParseLength(text);
        // The text 90m parses as 90 metres, which is no orbit, and is taken as a period of 90
        // minutes. This holds up to 1440, the minutes of a day; 90km stays a length.
        if (h > 0 && !period && EndsWith(text, "m") && !EndsWith(text, "km") && h <= 1440)
            h = AltitudeOfPeriod(60 * h);
        if (h > 0 && h < 100000)
            h = 100000;
    } catch (const std::exception &) {
        h = 0; // a text that does not read: the default orbit
    }
    // Written as a negation so that NaN ends here too, along with 0 and the negative altitude that
    // a period such as 1h gives.
    if (!(h > 0))
        h = 150000;
    return h;
}

bool RunTrial(SearchRun &run) {
    // Tested before the flight, so no trial beyond the limit is flown. The verdict is set before a
    // false return because callers simply stop on it.
    if (run.trials >= kTrialLimit) {
        run.verdict = Verdict::Advice;
        return false;
    }
    ++run.trials;
    if (TrialRunner)
        TrialRunner();
    else
        DefaultTrial();
    if (run.extraInput)
        CallFrontend(EngineFrontend.DoEvents);
    // The note turning inactive is how a stop by the user shows here. It is looked at once the
    // trial has returned.
    if (!Note().Active) {
        run.verdict = Verdict::Aborted;
        return false;
    }
    return true;
}

StepResult AdjustField(SearchRun &run, AdjustBlock &b) {
    const std::string text = FieldText(b);
    const double x = b.read(text);
    // x is the value the last flight was flown with and y is what came of it.
    const double y = b.measure(run);
    const double target = b.target(run);
    try {
        AppendLog(b.progress(run, x, y));
    } catch (const std::exception &) {
    }
    // A block that is met flies no trial, so the next block judges the same flight, and converged
    // counts the blocks in a row that agree with it. The bit stays set even if a later change
    // spoils the match.
    if (b.error(run, y) < b.tolerance) {
        run.flags |= b.bit;
        ++run.converged;
        return StepResult::Converged;
    }
    const double e = b.error(run, y);
    // An error counts as better only when it beats the best one by more than the tolerance, so
    // tiny gains or a swing around one value cannot postpone the end.
    if (e < b.bestError - b.tolerance) {
        b.bestError = e;
        b.sinceBest = 0;
    } else if (++b.sinceBest >= kStallAdjustments) {
        run.verdict = Verdict::Advice;
        return StepResult::Ended;
    }
    // Checked before Factor, which divides by x under some rules.
    if (!b.precondition(run, x)) {
        run.verdict = Verdict::Advice;
        return StepResult::Ended;
    }
    bool held = false;
    const double f = Factor(run, b, x, y, target, held);
    std::string next = text;
    try {
        // divide is for a field that works the other way round, such as the dry share, where a
        // larger value lowers the speed.
        next = b.format(b.divide ? x / f : x * f);
    } catch (const std::exception &) {
    }
    if (next == text) {
        // The step is below the text's resolution: the block is met as well as its field can
        // give, unless it is held at a limit of its range.
        if (held || !(x > 0)) {
            run.verdict = Verdict::Advice;
            return StepResult::Ended;
        }
        run.flags |= b.bit;
        ++run.unchanged;
        ++run.converged;
        return StepResult::Unchanged;
    }
    SetFieldText(b, next);
    run.unchanged = 0;
    // A change voids the earlier agreement, so the count starts again at the block's own value.
    // Starting at 1 with a limit of 3, or at 4 with a limit of 6, takes two blocks met in a row.
    run.converged = b.changeConverged;
    return (b.trial ? b.trial(run) : RunTrial(run)) ? StepResult::Tried : StepResult::Ended;
}

bool SearchFinished(SearchRun &run) {
    if (run.converged >= 3)
        run.verdict = Verdict::Success;
    else if (run.unchanged >= 6)
        run.verdict = Verdict::Stall;
    return run.verdict != Verdict::None;
}

void RunDesign(const DesignTable &design) {
    // SetupLoading also shields the design: while it is on, UpdateStageMasses returns at once, so
    // the mass texts written by the search are not rebalanced.
    SetupLoading = CheckStages();
    if (!SetupLoading)
        return;
    SearchRun run;
    // h and v describe the circular orbit asked for; prepare may replace them with those of a
    // parking orbit.
    run.h = ReadOrbitTarget(MissionFields.Text("Orbit"));
    run.v = std::sqrt(EarthGM() / (EarthRadius() + run.h));
    design.prepare(run);

    // The user's event set-up comes back whatever the verdict.
    const std::array<uint8_t, kEventCount + 1> savedFlags = EventFlags;
    const int32_t savedAll = EventsAll;
    SetAllEventsSave(true, false);
    SetAllEventsLog(true, false);
    // All pauses are cleared before one is set, so that the trials stop at the event where this
    // design measures.
    SetAllEventsPause(false, false, false);
    SetEventPause(EventFlags[size_t(design.pauseEvent)], true, false, true);
    EventsAll = 6;
    SilentEnd = 255;
    try {
        CallFrontend(EngineFrontend.SetLogText,
                     design.header ? design.header(run)
                                   : "Calculating trajectory for " + design.orbitName + " of " +
                                         FormatLength(run.h, "0.00", false) + kBreak +
                                         "altitude and a payload of " +
                                         FormatMass(run.payload, "0.000") + ":" + kBreak + kBreak);
    } catch (const std::exception &) {
    }
    RunState = 0;
    const double savedScale = TimeScale;
    SetTimeScale(1e9);
    // Taken after the preparation, so the reported simulation time covers the trials.
    run.startClock = Clock();

    // The preparation may already have found the vehicle unfit (its verdict set).
    if (run.lastStage == 0)
        run.verdict = Verdict::Advice;
    else if (run.verdict == Verdict::None && RunTrial(run)) {
        // Whatever way the search ends, the clean-up below runs.
        try {
            design.search(run);
        } catch (const std::exception &) {
            // An exception must not pass for a success or leave the verdict open, but an abort
            // recorded before it is kept.
            if (run.verdict == Verdict::None || run.verdict == Verdict::Success)
                run.verdict = Verdict::Advice;
        }
    }

    AppendMessage(run, design);
    // The figures are read from the simulation, which still holds the last flight.
    if (design.results && (run.verdict == Verdict::Success || run.verdict == Verdict::Aborted ||
                           (design.stallResults && run.verdict == Verdict::Stall)))
        (design.appendResults ? design.appendResults : AppendResults)(run);

    MissionFields.SetText("Abort", "");
    EventsAll = savedAll;
    SilentEnd = 0;
    EventFlags = savedFlags;
    CallFrontend(EngineFrontend.OptionsUpdateEvents, true);
    TimeScale = savedScale;
    ShowStatus("");
    // Switched off after the field writes, so that none of them sets off the mass bookkeeping.
    SetupLoading = false;
    CalcRunning = false;
    if (SetCalcCaption)
        SetCalcCaption("Calculate");
    lastRun = run;
}

const SearchRun &LastDesignRun() {
    return lastRun;
}

const DesignTable &LeoDesign() {
    // Flights pause at LastStageEnginesOff, where speed, altitude and climb rate should all fit
    // the circular orbit.
    static const DesignTable t{"a low Earth orbit", int32_t(EventKind::LastStageEnginesOff),
                               PrepareLeo, SearchLeo, true};
    return t;
}

void CalcLeoTrajectory() {
    RunDesign(LeoDesign());
}

} // namespace tarvo

// ---- The medium Earth orbit and Moon designs.

namespace tarvo {

namespace {

// In metres. The medium Earth orbit design parks here before it raises the apogee; the Moon design
// parks at the altitude read from Orbit.
constexpr double kParkingAltitude = 150000;

uint8_t &Pause(EventKind kind) {
    return EventFlag(kind);
}
void SetPause(EventKind kind, bool on) {
    SetEventPause(Pause(kind), on, false, true);
}

double CircularSpeed(double h) {
    return std::sqrt(EarthGM() / (EarthRadius() + h));
}

// The dry fraction of a Dry text: its leading number once "%" is removed, over 100.
double ReadDry(const std::string &text) {
    std::string t = text;
    std::erase(t, '%');
    return FiniteOr(Safe(LeadingNumber, t), 0) / 100;
}

// The delay factor: one second more per 20 m/s of climb (three seconds per m/s for the
// circularisation), a third of the step once the climb is below 30 m/s.
double SoftDelayFactor(double x, double w, double secondsPerMs) {
    // A delay of 4 s and a climb of 10 m/s at 1/20 s per m/s give (0.5 + 4) / 4 = 1.125. As the
    // climb is below 30 m/s, a third of the step is taken, about 1.042, so 4.17 s.
    double f = (w * secondsPerMs + x) / x;
    if (std::abs(w) < 30)
        f = 1 + (f - 1) / 3;
    return f;
}

AdjustBlock SpeedMassBlock(int32_t bit, int32_t changeConverged) {
    AdjustBlock b = kLeoMass;
    b.bit = bit;
    b.damping = false;
    b.changeConverged = changeConverged;
    // The target is read from the run at each call, so a search can move it between phases.
    b.target = [](const SearchRun &r) { return r.speedTarget; };
    b.error = [](const SearchRun &r, double y) { return std::abs(y / r.speedTarget - 1); };
    b.progress = [](const SearchRun &r, double x, double y) {
        return "Adjusting total mass \u2026 \t" + FormatMass(x, "0.000") + "\t-> " +
               FormatNumber(y / r.speedTarget, "0.000%");
    };
    return b;
}

AdjustBlock ParkingAngleBlock() {
    AdjustBlock b = kLeoAngle;
    // With the error divided by 5 this allows 0.025 % of the altitude, 37.5 m at 150 km.
    b.tolerance = 0.00005;
    b.rule = AdjustBlock::Rule::Secant;
    b.halveNear = true;
    b.damping = false;
    b.changeConverged = 1;
    return b;
}

AdjustBlock ParkingDelayBlock(const char *what, int32_t row) {
    AdjustBlock b = kLeoDelay;
    b.row = row;
    b.damping = false;
    b.changeConverged = 1;
    b.ownFactor = [](const SearchRun &, double x, double w) {
        return SoftDelayFactor(x, w, 1.0 / 20);
    };
    // Compared as a std::string, because comparing the two pointers would not compare the letters.
    // Another value of what keeps the progress text of kLeoDelay.
    if (std::string(what) == "inter stage")
        b.progress = [](const SearchRun &, double x, double w) {
            return "Adjusting inter stage delay \u2026\t" + FormatNumber(x, "0.00") + "s\t-> " +
                   FormatSpeed(w, "0.00");
        };
    return b;
}

// The parking cycles of both designs: the start angle (repeated while only the mass has
// settled), then the delay, until three blocks in a row were met. The trial limit bounds it.
bool ParkingCycles(SearchRun &run, AdjustBlock &angle, AdjustBlock &delay) {
    for (;;) {
        // The delay may have moved since the last cycle, so older angle trials do not belong on
        // one line with the new ones.
        angle.ClearHistory();
        StepResult s;
        do {
            s = AdjustField(run, angle);
            if (s == StepResult::Ended)
                return false;
            // The count carries over from before the call: a mass just met, followed by angle and
            // delay met without a change, also makes 3.
            if (run.converged >= 3)
                return true;
            if (run.unchanged >= 6) {
                run.verdict = Verdict::Stall;
                return false;
            }
        } while (run.flags == 1);
        if (AdjustField(run, delay) == StepResult::Ended)
            return false;
        if (run.converged >= 3)
            return true;
        if (run.unchanged >= 6) {
            run.verdict = Verdict::Stall;
            return false;
        }
    }
}

// A mass block repeated after each trial until it is met (within its tolerance, or its text
// stays).
StepResult RepeatBlock(SearchRun &run, AdjustBlock &b) {
    StepResult s;
    do {
        // Cannot repeat for ever: AdjustField gives up after 200 adjustments without progress and
        // RunTrial at the trial limit.
        s = AdjustField(run, b);
    } while (s == StepResult::Tried);
    return s;
}

// ---- Medium Earth orbit.

void PrepareStages(SearchRun &run, double totalFactor) {
    auto &f = MissionFields;
    f.SetText("Abort", "");
    run.payload = ReadMass(f.RowText("Mass", kPayloadRow));
    // Kept apart because payload takes in the hover mass below, while the Moon header names the
    // payload alone.
    run.headerPayload = run.payload;
    if (f.StageChecked(kHoverRow))
        run.payload += ReadMass(f.RowText("Mass", kHoverRow));
    f.SetRowText("Mass", kTotalRow, FormatMass(totalFactor * run.payload, "0.000"));
    for (int i = 1; i <= 5; ++i) {
        if (!f.StageChecked(i))
            continue;
        f.SetRowText("Delay", i, i == 1 ? "" : "3s");
        run.lastStage = i;
    }
}

void PrepareAscent(SearchRun &run, double h, const char *endPattern) {
    auto &f = MissionFields;
    f.SetText("StartAlt", FormatLength(25000, "0", false));
    f.SetText("EndAlt", FormatLength(h, endPattern, false));
    f.SetText("Angle", "90º");
    f.SetText("StartAngle", "45º");
    f.SetText("EndAngle", "0º");
    run.h = FiniteOr(Safe(ParseLength, f.Text("EndAlt")), 0);
    for (const char *name : {"EarthPark", "MoonPark", "ThrustLimit", "LiftLimit"})
        f.SetText(name, "");
}

void PrepareMeo(SearchRun &run) {
    // The wanted orbit moves to H and vH before h and v are overwritten with the parking orbit.
    run.H = run.h;
    run.vH = run.v;
    run.v = run.speedTarget = CircularSpeed(kParkingAltitude);
    PrepareAscent(run, kParkingAltitude, "0");
    CutLaunchTimeToMinute();
    // Has to run before Abort is written below, since it clears that field and finds lastStage.
    PrepareStages(run, 10);
    // The last stage is kept back for the circularisation, so two stages are needed. With stages 1
    // to 3 checked Abort becomes 2; with stage 1 alone abortStage is 0 and the design ends with
    // the advice.
    run.abortStage = run.lastStage - 1;
    if (run.lastStage != 0 && run.abortStage < 1)
        run.verdict = Verdict::Advice;
    else if (run.abortStage >= 1)
        MissionFields.SetText("Abort", std::to_string(run.abortStage));
}

} // namespace

bool RunAscentTrial(SearchRun &run) {
    if (!RunTrial(run))
        return false;
    // A flight may pause several times before phase 7. It is resumed with Run(0), not started
    // anew, so the whole ascent counts as one trial. A negative phase or a pass without progress
    // in time ends it, as the loop would otherwise not stop.
    while (FlightPhase != 7) {
        const double before = SimTime;
        if (FlightPhase < 0) {
            run.verdict = Verdict::Advice;
            return false;
        }
        Run(0);
        if (!Note().Active) {
            run.verdict = Verdict::Aborted;
            return false;
        }
        if (SimTime == before && FlightPhase != 7) {
            run.verdict = Verdict::Advice; // a pass that went nowhere
            return false;
        }
    }
    return true;
}

namespace {

void SearchMeo(SearchRun &run) {
    // First phase: the vehicle is sized for the parking speed while angle and delay keep their
    // start values. The pauses then move on, because the parking orbit is judged at a later point
    // of the flight.
    AdjustBlock mass = SpeedMassBlock(1, 0);
    if (RepeatBlock(run, mass) == StepResult::Ended)
        return;
    SetPause(EventKind::LastStageEnginesOff, false);
    SetPause(EventKind::EarthOrbitalSpeed, true);

    AdjustBlock angle = ParkingAngleBlock();
    AdjustBlock delay = ParkingDelayBlock("inter stage", run.abortStage);
    AdjustBlock apogee = kLeoMass;
    apogee.bit = 8;
    apogee.tolerance = 0.00005;
    apogee.changeConverged = 1;
    // This block measures the altitude at the apogee, so its trials must fly on until phase 7.
    apogee.trial = RunAscentTrial;
    apogee.measure = [](const SearchRun &) { return BodyAltitude(kEarth); };
    apogee.target = [](const SearchRun &r) { return r.H; };
    apogee.error = [](const SearchRun &r, double y) { return std::abs(y / r.H - 1) / 5; };
    apogee.progress = [](const SearchRun &, double x, double y) {
        return "Adjusting total mass \u2026 \t" + FormatMass(x, "0.000") + "\t-> " +
               FormatLength(y, "0.00", false);
    };
    for (;;) {
        if (!ParkingCycles(run, angle, delay))
            return;
        SetPause(EventKind::EarthOrbitalSpeed, false);
        SetPause(EventKind::StageAbort, false);
        SetPause(EventKind::Apogee, true);
        CalcRunning = true;
        // Flies once under the new pauses, so that the apogee block has a flight to judge.
        if (!RunAscentTrial(run))
            return;
        apogee.ClearHistory();
        if (RepeatBlock(run, apogee) == StepResult::Ended)
            return;
        // ParkingCycles leaves a count of at least 3, so 4 means that the apogee was met without
        // touching the mass and the parking orbit still fits. After a change the count is 2 and
        // another pass follows; the fourth pass goes on to the circularisation in either case.
        if (++run.passes >= 4 || run.converged >= 4)
            break;
        SetPause(EventKind::EarthOrbitalSpeed, true);
        SetPause(EventKind::StageAbort, true);
        SetPause(EventKind::Apogee, false);
        CalcRunning = false;
        run.h = kParkingAltitude;
    }

    // Circularisation at the apogee by the last stage.
    SetPause(EventKind::Apogee, false);
    SetPause(EventKind::LastStageEnginesOff, true);
    auto &f = MissionFields;
    f.SetText("Abort", "");
    f.SetRowText("Dry", run.lastStage, "50%");
    try {
        // Taken before the next trial, while SimTime is still the moment of the apogee. An ascent
        // ended at 600 s and an apogee at 3300 s give 45.00m.
        f.SetRowText("Delay", run.lastStage,
                     FormatNumber((SimTime - AscentEndTime) / 60, "0.00") + "m");
    } catch (const std::exception &) {
    }
    const bool ran = RunTrial(run);
    // Set ahead of the early return, so that the results after an abort compare the speed with
    // that of the final orbit.
    run.v = run.speedTarget = run.vH;
    if (!ran)
        return;
    // Both blocks of this phase must be met on one trial: the count starts as after a change.
    run.converged = 4;
    run.unchanged = 0;
    AdjustBlock last = kLeoDelay;
    last.row = run.lastStage;
    last.bit = 16;
    last.damping = false;
    last.changeConverged = 4;
    // A delay of 2700 s and a climb of 10 m/s give 2730 / 2700, a step of 1.11 %. A third of it
    // makes about 2710 s, written as 45.17m.
    last.ownFactor = [](const SearchRun &, double x, double w) { return SoftDelayFactor(x, w, 3); };
    last.bracketSecant = true;
    last.progress = [](const SearchRun &, double x, double w) {
        return "Adjusting last stage delay \u2026\t" + FormatNumber(x / 60, "0.00") + "m\t-> " +
               FormatSpeed(w, "0.00");
    };
    // The text is in minutes while the block works in seconds, so the smallest step it can show is
    // 0.6 s.
    last.format = [](double d) { return FormatNumber(d / 60, "0.00") + "m"; };
    // Dry share of the last stage against the speed of the final orbit. A smaller share leaves
    // more propellant and gives more speed, so the factor divides: at 98 % of vH it is 1.0204, and
    // 50 % becomes 49.00%.
    AdjustBlock dry{
        .field = "Dry",
        .row = run.lastStage,
        .bit = 32,
        .read = ReadDry,
        .measure = [](const SearchRun &) { return BodySpeed(kEarth, true); },
        .target = [](const SearchRun &r) { return r.vH; },
        .error = [](const SearchRun &r, double y) { return std::abs(y / r.vH - 1); },
        .progress =
            [](const SearchRun &r, double x, double y) {
                return "Adjusting dry mass \u2026 \t" + FormatNumber(x, "0.00%") + "\t-> " +
                       FormatNumber(y / r.vH, "0.000%");
            },
        .precondition = [](const SearchRun &, double x) { return x > 0.01 && x <= 0.99; },
        .divide = true,
        .changeConverged = 4,
        .format = [](double d) { return FormatNumber(d, "0.00%"); },
    };
    // Both blocks met after the last change (a change sets the count to 4) is the success.
    const auto finished = [&] {
        if (run.converged >= 6)
            run.verdict = Verdict::Success;
        return run.verdict != Verdict::None;
    };
    for (;;) {
        if (AdjustField(run, last) == StepResult::Ended || finished())
            return;
        if (AdjustField(run, dry) == StepResult::Ended || finished())
            return;
    }
}

std::string MeoHeader(const SearchRun &run) {
    return "Calculating trajectory for a medium Earth orbit of" + kBreak +
           FormatLength(run.H, "0.000", false) + " altitude and a payload of " +
           FormatMass(run.payload, "0.000") + ":" + kBreak + kBreak;
}

// ---- The Moon mission.

void PrepareMoon(SearchRun &run) {
    const double r = EarthRadius() + run.h;
    // In minutes, the unit of EarthPark; about 87 for an orbit at 150 km.
    run.periodMinutes = 2 * std::numbers::pi * r / run.v / 60;
    // A provisional speed for sizing, some 10.4 km/s at 150 km. SearchMoon replaces it with run.u
    // once the parking orbit is found.
    run.speedTarget = 1.33 * run.v;
    PrepareAscent(run, run.h, run.h >= 1000000 ? "0.00" : "0");
    MissionFields.SetText("Brake", "");
    CutLaunchTimeToMinute();
    PrepareStages(run, 10);
    run.u = InjectionSpeed(MissionFields.Text("Mission"));
    // The Moon mission needs the hover stage. A vehicle with no stage at all is left to RunDesign,
    // which gives the same verdict.
    if (run.lastStage != 0 && !MissionFields.StageChecked(kHoverRow))
        run.verdict = Verdict::Advice;
}

// The angle from the Moon to the vehicle as seen from the Earth in the inertial x-y plane, and
// the vehicle's offset from the Moon's plane, degrees.
double AimAlpha() {
    const double deg = 180 / std::numbers::pi;
    // Positions are relative to the vehicle, so the negated position of the Earth points from the
    // Earth to the vehicle. The difference of the two angles can leave the range from -180 to 180;
    // AimLaunchTime brings it back.
    return (ArcTan2(-Earth.Y, -Earth.X) - ArcTan2(Moon.Y - Earth.Y, Moon.X - Earth.X)) * deg;
}
double AimBeta() {
    const double d = Moon.SunDistance > 0
                         ? Moon.SunDistance
                         : std::hypot(Moon.X - Earth.X, Moon.Y - Earth.Y, Moon.Z - Earth.Z);
    return std::atan(-Moon.Z / d) * 180 / std::numbers::pi;
}

// The launch time block; false when the search ended.
bool AimLaunchTime(SearchRun &run) {
    double alpha = AimAlpha();
    bool adjust = true;
    if (alpha < -180)
        alpha += 360;
    else if (alpha >= 180)
        alpha -= 360;
    else if (std::abs(alpha) < 0.01)
        adjust = false;
    if (!adjust) {
        // Within 0.01º nothing is flown, so AimParkingTime judges this same flight.
        run.flags |= 16;
        ++run.converged;
        return true;
    }
    run.unchanged = 0;
    SetLaunchTime(LaunchShiftForAim(alpha), true, false, false);
    try {
        AppendLog("Adjusting date and time \u2026\t" + MissionFields.Text("Time") + "\t-> " +
                  FormatNumber(-alpha, "0.000º"));
    } catch (const std::exception &) {
    }
    run.converged = 4;
    return RunTrial(run);
}

bool AimParkingTime(SearchRun &run) {
    double p = FiniteOr(Safe(LeadingNumber, MissionFields.Text("EarthPark")), 0);
    const double beta = AimBeta();
    if (std::abs(beta) < 0.01) {
        run.flags |= 32;
        ++run.converged;
        return true;
    }
    // Half a minute per degree, or a quarter when the launch latitude is beyond 60º (it is in
    // radians): an offset of 3º adds 1.5 or 0.75 minutes.
    p += beta / (std::abs(LaunchLatitude) > std::numbers::pi / 3 ? 4 : 2);
    p = WrapParkingTime(p, run.periodMinutes);
    run.unchanged = 0;
    try {
        MissionFields.SetText("EarthPark", FormatNumber(p, "0.000m"));
        AppendLog("Adjusting parking time \u2026\t" + MissionFields.Text("EarthPark") + "\t-> " +
                  FormatNumber(beta, "0.000º"));
    } catch (const std::exception &) {
    }
    run.converged = 4;
    return RunTrial(run);
}

void SearchMoon(SearchRun &run) {
    // Sizing, parking orbit, injection speed and aim follow one another. The pause event changes
    // with the phase, because the figures belong to different points of the flight.
    AdjustBlock sizing = SpeedMassBlock(1, 0);
    if (RepeatBlock(run, sizing) == StepResult::Ended)
        return;
    SetPause(EventKind::LastStageEnginesOff, false);
    SetPause(EventKind::EarthOrbitalSpeed, true);

    AdjustBlock angle = ParkingAngleBlock();
    AdjustBlock delay = ParkingDelayBlock("last", run.lastStage);
    AdjustBlock injection = SpeedMassBlock(8, 1);
    // The mass also affects the parking orbit just found, so its steps are halved while flags is
    // 7.
    injection.damping = true;
    injection.dampDivisor = 2;
    for (;;) {
        if (!ParkingCycles(run, angle, delay))
            return;
        SetPause(EventKind::EarthOrbitalSpeed, false);
        SetPause(EventKind::ExitIonosphere, true);
        if (!RunTrial(run))
            return;
        // From here on the shared speed target is the injection speed; the sizing block is not
        // used again.
        run.speedTarget = run.u;
        injection.ClearHistory();
        if (RepeatBlock(run, injection) == StepResult::Ended)
            return;
        // A count of 4 is the 3 left by ParkingCycles plus an injection speed met without a change
        // of mass.
        if (++run.passes >= 4 || run.converged >= 4)
            break;
        SetPause(EventKind::ExitIonosphere, false);
        SetPause(EventKind::EarthOrbitalSpeed, true);
    }

    SetPause(EventKind::ExitIonosphere, false);
    SetPause(EventKind::MoonDistance, true);
    CalcRunning = true;
    if (!RunTrial(run))
        return;
    // Both aim blocks must be met on one trial: the count starts as after a change.
    run.converged = 4;
    run.unchanged = 0;
    // Makes RunTrial call DoEvents after each flight of the aiming phase.
    run.extraInput = true;
    for (;;) {
        // A change by either aim sets the count back to 4, so the other has to judge the new
        // flight; 6 is reached when both accept one flight.
        if (!AimLaunchTime(run))
            return;
        if (run.converged >= 6)
            break;
        if (!AimParkingTime(run))
            return;
        if (run.converged >= 6)
            break;
    }
    run.verdict = Verdict::Success;
}

std::string MoonHeader(const SearchRun &run) {
    return "Calculating trajectory for a Moon mission with a" + kBreak +
           "parking orbit and a payload of " + FormatMass(run.headerPayload, "0.000") + ":" +
           kBreak + kBreak;
}

void AppendMoonResults(const SearchRun &run) {
    const double payload = StageData.empty() ? 0 : StageData[0].FullMass;
    const size_t first = static_cast<size_t>(std::max(0, FirstStageIndex));
    const double total = first < StageData.size() ? StageData[first].FullMass : 0;
    // Without a landing on body 6 the site and date rows show a dash and the coordinates stay
    // unused.
    const bool landed = (FlightPhase == -1 || FlightPhase == -2) && ReferenceBody == 6;
    double lat = 0, lon = 0, alt = 0;
    if (landed)
        CartesianToGeodetic(Moon, lat, lon, alt, 0, 0, 0, true);
    // EarthPark holds minutes while FormatMinutes is given seconds, hence the factor of 60 below.
    const double park = FiniteOr(Safe(LeadingNumber, MissionFields.Text("EarthPark")), 0);
    std::string t;
    AddRow(t, "  Payload mass:", [&] { return FormatMass(payload, "0.000"); });
    AddRow(t, "  Total mass:", [&] { return FormatMass(total, "0.000"); });
    AddRow(t, "  Propellant mass:", [] { return FormatMass(VehiclePropellant, "0.000"); });
    AddRow(t, "  Burn time:", [] {
        return FormatMinutes(AscentEndTime >= 0 ? AscentEndTime : SimTime);
    });
    AddRow(t, "  Parking time:", [&] { return FormatMinutes(60 * park); });
    AddRow(t, "  Parking orbit:", [&] { return FormatLength(run.h, "0.0", false); });
    AddRow(t, "  Mission time:", [] { return FormatDuration(SimTime, false, true); });
    AddRow(t, "  Launch site:", [] {
        return FormatLatitude(LaunchLatitude, "0.0000", Degrees) + "  " +
               FormatLongitude(LaunchLongitude, "0.0000", Degrees) + "  " +
               FormatLength(LaunchAltitude, "0.00", false);
    });
    AddRow(t, "  Launch date:", [] { return FormatDateTimeLong(LaunchTime, true, true); });
    AddRow(t, "  Landing site:", [&]() -> std::string {
        if (!landed)
            return "-";
        return FormatLatitude(lat, "0.0000", Degrees) + "  " +
               FormatLongitude(lon, "0.0000", Degrees) + "  " + FormatLength(alt, "0.00", false);
    });
    AddRow(t, "  Landing date:", [&]() -> std::string {
        return landed ? FormatDateTimeLong(LaunchTime + SimTime, true, true) : "-";
    });
    AddRow(t, "  Simulation time:", [&] { return FormatMinutes(Clock() - run.startClock); });
    AppendLog(t);
}

} // namespace

double InjectionSpeed(const std::string &mission) {
    // A text with a speed unit is the speed itself; other texts are read as a flight time and
    // turned from seconds into days.
    if (HasSpeedUnit(mission))
        return FiniteOr(Safe(ParseLength, mission), 0);
    double x = FiniteOr(Safe(ParsePeriod, mission), 0) / 86400;
    // Blank, unreadable, zero and negative times all become 2.5 days.
    if (x <= 0)
        x = 2.5;
    x = std::clamp(x, 0.5, 4.0);
    static constexpr double days[] = {0.5, 1, 1.5, 2, 2.5, 3, 4};
    static constexpr double speeds[] = {14022, 11465, 10992, 10808, 10731, 10694, 10673};
    size_t i = 0;
    // The bound keeps i + 1 inside the table, so the last interval also serves 4 days. A time of
    // 1.25 days stops at i = 1 and gives 11465 - 473 * 0.25 / 0.5 = 11228.5 m/s.
    while (i + 2 < std::size(days) && x > days[i + 1])
        ++i;
    return speeds[i] + (speeds[i + 1] - speeds[i]) * (x - days[i]) / (days[i + 1] - days[i]);
}

double LaunchShiftForAim(double alpha) {
    // In whole seconds, against the sign of the angle: 1.5º gives -450 and -0.5º gives 150.
    return -std::floor(300 * alpha);
}

double WrapParkingTime(double p, double period) {
    // Takes off whole orbits until p lies from 0 up to the period: with 87.5 minutes, -2 becomes
    // 85.5 and 90 becomes 2.5. A period of 0 leaves p alone and is not divided by.
    if ((p < 0 || p >= period) && period > 0)
        p -= std::floor(p / period) * period;
    return p;
}

void CutLaunchTimeToMinute() {
    const double t = FieldsLaunchTime();
    if (!std::isfinite(t))
        return;
    try {
        // Cuts down and does not round: 12:34:56 becomes 12:34:00. A launch time that is not
        // finite leaves the field untouched.
        MissionFields.SetText("Time", FormatTimeOfDay(std::floor(t / 60) * 60, false));
    } catch (const std::exception &) {
    }
}

const DesignTable &MeoDesign() {
    // The first pause is StageAbort, matching the Abort row that PrepareMeo sets; SearchMeo moves
    // the pause as its phases change.
    static const DesignTable t{.orbitName = "a medium Earth orbit",
                               .pauseEvent = int32_t(EventKind::StageAbort),
                               .prepare = PrepareMeo,
                               .search = SearchMeo,
                               .header = MeoHeader,
                               .stallResults = true};
    return t;
}

void CalcMeoTrajectory() {
    RunDesign(MeoDesign());
}

const DesignTable &MoonDesign() {
    // The sizing flights pause at LastStageEnginesOff; SearchMoon then moves the pause on to
    // orbital speed, the ionosphere and the Moon.
    static const DesignTable t{.orbitName = "a Moon mission",
                               .pauseEvent = int32_t(EventKind::LastStageEnginesOff),
                               .prepare = PrepareMoon,
                               .search = SearchMoon,
                               .header = MoonHeader,
                               .appendResults = AppendMoonResults,
                               .stallResults = true};
    return t;
}

void CalcMoonTrajectory() {
    RunDesign(MoonDesign());
}

} // namespace tarvo
