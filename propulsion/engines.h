// Engines (*.eng) and normalised thrust curves (*.cur) of the engines folder.
//
// Both file kinds are RASP engine texts: comment lines starting ";", a header line of seven
// blank-separated words (name, diameter mm, length mm, delays, propellant kg, total kg, maker),
// then data lines "time thrust" in seconds and newtons, in ascending time. The data end at the
// first empty line, comment line or the end of the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One point of a thrust curve: time since ignition (s; a fraction of the burn for a normalised
// curve) and thrust (N; for a normalised curve thrust over the curve's total impulse).
struct ThrustPoint {
    double Time = 0;
    double Thrust = 0;
};

struct EngineRecord {
    std::string Name;                // file name without extension
    double Diameter = 0;             // m
    double Length = 0;               // m
    double VacuumThrust = 0;         // N, 1.18 x SeaLevelThrust
    double SeaLevelThrust = 0;       // N, total impulse / burn time
    double VacuumIsp = 0;            // s, 1.18 x SeaLevelIsp
    double SeaLevelIsp = 0;          // s
    double TotalMass = 0;            // kg
    double EmptyMass = 0;            // kg
    double MassFlow = 0;             // kg/s
    std::vector<ThrustPoint> Points; // point 0 is (0, 0)
    int32_t PointCount = 0;
};

// Loaded engines, in file-name order; EngineCount valid entries.
extern std::vector<EngineRecord> EngineList;
extern int32_t EngineCount;
// Loaded normalised curves, in file-name order, or the built-in curve alone.
extern std::vector<EngineRecord> ThrustCurves;

// The text of the built-in curve "Finocyl 5-Star", used only when no ".cur" file parses.
const std::string &BuiltInCurveText();

// Parses an engine or curve text into record. fileName is relative to the engines folder and
// carries its extension; an empty text is first read from that file. With normalise the thrusts
// are divided by the total impulse. False, and record untouched, when there is no header or the
// data cannot make a curve: a data line whose time or thrust is not a number, times that go
// backwards, no data line, a burn time of 0, or (normalising) a total impulse of 0; problem then
// says what was refused ("" for a text without a header, which is skipped silently).
bool ParseEngineFile(EngineRecord &record, const std::string &fileName, std::string &text,
                     bool normalise, std::string &problem);
bool ParseEngineFile(EngineRecord &record, const std::string &fileName, std::string &text,
                     bool normalise);

// Rebuild EngineList from the "*.eng" files and ThrustCurves from the "*.cur" files of the
// engines folder, in file-name order. A refused file gets no entry and the first refusal is shown
// on the status note; update refreshes the windows and resets the simulation when it is idle.
void LoadEngines(bool showStatus, bool update);
void LoadThrustCurves(bool showStatus, bool update);

// A full copy of the engine of exactly that name; false and record untouched when none.
bool GetEngine(EngineRecord &record, const std::string &name);
// Copies the named curve's Name, Points and PointCount into record (the other fields stay) and
// multiplies times by timeScale and thrusts by thrustScale. False when no curve has that name.
bool GetThrustCurve(EngineRecord &record, const std::string &name, double timeScale,
                    double thrustScale);

} // namespace tarvo
