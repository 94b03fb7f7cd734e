// The run loop: the run commands, the frame loop that holds the thread while the run state says
// running, the order of work inside one time step, the path points and graph samples, the end
// of a flight and the four time controls.
//
// Everything runs on one thread. While the loop delivers pending input (the frontend's DoEvents)
// handlers may call Run again; such a nested call only changes RunState (or hands a replay
// command to the track replay) and the outer loop acts on it at the end of its frame.
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tarvo {

// Handles a run command (RunCommands: 0 continue, 3 play or pause, 4 reset and run, 5 reset,
// 6 restart in place, 7 single step; any other value does nothing) and, when the command starts
// a run, returns when the run's loop ends.
void Run(int32_t command);

// The high-resolution clock the loop reads, in seconds (common Clock unless a test injects one).
extern double (*RunClock)();

// Real seconds of the current frame's steps so far; 0 outside a frame's steps.
double OpenFrameTime();

// Frame head: the steps due in this frame from TimeScale (which it keeps within 0.01 .. 1e9),
// or one step for a pending single step (RunState 7 becomes 0).
void TakeStepsDue();

// One time step in the order of StepOrder. False when the step stopped the run and the frame's
// remaining steps are dropped (end of the flight, a link failure with WaitDevice, a flight that
// had already ended).
bool OneTimeStep();

// The order of work in a step, as data: each item runs when its condition holds (no condition:
// always); an item whose work answers false ends the step and drops the frame's remaining steps.
struct StepItem {
    const char *Name;
    bool (*When)();
    bool (*Work)();
};
constexpr size_t kStepItemCount = 13;
extern std::array<StepItem, kStepItemCount> StepOrder;

// True when the step that is running started on a whole second of SimTime.
bool WholeSecondStep();

// The pieces of the step the run loop owns. The time advance puts SimTime one step past the
// current time rounded (halves up) to the grid of TimeStep; the forces and the integration
// before it run with TimeStep set to that advance, which differs from TimeStep only in the
// step after a change of it, so that the vehicle keeps the clock's time.
void RecordPathPoint();
// The recorded path keeps at most this many points: the point that would go past it first
// thins the oldest half of the path to every other point (ThinPathPoints).
constexpr int32_t kPathPointsBound = 1000000;
// Removes every other point of the oldest points of the path, about a quarter of them in all and
// a whole number of snapshotEvery points where one fits; SavedPathIndex and SavedPathEnd move
// down with the points after them.
void ThinPathPoints(int32_t snapshotEvery);
void RecordGraphSample();
// The graph record's length in samples: 1 to kGraphPointsMax, any other count is refused (the
// record keeps its length). Samples that still fit are kept, new ones are zero; GraphIndex and
// GraphCursor move back inside the record, and the Graph panel repaints.
bool SetGraphLength(int32_t samples);
void AdvanceTime();

// The four time controls: one point of the 1-2-5 grid with fine, else a decade. The time step
// stays within 1e-6 .. 10 s, the time scale within 0.01 .. 1e9; the scale controls also switch
// the real-time mode and the views' auto-zoom off.
void IncreaseTimeStep(bool fine);
void DecreaseTimeStep(bool fine);
void IncreaseTimeScale(bool fine);
void DecreaseTimeScale(bool fine);

// Setters for handlers and the settings: a value that is NaN, infinite, zero or negative is
// refused (false) and the previous value kept; others are limited to the ranges above.
bool SetTimeStep(double seconds);
bool SetTimeScale(double scale);

// The log file recording, reached through these until it is built; empty entries: no log file.
struct RunLoopSeamTable {
    // Starts the log file when bit 0x1 of LogToFile is set.
    std::function<void()> StartLogFile;
    std::function<void()> StopLogFile;
    std::function<bool()> LogFileOpen;
    // One line of the open log file, written once the step's accelerations are complete.
    std::function<void()> WriteLogLine;
    // True when the open log file has a column of the felt acceleration (0x400 or 0x1000000).
    std::function<bool()> LogNeedsInertial;
};
extern RunLoopSeamTable RunLoopSeams;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const RunLoopSeamTable &t);

} // namespace tarvo
