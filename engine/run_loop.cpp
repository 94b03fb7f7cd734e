#include "engine/run_loop.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "engine/control_link.h"
#include "engine/dynamics.h"
#include "engine/event_catalogue.h"
#include "engine/events.h"
#include "engine/flight_programme.h"
#include "engine/frontend.h"
#include "engine/reset.h"
#include "engine/snapshots.h"
#include "engine/track_replay.h"
#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tarvo {

double (*RunClock)() = Clock;
RunLoopSeamTable RunLoopSeams;

std::vector<HookEntry> HookEntries(const RunLoopSeamTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(StartLogFile),
        TARVO_HOOK(StopLogFile),
        TARVO_HOOK(LogFileOpen),
        TARVO_HOOK(WriteLogLine),
        TARVO_HOOK(LogNeedsInertial),
    };
    // clang-format on
}

namespace {

bool gWholeSecond = false;
bool gInFrameSteps = false;
int32_t gLoopDepth = 0;

// While a frame's steps run, pending input is delivered every kInputInterval seconds of wall
// time, give or take one reading of the clock (about 10 ms at most), and the views and panels
// show the progress at least every kProgressInterval, so that no time scale takes the program
// away from the user.
constexpr double kInputInterval = 0.1;
constexpr double kProgressInterval = 1.0;
// A running frame plans no more steps than take this long at the step rate measured in the run;
// the first long frame of a run, before there is a rate, ends its steps after it. A little
// under the progress interval, so that a frame that keeps to it shows no progress in between.
constexpr double kFrameBudget = 0.9;
// Shorter frames measure the step rate too coarsely to plan by.
constexpr double kRateMinTime = 0.01;

// Steps per second of step time in the current run; 0 until a frame has measured it.
double gStepRate = 0;
// Steps the current frame has run.
int64_t gFrameSteps = 0;
// Set when the last frame ran fewer steps than TimeScale asks for because they would have taken
// longer than the budget; gStepsBorne is then the steps it was cut to.
bool gPlanCut = false;
double gStepsBorne = 0;
// SimTime at the last frame-rate measurement.
double gRateSimTime = 0;

// The time scale the last frame really ran.
double ScaleRun() {
    return gPlanCut ? gStepsBorne : TimeScale;
}

// The frame reads the clock only every few steps. The stride doubles while readings come less
// than a millisecond apart and shrinks at once to about 10 ms of steps when they come more than
// 10 ms apart, so a reading costs nothing beside the steps whatever a step costs, and input
// still comes in time. Its bound keeps the wait short when the steps suddenly get slower.
struct StepClock {
    static constexpr int32_t kFirst = 16, kMost = 1024;
    int32_t every = kFirst;
    int32_t left = kFirst;
    double last = 0;
    double gap = 0; // between the last two readings, about the wait for the next one

