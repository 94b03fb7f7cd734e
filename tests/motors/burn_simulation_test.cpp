#include "motors/burn_simulation.h"

#include "burn_test_support.h"
#include "common/unit_constants.h"
#include "common/value_helpers.h"
#include "motors/burn_update.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tarvo {
namespace {

using SimulationTest = test::BurnTest;

TEST_F(SimulationTest, TheDefaultMotorBurnsFromIgnitionToTheEndOfThrust) {
    ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
    EXPECT_EQ(BurnWindow.ErrorText, "");
    EXPECT_FALSE(BurnWindow.Busy);
    const BurnResultsRecord &r = BurnResults;
    const BurnMotorRecord &m = BurnMotor;
    EXPECT_DOUBLE_EQ(BurnTimeStep,
                     1e-4); // Medium quality: a tenth of a thousandth of the web at 2 mm/s
    EXPECT_EQ(BurnCursor, -1);
    ASSERT_GT(BurnSampleCount, 1000);
    EXPECT_GE(BurnSampleCapacity, BurnSampleCount);
    const BurnSample &first = BurnSamples[0];
    EXPECT_EQ(first.Thrust, 0);
    EXPECT_EQ(first.Pressure, m.ExternalPressure);
    EXPECT_EQ(first.Regression, 0);
    EXPECT_EQ(first.BurnRate, 0);
    EXPECT_EQ(first.ExpansionRatio, 1); // ideal nozzle
    EXPECT_DOUBLE_EQ(r.ThrustTime, (BurnSampleCount - 1) * BurnTimeStep);
    EXPECT_LE(BurnSamples[BurnSampleCount - 1].Pressure, m.BurnoutPressure);
    EXPECT_GT(BurnSamples[BurnSampleCount - 2].Pressure, m.BurnoutPressure);
    EXPECT_GT(r.BurnTime, 0);
    EXPECT_LT(r.BurnTime, r.ThrustTime);
    EXPECT_NEAR(r.AverageThrust, r.TotalImpulse / r.ThrustTime, 1e-9);
    EXPECT_NEAR(r.Isp, r.TotalImpulse / 9.80665 / m.PropellantMass, 1e-9);
    EXPECT_NEAR(r.AverageBurnRate, m.WebThickness / r.BurnTime, 1e-3 * r.AverageBurnRate);
    double maxThrust = 0, maxPressure = 0, maxRatio = 0;
    for (int32_t i = 0; i < BurnSampleCount; ++i) {
        const BurnSample &s = BurnSamples[i];
        ASSERT_TRUE(std::isfinite(s.Thrust) && std::isfinite(s.Pressure)) << i;
        ASSERT_GE(s.ExpansionRatio, 1) << i;
        ASSERT_LE(s.ExpansionRatio, 1000) << i;
        maxThrust = std::max(maxThrust, s.Thrust);
        maxPressure = std::max(maxPressure, s.Pressure);
        maxRatio = std::max(maxRatio, s.ExpansionRatio);
    }
    EXPECT_EQ(r.MaxThrust, maxThrust);
    EXPECT_EQ(r.MaxPressure, maxPressure);
    EXPECT_EQ(r.MaxExpansionRatio, maxRatio);
    // The maximum's time is that of its sample.
    EXPECT_EQ(BurnSamples[RoundToLong(r.MaxPressureTime / BurnTimeStep)].Pressure, maxPressure);
    // The averaged ideal nozzle becomes the motor's.
    EXPECT_GT(r.AverageExpansionRatio, 1);
    EXPECT_EQ(m.ExpansionRatio, r.AverageExpansionRatio);
    EXPECT_NEAR(m.ExitArea, m.ThroatArea * m.ExpansionRatio, 1e-18);
    EXPECT_NEAR(m.ExitDiameter, std::sqrt(4 * m.ExitArea / units::kPi), 1e-15);
}

// Whole motors against a lumped chamber written independently from the same equations and
// integrated with a fine adaptive step (tests/motors/fixtures/lumped_burns.tsv).
TEST_F(SimulationTest, AtHighQualityMotorsAgreeWithAnIndependentLumpedChamber) {
    const auto rows = test::FixtureRows("lumped_burns.tsv");
    ASSERT_GE(rows.size(), 5u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row[0]);
        Reset();
        BurnQuality = 0.00001;
        test::SetFields(row[1]);
        ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
        const double impulse = std::stod(row[2]), peak = std::stod(row[3]),
                     burn = std::stod(row[4]), thrust = std::stod(row[5]);
        EXPECT_NEAR(BurnMotor.PropellantMass, std::stod(row[6]), 1e-6 * std::stod(row[6]));
        EXPECT_NEAR(BurnMotor.ThroatArea, std::stod(row[7]), 1e-6 * std::stod(row[7]));
        EXPECT_NEAR(BurnResults.TotalImpulse, impulse, 0.005 * impulse);
        EXPECT_NEAR(BurnResults.MaxPressure, peak, 0.005 * peak);
        EXPECT_NEAR(BurnResults.BurnTime, burn, 0.005 * burn);
        EXPECT_NEAR(BurnResults.ThrustTime, thrust, 0.005 * thrust);
    }
}

