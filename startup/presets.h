// Preset files: a whole mission as the Setup, Stages and trajectory editor windows show it, kept
// in PresetsFolder + name + ".ini" (section "[Preset]") with the loaded track beside it in the
// companions name + ".csv" and name + ".kml".
//
// The texts go to and from MissionFields (engine/launch_fields.h) unchanged, numbers with their
// unit suffixes; the trajectory editor's fields are kept there too, under their control names
// "Mission", "Orbit", "Burst", "Ascent" and "Descent". Windows and tracks are reached through
// PresetHooks (startup/preset_hooks.h).
//
// The built-in presets "default", "leo", "geo" and "moon" (any case) cannot be deleted; when
// their file is missing, loading them gives the built-in mission of the field model.
//
// A preset name is a file name in the Presets folder: loading, saving and deleting refuse,
// with a status note and no file touched, a name that is empty or all blanks, ".", or holds "/",
// "\", "..", a control character (line break, tab, NUL), or whose files would pass the file
// system's limit on the length of a name. So no file outside that folder is written or deleted,
// and none that could not be read back.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Cleared by LoadPreset, then bit 1 set when a Model text changed.
extern int32_t ModelStatus;

// name "": the open-file dialog in the Presets folder (cancel: nothing). A name with an
// extension is the path itself. On return name holds the base name of the file read. A missing
// file or one without "[Preset]" changes nothing. With apply a reset is posted afterwards.
void LoadPreset(std::string &name, bool apply, bool reloadModels, bool terrainView);
// name "": the save-file dialog. Rewrites the file only when its text changed; the companions
// follow the loaded track (a companion that is not rewritten is deleted).
void SavePreset(const std::string &name);
// name "": the Setup window's preset name. With ask the question names the full path; the
// companions go with the preset file.
void DeletePreset(const std::string &name, bool ask);

// True for "", "default", "leo", "geo", "moon" in any case.
bool IsBuiltInPreset(const std::string &name);
// Why the name cannot stand for a file of the Presets folder (the status note's text); ""
// when it can.
std::string PresetNameProblem(const std::string &name);
bool IsSafePresetName(const std::string &name);
// The preset file's text for the present MissionFields, as SavePreset writes it.
std::string PresetText();

} // namespace tarvo
