/*
 * Loads, saves, looks up and filters airspaces held in nested lists: a zone's Index is its first
 * group, a group's Index is its first airspace, and the next entry's Index ends the range.
 * LoadAirspaces and FreeAirspaces change the lists first and then run FilterAirspaces with -2,
 * which checks the kept selection against the new sizes. Calls to the renderer and the Options
 * lists go through hooks, each tested first because it may be unbound. SaveAirspaces writes the
 * lists in the order in which LoadAirspaces reads them.
 */
#include "startup/airspaces.h"

#include "common/files.h"
#include "engine/catalogue_refs.h"
#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/title_case.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

// A single blank entry stands for an unloaded list: Upper then gives 0, so loops that stop before
// the closing entry do nothing.
std::vector<GroupEntry> AirspaceGroups(1);
AirspaceHookTable AirspaceHooks;

std::vector<HookEntry> HookEntries(const AirspaceHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(DeleteLists),
        TARVO_HOOK(SetList),
    };
    // clang-format on
}

namespace {

// Equals 9843 steps of 3.048 m (98,430 ft) in float precision, so TenFeet leaves a capped altitude
// where it is.
constexpr float kTopAltitude = 30001.465f;
constexpr int32_t kAirspaceLayer = 0x4, kAirwaysTool = 0x4000000;

void DeleteLists() {
    if (AirspaceHooks.DeleteLists)
        AirspaceHooks.DeleteLists();
}

void RefreshRefs() {
    if (CatalogueHooks.RefreshObjectRefs)
        CatalogueHooks.RefreshObjectRefs();
}

// Rounds metres to the nearest ten feet (3.048 m), halves upwards: 100 m is 32.8 steps, becomes 33
// and returns as 100.584 m.
float TenFeet(float value) {
    return float(std::floor(value / 3.048 + 0.5) * 3.048);
}

void ApplyAltitudeRules(ZoneRecord &zone) {
    if (zone.Floor < 0)
        zone.Floor = 0;
    else if (zone.Ceiling >= kTopAltitude)
        zone.Ceiling = kTopAltitude;
    if (zone.LabelAltitude >= kTopAltitude)
        zone.LabelAltitude = kTopAltitude;
    zone.Floor = TenFeet(zone.Floor);
    zone.Ceiling = TenFeet(zone.Ceiling);
}

bool Needed() {
    return ((Layers & kAirspaceLayer) && (RenderTools & kAirwaysTool)) || AirspaceDetection;
}

// Upper index of a list, as the file stores it.
int32_t Upper(const std::vector<GroupEntry> &list) {
    return int32_t(list.size()) - 1;
}

// Reads a list stored as its upper index and upper + 1 entries; false at a fault, with the
// entries read before it kept.
bool ReadList(RecordReader &in, std::vector<GroupEntry> &list) {
    int32_t upper = 0;
    // Dividing the bytes left bounds the allocation when the stored index is damaged, and widening
    // before the + 1 avoids overflow at the largest int32_t. A failure here leaves the list
    // untouched.
    if (!in.Long(upper) || upper < 0 || size_t(upper) + 1 > in.Left() / kGroupEntryMinBytes)
        return false;
    list.assign(size_t(upper) + 1, {});
    for (int32_t i = 0; i <= upper; ++i)
        if (!in.Group(list[size_t(i)])) {
            list.resize(size_t(i));
            return false;
        }
    return true;
}

// Position of the first index that a is below, in list entries from..to; -1 when none.
int32_t FirstAbove(int32_t a, int32_t from, int32_t to) {
    // The bounds come from zone entries of the file, so every position is checked before it is
    // used.
    for (int32_t j = from; j <= to; ++j) {
        if (j < 0 || size_t(j) >= AirspaceGroups.size())
            return -1;
        if (a < AirspaceGroups[size_t(j)].Index)
            return j;
    }
    return -1;
}

// Position of the first zone that starts beyond airspace a, or 0 when there is none; the zone
// holding a is the one before it. With zone indices 0, 2, 3 and group indices 0, 5, 9, 12,
// airspace 7 gives 1: zone 1 starts at group 2, whose first airspace is 9.
int32_t ZoneAfter(int32_t a) {
    const int32_t u = Upper(AirspaceZones);
    if (a < 0 || a >= AirspaceCount || u <= 0)
        return 0;
    for (int32_t z = 1; z <= u; ++z) {
        const int32_t g = AirspaceZones[size_t(z)].Index;
        if (g >= 0 && size_t(g) < AirspaceGroups.size() && a < AirspaceGroups[size_t(g)].Index)
            return z;
    }
    return 0;
}

} // namespace

void FreeAirspaces(bool redraw) {
    DeleteLists();
    AirspaceCount = 0;
    Airspaces.assign(1, {});
    AirspaceGroups.assign(1, {});
    // Must follow the reset of AirspaceCount: at 0 the filter falls back to zone -1 and the lists
    // shrink to their "All" entries.
    FilterAirspaces(-2, -2, -2, redraw);
    RefreshRefs();
}

