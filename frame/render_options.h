// The setters of the render option words (state/views.h). Each changes its word, then loads or
// frees what a bit needs, drops the display lists a bit changes, refreshes the Options window and
// redraws while the simulation is stopped. Loaders, panels and the download question are entries
// of RenderHooks, so the setters run without those windows.
//
// Modes of (bits, mode) setters: 1 toggles the bits, 0 clears them, any other value sets them.
#pragma once

#include <cstdint>

namespace tarvo {

// True while a catalogue download started by SetTools runs (the question included); SetTools
// with the satellite or asteroid bit then returns at once, so input delivered meanwhile cannot
// start a second download.
extern bool ToolsDownloading;

// RenderTools. Bits 0 is the "All tools" preset: mode -1 restores the defaults of RenderTools,
// RenderToolsExt and RenderToolsLabels; any other mode keeps only terrain, hidden lines, smooth
// lines and planet textures, clears the compass grid, glow, trajectory planets and altimeter
// circles of RenderToolsExt, and clears all labels.
void SetTools(int32_t bits, int32_t mode);
// RenderToolsExt; bits 0 changes nothing.
void SetToolsExt(int32_t bits, int32_t mode);
// RenderToolsLabels; bits 0: mode -1 all labels (447), any other mode none.
void SetToolLabels(int32_t bits, int32_t mode);
// DataTools and DataToolsExt; both 0 ask for a preset: -1 all rows, 1 the defaults, 0 "Stage"
// and "Time" only.
void SetDataRows(int32_t rows, int32_t rowsExt, int32_t mode);
// GravityField; -1 keeps the word. Drops the atmosphere lists, and the magnetic field list while
// lines or planes are shown.
void SetFieldFlags(int32_t flags);
// AtmosphereStyle; bits 0 changes nothing. With apply the atmosphere lists are dropped.
void SetLayerFlags(int32_t bits, int32_t mode, bool apply);
// Layers: sets or clears the bits; with apply keeps airspace and area detection in step.
void SetMapFlags(int32_t bits, bool on, bool apply);
// AirspaceDetection; nothing when it already has that state. On loads the airspaces when none
// are loaded (a failed load turns the switch off again and refreshes the Simulation tab); off
// frees them unless the Airways tool shows them on the airspace map layer. With redraw the Graph
// panel is repainted.
void SetAirspaceDisplay(bool on, bool redraw);
// The "All options" box: every simulation switch and the gravity, terrain and atmosphere models.
void SetAllSimulation(bool on, bool refresh);
// Any simulation switch on, or any of the atmosphere, terrain and gravity models not 0.
bool IsAnySimulation();

// Applies a (bits, mode) change to a word.
int32_t ApplyBits(int32_t word, int32_t bits, int32_t mode);

} // namespace tarvo
