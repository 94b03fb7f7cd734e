/*
 * Gives the number of valid entries and the name of an entry for a catalogue chosen by its kind
 * number. CatalogueName asks CatalogueCount first, so a new kind needs a case in both switches;
 * with a case in only one of them its names come back as null.
 */
#include "startup/catalogue_names.h"

#include "engine/catalogue_refs.h"
#include "startup/places.h"
#include "startup/stars.h"

#include <vector>

namespace tarvo {

namespace {

template <class Record>
const std::string *NameIn(const std::vector<Record> &list, int32_t index) {
    // A negative index turns into a huge unsigned value, so one comparison covers both ends of the
    // list.
    const auto i = static_cast<size_t>(index);
    return i < list.size() ? &list[i].Name : nullptr;
}

} // namespace

int32_t CatalogueCount(int32_t kind) {
    switch (kind) {
    case 2: return MoonCount;
    case 3: return CometCount;
    case 4: return AsteroidCount;
    case 5: return TrackerStarCount;
    case 6: return SatelliteCount;
    case 7: return StationCount;
    case 8: return LocationCount;
    case 9: return AirspaceCount;
    case 10: return AirportCount;
    case 11: return SeaportCount;
    case 12: return CityCount;
    default: return 0;
    }
}

const std::string *CatalogueName(int32_t kind, int32_t index) {
    // The count is the tighter limit, since an array may hold spare slots: with 100 slots and a
    // count of 3, index 3 gives null.
    if (index < 0 || index >= CatalogueCount(kind))
        return nullptr;
    switch (kind) {
    case 2: return NameIn(Moons, index);
    case 3: return NameIn(Comets, index);
    case 4: return NameIn(Asteroids, index);
    case 5: return NameIn(TrackerStars, index);
    case 6: return NameIn(Satellites, index);
    case 7: return NameIn(Stations, index);
    case 8: return NameIn(Locations, index);
    case 9: return NameIn(Airspaces, index);
    case 10: return NameIn(Airports, index);
    case 11: return NameIn(Seaports, index);
    case 12: return NameIn(Cities, index);
    default: return nullptr;
    }
}

} // namespace tarvo
