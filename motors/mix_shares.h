// What the mixing-ratio graph and the optimal-mix search share over the editor's component
// rows: exact share sums, the saved and restored share texts, the shares they write and the
// Calc button's caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class PropellantEditorModel;

// Share amounts in billionths of a percentage point, so that sums of decimal texts compare
// exactly (33.3 + 33.3 + 33.4 is 100).
inline constexpr int64_t kSharePoint = 1000000000;

// The percentage points of an amount text: a "%" text read digit by digit from its decimal
// number, any other as 100 × ParseRatio, rounded to the unit above.
int64_t SharePoints(const std::string &text);
inline double ShareValue(int64_t points) {
    return static_cast<double>(points) / kSharePoint;
}

// The six Mix texts, and writing them back unchanged.
using ShareTexts = std::array<std::string, 6>;
ShareTexts SaveShares(const PropellantEditorModel &fields);
void RestoreShares(PropellantEditorModel &fields, const ShareTexts &texts);

// Mix(row) = percent by the pattern, then "%".
void WriteShare(PropellantEditorModel &fields, int32_t row, double percent,
                const std::string &pattern);

// The Calc button reads "Stop" while a long operation of the editor runs.
void SetCalcCaption(PropellantEditorModel &fields, bool running);

} // namespace tarvo
