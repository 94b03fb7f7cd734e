// The Preset editor's sheet as texts: one entry per control, keyed by the control's name and,
// for the row arrays, its row in brackets ("StgMass(3)", rows 1 to 7). The glyph boxes
// (StgActive, StgJettison, StgAbort) hold their caption: on is one of the glyphs "5", "3" or
// "a", off anything else (SetRowActive writes "a" or ""). A missing entry reads as "".
//
// UpdateSheet copies the Setup and Stages texts of the fields into the sheet and ApplySheet
// copies them back; nothing is parsed but the abort row. Controls that have no field (wet mass,
// the total diameter and length, the communications and subsystem boxes) and the payload row's
// dry mass, thrust, propellant and delay are cleared by the update and never written back.
#pragma once

#include "engine/launch_fields.h"

#include <map>
#include <string>

namespace tarvo {

using PresetSheet = std::map<std::string, std::string>;

bool IsGlyphOn(const std::string &caption);
// "a" or "".
std::string GlyphCaption(bool on);

void UpdateSheet(const LaunchFields &fields, PresetSheet &sheet);
// Writes every applied text into fields (the Setup, Stages and abort fields). True when any of
// the seven Model texts differed from the sheet's before it was written.
bool ApplySheet(const PresetSheet &sheet, LaunchFields &fields);

// Apply on MissionFields as the editor's Apply does: SetupLoading and one "replaced" notice
// round the writing, then, when a model changed, PresetHooks.LoadModels(true, true) once.
void ApplySheetToMission(const PresetSheet &sheet);

} // namespace tarvo
