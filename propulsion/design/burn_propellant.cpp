/*
 * Fills the burn editor's propellant fields from a row of the propellant table. Choosing a
 * propellant finds its row, turns the components, pressures and ratio into a problem for the
 * computation library, runs it and passes the chamber results on to be formatted. The row is read
 * field by field from a string that shrinks, so the reading order must follow the row. A missing
 * row, no usable component or a failed computation leaves the result fields as they were.
 */
#include "propulsion/design/burn_propellant.h"

#include "common/computation_library.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/unit_constants.h"
#include "common/value_helpers.h"
#include "propulsion/design/burn_formats.h"
#include "propulsion/design/burn_simulation.h"
#include "propulsion/design/burn_update.h"
#include "propulsion/design/propellant_chemistry.h"
#include "propulsion/propellant_table.h"
#include "startup/burn_presets.h"

#include <functional>

namespace tarvo {

namespace {

constexpr int32_t kMaxComponents = 6;
constexpr int32_t kFrozenProblem = 2;
constexpr int32_t kExitRatio = 1, kExitPressure = 2;
// Places in a properties block of CPProblem.
constexpr int kTemperature = 1, kMolarMass = 6, kCp = 9, kCv = 10;

// The fields of the named row after its name, "" when the table has no such row.
std::string RowFields(const std::string &name) {
    // Filling the empty table also rebuilds the propellant list and selects its last entry, which
    // runs the selection hook if one is set.
    if (PropellantTable.empty())
        DefaultPropellants();
    int32_t pos = 1;
    while (pos > 0) {
        std::string fields = NextLine(PropellantTable, pos);
        NextBarField(fields); // before the leading bar
        if (NextBarField(fields) == name)
            return fields;
    }
    return "";
}

// The reactants of the row into the problem; the fields are left after the component list.
void ReadComponents(std::string &fields, CPProblem &problem) {
    for (int32_t pair = 1; pair <= kMaxComponents; ++pair) {
        const std::string amount = NextBarField(fields);
        if (!(LeadingNumber(amount) > 0))
            return; // this was the closing empty field
        const std::string component = NextBarField(fields);
        if (component.empty())
            return;
        float grams = 0;
        SkipOnError([&] { grams = static_cast<float>(ParseMass(amount, 0.1, false) * 1000); });
        const int32_t species = SpeciesCode(component);
        // A component whose mass cannot be read or whose species is unknown is left out, but its
        // two fields are already consumed, so the next pair still starts at its amount.
        if (grams > 0 && species >= 0) {
            CPComponent &c = problem.Components[problem.ComponentCount++];
            c.ComponentMass = grams;
            c.SpeciesIndex = species;
        }
    }
    // After a sixth pair: up to and including the closing empty field.
    while (!fields.empty())
        if (NextBarField(fields).empty())
            return;
}

void SetExit(CPProblem &problem, const std::string &exitPressure, const std::string &ratio) {
    // The exit pressure wins over the ratio when a row has both: 0.01atm with 125.3:1 is solved
    // for the pressure. The kind is set before parsing, so text that fails to parse leaves the
    // kind chosen and the value unchanged.
    if (!exitPressure.empty()) {
        problem.ExitKind = kExitPressure;
        SkipOnError([&] { problem.ExitValue = ParsePressure(exitPressure) / units::kAtmosphere; });
    } else {
        problem.ExitKind = kExitRatio;
        SkipOnError([&] { problem.ExitValue = ParseRatio(ratio); });
    }
}

void SetField(const char *field, const std::function<std::string()> &text) {
    // The text is built inside the guard, so a value that fails to format leaves its field alone
    // and the fields after it are still set.
    SkipOnError([&] { BurnFields.SetText(field, text()); });
}

} // namespace

void BurnSelectFuel(const std::string &name, bool update) {
    if (!name.empty())
        BurnFields.SetText("Propellant", name);
    std::string fields = RowFields(BurnFields.Text("Propellant"));
    if (fields.empty())
        return;
    CPProblem problem{};
    ReadComponents(fields, problem);
    const std::string chamberPressure = NextBarField(fields);
    const std::string exitPressure = NextBarField(fields);
    const std::string ratio = NextBarField(fields);
    if (problem.ComponentCount == 0)
        return;
    problem.ProblemType = kFrozenProblem;
    SkipOnError(
        [&] { problem.ChamberPressure = ParsePressure(chamberPressure) / units::kAtmosphere; });
    SetExit(problem, exitPressure, ratio);
    // Written as a negated comparison so that a density of NaN is refused along with 0 and below.
    if (!SkipOnError([&] { libtarvo::ExecuteCP(&problem); }) || !(problem.Density > 0))
        return;
    const double *chamber = problem.ChamberProperties;
    double k = chamber[kCp] / chamber[kCv];
    BurnUpdateFuel(chamber[kTemperature], problem.Density, chamber[kMolarMass], k, update);
}

void BurnUpdateFuel(double temperature, double density, double molarMass, double &k, bool update) {
    SetField("Temp", [&] { return FormatTemperature(temperature, "0"); });
    SetField("Density", [&] {
        return EnglishUnits ? FormatNumber(PoundsPerCubicFoot(density), "0.0") + "lb/ft³"
                            : FormatNumber(density, "0.000") + "g/cm³";
    });
    SetField("Mol", [&] {
        return EnglishUnits ? FormatNumber(molarMass / 1000 / units::kPound, "0.000") + "lb/mol"
                            : FormatNumber(molarMass, "0.000") + "g/mol";
    });
    SetField("Kmix", [&] {
        const std::string text = FormatNumber(k, "0.000");
        // k takes the rounded value that the field shows, so 1.2346 is handed back as 1.235 and
        // agrees with the text.
        k = LeadingNumber(text);
        return text;
    });
    BurnFields.SetText("K2ph", "");
    if (update)
        BurnUpdate(-2, 0, true, false);
}

void BurnSelectClass(int32_t n, bool update) {
    if (n >= 0)
        BurnFields.SelectClass(n);
    if (update)
        BurnUpdate(-2, 0, true, false);
}

void BurnSetCursorTime(double t) {
    if (BurnTimeStep == 0)
        return;
    // The cursor is a sample index: with a step of 0.05, a time of 1.02 gives 20.4 and so sample
    // 20. If the conversion fails the cursor stays, and the update still runs.
    SkipOnError([&] { BurnCursor = RoundToLong(t / BurnTimeStep); });
    BurnUpdate(-4, 0, true, false);
}

} // namespace tarvo
