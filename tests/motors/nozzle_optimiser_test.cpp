// The nozzle optimiser over the real burn: the runs it makes, the ratios it ends on, its
// failures, and a throat ratio against an independent lumped chamber.
#include "motors/nozzle_optimiser.h"

#include "burn_test_support.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "motors/burn_update.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tarvo {
namespace {

class OptimiserTest : public test::BurnTest {
protected:
    void SetUp() override {
        test::BurnTest::SetUp();
        BurnQuality = 0.001;
        BindStatusNote(&note_, nullptr, &host_);
        BurnHooks.Visible = [] { return true; };
        // Every successful run draws once: the runs and the field texts they saw.
        BurnHooks.Draw = [this](int32_t mode, int32_t, bool) {
            if (mode == -2) {
                throats_.push_back(BurnFields.Text("NozzleThroat"));
                exits_.push_back(BurnFields.Text("NozzleExit"));
            } else
                ++redraws_;
        };
    }
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        test::BurnTest::TearDown();
    }
    // The exit ratios of the exit search's runs.
    std::vector<std::string> ExitRuns() const {
        std::vector<std::string> runs;
        for (size_t i = 0; i < exits_.size(); ++i)
            if (!exits_[i].empty())
                runs.push_back(exits_[i]);
        return runs;
    }
    std::string LastNote() const { return note_.texts.empty() ? "" : note_.texts.back(); }

    test::FakeNote note_;
    test::FakeHost host_;
    std::vector<std::string> throats_, exits_;
    int redraws_ = 0;
};

TEST_F(OptimiserTest, WithoutABurstPressureOnlyTheExitIsSearched) {
    test::SetFields("Burst=");
    BurnAdjustParams();
    EXPECT_TRUE(HasSweeps);
    EXPECT_EQ(ThroatSweepCount, 0);
    EXPECT_TRUE(ThroatSweep.empty());
    EXPECT_GT(ExitSweepCount, 2);
    EXPECT_EQ(BurnFields.Text("NozzleThroat"), "125:1"); // untouched
    for (const std::string &t : throats_)
        EXPECT_EQ(t, "125:1");
    // The exit ends on the ratio of the largest impulse among the runs.
    double best = 0, bestDiameter = 0;
    for (int32_t i = 1; i < ExitSweepCount; ++i)
        if (ExitSweep[i].TotalImpulse > best) {
            best = ExitSweep[i].TotalImpulse;
            bestDiameter = ExitSweep[i].Diameter;
        }
    EXPECT_EQ(BurnMotor.ExitDiameter, bestDiameter);
    EXPECT_EQ(BurnResults.TotalImpulse, best);
    EXPECT_EQ(SweepMaxImpulse, best);
    EXPECT_FALSE(note_.Active);
    EXPECT_FALSE(note_.visible);
    EXPECT_EQ(redraws_, 1); // the final redraw
    // Sorted by diameter, each once.
    for (int32_t i = 2; i < ExitSweepCount; ++i)
        EXPECT_LT(ExitSweep[i - 1].Diameter, ExitSweep[i].Diameter);
}

TEST_F(OptimiserTest, TheThroatEndsOnTheLargestRatioWithinTheBurstPressure) {
    BurnAdjustParams();
    ASSERT_TRUE(HasSweeps) << LastNote();
    const std::string throat = BurnFields.Text("NozzleThroat");
    ASSERT_EQ(throat.substr(throat.size() - 2), ":1");
    const double ratio = std::stod(throat);
    // The throat runs start at 100, beyond the limit, fall back and refine by 10, 1, 0.1 and
    // 0.01; all with the ideal exit.
    ASSERT_GE(throats_.size(), 3u);
    EXPECT_EQ(throats_[0], "100.00:1");
    EXPECT_EQ(throats_[1], "10.00:1");
    EXPECT_EQ(exits_[0], "");
    // Within at the ratio found, beyond it at 0.01 more.
    const double burst = ParsePressure("60atm"), outside = 101325;
    const auto peakAt = [&](double r) {
        test::SetFields("NozzleThroat=" + FormatNumber(r, "0.00") + ":1;NozzleExit=");
        EXPECT_TRUE(SimulateBurn());
        return BurnResults.MaxPressure - outside;
    };
    const std::string exit = BurnFields.Text("NozzleExit");
    EXPECT_LE(peakAt(ratio), burst);
    EXPECT_GT(peakAt(ratio + 0.01), burst);
    EXPECT_NE(exit, "");
    EXPECT_GT(ThroatSweepCount, 5);
    EXPECT_GT(SweepMaxPressure, burst + outside); // the runs beyond the limit count too
}

