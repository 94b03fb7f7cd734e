// Earth satellites from two-line element files, one file per group; the groups and their
// download addresses are listed in Satellites.csv in the Satellites folder. Satellites and
// SatelliteCount live with the engine's catalogue references.
#pragma once

#include "engine/catalogue_refs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

extern std::vector<GroupRange> SatelliteGroups; // entry 0 blank ("All satellites")
extern int32_t SatelliteFirst;                  // the satellite positions shown
extern int32_t SatelliteLast;
// Scheme and host of the public element source of the built-in group list.
extern std::string TleSourceAddress;

// The built-in Satellites.csv text.
std::string DefaultSatelliteList();

// One element set from its three lines (without line ends). False, record untouched, unless the
// name line has 24 characters, both element lines 69 with the right line number and a valid
// check digit, and every number reads whole in its columns: blanks only before a number, in
// the sign columns, as the exponent's sign, in the ephemeris type and revolution number, and in
// the eccentricity (a blank there is a 0); the decimal points and the blanks between the fields
// where the format puts them. A letter typed for a digit (an "O" for a 0 keeps the check digit)
// refuses the set.
bool ParseTleSet(const std::string &nameLine, const std::string &line1, const std::string &line2,
                 SatelliteRecord &record);

void LoadSatellites(bool redraw);
// Appends the group and the satellites of SatellitesFolder + fileName.
void ParseTleFile(const std::string &groupName, const std::string &fileName);
// g = -1 keeps the current group; a group beyond the list shows no satellite.
void SelectSatelliteGroup(int32_t g);
// Downloads every group's file, then reloads; stops at the first error or when the user closes
// the note.
void DownloadSatellites(bool showStatus);

} // namespace tarvo
