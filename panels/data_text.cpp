/*
 * Writes the Data panel's values as labelled text lines into the shared text builder.
 * GetDataPanelText chooses the bodies, resets the builder, lets DataPanelText fill it and takes
 * the finished text out. DataPanelText first has ComputeDataValues fill one DataValues, then
 * combines it with the global simulation state. Lines gathers the text of a block and passes it on
 * at Flush, so the order of the calls is the order of the lines.
 */
#include "panels/data_text.h"

#include "common/calendar.h"
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text_builder.h"
#include "common/timespan_format.h"
#include "panels/data_format.h"
#include "panels/data_values.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

namespace tarvo {

namespace {

// The lines go to the builder in a few pieces: one per block of rows.
struct Lines {
    std::string text;
    void Plain(const std::string &value) { text += value + "\r\n"; }
    // An empty label still writes the tab, so a second or third value lines up under the labelled
    // one above it.
    void Add(const char *label, const std::string &value) {
        text += label;
        text += '\t';
        text += value;
        text += "\r\n";
    }
    // Has to follow the last Add of a block, because lines still held when the object goes away
    // are lost. Empty text is held back since Append("") has another use here: GetDataPanelText
    // calls it to take the finished text out.
    void Flush() {
        if (!text.empty())
            Append(text);
        text.clear();
    }
};

// V formats through Shown, whose result may be empty; callers that add a unit by hand test for
// that first. D is for values that do not apply at the moment and puts "-" in their place, so the
// line itself stays and the line count does not change.
template <class F> std::string V(double x, F f) { return Shown(x, f); }
std::string D(bool shown, const std::string &s) { return shown ? s : "-"; }
// Limits the ratio lines to values below 10, that is 1000%: 9.5 is shown, 10 becomes "-". A NaN
// fails the comparison and becomes "-" too.
bool Small(double x) { return std::fabs(x) < 10; }

} // namespace

void DataPanelText(BodyRecord &b, BodyRecord &t) {
    DataValues v;
    ComputeDataValues(v, b, t, DataNeeds{});
    const bool geoid = GeoidAltitude == 0;
    auto spd = [](double x) { return V(x, [](double y) { return FormatSpeed(y, "000.000"); }); };
    auto len = [](double x, bool g = false) {
        return V(x, [g](double y) { return FormatLength(y, "000.000", g); });
    };
    // Not only for percentages: the pattern p sets the unit, so the frame rate, the eccentricity
    // and angles already in degrees go through it as well.
    auto pct = [](double x, const char *p) {
        return Unsigned0(V(x, [p](double y) { return FormatNumber(y, p); }));
    };
    auto ang = [](double x) { return V(x, [](double y) { return FormatAngle(y, "00.0º", false); }); };
    auto gee = [](double x) { return V(x, [](double y) { return FormatGForce(y, 0, "0.000000"); }); };
    auto acc = [](double x) {
        return V(x, [](double y) { return FormatAcceleration(y, "000.000"); });
    };
    auto mass = [](double x) { return V(x, [](double y) { return FormatMass(y, "000.000"); }); };
    auto minutes = [](double x) { return V(x, [](double y) { return FormatMinutes(y); }); };
    auto prob = [](double x) {
        return V(x, [](double y) { return FormatProbability(y, SimTime, true, true, " : "); });
    };
    auto moment = [](double x, const char *p) {
        return V(x, [p](double y) { return FormatMagneticMoment(y, p, StageLength / 2); });
    };

    // The first four lines carry neither label nor tab.
    Lines L;
    L.Plain(DataEventText(EventName, true));
    L.Plain(V(v.elapsed, [](double y) { return FormatDuration(y, false, true); }));
    L.Plain(V(LaunchTime + SimTime, [](double y) { return FormatDateTimeLong(y, false, true); }));
    L.Plain(V(TimeStep, [](double y) { return FormatPrefixed(y, "0"); }) + "s x" + v.speedText +
            " " + pct(v.frameRate, "00.0 fps"));
    L.Add("Stage", std::to_string(v.phase) + " · " + std::to_string(v.stages));
    L.Add("Speed E", spd(Earth.RelSpeed));
    L.Add("", D(Earth.SurfSpeed > 0,
                V(Earth.SurfSpeed, [](double y) { return FormatMachOrSpeed(y, "0.000"); })));
    L.Add("Speed T", spd(t.RelSpeed));
    L.Add("", D(t.SurfSpeed > 0, spd(t.SurfSpeed)));
    L.Add("Speed V", spd(b.RadialSpeed));
    L.Add("", D(Small(v.gravityRatio), pct(v.gravityRatio, "0.000%")));
    L.Add("Orbit", spd(v.vo));
    L.Add("", D(Small(v.voFraction), pct(v.voFraction, "0.000%")));
    L.Add("Escape", spd(v.ve));
    L.Add("", D(Small(v.veFraction), pct(v.veFraction, "0.000%")));
    L.Add("Apsis", len(v.periapsis));
    // An open orbit has a negative semi-major axis and no farthest point, so these two lines turn
    // into "-" while the periapsis above stays valid.
    L.Add("", D(v.a >= 0, len(v.a)));
    L.Add("", D(v.a >= 0, len(v.apoapsis)));
    // The label names the group, not this value: the inclination comes first, then the
    // eccentricity, and the period itself is the third line.
    L.Add("Period", ang(v.inclination));
    L.Add("", D(v.e < 1000, pct(v.e, "0.000000")));
    L.Add("", D(v.e < 1000 && v.meanMotion > 0,
                V(v.period, [](double y) { return FormatDurationShort2(y); })));
    L.Add("Angles", ang(v.periapsisArg));
    L.Add("", ang(v.node));
    L.Add("", ang(v.meanAnomaly));
    L.Add("", ang(v.trueAnomaly));
    L.Flush();

    L.Add("Alt E", len(Earth.Altitude));
    L.Add("", len(Earth.Distance));
    L.Add("Alt T", len(t.Altitude));
    L.Add("", len(t.Distance));
    // Each entry gives two lines, the value in g beside the label and the same value as an
    // acceleration below it.
    const std::pair<const char *, double> accelerations[] = {
        {"Grav E", Earth.Gravity},       {"Grav T", t.Gravity},
        {"Accel", ShipAcceleration},     {"Inert", InertialAcceleration},
        {"Drag", DragAcceleration},      {"Lift", LiftAcceleration}};
    for (const auto &[label, x] : accelerations) {
        L.Add(label, gee(x));
        L.Add("", acc(x));
    }
    L.Add("Pitch", ang(v.pitch));
    L.Add("", D(v.automatic, ang(v.deviation)));
    L.Add("", D(AirDensity > 0, ang(AngleOfAttack)));
    L.Add("", D(v.automatic, moment(v.controlThrust, "0.00")));
    const bool magnetic = ReferenceBody == CodeEarth || ReferenceBody == CodeMoon;
    // The model's intensity is in nanotesla, so 48000 becomes 0.000048 T before the prefix is
    // chosen. The "T" is added only to text that exists, or an empty value would show as a bare
    // unit.
    const std::string field =
        V(v.intensity / 1e9, [](double y) { return FormatPrefixed(y, "0.000"); });
    L.Add("Field", D(magnetic, field.empty() ? field : field + "T"));
    // These two angles come from the model in degrees and so bypass ang, which is given radians
    // elsewhere.
    L.Add("Dec", D(magnetic, pct(v.declination, "000.0º")));
    // The model counts inclination positive downwards; the sign is turned here, so a field dipping
    // 65 degrees is passed on as -65.
    L.Add("Inc", D(magnetic, pct(-v.magneticInclination, "00.0º")));
    L.Flush();

    // Density and pressure need only some air, while the temperature, humidity and wind lines also
    // need AtmosphereMode to be nonzero.
    L.Add("Air", D(v.air, V(AirDensity, [](double y) { return FormatMassDensity(y, "000.000"); })));
    L.Add("", D(v.air, V(AirPressure, [](double y) { return FormatPressure(y, "000.000"); })));
    L.Add("", D(v.weather, V(AirTemperature, [](double y) { return FormatTemperature(y, "0.00"); })));
    const std::string humidity = pct(AirHumidity, "0.00");
    L.Add("", D(v.weather, humidity.empty() ? humidity : humidity + "%"));
    L.Add("", D(v.weather, ang(v.windDirection)));
    const std::string vertical = len(WindVertical);
    L.Add("Speed", D(v.weather, vertical.empty() ? vertical : vertical + "/s"));
    L.Add("", D(v.weather, V(WindSpeed, [](double y) { return FormatMachOrSpeed(y, "0.000"); })));
    L.Add("Temp", V(VehicleTemperature, [](double y) { return FormatTemperature(y, "0.00"); }));
    L.Add("Thrust", V(v.thrustForce, [](double y) { return FormatForce(y, "000.000"); }));
    // Mass goes along because this value is a force; gee passes 0 for values that are
    // accelerations already.
    L.Add("", V(v.thrustForce, [](double y) { return FormatGForce(y, Mass, "0.000000"); }));
    L.Add("", pct(v.throttle, "0.00%"));
    L.Add("Mass", mass(Mass));
    L.Add("Fuel", mass(v.massUsed));
    const std::string burn = mass(v.burnRate);
    L.Add("", burn.empty() ? burn : burn + "/s");
    L.Add("", pct(v.propellantLeft, "0.0%"));
    L.Add("Max SE", spd(MaxSpeedEarth));
    L.Add("Min SE", spd(MinSpeedEarth));
    L.Add("Max HE", len(MaxAltitudeEarth));
    L.Add("Min HE", len(MinAltitudeEarth));
    L.Add("Max HM", len(MaxAltitudeMoon));
    L.Add("Min HM", len(MinAltitudeMoon));
    L.Add("Max G", gee(MaxAcceleration));
    L.Add("", acc(MaxAcceleration));
    L.Add("Max Ctl", moment(MaxControlForce, "0.0"));
    const std::string impulse =
        V(TotalImpulse, [](double y) { return FormatForce(y, "000.000"); });
    L.Add("Impulse", impulse.empty() ? impulse : impulse + "·s");
    L.Add("Energy", V(v.energy, [](double y) { return FormatSpecificEnergy(y, "000.000"); }));
    L.Add("DeltaV", spd(DeltaVTotal));
    L.Add("", spd(v.deltaV2));
    L.Add("DeltaVG", spd(GravityLoss));
    L.Add("", spd(LiftGain));
    L.Add("Accel T", minutes(v.accelTime));
    L.Add("Decel T", minutes(v.decelTime));
    L.Add("Proxy", D(SatelliteAlert != 0, prob(SatelliteExposure)));
    L.Add("", D(AsteroidAlert != 0, prob(AsteroidExposure)));
    L.Flush();

    L.Add("Lat", V(v.latitude, [](double y) { return FormatLatitude(y, "00.000000", Degrees); }));
    L.Add("Lon",
          V(v.longitude, [](double y) { return FormatLongitude(y, "000.000000", Degrees); }));
    L.Add("Alt", len(v.altitude, geoid));
    // The copy tests the Earth's near distance, whatever B is.
    const bool ground = TerrainMode == 2 && Earth.Distance < Earth.Diameter;
    // Height over the ground first, then the ground's own height: an altitude of 1500 over ground
    // at 400 gives 1100 and 400. Only the second takes the geoid flag, as a difference of two
    // heights does not depend on their common zero.
    L.Add("Ground", D(ground, len(v.altitude - GroundHeight)));
    L.Add("", D(ground, len(GroundHeight, geoid)));
    L.Add("Camera", len(MainView.Distance));
    L.Add("", V(v.cameraAltitude, [](double y) { return FormatLength(y, "0.000", false); }));
    L.Add("", ang(v.cameraYaw));
    L.Add("", ang(v.cameraElevation));
    L.Add("", ang(v.cameraRoll));
    L.Flush();
}

std::string GetDataPanelText() {
    const DataPair pair = ChooseDataPair();
    // DataPanelText only appends, so text left in the builder would otherwise end up in front of
    // the first line.
    ResetBuilder();
    DataPanelText(*pair.b, *pair.t);
    return Append("");
}

} // namespace tarvo
