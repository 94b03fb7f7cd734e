// A GPS log converted into a KML document beside it: one point placemark with a table of the GPS
// values for every valid fix, one path line through them all.
//
// While the log is read the placemarks and the path's coordinate lines collect in two buffers of
// this file, already in the document's bytes (UTF-8); the document is written as it stands once
// the reader has finished. The program's text builders are not used.
#pragma once

#include "links/gps_logs.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Emits one fix: with convert its placemark (named by the counter) and its coordinate line go
// into the two buffers, else it goes into the loaded track (AddFixToTrack). Only a fix that is
// valid and of a quality above 0 counts; the counter then grows by one.
void WriteKmlPoint(const GpsFix &fix, int32_t &counter, bool convert);

// The KML file of the log at sourcePath: its path with the extension "kml". Empty when that
// would be the source itself.
std::string ConvertedKmlPath(const std::string &sourcePath);

// Drops what the buffers hold (a log that gave no usable fix).
void DiscardConvertedKml();

// Takes both buffers and writes the document to ConvertedKmlPath(sourcePath): to a temporary
// file in the same folder, moved over any old one. The status note then says "File converted",
// with " (n points)" when points > 0, for 2000 ms; a write that fails leaves the old file and
// shows an error on the note for 5000 ms. The buffers are emptied either way. False when
// nothing was written.
bool WriteConvertedKml(const std::string &sourcePath, int32_t points);

} // namespace tarvo
