// The Graph panel's data taken out of the program: the whole flight record or loaded track as a
// CSV file, and the values at the cursor as text for the clipboard. Both work on the track
// when GraphTrackData() holds, else on the flight record.
#pragma once

#include <string>

namespace tarvo {

// The file's text (UTF-8; written as Windows-1252), lines ending in CR LF. With semicolon the
// separator is ";" and the numbers carry decimal commas; a placemark name is never changed and
// is quoted when it holds the separator, a double quote or a line break.
std::string GraphFlightCsv(bool semicolon);
std::string GraphTrackCsv(bool semicolon);
// The one the panel's data condition chooses, with the "Use semicolon separator" option.
std::string GraphDataCsv();

// Label, tab, value lines ending in CR LF: 13 for the flight record, 12 for the track.
std::string GraphDataText();

// Asks for a file (the preset's name + ".csv" in the Logs folder) and writes GraphDataCsv
// there; a file that cannot be written is reported on the status note and nothing is written.
void SaveGraphData();

} // namespace tarvo
