/*
 * Connects the trajectory and log windows to the engine, the settings and the main window's
 * services. The hooks that reach a window look it up anew at each call and do nothing when there
 * is none, so a caller need not know whether the window is built.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "mission/balloon_flight.h"
#include "mission/trajectory_search.h"
#include "startup/settings_file.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/mission/calc_window.h"
#include "ui/panels/log_window.h"

namespace tarvo {

void BindCalc(MainWindow &main) {
    SettingsHooks.CalcSetMode = [](int32_t mode) {
        if (CalcWindow *w = CalcPanel())
            w->SetMode(mode, false);
    };
    // The balloon prediction is bound twice, here for the window and below for the main window's
    // services, so both start the same calculation.
    CalcWindowHooks.PredictBalloonFlight = PredictBalloonFlight;
    CalcWindowHooks.CalcMeoTrajectory = CalcMeoTrajectory;
    CalcWindowHooks.CalcMoonTrajectory = CalcMoonTrajectory;
    MainServices.PredictBalloonFlight = PredictBalloonFlight;
    BindWindow({"Calc", "mnPanelsTrajectory", [&main] { return new CalcWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

void BindLog(MainWindow &main) {
    // Text that arrives while there is no log window is dropped here, not kept for a window built
    // later.
    EngineFrontend.AppendLogText = [](const std::string &text) {
        if (LogWindow *w = LogPanel())
            w->AppendText(text);
    };
    EngineFrontend.SetLogText = [](const std::string &text) {
        if (LogWindow *w = LogPanel())
            w->SetText(text);
    };
    BindWindow({"Log", "mnPanelsLog", [&main] { return new LogWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