    void Start(double now) {
        last = now;
        left = every;
    }
    bool Due() { return --left <= 0; }
    double Read() {
        const double now = RunClock();
        gap = now - last;
        if (gap < 0.001 && every < kMost)
            every *= 2;
        else if (gap > 0.01)
            every = std::max(1, int32_t(every * (0.01 / gap)));
        last = now;
        left = every;
        return now;
    }
    // True when waiting for the next reading would let more than interval pass since then.
    bool Passed(double since, double interval) const { return last + gap - since >= interval; }
};
StepClock gStepClock;

bool On(uint8_t flag) {
    return flag != 0;
}

void ResetAllParts() {
    ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

void SetPlayIcon(int32_t state) {
    CallFrontend(EngineFrontend.ToolBarSetIcon, std::string("Play"), state);
}

// ---- Conditions and work of the step items.

// Whether x is a whole number: within the range of a 64-bit integer by one conversion each way
// (the baseline instruction set has no rounding instruction: floor is a dozen instructions),
// beyond it every double is whole, and NaN is not.
bool IsWhole(double x) {
    if (std::fabs(x) < 0x1p62)
        return double(int64_t(x)) == x;
    return std::floor(x) == x;
}

bool TestWholeSecond() {
    gWholeSecond = IsWhole(SimTime);
    return true;
}

bool AreaChecksDue() {
    return gWholeSecond || On(HiDefDetection);
}

bool WholeSecondOnly() {
    return gWholeSecond;
}

// The detection pass: stations, airspaces and the Graph panel's sample, which with detection on
// every step keeps the last step that rounds to its second.
bool AreaChecks() {
    RunAreaChecks();
    RecordGraphSample();
    return true;
}

bool PathPointWork() {
    RecordPathPoint();
    return true;
}

bool LinkDue() {
    return LinkConfig.LinkMode == 3 && RunState == -1;
}

bool LinkExchange() {
    return ControlLinkExchange();
}

bool Programme() {
    HeadingMode = 0;
    if (FlightPhase < 0) {
        RunState = 0;
        return false;
    }
    FlightProgramme();
    return true;
}

// The clock's reading after the step: one step past the current time rounded (halves up) to
// the grid of the step in use.
double StepEnd() {
    // The forces and the time advance of a step ask it with the same clock and step: it is
    // worked out once. A clock on the last end it gave, with the same step, is on grid point
    // index: the quotient would come within far less than a half of it, so the next end is the
    // next point, without the division.
    static double time = 0, step = 0, end = 0, index = 0;
    if (SimTime != time || TimeStep != step || step == 0) {
        if (SimTime == end && TimeStep == step && step > 1e-300 && index >= 0 && index < 0x1p40)
            index += 1;
        else
            index = std::floor(SimTime / TimeStep + 1.5);
        time = SimTime;
        step = TimeStep;
        end = index * TimeStep;
    }
    return end;
}

// The step chosen (TimeStep) while the forces and the integration run with the time the clock
// advances. The two differ only in the step after a change of TimeStep, which lands on the new
// grid; the vehicle and the bodies then move exactly as far in time as the clock.
double gChosenStep = 0;

bool Forces() {
    gChosenStep = TimeStep;
    const double length = StepEnd() - SimTime;
    if (std::fabs(length - TimeStep) > 1e-6 * TimeStep)
        TimeStep = length;
    ComputeForces();
    return true;
}

bool LogFileOpen() {
    return AskFrontend(RunLoopSeams.LogFileOpen);
}

bool LogLine() {
    CallFrontend(RunLoopSeams.WriteLogLine);
    return true;
}

bool Integration() {
    IntegrateStep();
    if (gChosenStep > 0)
        TimeStep = gChosenStep;
    gChosenStep = 0;
    return true;
}

bool TimeAdvance() {
    AdvanceTime();
    return true;
}

bool Environment() {
    StepEnvironment();
    return true;
}

bool StatisticsOn() {
    return On(Statistics);
}

bool StatisticsAndEvents() {
    UpdateStatistics();
    FlightStatisticsEvents();
    return true;
}

bool EngineAndAscentEvents() {
    EngineEvents();
    AscentEndEvents();
    return true;
}

bool Contact() {
    return GroundContactCheck();
}

// ---- Frame pieces.

void RealTimeSpeed(double now) {
    if (now > SpeedClock) {
        RealTimeFactor = 0.9 * RealTimeFactor + 0.1 * (SimTime - SpeedSimTime) / (now - SpeedClock);
        if (!(RealTimeFactor >= 0))
            RealTimeFactor = 0;
    }
    if (now > RunStartClock)
        RealTimeFactorRun = (SimTime - RunStartSimTime) / (now - RunStartClock);
    if (RealTimeFactor > 0 && RealTimeFactorRun > 0) {
        // From the scale the frame really ran: a scale above what the steps bear does not
        // wind up towards the cap.
        const double scale = ScaleRun();
        TimeScale = 0.7 * scale + 0.1 * scale / RealTimeFactor + 0.2 * scale / RealTimeFactorRun;
        if (!(TimeScale >= 0))
            TimeScale = 0;
    }
    SpeedClock = now;
    SpeedSimTime = SimTime;
}

void MeasureFrameRate(double now) {
    if (!(std::floor(now) > std::floor(FrameRateClock)))
        return;
    const bool recording = CallFrontend(EngineFrontend.VideoState) == -1;
    const double interval = now - FrameRateClock;
    FrameRate = recording ? double(VideoFPS) : FrameCount / interval;
    FrameRateClock = now;
    FrameCount = 0;
    const double simulated = SimTime - gRateSimTime;
    gRateSimTime = SimTime;
    if (On(RealTime))
        return;
    // Frames cut to the steps that the rate bears show what they really ran, not the scale.
    if (gPlanCut)
        RealTimeFactor = std::max(0.0, simulated / interval);
    else
        RealTimeFactor = FrameRate * TimeScale * TimeStep;
}

void MeasureStepRate(double stepTime) {
    if (gFrameSteps < 1 || !(stepTime >= kRateMinTime))
        return;
    const double rate = double(gFrameSteps) / stepTime;
    gStepRate = gStepRate > 0 ? 0.5 * (gStepRate + rate) : rate;
}

// The end of the frame's steps: their time goes to RunRealTime and measures the step rate.
void EndFrameSteps() {
    const double stepTime = RunClock() - FrameStartClock;
    RunRealTime += stepTime;
    gInFrameSteps = false;
    MeasureStepRate(stepTime);
}

void FrameEnd() {
    DeviationIndex = DeviationIndex + 1 > 100 ? 0 : DeviationIndex + 1;
    EndFrameSteps();
    CallFrontend(EngineFrontend.RedrawViews, -2);
    CallFrontend(EngineFrontend.RefreshDataPanel);
    CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 0, 0);
    CallFrontend(EngineFrontend.DoEvents);
    const double now = RunClock();
    if (On(RealTime))
        RealTimeSpeed(now);
    ++FrameCount;
    MeasureFrameRate(now);
    if (CallFrontend(EngineFrontend.VideoState) == -1)
        CallFrontend(EngineFrontend.VideoRecord, 7, std::string());
}

// Start of a run up to the loop: toolbar, player, log file, felt acceleration, clock base.
void BeginRun() {
    SetPlayIcon(2);
    if (VideoSync)
        CallFrontend(EngineFrontend.VideoSyncPlay, true);
    if ((LogToFile & 1) != 0)
        CallFrontend(RunLoopSeams.StartLogFile);
    InertialNeeded = (LogFileOpen() && CallFrontend(RunLoopSeams.LogNeedsInertial)) ||
                     (CallFrontend(EngineFrontend.DataTools) & 0x10000) != 0;
    RunStartClock = RunClock();
    RunStartSimTime = SimTime;
    SpeedClock = RunStartClock;
    SpeedSimTime = SimTime;
    FrameCount = 0;
    FrameRateClock = RunStartClock;
    gRateSimTime = SimTime;
    // The steps of this run may cost otherwise.
    gStepRate = 0;
    gStepClock = StepClock();
}

void ExitSequence() {
    if (CallFrontend(EngineFrontend.Closing))
        return;
    if (FlightPhase < 0 && CallFrontend(EngineFrontend.VideoState) == -1)
        CallFrontend(EngineFrontend.VideoRecord, 3, std::string());
    SetPlayIcon(1);
    if (VideoSync)
        CallFrontend(EngineFrontend.VideoSyncPlay, false);
    if (LogFileOpen())
        CallFrontend(RunLoopSeams.StopLogFile);
}

void StartSequence();

// Hands a situation to the track replay and carries out what it leaves to the loop; false when
// the replay did not take it. The replay's loop counts as a loop under way.
bool Replay(int32_t situation) {
    ++gLoopDepth;
    const ReplayOutcome outcome = TrackReplay(situation);
    --gLoopDepth;
    if (outcome == ReplayOutcome::LiveRun)
        StartSequence();
    else if (outcome == ReplayOutcome::Exit)
        ExitSequence();
    return outcome != ReplayOutcome::NotTaken;
}

bool StartFromBeginningByReplay() {
    return On(BalloonTrajectory) && Replay(ReplayStartFromBeginning);
}

// An error a step raises (a value beyond the range of its type, a time too long for a text)
// stops the run with the error on the status note for a while; the program and the flight
// go on.
bool StepOrStop() {
    try {
        return OneTimeStep();
    } catch (const Error &e) {
        RunState = 0;
        CallFrontend(EngineFrontend.ShowStatus, std::string(e.what()), 10000);
        return false;
    }
}

// A running frame plans no more steps than the measured step rate runs in kFrameBudget.
void PlanSteps() {
    if (!(gStepRate > 0))
        return;
    const double bearable = std::max(1.0, std::floor(gStepRate * kFrameBudget));
    if (StepsDue > bearable) {
        StepsDue = int32_t(bearable);
        gPlanCut = true;
        gStepsBorne = bearable;
    }
}

// Shows the frame's progress or delivers input in the middle of its steps; the time it takes
// is not step time. Returns the clock after it, from which the steps go on.
template <class F> double OutsideSteps(F work) {
    const double start = RunClock();
    work();
    const double end = RunClock();
    FrameStartClock += end - start;
    gStepClock.last = end;
    return end;
}

enum class FrameSteps { Done, MainClosed };

// The frame's steps (item 3 of the frame). Between them, input is delivered and the progress
// shown in time. A running frame ends its steps early when that input changed the run state or
// the time scale, or, without a step rate yet, once they have taken kFrameBudget. Every frame
// ends them when the main window closed; nothing may be drawn then.
FrameSteps RunFrameSteps(bool running) {
    const double scale = TimeScale;
    const bool budgeted = running && !(gStepRate > 0);
    double lastInput = FrameStartClock, lastShown = FrameStartClock;
    gFrameSteps = 0;
    gStepClock.Start(FrameStartClock);
    while (StepsDue > 0) {
        if (!StepOrStop())
            break;
        --StepsDue;
        ++gFrameSteps;
        if (StepsDue == 0 || !gStepClock.Due())
            continue;
        gStepClock.Read();
        if (budgeted && gStepClock.Passed(FrameStartClock, kFrameBudget)) {
            StepsDue = 0;
            gPlanCut = true;
            gStepsBorne = double(gFrameSteps);
            break;
        }
        if (gStepClock.Passed(lastShown, kProgressInterval)) {
            lastShown = OutsideSteps([] {
                CallFrontend(EngineFrontend.RedrawViews, -2);
                CallFrontend(EngineFrontend.RefreshDataPanel);
                CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 0, 0);
            });
        }
        if (gStepClock.last - lastInput < kInputInterval)
            continue;
        lastInput = OutsideSteps([] { CallFrontend(EngineFrontend.DoEvents); });
        if (CallFrontend(EngineFrontend.Closing)) {
            StepsDue = 0;
            return FrameSteps::MainClosed;
        }
        if (running && (RunState != -1 || TimeScale != scale)) {
            StepsDue = 0;
            break;
        }
    }
    return FrameSteps::Done;
}

