// The burn editor's data handed to other programs: the values at the cursor and the report as
// tab-separated clipboard text, and the samples and nozzle sweeps as CSV files.
#pragma once

#include "motors/nozzle_sweeps.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// "Copy data": the lines "label TAB value" of the sweep row under the cursor (a sweep graph),
// of the sample under it (the burn graph; "Time" first) or of the run's totals (no cursor),
// each ending CR LF; then CR LF, the report with every ":  " a TAB, and CR LF. "" while there
// are no samples.
std::string BurnCopyText(const std::string &report);

// The samples file: the header "#, Time[s], Thrust[N], Pressure[Pa], BurnRate[m/s],
// NozzleExpansionRatio" and one line per sample, CR LF. With semicolon ";" separates and
// numbers carry decimal commas.
std::string BurnSamplesCsv(bool semicolon);
// A sweep file of kind "Throat" or "Exit": rows 1 .. count - 1 numbered from 0; "" for count
// <= 1.
std::string BurnSweepCsv(const std::string &kind, const std::vector<SweepPoint> &table,
                         int32_t count, bool semicolon);

// "Save data …": nothing without samples or sweeps. An empty name is asked for (the preset
// name + ".csv" in the engines folder) and given back; a cancel ends here. Writes the samples
// file, then with HasSweeps "<name>.Throat.csv" and "<name>.Exit.csv" beside it, by the
// "Use semicolon separator" option. A file that cannot be written wholly keeps its old text
// and is told on the status note; after the samples file that ends the save.
void BurnSaveGraph(std::string &name);

} // namespace tarvo
