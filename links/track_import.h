// Track files read into the loaded track (state/tracks.h), or GPS logs converted into KML.
//
// The kind of a file is told by its content, not its extension, by the first test that holds:
// the trajectory CSV's header ("#, ElapsedTime[s]", or "#; ElapsedTime[s]" for its ";" form), a
// KML line string ("<LineString>"), a GGA sentence of any talker (an NMEA log), else a GPS text
// log. The whole file is read once; the readers work on that text and never past its end.
// Names from files stay text: nothing read from a file becomes part of a path.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

enum class TrackFileKind { Csv, CsvSemicolon, Kml, Nmea, GpsText };
TrackFileKind TrackFileKindOf(std::string_view text);

// Reads the file into the loaded track, or with convert writes the KML file of a GPS log beside
// it (the loaded track is then left alone). An empty path asks for the file in the open dialog
// (all files, starting in the Paths folder) and writes the choice back; a cancelled dialog gives
// false. A missing, unreadable or empty file gives false and changes nothing. Otherwise the
// loaded track is emptied before the kind is known, and the result is whether it holds a point
// afterwards; converting a CSV or KML file gives false at once. An error in the middle of a file
// ends the import with false, keeping the points read before it.
bool ImportTrack(std::string &path, bool convert);

// ImportTrack on a text already read; sourcePath names the file a conversion writes beside.
bool ImportTrackText(std::string_view text, bool convert, const std::string &sourcePath);

// The readers on their own, adding to the loaded track as it stands.
//
// The trajectory CSV: "#" lines skipped, an empty line or the end of the text ends it. Fields
// 3 (J2000 time; a field that is not a number ends the reader, 0 is a point without time),
// 6 and 7 (degrees), 8 to 18 the point, 19 a placemark name when not empty (quoted as
// RFC 4180, or up to the next separator). The ";" form reads "," as the decimal point of its
// numbers.
void ReadTrackCsv(std::string_view text, char separator);
// Every element opened by exactly "<Placemark>": first the points of its line string's
// coordinates (the first point of each line carries the line's colour: its style's "LineStyle"
// "color", else ColorPathKML), then the placemarks of its named "Point". A missing closing tag
// ends both scans.
void ReadTrackKml(std::string_view text);

} // namespace tarvo
