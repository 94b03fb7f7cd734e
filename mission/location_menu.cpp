/*
 * Builds the menu of Earth locations from the shared Locations list and carries a chosen one into
 * MissionFields. LocationItems and ApplyLocation both number their entries through EarthIndices,
 * so the k-th item shown is the k-th one applied as long as the list has not changed in between.
 * Adding, deleting and clearing change the list first and then ask for a redraw.
 */
#include "mission/location_menu.h"

#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "engine/catalogue_refs.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "startup/locations.h"
#include "state/simulation.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr int32_t EarthCode = 5;

// Stops at the smaller of the vector's size and LocationCount, a negative count being taken as 0,
// so neither can lead past the end. Other groups leave gaps: with Earth entries at 0, 2 and 5 the
// result is {0, 2, 5}, and k = 1 means index 2.
std::vector<int32_t> EarthIndices() {
    std::vector<int32_t> earth;
    const size_t count = std::min(Locations.size(), static_cast<size_t>(std::max(LocationCount, 0)));
    for (size_t i = 0; i < count; ++i)
        if (Locations[i].Group == EarthCode)
            earth.push_back(static_cast<int32_t>(i));
    return earth;
}

// The last two blank-separated words.
bool LastTwoWords(const std::string &text, std::string &first, std::string &second) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise never be stored; repeated blanks
    // give no empty words.
    for (char c : text + " ") {
        if (c == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.size() < 2)
        return false;
    first = words[words.size() - 2];
    second = words.back();
    return true;
}

void RedrawWhileStopped() {
    if (RunState == 0)
        CallFrontend(EngineFrontend.RedrawViews, -2);
}

} // namespace

std::vector<LocationItem> LocationItems(bool useMap, const std::string &mapPosition) {
    std::vector<LocationItem> items;
    std::string latWord, lonWord;
    // Also false for a text of fewer than two words; then no item is checked and the empty words
    // are not parsed.
    const bool mapWords = useMap && LastTwoWords(mapPosition, latWord, lonWord);
    const double lat = ParseAngle(MissionFields.Text("Lat"), false);
    const double lon = ParseAngle(MissionFields.Text("Lon"), false);
    const double alt = ParseLength(MissionFields.Text("Alt"));
    const std::string name = MissionFields.Text("Location");
    for (int32_t i : EarthIndices()) {
        const PlaceRecord &p = Locations[static_cast<size_t>(i)];
        bool checked;
        if (useMap)
            checked = mapWords && ParseAngle(lonWord, false) == p.Longitude &&
                      ParseAngle(latWord, false) == p.Latitude;
        else
            checked = lat == p.Latitude && lon == p.Longitude && alt == p.Altitude &&
                      name == p.Name;
        items.push_back({p.Name, checked, i});
    }
    return items;
}

void ApplyLocation(int32_t k) {
    const std::vector<int32_t> earth = EarthIndices();
    if (k < 0 || k >= static_cast<int32_t>(earth.size()))
        return;
    const PlaceRecord p = Locations[static_cast<size_t>(earth[static_cast<size_t>(k)])];
    MissionFields.SetText("Location", p.Name);
    MissionFields.SetText("Lat", FormatLatitude(p.Latitude, "", Degrees));
    MissionFields.SetText("Lon", FormatLongitude(p.Longitude, "", Degrees));
    MissionFields.SetText("Alt", p.Altitude == 0 ? std::string() : NumberText(p.Altitude));
    // Comes after all four texts are written, so the reset never runs on a half-changed site.
    if (SimTime == 0)
        ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

void AddSetupLocation() {
    AddLocation(-1);
    RedrawWhileStopped();
}

void DeleteSetupLocation() {
    DeleteLocation(-1);
    RedrawWhileStopped();
}

void ClearEarthLocations() {
    ClearLocations();
    RedrawWhileStopped();
}

} // namespace tarvo
