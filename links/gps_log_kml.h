// A GPS log converted into a KML document beside it: one point placemark with a table of the GPS
// values for every valid fix, one path line through them all.
//
// While the log is read the placemarks collect in the first text builder (Append) and the
// path's coordinate lines in the second (Append2); the document is written once the reader has
// finished.
#pragma once

#include "links/gps_logs.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Emits one fix: with convert its placemark (named by the counter) and its coordinate line go
// into the two builders, else it goes into the loaded track (AddFixToTrack). Only a fix that is
// valid and of a quality above 0 counts; the counter then grows by one.
void WriteKmlPoint(const GpsFix &fix, int32_t &counter, bool convert);

// The KML file of the log at sourcePath: its path with the extension "kml". Empty when that
// would be the source itself.
std::string ConvertedKmlPath(const std::string &sourcePath);

// Takes both builders and writes the document to ConvertedKmlPath(sourcePath): to a temporary
// file in the same folder, moved over any old one. The status note then says "File converted",
// with " (n points)" when points > 0, for 2000 ms; a write that fails leaves the old file and
// shows an error on the note for 5000 ms. The builders are emptied either way. False when
// nothing was written.
bool WriteConvertedKml(const std::string &sourcePath, int32_t points);

} // namespace tarvo
