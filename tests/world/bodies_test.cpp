/*
 * Checks how the planet constants are loaded and how the global body records are then read, moved
 * and queried by code. The fixture points PlanetsFolder at an empty temporary folder; a test may
 * write body files there, calls LoadPlanets and then compares globals such as Earth and Moon with
 * expected numbers. The records, hooks, ReferenceBody and ship velocity are shared by the whole
 * program, so a test that changes them has to leave them usable for the next one.
 */
#include "world/bodies.h"

#include "state/environment.h"
#include "state/simulation.h"
#include "world/hooks.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
constexpr double kDeg = 0.0174532925199433;

class BodiesTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's folder. Removing
    // the folder first clears files left by an earlier process with the same id.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tarvo-planets-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        PlanetsFolder = folder_.string() + "/";
    }
    // The hooks set by a test capture its local variables by reference. They are dropped here
    // because a later load would otherwise write to variables that no longer exist.
    void TearDown() override {
        fs::remove_all(folder_);
        WorldHooks = {};
        test::LoadBuiltInPlanets();
    }
    // Binary mode keeps CR LF and LF exactly as given. The temporary stream closes at the end of
    // the statement, so the text is on disk before LoadPlanets runs.
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
};

TEST_F(BodiesTest, BuiltInDataWithoutBodyFiles) {
    LoadPlanets(0);
    EXPECT_DOUBLE_EQ(Earth.EquatorialRadius, 6378137);
    EXPECT_DOUBLE_EQ(Earth.PolarRadius, 6356752.314245);
    EXPECT_DOUBLE_EQ(Earth.GM, 5.97218639014246e+24 * 6.67428e-11);
    // The squared eccentricity comes from the squared radii: 1 - (6356752.3 / 6378137)^2 is about
    // 0.00669438.
    EXPECT_DOUBLE_EQ(Earth.E2, 1 - Earth.B2 / Earth.A2);
    EXPECT_NEAR(Earth.E2, 0.00669438, 1e-8);
    EXPECT_DOUBLE_EQ(Earth.SemiMajorAxis, 1.00000011 * 149597870700.0);
    EXPECT_DOUBLE_EQ(Moon.SemiMajorAxis, 60.2666 * 6378137);
    EXPECT_DOUBLE_EQ(Earth.MeanLongitudeRate, 0.985609101 * kDeg);
    EXPECT_EQ(Moon.Code, 6);
    EXPECT_EQ(Moon.Kind, 4);
    EXPECT_EQ(Jupiter.Kind, 1);
    EXPECT_EQ(Pluto.Kind, 3);
    // The Sun's value is power per unit solid angle, about 3.06e25, with no distance in it.
    // Dividing by a distance squared gives the flux there.
    EXPECT_DOUBLE_EQ(Sun.DayIntensity, 3.846e26 / 4 / 3.14159265358979);
    // The rotation time is in days: 360 degrees over 86400 s is about 7.27e-5 rad/s.
    EXPECT_DOUBLE_EQ(Earth.RotationRate, 360.0 / 1 / 86400 * kDeg);
    EXPECT_LT(Venus.RotationRate, 0); // retrograde
    // The Earth turns about x, Mars about y.
    EXPECT_DOUBLE_EQ(Earth.TiltSin, std::sin(-23.496932 * kDeg));
    EXPECT_DOUBLE_EQ(Mars.TiltCos, std::cos(25.19 * kDeg));
    // Mercury, Venus and Pluto have no polar size: spheres.
    EXPECT_EQ(Mercury.PolarRadius, Mercury.EquatorialRadius);
    EXPECT_EQ(Pluto.E2, 0);
    EXPECT_DOUBLE_EQ(Earth.ThermalIntensity,
                     6378137.0 * 6378137 * 5.6703e-8 * std::pow(288.15, 4) * 0.9);
    const double d = Earth.SemiMajorAxis;
    // Sunlight at the Earth's orbit, about 1367.6 W/m2, times the squared radius and 0.35 is the
    // reflected part; the body's own heat is added to it.
    EXPECT_DOUBLE_EQ(Earth.DayIntensity,
                     3.846e26 / 4 / 3.14159265358979 / (d * d) * Earth.A2 * 0.35 +
                         Earth.ThermalIntensity);
}

