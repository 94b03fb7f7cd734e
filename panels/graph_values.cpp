/*
 * Builds the text of one flight sample or one track point for the legend and the copy. Each array
 * position has a fixed meaning that callers rely on, so reordering the entries changes what a row
 * shows. Almost every entry is formatted on its own through Try, so one value that cannot be
 * formatted leaves its own place blank and the rest intact.
 */
#include "panels/graph_values.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "state/paths.h"
#include "state/tracks.h"

#include <functional>

namespace tarvo {

namespace {

// The text is assigned only once the formatter has returned, so an error leaves it empty rather
// than half written.
std::string Try(const std::function<std::string()> &format) {
    std::string text;
    SkipOnError([&] { text = format(); });
    return text;
}

} // namespace

// Thrust appears twice: alone as a force, then together with the mass as an acceleration. The
// other FormatGForce calls pass 0 for the mass because their values are accelerations already.
std::array<std::string, 13> GraphFlightValues(const GraphSample &s, int32_t second) {
    return {
        Try([&] { return FormatDurationClock(second, false, true, false); }),
        Try([&] { return FormatSpeed(s.Speed, "000.000"); }),
        Try([&] { return FormatMachOrSpeed(s.Airspeed, "0.000"); }),
        Try([&] { return FormatLength(s.Altitude, "000.000", false); }),
        Try([&] { return FormatMass(s.Mass, "000.000"); }),
        Try([&] { return FormatGForce(s.Gravity, 0, "0.000000"); }),
        Try([&] { return FormatForce(s.Thrust, "000.000"); }),
        Try([&] { return FormatGForce(s.Thrust, s.Mass, "0.000000"); }),
        Try([&] { return FormatGForce(s.Acceleration, 0, "0.000000"); }),
        Try([&] { return FormatGForce(s.Drag, 0, "0.000000"); }),
        Try([&] { return FormatTemperature(s.Temperature, "0.00"); }),
        std::to_string(s.Stations),
        std::to_string(s.Airspaces),
    };
}

// Elapsed time is the difference to t0: a point at 1060 with t0 at 1000 shows 60 seconds. Unit
// suffixes are added inside the lambdas, so a failed value gives "" and not a lone "/s".
std::array<std::string, 12> GraphTrackValues(const TrackPoint &p, double t0) {
    return {
        Try([&] { return FormatTimeOfDay(p.Time, false); }),
        Try([&] { return FormatClock(p.Time - t0, false); }),
        Try([&] { return FormatLatitude(p.Latitude, "0.000000", Degrees); }),
        Try([&] { return FormatLongitude(p.Longitude, "0.000000", Degrees); }),
        Try([&] { return FormatLength(p.Altitude, "0.000", false); }),
        Try([&] { return FormatMachOrSpeed(p.HorizontalSpeed, "0.000"); }),
        Try([&] { return FormatLength(p.VerticalSpeed, "0.000", false) + "/s"; }),
        Try([&] { return FormatMassDensity(p.Density, "0.000"); }),
        Try([&] { return FormatPressure(p.Pressure, "0.000"); }),
        Try([&] { return FormatTemperature(p.Temperature, "0.00"); }),
        Try([&] { return FormatNumber(p.RelativeHumidity, "0.00") + "%"; }),
        Try([&] { return FormatMass(p.CloudWater, "0.000") + (EnglishUnits ? "/lb" : "/kg"); }),
    };
}

} // namespace tarvo
