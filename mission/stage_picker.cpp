/*
 * Lists what can be picked for a Stages row, applies a picked propellant or engine to its texts,
 * and works out which row a focus key moves to. The functions that fill a row look the name up
 * before they touch a field, so a failed lookup leaves the row as it was. UpdateEngine also passes
 * the row to UpdateStageMasses, which may change mass texts of other rows.
 */
#include "mission/stage_picker.h"

#include "common/collections.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/quantity_format.h"
#include "engine/launch_fields.h"
#include "mission/stage_masses.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"

namespace tarvo {

PickerItems StagePickerItems() {
    PickerItems items;
    items.propellants = PropellantNames.Items;
    for (int32_t i = 0; i < EngineCount && i < static_cast<int32_t>(EngineList.size()); ++i)
        items.engines.push_back(EngineList[static_cast<size_t>(i)].Name);
    return items;
}

bool PickPropellant(LaunchFields &fields, int32_t row, const std::string &name) {
    PropellantRecord p;
    if (row < 1 || row > 6 || !GetPropellant(p, name))
        return false;
    fields.SetRowText("Fuel", row, p.Name);
    return true;
}

bool UpdateEngine(LaunchFields &fields, int32_t row, const std::string &name) {
    EngineRecord e;
    if (row < 1 || row > 6 || !GetEngine(e, name))
        return false;
    // Takes the formatting as a callable, so that an error thrown while the text is made is caught
    // here and the later fields are still written.
    const auto write = [&](const char *field, auto format) {
        try {
            fields.SetRowText(field, row, format());
        } catch (const Error &) {
            // a figure that cannot be written keeps the row's text
        }
    };
    // Fuel goes first because the mass bookkeeping reads the row's stage count from this text.
    write("Fuel", [&] { return e.Name; });
    write("Mass", [&] { return FormatMass(e.TotalMass, ""); });
    // A copy, because UpdateStageMasses may set its argument to another row.
    int16_t edited = static_cast<int16_t>(row);
    UpdateStageMasses(fields, edited);
    write("Dry", [&] { return FormatMass(e.EmptyMass, ""); });
    write("Thrust", [&] { return FormatForce(e.VacuumThrust, "0.00"); });
    write("Area", [&] { return FormatSize(e.Diameter, "", false); });
    write("Length", [&] { return FormatSize(e.Length, "", false); });
    return true;
}

void UpdateEngines(LaunchFields &fields) {
    for (int32_t p = 1; p <= 6; ++p)
        UpdateEngine(fields, p, fields.RowText("Fuel", p));
}

int16_t PrevStage(int16_t index, int32_t low, int32_t high, int32_t shown) {
    const int32_t j = index - 1;
    if (j < low)
        return static_cast<int16_t>(high);
    // With shown at 3, row 6 goes to 3, since 5 is a hidden stage; in NextStage row 3 goes to 6.
    return static_cast<int16_t>(j <= shown || j > 5 ? j : shown);
}

int16_t NextStage(int16_t index, int32_t low, int32_t high, int32_t shown) {
    const int32_t j = index + 1;
    if (j > high)
        return static_cast<int16_t>(low);
    return static_cast<int16_t>(j <= shown || j > 5 ? j : 6);
}

std::vector<std::string> ModelNames(const std::string &folder) {
    ListFiles(folder, "*.cob", true, false, false);
    return FileList.Texts();
}

} // namespace tarvo
