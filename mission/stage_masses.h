// The mass column of the Stages rows kept consistent after an edit (rows: 0 the total, 1 to 5
// the stages, 6 the hover stage, 7 the payload; a row counts only while its box is checked).
//
// Absolute: no checked stage row 1 to 5 holds a "%"; the total becomes the sum of the checked
// rows 1 to 6, each times its stage count, plus the payload. Percentage: the checked rows with
// a "%" are shares of the stage mass and are kept adding up to 100 % by adjusting the next
// percentage row after the edited one (wrapping from 5 to 1); a single one reads "100.0%".
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class LaunchFields;

// The number of identical stages a Fuel text stacks in its row, read as the reset reads it
// ("APCPx3" is 3, "APCPx3.5" 3): at least 1.
int32_t StageCount(const std::string &fuel);

// The bookkeeping after row's mass text (or its box) changed; row 0 or a row that is no
// percentage row lets the first percentage row stand for the edit, and row then holds it.
// Writes at most one mass text, and runs again for the row it wrote, as that field's change
// would; the chain ends at the first run that writes nothing. Nothing while SetupLoading is on.
// A text that does not parse counts as 0 kg.
void UpdateStageMasses(LaunchFields &fields, int16_t &row);

} // namespace tarvo
