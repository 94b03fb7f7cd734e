// Locations: the named launch sites and places on the Earth, the Moon, the Sun and the planets,
// read from every "*.lst" file of the Locations folder (in name order) and saved back into
// Locations.lst.
//
// Line format: body, name, latitude, longitude, altitude ("Earth,Tenerife,28.2N,16.6W,0"); the
// list ends at the first empty line. Files are read one after another as if joined, with a line
// end between two files where the first lacks one. Without any text the list is the built-in
// Tenerife line.
//
// Only the entries read from Locations.lst itself and those the user added are written back:
// entries of the other files stay in their own files and do not gain a copy in Locations.lst
// at every exit.
#pragma once

#include "world/geodesy.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The built-in list when the folder gives no text.
constexpr const char *BuiltInLocation = "Earth,Tenerife,28.2N,16.6W,0";

// One location line read into a record (Group = the BodyCode, 5 for any unknown body).
PlaceRecord ParseLocation(std::string line);
// The line SaveLocations writes for a record, without its line end.
std::string LocationLine(const PlaceRecord &place);

void LoadLocations(bool redraw);
// Nothing before the first load.
void SaveLocations();
// The Setup window's location (MissionFields "Location", "Lat", "Lon", "Alt") as a new Earth
// location; index -1: before the first location that is not on the Earth or whose name sorts
// after it (case-insensitive), else at the end.
void AddLocation(int32_t index);
// index -1: the first location whose name is exactly the Setup window's location text. An index
// outside the list does nothing.
void DeleteLocation(int32_t index);
// Removes every Earth location.
void ClearLocations();

} // namespace tarvo