TEST_F(BodiesTest, BodyFileOverridesKeys) {
    // Mars in CR LF, the Earth in LF (edited on Linux); keys on any line; the first
    // occurrence after the first line wins.
    Write("Mars.ini",
          "[Mars]\r\nEquatorialRadius=3000000\r\nPolarRadius=0\r\nSurfaceTemperature=15\r\n"
          "AxialTiltY=10\r\nRotationTime=2\r\nRotationTime=4");
    // The radius stands on the very first line, with no section header, and must still be found.
    Write("earth.ini", "EquatorialRadius=6400000\nMass=6e24\n");
    LoadPlanets(0);
    EXPECT_DOUBLE_EQ(Mars.Diameter, 6000000);
    EXPECT_DOUBLE_EQ(Mars.EquatorialRadius, 3000000);
    // A polar radius of 0 takes the equatorial one, so Mars becomes a sphere and E2 is 0.
    EXPECT_DOUBLE_EQ(Mars.PolarRadius, 3000000);
    EXPECT_DOUBLE_EQ(Mars.E2, 0);
    // Files give degrees Celsius and the record holds kelvin: 15 + 273.15 = 288.15.
    EXPECT_DOUBLE_EQ(Mars.SurfaceTemperature, 288.15);
    EXPECT_DOUBLE_EQ(Mars.TiltY, 10 * kDeg);
    EXPECT_DOUBLE_EQ(Mars.RotationRate, 360.0 / 2 / 86400 * kDeg);
    EXPECT_DOUBLE_EQ(Mars.BodyMass, 6.41687193225337e+23); // missing key keeps the built-in value
    // Found by a case-insensitive name; the Moon's distance is in Earth radii and moves with it.
    EXPECT_DOUBLE_EQ(Earth.EquatorialRadius, 6400000);
    EXPECT_DOUBLE_EQ(Earth.GM, 6e24 * 6.67428e-11);
    EXPECT_DOUBLE_EQ(Moon.SemiMajorAxis, 60.2666 * 6400000);
    // Removing the file returns to the built-in values at the next load.
    fs::remove(folder_ / "earth.ini");
    LoadPlanets(0);
    EXPECT_DOUBLE_EQ(Earth.EquatorialRadius, 6378137);
}

TEST_F(BodiesTest, BadValuesInABodyFile) {
    // 1e999 is beyond the largest double, about 1.8e308.
    Write("Venus.ini", "SurfaceTemperature=warm\r\nEquatorialRadius=0\r\nRotationTime=0\r\n"
                       "Mass=1e999\r\nSurfaceAlbedo=0.5abc\r\n");
    LoadPlanets(0);
    EXPECT_DOUBLE_EQ(Venus.SurfaceTemperature, 273.15); // not a number reads 0 degC
    // A zero size or spin would make the shape and the rotation undefined: built-in values stay.
    EXPECT_DOUBLE_EQ(Venus.EquatorialRadius, 12103600.0 / 2);
    // The negative period of -243.0187 days gives a negative rate, which is how backward spin is
    // stored.
    EXPECT_DOUBLE_EQ(Venus.RotationRate, 360 / -243.0187 / 86400 * kDeg);
    EXPECT_TRUE(std::isfinite(Venus.E2));
    EXPECT_DOUBLE_EQ(Venus.BodyMass, 4.86732651312201e+24); // an overflowing number is skipped
}

TEST_F(BodiesTest, ReloadWithResetCallsTheHooks) {
    std::vector<std::string> texts;
    int lists = 0;
    std::array<int16_t, 9> flags{};
    WorldHooks.ShowStatus = [&](const std::string &t) { texts.push_back(t); };
    WorldHooks.ResetBodyLists = [&] { ++lists; };
    WorldHooks.ResetSimulation = [&](const std::array<int16_t, 9> &f) { flags = f; };
    Earth.X = 123; // state fields are left alone
    LoadPlanets(0);
    EXPECT_EQ(lists, 0);
    // The argument decides on the reset: 0 loads the data without calling ResetBodyLists, -1 also
    // runs the reset hooks.
    LoadPlanets(-1);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(flags, (std::array<int16_t, 9>{-1, -1, -1, -1, -1, -1, -1, 0, 0}));
    // The four texts come from both loads together. ASSERT stops the test here on a wrong count,
    // before the list is indexed.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Loading planets \xE2\x80\xA6");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(Earth.X, 123);
}

TEST_F(BodiesTest, BodyIdIgnoresCase) {
    struct Case {
        const char *name;
        int32_t code;
    };
    // A name that is not known, such as Titan or an empty one, gives 5, the Earth's code.
    const Case cases[] = {{"EARTH", 5},    {"earth", 5},    {"Titan", 5},   {"", 5},
                          {"Sun", 7},      {"MOON", 6},     {"Mercury", 9}, {"venus", 10},
                          {"Mars", 11},    {"jupiter", 12}, {"Saturn", 13}, {"URANUS", 14},
                          {"neptune", 15}, {"Pluto", 16}};
    for (const Case &c : cases)
        EXPECT_EQ(BodyId(c.name), c.code) << c.name;
}

