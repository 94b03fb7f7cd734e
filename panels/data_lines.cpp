/*
 * Builds the text lines of the Data panel in three layouts: wide with one line for a row, compact
 * with three lines, and large with one value on a line. A line is a list of pieces, each a stop
 * and a text. Rows are numbered from 1, and that number ties together captions, labels, selection
 * bits and the cases below. PairOf makes the rows that are just two values, for the wide and the
 * large layout alike. An empty text means that a value could not be formatted, "-" that it does
 * not apply at the moment.
 */
#include "panels/data_lines.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "panels/data_format.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

namespace tarvo {

namespace {

using S = DataStop;

// Indexed by row - 1. A row put in the middle shifts all later ones, so kLabels, the cases of
// PairOf and DataWideLine, the rows named in DataLargeLines and the bits in DataRowSelected must
// move with it.
const char *const kCaptions[DataRowTotal] = {
    "Stage", "Time", "Date", "Earth speed", "Target speed", "Vertical speed", "Orbital speed",
    "Escape speed", "Orbital apsis", "Orbital period", "Orbital angles", "Earth altitude",
    "Target altitude", "Earth gravity", "Target gravity", "Total acceleration",
    "Inertial acceleration", "Air drag", "Air lift", "Angles", "Magnetic field", "Air pressure",
    "Air temperature", "Air speed", "Burn rate", "Thrust", "Mass", "Speed range",
    "Earth altitude range", "Moon altitude range", "Max G force", "Impulse",
    "Thrust and drag delta-V", "Gravity and lift delta-V", "Accel / Decel time",
    "Proximity probability", "Coordinates", "Altitude", "Ground altitude", "Camera"};

// In the same order as kCaptions. The first three are empty because those wide lines begin with
// their value.
const char *const kLabels[DataRowTotal] = {
    "", "", "", "Speed E", "Speed T", "Speed V", "Orbit", "Escape", "Apsis", "Period",
    "Angles", "Altitude E", "Altitude T", "Gravity E", "Gravity T", "Accel", "Inertial",
    "Drag", "Lift", "Pitch", "Magnetic", "Air", "Temp", "Speed", "Burn", "Thrust", "Mass",
    "Range SE", "Range HE", "Range HM", "Max G", "Impulse", "Delta V", "Delta V G",
    "Time A/D", "Proximity", "Lat Lon", "Alt", "Ground", "Camera"};

// Note the sense: 0 is the setting that turns the flag on. It goes to FormatLength with the
// altitude and the ground height, not with distances.
bool Geoid() { return GeoidAltitude == 0; }

// This and the wrappers down to Prob bind one formatter to Shown each, so a NaN, an infinity or a
// formatter that throws costs one value and not the line.
std::string Spd(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatSpeed(y, p); });
}
std::string Len(double x, const char *p, bool geoid = false) {
    return Shown(x, [&](double y) { return FormatLength(y, p, geoid); });
}
// The value is already an acceleration, so 0 stands where the thrust lines, which start from a
// force, pass the vehicle's mass.
std::string Gee(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatGForce(y, 0, p); });
}
std::string Acc(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatAcceleration(y, p); });
}
std::string Ang(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatAngle(y, p, false); });
}
// The only wrapper that drops the sign of a zero: -0.000001 under "0.000%" is -0.0001 %, which
// rounds to zero and shows without the minus.
std::string Num(double x, const char *p) {
    return Unsigned0(Shown(x, [&](double y) { return FormatNumber(y, p); }));
}
std::string Kg(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatMass(y, p); });
}
std::string Force(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatForce(y, p); });
}
std::string Temp(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatTemperature(y, p); });
}
// Callers pass a control force; half of StageLength goes along as the formatter's third value.
std::string Moment(double x, const char *p) {
    return Shown(x, [&](double y) { return FormatMagneticMoment(y, p, StageLength / 2); });
}
std::string Minutes(double x) {
    return Shown(x, [](double y) { return FormatMinutes(y); });
}
std::string Date(double x, bool weekday) {
    return Shown(x, [&](double y) { return FormatDateTimeLong(y, weekday, true); });
}
std::string Elapsed(double x) {
    return Shown(x, [](double y) { return FormatDuration(y, false, true); });
}
std::string Prob(double hits) {
    return Shown(hits, [](double y) { return FormatProbability(y, SimTime, true, true, " : "); });
}
// An empty value stays empty, so no bare "/s" or "%" is left standing.
std::string Suffixed(const std::string &s, const char *suffix) {
    return s.empty() ? s : s + suffix;
}
// s is built before the call even when it is not shown, so its expression must not throw for a
// value that does not apply; Shown sees to that.
std::string Dash(bool shown, const std::string &s) { return shown ? s : "-"; }
// Limits the fractions shown as percentages: 9.5 appears as 950 %, while 10 and above give "-". A
// NaN or an infinity fails the test too and so gives "-" instead of an empty text.
bool Small(double x) { return std::fabs(x) < 10; }
bool Magnetic() { return ReferenceBody == CodeEarth || ReferenceBody == CodeMoon; }
// Both must hold: terrain mode 2, and a distance below one diameter of the body.
bool Ground(const BodyRecord &b) { return TerrainMode == 2 && b.Distance < b.Diameter; }

