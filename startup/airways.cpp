/*
 * Reads the two route files into Airways and RnavRoutes through one shared reader, ReadRoutes.
 * LoadAirways frees the old routes first, since ReadRoutes leaves its outputs alone when it finds
 * nothing to read. The result for the first file decides whether the second is read at all.
 */
#include "startup/airways.h"

#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

std::vector<AirwayRecord> Airways(1), RnavRoutes(1);
int32_t AirwayCount = 0, RnavRouteCount = 0;

namespace {

// Name length, point count, and for each of the 30 points a text length and seven doubles: 1746
// bytes. With 17,460 bytes left, a stored count of 500 is cut to 10.
constexpr size_t kRouteMinBytes = 2 + 4 + kAirwayPoints * (2 + 56);

// The low word comes first. Going through uint32_t stops a negative low word from spreading its
// sign into the high half.
bool Double(RecordReader &in, double &value) {
    int32_t low = 0, high = 0;
    if (!in.Long(low) || !in.Long(high))
        return false;
    const uint64_t bits = uint64_t(uint32_t(low)) | uint64_t(uint32_t(high)) << 32;
    std::memcpy(&value, &bits, 8);
    return true;
}

// False when the file is missing or holds no count.
bool ReadRoutes(const std::string &name, std::vector<AirwayRecord> &routes, int32_t &count) {
    const std::string bytes = ReadBinaryFile(AirwaysFolder + name);
    if (bytes.empty())
        return false;
    RecordReader in(bytes);
    int32_t n = 0;
    if (!in.Long(n))
        return false;
    if (n <= 0)
        return true;
    // A count larger than the file can hold reads the routes present.
    n = int32_t(std::min<size_t>(size_t(n), in.Left() / kRouteMinBytes));
    std::vector<AirwayRecord> read;
    read.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        AirwayRecord route;
        bool ok = in.Text(route.Name) && in.Long(route.PointCount);
        // The file holds all 30 points whatever PointCount says, so all are read to reach the next
        // route.
        for (AirwayPoint &p : route.Points) {
            double *values[] = {&p.Latitude, &p.Longitude, &p.Unused1,     &p.Unused2,
                                &p.Unused3,  &p.Level,     &p.SegmentValue};
            ok = ok && in.Text(p.Fix);
            for (double *v : values)
                ok = ok && Double(in, *v);
        }
        if (!ok)
            break;
        // Checked only after the whole record is read, so dropping a route does not disturb the
        // ones after it.
        if (route.PointCount >= 0 && route.PointCount <= kAirwayPoints)
            read.push_back(std::move(route));
    }
    count = int32_t(read.size());
    if (count > 0)
        routes = std::move(read);
    // A fault inside a route gives false as well, though the routes before it are already stored;
    // LoadAirways then leaves out Rnav.bin.
    return !in.Failed();
}

} // namespace

void FreeAirways() {
    AirwayCount = RnavRouteCount = 0;
    Airways.assign(1, {});
    RnavRoutes.assign(1, {});
}

void LoadAirways(bool clearStatus, bool redraw) {
    ShowStatus("Loading airways …");
    if (CatalogueHooks.DoEvents)
        CatalogueHooks.DoEvents();
    if (AirwayCount > 0 || RnavRouteCount > 0)
        FreeAirways();
    if (ReadRoutes("Airway.bin", Airways, AirwayCount))
        ReadRoutes("Rnav.bin", RnavRoutes, RnavRouteCount);
    if (clearStatus)
        ShowStatus("");
    const bool running = CatalogueHooks.Running && CatalogueHooks.Running();
    if (redraw && !running && CatalogueHooks.RedrawViews)
        CatalogueHooks.RedrawViews(-2);
}

} // namespace tarvo
