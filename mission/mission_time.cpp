/*
 * Turns the Mission field's text into MissionDuration and works out the text that a drag leaves in
 * the field. SpinMissionText changes no state; storing its result is up to the caller.
 */
#include "mission/mission_time.h"

#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "engine/launch_parse.h"
#include "state/simulation.h"

#include <cmath>
#include <utility>

namespace tarvo {

void SetMissionTime(const std::string &text) {
    // A period beyond a double leaves the duration as it was.
    const double period = text.empty() ? 216000 : Safe(ParsePeriod, text);
    if (std::isfinite(period))
        MissionDuration = period;
    if (RunState == 0)
        CallFrontend(EngineFrontend.RedrawViews, -2);
}

std::string SpinMissionText(const std::string &text, int button, int shift, double dy) {
    if (button != 1)
        return text;
    const std::string t = text.empty() ? "2.5d" : text;
    const bool shiftHeld = (shift & 1) != 0, ctrlHeld = (shift & 2) != 0;
    const double divisor = shiftHeld ? 1000 : ctrlHeld ? 100 : 10;
    const char *pattern = shiftHeld ? "0.000" : ctrlHeld ? "0.00" : "0.0";
    std::string unit = "s";
    double seconds = 1;
    // Longest unit first, so the first letter found is the largest unit in the text and the loop
    // can stop there.
    for (const auto &[u, length] : {std::pair{"y", 31536000.0}, std::pair{"d", 86400.0},
                                    std::pair{"h", 3600.0}, std::pair{"m", 60.0}})
        if (t.find(u) != std::string::npos) {
            unit = u;
            seconds = length;
            break;
        }
    // A text of several fields ("1d 2h") moves on from its whole length in the unit kept.
    const double start =
        PeriodFieldCount(t) > 1 ? Safe(ParsePeriod, t) / seconds : Safe(LeadingNumberBeforeUnit, t);
    // An upward move has a negative dy and raises the value: "2.5d" with dy = -3 and no keys gives
    // 2.5 + 0.3, so "2.8d".
    const double v = start - dy / divisor;
    // Returns the text as it was given, not the "2.5d" put in for an empty one.
    if (!std::isfinite(v))
        return text;
    return FormatNumber(v, pattern) + unit;
}

} // namespace tarvo
