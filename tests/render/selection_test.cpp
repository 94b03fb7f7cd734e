// Object references over small catalogues: validation, lookup by name, names and the body an
// object lies on.
#include "engine/catalogue_refs.h"
#include "render/selection.h"
#include "startup/names.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        InitNames();
        Moons.assign(2, SmallBodyRecord{});
        Moons[0].Name = "Io";
        Moons[1].Name = "Europa";
        MoonCount = 2;
        Locations.assign(1, PlaceRecord{});
        Locations[0].Name = "Base";
        Locations[0].Group = CodeMoon;
        LocationCount = 1;
        Satellites.assign(2, SatelliteRecord{});
        Satellites[0].SemiMajorAxis = 6.8e6;
        Satellites[1].SemiMajorAxis = 4.2e7; // geostationary
        SatelliteCount = 2;
        savedDiameter = Earth.Diameter;
        Earth.Diameter = 12756274;
    }
    void TearDown() override {
        Moons.clear();
        MoonCount = 0;
        Locations.clear();
        LocationCount = 0;
        Satellites.clear();
        SatelliteCount = 0;
        Earth.Diameter = savedDiameter;
    }
    double savedDiameter = 0;
};

TEST_F(SelectionTest, ValidateClearsWhatNamesNothing) {
    struct Case {
        ObjectRef ref;
        bool valid;
    };
    const Case cases[] = {
        {{ObjectPlanet, 99}, true}, {{ObjectGhost, 11}, true},   {{ObjectSpacecraft, 0}, true},
        {{ObjectMoon, 1}, true},    {{ObjectMoon, 2}, false},    {{ObjectMoon, -1}, false},
        {{ObjectComet, 0}, false},  {{ObjectLocation, 0}, true}, {{ObjectCity, 0}, false},
        {{15, 0}, false},           {{ObjectNone, 3}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.Kind << " " << c.ref.Index);
        ObjectRef r = c.ref;
        EXPECT_EQ(ValidateObjectRef(r), c.valid);
        EXPECT_EQ(r.Kind, c.valid ? c.ref.Kind : 0);
        EXPECT_EQ(r.Index, c.valid ? c.ref.Index : 0);
    }
}

TEST_F(SelectionTest, FindAndName) {
    EXPECT_EQ(FindObject(ObjectPlanet, "Mars"), CodeMars);
    EXPECT_EQ(FindObject(ObjectGhost, "Mars'"), CodeMars);
    EXPECT_EQ(FindObject(ObjectGhost, "Mars"), -1);
    EXPECT_EQ(FindObject(ObjectPlanet, "mars"), -1); // exact, case-sensitive
    EXPECT_EQ(FindObject(ObjectMoon, "Europa"), 1);
    EXPECT_EQ(FindObject(ObjectMoon, ""), -1);
    EXPECT_EQ(FindObject(ObjectSpacecraft, "Spacecraft"), -1);
    EXPECT_EQ(GetObjectName(ObjectPlanet, CodeEarth), "Earth");
    EXPECT_EQ(GetObjectName(ObjectGhost, CodeMoon), "Moon'");
    EXPECT_EQ(GetObjectName(ObjectMoon, 0), "Io");
    EXPECT_EQ(GetObjectName(ObjectMoon, 5), "");
    EXPECT_EQ(GetObjectName(ObjectSpacecraft, 0), "Spacecraft");
    EXPECT_EQ(GetObjectName(20, 0), "");
}

TEST_F(SelectionTest, BodyUnderAnObject) {
    int32_t code = -7;
    EXPECT_TRUE(GetObjectBody({ObjectSatellite, 0}, code));
    EXPECT_EQ(code, CodeEarth);
    code = -7;
    EXPECT_FALSE(GetObjectBody({ObjectSatellite, 1}, code)); // farther out than a diameter
    EXPECT_EQ(code, CodeEarth);
    EXPECT_TRUE(GetObjectBody({ObjectLocation, 0}, code));
    EXPECT_EQ(code, CodeMoon);
    code = -7;
    EXPECT_FALSE(GetObjectBody({ObjectPlanet, CodeMars}, code));
    EXPECT_EQ(code, -7);
    EXPECT_TRUE(GetObjectBody({ObjectCity, 4}, code));
    EXPECT_EQ(code, CodeEarth);
}

TEST_F(SelectionTest, PositionsOfBodiesGhostsAndTheSpacecraft) {
    Mars.X = 1, Mars.Y = 2, Mars.Z = 3;
    double x = 9, y = 9, z = 9;
    EXPECT_TRUE(GetObjectPosition({ObjectPlanet, CodeMars}, x, y, z));
    EXPECT_EQ(x + y + z, 6);
    EXPECT_TRUE(GetObjectPosition({ObjectSpacecraft, 0}, x, y, z));
    EXPECT_EQ(x + y + z, 0);
    x = 9;
    EXPECT_FALSE(GetObjectPosition({99, 0}, x, y, z));
    EXPECT_EQ(x, 0);
}

} // namespace
} // namespace tarvo
