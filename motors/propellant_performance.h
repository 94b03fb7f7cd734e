// The propellant editor's performance calculation: the chemistry problem built from the editor's
// fields, run by the library, and its results written back as texts in the display units.
#pragma once

#include "computation/propellant/problem.h"

#include <string>

namespace tarvo {

class PropellantEditorModel;

// A component of amount text (a share of p % is p grams, "2kg" 2000 g) and name into the next
// place of problem, when the mass is above 0 and the name finds a species; false otherwise.
bool AddProblemComponent(CPProblem &problem, const std::string &amount, const std::string &name);
// The frozen-flow rocket problem at that chamber pressure text; an empty exit pressure text
// gives the exit by the ratio text (kind 1), any other by that pressure (kind 2).
void SetProblemConditions(CPProblem &problem, const std::string &chamber,
                          const std::string &exitPressure, const std::string &ratio);

// The problem of the editor's rows (every named row with includeInactive, else the checked ones)
// and conditions; ComponentCount 0 when no row counts.
CPProblem PropellantProblem(const PropellantEditorModel &fields, bool includeInactive);

// "1.900g/cm³", or "118.6lb/ft³" in English units.
std::string FormatPropellantDensity(double density);

// Runs the editor's problem and writes Temp, Density, IspSL, IspV and either the computed exit
// pressure into the empty Nozzle field or the computed area ratio into Ratio, before it returns.
// Six decimals of Isp and three of the ratio with fineDigits or a PropellantPrecision above 0.
// With updateBurn and the burn editor shown with the same propellant, DesignHooks.UpdateFuel.
// No usable row: nothing is computed or changed; a library that cannot be called changes
// nothing; a failed calculation writes zeros.
void CalcPropellant(PropellantEditorModel &fields, bool includeInactive, bool fineDigits,
                    bool updateBurn);

} // namespace tarvo
