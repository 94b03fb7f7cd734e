#include "startup/places.h"

#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/title_case.h"

#include <exception>
#include <unordered_map>

namespace tarvo {

std::vector<PlaceRecord> Cities(1), Seaports(1), Airports(1);
int32_t CityCount = 0, SeaportCount = 0, AirportCount = 0;
std::vector<GroupEntry> CityGroups(1), SeaportGroups(1);
std::vector<GroupEntry> AirspaceZones;

namespace {

constexpr size_t kGrowth = 1000;

void RefreshRefs() {
    if (CatalogueHooks.RefreshObjectRefs)
        CatalogueHooks.RefreshObjectRefs();
}

// A failing conversion leaves its field as it was and the line goes on.
template <typename F> void Try(F &&step) {
    try {
        step();
    } catch (const std::exception &) {
    }
}

void Begin(const std::string &status) {
    ShowStatus(status);
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
}

void Finish(std::vector<PlaceRecord> &places, int32_t count, bool hideStatus, bool redraw) {
    places.resize(count > 0 ? size_t(count) : 1);
    if (count == 0)
        places[0] = {};
    RefreshRefs();
    if (hideStatus)
        ShowStatus("");
    const bool running = CatalogueHooks.Running && CatalogueHooks.Running();
    if (redraw && !running && CatalogueHooks.RedrawViews)
        CatalogueHooks.RedrawViews(-2);
}

std::string FileText(const std::string &name) {
    std::string text;
    Try([&] { text = ReadAllText(AirwaysFolder + name); });
    return text;
}

// Fields of a line from the third on: latitude, longitude, altitude, size.
void ReadPosition(std::string &line, PlaceRecord &place) {
    const std::string lat = NextField(line), lon = NextField(line), alt = NextField(line),
                      size = NextField(line);
    Try([&] { place.Latitude = ParseAngle(lat, false); });
    Try([&] { place.Longitude = ParseAngle(lon, false); });
    Try([&] { place.Altitude = ParseLength(alt); });
    Try([&] { place.Size = LeadingNumber(size); });
}

void LoadGrouped(const std::string &file, const std::string &status,
                 std::vector<PlaceRecord> &places, int32_t &count, std::vector<GroupEntry> &groups,
                 void (*clear)(), bool hideStatus, bool redraw) {
    Begin(status);
    if (count > 0)
        clear();
    count = 0;
    places.assign(kGrowth, {});
    const std::string text = FileText(file);
    if (!text.empty()) {
        groups.assign(1, GroupEntry{0, 0, "Unknown"});
        std::string previous = "Unknown";
        int32_t pos = 1;
        while (pos > 0) {
            std::string line = NextLine(text, pos);
            if (line.empty())
                break;
            if (size_t(count) == places.size())
                places.resize(places.size() + kGrowth);
            const std::string group = NextField(line);
            if (group != previous) {
                groups.push_back({int32_t(groups.size()), 0, group});
                previous = group;
            }
            PlaceRecord &place = places[size_t(count)];
            place.Group = int32_t(groups.size()) - 1;
            place.Name = NextField(line);
            ReadPosition(line, place);
            ++count;
        }
    }
    Finish(places, count, hideStatus, redraw);
}

} // namespace

void ClearCities() {
    CityCount = 0;
    Cities.assign(1, {});
    CityGroups.assign(1, {});
    RefreshRefs();
}

void ClearSeaports() {
    SeaportCount = 0;
    Seaports.assign(1, {});
    SeaportGroups.assign(1, {});
    RefreshRefs();
}

void ClearAirports() {
    AirportCount = 0;
    Airports.assign(1, {});
    RefreshRefs();
}

void LoadCities(bool hideStatus, bool redraw) {
    LoadGrouped("City.csv", "Loading cities …", Cities, CityCount, CityGroups, ClearCities,
                hideStatus, redraw);
}

void LoadSeaports(bool hideStatus, bool redraw) {
    LoadGrouped("Seaport.csv", "Loading seaports …", Seaports, SeaportCount, SeaportGroups,
                ClearSeaports, hideStatus, redraw);
}

void LoadAirports(bool hideStatus, bool redraw) {
    Begin("Loading airports …");
    if (AirportCount > 0)
        ClearAirports();
    AirportCount = 0;
    Airports.assign(kGrowth, {});
    const std::string text = FileText("Airport.csv");
    if (!text.empty()) {
        std::unordered_map<std::string, int32_t> zones;
        for (size_t i = 0; i < AirspaceZones.size(); ++i)
            zones.emplace(LCase(AirspaceZones[i].Name), int32_t(i)); // the first one wins
        int32_t pos = 1;
        while (pos > 0) {
            std::string line = NextLine(text, pos);
            if (line.empty())
                break;
            if (size_t(AirportCount) == Airports.size())
                Airports.resize(Airports.size() + kGrowth);
            PlaceRecord &place = Airports[size_t(AirportCount)];
            NextField(line); // code
            const auto zone = zones.find(LCase(NextField(line)));
            place.Group = zone == zones.end() ? -1 : zone->second;
            place.Name = TitleCase(NextField(line));
            ReadPosition(line, place);
            ++AirportCount;
        }
    }
    Finish(Airports, AirportCount, hideStatus, redraw);
}

} // namespace tarvo