void FrameLoop() {
    ++gLoopDepth;
    for (;;) {
        TakeStepsDue();
        // A pending single step (now 0) and a caller's one frame (0) run all their steps.
        const bool running = RunState == -1;
        gPlanCut = false;
        if (running)
            PlanSteps();
        RefreshControlLinkConfig();
        FrameStartClock = RunClock();
        gInFrameSteps = true;
        if (RunFrameSteps(running) == FrameSteps::MainClosed) {
            EndFrameSteps();
            ExitSequence();
            break;
        }
        FrameEnd();
        if (RunState == -1 || RunState == 7)
            continue;
        if (RunState == 4 || RunState == 5) {
            const bool rereadStep = RunState == 4;
            RunState = -1;
            if (On(BalloonTrajectory)) {
                if (StartFromBeginningByReplay())
                    break;
                ResetAllParts();
                BeginRun();
            } else {
                ResetSimulation(-1, -1, rereadStep ? -1 : 0, -1, -1, -1, -1, 0, 0);
            }
            continue;
        }
        ExitSequence();
        break;
    }
    --gLoopDepth;
}

void StartSequence() {
    BeginRun();
    FrameLoop();
}

void StartFromBeginning() {
    if (StartFromBeginningByReplay())
        return;
    ResetAllParts();
    StartSequence();
}

