/*
 * Keeps the throat and exit tables as shared globals, along with their maxima. ClearSweeps
 * prepares or releases both tables before a search fills them; SortSweep then turns each filled
 * table into an ascending one without repeated diameters and raises the common maxima.
 */
#include "motors/nozzle_sweeps.h"

#include <algorithm>

namespace tarvo {

std::vector<SweepPoint> ThroatSweep, ExitSweep;
int32_t ThroatSweepCount = 0, ExitSweepCount = 0;
double SweepMaxDiameter = 0, SweepMaxThrust = 0, SweepMaxPressure = 0, SweepMaxIsp = 0,
       SweepMaxImpulse = 0;
bool HasSweeps = false;

namespace {

// Written over a row's diameter once it has been picked, so SmallestLeft passes it by.
constexpr double kTaken = 1e308;
constexpr int32_t kSweepRoom = 100;

void RaiseMaxima(const SweepPoint &p) {
    SweepMaxDiameter = std::max(SweepMaxDiameter, p.Diameter);
    SweepMaxThrust = std::max(SweepMaxThrust, p.MaxThrust);
    SweepMaxPressure = std::max(SweepMaxPressure, p.MaxPressure);
    SweepMaxIsp = std::max(SweepMaxIsp, p.Isp);
    SweepMaxImpulse = std::max(SweepMaxImpulse, p.TotalImpulse);
}

// The first of rows 1 .. count - 1 with the smallest diameter not yet taken; 0 when none is left.
int32_t SmallestLeft(const std::vector<SweepPoint> &table, int32_t count) {
    int32_t best = 0;
    for (int32_t j = 1; j < count; ++j)
        if (table[j].Diameter < kTaken && (best == 0 || table[j].Diameter < table[best].Diameter))
            best = j;
    return best;
}

} // namespace

void ClearSweeps(bool allocate) {
    SweepMaxDiameter = SweepMaxThrust = SweepMaxPressure = SweepMaxIsp = SweepMaxImpulse = 0;
    HasSweeps = false;
    const int32_t room = allocate ? kSweepRoom : 0;
    ThroatSweepCount = ExitSweepCount = room;
    ThroatSweep.assign(room, SweepPoint());
    ExitSweep.assign(room, SweepPoint());
    if (!allocate) {
        ThroatSweep.shrink_to_fit();
        ExitSweep.shrink_to_fit();
    }
}

void SortSweep(std::vector<SweepPoint> &table, int32_t &count) {
    if (count <= 0)
        return;
    if (static_cast<int32_t>(table.size()) < count)
        table.resize(count);
    std::vector<SweepPoint> sorted(count);
    // Rows 1 to 4 with diameters 0, 0.03, 0.02 and 0.03 come out as 0.02 and 0.03, and count goes
    // from 5 to 3.
    int32_t k = 1;
    for (int32_t pass = 1; pass < count; ++pass) {
        const int32_t j = SmallestLeft(table, count);
        if (j == 0)
            break;
        // Picks arrive in ascending order, so a repeat equals the last row kept. Row 0 has
        // diameter 0, which is why a zero diameter drops out too.
        if (table[j].Diameter != sorted[k - 1].Diameter)
            sorted[k++] = table[j];
        table[j].Diameter = kTaken;
    }
    count = k;
    sorted.resize(k);
    for (int32_t j = 1; j < count; ++j)
        RaiseMaxima(sorted[j]);
    table = std::move(sorted);
}

} // namespace tarvo
