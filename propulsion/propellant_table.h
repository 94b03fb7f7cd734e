// The propellant table: one text of rows "|name|share|component|...||chamber pressure|exit
// pressure|expansion ratio|chamber temperature|density|cost|class|thrust curve|hypergolic|volume
// correction|Isp vacuum|Isp sea level", each ended by CR LF. A row is found by its name field,
// compared exactly (case included); the first row of a name counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One propellant as the stage build needs it.
struct PropellantRecord {
    double VacuumIsp = 0;    // s
    double SeaLevelIsp = 0;  // s
    double Cost = 0;         // per kg
    double Density = 0;      // kg/m³
    double VolumeFactor = 0; // 1 + volume correction
    std::string CurveName;
    std::string Name;
};

// The Propellant editor's propellant list as the table operations see it: its items, the
// selected index (-1 none) and its current text.
struct PropellantList {
    std::vector<std::string> Items;
    int32_t ListIndex = -1;
    std::string Text;
    // Selects item i (or nothing for -1) and tells the editor through PropellantSelected.
    void Select(int32_t i);
};

// The whole table; "" before the first load (a look-up then puts the built-in table in place).
extern std::string PropellantTable;
// The editor's list of the table's names, in table order.
extern PropellantList PropellantNames;

// The built-in table of 22 rows, each ended by CR LF.
const std::string &BuiltInPropellants();

// Reads "Propellants.lst" of the propellants folder (with reinit, first reinitialises the
// chemistry engine); an empty or missing file gives the built-in table.
void LoadPropellants(bool reinit);
// Writes the table to "Propellants.lst" only when it differs from the file.
void SavePropellants();
// The built-in table and a refilled list.
void DefaultPropellants();
// Rebuilds the list from the table's names up to its first empty row; selects the last item.
void FillPropellantList();

// True and a filled record when a row of that name exists; false and the record untouched.
bool GetPropellant(PropellantRecord &record, const std::string &name);

// Replaces (or appends) the row of the propellant named by the list's text with row; an empty
// row deletes it. The list follows.
void StorePropellantRow(PropellantList &list, std::string &table, const std::string &row);
// Swaps the selected propellant's row with the row before (up) or after it, and the list items.
void MovePropellantRow(PropellantList &list, std::string &table, bool up);

} // namespace tarvo
