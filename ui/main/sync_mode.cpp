/*
 * Moves the launch time at timer ticks, either to the wall clock (SyncTime 0) or by SyncTime
 * seconds a tick, and turns the main view for auto-pan. SyncCommand takes the numbered commands,
 * and SyncTick takes the timer's ticks and passes them on as command 7. SyncActive says that the
 * mode is on and SyncTimerOn that its clock runs, so active with the clock off is the paused
 * state. The timer is shared with auto-pan, so both flags are changed through setters that
 * recompute whether it must run.
 */
#include "ui/main/sync_mode.h"

#include "common/calendar.h"
#include "engine/frontend.h"
#include "engine/launch_time.h"
#include "platform/toolkit/timer.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/key_map.h"
#include "ui/main/services.h"

#include <algorithm>
#include <string>

namespace tarvo {

bool SyncTimerOn = false;

const std::array<double, 13> SyncRates = {0,      1,       10,       60,       600,
                                          3600,   21600,   86400,    864000,   2592000,
                                          10368000, 31536000, 315360000};

std::function<double()> SyncNow = [] { return NowJ2000(false); };

namespace {

Timer *syncTimer = nullptr;

void KeepTimer() {
    if (!syncTimer)
        return;
    const bool wanted = SyncTimerOn || AutoPan;
    if (wanted != syncTimer->Enabled())
        syncTimer->SetEnabled(wanted);
}

void PlayIcon(int32_t state) {
    if (EngineFrontend.ToolBarSetIcon)
        EngineFrontend.ToolBarSetIcon(std::string("Play"), state);
}

void RefreshData() {
    CallService(MainServices.RefreshDataPanel);
}

// A rate from the settings need not be in the list: both steps go to the nearest list value in
// their direction.
double RateAbove(double rate) {
    // Strictly greater, so a listed rate moves on: 60 gives 600, and an unlisted 100 gives 600
    // too.
    for (double r : SyncRates)
        if (r > rate)
            return r;
    return SyncRates.back();
}

double RateBelow(double rate) {
    for (auto it = SyncRates.rbegin(); it != SyncRates.rend(); ++it)
        if (*it < rate)
            return *it;
    return 0;
}

// At rate 0 the clock starts at once; at another rate the mode comes up paused unless start is
// set.
void Enter(bool start) {
    SyncActive = true;
    RefreshData();
    if (SyncTime != 0 && !start)
        return;
    if (SyncTimerOn)
        return;
    SetSyncMode(true);
    if (SyncTime != 0)
        PlayIcon(2);
}

void Leave() {
    if (!SyncActive)
        return;
    // The flag is cleared before the refresh, so a panel that reads it then gets the new state.
    SyncActive = false;
    PlayIcon(1);
    RefreshData();
    if (SyncTimerOn)
        SetSyncMode(false);
}

void Pause() {
    SetSyncMode(false);
    PlayIcon(1);
}

void Tick() {
    if (SyncActive) {
        // The clock sets the launch time only while the simulation stands at time 0; once it has
        // moved or runs, the mode ends.
        if (SimTime != 0 || RunState == RunStateRunning) {
            Leave();
            return;
        }
        if (SyncTime == 0) {
            SetLaunchTime(SyncNow(), false, true, true);
        } else {
            SetLaunchTime(SyncTime, true, true, false);
            // At either end of the launch range the clock pauses: a negative rate would
            // otherwise re-initialise the simulation at 0100-01-01 on every tick.
            const double t = FieldsLaunchTime();
            if (t >= LastLaunchTime || t <= FirstLaunchTime) {
                Pause();
                return;
            }
        }
    }
    if (RunState == 0 && EngineFrontend.VideoState && EngineFrontend.VideoState() == -1 &&
        EngineFrontend.VideoRecord)
        EngineFrontend.VideoRecord(7, std::string());
}

void Jump(double sign, int16_t modifier) {
    if (!SyncActive || SyncTimerOn)
        return;
    // At rate 60 a modifier makes the jump 600 seconds.
    const double t = modifier != 0 ? 10 * SyncTime : SyncTime;
    SetLaunchTime(sign * t, true, true, false);
}

} // namespace

void SetSyncTimer(Timer *timer) {
    syncTimer = timer;
    KeepTimer();
}

void SetSyncMode(bool on) {
    SyncTimerOn = on;
    KeepTimer();
}

void SetAutoPan(bool on) {
    AutoPan = on;
    KeepTimer();
}

void SyncCommand(int32_t command, int16_t modifier, bool start) {
    switch (command) {
    case 1:
        if (SyncActive) {
            Leave();
            return;
        }
        [[fallthrough]];
    case 2:
        if (RunState != 0 || SyncActive)
            return;
        // Back to time 0 first: with SimTime nonzero the first tick would leave the mode again.
        if (SimTime != 0)
            CallService(MainServices.ResetSimulation,
                        std::array<int16_t, 9>{-1, -1, -1, -1, -1, -1, -1, 0, 0});
        Enter(start);
        return;
    case 3:
        if (SyncTimerOn) {
            Pause();
        } else {
            SyncActive = true;
            SetSyncMode(true);
            PlayIcon(2);
        }
        return;
    case 4:
        if (SyncActive)
            SetLaunchTime(SyncNow(), false, true, false);
        return;
    case 5:
        Leave();
        return;
    case 7:
        Tick();
        return;
    case 8:
        Jump(1, modifier);
        return;
    case 9:
        Jump(-1, modifier);
        return;
    case 10:
        if (SyncTime == 0)
            PlayIcon(2);
        SyncTime = RateAbove(SyncTime);
        if (!SyncTimerOn)
            RefreshData();
        return;
    case 11:
        // Stepping down from 1 with the clock off goes through Enter, which starts the clock,
        // since rate 0 follows the wall clock and needs ticks to do so.
        if (SyncTime == 1 && !SyncTimerOn) {
            SyncTime = 0;
            Enter(false);
            return;
        }
        if (SyncTime == 1)
            PlayIcon(1);
        SyncTime = RateBelow(SyncTime);
        if (!SyncTimerOn)
            RefreshData();
        return;
    default:
        return;
    }
}

void SyncTick() {
    if (AutoPan) {
        // The yaw changes before command 7 below, so the step of this same tick already uses the
        // new angle.
        if (SyncTimerOn && SyncActive)
            MainView.Yaw += PanRate; // the sync step re-initialises and redraws
        else
            CallService(MainServices.RotateView, MainView, PanRate, 0.0, 0.0, true);
    }
    if (SyncTimerOn)
        SyncCommand(7);
}

} // namespace tarvo
