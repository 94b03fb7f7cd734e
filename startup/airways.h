// Lower airways (Airway.bin) and RNAV routes (Rnav.bin) of the Airways folder: routes as
// chains of named fixes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct AirwayPoint {
    std::string Fix;
    double Latitude = 0, Longitude = 0; // degrees
    double Unused1 = 0, Unused2 = 0, Unused3 = 0;
    double Level = 0;        // hundreds of feet
    double SegmentValue = 0; // the segment to the next fix is drawn when > 0; its label
};

constexpr int32_t kAirwayPoints = 30;

struct AirwayRecord {
    std::string Name;
    int32_t PointCount = 0; // 0 .. 30
    std::array<AirwayPoint, kAirwayPoints> Points;
};

// Elements 0 .. count - 1 are valid; an empty catalogue holds one blank element.
extern std::vector<AirwayRecord> Airways, RnavRoutes;
extern int32_t AirwayCount, RnavRouteCount;

// Loads both files; a missing Airway.bin skips Rnav.bin. A short or corrupt file keeps the
// routes read before the fault; a route with a point count outside 0..30 is dropped.
void LoadAirways(bool clearStatus, bool redraw);
void FreeAirways();

} // namespace tarvo