void ResetInPlace() {
    Replay(ReplayResetInPlace);
    ResetAllParts();
}

void RestartInPlace() {
    if (gLoopDepth > 0)
        RunState = 0; // the loop under way ends after its frame
    Restarting = true;
    CallFrontend(EngineFrontend.RestartProgram);
    Restarting = false;
}

bool ReplayUnderWay() {
    return ReplayIndex() >= 1;
}

// A command that would start a loop from the stopped state while a loop is already under way
// (a single-step frame delivering input) only tells that loop what to do next.
void HandOver(int32_t command) {
    if (command == RunResetAndRun) {
        RunState = 4;
        return;
    }
    if (command == RunSingleStep && SimTime == 0)
        ResetAllParts();
    if (command == RunPlayPause && SimTime != 0)
        UpdateEnvironment();
    RunState = command == RunSingleStep ? 7 : SimTime == 0 ? 4 : -1;
}

} // namespace

namespace {

// The program's own order; StepOrder starts as it, and a step in it calls each piece directly.
constexpr std::array<StepItem, kStepItemCount> kStepOrder = {{
    {"whole-second test", nullptr, TestWholeSecond},
    {"area checks", AreaChecksDue, AreaChecks},
    {"path point", WholeSecondOnly, PathPointWork},
    {"control link", LinkDue, LinkExchange},
    {"flight programme", nullptr, Programme},
    {"forces", nullptr, Forces},
    {"log line", LogFileOpen, LogLine},
    {"integration", nullptr, Integration},
    {"time advance", nullptr, TimeAdvance},
    {"environment update", nullptr, Environment},
    {"statistics and flight events", StatisticsOn, StatisticsAndEvents},
    {"engine and ascent events", nullptr, EngineAndAscentEvents},
    {"ground contact", nullptr, Contact},
}};

template <size_t I> bool StockItem() {
    constexpr StepItem item = kStepOrder[I];
    if constexpr (item.When != nullptr)
        if (!item.When())
            return true;
    return item.Work();
}

template <size_t... I> bool StockStep(std::index_sequence<I...>) {
    return (StockItem<I>() && ...);
}

bool IsStockOrder() {
    // Every step asks: the whole table at once, as bytes (a table that differs only in a name's
    // pointer takes the general loop, which does the same).
    return std::memcmp(StepOrder.data(), kStepOrder.data(), sizeof(StepOrder)) == 0;
}

} // namespace