// Shared by the compact and the large layout. The "s x" is added outside Shown, so it stays even
// if the time step cannot be formatted.
std::string StepLine(const DataValues &v, const char *rate) {
    return Shown(TimeStep, [](double y) { return FormatPrefixed(y, "0"); }) + "s x" + v.speedText + " " + Num(v.frameRate, rate);
}

// The two values of the rows with a label and two tabbed values.
struct Pair {
    std::string first, second;
};
// Returns the two texts of a row; rows with a layout of their own are not handled here and give
// two empty texts. t supplies the target rows, b the vertical speed and the ground test.
Pair PairOf(int32_t row, const DataValues &v, BodyRecord &b, BodyRecord &t) {
    switch (row) {
    // A surface speed of 0 or less, or a NaN, gives "-" in the second place; row 5 follows the
    // same rule.
    case 4: return {Spd(Earth.RelSpeed, "000.000"),
                    Dash(Earth.SurfSpeed > 0, Shown(Earth.SurfSpeed, [](double y) {
                             return FormatMachOrSpeed(y, "0.000");
                         }))};
    case 5: return {Spd(t.RelSpeed, "000.000"), Dash(t.SurfSpeed > 0, Spd(t.SurfSpeed, "000.000"))};
    case 6: return {Spd(b.RadialSpeed, "000.000"),
                    Dash(Small(v.gravityRatio), Num(v.gravityRatio, "0.000%"))};
    case 7: return {Spd(v.vo, "000.000"), Dash(Small(v.voFraction), Num(v.voFraction, "0.000%"))};
    case 8: return {Spd(v.ve, "000.000"), Dash(Small(v.veFraction), Num(v.veFraction, "0.000%"))};
    case 12: return {Len(Earth.Altitude, "000.000"), Len(Earth.Distance, "000.000")};
    case 13: return {Len(t.Altitude, "000.000"), Len(t.Distance, "000.000")};
    // Rows 14 to 19 and 31 show one acceleration twice, in g and in the acceleration unit, so both
    // places must be given the same variable.
    case 14: return {Gee(Earth.Gravity, "0.000000"), Acc(Earth.Gravity, "000.000")};
    case 15: return {Gee(t.Gravity, "0.000000"), Acc(t.Gravity, "000.000")};
    case 16: return {Gee(ShipAcceleration, "0.000000"), Acc(ShipAcceleration, "000.000")};
    case 17: return {Gee(InertialAcceleration, "0.000000"), Acc(InertialAcceleration, "000.000")};
    case 18: return {Gee(DragAcceleration, "0.000000"), Acc(DragAcceleration, "000.000")};
    case 19: return {Gee(LiftAcceleration, "0.000000"), Acc(LiftAcceleration, "000.000")};
    // Without air both places show "-", not zeros.
    case 22: return {Dash(v.air, Shown(AirDensity, [](double y) {
                              return FormatMassDensity(y, "000.00");
                          })),
                     Dash(v.air, Shown(AirPressure, [](double y) {
                              return FormatPressure(y, "000.00");
                          }))};
    // The vertical wind goes through the length formatter, so the "/s" is added by hand; the total
    // wind uses the speed formatter and needs none.
    case 24: return {Dash(v.weather, Suffixed(Len(WindVertical, "000.000"), "/s")),
                     Dash(v.weather, Shown(WindSpeed, [](double y) {
                              return FormatMachOrSpeed(y, "0.000");
                          }))};
    case 28: return {Spd(MinSpeedEarth, "000.000"), Spd(MaxSpeedEarth, "000.000")};
    case 29: return {Len(MinAltitudeEarth, "000.000"), Len(MaxAltitudeEarth, "000.000")};
    case 30: return {Len(MinAltitudeMoon, "000.000"), Len(MaxAltitudeMoon, "000.000")};
    case 31: return {Gee(MaxAcceleration, "0.000000"), Acc(MaxAcceleration, "000.000")};
    case 33: return {Spd(DeltaVTotal, "000.000"), Spd(v.deltaV2, "000.000")};
    case 34: return {Spd(GravityLoss, "000.000"), Spd(LiftGain, "000.000")};
    case 35: return {Minutes(v.accelTime), Minutes(v.decelTime)};
    // Satellites come first, asteroids second, and each is hidden by its own alert switch alone.
    case 36: return {Dash(SatelliteAlert != 0, Prob(SatelliteExposure)),
                     Dash(AsteroidAlert != 0, Prob(AsteroidExposure))};
    case 37: return {Shown(v.latitude, [](double y) {
                         return FormatLatitude(y, "00.000000", Degrees);
                     }),
                     Shown(v.longitude, [](double y) {
                         return FormatLongitude(y, "000.000000", Degrees);
                     })};
    case 38: return {Len(v.altitude, "000.000", Geoid()), Len(MainView.Distance, "0.000")};
    // The first value is the height above the terrain: altitude 5000 over ground at 1200 gives
    // 3800. Being a difference of two heights it takes no geoid flag, while the ground height
    // itself does.
    case 39: return {Dash(Ground(b), Len(v.altitude - GroundHeight, "000.000")),
                     Dash(Ground(b), Len(GroundHeight, "000.000", Geoid()))};
    default: return {};
    }
}

