// The Burn editor's one drawing and computing entry (Burn.Update), headless: it simulates, then
// hands drawing, failure display, report and export to the window through BurnHooks.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// mode -2 recompute and draw, -3 redraw after a resize, -4 redraw, 1 recompute, draw and export
// a thrust curve, 2 recompute, draw and export a custom engine. pos and relative move the
// graph's cursor. force (the nozzle optimiser) runs while the status note shows a long
// operation and leaves the note on screen afterwards.
//
// Does nothing while the window is hidden, while a run is in progress (Busy), or while the note
// is active unless forced. BurnGraph is clamped to 0..3. A recompute discards the nozzle sweeps
// and simulates: on success the drawing and the report, then the export for modes 1 and 2; on
// failure the failure display. The redraw modes draw the last run, or its failure message when
// it failed, or nothing. Then the note is hidden unless forced, and Busy is cleared on every way
// out.
void BurnUpdate(int32_t mode, int32_t pos, bool relative, bool force);

// The message of the failure display: ErrorText, or "Burn simulation error" when it is empty.
std::string BurnFailureText();

} // namespace tarvo
