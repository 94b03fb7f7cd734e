#include "startup/boundaries.h"

#include "engine/catalogue_refs.h"
#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/views.h"

#include <algorithm>

namespace tarvo {

BoundaryHookTable BoundaryHooks;

std::vector<HookEntry> HookEntries(const BoundaryHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(DeletePopulatedLists),
        TARVO_HOOK(DeleteBoundaryLists),
    };
    // clang-format on
}

namespace {

constexpr int32_t kHighDetail = 0x400000;

void Call(const std::function<void()> &hook) {
    if (hook)
        hook();
}

void Redraw() {
    const bool running = CatalogueHooks.Running && CatalogueHooks.Running();
    if (!running && CatalogueHooks.RedrawViews)
        CatalogueHooks.RedrawViews(-2);
}

// One block: a count and that many records. The zones are replaced only when the block holds
// records; false when its count is 0 or the block is damaged (the reading stops there).
bool ReadBlock(RecordReader &in, std::vector<ZoneRecord> &zones, int32_t &count) {
    int32_t n = 0;
    if (!in.Long(n) || n <= 0)
        return false;
    std::vector<ZoneRecord> read;
    read.reserve(std::min<size_t>(size_t(n), in.Left() / kZoneRecordMinBytes));
    bool whole = true;
    for (int32_t i = 0; i < n; ++i) {
        ZoneRecord zone;
        bool valid = false;
        if (!in.Zone(zone, valid)) {
            whole = false;
            break;
        }
        if (valid)
            read.push_back(std::move(zone));
    }
    count = int32_t(read.size());
    zones = read.empty() ? std::vector<ZoneRecord>(1) : std::move(read);
    return whole;
}

} // namespace

void FreePopulatedAreas(bool redraw) {
    Call(BoundaryHooks.DeletePopulatedLists);
    PopulatedAreaCount = 0;
    PopulatedAreas.assign(1, {});
    if (redraw)
        Redraw();
}

void LoadPopulatedAreas(bool redraw) {
    ShowStatus("Loading populated areas …");
    Call(CatalogueHooks.DoEvents);
    if (PopulatedAreaCount > 0)
        FreePopulatedAreas(false);
    const std::string bytes = ReadBinaryFile(AirwaysFolder + "Populated.bin");
    RecordReader in(bytes);
    ReadBlock(in, PopulatedAreas, PopulatedAreaCount);
    if (redraw) {
        Call(BoundaryHooks.DeletePopulatedLists);
        Redraw();
    }
    ShowStatus("");
}

void FreeCountryBoundaries(bool redraw) {
    Call(BoundaryHooks.DeleteBoundaryLists);
    LandLimitCount = SeaLimitCount = 0;
    LandLimits.assign(1, {});
    SeaLimits.assign(1, {});
    if (redraw)
        Redraw();
}

void LoadCountryBoundaries(bool redraw) {
    ShowStatus("Loading country boundaries …");
    Call(CatalogueHooks.DoEvents);
    if (LandLimitCount > 0 || SeaLimitCount > 0)
        FreeCountryBoundaries(false);
    const std::string bytes = ReadBinaryFile(AirwaysFolder + "Country.bin");
    RecordReader in(bytes);
    if (ReadBlock(in, SeaLimits, SeaLimitCount) && ReadBlock(in, LandLimits, LandLimitCount) &&
        (Layers & kHighDetail)) {
        std::vector<ZoneRecord> high;
        int32_t highCount = 0;
        ReadBlock(in, high, highCount);
        if (highCount > 0) {
            LandLimits = std::move(high);
            LandLimitCount = highCount;
        }
    }
    if (redraw) {
        Call(BoundaryHooks.DeleteBoundaryLists);
        Redraw();
    }
    ShowStatus("");
}

} // namespace tarvo