// An empty part keeps its separators: "a", "", "c" joined by two blanks gives "a", four blanks and
// "c".
std::string Join(std::initializer_list<std::string> parts, const char *sep) {
    std::string out;
    bool first = true;
    for (const std::string &p : parts) {
        if (!first)
            out += sep;
        out += p;
        first = false;
    }
    return out;
}

} // namespace

// Two words hold the selection: rows 1 to 21 are bits 0 to 20 of tools, rows 22 to 40 bits 0 to 18
// of toolsExt. The range test comes first because a row below 1 would shift by a negative count.
bool DataRowSelected(int32_t row, int32_t tools, int32_t toolsExt) {
    if (row < 1 || row > DataRowTotal)
        return false;
    return row <= 21 ? (tools >> (row - 1)) & 1 : (toolsExt >> (row - 22)) & 1;
}

// Any row outside the table gives an empty text, never a null pointer; DataRowLabel does the same.
const char *DataRowCaption(int32_t row) {
    return row >= 1 && row <= DataRowTotal ? kCaptions[row - 1] : "";
}

const char *DataRowLabel(int32_t row) {
    return row >= 1 && row <= DataRowTotal ? kLabels[row - 1] : "";
}

// Rows with one value, with more than two or with special spacing have a case of their own; the
// others fall to the default and take their texts from PairOf. An unknown row gives an empty label
// and two empty values.
DataLine DataWideLine(int32_t row, const DataValues &v, BodyRecord &b, BodyRecord &t) {
    const std::string label = DataRowLabel(row);
    switch (row) {
    case 1: {
        // Shows the event name after its first blank: "AB Liftoff" gives "Liftoff". A name without
        // a blank is shown whole.
        const size_t space = EventName.find(' ');
        const std::string rest =
            space == std::string::npos ? EventName : EventName.substr(space + 1);
        return {{S::None, "ST" + std::to_string(v.phase) + "·" + std::to_string(v.stages) +
                              "  " + rest}};
    }
    case 2:
        return {{S::None, Shown(TimeStep, [](double y) { return FormatPrefixed(y, "0"); }) +
                              "s  x" + v.speedText},
                {S::C42, Elapsed(v.elapsed)}};
    case 3:
        // SimTime counts from the launch, so the sum is the current date.
        return {{S::None, Date(LaunchTime + SimTime, true)},
                {S::C77, Num(v.frameRate, "00.0 fps")}};
    case 9:
        // Periapsis, semi-major axis, apoapsis. A negative axis means an open orbit without an
        // apoapsis, so dashes replace the last two; their blanks roughly keep the columns.
        return {{S::None, label},
                {S::C33, Len(v.periapsis, "0.0") + "  " +
                             (v.a >= 0 ? Len(v.a, "0.0") + "  " + Len(v.apoapsis, "0.0")
                                       : "      -          -")}};
    case 10: {
        DataLine line{{S::None, label}, {S::C33, Ang(v.inclination, "00.0º") + "  "}};
        // From an eccentricity of 1000 on, one piece of dashes stands for both the eccentricity
        // and the period.
        if (v.e >= 1000) {
            line.push_back({S::None, "      -          -"});
        } else {
            line.push_back({S::None, Num(v.e, "0.00000")});
            // Without a positive mean motion there is no period to show, but the eccentricity
            // before it remains.
            if (v.meanMotion > 0)
                line.push_back({S::C67, Shown(v.period, [](double y) {
                                    return FormatDurationShort2(y);
                                })});
            else
                line.push_back({S::None, "     -"});
        }
        return line;
    }
    case 11:
        // In order: argument of periapsis, node, mean anomaly, true anomaly.
        return {{S::None, label},
                {S::C33, Join({Ang(v.periapsisArg, "00.0º"), Ang(v.node, "00.0º"),
                               Ang(v.meanAnomaly, "00.0º"), Ang(v.trueAnomaly, "00.0º")},
                              "  ")}};
    case 20:
        // Pitch is shown in every case; the deviation and the control moment need the automatic
        // control, the angle of attack needs air. The padded dashes hold the place of a hidden
        // value so that those after it do not slide left.
        return {{S::None, label},
                {S::C33, Ang(v.pitch, "00.0º") + "  " +
                             (v.automatic ? Ang(v.deviation, "00.0º") : "    -    ") + "  " +
                             (AirDensity > 0 ? Ang(AngleOfAttack, "00.0º") : "  -  ") + "  " +
                             (v.automatic ? Moment(v.controlThrust, "0.00") : "   -")}};
    case 21:
        // The intensity is in nanotesla: 45000 / 1e9 is 0.000045 T, for which FormatPrefixed then
        // chooses the prefix. The inclination is shown with its sign turned round. For bodies
        // other than Earth and Moon three dashes take the places.
        return {{S::None, label},
                {S::C33, Magnetic()
                             ? Num(v.declination, "000.0º") + "   " +
                                   Num(-v.magneticInclination, "00.0º") + "  " +
                                   Suffixed(Shown(v.intensity / 1e9,
                                                  [](double y) { return FormatPrefixed(y, "0.000"); }),
                                            "T")
                             : "-            -            -"}};
    case 23:
        // A dash goes to each of the three stops, so the line keeps its shape without weather.
        if (!v.weather)
            return {{S::None, label}, {S::C33, "-"}, {S::C59, "-"}, {S::C83, "-"}};
        return {{S::None, label},
                {S::C33, Temp(AirTemperature, "0.00")},
                {S::C59, Suffixed(Num(AirHumidity, "0.00"), "%")},
                {S::C83, Ang(v.windDirection, "00.0º")}};
    case 25:
        return {{S::None, label},
                {S::C33, Suffixed(Kg(v.burnRate, "000.00"), "/s")},
                {S::C67, Temp(VehicleTemperature, "0.00")}};
    case 26:
        // The same force twice, as a force and as the g load it gives the current mass, then the
        // throttle.
        return {{S::None, label},
                {S::C33, Force(v.thrustForce, "000.00")},
                {S::C59, Shown(v.thrustForce, [](double y) {
                     return FormatGForce(y, tarvo::Mass, "0.0000");
                 })},
                {S::C83, Num(v.throttle, "0.0%")}};
    case 27:
        return {{S::None, label},
                {S::C33, Kg(tarvo::Mass, "000.00")},
                {S::C59, Kg(v.massUsed, "000.00")},
                {S::C83, Num(v.propellantLeft, "0.0%")}};
    case 32:
        // An impulse is a force times seconds, so the force formatter is used and "·s" added. The
        // two blanks belong to that suffix and vanish with it when the impulse cannot be
        // formatted.
        return {{S::None, label},
                {S::C33, Suffixed(Force(TotalImpulse, "0.0"), "·s  ") +
                             Shown(v.energy, [](double y) {
                                 return FormatSpecificEnergy(y, "0.0");
                             }) +
                             "  " + Moment(MaxControlForce, "0.0")}};
    case 40:
        // Three angles and then the camera's altitude, which is a length; the distance to the
        // camera is in row 38 instead.
        return {{S::None, label},
                {S::C33, Join({Ang(v.cameraYaw, "00.0º"), Ang(v.cameraElevation, "00.0º"),
                               Ang(v.cameraRoll, "00.0º"), Len(v.cameraAltitude, "0.000")},
                              "  ")}};
    default: {
        const Pair p = PairOf(row, v, b, t);
        return {{S::None, label}, {S::C33, p.first}, {S::C67, p.second}};
    }
    }
}

