/*
 * Rebuilds the launch state in the shared simulation variables from the texts in Launch.
 * ResetSimulation clears counters, clocks and records, then reads the time step and launch time,
 * places the bodies, reads the pitch programme and site, and puts the vehicle there. That order is
 * needed: the launch time fixes the bodies, the Earth's rotation fixes where the site is in space,
 * and PlaceVehicle finally moves everything into a frame centred on the vehicle. A replayed track
 * takes the place of the launch time, the site and the model list. The flags choose which optional
 * parts and refreshes run.
 */
#include "engine/reset.h"

#include "common/calendar.h"
#include "common/display_settings.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/vector_math.h"
#include "engine/catalogue_refs.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_parse.h"
#include "engine/saved_paths.h"
#include "engine/setup_hooks.h"
#include "engine/setup_overview.h"
#include "engine/snapshots.h"
#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"
#include "world/terrain_lookup.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvo {

SetupHookTable SetupHooks;

std::vector<HookEntry> HookEntries(const SetupHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(FindObject),
        TARVO_HOOK(SatelliteModelList),
        TARVO_HOOK(HoverModelList),
        TARVO_HOOK(StageModelLists),
        TARVO_HOOK(TrackPlace),
        TARVO_HOOK(TrackingModelList),
        TARVO_HOOK(RefreshDataWindow),
        TARVO_HOOK(RefreshGraphWindow),
        TARVO_HOOK(ResetGraphScroll),
        TARVO_HOOK(ShowPresetName),
        TARVO_HOOK(DataFolder),
        TARVO_HOOK(SetDragCurveMenu),
    };
    // clang-format on
}

