// The program's side of the computation library's propellant chemistry engine: the species of a
// component name.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The species index of the first species whose name begins with the upper-case form of name (the
// library compares the beginning, case-sensitively, on its upper-case names), or -1 when none
// does, the name is empty, or the library or its entry point cannot be reached.
int32_t SpeciesCode(const std::string &name);

} // namespace tarvo
