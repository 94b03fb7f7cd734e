// Onboard camera sensors (Sensors.lst) and their lenses (Lenses.lst) in the Sensors folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct SensorRecord {
    std::string Name;
    double Format = 0;      // optical format, inches
    double FieldOfView = 0; // degrees, with the sensor's own lens
    int32_t Width = 0;      // pixels
    int32_t Height = 0;
    std::string Rest; // the rest of the line
};

struct LensRecord {
    std::string Name;
    double Format = 0;      // inches; only for a sensor of the same format
    double FocalLength = 0; // mm
    double FNumber = 0;
    double FieldOfView = 0; // degrees
    double FieldOfView2 = 0;
    std::string Rest;
};

extern std::vector<SensorRecord> Sensors;
extern int32_t SensorCount;
extern int32_t CurrentSensor;
extern std::vector<LensRecord> Lenses;
extern int32_t LensCount;

extern const char *const BuiltInSensor;
extern const char *const BuiltInLens;

void LoadSensors(bool redraw);
void LoadLenses(bool redraw);

// The field of view of the Options list "Lens" entry (0 "Default": the current sensor's own).
// False, fov untouched, when the lens's format differs from the current sensor's or the entry
// does not exist.
bool LensFieldOfView(int32_t entry, double &fov);

} // namespace tarvo
