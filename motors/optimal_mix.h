// The propellant editor's optimal mixing-ratio search: a pattern search over the percentages of
// the checked component rows for the highest vacuum Isp, the unchecked rows held at their own
// shares. The step shrinks from 1 percentage point to the finest of the precision level; every
// candidate is one CalcPropellant. A long operation of the status note: the note's stop action
// or the Calc button ("Stop" meanwhile) ends it with the last candidate left in the fields.
#pragma once

namespace tarvo {

class PropellantEditorModel;

// Returns at once while another long operation holds the note.
void CalcOptimalMix(PropellantEditorModel &fields);

} // namespace tarvo
