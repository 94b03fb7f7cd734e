// Cities, seaports and airports of the Airways folder (City.csv, Seaport.csv, Airport.csv).
#pragma once

#include "world/geodesy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One entry of a name list. In the place group lists Index is the entry's own position; in the
// airspace lists it is the position of the first entry of the next list that belongs to it.
struct GroupEntry {
    int32_t Index = 0;
    int32_t Spare = 0; // kept with the record in Airspace.bin, otherwise unused
    std::string Name;
};

// Catalogues: elements 0 .. count - 1 are valid; an empty catalogue holds one blank element.
// Group of a city or seaport: position in its group list; of an airport: position in
// AirspaceZones when the airports were loaded, -1 when none.
extern std::vector<PlaceRecord> Cities, Seaports, Airports;
extern int32_t CityCount, SeaportCount, AirportCount;
extern std::vector<GroupEntry> CityGroups, SeaportGroups;
// The airspace zone list, written by the airspace loader; the airport loader reads its names.
extern std::vector<GroupEntry> AirspaceZones;

// Replace a catalogue from its file. hideStatus hides the status note at the end; redraw redraws
// all views unless the run loop is running.
void LoadCities(bool hideStatus, bool redraw);
// Reads City.csv of the Airways folder on a thread, for the next LoadCities of that file.
void StartCityReadAhead();
void LoadSeaports(bool hideStatus, bool redraw);
void LoadAirports(bool hideStatus, bool redraw);

void ClearCities();
void ClearSeaports();
void ClearAirports();

} // namespace tarvo
