// The launch designs of the Trajectory editor: each flies the real simulation again and again,
// from the Setup and Stages texts of MissionFields, and rewrites one field per trial (total
// mass, start angle, a stage delay …) until the flight reaches its target. The fields are the
// search variables: every adjustment is written as formatted text and the next reset parses it,
// so the search works with the values as they are shown.
//
// The frame below is shared by the designs: the target orbit, the event set-up, the trial, the
// adjustment step with its counters, the messages, the results and the clean-up. A design is a
// table on it (its constants, blocks and pass order), so another design is another table.
//
// One rule ends every design: a block is met when its error is within its tolerance, or when
// its text no longer changes (the step is below what one step of the text gives); a block held
// at a limit of its range (an angle at 10º or 88º, a value at 0) is not met and the design ends
// with the advice. Success needs every block of the last phase met on the last trial. A block
// whose error has not improved by its tolerance over 200 of its adjustments, or a design still
// searching after 2000 trials, ends with the advice.
//
// Everything runs on the one thread; input is delivered only inside Run, where a press of the
// Calculate button only clears Note().Active, which the frame reads after every trial.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// How a design ended (the Log message it writes).
enum class Verdict { None, Success, Stall, Advice, Aborted };

// The state of one design run; all 0 at its start.
struct SearchRun {
    double h = 0;       // target altitude, m
    double v = 0;       // circular speed at the unrounded target, m/s
    double payload = 0; // payload (and a checked hover stage), kg
    int32_t lastStage = 0;
    int32_t flags = 0; // one bit per block: converged or unchanged at least once
    int32_t converged = 0, unchanged = 0;
    int32_t trials = 0;
    double startClock = 0;
    Verdict verdict = Verdict::None;
    // The medium Earth orbit and Moon designs: the final target altitude H and its circular
    // speed, the speed the mass block aims at in the phase under way, the injection speed, the
    // parking period in minutes, the stage whose burnout ends a parking trial, the passes of the
    // apogee or injection phase, and the header's payload.
    double H = 0, vH = 0, speedTarget = 0, u = 0, periodMinutes = 0, headerPayload = 0;
    int32_t abortStage = 0, passes = 0;
    bool extraInput = false; // one more delivery of input after each trial (the Moon's aim)
};

// One search variable and its rules. x is read from the field's text, y measured after the
// last trial; the error e is compared with the tolerance.
struct AdjustBlock {
    enum class Rule { Proportional, Secant, Own };
    std::string field; // a MissionFields name ("Mass", "StartAngle")
    int32_t row = -1;  // the Stages row, -1 for a Setup or Trajectory editor field
    int32_t bit = 0;
    double tolerance = 0.00001;
    double (*read)(const std::string &text) = nullptr;
    double (*measure)(const SearchRun &run) = nullptr;
    double (*target)(const SearchRun &run) = nullptr;
    double (*error)(const SearchRun &run, double y) = nullptr;
    std::string (*progress)(const SearchRun &run, double x, double y) = nullptr;
    bool (*precondition)(const SearchRun &run, double x) = nullptr;
    Rule rule = Rule::Proportional;
    double (*ownFactor)(const SearchRun &run, double x, double y) = nullptr; // Rule::Own
    bool damping = false;
    bool angleLimits = false;    // the start angle stays within 10º..88º
    double dampDivisor = 3;      // the damping: f := 1 - (1 - f) / dampDivisor
    bool halveNear = false;      // after the secant step 0.9 < f < 1.1 is halved towards 1
    bool divide = false;         // the new value is x / f (the dry fraction shrinks when short)
    int32_t changeConverged = 0; // the converged counter after a change
    // Rule::Own: once the result has crossed the target since the block's last trial, the
    // secant through the two trials instead (the circularisation delay, whose fixed rate of three
    // seconds per m/s overshoots the apogee's vertical speed and would swing about it for ever).
    bool bracketSecant = false;
    // The trial after a change (default RunTrial).
    bool (*trial)(SearchRun &run) = nullptr;
    std::string (*format)(double value) = nullptr;
    // The secant history: the value and result of the latest step and of the one before.
    double prevX = 0, prevY = 0;
    void ClearHistory() { prevX = prevY = 0; }
    // The smallest error seen and the adjustments since it last improved by the tolerance.
    double bestError = 1e300;
    int32_t sinceBest = 0;
};

