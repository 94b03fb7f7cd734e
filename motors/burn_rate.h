// The burn rate of the propellant as a function of the chamber pressure: the power law of the
// editor's fields, or a burn-rate table (".brn") of the Engines folder.
//
// A ".brn" file is text: any lines beginning with ";" (comments), one header line (ignored),
// then one row per line of three numbers separated by spaces - lower pressure bound in MPa,
// coefficient in mm/s at 1 MPa, exponent. An empty line, a ";" line or the end of the file ends
// the table. Rows are expected in ascending pressure and are not sorted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One row of a burn-rate table, 24 bytes.
struct BurnRateSegment {
    double Pressure = 0;    // Pa, lower bound of the row
    double Coefficient = 0; // mm/s at 1 MPa
    double Exponent = 0;
};
static_assert(sizeof(BurnRateSegment) == 24);

// The loaded table, rows 0 .. BurnRateRows - 1; BurnRateRows 0: the law of the fields applies.
extern std::vector<BurnRateSegment> BurnRateTable;
extern int32_t BurnRateRows;

// Loads EnginesFolder + name + ".brn". False, never an error, for an empty name, a name that is
// not a plain file name (a separator, ".."), a missing or empty file, a file without a header
// or without a row, or a number beyond the range of a double. A failure before the rows leaves
// the previous table; a failure among them leaves no table.
bool BurnLoadCurve(const std::string &name);

// The burn rate in m/s at the absolute chamber pressure (Pa). With a table: the row found by
// walking up while the next row's bound is at or below the pressure (the first row also serves
// every lower pressure), coefficient × (P / 1 MPa)^exponent / 1000. Without: the law
// coefficient × (P / 101325 Pa)^exponent, coefficient in m/s at 1 atm.
double BurnRateAt(double pressure, double coefficient, double exponent);

} // namespace tarvo
