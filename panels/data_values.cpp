/*
 * Derives the numbers behind the Data panel from the global simulation state. DataPairFor turns
 * body codes into the pair (B, T), DataNeedsFor turns the layout and row bits into the groups
 * worth computing, and ComputeDataValues fills a DataValues from both. The groups not asked for
 * keep their defaults. Besides its result, ComputeDataValues can also update the global
 * AxisZenithAngle.
 */
#include "panels/data_values.h"

#include "common/value_helpers.h"
#include "common/vector_math.h"
#include "common/number_format.h"
#include "common/timespan_format.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"
#include "world/kepler.h"

#include <cmath>
#include <numbers>

namespace tarvo {

// Returns nonzero once it has filled the elements. When it is unset or returns 0, the magnetic
// values keep their defaults.
std::function<int32_t(WMMQuery *query)> DataMagneticElements;

namespace {

constexpr double kRadian = 0.0174532925199433;
constexpr double kG = 6.67428e-11;

} // namespace

// Codes up to 4 defer to the reference body: relativeTo 2 with referenceBody 9 gives Mercury
// twice. Codes without a branch, such as 7, end at the Sun. The pointers refer to the global
// records, so nothing is to be freed.
DataPair DataPairFor(int32_t relativeTo, int32_t referenceBody) {
    const int32_t c = relativeTo <= 4 ? referenceBody : relativeTo;
    static BodyRecord *const planets[] = {&Mercury, &Venus,  &Mars,    &Jupiter,
                                          &Saturn,  &Uranus, &Neptune, &Pluto};
    if (c == 5 || c == 8)
        return {&Earth, &Moon};
    if (c == 6)
        return {&Moon, &Moon};
    if (c >= 9 && c <= 16)
        return {planets[c - 9], planets[c - 9]};
    return {&Sun, &Sun};
}

DataPair ChooseDataPair() { return DataPairFor(MainView.RelativeTo, ReferenceBody); }

DataNeeds DataNeedsFor(int32_t mode, int32_t tools, int32_t toolsExt) {
    DataNeeds n;
    n.shared = mode == 2 || mode == 3;
    n.orbit = n.shared && (tools & DataOrbitRows) != 0;
    n.magnetic = n.shared && (tools & DataMagneticRow) != 0;
    n.camera = n.shared && (toolsExt & DataCameraRow) != 0;
    return n;
}

// Parts are separated by two spaces: "12:00  Liftoff  Stage 1" gives "Liftoff  Stage 1" when
// whole, else "Liftoff". Without a separator the text starts at index 1. The size test comes first
// because substr throws on a start past the end.
std::string DataEventText(const std::string &eventName, bool whole) {
    const size_t first = eventName.find("  ");
    const size_t start = first == std::string::npos ? 1 : first + 2;
    if (start >= eventName.size())
        return "";
    if (whole)
        return eventName.substr(start);
    const size_t next = eventName.find("  ", start + 1);
    return eventName.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

void ComputeDataValues(DataValues &v, BodyRecord &b, BodyRecord &t, const DataNeeds &needs) {
    v = DataValues{};
    // The speed text is the first thing shown; a formatter's error leaves it empty.
    try {
        if (SyncActive)
            v.speedText = SyncTime != 0 ? FormatPeriod(SyncTime, "0", false) : "Real";
        else
            v.speedText = FormatPrefixed(RealTimeFactor, "0.0");
    } catch (...) {
        v.speedText.clear();
    }
    if (TrackIndex > 0 && !LoadedTrack.empty()) {
        // Index 1 reads slot 0 and so gives 0; higher indexes are used as they are, and one past
        // the end also gives 0.
        const size_t k = TrackIndex > 1 ? static_cast<size_t>(TrackIndex) : 0;
        v.elapsed = k < LoadedTrack.size() ? LoadedTrack[k].Time - LoadedTrack[0].Time : 0;
    } else {
        v.elapsed = SimTime;
    }
    v.phase = FlightPhase > 0 ? FlightPhase : 0;
    v.stages = StageNumber;
    v.frameRate = RunState == RunStateRunning ? FrameRate : 0;
    if (!needs.shared)
        return;

    // The orbit and the camera refer to the Earth when the pair is (Earth, Moon), else to T.
    BodyRecord &ob = (&t == &Moon && &b == &Earth) ? Earth : t;
    if (needs.camera) {
        double lat = 0, lon = 0;
        CartesianToGeodetic(ob, lat, lon, v.cameraAltitude, MainView.EyeX, MainView.EyeY,
                            MainView.EyeZ, true);
    }
    if (needs.orbit) {
        SatelliteRecord el;
        OrbitOf(ob, el, v.trueAnomaly, MainPlane == 1);
        v.inclination = el.Inclination;
        v.node = el.Node;
        v.periapsisArg = el.Periapsis;
        v.a = el.SemiMajorAxis;
        v.meanAnomaly = el.MeanAnomaly;
        v.e = el.Eccentricity;
        v.meanMotion = el.MeanMotion;
        // With a = -10000 and e = 1.5, an open orbit, this still gives a positive periapsis of
        // 5000, while the apoapsis comes out as -25000 and has no meaning.
        v.periapsis = (1 - v.e) * v.a;
        v.apoapsis = (1 + v.e) * v.a;
        v.period = v.meanMotion > 0 ? 2 * std::numbers::pi / v.meanMotion : 0;
    }
    CartesianToGeodetic(b, v.latitude, v.longitude, v.altitude, 0, 0, 0, true);
    v.automatic = ((FlightPhase == 0 || FlightPhase == 1) && LaunchTrajectoryOption) ||
                  ((FlightPhase == -2 || FlightPhase == -1 || FlightPhase == 2) &&
                   LandingManeuverOption) ||
                  (FlightPhase == 4 && SatelliteControlOption);
    // Takes the direction opposite to B's position as straight up and measures the ship's axis
    // against it. This must precede the pitch, which is 90 degrees less this angle: 30 from the
    // zenith is a pitch of 60. In other phases the global keeps the value it had.
    if ((FlightPhase > 3 || FlightPhase == -2) && b.Distance > 0) {
        double ux = -b.X / b.Distance, uy = -b.Y / b.Distance, uz = -b.Z / b.Distance;
        double ax = ShownAxisX, ay = ShownAxisY, az = ShownAxisZ;
        AxisZenithAngle = VectorAngle(ux, uy, uz, ax, ay, az, false, false);
    }
    v.pitch = std::numbers::pi / 2 - AxisZenithAngle;
    v.deviation = (FlightPhase == 0 || FlightPhase == 1) ? AttitudeError - AxisZenithAngle
                                                          : AttitudeError;
    v.controlThrust = LargestMagnitude(ControlForceX, ControlForceY, ControlForceZ);
    // Circular and escape speed at this distance: GM 3.986e14 and 6.678e6 m give about 7726 and
    // 10926 m/s.
    v.vo = std::sqrt(b.GM / b.Distance);
    v.ve = std::sqrt(2 * b.GM / b.Distance);
    v.voFraction = b.RelSpeed / v.vo;
    v.veFraction = b.RelSpeed / v.ve;
    // The part of gravity not balanced by the curved path: gravity 9 and centripetal 6 give 0.333,
    // a circular orbit 0.
    v.gravityRatio = b.Gravity != 0 ? 1 - b.CentripetalAcceleration / b.Gravity : 0;

    if (needs.magnetic) {
        // The library asks for the height over the ellipsoid, as the "Alt" value is.
        double lat = v.latitude, lon = v.longitude, alt = v.altitude;
        if (&b != &Earth)
            CartesianToGeodetic(Earth, lat, lon, alt, 0, 0, 0, true);
        WMMQuery &q = v.query;
        q.Longitude = lon / kRadian;
        q.Latitude = lat / kRadian;
        q.Height = alt / 1000;
        // Seconds counted from 2000 become a decimal year: 631163000 gives about 2020.
        q.DecimalYear = (LaunchTime + SimTime) / 365.256366 / 86400 + 2000;
        v.magneticAsked = true;
        if (DataMagneticElements && DataMagneticElements(&q) != 0) {
            v.declination = q.Decl;
            v.magneticInclination = q.Incl;
            v.intensity = q.F;
        }
    }

    // Half a turn is added to name where the wind comes from: air moving due north gives 180
    // degrees, a south wind.
    v.windDirection = WindSpeed != 0 ? Atan2(WindEast, WindNorth) + std::numbers::pi : 0;
    v.air = AirDensity > 0;
    v.weather = v.air && AtmosphereMode != 0;
    v.burnRate = Thrust != 0 ? StageMassFlow * Throttle : 0;
    v.thrustForce = Thrust * Throttle;
    v.throttle = Thrust != 0 ? Throttle : 0;
    v.massUsed = StageFullMass - Mass;
    // Full 100, empty 20 and now 60 leave 0.5 of the propellant, with 40 used.
    v.propellantLeft = (Mass - StageEmptyMass) / (StageFullMass - StageEmptyMass);
    v.energy = b.RelSpeed * b.RelSpeed / 2 - kG * (Mass + b.BodyMass) / b.Distance;
    v.deltaV2 = DeltaVAtHover > 0 ? DeltaVTotal - DeltaVAtHover : DragLoss;
    // A negative time means the event has not happened: the ascent clock then still runs, and the
    // braking clock stays at 0.
    v.accelTime = AscentEndTime >= 0 ? AscentEndTime : SimTime;
    v.decelTime = BurnStartTime >= 0 ? SimTime - BurnStartTime : 0;

    // fmod keeps the sign, so -30 needs the added turn to become 330.
    double yaw = std::fmod(MainView.Yaw, 360.0);
    if (yaw < 0)
        yaw += 360;
    const bool tactic = MainView.Follow == FollowTactic;
    v.cameraYaw = yaw * kRadian;
    v.cameraElevation = (MainView.Pitch + (tactic ? 180 : 90)) * kRadian;
    v.cameraRoll = (tactic ? 0 : MainView.Roll) * kRadian;
}

} // namespace tarvo
