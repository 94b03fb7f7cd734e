#include "engine/launch_time.h"

#include "common/calendar.h"
#include "engine/launch_fields.h"
#include "engine/launch_parse.h"
#include "engine/reset.h"
#include "state/simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

std::function<void()> LaunchTimeReset = ResetSimulationFull;

double FieldsLaunchTime() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int32_t flag = 0;
    const double day = Safe(ParseDate, MissionFields.Text("Date"), false, 0, flag);
    if (flag || !std::isfinite(day))
        return nan;
    flag = 0;
    const double time = Safe(ParseTimeOfDay, MissionFields.Text("Time"), false, flag);
    if (flag || !std::isfinite(time))
        return nan;
    return day + time;
}

void SetLaunchTime(double value, bool relative, bool reset, bool tenths) {
    if (MissionFields.Empty())
        MissionFields = DefaultMissionFields();
    double t = relative ? FieldsLaunchTime() + value : value;
    if (!std::isfinite(t))
        return;
    t = std::clamp(t, FirstLaunchTime, LastLaunchTime);
    // Without tenths the time field shows whole seconds; the instant follows what it shows, so
    // that relative steps add up exactly.
    if (!tenths)
        t = std::floor(t);
    MissionFields.SetText("Date", FormatDateISO(t));
    MissionFields.SetText("Time", FormatTimeOfDay(t, tenths));
    Launch.Date = MissionFields.Text("Date");
    Launch.Time = MissionFields.Text("Time");
    if (reset && RunState == 0 && SimTime == 0 && LaunchTimeReset)
        LaunchTimeReset();
}

} // namespace tarvo
