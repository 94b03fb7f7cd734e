/*
 * Turns a propellant's table row into the gas values of the burn fields. BurnSelectFuel takes the
 * row apart from left to right, so each read depends on the one before it, then runs the engine
 * and hands the result to BurnUpdateFuel. The values reach the motor only as field texts, which
 * the next run reads back. The class switch and the cursor move share the same last step, a call
 * of BurnUpdate.
 */
#include "motors/burn_propellant.h"

#include "common/computation_library.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/unit_constants.h"
#include "common/value_helpers.h"
#include "motors/burn_formats.h"
#include "motors/burn_simulation.h"
#include "motors/burn_update.h"
#include "motors/propellant_performance.h"
#include "motors/propellant_rows.h"
#include "propulsion/propellant_table.h"
#include "startup/burn_presets.h"

#include <functional>

namespace tarvo {

namespace {

constexpr int32_t kMaxComponents = 6;
// Places in a properties block of CPProblem.
constexpr int kTemperature = 1, kMolarMass = 6, kCp = 9, kCv = 10;

// The reactants of the row into the problem; the fields are left after the component list.
void ReadComponents(std::string &fields, CPProblem &problem) {
    // An amount that is not above 0 ends the list with its own field already taken, so the next
    // field read is the chamber pressure.
    for (int32_t pair = 1; pair <= kMaxComponents; ++pair) {
        const std::string amount = NextBarField(fields);
        if (!(LeadingNumber(amount) > 0))
            return; // this was the closing empty field
        const std::string component = NextBarField(fields);
        if (component.empty())
            return;
        AddProblemComponent(problem, amount, component);
    }
    // After a sixth pair: up to and including the closing empty field.
    while (!fields.empty())
        if (NextBarField(fields).empty())
            return;
}

// An error while the text is built leaves the field untouched, and the calls for the other fields
// still run.
void SetField(const char *field, const std::function<std::string()> &text) {
    SkipOnError([&] { BurnFields.SetText(field, text()); });
}

} // namespace

void BurnSelectFuel(const std::string &name, bool update) {
    if (!name.empty())
        BurnFields.SetText("Propellant", name);
    // The name is read back from the field, so an empty argument recomputes the propellant already
    // entered.
    std::string fields = PropellantRowFields(BurnFields.Text("Propellant"));
    if (fields.empty())
        return;
    CPProblem problem{};
    ReadComponents(fields, problem);
    const std::string chamberPressure = NextBarField(fields);
    const std::string exitPressure = NextBarField(fields);
    const std::string ratio = NextBarField(fields);
    if (problem.ComponentCount == 0)
        return;
    SetProblemConditions(problem, chamberPressure, exitPressure, ratio);
    // The negated comparison also turns away a density that is NaN.
    if (!SkipOnError([&] { libtarvo::ExecuteCP(&problem); }) || !(problem.Density > 0))
        return;
    const double *chamber = problem.ChamberProperties;
    double k = chamber[kCp] / chamber[kCv];
    BurnUpdateFuel(chamber[kTemperature], problem.Density, chamber[kMolarMass], k, update);
}

void BurnUpdateFuel(double temperature, double density, double molarMass, double &k, bool update) {
    SetField("Temp", [&] { return FormatTemperature(temperature, "0"); });
    SetField("Density", [&] { return FormatPropellantDensity(density); });
    // Dividing by 1000 gives kg/mol before the change to pounds: 28 g/mol is 0.028 kg/mol, written
    // as 0.062lb/mol.
    SetField("Mol", [&] {
        return EnglishUnits ? FormatNumber(molarMass / 1000 / units::kPound, "0.000") + "lb/mol"
                            : FormatNumber(molarMass, "0.000") + "g/mol";
    });
    // k is taken back from the written text so that the caller holds the same value as the field:
    // 1.2346 becomes 1.235.
    SetField("Kmix", [&] {
        const std::string text = FormatNumber(k, "0.000");
        k = LeadingNumber(text);
        return text;
    });
    // A two-phase ratio entered for the previous propellant would otherwise stay in force; with
    // the field empty the motor uses Kmix.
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
    // Sample i lies at i × BurnTimeStep, so 0.254 s at a step of 0.01 s gives sample 25. If the
    // conversion fails, the cursor keeps its place and the redraw still follows.
    SkipOnError([&] { BurnCursor = RoundToLong(t / BurnTimeStep); });
    BurnUpdate(-4, 0, true, false);
}

} // namespace tarvo