std::array<StepItem, kStepItemCount> StepOrder = kStepOrder;

bool WholeSecondStep() {
    return gWholeSecond;
}

double OpenFrameTime() {
    return gInFrameSteps ? RunClock() - FrameStartClock : 0;
}

bool OneTimeStep() {
    if (IsStockOrder())
        return StockStep(std::make_index_sequence<kStepItemCount>());
    for (const StepItem &item : StepOrder) {
        if (item.When && !item.When())
            continue;
        if (!item.Work())
            return false;
    }
    return true;
}

void TakeStepsDue() {
    if (RunState == 7) {
        StepsDue = 1;
        RunState = 0;
        return;
    }
    if (std::isnan(TimeScale) || TimeScale <= 0.01)
        TimeScale = 0.01;
    if (TimeScale >= 1) {
        if (TimeScale > 1e9)
            TimeScale = 1e9;
        StepsDue = int32_t(std::nearbyint(TimeScale));
        return;
    }
    StepsDue = StepsDue - 1;
    const int32_t n = int32_t(std::floor(1 / TimeScale + 0.5));
    if (-n >= StepsDue)
        StepsDue = 1;
}

void RecordPathPoint() {
    if (!(SimTime >= double(NextPathPointTime)))
        return;
    if (SavedPathIndex < 0)
        SavedPathIndex = 0;
    // A zero interval from an old settings file must not make every point a snapshot point.
    const int32_t every = std::max(1, PathPointsTime);
    const int32_t n = SnapPointsTime < every ? 1 : SnapPointsTime / every;
    if (SavedPathIndex >= kPathPointsBound)
        ThinPathPoints(n);
    if (size_t(SavedPathIndex) >= SavedPathPoints.size())
        SavedPathPoints.resize(size_t(SavedPathIndex) + 1000);
    PathPoint &p = SavedPathPoints[size_t(SavedPathIndex)];
    p.SunX = Sun.X;
    p.SunY = Sun.Y;
    p.SunZ = Sun.Z;
    p.EarthX = Earth.X;
    p.EarthY = Earth.Y;
    p.EarthZ = Earth.Z;
    int32_t code = CallFrontend(EngineFrontend.MainViewTargetPlanet);
    if (code <= 4)
        code = ReferenceBody;
    if (code >= 5 && code <= 16) {
        const BodyRecord &third = code <= 8 ? Moon : BodyByCode(code);
        p.BodyX = third.X;
        p.BodyY = third.Y;
        p.BodyZ = third.Z;
        p.BodyCode = code <= 8 ? int32_t(CodeMoon) : code;
    }
    p.EarthRotation = Earth.RotationAngle;
    p.Time = SimTime;
    p.StationCount = StationsInView;
    const bool snapshotDue = SavedPathIndex > 0 && SavedPathIndex % n == 0;
    NextPathPointTime = int64_t(std::floor(SimTime + every + 0.5));
    ++SavedPathIndex;
    SavedPathEnd = std::max(SavedPathEnd, SavedPathIndex);
    if (snapshotDue)
        TakeSnapshot(false, false, CalcRunning);
}

