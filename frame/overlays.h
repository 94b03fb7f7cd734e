// The window-pixel overlays of the main view: the colour legend of the field and atmosphere
// displays and the report pages of a presentation (the pass itself is in later_passes.h; its
// window-pixel matrices in render/gl_state.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One box of the legend: its colour, value text and where it goes (y of its top).
struct LegendEntry {
    int32_t Colour = 0;
    std::string Text;
    int32_t Y = 0;
};
// The legend column from the option words and the unit settings: wind, temperature and gravity
// sections, each followed by an empty row; firstY is the top of the first box, box the box size.
// Empty when nothing of it is shown.
std::vector<LegendEntry> ColorLegendEntries(int32_t firstY, int32_t box);
void DrawColorLegend();

extern std::vector<std::string> ReportPages;
extern int32_t ReportPage, ReportLastPage;
extern std::string ReportText;
extern double ReportNextRead;
// The pages of a report text: line ends made CR LF, a first "|" dropped, split at every "|",
// each page without the rest of its separator line (up to its first CR LF). Empty for "".
std::vector<std::string> SplitReportPages(std::string text);
// Page Up / Down (relative -1 / 1), Home / End (absolute 0 / last, back: pressed again returns
// to the page before). Only with the Report tool on; redraws while stopped.
void ScrollReport(int32_t amount, bool relative, bool force, bool back);
// Reads Logs/Report.txt again at most once a second and draws the current page.
void DrawReport();

} // namespace tarvo
