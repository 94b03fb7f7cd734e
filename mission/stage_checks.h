// The checks that open every launch design. The designs scale the whole vehicle through the
// total mass alone, so the stage masses must be shares of the total and the thrusts relative
// to the weight or given as burn times: CheckStages makes the Stages fields of MissionFields fit
// for that, resets the simulation from them and shows the progress note with its stop action.
#pragma once

#include <string>

namespace tarvo {

// True when the design may start (the progress note is then shown and the Calculate button
// reads "Stop"). False, changing nothing, while the note is active or the simulation runs;
// False after "Missing payload mass" or "No stages defined", and after any correction while
// the ShowErrors setting is on (the first correction's message on the note for 3 s).
bool CheckStages();

// The message of the last CheckStages ("" when nothing was corrected).
const std::string &StageCheckMessage();

} // namespace tarvo
