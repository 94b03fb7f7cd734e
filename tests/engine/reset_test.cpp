/*
 * Resets the simulation from mission field texts and checks the global state that comes out. Most
 * tests edit MissionFields, call the fixture's Reset() and then read the launch globals, the
 * StageData records, SetupError and the notes caught by the status hook. The helpers work in a
 * scene whose origin is the vehicle, so the Earth's coordinates and velocity are enough to recover
 * height, vertical speed and horizontal speed. Field texts persist between resets, so a test that
 * needs a single odd field goes back to DefaultMissionFields() first.
 */
#include "reset_test_support.h"

#include "common/vector_math.h"
#include "engine/events.h"
#include "engine/snapshots.h"
#include "engine/stages.h"
#include "state/environment.h"
#include "world/geodesy.h"

#include <cmath>

namespace tarvo {
namespace {

// Radians in one degree: the field texts are in degrees, the launch angles in the state in
// radians.
constexpr double kDeg = 0.0174532925199433;

// Vehicle velocity relative to the Earth's centre.
void RelativeVelocity(double &vx, double &vy, double &vz) {
    // Both velocities are in the same frame, so the Earth's own motion has to come off before a
    // speed can be compared with ground or orbital speed.
    vx = ShipVelocityX - Earth.VX;
    vy = ShipVelocityY - Earth.VY;
    vz = ShipVelocityZ - Earth.VZ;
}

// Unit vector from the Earth's centre up to the vehicle.
void LocalVertical(double &ux, double &uy, double &uz) {
    // The vehicle sits at the scene origin, so (Earth.X, Earth.Y, Earth.Z) points from the vehicle
    // down to the Earth's centre; negated and divided by its length it points up.
    const double r = std::sqrt(Earth.X * Earth.X + Earth.Y * Earth.Y + Earth.Z * Earth.Z);
    ux = -Earth.X / r;
    uy = -Earth.Y / r;
    uz = -Earth.Z / r;
}

// Projects the relative velocity on the local vertical: positive is climbing, so the speed text
// "100v" has to give +100 here.
double VerticalSpeed() {
    double vx, vy, vz, ux, uy, uz;
    RelativeVelocity(vx, vy, vz);
    LocalVertical(ux, uy, uz);
    return vx * ux + vy * uy + vz * uz;
}

// Takes the vertical part out of the total speed by Pythagoras: with a total of 5 and a vertical
// speed of 3 it returns 4. In a purely vertical motion rounding can leave a tiny negative
// difference, and without the clamp to 0 the square root would be NaN.
double HorizontalSpeed() {
    double vx, vy, vz;
    RelativeVelocity(vx, vy, vz);
    const double v = VerticalSpeed();
    return std::sqrt(std::max(0.0, vx * vx + vy * vy + vz * vz - v * v));
}

// Fails for NaN or infinity in the listed globals, the attitude and the stage records. The table
// copies the values at the moment of the call, so call it after the reset under test.
void ExpectStateFinite() {
    const std::pair<const char *, double> values[] = {{"ShipVelocityX", ShipVelocityX},
                                                      {"ShipVelocityY", ShipVelocityY},
                                                      {"ShipVelocityZ", ShipVelocityZ},
                                                      {"HeadingX", HeadingX},
                                                      {"HeadingY", HeadingY},
                                                      {"HeadingZ", HeadingZ},
                                                      {"ShownAxisZ", ShownAxisZ},
                                                      {"Mass", Mass},
                                                      {"StageFullMass", StageFullMass},
                                                      {"StageEmptyMass", StageEmptyMass},
                                                      {"StageMassFlow", StageMassFlow},
                                                      {"StageThrustVacuum", StageThrustVacuum},
                                                      {"StageThrustDelta", StageThrustDelta},
                                                      {"StageVacuumIsp", StageVacuumIsp},
                                                      {"StageSeaLevelIsp", StageSeaLevelIsp},
                                                      {"StageLiftDragRatio", StageLiftDragRatio},
                                                      {"StageControlLimit", StageControlLimit},
                                                      {"StagePidP", StagePidP},
                                                      {"StagePidI", StagePidI},
                                                      {"StagePidD", StagePidD},
                                                      {"NextStageDelay", NextStageDelay},
                                                      {"ReferenceArea", ReferenceArea},
                                                      {"StageDiameter", StageDiameter},
                                                      {"StageLength", StageLength},
                                                      {"SurfaceArea", SurfaceArea},
                                                      {"Emissivity", Emissivity},
                                                      {"VehicleSlenderness", VehicleSlenderness},
                                                      {"VehicleVolume", VehicleVolume},
                                                      {"VehicleCost", VehicleCost},
                                                      {"VehiclePropellant", VehiclePropellant},
                                                      {"LaunchLatitude", LaunchLatitude},
                                                      {"LaunchLongitude", LaunchLongitude},
                                                      {"LaunchAltitude", LaunchAltitude},
                                                      {"LaunchTime", LaunchTime},
                                                      {"LaunchAzimuth", LaunchAzimuth},
                                                      {"LaunchAngle", LaunchAngle},
                                                      {"CurveStartAngle", CurveStartAngle},
                                                      {"CurveEndAngle", CurveEndAngle},
                                                      {"CurveStartAltitude", CurveStartAltitude},
                                                      {"CurveEndAltitude", CurveEndAltitude},
                                                      {"LaunchSpeed", LaunchSpeed},
                                                      {"LaunchRotation", LaunchRotation},
                                                      {"EarthParkDelay", EarthParkDelay},
                                                      {"MoonParkDelay", MoonParkDelay},
                                                      {"ThrustLimitAccel", ThrustLimitAccel},
                                                      {"LiftLimitValue", LiftLimitValue},
                                                      {"BrakeValue", BrakeValue},
                                                      {"ParachuteArea", ParachuteArea},
                                                      {"TimeStep", TimeStep},
                                                      {"DragCoefficient", DragCoefficient},
                                                      {"AttitudeError", AttitudeError},
                                                      {"AxisZenithAngle", AxisZenithAngle},
                                                      {"Earth.X", Earth.X},
                                                      {"Moon.X", Moon.X},
                                                      {"Sun.X", Sun.X},
                                                      {"Earth.VX", Earth.VX},
                                                      {"Earth.RotationRate", Earth.RotationRate}};
    // EXPECT rather than ASSERT: one run names every listed value that is not finite.
    for (const auto &[name, value] : values)
        EXPECT_TRUE(std::isfinite(value)) << name << " = " << value;
    for (double a : Attitude)
        EXPECT_TRUE(std::isfinite(a));
    for (const StageRecord &e : StageData) {
        for (double v : {e.FullMass, e.EmptyMass, e.PropellantMass, e.Diameter, e.StackLength,
                         e.FrontArea, e.SurfaceArea, e.Volume, e.MassFlow, e.ThrustVacuum, e.Cost})
            EXPECT_TRUE(std::isfinite(v));
        // Thrust curves are checked point by point, since one bad time or thrust would not show in
        // the record's totals.
        for (const ThrustPoint &p : e.CurvePoints)
            EXPECT_TRUE(std::isfinite(p.Time) && std::isfinite(p.Thrust));
    }
}

// The vehicle stands at the launch site: the geodetic position of the scene origin over the
// Earth is the launch latitude, longitude and altitude.
void ExpectOnThePad() {
    double latitude = 0, longitude = 0, altitude = 0;
    // The point looked up is 0, 0, 0, the vehicle itself. The comparison is with LaunchAltitude,
    // not with 0, so the helper also holds for launches above the ground.
    CartesianToGeodetic(Earth, latitude, longitude, altitude, 0, 0, 0, true);
    EXPECT_NEAR(latitude, LaunchLatitude, 1e-9);
    // Longitudes may differ by whole turns: 190° against -170° is a difference of 360°, which
    // remainder() folds to 0.
    EXPECT_NEAR(std::remainder(longitude - LaunchLongitude, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(altitude, LaunchAltitude, 1e-3);
}

class ResetTest : public ResetWorld {};

TEST_F(ResetTest, EveryBuiltInMissionFliesFromThePadWithoutMessages) {
    for (const char *kind : {"Default", "LEO", "GEO", "Moon"}) {
        SCOPED_TRACE(kind);
        // Starts each mission from the defaults, so that nothing set by the mission before it
        // carries over.
        MissionFields = DefaultMissionFields();
        if (std::string(kind) != "Default")
            LoadDemoMission(MissionFields, kind);
        // The notes pile up over resets; cleared here, the check below speaks for this mission
        // alone.
        notes_.clear();
        Reset();
        EXPECT_EQ(SetupError, "");
        EXPECT_TRUE(notes_.empty());
        ExpectStateFinite();
        ExpectOnThePad();
        EXPECT_EQ(LaunchAltitude, 0); // no terrain: the ground is the ellipsoid
        EXPECT_EQ(OnGround, 255);
        EXPECT_EQ(SimTime, 0);
        EXPECT_EQ(FlightPhase, 0);
        EXPECT_EQ(EventName, "0s  Launch");
        EXPECT_EQ(Thrust, 0);
        EXPECT_EQ(Throttle, 1);
        EXPECT_EQ(StageNumber, 1);
        EXPECT_EQ(AscentEndTime, -1);
        EXPECT_EQ(BurnStartTime, -1);
        EXPECT_EQ(IgnitionTime, 0);
        EXPECT_EQ(HeadingMode, 2);
        EXPECT_EQ(ReferenceBody, 5);
        EXPECT_EQ(Proximity, 3);
        EXPECT_EQ(AttitudeError, LaunchAngle);
        // The records run from the payload at index 0 to the stage that burns first at the end, so
        // flight starts at the last index.
        EXPECT_EQ(CurrentStage, static_cast<int32_t>(StageData.size()) - 1);
        // A record's FullMass includes everything stacked above it, which makes the last one the
        // mass of the whole vehicle.
        EXPECT_EQ(Mass, StageData.back().FullMass);
        EXPECT_EQ(ReleasedObjectCount, 0);
        // The count is 0 although the array already has one slot. ASSERT, because the next line
        // reads slot 0, which holds the vehicle's position relative to the Earth.
        ASSERT_EQ(ReleasedObjects.size(), 1u);
        EXPECT_NEAR(ReleasedObjects[0].X, -Earth.X, 1e-6);
        // Standing still on the turning ground: the vertical speed is 0 and the axis is up.
        EXPECT_NEAR(VerticalSpeed(), 0, 1e-6);
        double ux, uy, uz;
        LocalVertical(ux, uy, uz);
        // The dot product is the cosine of the angle between axis and vertical. The tolerance
        // allows about 0.8°, more than the roughly 0.2° by which the direction from the Earth's
        // centre can differ from the ellipsoid's normal.
        EXPECT_NEAR(HeadingX * ux + HeadingY * uy + HeadingZ * uz, 1, 1e-4);
        EXPECT_FALSE(logText_.empty());
    }
}

TEST_F(ResetTest, BuiltInMissionsSetTheirStageCounts) {
    struct Case {
        const char *kind;
        int32_t shown, elements;
    };
    // Elements: payload, hover and the stage instances.
    for (const Case c : {Case{"LEO", 2, 4}, Case{"GEO", 3, 5}, Case{"Moon", 2, 4}}) {
        SCOPED_TRACE(c.kind);
        MissionFields = DefaultMissionFields();
        LoadDemoMission(MissionFields, c.kind);
        // Read before the reset: this number comes from loading the mission, not from building the
        // stages.
        EXPECT_EQ(MissionFields.StagesShown, c.shown);
        Reset();
        // The shown stages plus two: GEO shows 3 and builds 5 records.
        EXPECT_EQ(static_cast<int32_t>(StageData.size()), c.elements);
    }
    // LEO and GEO clear the hover box: the hover element is the payload's mass alone.
    MissionFields = DefaultMissionFields();
    LoadDemoMission(MissionFields, "LEO");
    Reset();
    // Equal because masses accumulate down the stack and an empty hover element adds nothing to
    // the payload's 0.02.
    EXPECT_EQ(StageData[1].FullMass, StageData[0].FullMass);
    EXPECT_DOUBLE_EQ(StageData[0].FullMass, 0.02);
    EXPECT_NEAR(StageData.back().FullMass, 30.5, 1e-9);
}

// The letters choose what the number is added to: none the turning ground, "a" zero, "o" orbital
// speed, "e" escape speed. With "v" the number becomes the vertical speed instead and the
// horizontal base is left as it is. Letter order and case do not matter, as "100OV" shows.
TEST_F(ResetTest, LaunchSpeedSuffixes) {
    struct Case {
        const char *text;
        enum { Ground, Zero, Orbit, Escape } horizontal;
        double extra;    // added to the horizontal speed
        double vertical; // m/s up
    };
    const Case cases[] = {
        {"", Case::Ground, 0, 0},       {"0", Case::Ground, 0, 0},
        {"0a", Case::Zero, 0, 0},       {"vo", Case::Orbit, 0, 0},
        {"100vo", Case::Orbit, 0, 100}, {"100OV", Case::Orbit, 0, 100},
        {"100v", Case::Ground, 0, 100}, {"10o", Case::Orbit, 10, 0},
        {"e", Case::Escape, 0, 0},      {"50ve", Case::Escape, 0, 50},
        {"7a", Case::Zero, 7, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MissionFields.SetText("Speed", c.text);
        Reset();
        ExpectStateFinite();
        // The circular orbit speed is taken at the equatorial radius, whatever the launch
        // latitude; for the Earth it is near 7.9 km/s.
        const double r = Earth.EquatorialRadius + LaunchAltitude;
        const double orbital = std::sqrt(Earth.GM / r);
        double x, y, z, axisDistance;
        // Only axisDistance is used. The distance from the rotation axis does not depend on
        // longitude, so 0 will do.
        GeodeticToCartesian(Earth, LaunchLatitude, 0, LaunchAltitude, x, y, z, axisDistance, false,
                            false, false);
        // Rotation rate times distance from the axis is the eastward speed of the ground, about
        // 465 m/s at the equator and less towards the poles.
        const double ground = Earth.RotationRate * axisDistance;
        double expected = c.extra;
        switch (c.horizontal) {
        case Case::Ground:
            expected += ground;
            break;
        case Case::Zero:
            break;
        case Case::Orbit:
            expected += orbital;
            break;
        case Case::Escape:
            // Escape speed is the square root of 2 times the circular speed at the same radius.
            expected += std::sqrt(2.0) * orbital;
            break;
        }
        EXPECT_NEAR(LaunchSpeed, expected, 1e-6);
        // The vehicle's inertial speed, as seen from the Earth's centre.
        EXPECT_NEAR(HorizontalSpeed(), expected, 1e-6);
        EXPECT_NEAR(VerticalSpeed(), c.vertical, 1e-6);
    }
    EXPECT_EQ(SetupError, "");
}

TEST_F(ResetTest, TimeStepTexts) {
    struct Case {
        const char *text;
        double step;
        bool message;
    };
    // A blank text gives the default 0.05 without a message. A number outside 1e-6 to 10 is moved
    // to the nearer limit and reported, so "20" gives 10 and "0" gives 1e-6. "1e999" does not fit
    // a double and falls back to the default, also with a message.
    for (const Case c : {Case{"", 0.05, false}, Case{"0.000001", 1e-6, false},
                         Case{"10", 10, false}, Case{"20", 10, true}, Case{"0", 1e-6, true},
                         Case{"100ms", 0.1, false}, Case{"1e999", 0.05, true}}) {
        SCOPED_TRACE(c.text);
        MissionFields.SetText("TimeStep", c.text);
        Reset();
        EXPECT_DOUBLE_EQ(TimeStep, c.step);
        EXPECT_EQ(SetupError, c.message ? "Simulation time step out of range" : "");
    }
}

TEST_F(ResetTest, AdaptiveStepScalingIsTakenBackWithoutTheTimeStepFlag) {
    // The fixture's keep_ does not cover AdaptiveStep, so it is put back by hand at the end.
    const uint8_t saved = AdaptiveStep;
    AdaptiveStep = 255;
    struct Case {
        int32_t reference, zone;
        double expected;
    };
    // A step of 1 is divided by 100 with the Sun as reference and by 10 for the Earth in zone 0,
    // and stays as it is in zone 1.
    for (const Case c : {Case{CodeSun, 3, 0.01}, Case{CodeEarth, 0, 0.1}, Case{CodeEarth, 1, 1}}) {
        // Set again on each pass, because the reset changes the step, the reference body and the
        // zone.
        TimeStep = 1;
        ReferenceBody = c.reference;
        Proximity = c.zone;
        // Only the second flag is set. Were the step read from its field as well, it would be 0.05
        // in each case and the scaling could not be seen.
        ResetSimulation(0, -1, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_DOUBLE_EQ(TimeStep, c.expected);
    }
    AdaptiveStep = saved;
}

TEST_F(ResetTest, HeadingTexts) {
    struct Case {
        const char *text;
        double azimuth;
    };
    // Azimuths count clockwise from north in radians, with west as -90° rather than 270°. The
    // comparison below does not fold whole turns, so the sign matters. Blank means east.
    for (const Case c :
         {Case{"", kHalfPi}, Case{"e", kHalfPi}, Case{"E", kHalfPi}, Case{"w", -kHalfPi},
          Case{"N", 0}, Case{"s", kPi}, Case{"45", 45 * kDeg}}) {
        SCOPED_TRACE(c.text);
        MissionFields.SetText("Heading", c.text);
        Reset();
        EXPECT_NEAR(LaunchAzimuth, c.azimuth, 1e-12);
    }
}

TEST_F(ResetTest, AltitudeTextsAndTheGroundLatch) {
    struct Case {
        const char *text;
        double altitude;
        uint8_t onGround;
    };
    // Blank and "0" both give altitude 0, but only blank leaves the vehicle latched to the ground
    // (255); a typed altitude, even 0, releases it. With terrain off, the suffixes "g" and "d" add
    // nothing.
    for (const Case c : {Case{"", 0, 255}, Case{"0", 0, 0}, Case{"100g", 100, 0},
                         Case{"50d", 50, 0}, Case{"2km", 2000, 0}}) {
        SCOPED_TRACE(c.text);
        MissionFields.SetText("Alt", c.text);
        Reset();
        EXPECT_DOUBLE_EQ(LaunchAltitude, c.altitude);
        EXPECT_EQ(OnGround, c.onGround);
        ExpectOnThePad();
    }
}

TEST_F(ResetTest, AltitudesOverTheGroundAndTheGeoidReadTheMatrixGrids) {
    // At latitude 0, longitude 0.0333° the 30" sample is column 21604: the ground takes the
    // geoid column 21604 div 5 = 4320 beside it, the geoid its nearest 2.5' column, 4321.
    const double scale = TerrainScale;
    // One byte per sample, 8640 columns to a row, with 128 standing for height 0. Row 2160 is the
    // equator. The two neighbouring columns get different heights, so the result tells which one
    // was read.
    Earth.Geoid.assign(size_t(8640) * 4320, 128);
    Earth.Geoid[size_t(2160) * 8640 + 4320] = 128 - 20;
    Earth.Geoid[size_t(2160) * 8640 + 4321] = 128 + 30;
    struct Case {
        const char *text;
        double scale, altitude;
    };
    // Ground: 0 - 20 = -20 and 100 - 20 = 80. Geoid: 100 + 30 = 130, and with the terrain scale at
    // 2 the height counts double, 100 + 2 * 30 = 160.
    for (const Case c :
         {Case{"", 1, -20}, Case{"100g", 1, 80}, Case{"100d", 1, 130}, Case{"100d", 2, 160}}) {
        SCOPED_TRACE(c.text);
        TerrainMode = 2;
        TerrainScale = c.scale;
        MissionFields.SetText("Lat", "0");
        // Columns start at -180°. At 120 samples a degree this longitude is 21600 + 4; at 24 a
        // degree it is 4320 + 0.8, which rounds to 4321.
        MissionFields.SetText("Lon", "0.0333333");
        MissionFields.SetText("Alt", c.text);
        Reset();
        EXPECT_DOUBLE_EQ(LaunchAltitude, c.altitude);
    }
    // Neither the geoid grid nor TerrainScale is in keep_, so both are undone here for the tests
    // that follow.
    Earth.Geoid.clear();
    TerrainScale = scale;
}

TEST_F(ResetTest, LimitTexts) {
    struct Case {
        const char *field, *text;
        // Points at the global itself, so it is read after the reset and one table can serve
        // several limits.
        double *target;
        double expected;
        const char *message;
    };
    // The sign of a stored value tells its kind. A lift limit is positive as an acceleration ("2"
    // is 2 * 9.80665) and negative as an angle in radians; a parachute is positive as an area and
    // negative as a squared ratio, so "50%" is -(0.5 * 0.5) = -0.25. A typed minus therefore has
    // to be refused, with 0 as the fallback. "2m" is a diameter: pi * 1 * 1.
    const Case cases[] = {
        {"LiftLimit", "2", &LiftLimitValue, 2 * 9.80665, ""},
        {"LiftLimit", "10º", &LiftLimitValue, -0.174532925199433, ""},
        {"LiftLimit", "-1", &LiftLimitValue, 0, "Lift force limit out of range"},
        {"LiftLimit", "-10º", &LiftLimitValue, 0, "Lift force limit out of range"},
        {"Parachute", "2m", &ParachuteArea, kPi, ""},
        {"Parachute", "3m²", &ParachuteArea, 3, ""},
        {"Parachute", "50%", &ParachuteArea, -0.25, ""},
        {"Parachute", "-50%", &ParachuteArea, 0, "Parachute size out of range"},
        {"Parachute", "-2m", &ParachuteArea, 0, "Parachute size out of range"},
        {"EarthPark", "1h", &EarthParkDelay, 3600, ""},
        {"EarthPark", "-5", &EarthParkDelay, 0, "Earth parking delay out of range"},
        {"MoonPark", "100", &MoonParkDelay, 100, ""},
        {"MoonPark", "100r", &MoonParkDelay, -100, ""},
        {"MoonPark", "100O", &MoonParkDelay, -100 - 604800, ""},
        {"ThrustLimit", "3", &ThrustLimitAccel, 3 * 9.80665, ""},
        {"ThrustLimit", "-3", &ThrustLimitAccel, 0, "Engine thrust limit out of range"},
        {"Brake", "2km", &BrakeValue, 2000, ""},
        {"Brake", "-2km", &BrakeValue, 0, "Braking distance out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Without fresh defaults an earlier bad text would still be there and could supply the
        // message instead of this one.
        MissionFields = DefaultMissionFields();
        MissionFields.SetText(c.field, c.text);
        Reset();
        EXPECT_NEAR(*c.target, c.expected, 1e-9);
        EXPECT_EQ(SetupError, c.message);
    }
}

TEST_F(ResetTest, PitchProgrammeAndSite) {
    MissionFields.SetText("StartAlt", "30km");
    MissionFields.SetText("EndAlt", "20km");
    MissionFields.SetText("Lat", "95");
    MissionFields.SetText("Lon", "190E");
    Reset();
    // Latitude and longitude are out of range too; the altitude message wins because only the
    // first is kept.
    EXPECT_EQ(SetupError, "Launch start altitude higher than end altitude");
    // The end altitude is raised to the start altitude of 30 km, so the pitch curve never runs
    // backwards.
    EXPECT_EQ(CurveEndAltitude, 30000);
    EXPECT_NEAR(LaunchLatitude, 95 * kDeg, 1e-12); // reported but kept
    EXPECT_NEAR(LaunchLongitude, 190 * kDeg, 1e-12);
    // The curve angles are stored as 90° minus the field's number, here 61° and 87°.
    EXPECT_NEAR(CurveStartAngle, (90 - 29) * kDeg, 1e-12);
    EXPECT_NEAR(CurveEndAngle, (90 - 3) * kDeg, 1e-12);

    // Drops the altitude conflict so that the latitude message can come first; below, a valid
    // latitude does the same for the longitude.
    MissionFields = DefaultMissionFields();
    MissionFields.SetText("Lat", "95");
    MissionFields.SetText("Angle", "");
    Reset();
    EXPECT_EQ(SetupError, "Launch latitude out of range");
    EXPECT_EQ(LaunchAngle, 0);
    MissionFields.SetText("Lat", "28.2N");
    MissionFields.SetText("Lon", "190E");
    Reset();
    EXPECT_EQ(SetupError, "Launch longitude out of range");
}

TEST_F(ResetTest, LaunchDateAndTime) {
    MissionFields.SetText("Date", "2000-01-01");
    MissionFields.SetText("Time", "12:00:00");
    Reset();
    EXPECT_DOUBLE_EQ(LaunchTime, 0); // J2000 is noon of 2000-01-01
    MissionFields.SetText("Date", "12000-01-01");
    Reset();
    // A five-digit year must not carry the launch time past this ceiling, in seconds from J2000.
    EXPECT_LE(LaunchTime, 252455572799.0);
    MissionFields.SetText("Date", "2007-13-45");
    Reset();
    EXPECT_EQ(SetupError, "Launch date out of range");
    // With the date valid again, the time is the only thing left to complain about.
    MissionFields.SetText("Date", "2007-06-26");
    MissionFields.SetText("Time", "25:61:00");
    Reset();
    EXPECT_EQ(SetupError, "Launch time out of range");
    ExpectStateFinite();
}

// Bad texts in every field: the reset runs to its end, the state stays usable, the first message
// is the one kept and it is shown for 2000 ms.
TEST_F(ResetTest, BadTextsInEveryFieldNeverStopTheReset) {
    // Words, negatives, numbers too large for a double, units without a number, a broken time and
    // a blank.
    const char *const bad[] = {"abc", "-1", "1e999", "-1e999", "%", "x:0", "º", ""};
    std::vector<std::string> fields(std::begin(SetupFieldNames), std::end(SetupFieldNames));
    for (const char *f : {"Parachute", "Abort"})
        fields.push_back(f);
    // Stage fields are addressed as name(row): 8 rows of 29 names add 232 fields to the list.
    for (int row = 0; row <= 7; ++row)
        for (int k = 0; k < 29; ++k)
            fields.push_back(std::string(StageFieldNames[k]) + "(" + std::to_string(row) + ")");
    for (const std::string &field : fields) {
        for (const char *text : bad) {
            SCOPED_TRACE(field + " = " + text);
            MissionFields = DefaultMissionFields();
            MissionFields.SetText(field, text);
            notes_.clear();
            // An exception is turned into a failure for this one text, and the remaining
            // combinations still run.
            try {
                Reset();
            } catch (const std::exception &e) {
                ADD_FAILURE() << "the reset stopped: " << e.what();
                continue;
            }
            ExpectStateFinite();
            // Some of these texts are accepted in some fields, so either outcome is allowed, but
            // message and note must agree: no message and no note, or one note with the same text.
            if (SetupError.empty()) {
                EXPECT_TRUE(notes_.empty());
            } else {
                ASSERT_EQ(notes_.size(), 1u);
                EXPECT_EQ(notes_[0].text, SetupError);
                EXPECT_EQ(notes_[0].ms, 2000);
            }
        }
    }
}

TEST_F(ResetTest, OnlyTheFirstMessageIsKeptAndShowErrorsOffKeepsNone) {
    MissionFields.SetText("TimeStep", "20");
    MissionFields.SetText("EarthPark", "-1");
    MissionFields.SetText("Brake", "-1");
    Reset();
    EXPECT_EQ(SetupError, "Simulation time step out of range");
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_EQ(notes_[0].text, "Simulation time step out of range");
    EXPECT_EQ(notes_[0].ms, 2000);
    // The fallbacks are in place although only one message was kept.
    EXPECT_EQ(EarthParkDelay, 0);
    EXPECT_EQ(BrakeValue, 0);

    // The three bad texts are still in the fields, so the silence comes from the switch alone.
    ShowErrors = false;
    notes_.clear();
    Reset();
    EXPECT_EQ(SetupError, "");
    EXPECT_TRUE(notes_.empty());
}

TEST_F(ResetTest, WithoutTheStageFlagTheLastBuildStays) {
    Reset();
    const double mass = StageData.back().FullMass;
    MissionFields.SetRowText("Mass", 0, "2000kg");
    // The new mass text is already in the fields, but without the stage flag it is not read; the
    // full reset below picks it up.
    ResetSimulation(0, 0, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(StageData.back().FullMass, mass);
    Reset();
    EXPECT_NEAR(StageData.back().FullMass, 2000, 1e-9);
}

TEST_F(ResetTest, TargetsAreLookedUpByKindAndText) {
    MissionFields.Targets = {{"Moon", 2}, {"Nowhere", 3}};
    // Answers only when kind and text both match, so a lookup that passed the wrong kind would get
    // -1.
    SetupHooks.FindObject = [](int32_t kind, const std::string &text) {
        return text == "Moon" && kind == 2 ? 6 : -1;
    };
    Reset();
    ASSERT_EQ(TargetCount, 2);
    // TargetList is read from index 1. A target that is not found keeps its place in the list with
    // index -1.
    EXPECT_EQ(TargetList[1].Index, 6);
    EXPECT_EQ(TargetList[1].Kind, 2);
    EXPECT_EQ(TargetList[2].Index, -1);
    MissionFields.Targets.clear();
    Reset();
    EXPECT_EQ(TargetCount, 0);
}

TEST_F(ResetTest, ATrackReplayTakesPlaceAndTimeFromTheTrackAndKeepsTheSnapshots) {
    Reset();
    // An arbitrary count to follow: a replay has to keep it, an ordinary reset sets it to 0.
    SnapshotCount = 3;
    EngineFrontend.TrackIndex = [] { return 2; };
    // The current time and the start time differ, so that LaunchTime shows which of them was used.
    EngineFrontend.CurrentTrackPoint = [](double &time, double &start, double &, double &) {
        time = 1000;
        start = 500;
    };
    SetupHooks.TrackPlace = [](double &lat, double &lon, double &alt) {
        lat = 10 * kDeg;
        lon = 20 * kDeg;
        alt = 1500;
    };
    SetupHooks.TrackingModelList = [] { return 77; };
    RunState = 0;
    Reset();
    EXPECT_EQ(LaunchTime, 500); // stopped: the track's first point
    EXPECT_NEAR(LaunchLatitude, 10 * kDeg, 1e-15);
    EXPECT_EQ(LaunchAltitude, 1500);
    EXPECT_EQ(LaunchAngle, 0);
    EXPECT_EQ(SnapshotCount, 3);
    EXPECT_EQ(VehicleModelList, 77);
    ExpectOnThePad();
    ExpectStateFinite();

    // Without this hook there is no replay, and the same reset now drops the snapshots.
    EngineFrontend.TrackIndex = nullptr;
    Reset();
    EXPECT_EQ(SnapshotCount, 0);
}

} // namespace
} // namespace tarvo