void ThinPathPoints(int32_t snapshotEvery) {
    const int32_t index = std::clamp<int32_t>(SavedPathIndex, 0, int32_t(SavedPathPoints.size()));
    const int32_t end = std::clamp<int32_t>(SavedPathEnd, index, int32_t(SavedPathPoints.size()));
    // Every other point of the oldest half goes: a quarter of the points, made a whole number
    // of snapshot periods where one fits, so that SavedPathIndex keeps its place in the rhythm
    // of the periodic snapshots.
    int32_t removed = std::min(kPathPointsBound, index) / 4;
    if (snapshotEvery > 1 && removed >= snapshotEvery)
        removed -= removed % snapshotEvery;
    if (removed < 1)
        return;
    // Points 0, 2, 4 ... of the oldest 2 x removed are kept; the first point is the launch.
    auto &v = SavedPathPoints;
    for (int32_t k = 1; k < removed; ++k)
        v[size_t(k)] = v[size_t(2 * k)];
    std::move(v.begin() + 2 * removed, v.begin() + end, v.begin() + removed);
    SavedPathIndex = index - removed;
    SavedPathEnd = end - removed;
    // The room above the points stays in blocks of 1000, as the path grows.
    v.resize((size_t(SavedPathEnd) / 1000 + 1) * 1000);
}

bool SetGraphLength(int32_t samples) {
    if (samples < 1 || samples > kGraphPointsMax)
        return false;
    GraphPointsTime = samples;
    GraphIndex = std::min(GraphIndex, samples);
    GraphCursor = std::clamp(GraphCursor, 0, samples - 1);
    GraphSamples.resize(size_t(samples), GraphSample{});
    CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 0, 0);
    return true;
}

void RecordGraphSample() {
    if (!(SimTime < GraphPointsTime))
        return;
    // Halves to even: with detection on every step, 360.5 s still belongs to second 360.
    const double k = std::nearbyint(SimTime);
    if (k < 0 || k >= double(GraphPointsTime) || k >= double(GraphSamples.size()))
        return;
    GraphCursor = int32_t(k);
    // Raised only for a sample written, so GraphIndex never points past the record.
    GraphIndex = std::max(GraphIndex, GraphCursor + 1);
    const BodyRecord &b = ReferenceBody == CodeMoon ? Moon : Earth;
    GraphSample &g = GraphSamples[size_t(GraphCursor)];
    g.Speed = b.RelSpeed;
    // The air moves with the wind; the Moon has none, so there the surface speed is the air speed.
    g.Airspeed = ReferenceBody == CodeMoon ? Moon.SurfSpeed : Airspeed;
    g.Altitude = b.Altitude;
    g.Mass = Mass;
    g.Gravity = b.Gravity - b.CentripetalAcceleration;
    g.Thrust = Thrust * Throttle;
    g.Acceleration = ShipAcceleration;
    g.Drag = DragAcceleration;
    CompleteEnvironment();
    g.Temperature = VehicleTemperature;
    g.Stations = StationsInView;
    g.Airspaces = AirspaceInsideCount;
}

