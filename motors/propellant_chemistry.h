// The program's side of the computation library's propellant chemistry engine: its two data
// files loaded, the component species listed by their shown names, and the species of a
// component name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The species index of the first species whose name begins with the upper-case form of name (the
// library compares the beginning, case-sensitively, on its upper-case names), or -1 when none
// does, the name is empty, or the library or its entry point cannot be reached.
int32_t SpeciesCode(const std::string &name);

// The shown (title-cased) name of species index, "" when the index is not a species or the
// library cannot be reached.
std::string ComponentName(int32_t index);

// The species' shown names in species-index order, so that a position is a species index.
extern std::vector<std::string> ComponentList;

// Loads "Propellant.dat" and "Thermo.dat" of the propellants folder into the library and fills
// ComponentList up to the first index without a name. A missing library or entry point ends it
// quietly; the list keeps what it has. DesignHooks.ComponentsListed follows.
void InitPropellantEngine();

} // namespace tarvo
