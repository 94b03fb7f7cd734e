/*
 * Checks how the sensor and lens lists are read and how a chosen lens is matched to the sensor in
 * use. A test puts Sensors.lst and Lenses.lst into a temporary folder, or leaves them out, runs
 * the loaders and looks at the global tables they fill. LensFieldOfView works on those tables, so
 * it is called after both loads.
 */
#include "startup/sensors.h"

#include "startup/catalogue_hooks.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

class SensorsTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::vector<std::string> lenses;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-skycat-XXXXXX";
        root = mkdtemp(pattern);
        SensorsFolder = root.string() + "/";
        CatalogueHooks = CatalogueHookTable{};
        // Both hooks record what goes into the list named Lens and pass over other lists. They
        // capture this, so TearDown must empty the hook table before the fixture object goes away.
        CatalogueHooks.ClearList = [this](const std::string &list) {
            if (list == "Lens")
                lenses.clear();
        };
        CatalogueHooks.AddToList = [this](const std::string &list, const std::string &text,
                                          int32_t) {
            if (list == "Lens")
                lenses.push_back(text);
        };
    }
    void TearDown() override {
        CatalogueHooks = CatalogueHookTable{};
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(SensorsTest, BuiltInRowsWithoutFiles) {
    LoadSensors(false);
    LoadLenses(false);
    ASSERT_EQ(SensorCount, 1);
    const SensorRecord &s = Sensors[0];
    EXPECT_EQ(s.Name, "TOSHIBA TCM8230MD");
    EXPECT_DOUBLE_EQ(s.Format, 1.0 / 6);
    EXPECT_DOUBLE_EQ(s.FieldOfView, 57.4);
    EXPECT_EQ(s.Width, 660);
    EXPECT_EQ(s.Height, 492);
    EXPECT_EQ(s.Rest.substr(0, 2), "1,");
    EXPECT_EQ(CurrentSensor, 0);
    ASSERT_EQ(LensCount, 1);
    EXPECT_EQ(Lenses[0].Name, "Kyocera Optec 1407 (1/4in 31º)");
    EXPECT_DOUBLE_EQ(Lenses[0].Format, 0.25);
    EXPECT_DOUBLE_EQ(Lenses[0].FocalLength, 6.5);
    EXPECT_DOUBLE_EQ(Lenses[0].FNumber, 2.4);
    EXPECT_DOUBLE_EQ(Lenses[0].FieldOfView, 31);
    EXPECT_DOUBLE_EQ(Lenses[0].FieldOfView2, 24);
    // The list has one row more than the table: row 0 is Default and row n stands for Lenses[n -
    // 1].
    EXPECT_EQ(lenses, (std::vector<std::string>{"Default", Lenses[0].Name}));
}

TEST_F(SensorsTest, FileFieldsRoundingAndTheLastSensorInUse) {
    // The empty line ends the list, so S4 is not read and the count stays at 3. A format may be a
    // fraction, a percentage or a ratio: 50% gives 0.5 and 4:3 gives 1.333.
    Write("Sensors.lst",
          "S1,1/4,40,640.5,480.5,x,y\r\nS2,50%,30,1281.5,bad\r\nS3,4:3\r\n\r\nS4,1,1,1,1\r\n");
    LoadSensors(false);
    ASSERT_EQ(SensorCount, 3);
    EXPECT_EQ(Sensors[0].Width, 640); // halves to even
    EXPECT_EQ(Sensors[0].Height, 480);
    EXPECT_EQ(Sensors[0].Rest, "x,y");
    EXPECT_DOUBLE_EQ(Sensors[1].Format, 0.5);
    EXPECT_EQ(Sensors[1].Width, 1282);
    EXPECT_EQ(Sensors[1].Height, 0);
    EXPECT_EQ(Sensors[1].Rest, "");
    EXPECT_NEAR(Sensors[2].Format, 4.0 / 3, 1e-12);
    EXPECT_EQ(Sensors[2].FieldOfView, 0);
    EXPECT_EQ(CurrentSensor, 2);

    Write("Sensors.lst", "\r\n");
    LoadSensors(false); // an empty first line: no sensor, not the built-in row
    EXPECT_EQ(SensorCount, 0);
    // The table keeps one element although no sensor is loaded, so its size must not be taken for
    // the count.
    EXPECT_EQ(Sensors.size(), 1u);
    EXPECT_EQ(CurrentSensor, -1);
}

TEST_F(SensorsTest, LensMustMatchTheSensorFormat) {
    Write("Sensors.lst", "Small,1/6,57.4,660,492,1\r\n");
    Write("Lenses.lst", "Quarter,1/4,6.5,2.4,31,24,\r\nSixth,1/6,3,2,45,30,\r\n");
    LoadSensors(false);
    LoadLenses(false);
    double fov = -1;
    // 1/4 does not equal the sensor's 1/6, so the call fails and leaves fov at -1. Row 0 needs no
    // match and gives the sensor's own 57.4, and row 3 lies past the two lenses.
    EXPECT_FALSE(LensFieldOfView(1, fov));
    EXPECT_EQ(fov, -1);
    EXPECT_TRUE(LensFieldOfView(2, fov));
    EXPECT_EQ(fov, 45);
    EXPECT_TRUE(LensFieldOfView(0, fov));
    EXPECT_DOUBLE_EQ(fov, 57.4);
    EXPECT_FALSE(LensFieldOfView(3, fov));
}

// A number too large for a double is a malformed field: it reads as 0, the line keeps its other
// fields and rest, and the lines after it are read.
TEST_F(SensorsTest, NumbersBeyondADoubleReadAsZero) {
    Write("Sensors.lst", "S1,1e999,1e999,640,-1e999,rest\r\nS2,1/4,40,640,480\r\n");
    // Four hundred nines are about 1E400, above the largest double of about 1.8E308, so plain
    // digits overflow just as 1e999 does.
    Write("Lenses.lst", "L1,1/4,1e999,2," + std::string(400, '9') + ",24,rest\r\nL2,1,1,1,1,1\r\n");
    LoadSensors(false);
    LoadLenses(false);
    ASSERT_EQ(SensorCount, 2);
    EXPECT_EQ(Sensors[0].Format, 0);
    EXPECT_EQ(Sensors[0].FieldOfView, 0);
    EXPECT_EQ(Sensors[0].Width, 640);
    EXPECT_EQ(Sensors[0].Height, 0);
    EXPECT_EQ(Sensors[0].Rest, "rest");
    EXPECT_EQ(Sensors[1].Height, 480);
    ASSERT_EQ(LensCount, 2);
    EXPECT_EQ(Lenses[0].FocalLength, 0);
    EXPECT_EQ(Lenses[0].FNumber, 2);
    EXPECT_EQ(Lenses[0].FieldOfView, 0);
    EXPECT_EQ(Lenses[0].FieldOfView2, 24);
    EXPECT_EQ(Lenses[0].Rest, "rest");
    EXPECT_EQ(Lenses[1].Name, "L2");
}

} // namespace
} // namespace tarvo
