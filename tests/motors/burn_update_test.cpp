/*
 * Runs the burn window's update steps against hooks that write each call down as a short text, so
 * a test can compare the calls and their order with one list. The fixture holds that list, the
 * visibility reported to the code and a fake status note. A test changes fields or flags, calls an
 * update, then checks the list together with the module's global state. Samples, results and
 * cursor stay behind after a run, so later calls in the same test build on them; the base fixture
 * clears them between tests.
 */
#include "motors/burn_update.h"

#include "burn_test_support.h"
#include "motors/burn_propellant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// The window's steps as they are called.
class UpdateTest : public test::BurnTest {
protected:
    void SetUp() override {
        // The base set-up must come first: its reset replaces the whole hook table and unbinds the
        // note, so anything set before it would be lost. The hooks capture this fixture, and the
        // base tear-down drops them before the members go.
        test::BurnTest::SetUp();
        BurnHooks.Visible = [this] { return visible_; };
        BurnHooks.Draw = [this](int32_t mode, int32_t pos, bool relative) {
            calls_.push_back("draw " + std::to_string(mode) + " " + std::to_string(pos) +
                             (relative ? " relative" : ""));
            // Busy is sampled inside the draw because it is false again once BurnUpdate has
            // returned.
            busyWhileDrawing_ = BurnWindow.Busy;
        };
        BurnHooks.ShowFailure = [this](const std::string &m) { calls_.push_back("fail " + m); };
        BurnHooks.Report = [this] { calls_.push_back("report"); };
        BurnHooks.Export = [this](int32_t mode) {
            calls_.push_back("export " + std::to_string(mode));
        };
        BindStatusNote(&note_, nullptr, &host_);
    }
    bool visible_ = true;
    bool busyWhileDrawing_ = false;
    std::vector<std::string> calls_;
    test::FakeNote note_;
    test::FakeHost host_;
};

using Calls = std::vector<std::string>;

TEST_F(UpdateTest, ARecomputeDrawsReportsAndExportsInItsModes) {
    BurnUpdate(-2, 0, true, false);
    EXPECT_EQ(calls_, (Calls{"draw -2 0 relative", "report"}));
    EXPECT_TRUE(busyWhileDrawing_);
    EXPECT_FALSE(BurnWindow.Busy);
    EXPECT_GT(BurnSampleCount, 0);
    // Modes 1 and 2 add an export after the report. Mode 1 at position 5 gives "draw 1 5",
    // "report", "export 1", without the suffix because relative is false.
    for (int32_t mode : {1, 2}) {
        calls_.clear();
        BurnUpdate(mode, 5, false, false);
        EXPECT_EQ(calls_, (Calls{"draw " + std::to_string(mode) + " 5", "report",
                                 "export " + std::to_string(mode)}));
    }
}

TEST_F(UpdateTest, AFailedRunShowsItsMessageAndTheRedrawsRepeatIt) {
    BurnFields.SetText("CoreDiameter", "100%");
    BurnUpdate(-2, 0, true, false);
    EXPECT_EQ(calls_, (Calls{"fail Core diameter out of range"}));
    calls_.clear();
    // The failed run's message is kept, so each of the two redraws adds one entry and no draw.
    BurnUpdate(-4, 0, true, false);
    BurnUpdate(-3, 0, true, false);
    EXPECT_EQ(calls_,
              (Calls{"fail Core diameter out of range", "fail Core diameter out of range"}));
    calls_.clear();
    // With the core back in range the run gets past that check and fails later, with a message
    // that the next redraw does not repeat.
    BurnFields.SetText("Kmix", "1");
    BurnFields.SetText("CoreDiameter", "20%");
    BurnUpdate(-2, 0, true, false);
    EXPECT_EQ(calls_, (Calls{"fail Burn simulation error"}));
    calls_.clear();
    BurnUpdate(-4, 0, true, false); // no samples and no message: nothing to redraw
    EXPECT_EQ(calls_, Calls{});
}

TEST_F(UpdateTest, RedrawsDrawTheLastRunWithoutSimulating) {
    BurnUpdate(-2, 0, true, false);
    // Kept for an exact comparison, since a new simulation would read the changed burn rate.
    const double impulse = BurnResults.TotalImpulse;
    BurnFields.SetText("BurnRate", "4mm/s"); // not read by a redraw
    calls_.clear();
    BurnUpdate(-4, -1, true, false);
    BurnUpdate(-3, 0, false, false);
    EXPECT_EQ(calls_, (Calls{"draw -4 -1 relative", "draw -3 0"}));
    EXPECT_EQ(BurnResults.TotalImpulse, impulse);
}

