// The nozzle optimiser's sweeps: one point per simulation run of its throat search and of its
// exit search, kept for the nozzle graphs, the summary panel and the data export. Any recompute
// of the burn discards them.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

// One run of a sweep, 40 bytes.
struct SweepPoint {
    double Diameter = 0;     // m: the throat's in ThroatSweep, the exit's in ExitSweep
    double MaxThrust = 0;    // N
    double MaxPressure = 0;  // Pa, absolute
    double Isp = 0;          // s
    double TotalImpulse = 0; // N·s
};
static_assert(sizeof(SweepPoint) == 40);

// Row 0 is never filled; rows 1 .. count - 1 hold the runs. During a search the counts are the
// tables' room.
extern std::vector<SweepPoint> ThroatSweep, ExitSweep;
extern int32_t ThroatSweepCount, ExitSweepCount;
// The largest value of each field over both tables; the nozzle graphs scale their axes by them.
extern double SweepMaxDiameter, SweepMaxThrust, SweepMaxPressure, SweepMaxIsp, SweepMaxImpulse;
// The tables hold a finished search.
extern bool HasSweeps;

// Maxima 0 and HasSweeps false. With allocate both tables get 100 zeroed rows and both counts
// 100; without, both tables are released and both counts 0.
void ClearSweeps(bool allocate);

// Sorts a finished table by Diameter: each diameter kept once, from the first run that gave it,
// a zero diameter dropped; count becomes the rows kept (row 0 included) and the table is cut to
// them. Then raises the sweep maxima by the kept rows (not reset, so that after a search they
// cover both tables). Nothing happens when count <= 0.
void SortSweep(std::vector<SweepPoint> &table, int32_t &count);

} // namespace tarvo
