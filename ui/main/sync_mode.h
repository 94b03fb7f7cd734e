// Sync mode: the launch date and time driven by a clock on the main window's 10 ms Sync timer,
// and auto-pan, which turns the main camera about its yaw axis at every tick.
//
// SyncActive and SyncTime (the rate, seconds per tick; 0 follows the wall clock) live in the
// engine's state, AutoPan and PanRate beside the keyboard map.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace tarvo {

class Timer;

extern bool SyncTimerOn; // the sync clock runs; false while sync mode is off or paused

// The rates in seconds per tick, ascending.
extern const std::array<double, 13> SyncRates;

// The wall clock, UTC seconds since J2000 (NowJ2000); tests put a fixed clock here.
extern std::function<double()> SyncNow;

// The timer that ticks for sync mode and auto-pan (the main window's Sync); null leaves both
// without a timer.
void SetSyncTimer(Timer *timer);

// Each keeps the timer enabled exactly while SyncTimerOn or AutoPan is set.
void SetSyncMode(bool on);
void SetAutoPan(bool on);

// Commands: 1 enter or leave, 2 enter, 3 start or pause the clock, 4 launch time = now, 5 leave,
// 7 one tick, 8 / 9 jump on / back by the rate (10 × with a nonzero modifier) while paused,
// 10 / 11 next faster / slower rate. start (commands 1 and 2): start the clock at once also at
// a rate other than 0. Any other command does nothing.
void SyncCommand(int32_t command, int16_t modifier = 0, bool start = false);

// One tick of the Sync timer: auto-pan, then command 7 while the clock runs.
void SyncTick();

} // namespace tarvo
