// The loaded track as a trajectory CSV: one row per point with its time, position and the
// weather values of a balloon flight, a named row carrying the name of the placemark that stands
// exactly on its point. The track importer reads it back by its header.
#pragma once

namespace tarvo {

// Appends the header and the rows to the first text builder (Append); false, with nothing
// appended, when the track is empty or holds a value that is no number. With bit 0x4000000 of
// LogToFile the separator is ";" and the numbers have "," as decimal point. The "³" of the
// header is one Windows-1252 byte when the text is written. A name holding the separator, a
// double quote or a line break is quoted (RFC 4180); names are written as they are otherwise.
bool WriteTrajectoryCsv();

} // namespace tarvo
