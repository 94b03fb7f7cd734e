// The launch date and time as the Setup panel's Date and Time fields hold them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// Earliest and latest launch instants, seconds since J2000: 0100-01-01 00:00:00 and
// 9999-12-31 23:59:59.
inline constexpr double FirstLaunchTime = -59958187200;
inline constexpr double LastLaunchTime = 252455572799;

// Sets the launch instant (seconds since J2000), or with relative adds value to the one the
// fields hold. The result is kept within FirstLaunchTime .. LastLaunchTime and written as Date
// "YYYY-MM-DD" and Time "hh:mm:ss" ("hh:mm:ss.t" with tenths). A value that is not finite,
// or fields that do not read as a date, leave the fields as they are. With reset and the
// simulation stopped at time 0, the simulation is re-initialised (LaunchTimeFlags).
void SetLaunchTime(double value, bool relative, bool reset, bool tenths);

// The re-initialisations of the launch setters, as ResetSimulation's nine flags: the launch
// time and site keep the overview text and the stage build; the date texts also leave the
// Data and Graph windows.
using LaunchResetFlags = std::array<int16_t, 9>;
inline constexpr LaunchResetFlags LaunchTimeFlags{0, 0, -1, -1, -1, -1, -1, -1, -1};
inline constexpr LaunchResetFlags LaunchDateTextFlags{0, 0, -1, -1, -1, -1, -1, 0, 0};
// ResetSimulation with the flags.
void ResetWithFlags(const LaunchResetFlags &flags);
// The re-initialisation the setters run: ResetWithFlags; tests put a recorder here.
extern std::function<void(const LaunchResetFlags &)> LaunchTimeReset;

// Writes non-empty texts to Date and Time as they are; with reset, at time 0 while stopped,
// re-initialises (LaunchDateTextFlags).
void SetLaunchDateText(const std::string &date, const std::string &time, bool reset);

// Writes the launch site (radians north and east, metres). relative adds lat and lon to the
// site the Lat and Lon texts hold and leaves Alt alone. The latitude is clamped to the poles,
// the longitude brought once into -π … π, and both written back into lat and lon as used. The
// texts follow pattern and Degrees; without relative an altitude of 0 empties Alt (the
// terrain), else it is whole feet ("4050ft") with EnglishUnits or whole metres ("377m"). With
// reset, at time 0 while stopped, re-initialises (LaunchTimeFlags). A site that is not finite
// (texts that do not read as angles) writes nothing.
void SetSetupPosition(double &lat, double &lon, double &alt, bool relative, bool reset,
                      const std::string &pattern);

// The instant the fields hold, NaN when they do not read as a date and time.
double FieldsLaunchTime();

} // namespace tarvo
