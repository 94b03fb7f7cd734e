// Reading quantities from the unit-suffixed texts that the user types and the data files hold.
//
// Every parser reads a number with LeadingNumber, looks for its unit tokens anywhere in the
// text (case-sensitive, first listed token wins) and returns the value in SI units: kg, m,
// m/s, s, N, N·m, kg·m², kg/m³, K, Pa, rad. Metric and English units are accepted alike,
// whatever the display settings. Texts are UTF-8; the non-ASCII unit characters are "º" and
// "°" (degrees), "µ" (micro; plain "u" is accepted too), "²" and "³".
//
// Bad text never fails: a text without a number reads 0 and a text without a known unit reads
// the number in the parser's default unit. Only two faults are raised to the caller:
// OverflowError for a number or result beyond the range of a double, and InvalidArgumentError
// from ParseDuration when its fields stand out of order.
#pragma once

#include <cstddef>
#include <string>

namespace tarvo {

// The number at the start of the text: optional sign, digits, at most one "." (the decimal
// point in every locale), optional exponent ("E" or "D", either case, optional sign, digits).
// Blanks, tabs and line feeds are skipped wherever they stand ("1 500" is 1500). Reading stops
// at the first character that cannot continue the number ("1,5" is 1, "5Em" is 5). A text
// starting "&H" or "&O" (either case) is a hexadecimal or octal integer, read as an unsigned
// value of any width. A text without a number is 0.
double LeadingNumber(const std::string &text);
// LeadingNumber for a text whose letters are units: a "d" after the number is the day, never
// an exponent ("1d 2h" starts with 1), while "1e5s" and "1D5" still start with 100000.
double LeadingNumberBeforeUnit(const std::string &text);

// Angle with optional degree sign ("º" or "°"), minutes "'" and seconds mark; negated for a
// leading "-" or any "w"/"s" (either case) in the text. Radians, or degrees when inDegrees.
// Reads the text unchanged: a "," ends a number.
double ParseAngle(const std::string &text, bool inDegrees);
// The number, divided by 3600 when the text ends in a double quote, by 60 when it ends in "'".
double ParseAngleSuffix(const std::string &text, bool inDegrees);
// NMEA 0183 fields: "ddmm.mmm" and "dddmm.mmm", in radians; no hemisphere applied.
double ParseNmeaLatitude(const std::string &text);
double ParseNmeaLongitude(const std::string &text);
// 90 minus the number, in degrees or (inDegrees false) radians.
double ParseColatitude(const std::string &text, bool inDegrees);

// Mass in kg. "%" and ":" give a fraction f of the reference mass; in ratio mode the mass
// that makes up the fraction f of itself plus the reference (0 unless 0 <= f < 1).
double ParseMass(const std::string &text, double reference, bool ratioMode);
// Force in N; mass units are taken as weights, "G" as multiples of the reference weight,
// "%" and ":" as fractions of it, A/m field strengths times the reference field.
double ParseForce(const std::string &text, double referenceMass);
double ParseTorque(const std::string &text);
double ParseMomentOfInertia(const std::string &text);
// The number taken as kilogram-force, in N.
double ParseKgf(const std::string &text);
double ParseDensity(const std::string &text);
// Kelvin; "C", "F" and "R" (Rankine, offset by 0.02) scales.
double ParseTemperature(const std::string &text);
// Cost per kg from a cost per kg or per pound ("$/lb"); the currency is not converted.
double ParseCostPerMass(const std::string &text);
// Seconds. Each number takes the unit after it, the first listed token of its own part of the
// text ("5 secs" holds "cs"); several such parts add up ("1d 2h" is 26 hours, "1h 30m" 90
// minutes). "d" is always the day, never an exponent; "E" and "D" still are ("1e5").
double ParsePeriod(const std::string &text);
// How many numbers with their units a period text holds: 2 for "1d 2h", 1 for "36h" or "1 500".
size_t PeriodFieldCount(const std::string &text);
// Fields "y", "d", "h", "m", "s" in this order ("1d 2h 30m 15s"); seconds, or when asAngle
// the span as an hour angle in radians (-π … π). Fields out of order raise
// InvalidArgumentError.
double ParseDuration(const std::string &text, bool asAngle);
// "5.4:1", "3/4", "20%"; a zero denominator gives 0.
double ParseRatio(const std::string &text);
// Length in m, or speed in m/s for a speed text ("Mach2", "10 kn", "5 km/s").
double ParseLength(const std::string &text);
double ParseArea(const std::string &text);
double ParseVolume(const std::string &text);
// Pressure in Pa; a bare number is atmospheres.
double ParsePressure(const std::string &text);
// A plain number with its SI prefix letter ("P" … "p") applied.
double ParsePrefixed(const std::string &text);

// Which kind of unit a text carries, for fields that accept several quantities.
bool HasSpeedUnit(const std::string &text);
bool HasAreaUnit(const std::string &text);
bool HasVolumeUnit(const std::string &text);
bool HasMassUnit(const std::string &text);
bool HasRatio(const std::string &text);
bool HasMagneticMomentUnit(const std::string &text);

} // namespace tarvo