// The area-Mach relation's supersonic root (scipy brentq, fixtures/nozzle_mach.tsv), also just
// above a ratio of 1 and at large ratios for a low k, where the fixed-point iteration alone
// does not converge.
TEST(FixedNozzle, TheExitMachNumberIsARootOfTheAreaMachRelation) {
    const auto rows = test::FixtureRows("nozzle_mach.tsv");
    ASSERT_GE(rows.size(), 40u);
    for (const auto &row : rows) {
        const double k = std::stod(row[0]), eps = std::stod(row[1]), mach = std::stod(row[2]);
        EXPECT_NEAR(FixedNozzleMach(k, eps), mach, 1e-9) << "k " << row[0] << " ratio " << row[1];
    }
}

TEST_F(SimulationTest, AFixedNozzleKeepsItsRatioAndItsThrustNeverTurnsNegative) {
    test::SetFields("NozzleExit=40:1;Pressure=1atm");
    ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
    EXPECT_EQ(BurnSamples[0].ExpansionRatio, 40);
    EXPECT_EQ(BurnResults.AverageExpansionRatio, 40);
    EXPECT_EQ(BurnResults.MaxExpansionRatio, 40);
    EXPECT_EQ(BurnMotor.ExpansionRatio, 40);
    bool overExpanded = false;
    for (int32_t i = 1; i < BurnSampleCount; ++i) {
        EXPECT_EQ(BurnSamples[i].ExpansionRatio, 40);
        EXPECT_GE(BurnSamples[i].Thrust, 0);
        overExpanded |= BurnSamples[i].Thrust == 0 && BurnSamples[i].Pressure > 1.2 * 101325;
    }
    EXPECT_TRUE(overExpanded); // in the tail the exit pressure falls far below the outside
}

TEST_F(SimulationTest, ARatioOfSpecificHeatsOfOneFailsAsAnArithmeticFault) {
    ASSERT_TRUE(SimulateBurn());
    for (const char *fields : {"Kmix=1", "K2ph=1", "K2ph=1;NozzleExit=10:1"}) {
        Reset();
        ASSERT_TRUE(SimulateBurn());
        test::SetFields(fields);
        EXPECT_FALSE(SimulateBurn()) << fields;
        EXPECT_EQ(BurnFailureText(), "Burn simulation error") << fields;
        EXPECT_EQ(BurnSampleCount, 0);
        EXPECT_EQ(BurnSampleCapacity, 0);
        EXPECT_EQ(BurnTimeStep, 0);
        EXPECT_EQ(BurnCursor, -1);
        EXPECT_TRUE(BurnSamples.empty());
    }
}

TEST_F(SimulationTest, AFailedCheckKeepsThePreviousResults) {
    ASSERT_TRUE(SimulateBurn());
    const double impulse = BurnResults.TotalImpulse;
    test::SetFields("CoreDiameter=100%");
    EXPECT_FALSE(SimulateBurn());
    EXPECT_EQ(BurnWindow.ErrorText, "Core diameter out of range");
    EXPECT_EQ(BurnFailureText(), "Core diameter out of range");
    EXPECT_EQ(BurnResults.TotalImpulse, impulse);
    EXPECT_EQ(BurnSampleCount, 0);
}

