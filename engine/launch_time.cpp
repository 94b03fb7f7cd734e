/*
 * Reads and writes the launch instant and launch site held as texts in the mission fields. The
 * setters fill an empty model first, write the texts, and then re-initialise through
 * LaunchTimeReset if the caller asks and the simulation stands stopped at time 0. Relative changes
 * are worked out from the texts themselves, so unreadable texts turn into NaN and stop the write.
 */
#include "engine/launch_time.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/reset.h"
#include "state/simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

void ResetWithFlags(const LaunchResetFlags &f) {
    ResetSimulation(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

std::function<void(const LaunchResetFlags &)> LaunchTimeReset = ResetWithFlags;

namespace {

// Once time has moved on or the simulation runs, the texts change but nothing is re-initialised;
// an empty LaunchTimeReset is skipped too.
void ResetIfAtStart(bool reset, const LaunchResetFlags &flags) {
    if (reset && RunState == 0 && SimTime == 0 && LaunchTimeReset)
        LaunchTimeReset(flags);
}

void EnsureFields() {
    if (MissionFields.Empty()) {
        MissionFields = DefaultMissionFields();
        NotifyFieldsReplaced();
    }
}

} // namespace

double FieldsLaunchTime() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int32_t flag = 0;
    const double day = Safe(ParseDate, MissionFields.Text("Date"), false, 0, flag);
    // Safe turns a raised error into NaN, which need not come with a flag, so both are tested.
    if (flag || !std::isfinite(day))
        return nan;
    flag = 0;
    const double time = Safe(ParseTimeOfDay, MissionFields.Text("Time"), false, flag);
    if (flag || !std::isfinite(time))
        return nan;
    return day + time;
}

void SetLaunchTime(double value, bool relative, bool reset, bool tenths) {
    EnsureFields();
    double t = relative ? FieldsLaunchTime() + value : value;
    if (!std::isfinite(t))
        return;
    // Both bounds are whole seconds, so the rounding below cannot leave the range. It goes down
    // before J2000 as well: -0.5 becomes -1.
    t = std::clamp(t, FirstLaunchTime, LastLaunchTime);
    // Without tenths the time field shows whole seconds; the instant follows what it shows, so
    // that relative steps add up exactly.
    if (!tenths)
        t = std::floor(t);
    MissionFields.SetText("Date", FormatDateISO(t));
    MissionFields.SetText("Time", FormatTimeOfDay(t, tenths));
    // Launch is brought into step here because without a reset no StoreSetup follows to copy the
    // two texts.
    Launch.Date = MissionFields.Text("Date");
    Launch.Time = MissionFields.Text("Time");
    ResetIfAtStart(reset, LaunchTimeFlags);
}

// The texts are not parsed here, and Launch keeps its old Date and Time until the next store.
void SetLaunchDateText(const std::string &date, const std::string &time, bool reset) {
    EnsureFields();
    if (!date.empty())
        MissionFields.SetText("Date", date);
    if (!time.empty())
        MissionFields.SetText("Time", time);
    ResetIfAtStart(reset, LaunchDateTextFlags);
}

void SetSetupPosition(double &lat, double &lon, double &alt, bool relative, bool reset,
                      const std::string &pattern) {
    constexpr double halfPi = 1.5707963267949, pi = 3.14159265358979, turn = 6.28318530717959;
    EnsureFields();
    // Works on copies, so a site that is refused leaves the caller's variables unchanged.
    double la = lat, lo = lon;
    if (relative) {
        // A typed text too large for a number gives NaN here, and nothing is written.
        la += Safe(ParseAngle, MissionFields.Text("Lat"), false);
        lo += Safe(ParseAngle, MissionFields.Text("Lon"), false);
    }
    if (!std::isfinite(la) || !std::isfinite(lo))
        return;
    la = std::clamp(la, -halfPi, halfPi);
    // One turn is enough for the sum of two longitudes that each lie within -π to π: 3.5 becomes
    // about -2.783.
    if (lo > pi)
        lo -= turn;
    else if (lo < -pi)
        lo += turn;
    lat = la, lon = lo;
    MissionFields.SetText("Lat", FormatLatitude(la, pattern, Degrees));
    MissionFields.SetText("Lon", FormatLongitude(lo, pattern, Degrees));
    // A relative move or an altitude that is not finite keeps the Alt text. With EnglishUnits
    // 1234.44 metres are written as "4050ft".
    if (!relative && std::isfinite(alt)) {
        if (alt == 0)
            MissionFields.SetText("Alt", "");
        else if (EnglishUnits)
            MissionFields.SetText("Alt", FormatNumber(alt / 0.3048, "0") + "ft");
        else
            MissionFields.SetText("Alt", FormatNumber(alt, "0") + "m");
    }
    ResetIfAtStart(reset, LaunchTimeFlags);
}

} // namespace tarvo
