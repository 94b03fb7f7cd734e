// The propellant editor's mixing-ratio graph: the shares of two or three checked component rows
// swept around the current mixture, one performance calculation per point, the curves drawn on
// the editor's picture, the table left in the first 3D graph slot (Graph3DPlots[0]) and written
// to the Graphs folder as "<name>.<stamp>.csv". A long operation of the status note: the note's
// stop action or the Calc button ("Stop" meanwhile) cancels it and restores the shares.
#pragma once

#include <string>

namespace tarvo {

class PanelCanvas;
class PropellantEditorModel;

// The three input errors (each shown for 2000 ms, the shares untouched).
inline constexpr const char *kMixPercentError = "Error: mixing ratios must use only percentages";
inline constexpr const char *kMixSumError = "Error: the sum of the mixing ratios must be 100%";
inline constexpr const char *kMixCountError = "Error: only 2 or 3 active components are allowed";

// Runs the whole graph; returns at once while another long operation holds the note.
void DrawMixGraph(PropellantEditorModel &fields, PanelCanvas &picture);

} // namespace tarvo
