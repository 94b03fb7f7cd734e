/*
 * Supplies the Burn editor's case materials and applies the chosen one. LoadMaterials fills the
 * shared CaseMaterials list from text through ReadMaterials; MaterialCaption and
 * MaterialStressText turn entries into display text. PickMaterial indexes that same list, so an
 * index is valid only for the list as last loaded.
 */
#include "motors/materials.h"

#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/unit_constants.h"
#include "motors/burn_formats.h"
#include "motors/burn_update.h"
#include "startup/burn_presets.h"
#include "startup/startup.h"

namespace tarvo {

std::vector<CaseMaterial> CaseMaterials;

namespace {

// Kept in the file's own line format so that both sources go through ReadMaterials.
constexpr const char *kBuiltIn = "Aluminum,70,2.7\r\n"
                                 "Nickel,180,8.9\r\n"
                                 "Aluminum alloy,400,2.7\r\n"
                                 "Steel,600,7.8\r\n"
                                 "Stainless steel,800,7.8\r\n"
                                 "Titanium alloy,1000,4.5\r\n"
                                 "Glass fiber,1200,2.5\r\n"
                                 "Carbon fiber,1500,1.5\r\n";

} // namespace

std::vector<CaseMaterial> ReadMaterials(std::string_view text) {
    std::vector<CaseMaterial> list;
    while (!text.empty()) {
        const std::string line = PopLine(text);
        // An empty line ends the list even if materials follow it; a line starting with ";" does
        // not.
        if (line.empty())
            break;
        if (line[0] == ';')
            continue;
        std::string_view rest = line;
        CaseMaterial m;
        // The reads consume rest from the left, so their order is the column order.
        m.Name = NextField(rest);
        try {
            m.Stress = NextDouble(rest);
            m.Density = NextDouble(rest);
        } catch (const OverflowError &) {
            continue; // a number beyond a double: the line offers no material
        }
        list.push_back(m);
    }
    return list;
}

void LoadMaterials() {
    std::string text = ReadAllText(EnginesFolder + "Materials.lst");
    if (text.empty())
        text = kBuiltIn;
    CaseMaterials = ReadMaterials(text);
    // Reached when the file has text but yields no entry, for instance only comments or an empty
    // first line.
    if (CaseMaterials.empty())
        CaseMaterials.push_back({"Steel", 600, 7.8});
}

std::string MaterialCaption(const CaseMaterial &material) {
    std::string values;
    // If formatting fails, values stays empty and the caption is still the name and a TAB.
    SkipOnError([&] { values = FormatMaterial(material.Stress, material.Density); });
    return material.Name + "\t" + values;
}

std::string MaterialStressText(double stress) {
    // MPa goes to pascals and then to psi, rounded to a whole number.
    if (EnglishUnits)
        return FormatNumber(stress * 1e6 / units::kPsi, "0") + "psi";
    return NumberText(stress) + "MPa";
}

void PickMaterial(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(CaseMaterials.size()))
        return;
    const CaseMaterial &m = CaseMaterials[static_cast<size_t>(index)];
    SkipOnError([&] {
        BurnFields.SetText("Burst", MaterialStressText(m.Stress));
        BurnFields.SetText("DryMass", FormatDensity(m.Density));
    });
    // Stands outside the guarded block, after both texts, so the recalculation finds the new
    // stress and density in the fields.
    BurnUpdate(-2, 0, true, false);
}

} // namespace tarvo
