// The vehicle as a stack of elements, built from the Stages texts of the launch setup.
//
// StageData[0] is the payload, [1] the hover stage (present also when its row is off), [2] and
// up the stage instances from the top down (stage 5 first, stage 1 last, a row repeated as often
// as its multiplicity says). The highest index is the first stage to burn. Masses in kg,
// lengths in m, areas in m², times in s, forces in N.
#pragma once

#include "engine/launch_setup.h"
#include "propulsion/engines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// A default-constructed record is the cleared element of the build: every number 0 but PidP 1.
struct StageRecord {
    double ThrustVacuum = 0;
    double ThrustDelta = 0; // vacuum thrust minus sea-level thrust
    double VacuumIsp = 0;
    double SeaLevelIsp = 0;
    double StartDelay = 0;     // ignition delay after the element below was dropped
    double FullMass = 0;       // this element and everything above it, fuelled
    double PropellantMass = 0; // this element's own propellant
    double EmptyMass = 0;      // FullMass once this element's propellant is spent
    double SurfaceArea = 0;    // cumulative from the top down to this element
    double FrontArea = 0;      // largest cross-section from the top down to this element
    double Diameter = 0;       // negative while a pending fraction (stage build only)
    double StackLength = 0;    // own length during the build, then cumulative from the top
    double MassFlow = 0;       // kg/s; negative while a pending burn rate in m/s (build only)
    double Volume = 0;         // m³
    double Cost = 0;
    std::string FuelName;    // propellant or engine name, without the multiplicity
    double ControlLimit = 0; // 0 unlimited; negative: minus a ratio, or minus a torque (payload)
    double PidP = 1, PidI = 0, PidD = 0; // PidI is the reciprocal of the entered value (0 = none)
    double MomentX = 0, MomentY = 0, MomentZ = 0;
    double MassCenterX = 0, MassCenterY = 0, MassCenterZ = 0;
    double BatteryCapacity = 0, MaxCurrent = 0, MaxVoltage = 0, ElectricPower = 0;
    double MinTemperature = 0, MaxTemperature = 0; // K
    double SurfaceEmissivity = 0;                  // 0.25 when the row's text is empty
    std::vector<ThrustPoint> CurvePoints;          // scaled to this element, ascending time
    int32_t CurvePointCount = 0;
    std::vector<double> DragTable; // drag coefficient per DragStep of Mach, from Mach 0
    double DragStep = 0;
    int32_t DragCount = 0;
    double LiftDragRatio = 0; // 1 when the row's text is empty
    // Row of LaunchSetup::StageRows this element was built from (7 payload, 6 hover, 1..5), so
    // the limit reader pairs elements with rows whatever gaps or multiplicities the rows have.
    int32_t SourceRow = 0;
};

// A jettisoned stage: position (m) and velocity (m/s) relative to the Earth, inertial axes.
struct ReleasedObject {
    double X = 0, Y = 0, Z = 0;
    double VelocityX = 0, VelocityY = 0, VelocityZ = 0;
};

// Rebuilt by every stage build.
extern std::vector<StageRecord> StageData;
// Entries 1..ReleasedObjectCount are the released stages; entry 0 is the vehicle's own state at
// the reset (flown as an object while a track is loaded).
extern std::vector<ReleasedObject> ReleasedObjects;
extern int32_t ReleasedObjectCount;
// Display list of the current element's model (the renderer draws it).
extern int32_t VehicleModelList;

// Fills StageData[CurrentStage] (growing the array) from one Stages row, whose Fuel is already
// without its multiplicity; reports each rejected text as name + message through SetSetupError,
// adds to the vehicle totals and increases CurrentStage by 1.
void CheckStageParams(const std::string &name, bool enabled, const LaunchStageRow &row);
// The derived pass for one element: pending fractions, cumulative areas and lengths, burn rates.
void UpdateStageDerived(StageRecord &stage, double referenceLength);
// The whole stage build from Launch: payload, hover, stage instances, derived pass, abort
// values, and SetCurrentStage for the first stage.
void BuildStages();
// With advance: CurrentStage - 1 and StageNumber + 1. Then copies the current element into the
// current-stage variables; with initialise also Mass, Throttle and ThrustCurveIndex.
void SetCurrentStage(bool advance, bool initialise);
// The display list of the current element's model; also stored in VehicleModelList.
int32_t GetStageModel();
// With reset empties the list (entry 0 only); otherwise appends the vehicle's current state.
// Either way the entry at ReleasedObjectCount takes the vehicle's state relative to the Earth.
void AddReleasedObject(bool reset);
// Clears the flight statistics (exposures, extremes, delta-v and loss sums, total impulse).
void ClearStatistics();
// Stages panel button: writes stage mass percentages (into the mission fields) so that the
// stage masses form a geometric series.
void CalcStages();
// The ratio r of that series: just below the root of payload * (1 + r + ... + r^n) = total,
// found digit by digit from the largest power of ten below it.
double StageMassRatio(double total, double payload, int n);
// The Fuel text split into the propellant or engine name and the multiplicity: only a final
// "x" followed by a number counts ("APCPx3" is 3 of "APCP"; "Xenox" is 1 of "Xenox").
void SplitFuelText(const std::string &fuel, std::string &name, double &multiplicity);

} // namespace tarvo