void AdvanceTime() {
    SimTime = StepEnd();
    auto keep = [](BodyRecord &b) {
        b.PreviousDistance = b.Distance;
        b.PreviousRadialSpeed = b.RadialSpeed;
    };
    keep(Sun);
    keep(Earth);
    keep(Moon);
    if (GravityMode == 4)
        for (BodyRecord *b :
             {&Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto})
            keep(*b);
}

void Run(int32_t command) {
    if (VideoMode == 3) {
        if (!CallFrontend(EngineFrontend.ViewHasGlContext, 0))
            CallFrontend(EngineFrontend.ToggleView, 0, true, true);
        if (CallFrontend(EngineFrontend.ViewVisible, 0))
            CallFrontend(EngineFrontend.ViewZOrder);
    }
    if (SyncActive)
        CallFrontend(EngineFrontend.SyncCommand, 5);
    if (command == RunPlayPause && FlightPhase < 0)
        return;
    if (command == RunContinue) {
        StartSequence();
        return;
    }
    const bool running = RunState != 0 && RunState != 7;
    switch (command) {
    case RunPlayPause:
        if (running) {
            RunState = 0;
            return;
        }
        if (gLoopDepth > 0) {
            HandOver(command);
            return;
        }
        RunState = -1;
        if (ReplayUnderWay()) {
            SetPlayIcon(2);
            Replay(ReplayPlay);
        } else if (SimTime != 0) {
            UpdateEnvironment();
            StartSequence();
        } else {
            StartFromBeginning();
        }
        return;
    case RunResetAndRun:
        if (running) {
            RunState = 4;
            return;
        }
        if (gLoopDepth > 0) {
            HandOver(command);
            return;
        }
        RunState = -1;
        StartFromBeginning();
        return;
    case RunReset:
        if (running) {
            RunState = 5;
            return;
        }
        ResetInPlace();
        return;
    case RunRestart:
        RestartInPlace();
        return;
    case RunSingleStep:
        if (running) {
            if (ReplayUnderWay())
                Replay(ReplayStepWhileRunning);
            else
                RunState = 0;
            return;
        }
        if (ReplayUnderWay()) {
            Replay(ReplayStepWhileStopped);
            return;
        }
        if (gLoopDepth > 0) {
            HandOver(command);
            return;
        }
        RunState = 7;
        if (SimTime != 0) {
            UpdateEnvironment();
        } else {
            ResetAllParts();
            RunState = 7;
        }
        StartSequence();
        return;
    default:
        return;
    }
}

void IncreaseTimeStep(bool fine) {
    StepDecade(TimeStep, fine ? 1 : 3, 1e-6, 10);
    if (RunState == 0)
        CallFrontend(EngineFrontend.RefreshDataPanel);
}

void DecreaseTimeStep(bool fine) {
    StepDecade(TimeStep, fine ? -1 : -3, 1e-6, 10);
    if (RunState == 0)
        CallFrontend(EngineFrontend.RefreshDataPanel);
}

namespace {
void StepTimeScale(int32_t points) {
    CallFrontend(EngineFrontend.ClearAutoZoom);
    RealTime = 0;
    CallFrontend(EngineFrontend.OptionsUpdateSimulation);
    StepDecade(TimeScale, points, 0.01, 1e9);
    if (RunState == 0)
        CallFrontend(EngineFrontend.RefreshDataPanel);
}
} // namespace

void IncreaseTimeScale(bool fine) {
    StepTimeScale(fine ? 1 : 3);
}

void DecreaseTimeScale(bool fine) {
    StepTimeScale(fine ? -1 : -3);
}

bool SetTimeStep(double seconds) {
    if (!std::isfinite(seconds) || !(seconds > 0))
        return false;
    TimeStep = std::clamp(seconds, 1e-6, 10.0);
    return true;
}

bool SetTimeScale(double scale) {
    if (!std::isfinite(scale) || !(scale > 0))
        return false;
    TimeScale = std::clamp(scale, 0.01, 1e9);
    return true;
}

} // namespace tarvo
