// The propellant of the burn and the small operations of the Burn editor that its other parts
// share: the gas properties from the chemistry engine into the fields, the grain class switch
// and the cursor time.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// name not empty: becomes the Propellant field's text. Then the propellant named there is
// looked up in PropellantTable and its reactants (at most six pairs of amount and component),
// chamber pressure and exit condition run through the chemistry engine as a frozen-flow problem;
// a result with a density above 0 goes to BurnUpdateFuel. A propellant that is not in the
// table, has no component the engine knows, or whose calculation fails changes nothing; a
// statement that fails (no library) is skipped.
void BurnSelectFuel(const std::string &name, bool update);

// Writes the chamber temperature (K), density (g/cm³), molar mass (g/mol) and ratio of specific
// heats into Temp, Density, Mol and Kmix in the display units, rounds k in place to the three
// decimals written, and empties K2ph. With update the burn is recomputed (Burn.Update(-2)).
void BurnUpdateFuel(double temperature, double density, double molarMass, double &k, bool update);

// n >= 0 selects grain class n (the fields of the other classes hide); with update the burn is
// recomputed.
void BurnSelectClass(int32_t n, bool update);

// Puts the graph's cursor on the sample nearest t seconds (a tie to the later one) and redraws;
// nothing while there are no samples.
void BurnSetCursorTime(double t);

} // namespace tarvo
