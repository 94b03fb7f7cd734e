#include "world/environment.h"

#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/geodesy.h"
#include "world/weather_hook.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using namespace tarvo;

namespace {

constexpr double kDeg = 0.0174532925199433;
constexpr double kPiText = 3.14159265358979;

std::string ReadDataFile(const std::string &name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/data/Planets/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

BodyRecord *const kAllBodies[] = {&Sun,    &Mercury, &Venus,   &Earth, &Mars, &Jupiter,
                                  &Saturn, &Uranus,  &Neptune, &Pluto, &Moon};

// Offset of (lat, lon, alt) from the centre of b, in scene axes.
void SceneOffset(BodyRecord &b, double lat, double lon, double alt, double &x, double &y,
                 double &z) {
    double axis;
    GeodeticToCartesian(b, lat, lon, alt, x, y, z, axis, false, true, false);
}

// Puts body b so that the vehicle is at (lat, lon, alt) over it, at rest on its turning surface
// plus the given velocity (scene axes), with PreviousDistance as the step before.
void PlaceOver(BodyRecord &b, double lat, double lon, double alt, double vx = 0, double vy = 0,
               double vz = 0) {
    double x, y, z;
    SceneOffset(b, lat, lon, alt, x, y, z);
    b.X = -x;
    b.Y = -y;
    b.Z = -z;
    b.VX = b.VY = b.VZ = 0;
    const double w = b.RotationRate, s = b.TiltSin, k = b.TiltCos;
    if (&b == &Earth) {
        ShipVelocityX = w * (s * b.Z + k * b.Y);
        ShipVelocityY = -w * k * b.X;
        ShipVelocityZ = -w * s * b.X;
    } else {
        ShipVelocityX = w * k * b.Y;
        ShipVelocityY = w * (s * b.Z - k * b.X);
        ShipVelocityZ = -w * s * b.Y;
    }
    ShipVelocityX += vx;
    ShipVelocityY += vy;
    ShipVelocityZ += vz;
    b.PreviousDistance = std::sqrt(b.X * b.X + b.Y * b.Y + b.Z * b.Z);
}

void PutAt(BodyRecord &b, double x, double y, double z) {
    b.X = x;
    b.Y = y;
    b.Z = z;
    b.VX = b.VY = b.VZ = 0;
    b.PreviousDistance = std::sqrt(x * x + y * y + z * z);
}

class Environment : public ::testing::Test {
protected:
    Environment() { test::KeepBodies(keep_); }
    void SetUp() override {
        PlanetsFolder = "/nonexistent-planets/";
        LoadPlanets(0);
        for (BodyRecord *b : kAllBodies)
            b->RotationAngle = 0;
        DefaultAtmosphere();
        ParseAtmosphereTable(Mars.AtmosphereTable, Mars.GasConstant, Mars.Gamma,
                             ReadDataFile("Mars.Air.ini"));
        TimeStep = 0.05;
        FlightPhase = 0;
        GravityMode = 3;
        TerrainMode = 0;
        AtmosphereMode = 0;
        TerrainScale = 1;
        AdaptiveStep = 0;
        PlanetCollision = 255;
        PlanetShadow = 0;
        Wind = 255;
        LandingManeuverOption = 255;
        HeadingX = 0, HeadingY = 0, HeadingZ = 1;
        DragCurve.clear();
        DragCurvePoints = 0;
        DragCurveMachStep = 0.1;
        DragCoefficient = 0.3;
        ElectricalPower = 0;
        Emissivity = 0.25;
        SurfaceArea = 10;
        ReferenceBody = PreviousReferenceBody = OrbitZone = PreviousOrbitZone = 5;
        Proximity = PreviousProximity = 3;
        SurfaceContact = 0;
        GroundHeight = GeoidUndulation = 0;
        SolarWindPressure = 0;
        // The Sun 1 AU away along -x, the Moon 380,000 km away along +y, the planets far.
        PutAt(Sun, -1.495978707e11, 0, 0);
        PutAt(Moon, 0, 3.8e8, 0);
        double far = 1e13;
        for (BodyRecord *b :
             {&Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto}) {
            PutAt(*b, 0, 0, far);
            far *= 2;
        }
        PlaceOver(Earth, 28.5 * kDeg, -80.6 * kDeg, 0);
    }
    void TearDown() override {
        Earth.Geoid.clear();
        Earth.TileIndex.clear();
        Earth.Heights.clear();
        Moon.Heights.clear();
    }

    test::Restore keep_{PlanetsFolder, TimeStep, FlightPhase, GravityMode, TerrainMode,
                        AtmosphereMode, TerrainScale, AdaptiveStep, PlanetCollision, PlanetShadow,
                        Wind, LandingManeuverOption, HeadingX, HeadingY, HeadingZ, DragCurve,
                        DragCurvePoints, DragCurveMachStep, DragCoefficient, ElectricalPower,
                        Emissivity, SurfaceArea, ReferenceBody, PreviousReferenceBody, OrbitZone,
                        PreviousOrbitZone, Proximity, PreviousProximity, SurfaceContact,
                        GroundHeight, GeoidUndulation, SolarWindPressure};
};

void ExpectAllFinite(const char *where) {
    const double outputs[] = {NadirX,
                              NadirY,
                              NadirZ,
                              NearAltitude,
                              GroundHeight,
                              GeoidUndulation,
                              HeightAboveGround,
                              VerticalSpeed,
                              AirflowX,
                              AirflowY,
                              AirflowZ,
                              Airspeed,
                              FlightPlaneNormalX,
                              FlightPlaneNormalY,
                              FlightPlaneNormalZ,
                              LiftDirectionX,
                              LiftDirectionY,
                              LiftDirectionZ,
                              AirDensity,
                              AirPressure,
                              AirTemperature,
                              SpeedOfSound,
                              DragCoefficient,
                              AxisZenithAngle,
                              FlightZenithAngle,
                              AngleOfAttack,
                              VehicleTemperature,
                              SolarWindPressure,
                              TimeStep};
    for (double v : outputs)
        EXPECT_TRUE(std::isfinite(v)) << where;
    for (const BodyRecord *b : kAllBodies) {
        const double fields[] = {b->Distance,
                                 b->Altitude,
                                 b->RelSpeed,
                                 b->SurfSpeed,
                                 b->RadialSpeed,
                                 b->TangentialSpeed2,
                                 b->CentripetalAcceleration,
                                 b->Gravity,
                                 b->SunDistance};
        for (double v : fields)
            EXPECT_TRUE(std::isfinite(v)) << where << " body " << b->Code;
    }
}

} // namespace

TEST_F(Environment, ReferenceBodyByAltitude) {
    // 1,000 km above the Earth, the Moon 380,000 km away: inside the Earth's near zone, no air.
    PlaceOver(Earth, 0, 0, 1e6);
    UpdateEnvironment();
    EXPECT_EQ(ReferenceBody, 5);
    EXPECT_EQ(Proximity, 1);
    EXPECT_EQ(AirDensity, 0);
    // 40,000 km above the Moon and within 1e9 m of the Earth: the Moon test wins.
    PutAt(Moon, 0, Moon.EquatorialRadius + 4e7, 0);
    PutAt(Earth, 0, -3.0e8, 0);
    UpdateEnvironment();
    EXPECT_EQ(ReferenceBody, 6);
    // The Earth exactly 1e9 m below: the test needs less, so the Sun is the reference body.
    PutAt(Earth, Earth.EquatorialRadius + 1e9, 0, 0);
    PutAt(Moon, 0, 1e10, 0);
    UpdateEnvironment();
    EXPECT_EQ(Earth.Altitude, 1e9);
    EXPECT_EQ(ReferenceBody, 7);
    EXPECT_EQ(PreviousReferenceBody, 6);
    EXPECT_EQ(Proximity, 0);
}

TEST_F(Environment, AdaptiveStepFollowsProximityAndReferenceBody) {
    AdaptiveStep = 255;
    PutAt(Earth, 2e7, 0, 0); // outside the near zone: Proximity 0
    UpdateEnvironment();
    const double step = TimeStep; // 0.05 * 10 on leaving the air
    EXPECT_DOUBLE_EQ(step, 0.5);
    PlaceOver(Earth, 0, 0, 1e6); // into the near zone: divided once
    UpdateEnvironment();
    EXPECT_DOUBLE_EQ(TimeStep, 0.05);
    PlaceOver(Earth, 0, 0, 2e5); // 1 -> 2: no change
    UpdateEnvironment();
    EXPECT_EQ(Proximity, 2);
    PlaceOver(Earth, 0, 0, 5e4); // 2 -> 3: no change
    UpdateEnvironment();
    EXPECT_EQ(Proximity, 3);
    EXPECT_DOUBLE_EQ(TimeStep, 0.05);
    // From the Earth's near zone straight to the Sun as reference: x 10 twice.
    PlaceOver(Earth, 0, 0, 1e6);
    UpdateEnvironment();
    PutAt(Earth, 2e9, 0, 0);
    PutAt(Moon, 3e9, 0, 0);
    UpdateEnvironment();
    EXPECT_EQ(ReferenceBody, 7);
    EXPECT_DOUBLE_EQ(TimeStep, 5.0);
}

TEST_F(Environment, AxisZenithAngleAndFlightAngles) {
    // Heading straight up (away from the centre) and straight down.
    PutAt(Earth, 0, 0, -7e6);
    HeadingX = 0, HeadingY = 0, HeadingZ = 1;
    UpdateEnvironment();
    EXPECT_EQ(AxisZenithAngle, 0);
    HeadingZ = -1;
    UpdateEnvironment();
    EXPECT_EQ(AxisZenithAngle, kPiText);
    // At 10 km, airflow at right angles to the vertical: S = 1, the zenith angle pi/2; falling,
    // pi - pi/2. Over lat 0, lon 0 the local vertical is along the Earth's body-fixed +y.
    double ex, ey, ez;
    SceneOffset(Earth, 0, 90 * kDeg, 0, ex, ey, ez); // horizontal direction (east of lon 0)
    double n = std::sqrt(ex * ex + ey * ey + ez * ez);
    PlaceOver(Earth, 0, 0, 1e4, 300 * ex / n, 300 * ey / n, 300 * ez / n);
    UpdateEnvironment();
    EXPECT_NEAR(FlightZenithAngle, 1.5707963267949, 1e-7);
    EXPECT_NEAR(Airspeed, 300, 1e-6);
    EXPECT_EQ(Proximity, 3);
    PlaceOver(Earth, 0, 0, 1e4, 300 * ex / n, 300 * ey / n, 300 * ez / n);
    Earth.PreviousDistance += 1; // the distance fell in the last step
    UpdateEnvironment();
    EXPECT_NEAR(FlightZenithAngle, kPiText - 1.5707963267949, 1e-7);
    EXPECT_NEAR(AngleOfAttack, FlightZenithAngle - AxisZenithAngle, 1e-12);
}

TEST_F(Environment, AirFromTheTableAndTheTopOfTheAir) {
    PlaceOver(Earth, 0, 0, 499999);
    UpdateEnvironment();
    EXPECT_EQ(Proximity, 2);
    EXPECT_GT(AirDensity, 0);
    PlaceOver(Earth, 0, 0, 500000);
    UpdateEnvironment();
    EXPECT_EQ(Proximity, 1);
    EXPECT_EQ(AirDensity, 0);
    // 10.5 km: halfway between the 10 and 11 km rows of the built-in table.
    PlaceOver(Earth, 0, 0, 10500);
    UpdateEnvironment();
    const AtmosphereRow &r = Earth.AtmosphereTable[10];
    EXPECT_NEAR(AirDensity, r.Density + 0.5 * r.DensityStep, 1e-9);
    EXPECT_NEAR(AirTemperature, r.Temperature + 0.5 * r.TemperatureStep, 1e-6);
    EXPECT_NEAR(SpeedOfSound, std::sqrt(286.9 * AirTemperature * 1.4), 1e-9);
}

TEST_F(Environment, DragCoefficientByMach) {
    PlaceOver(Earth, 0, 0, 0);
    UpdateEnvironment();
    const double sound = SpeedOfSound; // at rest on the pad: no airflow
    EXPECT_EQ(Airspeed, 0);
    EXPECT_EQ(DragCoefficient, 0.3); // no curve: the stage's value stays at the Earth
    double ex, ey, ez;
    SceneOffset(Earth, 0, 90 * kDeg, 0, ex, ey, ez);
    double n = std::sqrt(ex * ex + ey * ey + ez * ez);
    DragCurve = {0.2, 0.3, 0.5, 0.4, 0.35};
    DragCurvePoints = 5;
    DragCurveMachStep = 0.5;
    struct {
        double mach, cd;
    } cases[] = {{2.35, 0.35}, {0.25, 0.25}, {1.25, 0.45}, {9, 0.35}};
    for (const auto &c : cases) {
        double v = c.mach * sound;
        PlaceOver(Earth, 0, 0, 0, v * ex / n, v * ey / n, v * ez / n);
        UpdateEnvironment();
        EXPECT_NEAR(DragCoefficient, c.cd, 1e-9) << c.mach;
    }
    DragCurvePoints = 1;
    UpdateEnvironment();
    EXPECT_EQ(DragCoefficient, 0.2);
}

TEST_F(Environment, MarsAirAndLandingAngleOfAttack) {
    GravityMode = 4;
    PutAt(Earth, 0, 0, 1e12);
    PutAt(Moon, 0, 0, 1.0004e12);
    PlaceOver(Mars, 10 * kDeg, 30 * kDeg, 5000, 0, 0, -80);
    Mars.X += 0; // Mars's Sun vector comes from the Sun's position
    UpdateEnvironment();
    EXPECT_EQ(ReferenceBody, 11);
    EXPECT_EQ(Proximity, 3);
    EXPECT_EQ(DragCoefficient, 0.5); // no curve at Mars
    EXPECT_GT(AirDensity, 0);
    EXPECT_NEAR(AirTemperature, 273.15 - 31 - 0.000998 * 5000, 0.1);
    EXPECT_NEAR(SpeedOfSound, std::sqrt(192.1 * AirTemperature * 1.29), 1e-9);
    FlightPhase = 2;
    HeadingX = AirflowX, HeadingY = AirflowY, HeadingZ = AirflowZ; // axis along the airflow
    UpdateEnvironment();
    EXPECT_NEAR(AngleOfAttack, 0, 1e-6);
    LandingManeuverOption = 0;
    UpdateEnvironment();
    EXPECT_EQ(AngleOfAttack, kPiText);
    ExpectAllFinite("Mars");
}

// Without Mars.Air.ini Mars has one row of zeros and no gas: vacuum, no speed of sound, and the
// Mach lookup is skipped.
TEST_F(Environment, MarsWithoutTableStaysFinite) {
    GravityMode = 4;
    Mars.AtmosphereTable.assign(1, AtmosphereRow{});
    Mars.GasConstant = Mars.Gamma = 0;
    DragCurve = {0.2, 0.3, 0.4};
    DragCurvePoints = 3;
    DragCoefficient = 0.7;
    PutAt(Earth, 0, 0, 1e12);
    PutAt(Moon, 0, 0, 1.0004e12);
    PlaceOver(Mars, 0, 0, 20000, 100, 0, 0);
    UpdateEnvironment();
    EXPECT_EQ(AirDensity, 0);
    EXPECT_EQ(SpeedOfSound, 0);
    EXPECT_EQ(DragCoefficient, 0.7);
    ExpectAllFinite("Mars without table");
}

TEST_F(Environment, ShortEarthTableEndsInVacuum) {
    ParseAtmosphereTable(Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma,
                         "0,287,1.4\r\n0,1.2,288\r\n1,1.1,281\r\n2,1.0,275\r\n");
    PlaceOver(Earth, 0, 0, 50000, 0, 0, 500);
    UpdateEnvironment();
    EXPECT_EQ(AirDensity, 0);
    EXPECT_EQ(AirTemperature, 275);
    ExpectAllFinite("short table");
}

TEST_F(Environment, EveryOutputFiniteInHardPlaces) {
    struct Case {
        const char *name;
        uint8_t terrain;
        double lat, lon, alt;
    } cases[] = {
        {"at rest on the pad", 0, 28.5, -80.6, 0},
        {"on the pad, ellipsoid", 1, 28.5, -80.6, 0},
        {"north pole", 1, 90, 0, 0},
        {"south pole", 1, -90, 0, 100},
        {"north pole, sphere", 0, 90, 0, 0},
        {"longitude +180", 1, 0, 180, 10},
        {"longitude -180", 1, 0, -180, 10},
        {"above 500 km", 1, 45, 45, 600000},
        {"below the surface: put back on it", 0, 0, 0, -500},
    };
    for (const Case &c : cases) {
        TerrainMode = c.terrain;
        PlaceOver(Earth, c.lat * kDeg, c.lon * kDeg, c.alt);
        UpdateEnvironment();
        ExpectAllFinite(c.name);
        EXPECT_EQ(Airspeed, 0) << c.name; // at rest on the turning Earth
        EXPECT_EQ(AngleOfAttack, 0) << c.name;
        EXPECT_NEAR(Earth.Altitude, std::max(c.alt, 0.0), 1e-3) << c.name;
    }
    // A vehicle at rest in the inertial frame at the Earth's centre distance 0 and a zero step.
    TimeStep = 0;
    SurfaceArea = 0;
    ElectricalPower = 100;
    PutAt(Earth, 0, 0, 0);
    ShipVelocityX = ShipVelocityY = ShipVelocityZ = 0;
    UpdateEnvironment();
    ExpectAllFinite("centre, zero step");
}

TEST_F(Environment, SurfaceContactPutsTheVehicleOnTheGround) {
    TerrainMode = 2;
    Earth.Geoid.assign(size_t(8640) * 4320, 128);
    Earth.TileIndex.assign(size_t(360) * 180, 0);
    Earth.Heights.assign(size_t(2) * 120 * 120, 200);
    Earth.TileIndex[size_t(90 + 10) * 360 + (180 + 20)] = 1; // the cell at 10..11 N, 20..21 E
    // Contact needs the vehicle more than 1 mm below the ground: 0.5 mm below is not contact.
    PlaceOver(Earth, 10.5 * kDeg, 20.5 * kDeg, 199.9995);
    UpdateEnvironment();
    EXPECT_EQ(GroundHeight, 200);
    EXPECT_EQ(SurfaceContact, 0);
    EXPECT_NEAR(HeightAboveGround, -0.0005, 1e-6);
    PlanetCollision = 0;
    PlaceOver(Earth, 10.5 * kDeg, 20.5 * kDeg, 199.998);
    UpdateEnvironment();
    EXPECT_EQ(SurfaceContact, 0);
    EXPECT_NEAR(Earth.Altitude, 199.998, 1e-6);
    PlanetCollision = 255;
    UpdateEnvironment();
    EXPECT_EQ(SurfaceContact, 1);
    EXPECT_EQ(Earth.Altitude, 200);
    UpdateEnvironment(); // the vehicle now stands on the ground
    EXPECT_NEAR(Earth.Altitude, 200, 1e-6);
}

TEST_F(Environment, EarthTerrainLookups) {
    Earth.Geoid.assign(size_t(8640) * 4320, 128);
    Earth.TileIndex.assign(size_t(360) * 180, 0);
    Earth.Heights.assign(size_t(3) * 120 * 120, 0);
    // Column 0 is longitude -180; the cell row 21599 the top row below 90 N.
    Earth.TileIndex[size_t(179) * 360 + 0] = 2;
    Earth.Heights[(size_t(2) * 120 + 119) * 120 + 0] = 1000;
    Earth.Geoid[size_t(4319) * 8640 + 0] = 138; // +10 m
    double ground, geoid;
    EarthGroundAt(Earth, 90 * kDeg, 180 * kDeg, 1, ground, geoid); // c 43200 -> 0, r -> 21599
    EXPECT_EQ(geoid, 10);
    EXPECT_EQ(ground, 1010);
    EarthGroundAt(Earth, 90 * kDeg, 180 * kDeg, 2, ground, geoid);
    EXPECT_EQ(geoid, 20);
    EXPECT_EQ(ground, 2020);
    EarthGroundAt(Earth, 0, 0, 1, ground, geoid); // open ocean: no tile, geoid byte 128
    EXPECT_EQ(geoid, 0);
    EXPECT_EQ(ground, 0);
    Earth.Geoid.clear(); // grids not loaded
    EarthGroundAt(Earth, 0, 0, 1, ground, geoid);
    EXPECT_EQ(ground, 0);
}

TEST_F(Environment, MoonGridLookup) {
    Moon.Heights.assign(size_t(5760) * 2880, 0);
    Moon.Heights[size_t(2879) * 5760 + 0] = -300;  // 90 N, longitude -180 (= +180)
    Moon.Heights[size_t(1440) * 5760 + 2880] = 40; // 0, 0
    EXPECT_EQ(GridGroundAt(Moon, 90 * kDeg, 180 * kDeg, 1), -300);
    EXPECT_EQ(GridGroundAt(Moon, 90 * kDeg, -180 * kDeg, 2), -600);
    EXPECT_EQ(GridGroundAt(Moon, 0.01 * kDeg, 0.01 * kDeg, 1), 40);
    // Inside the Moon's near zone with the Matrix model: the ground comes from the grid.
    TerrainMode = 2;
    PutAt(Earth, 0, 0, 4e8);
    PlaceOver(Moon, 0, 0, 1000);
    UpdateEnvironment();
    EXPECT_EQ(ReferenceBody, 6);
    EXPECT_EQ(Proximity, 1);
    EXPECT_EQ(GroundHeight, 40);
    EXPECT_NEAR(HeightAboveGround, 960, 1e-6);
    ExpectAllFinite("Moon");
}

TEST_F(Environment, OrbitZoneBySunDistance) {
    GravityMode = 4;
    const double au = 1.495978707e11;
    // The vehicle at sunDistance AU from the Sun, every planet at its own distance from the Sun.
    auto place = [&](double sunDistance) {
        PutAt(Sun, -sunDistance * au, 0, 0);
        const struct {
            BodyRecord *body;
            double au;
        } orbits[] = {{&Mercury, 0.39}, {&Venus, 0.72},   {&Earth, 1.0},
                      {&Mars, 1.5},     {&Jupiter, 5.2},  {&Saturn, 9.5},
                      {&Uranus, 19.2},  {&Neptune, 30.1}, {&Pluto, 39.5}};
        for (const auto &o : orbits)
            PutAt(*o.body, Sun.X, o.au * au, 0);
        PutAt(Moon, Earth.X, Earth.Y + 3.8e8, 0);
        UpdateEnvironment();
    };
    place(1.5);
    EXPECT_EQ(Mars.SunDistance, Sun.Distance);
    EXPECT_EQ(OrbitZone, 11); // exactly at Mars's distance: the D <= Mars side
    EXPECT_EQ(PreviousOrbitZone, 5);
    EXPECT_EQ(ReferenceBody, 7);
    const struct {
        double au;
        int32_t zone;
    } cases[] = {{0.2, 9}, {0.5, 10}, {0.8, 5}, {1.2, 11}, {3, 12},
                 {7, 13},  {12, 14},  {25, 15}, {35, 16},  {45, 17}};
    for (const auto &c : cases) {
        place(c.au);
        EXPECT_EQ(OrbitZone, c.zone) << c.au;
    }
}

TEST_F(Environment, ShadowSunlightAndTemperature) {
    // Low Earth orbit on the night side (the Earth between the vehicle and the Sun).
    PlaceOver(Earth, 0, 0, 600000);
    const double d = 1.495978707e11;
    const double e = std::sqrt(Earth.X * Earth.X + Earth.Y * Earth.Y + Earth.Z * Earth.Z);
    PutAt(Sun, Earth.X * (1 + d / e), Earth.Y * (1 + d / e), Earth.Z * (1 + d / e));
    PutAt(Moon, Earth.X, Earth.Y + 3.8e8, Earth.Z);
    Emissivity = 1;
    PlanetShadow = 255;
    SolarWindPressure = 2.5e-9;
    UpdateEnvironment();
    const double shadowT = VehicleTemperature;
    EXPECT_EQ(SolarWindPressure, 2.5e-9); // kept in the shadow
    PlanetShadow = 0;
    UpdateEnvironment();
    const double litT = VehicleTemperature;
    const double sunFlux = Sun.DayIntensity / (Sun.Distance * Sun.Distance);
    EXPECT_NEAR((std::pow(litT, 4) - std::pow(shadowT, 4)) * 5.6703e-8 * 4, sunFlux, 1e-6);
    EXPECT_NEAR(SolarWindPressure, 5.6e13 / (Sun.Distance * Sun.Distance), 1e-20);
    // Far from every body: the background alone, 2.725 K at emissivity 1.
    for (BodyRecord *b : kAllBodies)
        PutAt(*b, 1e22, 0, 0);
    UpdateEnvironment();
    EXPECT_NEAR(VehicleTemperature, 2.725, 1e-6);
    // Without the Sun in the simulation it stands 1 AU away: about 1367.6 W/m2.
    GravityMode = 2;
    UpdateEnvironment();
    EXPECT_NEAR(Sun.DayIntensity, 3.0605495556571503e25, 1e12);
    EXPECT_NEAR(std::pow(VehicleTemperature, 4) * 5.6703e-8 * 4, 1367.6 + 4 * 3.12659812624336e-6,
                0.05);
}

TEST_F(Environment, TemperatureBlendsWithDenseAir) {
    // Sea-level air is denser than 1 kg/m3: the vehicle takes the air temperature.
    UpdateEnvironment();
    EXPECT_EQ(VehicleTemperature, AirTemperature);
    // At 0.25 kg/m3 a quarter of the air temperature: two air temperatures 100 K apart give
    // vehicle temperatures 25 K apart.
    ParseAtmosphereTable(Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma,
                         "0,287,1.4\r\n0,0.25,300\r\n1,0.25,300\r\n");
    UpdateEnvironment();
    const double cool = VehicleTemperature;
    ParseAtmosphereTable(Earth.AtmosphereTable, Earth.GasConstant, Earth.Gamma,
                         "0,287,1.4\r\n0,0.25,400\r\n1,0.25,400\r\n");
    UpdateEnvironment();
    EXPECT_NEAR(VehicleTemperature - cool, 25, 1e-9);
}

namespace {

WeatherSampleResult fakeResult = WeatherSampleResult::Sampled;
int fakeMode = 0;
double fakeLatitude = 0;

WeatherSampleResult FakeWeather(int mode, double latitude, double, double,
                                WeatherAtVehicle &sample) {
    fakeMode = mode;
    fakeLatitude = latitude;
    sample.Pressure = 90000;
    sample.Temperature = 280;
    sample.Humidity = 55;
    sample.CloudWater = 1e-4;
    sample.WindEast = 10;
    sample.WindNorth = 0;
    sample.WindVertical = 0;
    return fakeResult;
}

struct WeatherModelInUse {
    WeatherModelInUse() { WeatherModelLink.SampleAtVehicle = FakeWeather; }
    ~WeatherModelInUse() { WeatherModelLink.SampleAtVehicle = nullptr; }
};

} // namespace

TEST_F(Environment, WeatherGridGivesAirAndWind) {
    WeatherModelInUse model;
    AtmosphereMode = 2;
    TerrainMode = 1;
    fakeResult = WeatherSampleResult::Sampled;
    PlaceOver(Earth, 0, 0, 1000); // at rest on the turning Earth
    UpdateEnvironment();
    EXPECT_EQ(fakeMode, 2);
    EXPECT_NEAR(fakeLatitude, 0, 1e-12);
    EXPECT_DOUBLE_EQ(AirDensity, 90000.0 / 280 / 286.9);
    EXPECT_EQ(AirHumidity, 55);
    EXPECT_EQ(WindSpeed, 10);
    // A 10 m/s east wind over lat 0, lon 0 (east is -x there): the air passes at 10 m/s towards
    // the west, so the velocity relative to the air points along +x.
    EXPECT_NEAR(Airspeed, 10, 1e-9);
    EXPECT_NEAR(AirflowX, 1, 1e-9);
    Wind = 0;
    UpdateEnvironment();
    EXPECT_EQ(Airspeed, 0);
    EXPECT_EQ(WindSpeed, 10);
    // Above the grid's top step in Low: the table's air and no wind.
    fakeResult = WeatherSampleResult::TableNoWind;
    UpdateEnvironment();
    EXPECT_EQ(WindSpeed, 0);
    EXPECT_EQ(WindEast, 0);
    EXPECT_NEAR(AirDensity, Earth.AtmosphereTable[1].Density, 1e-9);
    // Off: the table, whatever the grid.
    fakeResult = WeatherSampleResult::Sampled;
    AtmosphereMode = 0;
    UpdateEnvironment();
    EXPECT_NEAR(AirDensity, Earth.AtmosphereTable[1].Density, 1e-9);
}