TEST_F(BodiesTest, AccessorsByCode) {
    LoadPlanets(0);
    // Codes 5 and 8 both mean the Earth. Codes without a body of their own, such as 0 or 17, fall
    // back to the Sun.
    for (int32_t code = 0; code <= 20; ++code) {
        BodyRecord &b = BodyByCode(code);
        BodyRecord *expected = code == 5 || code == 8    ? &Earth
                               : code == 6               ? &Moon
                               : code >= 9 && code <= 16 ? &BodyByCode(code)
                                                         : &Sun;
        EXPECT_EQ(&b, expected) << code;
    }
    EXPECT_EQ(&BodyByCode(12), &Jupiter);
    EXPECT_EQ(BodyGM(8), Earth.GM);
    EXPECT_EQ(BodyRadius(8), BodyRadius(5));
    EXPECT_EQ(BodyRadius(42), Sun.EquatorialRadius);

    Earth.Altitude = 1000;
    Moon.Altitude = 2000;
    // For BodyAltitude, code 0 means the current reference body, here the Moon, whereas
    // BodyByCode(0) gives the Sun.
    ReferenceBody = 6;
    EXPECT_EQ(BodyAltitude(0), 2000);
    EXPECT_EQ(BodyAltitude(8), 1000);

    Earth.X = 1, Earth.Y = 2, Earth.Z = 3;
    Sun.X = 7, Sun.Y = 8, Sun.Z = 9;
    double x, y, z;
    BodyStateCopy(8, x, y, z);
    EXPECT_EQ(z, 3);
    BodyStateCopy(17, x, y, z);
    EXPECT_EQ(x, 7);
    double alt, dist;
    ReferenceBody = 99;
    CurrentBodyState(alt, dist, x, y, z);
    EXPECT_EQ(y, 8);
    // The fixture does not reset ReferenceBody, so the test puts it back itself.
    ReferenceBody = 5;
}

TEST_F(BodiesTest, BodySpeedChoosesInertialOrSurface) {
    LoadPlanets(0);
    // The components 3, 4, 0 give a vehicle speed of exactly 5, the result expected below for the
    // Sun and for unknown codes.
    ShipVelocityX = 3, ShipVelocityY = 4, ShipVelocityZ = 0;
    for (BodyRecord *b : {&Earth, &Moon, &Mars, &Jupiter}) {
        b->RelSpeed = 100;
        b->SurfSpeed = 50;
    }
    EXPECT_EQ(BodySpeed(5, true), 100);
    EXPECT_EQ(BodySpeed(8, false), 50);
    EXPECT_EQ(BodySpeed(6, false), 50);
    EXPECT_EQ(BodySpeed(11, false), 50);
    EXPECT_EQ(BodySpeed(12, false), 100); // no surface speed for a gas giant
    EXPECT_EQ(BodySpeed(7, false), 5);
    EXPECT_EQ(BodySpeed(30, true), 5);
    ReferenceBody = 6;
    EXPECT_EQ(BodySpeed(0, false), 50);
    ReferenceBody = 5;
    ShipVelocityX = ShipVelocityY = 0;
}

TEST_F(BodiesTest, BodyInfoByCode) {
    LoadPlanets(0);
    // The -1 marks show whether a call wrote to an output.
    double r, apo = -1, peri = -1, n = -1, t, g;
    BodyInfo(7, r, apo, peri, n, t, g);
    EXPECT_EQ(r, Sun.EquatorialRadius);
    EXPECT_EQ(t, 5778);
    EXPECT_EQ(apo, -1); // untouched for the Sun
    EXPECT_EQ(n, -1);
    BodyInfo(6, r, apo, peri, n, t, g);
    EXPECT_DOUBLE_EQ(apo, 1.0549 * Moon.SemiMajorAxis);
    // Mean motion by Kepler's third law, n = sqrt(GM / a^3), with the mass of the Earth because
    // the Moon circles it.
    EXPECT_DOUBLE_EQ(n, std::sqrt(Earth.GM / std::pow(Moon.SemiMajorAxis, 3)));
    EXPECT_NEAR(2 * 3.14159265358979 / n / 86400, 27.4, 0.1); // about a sidereal month, days
    BodyInfo(8, r, apo, peri, n, t, g);
    EXPECT_NEAR(g, 9.8, 0.05);
    EXPECT_NEAR(2 * 3.14159265358979 / n / 86400, 365.25, 0.1);
    // An unknown code overwrites the Earth's values left by the previous call with zeros.
    BodyInfo(17, r, apo, peri, n, t, g);
    EXPECT_EQ(r + apo + peri + n + t + g, 0);
}

TEST_F(BodiesTest, StateSettersAndShifts) {
    LoadPlanets(0);
    SetStateVector(Moon, 1, 1, 3, 4, 5, 6);
    // Leaves position (0, 0, 2) and velocity (3, 4, 5).
    SubtractStateVector(Moon, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Moon.X, 0);
    EXPECT_EQ(Moon.VZ, 5);
    Moon.PreviousDistance = 77;
    // The shift leads to (3, 4, 0), so the distance is 5. Distance and altitude are worked out
    // again, the altitude may go negative, and PreviousDistance stays as it was.
    ShiftBodyPosition(Moon, 3, 4, -2);
    EXPECT_DOUBLE_EQ(Moon.Distance, 5);
    EXPECT_DOUBLE_EQ(Moon.Altitude, 5 - Moon.EquatorialRadius);
    EXPECT_EQ(Moon.PreviousDistance, 77);
    Pluto.X = Earth.X = 0;
    ShiftAllBodies(10, 0, 0);
    EXPECT_EQ(Pluto.X, 10);
    EXPECT_EQ(Earth.X, 10);
    EXPECT_EQ(Moon.X, 13);
    EXPECT_EQ(Moon.Y, 4);
}

} // namespace
} // namespace tarvo
