// The reset: puts the simulation back at the launch instant from the launch setup texts.
//
// Bad setup values never stop a reset: each is replaced by a fallback and reported with
// SetSetupError; the first report of a reset is shown on the status note for 2000 ms at its end.
#pragma once

#include "engine/drag_curves.h"
#include "engine/launch_setup.h"
#include "engine/limits.h"
#include "engine/stages.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Each flag -1 (do) or 0 (skip): setup overview text, stage build, time step from the setup
// text (else only rescaled), environment update, view redraw, Data panel refresh, Graph panel
// repaint, Data window repaint, Graph window repaint. A full reset is the first seven set.
void ResetSimulation(int16_t textFlag, int16_t stagesFlag, int16_t timeStepFlag,
                     int16_t environmentFlag, int16_t redrawFlag, int16_t dataFlag,
                     int16_t graphFlag, int16_t dataRepaintFlag, int16_t graphRepaintFlag);
// The common full reset: flags 1 to 7 set, 8 and 9 clear.
void ResetSimulationFull();

// Keeps the message as SetupError when ShowErrors (state/settings.h) is on and no error was
// kept yet.
void SetSetupError(const std::string &message);

} // namespace tarvo
