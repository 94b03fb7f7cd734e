// The propellant and engine picker of a Stages row, and the row moves of the focus keys, over
// the mission fields (rows 1 to 6 take a propellant or an engine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class LaunchFields;

// The picker's items: the propellant table's names in table order, then the engine files'.
struct PickerItems {
    std::vector<std::string> propellants, engines;
};
PickerItems StagePickerItems();

// A propellant of the table: Fuel(row) takes the table's own spelling of the name. False, and
// nothing changed, for a name the table does not hold.
bool PickPropellant(LaunchFields &fields, int32_t row, const std::string &name);

// Fills row from the engine of that name: Fuel, Mass and Dry (its masses), Thrust (its vacuum
// thrust, 1.18 × the file's average), Area (its diameter) and Length; the mass write runs the
// mass bookkeeping. False, and nothing changed, when no engine has that name.
bool UpdateEngine(LaunchFields &fields, int32_t row, const std::string &name);
// UpdateEngine for rows 1 to 6 with their own Fuel texts (rows naming no engine stay).
void UpdateEngines(LaunchFields &fields);

// The focus keys' rows: shown is the highest stage row in view (5 with the parameter column);
// rows above it are skipped; below low comes high and above high comes low.
int16_t PrevStage(int16_t index, int32_t low, int32_t high, int32_t shown);
int16_t NextStage(int16_t index, int32_t low, int32_t high, int32_t shown);

// The 3D models of the models folder and its direct subfolders, ".cob" in any case, sorted,
// without folder and extension.
std::vector<std::string> ModelNames(const std::string &folder);

} // namespace tarvo
