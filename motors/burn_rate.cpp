/*
 * Keeps one shared burn-rate table and evaluates the burn rate from it or from the power law.
 * BurnLoadCurve replaces the table, and BurnRateRows alone decides which formula BurnRateAt uses,
 * so the count must stay equal to the table's size. The simulation's step loop calls BurnRateAt on
 * each burning step.
 */
#include "motors/burn_rate.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "startup/presets.h"
#include "startup/startup.h"

#include <cmath>

namespace tarvo {

std::vector<BurnRateSegment> BurnRateTable;
int32_t BurnRateRows = 0;

namespace {

bool IsComment(const std::string &line) {
    return !line.empty() && line[0] == ';';
}

// Moves pos past the comments and the header; false when the text ends or an empty line comes
// first.
bool SkipToRows(const std::string &text, int32_t &pos) {
    while (pos > 0) {
        const std::string line = NextLine(text, pos);
        if (line.empty())
            return false;
        if (!IsComment(line))
            return true;
    }
    return false;
}

void ReadRows(const std::string &text, int32_t pos) {
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty() || IsComment(line))
            return;
        // Each read removes its number from the front of the line, so the three must stay in
        // column order; a bound of 3.5 MPa is stored as 3.5e6 Pa.
        BurnRateSegment row;
        row.Pressure = PopWordNumber(line) * 1e6;
        row.Coefficient = PopWordNumber(line);
        row.Exponent = PopWordNumber(line);
        BurnRateTable.push_back(row);
        BurnRateRows = static_cast<int32_t>(BurnRateTable.size());
    }
}

} // namespace

bool BurnLoadCurve(const std::string &name) {
    if (name.empty() || !IsSafePresetName(name))
        return false;
    const std::string text = ReadAllText(EnginesFolder + name + ".brn");
    int32_t pos = 1;
    if (text.empty() || !SkipToRows(text, pos))
        return false;
    BurnRateTable.clear();
    BurnRateRows = 0;
    try {
        ReadRows(text, pos);
    } catch (const Error &) {
        BurnRateTable.clear();
        BurnRateRows = 0;
    }
    return BurnRateRows > 0;
}

double BurnRateAt(double pressure, double coefficient, double exponent) {
    if (BurnRateRows <= 0)
        return coefficient * std::pow(pressure / 101325, exponent);
    // With bounds of 0, 3 and 7 MPa, a pressure of 5 MPa stops at row 1, and exactly 7 MPa already
    // takes row 2.
    int32_t j = 0;
    while (j < BurnRateRows - 1 && pressure >= BurnRateTable[j + 1].Pressure)
        ++j;
    const BurnRateSegment &row = BurnRateTable[j];
    // Coefficient 8 and exponent 0.5 at 4 MPa give 8 × 2 = 16 mm/s, returned as 0.016 m/s.
    return row.Coefficient * std::pow(pressure / 1e6, row.Exponent) / 1000;
}

} // namespace tarvo
