// The solid motor of the burn editor as one record of SI values, read from the editor's field
// texts (BurnFields, startup/burn_presets.h) at the start of every run and checked in a fixed
// order. Nothing is cached between runs; the fields are never changed here.
//
// Sizes may be given relative to one another: Chamber and Diameter as a ratio of the propellant
// length, Length as a ratio of the chamber length, the core as a ratio of the segment length or
// the propellant diameter, fins of the propellant radius, the wall of the chamber diameter; or
// Chamber, Length and Diameter as a volume or a propellant mass, from which the missing length
// or diameter is worked out. Texts that leave the sizes undetermined are refused.
#pragma once

#include "motors/grain_geometry.h"

#include <cstdint>
#include <string>

namespace tarvo {

// All Doubles in SI units (m, m², m³, kg, Pa, K, m/s) unless said otherwise.
struct BurnMotorRecord {
    // ---- Read from the fields.
    int16_t GrainClass = 0; // 0 "Core Burner", 1 "End Burner", 2 "Star Burner"
    std::string ClassText;
    double Efficiency = 0;       // nozzle efficiency, multiplies the exhaust velocity
    double ExternalPressure = 0; // never below 1e-15
    double BurstPressure = 0;    // largest pressure above ExternalPressure; 1e308 unlimited
    double BurnoutPressure = 0;  // absolute end-of-thrust pressure
    double Kmix = 0;             // ratio of specific heats in the chamber
    double K2ph = 0;             // ... of the two-phase nozzle flow; Kmix when not given
    double MolarMass = 0;        // g/mol
    double ChamberTemperature = 0;
    double PropellantDensity = 0;
    double BurnRate = 0;     // m/s at 1 atm; 0.001 with a burn-rate table
    double BurnExponent = 0; // 0 with a burn-rate table
    int32_t SegmentCount = 0;
    double ChamberLength = 0;
    double PropellantLength = 0;
    double ChamberDiameter = 0;
    double CoreLength = 0; // of one segment
    double CoreDiameter = 0;
    int32_t FinCount = 0; // 0 unless a star
    double FinDepth = 0;
    double FinWidth = 0;
    double WallThickness = 0;
    int16_t Exposed = 1; // burning ends of each segment: 0 "None", 1 "Nozzle", 2 "Both"

    // ---- Derived.
    double SegmentLength = 0;
    double PropellantDiameter = 0; // the grain fills the chamber's bore
    double CaseDiameter = 0;
    double WebThickness = 0;
    double PropellantVolume = 0;
    double ChamberVolume = 0;
    double FreeVolume = 0; // gas volume at ignition
    double VolumetricLoading = 0;
    double PropellantMass = 0;
    double DryMass = 0;
    double TotalMass = 0;
    double BurnArea = 0; // burning surface at ignition
    double ThroatArea = 0;
    double ThroatDiameter = 0;
    double BurnToThroatRatio = 0;
    double ExitArea = 0;
    double ExitDiameter = 0;
    // At least 1; 0 for ideal expansion (empty exit), ExitArea then the throat's until a run
    // sets the time-averaged ratio.
    double ExpansionRatio = 0;
};

// The motor of the last ReadMotor (and of the last run's averaged ideal nozzle).
extern BurnMotorRecord BurnMotor;

// The burn window's flags that the headless operations share.
struct BurnWindowFlags {
    // True while Burn.Update runs (from the simulation's step loop on); a call meanwhile
    // returns at once.
    bool Busy = false;
    // The message of the last failed run, "" after a success (or an arithmetic fault).
    std::string ErrorText;
};
extern BurnWindowFlags BurnWindow;

// Fills BurnMotor from BurnFields. True when every check passed; otherwise false with
// BurnWindow.ErrorText set to the first failed check's message ("Core diameter out of range"
// …), or left as it was for an arithmetic fault (a division by zero, an overflow, a root of a
// negative number in the size resolution). A burn rate that names a table loads it
// (BurnLoadCurve); a law clears the table.
bool ReadMotor();

// The grain of a motor that ReadMotor accepted.
GrainShape MotorGrain(const BurnMotorRecord &motor);

} // namespace tarvo
