// The motor's figures after a successful run: 21 to 25 lines "Label:  value" for the pane
// of the Burn editor, and the description of the line under the pointer.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The lines of BurnMotor and BurnResults joined by CR LF, none after the last. A core burner
// lacks the fin lines, an end burner the core and fin lines. The values follow the display
// settings; a value that cannot be written is left empty.
std::string BurnReportText();

// The index into BurnReportTips of report line `line` (1 for the first) of a grain class:
// lines of a core burner above 17 count two further, of an end burner above 15 four further;
// 0 for a line outside the table.
int32_t BurnReportTipIndex(int32_t line, int32_t grainClass);

} // namespace tarvo
