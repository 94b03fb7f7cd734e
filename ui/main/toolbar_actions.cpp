/*
 * Maps a toolbar button's index and modifier set to one action. ClickToolbarButton picks the case,
 * and small helpers handle snapshot stepping, recording and submenus. While SyncActive is set,
 * several playback buttons send a SyncCommand code instead of their usual call, and most of those
 * then ignore the modifiers. Nearly all work leaves through MainServices or the window registry;
 * the one piece of shared state written here is SyncTime.
 */
#include "ui/main/toolbar_actions.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/menu.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"
#include "ui/main/windows.h"

#include <string>

namespace tarvo {
namespace {

// A reference, not a copy, so services assigned after start-up are seen here.
auto &S = MainServices;

void Post(int32_t code) {
    CallService(S.PostRunCommand, code);
}

// Snapshot steps by modifiers: Ctrl+Alt to the end (first or last), Shift+Ctrl 100, Ctrl 10.
void StepSnapshots(int32_t sign, int16_t shift) {
    // The third argument separates an absolute target (false) from a relative step (true). Here -1
    // is the absolute target for the last snapshot, whereas below it would mean one step back.
    if (shift == 6) {
        CallService(S.GotoSnapshot, sign > 0 ? -1 : 0, false, true);
        return;
    }
    const int32_t n = shift == 3 ? 100 : shift == 2 ? 10 : 1;
    // With sign -1 and Shift+Ctrl this passes -100; with no modifier it passes -1.
    CallService(S.GotoSnapshot, sign * n, true, true);
}

void StopCaptureMode() {
    CallService(S.VideoRecord, 3, std::string());
    CallService(S.SetCaptureMode, 0, true);
}

// VideoMode 3 counts as capture mode being on. A plain press and Alt both leave it through
// StopCaptureMode but enter it differently: Alt only sets the mode, a plain press sends
// VideoRecord 1. Ctrl takes a screenshot whatever the mode.
void RecordButton(int16_t shift) {
    if (shift == 2) {
        DoEvents(); // the screen up to date first
        CallService(S.SaveScreenshot);
    } else if (shift == 4) {
        if (VideoMode != 3)
            CallService(S.SetCaptureMode, 3, true);
        else
            StopCaptureMode();
    } else if (VideoMode != 3) {
        CallService(S.VideoRecord, 1, std::string());
    } else {
        StopCaptureMode();
    }
}

void Submenu(ToolBar &bar, int16_t index) {
    Menu *menu = S.BuildSubmenu ? S.BuildSubmenu(ToolbarMenuBuilder(index)) : nullptr;
    if (!menu)
        return;
    // Tested after the build, on the menu just returned; a disabled entry keeps button 17 from
    // opening it.
    if (index == 17 && !menu->Entry().Enabled())
        return;
    // Under the label's left edge: "below" is any non-zero, non-positive value.
    PopupMenuAt(&bar, menu, &bar.Bt[index], 0, -1, 0);
}

// In the order of buttons 22 to 26: index 24 gives entry 2, "Events".
const char *const kOptionsTabs[] = {"Tools", "Simulation", "Events", "Screen", "Options"};

} // namespace

const char *ToolbarMenuBuilder(int16_t index) {
    static const char *const builders[] = {"SetFollowMenu", "SetLookAtMenu", "SetRelativeToMenu",
                                           "SetPathMenu",   "SetPresetMenu", "SetPanelsMenu"};
    // The range test comes first because the offset is used unchecked: 16 reads entry 0, 21 reads
    // entry 5.
    return index >= 16 && index <= 21 ? builders[index - 16] : nullptr;
}

void ClickToolbarButton(ToolBar &bar, int16_t index, int16_t shift) {
    const bool fine = shift != 0;
    switch (index) {
    case 0:
        if (SetupLoading)
            return;
        if (SyncActive)
            CallService(S.SyncCommand, 4);
        else
            Post(5);
        return;
    case 1:
        CallService(S.StepSnapshot, false);
        return;
    case 2:
        if (SyncActive)
            CallService(S.SyncCommand, 9);
        else
            StepSnapshots(-1, shift);
        return;
    case 3:
        if (SetupLoading)
            return;
        // With SyncTime at 0 the press is posted as a run command even while SyncActive is set.
        if (SyncActive && SyncTime != 0)
            CallService(S.SyncCommand, 3);
        else
            Post(shift == 3 ? 7 : shift == 2 ? 4 : 3);
        return;
    case 4:
        if (SyncActive)
            CallService(S.SyncCommand, 8);
        else
            StepSnapshots(1, shift);
        return;
    case 5:
        if (!SyncActive) {
            Post(7);
            return;
        }
        // Flips the sign and keeps the magnitude, so 0 stays 0.
        SyncTime = -SyncTime;
        if (RunState == 0)
            CallService(S.RefreshDataPanel);
        return;
    case 6:
        if (SyncActive)
            CallService(S.SyncCommand, 11);
        else
            CallService(S.DecreaseTimeScale, fine);
        return;
    case 7:
        if (SyncActive)
            CallService(S.SyncCommand, 10);
        else
            CallService(S.IncreaseTimeScale, fine);
        return;
    case 8:
        RecordButton(shift);
        return;
    case 9:
        if (FlightPhase >= 0)
            CallService(S.TakeSnapshot, true, true, true);
        return;
    case 10:
        CallService(S.DeleteSavedPath, true);
        return;
    case 11:
        CallService(S.AddSavedPath, true);
        return;
    case 12:
        CallService(S.SelectSavedPath, -1, true);
        return;
    case 13:
        CallService(S.SelectSavedPath, 1, true);
        return;
    case 14:
        CallService(S.DecreaseTimeStep, fine);
        return;
    case 15:
        CallService(S.IncreaseTimeStep, fine);
        return;
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        Submenu(bar, index);
        return;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        ActivateWindow("Options", {kOptionsTabs[index - 22]});
        return;
    case 27:
        ActivateWindow("Help");
        return;
    case 28:
        CallService(S.CloseMain);
        return;
    default:
        return;
    }
}

} // namespace tarvo