TEST_F(UpdateTest, NothingRunsHiddenBusyOrUnderAnotherLongOperation) {
    visible_ = false;
    BurnUpdate(-2, 0, true, false);
    // The sample count reveals a refused run: the reset leaves it at 0, and a completed run makes
    // it positive.
    EXPECT_EQ(BurnSampleCount, 0);
    visible_ = true;
    BurnWindow.Busy = true;
    BurnUpdate(-2, 0, true, false);
    EXPECT_EQ(BurnSampleCount, 0);
    EXPECT_TRUE(BurnWindow.Busy); // not ours to clear
    BurnWindow.Busy = false;
    ASSERT_TRUE(StartLongOperation("Calculating nozzle parameters, please wait \u2026"));
    BurnUpdate(-2, 0, true, false);
    // The list has not been cleared since the start, so finding it empty covers the hidden and the
    // busy attempt as well.
    EXPECT_EQ(calls_, Calls{});
    // The nozzle optimiser's forced run goes ahead and leaves its note on screen.
    BurnUpdate(-2, 0, true, true);
    EXPECT_EQ(calls_, (Calls{"draw -2 0 relative", "report"}));
    EXPECT_TRUE(note_.visible);
    EXPECT_TRUE(note_.Active);
}

TEST_F(UpdateTest, ANormalRunHidesANoteAndClampsTheGraph) {
    ShowStatus("Preset saved", 2000);
    ASSERT_TRUE(note_.visible);
    // The graph index is held within 0 to 3 on both paths: 7 becomes 3 in a recompute, -2 becomes
    // 0 in a redraw.
    BurnGraph = 7;
    BurnUpdate(-2, 0, true, false);
    EXPECT_FALSE(note_.visible);
    EXPECT_EQ(BurnGraph, 3);
    BurnGraph = -2;
    BurnUpdate(-4, 0, true, false);
    EXPECT_EQ(BurnGraph, 0);
}

TEST_F(UpdateTest, ARecomputeDiscardsTheNozzleSweeps) {
    ClearSweeps(true);
    // Set by hand, so the redraw has something to keep and the recompute something to discard
    // without running a sweep.
    HasSweeps = true;
    BurnUpdate(-4, 0, true, false);
    EXPECT_TRUE(HasSweeps); // a redraw keeps them
    BurnUpdate(-2, 0, true, false);
    EXPECT_FALSE(HasSweeps);
    EXPECT_EQ(ThroatSweepCount, 0);
    EXPECT_TRUE(ExitSweep.empty());
}

TEST_F(UpdateTest, TheCursorGoesToTheNearestSampleOfATime) {
    BurnSetCursorTime(1); // no samples yet: nothing
    EXPECT_EQ(BurnCursor, -1);
    EXPECT_EQ(calls_, Calls{});
    BurnUpdate(-2, 0, true, false);
    calls_.clear();
    const double dt = BurnTimeStep;
    // Times are multiples of the last run's step. The telling case is 2.5, which goes up to row 3
    // where rounding halves to even would give 2.
    const struct {
        double t;
        int32_t row;
    } cases[] = {{0, 0}, {2.4 * dt, 2}, {2.5 * dt, 3}, {2.6 * dt, 3}, {100 * dt, 100}};
    for (const auto &c : cases) {
        BurnSetCursorTime(c.t);
        EXPECT_EQ(BurnCursor, c.row) << c.t / dt;
    }
    EXPECT_EQ(calls_.size(), 5u);
    EXPECT_EQ(calls_[0], "draw -4 0 relative");
}

TEST_F(UpdateTest, TheGrainClassSwitchesItsFieldsAndRecomputesWhenAsked) {
    BurnSelectClass(2, false);
    EXPECT_EQ(BurnFields.SelectedClass(), 2);
    EXPECT_TRUE(BurnFields.Visible("NFin"));
    EXPECT_EQ(calls_, Calls{});
    BurnSelectClass(1, true);
    EXPECT_FALSE(BurnFields.Visible("CoreLength"));
    EXPECT_EQ(BurnMotor.ClassText, "End Burner");
    BurnSelectClass(-1, true); // keeps the class
    EXPECT_EQ(BurnFields.SelectedClass(), 1);
    // Two calls, the draw and the report, for each of the two selections that ask for a recompute;
    // -1 keeps the class but still recomputes.
    EXPECT_EQ(calls_.size(), 4u);
}

} // namespace
} // namespace tarvo