namespace {

// Both limits lie a hair above the true values, so a site at exactly 90 or 180 degrees passes the
// range tests despite rounding.
constexpr double kHalfPiExact = 1.570796326794897;
constexpr double kPiExact = 3.141592653589794;
// Times count in seconds from noon on 1 January 2000. For the upper limit, 8000 years are 2921940
// days or 252455616000 s; less 43200 s for the half day and 1 s, that gives 252455572799.
constexpr double kFirstLaunchTime = -59958187200; // 0100-01-01 00:00:00
constexpr double kLastLaunchTime = 252455572799;  // 9999-12-31 23:59:59

// The bodies in the order the reset moves them into the vehicle-centred frame.
BodyRecord *const kBodies[] = {&Sun,     &Earth,  &Moon,   &Mercury, &Venus, &Mars,
                               &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto};

// A text shorter than n comes back whole, so an empty one gives "" and matches no suffix.
std::string LowerTail(const std::string &text, size_t n) {
    return LCase(text.size() >= n ? text.substr(text.size() - n) : text);
}

// The terrain loader's lookups through the shared grid lookup (start-up sits above the engine):
// the ground for "g" and an empty altitude, the nearest geoid sample for "d".
double TerrainHeight(double latitude, double longitude) {
    if (TerrainMode < 2)
        return 0;
    return FiniteOr(EarthTerrainAt(Earth, latitude, longitude) * TerrainScale, 0);
}

double GeoidHeight(double latitude, double longitude) {
    if (TerrainMode < 2)
        return 0;
    return FiniteOr(EarthGeoidAt(Earth, latitude, longitude) * TerrainScale, 0);
}

void ClearRunningFlightState() {
    ShipAccelX = ShipAccelY = ShipAccelZ = ShipAcceleration = 0;
    InertialAccelX = InertialAccelY = InertialAccelZ = InertialAcceleration = 0;
    // These start from LaunchAngle, not 0, so the launch angle must be settled before this runs.
    AttitudeError = AxisZenithAngle = LaunchAngle;
    DeviationIndex = 0;
    DeviationAngleX = DeviationAngleY = 0;
    for (auto &trace : DeviationTrace)
        trace.fill(0);
    ControlForceX = ControlForceY = ControlForceZ = 0;
    ControlIntegralX = ControlIntegralY = ControlIntegralZ = 0;
    ControlErrorX = ControlErrorY = ControlErrorZ = 0;
    MissionTarget = 0;
    HeadingMode = 2;
    AngleOfAttack = 0;
    FlightZenithAngle = 0;
    DragAcceleration = LiftAcceleration = 0;
}

// One zero byte per catalogue entry (indices 0 to the catalogue's upper bound).
void ResetWatchState(bool replay) {
    // At least one entry is kept, so index 0 exists even for an empty catalogue.
    const auto entries = [](size_t size) { return std::max<size_t>(size, 1); };
    SatelliteNear.assign(entries(Satellites.size()), 0);
    AsteroidNear.assign(entries(Asteroids.size()), 0);
    CometNear.assign(entries(Comets.size()), 0);
    MoonNear.assign(entries(Moons.size()), 0);
    // A replay keeps the station, location, airspace and territory state it already has.
    if (replay)
        return;
    StationSeen.assign(entries(Stations.size()), 0);
    LocationAvailable.assign(entries(Locations.size()), 0);
    AirspaceInside.assign(std::max<int32_t>(AirspaceCount, 0) + 1, 0);
    CurrentTerritory = 0;
    InPopulatedArea = 0;
}

void ReadTimeStep(bool fromText) {
    if (fromText) {
        if (Launch.TimeStep.empty()) {
            TimeStep = 0.05;
        } else {
            TimeStep = Safe(ParsePeriod, Launch.TimeStep);
            // Written as a negated range so that NaN, which fails both comparisons, is reported
            // too.
            if (!(TimeStep >= 1e-6 && TimeStep <= 10))
                SetSetupError("Simulation time step out of range");
        }
    } else if (AdaptiveStep) {
        // Without the setup text the step is only scaled down: 1 s becomes 0.01 s at the Sun, or
        // 0.1 s elsewhere when Proximity is 0. Both variables must still describe the flight that
        // is ending, so this has to run before ResetSimulation sets them back to the Earth and 3.
        if (ReferenceBody == CodeSun)
            TimeStep /= 100;
        else if (Proximity == 0)
            TimeStep /= 10;
    }
    // NaN must go before the clamp, which would pass it through.
    if (TimeStep != TimeStep)
        TimeStep = 0.05;
    TimeStep = std::clamp(TimeStep, 1e-6, 10.0);
}

void ReadLaunchTime() {
    // A number beyond the range of a double makes the text as invalid as a field out of range.
    int32_t flag = 0;
    LaunchTime = Safe(ParseDate, Launch.Date, false, 0, flag);
    if (flag || LaunchTime != LaunchTime)
        SetSetupError("Launch date out of range");
    flag = 0;
    const double time = Safe(ParseTimeOfDay, Launch.Time, false, flag);
    if (flag || time != time)
        SetSetupError("Launch time out of range");
    // Date and time of day are both in seconds and simply add up. A part that is not finite counts
    // as 0, so a bad time still leaves the date usable.
    LaunchTime = FiniteOr(LaunchTime, 0) + FiniteOr(time, 0);
}

void PlaceBodies() {
    const double days = LaunchTime / 86400;
    const double years = days / 365.256366;
    // The Sun is zeroed to serve as the reference for the Earth and the Moon; its own state comes
    // in the last loop, where the Earth is the reference.
    SetStateVector(Sun, 0, 0, 0, 0, 0, 0);
    BodyStateAt(Earth, Sun, LaunchTime, 3600, -1);
    // The axis tilt swings by 0.86 degrees around 23.496932 with a period of 41013 years, crossing
    // the middle in 1550. For 2000 the sine is about 0.0689, which gives -23.438 degrees; the sign
    // is the direction of the turn about X.
    const double tilt =
        (std::sin(2 * kPi * (years + 2000 - 1550) / 41013) * 0.86 - 23.496932) * kPi / 180;
    Earth.TiltX = tilt;
    Earth.TiltSin = std::sin(tilt);
    Earth.TiltCos = std::cos(tilt);
    // Days begin at noon here, so the fraction is 0 at 12:00. Taking off the Earth's direction
    // from the Sun ties the rotation to solar time.
    Earth.RotationAngle = (days - std::floor(days)) * 2 * kPi - Atan2(Earth.X, Earth.Y);
    // Radians per second from the sidereal day, which grows by 0.0023 s a century: 86164.090530833
    // s in 2000, 86164.092830833 s in 2100.
    Earth.RotationRate = 360 / (years * 0.0023 / 100 + 86164.090530833) * kPi / 180;
    BodyStateAt(Moon, Sun, LaunchTime, 3600, -1);
    // The Moon's rotation follows its direction, which keeps the same side towards the Earth.
    Moon.RotationAngle = -Atan2(Moon.X, Moon.Y);
    for (BodyRecord *body :
         {&Sun, &Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto})
        BodyStateAt(*body, Earth, LaunchTime, 3600, -1);
}

void BuildTargets() {
    // Entry 0 is not a target in either list: three entries in Launch.Targets give a TargetCount
    // of 2, and an empty list gives 0.
    TargetCount = std::max<int32_t>(0, static_cast<int32_t>(Launch.Targets.size()) - 1);
    TargetList.assign(TargetCount + 1, TargetEntry());
    for (int32_t i = 1; i <= TargetCount; ++i) {
        const LaunchTarget &t = Launch.Targets[i];
        TargetList[i].Kind = t.Data;
        TargetList[i].Index = SetupHooks.FindObject ? SetupHooks.FindObject(t.Data, t.Text) : -1;
    }
}

void ReadPitchProgramme() {
    LaunchAzimuth = 0;
    const std::string heading = LCase(Launch.Heading);
    // Azimuth counts from north through east. An empty heading means east, while a text that gives
    // no finite angle ends up as 0, north.
    if (heading == "e" || heading.empty())
        LaunchAzimuth = kHalfPi;
    else if (heading == "w")
        LaunchAzimuth = -kHalfPi;
    else if (heading == "n")
        LaunchAzimuth = 0;
    else if (heading == "s")
        LaunchAzimuth = kPi;
    else
        LaunchAzimuth = FiniteOr(Safe(ParseAngle, Launch.Heading, false), 0);

    CurveStartAngle = FiniteOr(Safe(ParseColatitude, Launch.StartAngle, false), 0);
    CurveStartAltitude = FiniteOr(Safe(ParseLength, Launch.StartAlt), 0);
    CurveEndAngle = FiniteOr(Safe(ParseColatitude, Launch.EndAngle, false), 0);
    // Left unfiltered on purpose of the next test: a NaN fails it as well, so the end altitude
    // falls back to the start altitude and the error is reported. A start of 10 km with an end of
    // 5 km becomes 10 km for both.
    CurveEndAltitude = Safe(ParseLength, Launch.EndAlt);
    if (!(CurveEndAltitude >= CurveStartAltitude)) {
        CurveEndAltitude = CurveStartAltitude;
        SetSetupError("Launch start altitude higher than end altitude");
    }
    LaunchAngle =
        Launch.Angle.empty() ? 0 : FiniteOr(Safe(ParseColatitude, Launch.Angle, false), 0);
}

void ReadLaunchSite() {
    LaunchLongitude = FiniteOr(Safe(ParseAngle, Launch.Lon, false), 0);
    LaunchLatitude = FiniteOr(Safe(ParseAngle, Launch.Lat, false), 0);
    if (LaunchLatitude < -kHalfPiExact || LaunchLatitude > kHalfPiExact)
        SetSetupError("Launch latitude out of range");
    if (LaunchLongitude < -kPiExact || LaunchLongitude > kPiExact)
        SetSetupError("Launch longitude out of range");
    if (!Launch.Alt.empty()) {
        LaunchAltitude = FiniteOr(Safe(ParseLength, Launch.Alt), 0);
        OnGround = 0;
    } else {
        // An empty altitude means standing on the ground, which is 0 unless the terrain grids are
        // in use.
        LaunchAltitude = TerrainHeight(LaunchLatitude, LaunchLongitude);
    }
    // The suffix names the level the number counts from: "g" the ground, "d" the geoid. Over
    // ground at 250 m, "100g" gives 350 m. An empty text has no suffix, so the ground height is
    // not added twice.
    const std::string last = LowerTail(Launch.Alt, 1);
    if (last == "d")
        LaunchAltitude += GeoidHeight(LaunchLatitude, LaunchLongitude);
    else if (last == "g")
        LaunchAltitude += TerrainHeight(LaunchLatitude, LaunchLongitude);
}

// The horizontal launch speed and the vertical speed from the Speed text and its suffixes.
void ReadLaunchSpeed(double axisDistance, double &vertical) {
    const std::string &s = Launch.Speed;
    const double g = Earth.GM, r = Earth.EquatorialRadius + LaunchAltitude;
    const double w = Earth.RotationRate;
    const double number = FiniteOr(Safe(ParseLength, s), 0);
    // Circular speed at the launch radius; the test keeps an altitude below the Earth's centre
    // from reaching the root.
    const double orbital = r > 0 ? std::sqrt(g / r) : 0;
    const std::string two = LowerTail(s, 2), one = LowerTail(s, 1);
    vertical = 0;
    // The two-letter suffixes must be tested first, as "vo" also ends in "o" and "ev" in "v". With
    // them the horizontal speed is the full orbital or escape speed and the number is the vertical
    // speed.
    if (s.size() >= 2 && (two == "vo" || two == "ov")) {
        LaunchSpeed = orbital;
        vertical = number;
    } else if (s.size() >= 2 && (two == "ve" || two == "ev")) {
        // Escape speed is the circular speed times the square root of 2.
        LaunchSpeed = orbital * 1.4142135623731;
        vertical = number;
    } else if (one == "o") {
        LaunchSpeed = orbital + number;
    } else if (one == "e") {
        LaunchSpeed = (r > 0 ? std::sqrt(2 * g / r) : 0) + number;
    } else if (one == "a") {
        // With "a" the number is the whole horizontal speed, without the share of the Earth's
        // rotation.
        LaunchSpeed = number;
    } else if (one == "v") {
        LaunchSpeed = w * axisDistance;
        vertical = number;
    } else {
        // Without a suffix the number is relative to the turning ground. At the equator the ground
        // moves at about 465 m/s, so 100 m/s becomes about 565 m/s.
        LaunchSpeed = number + w * axisDistance;
    }
    LaunchSpeed = FiniteOr(LaunchSpeed, 0);
}

// Puts the vehicle on the launch site: position, velocity and attitude, then moves every body
// into the vehicle-centred frame.
void PlaceVehicle() {
    double x = 0, y = 0, z = 0, axisDistance = 0;
    // The rotation angle is added to the longitude because the position is wanted in space, not on
    // the turning Earth.
    GeodeticToCartesian(Earth, LaunchLatitude, LaunchRotation + LaunchLongitude, LaunchAltitude, x,
                        y, z, axisDistance, false, false, false);
    double vertical = 0;
    ReadLaunchSpeed(axisDistance, vertical);

    // The launch speed points the way the ground turns, whatever the launch azimuth; the azimuth
    // turns only the attitude.
    ShipVelocityX = LaunchSpeed;
    ShipVelocityY = 0;
    ShipVelocityZ = 0;
    Rotate2D(LaunchRotation + LaunchLongitude + kPi, ShipVelocityX, ShipVelocityY);
    MatrixIdentity(Attitude);
    MatrixIdentity(AttitudeDelta);
    const double tilt = Earth.TiltX;
    // Position and velocity were worked out against the equator; turning both by the tilt brings
    // them into the frame of the bodies' states.
    Rotate2D(tilt, y, z);
    Rotate2D(tilt, ShipVelocityY, ShipVelocityZ);
    // Rotations do not commute, so this order must stay: launch angle, azimuth, latitude,
    // longitude with the Earth's rotation, then the axis tilt.
    MatrixRotateX(Attitude, -LaunchAngle, false);
    MatrixRotateZ(Attitude, LaunchAzimuth, false);
    MatrixRotateX(Attitude, kHalfPi - LaunchLatitude, false);
    MatrixRotateZ(Attitude, -LaunchLongitude - LaunchRotation, false);
    MatrixRotateX(Attitude, -tilt, false);

    // Distance from the Earth's centre, so it has to be taken before the position is shifted
    // below. The vertical speed acts along this radius, and a negative one points down.
    const double r = std::sqrt(x * x + y * y + z * z);
    if (r > 0 && vertical != 0) {
        ShipVelocityX += vertical * x / r;
        ShipVelocityY += vertical * y / r;
        ShipVelocityZ += vertical * z / r;
    }
    HeadingX = ShownAxisX = Attitude[8];
    HeadingY = ShownAxisY = Attitude[9];
    HeadingZ = ShownAxisZ = Attitude[10];
    ClearRunningFlightState();

    Earth.Distance = r;
    Earth.Altitude = LaunchAltitude;
    // The Moon's state is relative to the Earth, and this shares it out between the two. With a
    // mass ratio of about 0.0123 and a distance of 384400 km, the Earth moves about 4730 km one
    // way and the Moon keeps about 379670 km the other way, so their distance is unchanged. The
    // Earth's part must be set first, because the Moon's coordinates are then overwritten.
    const double k = Earth.BodyMass > 0 ? -(Moon.BodyMass / Earth.BodyMass) : 0;
    Earth.X = k * Moon.X;
    Earth.Y = k * Moon.Y;
    Earth.Z = k * Moon.Z;
    Moon.X *= 1 + k;
    Moon.Y *= 1 + k;
    Moon.Z *= 1 + k;
    x += Earth.X;
    y += Earth.Y;
    z += Earth.Z;

    // Only gravity modes 3 and 4 keep the Earth's own velocity from the ephemeris; in the others
    // the Earth and Moon have just their motion around each other. It is copied first because the
    // next lines overwrite it.
    const bool keepOwn = GravityMode == 3 || GravityMode == 4;
    const double w0x = keepOwn ? Earth.VX : 0, w0y = keepOwn ? Earth.VY : 0,
                 w0z = keepOwn ? Earth.VZ : 0;
    Earth.VX = k * Moon.VX + w0x;
    Earth.VY = k * Moon.VY + w0y;
    Earth.VZ = k * Moon.VZ + w0z;
    Moon.VX = (1 + k) * Moon.VX + w0x;
    Moon.VY = (1 + k) * Moon.VY + w0y;
    Moon.VZ = (1 + k) * Moon.VZ + w0z;
    // The vehicle takes on the Earth's velocity, which leaves its speed relative to the Earth as
    // set up.
    ShipVelocityX += Earth.VX;
    ShipVelocityY += Earth.VY;
    ShipVelocityZ += Earth.VZ;
    for (BodyRecord *body : kBodies) {
        // Only positions become relative to the vehicle; the zeros leave the velocities as they
        // are.
        SubtractStateVector(*body, x, y, z, 0, 0, 0);
        // There is no last step yet: the radial speeds read 0 until the first one, not a
        // difference against the distance from the centre the ephemeris used.
        body->PreviousDistance =
            std::sqrt(body->X * body->X + body->Y * body->Y + body->Z * body->Z);
        body->RadialSpeed = body->PreviousRadialSpeed = 0;
    }
}

// 0 < TrackIndex: a loaded track is being replayed (the frontend keeps it within the track).
bool TrackReplayed() {
    return CallFrontend(EngineFrontend.TrackIndex) > 0;
}

void ReadTrackTime() {
    if (!TrackReplayed())
        return;
    double time = 0, start = 0, speed = 0, vertical = 0;
    CallFrontend(EngineFrontend.CurrentTrackPoint, time, start, speed, vertical);
    // A stopped simulation goes to the start of the track, any other state to the time of the
    // current point. A time of 0 keeps the launch time from the setup.
    if (time != 0)
        LaunchTime = RunState == 0 ? start : time;
}

} // namespace

