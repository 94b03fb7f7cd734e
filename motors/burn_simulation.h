// The burn of a solid motor as a lumped chamber marched in fixed time steps: the grain burns
// back at the rate of the chamber pressure, the propellant it consumes becomes gas, the gas
// leaves through the throat at the rate the characteristic velocity sets, and the pressure
// follows from the gas mass in the free volume. The exit Mach number comes from a fixed
// expansion ratio or, for an ideal nozzle, from expansion to the outside pressure.
//
// The samples and results below are the burn editor's module state: the graph, the summary,
// the section views, the report, the exports and the nozzle optimiser read what the last run
// left. Readers look at BurnSampleCount first: 0 means there is no successful run.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

// One step of the run, 40 bytes.
struct BurnSample {
    double Thrust = 0;         // N
    double Pressure = 0;       // Pa, absolute chamber pressure
    double Regression = 0;     // m of web burnt since ignition
    double BurnRate = 0;       // m/s of the step that led here; 0 once burnt out
    double ExpansionRatio = 0; // exit / throat area in use
};
static_assert(sizeof(BurnSample) == 40);

// Rows 0 .. BurnSampleCount - 1; sample i is the state at i × BurnTimeStep.
extern std::vector<BurnSample> BurnSamples;
// The rows the table has room for: 1000 at the start of a run, doubled when full up to
// 1,024,000; 0 after a failure.
extern int32_t BurnSampleCapacity;
extern int32_t BurnSampleCount; // of the last successful run, 0 after a failure
extern double BurnTimeStep;     // s, 0 after a failure
extern int32_t BurnCursor;      // cursor row of the graph, -1 (none) after every run

// Totals of the last run; all 0 when a run starts, left where they stood by a failure.
struct BurnResultsRecord {
    double Isp = 0;           // s
    double TotalImpulse = 0;  // N·s
    double BurnTime = 0;      // s, last sample that still had propellant
    double ThrustTime = 0;    // s, last sample (the pressure at the end-of-thrust pressure)
    double AverageThrust = 0; // N
    double MaxThrust = 0;
    double MaxThrustTime = 0;
    double AveragePressure = 0; // Pa, absolute
    double MaxPressure = 0;
    double MaxPressureTime = 0;
    double AverageBurnRate = 0; // m/s
    double MaxBurnRate = 0;
    double AverageExpansionRatio = 0; // fixed nozzle: its ratio; ideal: the time average
    double MaxExpansionRatio = 0;
};
extern BurnResultsRecord BurnResults;

// Reads and checks the motor (ReadMotor), then runs the burn with the time step of
// BurnQuality. True on success. On failure the samples are released (capacity, count and
// BurnTimeStep 0, BurnCursor -1) and BurnWindow.ErrorText holds the message: a check's,
// "Burn simulation aborted" (the status note's cancel), "Simulation time too long" (beyond
// 1,024,000 samples), or "" for a time step that is not positive, an unsuccessful end and an
// arithmetic fault (a division by zero or a power of a negative number in the nozzle constants
// or any step, Kmix or K2ph 1 among them: nothing infinite or NaN is ever stored).
//
// A run longer than a second shows "Calculating simulation, please wait …" on the status note
// with its cancel button, checked every 32768 samples; the clock is read only then. After an
// ideal-nozzle run the averaged ratio becomes BurnMotor's ExpansionRatio, ExitArea and
// ExitDiameter.
bool SimulateBurn();

// The supersonic exit Mach number of a fixed nozzle of area ratio expansion ≥ 1 for the ratio
// of specific heats k: the fixed-point iteration of at most 1000 turns to 1e-12, or where that
// does not converge (ratios just above 1, large ratios at low k) the root by bisection.
double FixedNozzleMach(double k, double expansion);

} // namespace tarvo
