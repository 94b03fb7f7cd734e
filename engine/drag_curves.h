// Drag curves: tables of drag coefficients over Mach number, from the "*.cd" files of the Data
// folder, and the reading of a stage's drag text into its drag table.
#pragma once

#include "engine/stages.h"

#include <string>

namespace tarvo {

// One line per curve: name, ",", the file's text (step, then the coefficients), CR LF.
extern std::string DragCurveText;

// Rebuilds DragCurveText from the Data folder's "*.cd" files (the built-in "Round Nose" when
// none contributes text) and lists the names in the Stages window's drag-curve menu.
void LoadDragCurves();

// Fills the stage's drag fields and DragCoefficient from a drag text: empty 0.5; a number
// (with an SI prefix) a constant; otherwise a curve name, found where it begins a line of
// DragCurveText; a name matching no
// curve, or a curve without a positive step or values, gives 0.5. A negative constant becomes 0
// and, when name is not empty, name + " drag coefficient out of range" goes to SetSetupError.
void SetDragTable(StageRecord &stage, const std::string &text, const std::string &name);

} // namespace tarvo
