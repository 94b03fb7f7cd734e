// The descriptions of the Data panel's lines that its tooltip shows, one table per layout,
// built once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

extern std::vector<std::string> DataRowTipsCompact; // 3 lines
extern std::vector<std::string> DataRowTipsWide;    // 40 rows: DataTools bits, then 21 + Ext bits
extern std::vector<std::string> DataRowTipsLarge;   // 54 lines

// The Graph panel's legend rows (flight view, track view) and the burn editor's result lines
// and data readout (engine view, curve view), built with the Data panel's.
extern std::vector<std::string> GraphRowTips, TrackRowTips; // 12 each
extern std::vector<std::string> BurnReportTips;             // 26
extern std::vector<std::string> BurnEngineTips, BurnCurveTips; // 4 each

// Fills the eight tables (each written as one text split at "|").
void BuildRowDescriptions();

// The description of painted line `line` in layout mode with the row words; "" for none.
std::string DataTipText(int32_t mode, int32_t line, int32_t tools, int32_t toolsExt);
// The line under a point y pixels from the top of the box, with lines h pixels high.
int32_t DataTipLine(double y, double h);

} // namespace tarvo