enum class StepResult { Converged, Unchanged, Tried, Ended };

// A design: its name in the Log texts, the event that ends a trial, the field preparation and
// the passes (which end by setting run.verdict).
struct DesignTable {
    std::string orbitName;  // "a low Earth orbit"
    int32_t pauseEvent = 0; // EventKind number
    void (*prepare)(SearchRun &run) = nullptr;
    void (*search)(SearchRun &run) = nullptr;
    bool results = true; // the results follow the success and aborted messages
    // The Log header (default: the low Earth orbit's) and the results (default: the orbit's).
    std::string (*header)(const SearchRun &run) = nullptr;
    void (*appendResults)(const SearchRun &run) = nullptr;
    bool stallResults = false; // the results follow the stall message too
};

// The altitude in metres of the Orbit text: a period ("1.5h", "5400s", "90m" read as minutes)
// gives the altitude of the circular orbit with that period; other lengths below 100 km are
// raised to 100 km; an empty text, a non-positive one or a period too short for an orbit 150 km.
double ReadOrbitTarget(const std::string &text);

// One trial: a reset of the vehicle, the time step and the environment (nothing redrawn), one
// pass of the run loop. False when the user stopped the search (run.verdict becomes Aborted).
bool RunTrial(SearchRun &run);
// The trial itself, which tests replace by a scripted one (default: the reset and the pass).
extern std::function<void()> TrialRunner;

// The trial of the medium orbit's apogee phase: RunTrial, then passes of the run loop, each
// followed by the stop check, until the ascent has ended (flight phase 7). A flight that lands
// or crashes first, or a pass that goes nowhere, never gets there: false with the advice.
bool RunAscentTrial(SearchRun &run);

// One adjustment of the block's field; Tried after a trial that went on, Ended when the run has
// its verdict (a failed precondition, a stop).
StepResult AdjustField(SearchRun &run, AdjustBlock &block);
// After a block: three blocks met in a row end with success, six unchanged texts with a stall.
bool SearchFinished(SearchRun &run);

// The whole frame on a design: stage checks, preparation, events, trials, verdict, results and
// clean-up. The last run's state is kept for tests and benchmarks.
void RunDesign(const DesignTable &design);
const SearchRun &LastDesignRun();

// The low Earth orbit design (the Trajectory editor's mode 1).
void CalcLeoTrajectory();
const DesignTable &LeoDesign();

// The medium Earth orbit design (mode 2): a 150 km parking orbit, the coast to the apogee of the
// transfer orbit at the target altitude and the circularisation there.
void CalcMeoTrajectory();
const DesignTable &MeoDesign();

// The Moon mission design (mode 3): sizing, parking orbit, injection at the speed of the
// Mission time and the aim by the launch and parking times.
void CalcMoonTrajectory();
const DesignTable &MoonDesign();

// The injection speed (m/s) of the Mission text: a text with a speed unit is the speed itself;
// otherwise a transit time, 0.5 .. 4 days (2.5 for an empty or non-positive one), interpolated
// in the table of transit times.
double InjectionSpeed(const std::string &mission);

// The aim's corrections: the launch time shift (s) for an aim angle alpha (degrees), five
// minutes per degree, earlier for a positive angle; a parking time (minutes) wrapped into one
// orbital period.
double LaunchShiftForAim(double alpha);
double WrapParkingTime(double minutes, double period);

// The launch time of the Setup fields cut to the whole minute (Time rewritten, Date kept).
void CutLaunchTimeToMinute();

// Sets the Trajectory editor's Calculate button's caption ("Stop", "Calculate"); bound by the
// window, empty headless.
extern std::function<void(const std::string &caption)> SetCalcCaption;

} // namespace tarvo