TEST_F(OptimiserTest, APeakExactlyAtTheBurstPressureIsWithin) {
    test::SetFields("NozzleThroat=100.00:1;NozzleExit=");
    ASSERT_TRUE(SimulateBurn());
    const double gauge = BurnResults.MaxPressure - BurnMotor.ExternalPressure;
    // A Burst text that reads back as exactly that pressure.
    std::string burst;
    double atm = gauge / 101325;
    for (int k = 0; k < 8 && burst.empty(); ++k) {
        for (double x : {std::nextafter(atm, 0.0), atm, std::nextafter(atm, 1e9)}) {
            char buf[64];
            const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
            const std::string text = std::string(buf, end) + "atm";
            if (burst.empty() && ParsePressure(text) == gauge)
                burst = text;
        }
        atm = ParsePressure(std::to_string(atm) + "atm") < gauge ? std::nextafter(atm, 1e9)
                                                                 : std::nextafter(atm, 0.0);
    }
    ASSERT_FALSE(burst.empty());
    test::SetFields("Burst=" + burst);
    BurnAdjustParams();
    EXPECT_EQ(BurnFields.Text("NozzleThroat"), "100.00:1");
}

TEST_F(OptimiserTest, ABurstPressureNeverReachedFailsAfterAHundredThroatRuns) {
    // A burn rate that does not follow the pressure: the peak grows only in proportion to the
    // ratio, to some 600 atm at 10000:1.
    test::SetFields("BurnExp=0;Burst=5000atm");
    BurnAdjustParams();
    EXPECT_EQ(throats_.size(), 100u);
    EXPECT_EQ(throats_.back(), "10000.00:1");
    EXPECT_EQ(LastNote(), "Error calculating nozzle parameters");
    EXPECT_FALSE(note_.Active);
    EXPECT_FALSE(HasSweeps);
    EXPECT_EQ(ThroatSweepCount, 0);
    EXPECT_EQ(BurnFields.Text("NozzleThroat"), "10000.00:1"); // the last ratio tried stays
}

TEST_F(OptimiserTest, ABurstPressureExceededAtEveryRatioFails) {
    test::SetFields("Burst=0.000001atm");
    BurnAdjustParams();
    EXPECT_EQ(throats_,
              (std::vector<std::string>{"100.00:1", "10.00:1", "1.00:1", "0.10:1", "0.01:1"}));
    EXPECT_EQ(LastNote(), "Error calculating nozzle parameters");
    EXPECT_FALSE(HasSweeps);
    EXPECT_EQ(ExitSweepCount, 0);
}

TEST_F(OptimiserTest, AnImpulseThatOnlyFallsEndsTheExitOnOne) {
    // A chamber barely above the outside pressure: any expansion over-expands.
    test::SetFields("Burst=;NozzleThroat=3:1;Pressure=1atm");
    BurnAdjustParams();
    ASSERT_TRUE(HasSweeps) << LastNote();
    const std::vector<std::string> runs = ExitRuns();
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0], "1.00:1");
    EXPECT_EQ(runs[1], "2.00:1");
    EXPECT_EQ(runs[2], "1.90:1");
    EXPECT_EQ(runs[runs.size() - 2], "1.00:1"); // 0.90 is clamped to 1 ...
    EXPECT_EQ(runs.back(), "1.00:1");           // ... and confirmed
    EXPECT_EQ(BurnFields.Text("NozzleExit"), "1.00:1");
}