void SetSetupError(const std::string &message) {
    if (ShowErrors && SetupError.empty())
        SetupError = message;
}

void ResetSimulation(int16_t textFlag, int16_t stagesFlag, int16_t timeStepFlag,
                     int16_t environmentFlag, int16_t redrawFlag, int16_t dataFlag,
                     int16_t graphFlag, int16_t dataRepaintFlag, int16_t graphRepaintFlag) {
    StoreSetup();
    // Emptied before the setup texts are read, so the message shown at the end belongs to this
    // reset.
    SetupError.clear();
    ClearStatistics();

    AscentEndTime = -1;
    BurnStartTime = -1;
    IgnitionTime = 0;
    ResetEventLatches(false);
    SatelliteExposure = AsteroidExposure = 0;
    NumberFormat = LogHighDef ? "0.000000" : "0.000";

    GraphIndex = GraphCursor = GraphOffset = 0;
    if (SetupHooks.ResetGraphScroll)
        SetupHooks.ResetGraphScroll();
    // A negative length gives an empty record, into which RecordGraphSample writes nothing.
    GraphSamples.assign(std::max<int32_t>(GraphPointsTime, 0), GraphSample{});
    const bool replay = TrackReplayed();
    ResetWatchState(replay);
    // Must come before SimTime is cleared: a flight reset at 90 s sends a shift of -90.
    if (SimTime > 0)
        CallFrontend(EngineFrontend.VideoSyncShift, -SimTime);

    SimTime = 0;
    RunRealTime = 0;
    // One reading serves all the clock bases, so the run, speed and frame-rate measurements start
    // at the same instant.
    RunStartClock = Clock();
    RunStartSimTime = 0;
    SpeedClock = RunStartClock;
    SpeedSimTime = 0;
    FrameCount = 0;
    FrameRateClock = RunStartClock;

    ReadTimeStep(timeStepFlag != 0);

    // A starting size only; RecordPathPoint enlarges the list as the path grows.
    SavedPathPoints.assign(1000, PathPoint{});
    SavedPathEnd = 0;
    SavedPathIndex = 0;
    NextPathPointTime = 0;
    if (!replay)
        ClearSnapshots();
    SavedPathSelected = false;

    // Loaded weather belongs to one date and time, so it is loaded again when the setup names
    // another.
    if (GridRecordCount != 0 && (Launch.Date != Weather.Date || Launch.Time != Weather.Time))
        LoadAtmosphericModel(true, false);
    ReadLaunchTime();
    ReadTrackTime();
    // The clamp follows the track's time, so a replay is held to the same range as the setup.
    LaunchTime = std::clamp(LaunchTime, kFirstLaunchTime, kLastLaunchTime);
    PlaceBodies();

    if (stagesFlag) {
        BuildStages();
        BuildTargets();
    }
    if (replay && SetupHooks.TrackingModelList)
        VehicleModelList = SetupHooks.TrackingModelList();
    FlightPhase = 0;
    EventName = "0s  Launch";
    ReadLaunchLimits(true);

    // Must follow PlaceBodies, which sets the angle for the launch instant. The copy keeps that
    // angle while the Earth turns on during the flight.
    LaunchRotation = Earth.RotationAngle;
    ReadPitchProgramme();
    ReadLaunchSite();
    // Comes after the setup site has been read, in order to replace it, and before PlaceVehicle
    // uses it. The launch angle of 0 stands the vehicle upright.
    if (replay && SetupHooks.TrackPlace) {
        SetupHooks.TrackPlace(LaunchLatitude, LaunchLongitude, LaunchAltitude);
        LaunchAngle = 0;
    }
    PlaceVehicle();
    AddReleasedObject(true);
    // Current and previous values are set alike, so comparing them shows no change at launch.
    ReferenceBody = PreviousReferenceBody = CodeEarth;
    OrbitZone = PreviousOrbitZone = CodeEarth;
    Proximity = PreviousProximity = 3;

    if (textFlag)
        CallFrontend(EngineFrontend.SetLogText, BuildSetupOverview());
    // The environment is updated before the views and panels below, so that they show the launch
    // state.
    if (environmentFlag)
        UpdateEnvironment();
    if (redrawFlag)
        CallFrontend(EngineFrontend.RedrawViews, -2);
    if (dataFlag)
        CallFrontend(EngineFrontend.RefreshDataPanel);
    if (graphFlag)
        CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 0, 0);
    if (dataRepaintFlag && SetupHooks.RefreshDataWindow)
        SetupHooks.RefreshDataWindow();
    if (graphRepaintFlag && SetupHooks.RefreshGraphWindow)
        SetupHooks.RefreshGraphWindow();
    if (ShowErrors && !SetupError.empty())
        CallFrontend(EngineFrontend.ShowStatus, SetupError, 2000);
}

void ResetSimulationFull() {
    ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
}

} // namespace tarvo
