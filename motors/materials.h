// The case materials of the Burn editor's "Stress" menu: a name, the allowed stress in MPa and
// the density in g/cm³, from "Materials.lst" of the engines folder or eight built-in materials.
// A pick writes the material's stress into Burst and its density into DryMass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct CaseMaterial {
    std::string Name;   // as written, blanks kept
    double Stress = 0;  // MPa
    double Density = 0; // g/cm³
};

// The materials of the menu, in its order, as the last LoadMaterials left them.
extern std::vector<CaseMaterial> CaseMaterials;

// The lines "name,stress,density" of a text, up to its first empty line; comment lines (";"
// first) are skipped, a missing number reads 0.
std::vector<CaseMaterial> ReadMaterials(std::string_view text);

// CaseMaterials from EnginesFolder + "Materials.lst", or the built-in list when that is missing
// or empty (never written to disk); a single Steel when the file names no material.
void LoadMaterials();

// The menu caption: name, TAB, FormatMaterial (the stress rounded to 10,000 psi in English
// units, for reading).
std::string MaterialCaption(const CaseMaterial &material);

// The stress as the Burst text takes it exactly: "180MPa", or in English units whole psi
// without grouping ("26107psi").
std::string MaterialStressText(double stress);

// Burst and DryMass of material index written, then the design recomputed. Nothing for an index
// outside CaseMaterials.
void PickMaterial(int32_t index);

} // namespace tarvo