bool LoadAirspaces(bool redraw) {
    ShowStatus("Loading airspaces …");
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
    if (AirspaceCount > 0)
        FreeAirspaces(false);
    const std::string bytes = ReadBinaryFile(AirwaysFolder + "Airspace.bin");
    RecordReader in(bytes);
    bool ok = false;
    // A missing or empty file keeps the present zone list; otherwise it is cleared first, so that
    // a fault in its header cannot leave old zones behind.
    if (!bytes.empty()) {
        AirspaceZones.clear();
        ok = ReadList(in, AirspaceZones);
    }
    if (ok && Needed()) {
        ok = ReadList(in, AirspaceGroups);
        // A fault in the very first group leaves ReadList with an empty list; this puts the blank
        // entry back.
        if (AirspaceGroups.empty())
            AirspaceGroups.assign(1, {});
        int32_t n = 0;
        if (ok && in.Count(n, kZoneRecordMinBytes) && n > 0) {
            std::vector<ZoneRecord> read;
            read.reserve(size_t(n));
            for (int32_t i = 0; i < n; ++i) {
                ZoneRecord zone;
                bool valid = false;
                // A fault ends the loop but keeps the zones already read. An invalid record was
                // read to its end, so the loop can skip it and go on with the next.
                if (!in.Zone(zone, valid))
                    break;
                if (!valid)
                    continue;
                TitleCaseInPlace(zone.Name);
                ApplyAltitudeRules(zone);
                read.push_back(std::move(zone));
            }
            AirspaceCount = int32_t(read.size());
            if (AirspaceCount > 0)
                Airspaces = std::move(read);
        }
        // Stops before the last entry, which only closes the list.
        for (size_t g = 0; g + 1 < AirspaceGroups.size(); ++g)
            TitleCaseInPlace(AirspaceGroups[g].Name);
    }
    // Done after a failed load too, so the flags match AirspaceCount; the extra element keeps the
    // array from being empty.
    AirspaceInside.assign(size_t(AirspaceCount) + 1, 0);
    AirspaceInsideCount = AirspaceCount;
    FilterAirspaces(-2, -2, -2, redraw);
    RefreshRefs();
    ShowStatus("");
    return AirspaceCount > 0;
}

void SaveAirspaces() {
    RecordWriter out;
    out.Long(Upper(AirspaceZones));
    for (const GroupEntry &e : AirspaceZones)
        out.Group(e);
    out.Long(Upper(AirspaceGroups));
    for (const GroupEntry &e : AirspaceGroups)
        out.Group(e);
    out.Long(AirspaceCount);
    // An empty catalogue is stored as count 0 and one blank record, which LoadAirspaces does not
    // read because it stops at the count.
    if (AirspaceCount <= 0)
        out.Zone(ZoneRecord{});
    for (int32_t i = 0; i < AirspaceCount && size_t(i) < Airspaces.size(); ++i)
        out.Zone(Airspaces[size_t(i)]);
    WriteBinaryFile(AirwaysFolder + "Airspace.bin", out.Bytes);
}

int32_t AirspaceZoneOf(int32_t airspace) {
    const int32_t z = ZoneAfter(airspace);
    return z > 0 ? z - 1 : 0;
}

int32_t AirspaceGroupOf(int32_t airspace) {
    const int32_t z = ZoneAfter(airspace);
    if (z <= 0)
        return 0;
    // The search includes the next zone's first group, since its Index closes this zone's last
    // group. In the example at ZoneAfter, airspace 7 is searched in groups 0 to 2, stops at 2 and
    // belongs to group 1.
    const int32_t j =
        FirstAbove(airspace, AirspaceZones[size_t(z) - 1].Index, AirspaceZones[size_t(z)].Index);
    return j > 0 ? j - 1 : 0;
}

void FilterAirspaces(int32_t zone, int32_t group, int32_t item, bool redraw) {
    std::string zones = "All zones", groups = "All groups";
    if (AirspaceCount > 0) {
        // A new zone clears the group before the group argument is applied, so one call can set
        // both.
        if (zone >= -1) {
            AirspaceZone = zone;
            AirspaceGroup = AirspaceItem = -1;
        }
        // Refusing the closing entry also guarantees that entry AirspaceZone + 1 exists when the
        // group range is read below.
        if (AirspaceZone < -1 || AirspaceZone >= Upper(AirspaceZones))
            AirspaceZone = -1;
        if (group >= -1) {
            AirspaceGroup = group;
            AirspaceItem = -1;
        }
        if (AirspaceGroup < -1 || AirspaceGroup >= Upper(AirspaceGroups))
            AirspaceGroup = -1;
        if (item >= -1)
            AirspaceItem = item;
        if (AirspaceItem < -1 || AirspaceItem >= AirspaceCount)
            AirspaceItem = -1;
        for (int32_t z = 0; z < Upper(AirspaceZones); ++z)
            zones += "|" + AirspaceZones[size_t(z)].Name;
    } else {
        AirspaceZone = -1;
    }
    if (AirspaceZone < 0) {
        AirspaceGroup = AirspaceItem = -1;
    } else if (AirspaceCount > 0) {
        const int32_t first = AirspaceZones[size_t(AirspaceZone)].Index;
        const int32_t end = AirspaceZones[size_t(AirspaceZone) + 1].Index;
        for (int32_t g = std::max(first, 0); g < end && size_t(g) < AirspaceGroups.size(); ++g)
            groups += "|" + AirspaceGroups[size_t(g)].Name;
        AirspaceItem = -1;
    }
    if (AirspaceHooks.SetList) {
        // The + 1 makes room for the leading "All" entry: -1 selects 0, zone 2 selects 3.
        AirspaceHooks.SetList("AirspaceZone", zones, AirspaceZone + 1);
        AirspaceHooks.SetList("AirspaceGroup", groups, AirspaceGroup + 1);
    }
    if (redraw) {
        DeleteLists();
        const bool running = CatalogueHooks.Running && CatalogueHooks.Running();
        if (!running && CatalogueHooks.RedrawViews)
            CatalogueHooks.RedrawViews(-2);
    }
}

} // namespace tarvo
