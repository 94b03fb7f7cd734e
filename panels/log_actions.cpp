/*
 * Flips a log switch, resetting the simulation only if it is stopped at time 0, and saves log
 * text, reporting no outcome but Failed.
 */
#include "panels/log_actions.h"

#include "common/file_dialogs.h"
#include "engine/reset.h"
#include "startup/status_note.h"
#include "state/simulation.h"

namespace tarvo {

void ToggleLogSetting(int32_t &setting) {
    setting = setting == 0 ? 1 : 0;
    if (SimTime == 0 && RunState == 0)
        ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

void SaveLog(const std::string &text) {
    if (SaveLogText(text + "\r\n", false) == SaveOutcome::Failed)
        ShowStatus("Error saving log file", 5000, 0, -1);
}

} // namespace tarvo