TEST_F(SimulationTest, NoMoreThanTheSampleLimitIsEverStored) {
    BurnQuality = 1e-7; // a thousandth of High: far more steps than the table holds
    test::SetFields("BurnExp=0");
    EXPECT_FALSE(SimulateBurn());
    EXPECT_EQ(BurnWindow.ErrorText, "Simulation time too long");
    EXPECT_EQ(BurnSampleCapacity, 0);
    EXPECT_TRUE(BurnSamples.empty());
    EXPECT_EQ(BurnSamples.capacity(), 0u); // released
}

TEST_F(SimulationTest, TheQualityDividesTheTimeStepByTen) {
    BurnQuality = 0.001;
    ASSERT_TRUE(SimulateBurn());
    EXPECT_DOUBLE_EQ(BurnTimeStep, 1e-3);
    BurnQuality = 0.00001;
    ASSERT_TRUE(SimulateBurn());
    EXPECT_DOUBLE_EQ(BurnTimeStep, 1e-5);
    test::SetFields("BurnRate=3mm/s"); // the 1-2-5 grid: 6.7e-6 rounds to 5e-6
    ASSERT_TRUE(SimulateBurn());
    EXPECT_DOUBLE_EQ(BurnTimeStep, 5e-6);
}

// Burn-rate tables in an Engines folder of the test's own.
class EnginesFolderTest : public test::BurnTest {
protected:
    void SetUp() override {
        test::BurnTest::SetUp();
        namespace fs = std::filesystem;
        folder_ = fs::temp_directory_path() / ("tarvo_burn_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        saved_ = EnginesFolder;
        EnginesFolder = folder_.string() + "/";
    }
    void TearDown() override {
        EnginesFolder = saved_;
        std::filesystem::remove_all(folder_);
        test::BurnTest::TearDown();
    }
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
    std::string saved_;
};

using FirstStepTest = EnginesFolderTest;

TEST_F(FirstStepTest, AGrainGoneInTheFirstStepBurnsForOneStep) {
    Write("Flash.brn", "MPa mm/s n\r\n0 1e9 0\r\n"); // 1000 km/s
    // Enough gas for the pressure to stand above the end of thrust: the burn time is dt.
    test::SetFields("Class=1;Length=0.001mm;Chamber=1mm;BurnRate=Flash;BurnExp=");
    ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
    EXPECT_EQ(BurnResults.BurnTime, BurnTimeStep);
    EXPECT_EQ(BurnSamples[1].Regression, BurnSamples[2].Regression);
    // Too little gas in a long chamber: the run ends at the first pass, without a burn time.
    test::SetFields("Chamber=1000mm");
    EXPECT_FALSE(SimulateBurn());
    EXPECT_EQ(BurnFailureText(), "Burn simulation error");
}

// A burn-rate table whose search walks many rows makes every step slow enough that the run
// lasts beyond a second.
class LongRunTest : public EnginesFolderTest {
protected:
    void SetUp() override {
        EnginesFolderTest::SetUp();
        std::string table = "MPa mm/s n\r\n";
        for (int i = 0; i < 20000; ++i)
            table += "0 0.5 0\r\n";
        Write("Slow.brn", table);
        test::SetFields("BurnRate=Slow;BurnExp=");
        BindStatusNote(&note_, nullptr, &host_);
    }
    test::FakeNote note_;
    test::FakeHost host_;
};

TEST_F(LongRunTest, ARunLongerThanASecondShowsItsNoteAndItsCancelEndsIt) {
    host_.onInput = [this] {
        if (host_.inputPasses == 2)
            note_.Close(); // the user presses "x" while the run goes on
    };
    EXPECT_FALSE(SimulateBurn());
    EXPECT_EQ(BurnWindow.ErrorText, "Burn simulation aborted");
    EXPECT_EQ(note_.text, "Calculating simulation, please wait \u2026");
    EXPECT_EQ(host_.inputPasses, 2); // the click is seen at the very next progress point
    EXPECT_FALSE(note_.visible);
    EXPECT_EQ(BurnSampleCount, 0);
}

} // namespace
} // namespace tarvo
