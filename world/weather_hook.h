// What the environment update and the atmosphere loader need of the weather model: two entry
// points that the weather model fills in at start-up. While they are empty there is no model,
// and the air comes from the atmosphere tables.
#pragma once

#include "common/hook_entries.h"

namespace tarvo {

// How a weather sample at the vehicle came out.
enum class WeatherSampleResult {
    NoGrid,      // no model loaded: the table gives the air, the wind values stay as they were
    TableNoWind, // above the grid's top altitude step (Low): the table gives the air, winds 0
    Sampled,     // the sample holds the model's air
};

// The model's air at the vehicle: Pa, K, %, kg/kg, m/s (vertical upward).
struct WeatherAtVehicle {
    double Pressure = 0, Temperature = 0, Humidity = 0, CloudWater = 0;
    double WindEast = 0, WindNorth = 0, WindVertical = 0;
};

struct WeatherLink {
    // Samples the loaded model with the quality mode (1 Low, 2 Med, other non-zero High) at
    // latitude and longitude (radians, over the rotating Earth) and altitude (m). Must not
    // allocate: the environment update calls it after every step.
    WeatherSampleResult (*SampleAtVehicle)(int mode, double latitude, double longitude,
                                           double altitude, WeatherAtVehicle &sample) = nullptr;
    // The last step of the atmosphere loader: loads the gridded model when the atmospheric model
    // setting or the scene's atmosphere layers use it.
    void (*LoadIfInUse)() = nullptr;
};

extern WeatherLink WeatherModelLink;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const WeatherLink &t);

} // namespace tarvo
