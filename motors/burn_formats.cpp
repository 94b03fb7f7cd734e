/*
 * Turns times, stresses and densities into short display texts. The formatters pick a number
 * pattern, convert first when EnglishUnits is set, and append the unit; the material caption joins
 * two of them.
 */
#include "motors/burn_formats.h"

#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/unit_constants.h"
#include "common/value_helpers.h"

namespace tarvo {

namespace {

constexpr double kPsiStep = 10000;

// From 1 s up, the decimals fall by one with each power of ten, so 12.34568 and 123.4568 both show
// seven digits.
const char *TimePattern(double t) {
    if (t >= 10000)
        return "0.00";
    if (t >= 1000)
        return "0.000";
    if (t >= 100)
        return "0.0000";
    if (t >= 10)
        return "0.00000";
    if (t >= 1)
        return "0.000000";
    return "0.000";
}

} // namespace

double PoundsPerCubicFoot(double density) {
    return density * 1000 / units::kPound * units::kCubicFoot;
}

std::string FormatTime(double seconds) {
    return FormatPrefixedSmall(seconds, TimePattern(seconds)) + "s";
}

std::string FormatStress(double stress) {
    if (!EnglishUnits)
        return FormatNumber(stress, "0") + "MPa";
    // 300 MPa is about 43,511 psi and shows as 40,000psi.
    return FormatNumber(RoundToStep(stress * 1e6 / units::kPsi, kPsiStep), "#,0") + "psi";
}

std::string FormatDensity(double density) {
    if (!EnglishUnits)
        return FormatNumber(density, "0.0") + "g/cm³";
    return FormatNumber(PoundsPerCubicFoot(density), "0") + "lb/ft³";
}

std::string FormatMaterial(double stress, double density) {
    return FormatStress(stress) + " - " + FormatDensity(density);
}

} // namespace tarvo
