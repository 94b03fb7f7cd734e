// The launch date and time as the Setup panel's Date and Time fields hold them.
#pragma once

#include <functional>

namespace tarvo {

// Earliest and latest launch instants, seconds since J2000: 0100-01-01 00:00:00 and
// 9999-12-31 23:59:59.
inline constexpr double FirstLaunchTime = -59958187200;
inline constexpr double LastLaunchTime = 252455572799;

// Sets the launch instant (seconds since J2000), or with relative adds value to the one the
// fields hold. The result is kept within FirstLaunchTime .. LastLaunchTime and written as Date
// "YYYY-MM-DD" and Time "hh:mm:ss" ("hh:mm:ss.t" with tenths). A value that is not finite,
// or fields that do not read as a date, leave the fields as they are. With reset and the
// simulation stopped at time 0, the simulation is re-initialised (the full reset).
void SetLaunchTime(double value, bool relative, bool reset, bool tenths);
// The re-initialisation SetLaunchTime runs: ResetSimulationFull; tests put a recorder here.
extern std::function<void()> LaunchTimeReset;

// The instant the fields hold, NaN when they do not read as a date and time.
double FieldsLaunchTime();

} // namespace tarvo