// These lines have no labels and ignore the row selection. The second line shows the date while
// SyncActive is set and the elapsed time otherwise.
std::vector<DataLine> DataCompactLines(const DataValues &v) {
    return {{{S::None, DataEventText(EventName, false)}},
            {{S::None, SyncActive ? Date(LaunchTime + SimTime, true) : Elapsed(v.elapsed)}},
            {{S::None, StepLine(v, "0.0 fps")}}};
}

// A fixed sequence, independent of the selected rows. A second value of the same quantity goes on
// the next line without a label.
std::vector<DataLine> DataLargeLines(const DataValues &v, BodyRecord &b, BodyRecord &t) {
    std::vector<DataLine> out;
    // An empty label adds no piece at all, so the value is then the first piece of its line, still
    // at stop C45.
    auto add = [&](const char *label, const std::string &value) {
        DataLine line;
        if (*label)
            line.push_back({S::None, label});
        line.push_back({S::C45, value});
        out.push_back(std::move(line));
    };
    // Takes both texts of a row from PairOf, so their formats and dashes stay those of the wide
    // layout; only the label is given here.
    auto pair = [&](const char *label, int32_t row) {
        const Pair p = PairOf(row, v, b, t);
        add(label, p.first);
        add("", p.second);
    };
    // The first four lines are pushed directly because their text starts at the left edge and not
    // at the value stop.
    out.push_back({{S::None, DataEventText(EventName, false)}});
    out.push_back({{S::None, Elapsed(v.elapsed)}});
    out.push_back({{S::None, Date(LaunchTime + SimTime, false)}});
    out.push_back({{S::None, StepLine(v, "0.0 fps")}});
    add("Stage", std::to_string(v.phase) + " · " + std::to_string(v.stages));
    pair("Speed E", 4);
    pair("Speed T", 5);
    pair("Speed V", 6);
    pair("Orbit", 7);
    pair("Escape", 8);
    pair("Alt E", 12);
    pair("Alt T", 13);
    pair("Grav E", 14);
    pair("Grav T", 15);
    // Goes from row 16 to 18: the inertial acceleration is not part of this layout.
    pair("Accel", 16);
    pair("Drag", 18);
    pair("Lift", 19);
    add("Pitch", Ang(v.pitch, "00.0º"));
    add("", Dash(AirDensity > 0, Ang(AngleOfAttack, "00.0º")));
    // Not taken from row 22, because density and pressure have three decimals here against two
    // there.
    add("Air", Dash(v.air, Shown(AirDensity, [](double y) {
                        return FormatMassDensity(y, "000.000");
                    })));
    add("", Dash(v.air, Shown(AirPressure, [](double y) { return FormatPressure(y, "000.000"); })));
    // The vehicle's temperature, as in row 25, not the air temperature of row 23.
    add("Temp", Temp(VehicleTemperature, "0.00"));
    // Thrust and mass are written out instead of shared with rows 26 and 27, since this layout has
    // room for more decimals.
    add("Thrust", Force(v.thrustForce, "000.000"));
    add("", Shown(v.thrustForce, [](double y) { return FormatGForce(y, tarvo::Mass, "0.000000"); }));
    add("", Num(v.throttle, "0.00%"));
    add("Mass", Kg(tarvo::Mass, "000.000"));
    add("Fuel", Kg(v.massUsed, "000.000"));
    add("", Suffixed(Kg(v.burnRate, "000.000"), "/s"));
    add("", Num(v.propellantLeft, "0.00%"));
    pair("Max G", 31);
    add("Impulse", Suffixed(Force(TotalImpulse, "000.000"), "·s"));
    add("Energy", Shown(v.energy, [](double y) { return FormatSpecificEnergy(y, "000.000"); }));
    pair("DeltaV", 33);
    add("Accel T", Minutes(v.accelTime));
    add("Decel T", Minutes(v.decelTime));
    // Latitude and longitude carry a label each, which pair cannot give, so row 37 is taken apart
    // here.
    const Pair ll = PairOf(37, v, b, t);
    add("Lat", ll.first);
    add("Lon", ll.second);
    add("Alt", Len(v.altitude, "000.000", Geoid()));
    // Hidden under the same condition as row 39, but only the height above the ground is shown,
    // not the ground's own height.
    add("Ground", Dash(Ground(b), Len(v.altitude - GroundHeight, "000.000")));
    // The camera's distance, as in the second place of row 38, and not the angles of row 40.
    add("Camera", Len(MainView.Distance, "000.000"));
    return out;
}

} // namespace tarvo
