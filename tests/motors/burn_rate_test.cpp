/*
 * Checks the loading of burn-rate tables from .brn files and the rate that BurnRateAt returns for
 * a pressure. BurnLoadCurve fills the globals BurnRateTable and BurnRateRows, and BurnRateAt uses
 * them as long as there are rows, otherwise the power law of its arguments. What one load leaves
 * behind therefore affects later calls, and several tests depend on that.
 */
#include "motors/burn_rate.h"

#include "burn_test_support.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// An Engines folder of the test's own.
class BurnRateFiles : public test::BurnTest {
protected:
    void SetUp() override {
        test::BurnTest::SetUp();
        folder_ = fs::temp_directory_path() / ("tarvo_brn_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        savedFolder_ = EnginesFolder;
        EnginesFolder = folder_.string() + "/";
    }
    void TearDown() override {
        EnginesFolder = savedFolder_;
        fs::remove_all(folder_);
        test::BurnTest::TearDown();
    }
    void Write(const std::string &name, const std::string &text) {
        // Binary mode keeps the line ends exactly as the test spells them. The stream is a
        // temporary, so the file is closed before a following BurnLoadCurve opens it.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
    std::string savedFolder_;
};

const char kTwoRows[] = "; burn rate of a test propellant\r\n"
                        ";\r\n"
                        "MPa mm/s n\r\n"
                        "1 5 0.3\r\n"
                        "  8   7  0.5\r\n";

TEST_F(BurnRateFiles, ATableRowServesFromItsPressureToTheNextRowsAndTheFirstServesBelow) {
    Write("two.brn", kTwoRows);
    ASSERT_TRUE(BurnLoadCurve("two"));
    ASSERT_EQ(BurnRateRows, 2);
    EXPECT_EQ(BurnRateTable[1].Pressure, 8e6);
    // Rows are not blended: just below 8 MPa the first row gives 5 * 7.999^0.3, about 9.3 mm/s,
    // and at 8 MPa the second gives 7 * 8^0.5, about 19.8 mm/s. The power takes megapascals, and
    // the division by 1000 turns mm/s into m/s.
    const struct {
        double pressure, rate;
    } cases[] = {
        {4e6, 5 * std::pow(4.0, 0.3) / 1000},       {0.5e6, 5 * std::pow(0.5, 0.3) / 1000},
        {8e6, 7 * std::pow(8.0, 0.5) / 1000},       {20e6, 7 * std::pow(20.0, 0.5) / 1000},
        {7.999e6, 5 * std::pow(7.999, 0.3) / 1000},
    };
    // The rate and exponent of 1 would give some 39 m/s at 4 MPa by the power law, so a match
    // shows that the table was used.
    for (const auto &c : cases)
        EXPECT_NEAR(BurnRateAt(c.pressure, 1, 1), c.rate, 1e-15) << c.pressure;
}

TEST_F(BurnRateFiles, TheTableEndsAtABlankOrCommentLine) {
    Write("gap.brn", "header\n1 5 0.3\n\n8 7 0.5\n");
    ASSERT_TRUE(BurnLoadCurve("gap"));
    EXPECT_EQ(BurnRateRows, 1); // the one row serves all pressures
    EXPECT_NEAR(BurnRateAt(20e6, 1, 1), 5 * std::pow(20.0, 0.3) / 1000, 1e-15);
    Write("semi.brn", "header\r\n2 6 0.2\r\n; rest\r\n8 7 0.5\r\n");
    ASSERT_TRUE(BurnLoadCurve("semi"));
    EXPECT_EQ(BurnRateRows, 1);
}

TEST_F(BurnRateFiles, FilesWithoutRowsAndNamesOutsideTheFolderAreRefused) {
    Write("two.brn", kTwoRows);
    ASSERT_TRUE(BurnLoadCurve("two"));
    Write("empty.brn", "; only comments\r\nMPa mm/s n\r\n");
    EXPECT_FALSE(BurnLoadCurve("empty"));
    EXPECT_EQ(BurnRateRows, 0); // refused among the rows: no table left
    ASSERT_TRUE(BurnLoadCurve("two"));
    Write("blank.brn", "; comment\r\n\r\nMPa mm/s n\r\n1 5 0.3\r\n");
    EXPECT_FALSE(BurnLoadCurve("blank")); // no header before the blank line
    EXPECT_EQ(BurnRateRows, 2);           // the previous table stays
    // 1e999 is beyond the range of a double. The failure comes after the header, so the table is
    // lost, as with the file without rows.
    Write("huge.brn", "h\n1 5 0.3\n1e999 7 0.5\n");
    EXPECT_FALSE(BurnLoadCurve("huge"));
    EXPECT_EQ(BurnRateRows, 0);
    fs::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "sub" / "in.brn") << kTwoRows;
    // These files really exist, so a refusal is due to the path in the name and not to a missing
    // file.
    std::ofstream(folder_.parent_path() / "tarvo_outside.brn") << kTwoRows;
    for (const char *name : {"", "missing", "sub/in", "../tarvo_outside", ".."})
        EXPECT_FALSE(BurnLoadCurve(name)) << name;
    // This file lies beside the test's folder, where TearDown does not reach it.
    fs::remove(folder_.parent_path() / "tarvo_outside.brn");
}

TEST(BurnRateLaw, TheFieldsGiveThePowerOfThePressureInAtmospheres) {
    // This test has no fixture, so it drops by hand any table still loaded, which would otherwise
    // replace the law.
    BurnRateRows = 0;
    EXPECT_NEAR(BurnRateAt(60 * 101325.0, 0.002, 0.4), 0.002 * std::pow(60.0, 0.4), 1e-15);
    // 60^0.4 is about 5.14, and 0.002 times that is 0.0103 m/s.
    EXPECT_NEAR(BurnRateAt(60 * 101325.0, 0.002, 0.4), 0.0103, 1e-4);
    EXPECT_EQ(BurnRateAt(5e6, 0.003, 0), 0.003); // an empty exponent: a constant rate
}

} // namespace
} // namespace tarvo