TEST_F(OptimiserTest, APhaseOfMoreThan99RunsKeepsEveryRow) {
    // Thin outside air: the best expansion lies far up.
    test::SetFields("Burst=;Pressure=0.01atm;EndPressure=0.001atm");
    BurnAdjustParams();
    ASSERT_TRUE(HasSweeps) << LastNote();
    const std::vector<std::string> runs = ExitRuns();
    ASSERT_GT(runs.size(), 110u);
    const std::set<std::string> distinct(runs.begin(), runs.end());
    EXPECT_EQ(ExitSweepCount, static_cast<int32_t>(distinct.size()) + 1);
    EXPECT_EQ(ExitSweep.size(), static_cast<size_t>(ExitSweepCount));
}

TEST_F(OptimiserTest, ACancelAbortsAndAnyLaterRecomputeDropsTheSweeps) {
    host_.onInput = [this] {
        if (throats_.size() == 3)
            note_.Close();
    };
    BurnAdjustParams();
    EXPECT_EQ(LastNote(), "Nozzle calculation aborted");
    EXPECT_EQ(throats_.size(), 3u);
    EXPECT_EQ(BurnFields.Text("NozzleThroat"), throats_.back());
    EXPECT_FALSE(HasSweeps);

    host_.onInput = {};
    BurnAdjustParams();
    ASSERT_TRUE(HasSweeps);
    BurnUpdate(-4, 0, false, false); // a redraw keeps them
    EXPECT_TRUE(HasSweeps);
    BurnUpdate(-2, 0, true, false);
    EXPECT_FALSE(HasSweeps);
    EXPECT_EQ(ThroatSweepCount, 0);
    EXPECT_EQ(ExitSweepCount, 0);
}

TEST_F(OptimiserTest, NothingStartsWhileAnotherLongOperationHoldsTheNote) {
    ShowStatus("Calculating trajectory", 0, -1);
    ASSERT_TRUE(note_.Active);
    BurnAdjustParams();
    EXPECT_TRUE(throats_.empty());
    EXPECT_EQ(LastNote(), "Calculating trajectory");
}

// An end burner keeps one burning area, so its chamber settles at the pressure where the gas
// made equals the gas let out, as a lumped chamber gives it in closed form: rho_p r A_b =
// p_g / (R T) r A_b + p_g A_t / c*, r = a (p / 1 atm)^n, p_g the gauge pressure. The largest
// ratio A_b / A_t within the burst pressure follows. (For the end burner of lumped_burns.tsv the
// same formula gives the throat of its scipy peak to 3e-9.) The search ends on it to 0.01, within
// the time step's error of the peak.
TEST_F(OptimiserTest, AnEndBurnersThroatIsTheRatioOfItsSettledChamber) {
    test::SetFields("Class=1;Length=80mm;Diameter=40mm;Chamber=90mm;Thickness=2mm;"
                    "BurnRate=5mm/s;BurnExp=0.3;Pressure=1atm;EndPressure=0.1atm;Burst=8atm");
    BurnQuality = 0.0001;
    BurnAdjustParams();
    ASSERT_TRUE(HasSweeps) << LastNote();
    const double R = 8314.462175 / 31.478, T = 3635, k = 1.172, rho = 1900, atm = 101325;
    const double cstar = std::sqrt(R * T / k) / std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
    const double gauge = 8 * atm, r = 0.005 * std::pow((gauge + atm) / atm, 0.3);
    const double ratio = gauge / (cstar * r * (rho - gauge / (R * T)));
    const double found = std::stod(BurnFields.Text("NozzleThroat"));
    EXPECT_NEAR(found, ratio, 0.001 * ratio);
}

} // namespace
} // namespace tarvo
