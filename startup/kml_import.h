// Airspace.bin rebuilt from the KML files of the Airways folder: each file is one zone, its
// folders the groups (class - group) and items, the polygons of an item folder its airspaces.
//
// The text is scanned for folder tags, not parsed into a tree. Layouts: three folder levels
// (class, group, item), or two (group, item) when the placemarks sit one level higher; that file
// is then read again as class "AIRSPACE". Coordinates are lon,lat,alt triples in degrees and
// metres; the records hold radians and metres. Positions count bytes from 1.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct KmlImportHookTable {
    // SetTools(bits, mode) of the renderer: mode 0 clears the bits, -1 sets them.
    std::function<void(int32_t bits, int32_t mode)> SetTools;
    // The OK / Cancel question (title, text); true on OK. Unbound: Cancel.
    std::function<bool(const std::string &title, const std::string &text)> Confirm;
    // Opens a page in the web browser window.
    std::function<void(const std::string &url)> Explore;
    // The program title for the question.
    std::function<std::string()> AppTitle;
};
extern KmlImportHookTable KmlImportHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const KmlImportHookTable &t);

// The page the question offers when the folder has no KML file.
extern std::string AirspaceDownloadPage;

// The Airways tool bit of the render tools word.
constexpr int32_t AirwaysToolBit = 0x4000000;

// Turns a KML coordinate list (triples separated by single spaces or by line breaks) into one
// comma-separated list.
void CleanCoordinates(std::string &text);

// Appends the zone of AirwaysFolder + name + ".kml", its groups and its airspaces to the
// airspace lists, each of which ends in one spare blank entry. False when the file is missing or
// empty (nothing appended).
bool ParseAirspaceKml(const std::string &name);
// Parses KML text as ParseAirspaceKml does with a file's contents.
bool ParseAirspaceKmlText(const std::string &name, const std::string &text);

// Rebuilds Airspace.bin from every "*.kml" of the Airways folder (sorted without regard to case)
// and reloads it when switchTool. No file: the old Airspace.bin stays and, with offerDownload,
// the question to open the download page. Refuses to run inside itself.
void UpdateAirspacesFromKml(bool switchTool, bool offerDownload);

// A KML colour (aabbggrr hexadecimal) as 0x00bbggrr; 0 for a text that is no hexadecimal number.
int32_t KmlColour(const std::string &text);

} // namespace tarvo
