/*
 * Fills the ground station tables from CSV text and keeps the index range of the selected network.
 * A load resets the tables, reads one station per line, opens a group whenever the network name
 * changes, and then has the selection recomputed against the new groups. Lists, references and
 * views are reached through CatalogueHooks, where an unbound entry is skipped, so loading also
 * works without windows.
 */
#include "startup/stations.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"

namespace tarvo {

CatalogueHookTable CatalogueHooks;

std::vector<HookEntry> HookEntries(const CatalogueHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ClearList),
        TARVO_HOOK(AddToList),
        TARVO_HOOK(RefreshObjectRefs),
        TARVO_HOOK(RedrawViews),
        TARVO_HOOK(Running),
        TARVO_HOOK(BindMinorBodies),
        TARVO_HOOK(SelectObjectByName),
        TARVO_HOOK(DoEvents),
        TARVO_HOOK(Sleep),
        TARVO_HOOK(Download),
    };
    // clang-format on
}
int32_t StationFirst = 0;
int32_t StationLast = -1;

const char *const BuiltInStations = "NASA DSN,Canberra 34STD,-35.2192,148.9814,554\r\n"
                                    "NASA DSN,Madrid 34STD,40.2389,-4.2489,493\r\n"
                                    "NASA DSN,Goldstone 34STD,35.1186,-116.8056,560\r\n";

// An unbound Running counts as not running, so the redraw then goes ahead.
void RedrawCatalogueViews() {
    if (CatalogueHooks.Running && CatalogueHooks.Running())
        return;
    if (CatalogueHooks.RedrawViews)
        CatalogueHooks.RedrawViews(-2);
}

void LoadGroundStations(bool redraw) {
    ShowStatus("Loading ground stations …");
    StationCount = 0;
    Stations.assign(100, PlaceRecord{});
    // Entry 0 stands for all stations, so real networks start at index 1, matching the list where
    // "All stations" is added first.
    StationNetworks.assign(1, GroupRange{});
    std::string text = ReadAllFiles(StationsFolder, "*.csv");
    if (text.empty())
        text = BuiltInStations;
    if (CatalogueHooks.ClearList)
        CatalogueHooks.ClearList("Station network");
    if (CatalogueHooks.AddToList)
        CatalogueHooks.AddToList("Station network", "All stations", 0);

    std::string previous;
    int32_t pos = 1;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        // An empty line ends the whole read, not just the current network.
        if (line.empty())
            break;
        std::string network = NextField(line);
        PlaceRecord s;
        s.Name = NextField(line);
        // A malformed field, a number beyond the range of a double too, reads as 0.
        const std::string latitude = NextField(line), longitude = NextField(line),
                          altitude = NextField(line);
        SkipOnError([&] { s.Latitude = ParseAngle(latitude, false); });
        SkipOnError([&] { s.Longitude = ParseAngle(longitude, false); });
        SkipOnError([&] { s.Altitude = ParseLength(altitude); });
        // Only neighbouring lines are compared: a network that returns after another one opens a
        // second group.
        if (network != previous) {
            if (CatalogueHooks.AddToList)
                CatalogueHooks.AddToList("Station network", network, StationCount);
            StationNetworks.push_back(GroupRange{StationCount, network});
            previous = network;
        }
        s.Group = int32_t(StationNetworks.size()) - 1;
        if (size_t(StationCount) >= Stations.size())
            Stations.resize(Stations.size() + 100);
        Stations[size_t(StationCount)] = std::move(s);
        ++StationCount;
    }
    // At least one element stays, a blank record when nothing was read, while StationCount remains
    // 0.
    Stations.resize(StationCount > 0 ? size_t(StationCount) : 1);
    if (StationCount == 0)
        Stations[0] = PlaceRecord{};
    StationSeen.assign(Stations.size(), 0);
    // Passing -1 keeps the user's choice but derives its range again from the new groups.
    SelectStationNetwork(-1);
    if (CatalogueHooks.RefreshObjectRefs)
        CatalogueHooks.RefreshObjectRefs();
    ShowStatus("");
    if (redraw)
        RedrawCatalogueViews();
}

void SelectStationNetwork(int32_t n) {
    int32_t upper = int32_t(StationNetworks.size()) - 1;
    if (n >= 0 && n <= upper)
        StationsGroup = n;
    int32_t s = StationsGroup;
    // A group ends just before the next one starts. With groups starting at 0 and 3 and five
    // stations in all, group 1 gives 0 to 2 and the last group gives 3 to 4. Group 0, or one
    // beyond the table, gives 0 to 4.
    StationFirst = (s >= 1 && s <= upper) ? StationNetworks[size_t(s)].First : 0;
    StationLast =
        (s > 0 && s < upper) ? StationNetworks[size_t(s) + 1].First - 1 : StationCount - 1;
}

} // namespace tarvo
