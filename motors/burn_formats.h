// The burn editor's own unit texts: times of the graph cursor, the report and the copied data,
// and the stress and density of a case material. They follow the display settings (English
// units) and write "." as the decimal point whatever the locale. A NaN or infinite value raises
// OverflowError.
#pragma once

#include <string>

namespace tarvo {

// Seven significant digits from 1 s to 99999 s ("12.34568s", "10000.00s"); below 1 s three
// decimals of ms, us, ns or ps ("500.000ms", "12.500ms").
std::string FormatTime(double seconds);

// stress in MPa: "300MPa", or in English units psi to the nearest 10000 with "," grouping
// thousands ("40,000psi").
std::string FormatStress(double stress);

// density in g/cm³: "2.7g/cm³", or in English units "169lb/ft³".
std::string FormatDensity(double density);

// The caption of a material: stress + " - " + density.
std::string FormatMaterial(double stress, double density);

// A density in g/cm³ as lb/ft³.
double PoundsPerCubicFoot(double density);

} // namespace tarvo
