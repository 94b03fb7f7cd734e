#include "startup/boundaries.h"

#include "engine/catalogue_refs.h"
#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/read_ahead.h"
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

// The blocks of Country.bin as the file gives them: water, land in normal detail, and land in
// high detail (read whether or not the map shows it, so the choice is made when they are taken).
// A count of -1: the block held no records, and the zones stay as they were.
struct CountryBlocks {
    std::vector<ZoneRecord> sea, land, high;
    int32_t seaCount = -1, landCount = -1, highCount = -1;
    bool seaWhole = false, landWhole = false;
};

CountryBlocks ReadCountryBlocks(const std::string &path) {
    CountryBlocks b;
    const std::string bytes = ReadBinaryFile(path);
    RecordReader in(bytes);
    b.seaWhole = ReadBlock(in, b.sea, b.seaCount);
    if (b.seaWhole)
        b.landWhole = ReadBlock(in, b.land, b.landCount);
    if (b.landWhole)
        ReadBlock(in, b.high, b.highCount);
    return b;
}

// Read while the windows are built and the settings and the catalogues before it load.
ReadAhead<CountryBlocks> countryReadAhead;

} // namespace

void StartCountryReadAhead() {
    countryReadAhead.Start(AirwaysFolder + "Country.bin", ReadCountryBlocks);
}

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
    const std::string path = AirwaysFolder + "Country.bin";
    std::optional<CountryBlocks> early = countryReadAhead.Take(path);
    CountryBlocks b = early ? std::move(*early) : ReadCountryBlocks(path);
    if (b.seaCount >= 0) {
        SeaLimits = std::move(b.sea);
        SeaLimitCount = b.seaCount;
    }
    if (b.landCount >= 0) {
        LandLimits = std::move(b.land);
        LandLimitCount = b.landCount;
    }
    if (b.landWhole && (Layers & kHighDetail) && b.highCount > 0) {
        LandLimits = std::move(b.high);
        LandLimitCount = b.highCount;
    }
    if (redraw) {
        Call(BoundaryHooks.DeleteBoundaryLists);
        Redraw();
    }
    ShowStatus("");
}

} // namespace tarvo
