// The KML track file of a tracking end: one document with one line style and one placemark whose
// line string grows by one coordinate line per new position. The file is whole after every
// write: the new line goes where the closing tags stood, and the closing follows it again.
//
// The root element names the KML 2.0 namespace, http://earth.google.com/kml/2.0.
#pragma once

#include <string>

namespace tarvo {

struct TrackingEnd;

// The 21 header lines for the end's Name and KmlColour, and the five closing lines (CR LF).
std::string TrackKmlHeader(const std::string &name, const std::string &kmlColour);
const std::string &TrackKmlClosing();

// Adds one coordinate line (CR LF included) to the end's KmlPath, creating the file with its
// header when it is missing or empty. A file whose tail is not the closing (cut or edited by
// hand) is moved aside with its stamp and a new one begun; when it cannot be moved, or the
// file cannot be written, the point is lost from the file. Reports nothing.
void WriteTrackKml(const TrackingEnd &end, const std::string &line);

} // namespace tarvo
