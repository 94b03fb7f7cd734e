/*
 * Turns the propellant editor's texts into a CPProblem, has the library solve it in place and
 * writes the results back as texts. CalcPropellant drives the run: PropellantProblem adds the rows
 * one by one and then sets the conditions, ExecuteCP works on that same struct, and the result
 * blocks are read by the places named below. The condition texts parsed last are kept per thread,
 * so a sweep that changes only the mix does not parse them again. A text that fails to parse or a
 * library call that fails is skipped, not raised to the caller.
 */
#include "motors/propellant_performance.h"

#include "common/computation_library.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/unit_constants.h"
#include "motors/burn_formats.h"
#include "motors/burn_hooks.h"
#include "motors/design_hooks.h"
#include "motors/editor_fields.h"
#include "motors/propellant_chemistry.h"
#include "startup/burn_presets.h"
#include "state/settings.h"

#include <array>

namespace tarvo {

namespace {

// Both the number of editor rows read and the limit AddProblemComponent keeps ComponentCount to.
constexpr int32_t kRows = 6;
constexpr int32_t kFrozenProblem = 2;
constexpr int32_t kExitRatio = 1, kExitPressure = 2;
// Places in the blocks of CPProblem.
constexpr int kPressure = 0, kTemperature = 1, kMolarMass = 6, kCp = 9, kCv = 10;
// ExitPerformance holds Isp as a speed; CalcPropellant divides by kGravity to show seconds.
constexpr int kAreaRatio = 0, kVacuumIsp = 4, kIsp = 5;

void Write(PropellantEditorModel &fields, const char *field, const std::string &text) {
    fields.SetText(field, text);
}

// The value of the text read last by one parser. The sweeps build a problem at every point
// from the same chamber and nozzle texts; the parsers read nothing but the text.
struct ParsedText {
    // The other members mean nothing until read is true; ok then tells whether value came from a
    // successful parse.
    std::string text;
    double value = 0;
    bool read = false, ok = false;
};

// out = parse(text), or out left as it is when the parse fails.
template <class Parse>
void ParseOnce(ParsedText &last, const std::string &text, double &out, Parse parse) {
    // A text that failed is remembered too, with ok false, so the same bad text is not parsed
    // again at the next point.
    if (!last.read || last.text != text) {
        // Cleared until the entry is complete: if the copy of the text throws, value and text may
        // not belong together, and the next call must parse again.
        last.read = false;
        last.ok = SkipOnError([&] { last.value = parse(text); });
        last.text = text;
        last.read = true;
    }
    if (last.ok)
        out = last.value;
}

// The problem takes pressures in atmospheres; CalcPropellant multiplies by the same constant on
// the way back.
double PressureAtm(const std::string &text) {
    return ParsePressure(text) / units::kAtmosphere;
}

} // namespace

// A refused component leaves problem as it was, because the count moves on only after the mass and
// the species have passed.
bool AddProblemComponent(CPProblem &problem, const std::string &amount, const std::string &name) {
    if (problem.ComponentCount >= kRows)
        return false;
    float grams = 0;
    // ParseMass gives kilograms, hence the factor 1000: "2kg" is 2 and becomes 2000 g, a share of
    // 70 % is 0.07 and becomes 70 g.
    SkipOnError([&] { grams = static_cast<float>(ParseMass(amount, 0.1, false) * 1000); });
    // Written as a negation so that a NaN is refused as well; a failed parse has left the 0.
    if (!(grams > 0))
        return false;
    const int32_t species = SpeciesCode(name);
    if (species < 0)
        return false;
    CPComponent &c = problem.Components[problem.ComponentCount++];
    c.ComponentMass = grams;
    c.SpeciesIndex = species;
    return true;
}

void SetProblemConditions(CPProblem &problem, const std::string &chamber,
                          const std::string &exitPressure, const std::string &ratio) {
    // One slot for each text: with a shared one the chamber and exit texts would push each other
    // out at every call.
    thread_local ParsedText lastChamber, lastExit, lastRatio;
    problem.ProblemType = kFrozenProblem;
    ParseOnce(lastChamber, chamber, problem.ChamberPressure, PressureAtm);
    // A given exit pressure wins over the ratio. ExitKind must match, since it tells which of the
    // two ExitValue holds.
    if (!exitPressure.empty()) {
        problem.ExitKind = kExitPressure;
        ParseOnce(lastExit, exitPressure, problem.ExitValue, PressureAtm);
    } else {
        problem.ExitKind = kExitRatio;
        ParseOnce(lastRatio, ratio, problem.ExitValue, ParseRatio);
    }
}

CPProblem PropellantProblem(const PropellantEditorModel &fields, bool includeInactive) {
    // The rows' field names, made once: the sweeps build a problem at every point.
    struct RowNames {
        std::string component, active, mix;
    };
    // Filled in row order, which is also the order in which the components enter the problem.
    static const std::array<RowNames, kRows> rows = [] {
        std::array<RowNames, kRows> names;
        for (int32_t r = 1; r <= kRows; ++r)
            names[size_t(r - 1)] = {RowField("Component", r), RowField("Active", r),
                                    RowField("Mix", r)};
        return names;
    }();
    // Zeroed, so a condition whose text cannot be parsed reaches the library as 0.
    CPProblem problem{};
    for (const RowNames &row : rows) {
        const std::string name = fields.Text(row.component);
        if (name.empty() || (!includeInactive && !fields.Checked(row.active)))
            continue;
        // The result is ignored on purpose: a row without a usable mass or species is left out and
        // the rest still count.
        AddProblemComponent(problem, fields.Text(row.mix), name);
    }
    // Without a component the conditions stay zero; callers test ComponentCount before using the
    // problem.
    if (problem.ComponentCount > 0)
        SetProblemConditions(problem, fields.Text("Chamber"), fields.Text("Nozzle"),
                             fields.Text("Ratio"));
    return problem;
}

// Takes g/cm³ in either unit system; 1 g/cm³ is about 62.4 lb/ft³.
std::string FormatPropellantDensity(double density) {
    return EnglishUnits ? FormatNumber(PoundsPerCubicFoot(density), "0.0") + "lb/ft³"
                        : FormatNumber(density, "0.000") + "g/cm³";
}

void CalcPropellant(PropellantEditorModel &fields, bool includeInactive, bool fineDigits,
                    bool updateBurn) {
    CPProblem problem = PropellantProblem(fields, includeInactive);
    // Leaves before the library is called, so the texts of the last calculation stay in the
    // fields.
    if (problem.ComponentCount == 0)
        return;
    if (!SkipOnError([&] { libtarvo::ExecuteCP(&problem); }))
        return;
    // The precision level applies to every caller, while fineDigits lets a single call ask for the
    // long form.
    const bool fine = fineDigits || PropellantPrecision > 0;
    const double *chamber = problem.ChamberProperties;
    const double *exit = problem.ExitProperties;
    const double *performance = problem.ExitPerformance;
    // Each result on its own: one that cannot be written leaves the others.
    if (problem.ExitKind == kExitRatio)
        SkipOnError([&] {
            Write(fields, "Nozzle",
                  FormatPressureAtm(exit[kPressure] * units::kAtmosphere, "0.0"));
        });
    else
        SkipOnError([&] {
            Write(fields, "Ratio",
                  FormatNumber(performance[kAreaRatio], fine ? "0.000" : "0.0") + ":1");
        });
    SkipOnError([&] { Write(fields, "Temp", FormatTemperature(chamber[kTemperature], "0")); });
    SkipOnError([&] { Write(fields, "Density", FormatPropellantDensity(problem.Density)); });
    const char *isp = fine ? "0.000000" : "0.0";
    SkipOnError([&] {
        Write(fields, "IspSL", FormatNumber(performance[kIsp] / units::kGravity, isp) + "s");
    });
    SkipOnError([&] {
        Write(fields, "IspV",
              FormatNumber(performance[kVacuumIsp] / units::kGravity, isp) + "s");
    });
    // A failed chamber (no specific heats) would hand the burn a ratio that is not a number.
    if (updateBurn && chamber[kCv] > 0 && DesignHooks.UpdateFuel && BurnHooks.Visible &&
        BurnHooks.Visible() &&
        BurnFields.Text("Propellant") == fields.Text("Fuel"))
        DesignHooks.UpdateFuel(chamber[kTemperature], problem.Density, chamber[kMolarMass],
                               chamber[kCp] / chamber[kCv]);
}

} // namespace tarvo
