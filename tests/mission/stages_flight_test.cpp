// A vehicle written through the Stages bookkeeping, reset and flown: the stages weigh what the
// percentages say and the vehicle the total shown, and it lifts off.
#include "../engine/engine_test_support.h"

#include "engine/stages.h"
#include "mission/stage_masses.h"
#include "mission/stage_picker.h"

namespace tarvo {
namespace {

using StagesFlight = test::EngineWorld;

TEST_F(StagesFlight, WrittenSharesSplitTheStagesAndTheVehicleLiftsOff) {
    MissionFields.SetRowText("Mass", 1, "80%");
    int16_t row = 1;
    UpdateStageMasses(MissionFields, row);
    ASSERT_EQ(MissionFields.RowText("Mass", 2), "20.0%");
    MissionFields.SetStageChecked(3, true); // "0.1%" joins the shares
    row = 3;
    UpdateStageMasses(MissionFields, row);
    ASSERT_EQ(MissionFields.RowText("Mass", 1), "79.9%");

    FullReset();
    const size_t n = StageData.size();
    ASSERT_GE(n, 5u); // payload, hover, stages 3, 2, 1
    const double stages = 1476 - 0.5 - 9.5;
    const auto own = [](size_t j) { return StageData[j].FullMass - StageData[j - 1].FullMass; };
    EXPECT_DOUBLE_EQ(StageData[n - 1].FullMass, 1476);
    EXPECT_NEAR(own(n - 1), 0.799 * stages, 1e-9);
    EXPECT_NEAR(own(n - 2), 0.200 * stages, 1e-9);
    EXPECT_NEAR(own(n - 3), 0.001 * stages, 1e-9);

    ASSERT_TRUE(StepUntil([] { return false; }, 20));
    const std::vector<std::string> events = EventLines();
    EXPECT_NE(std::find(events.begin(), events.end(), "Lift off"), events.end()) << log_;
    RunState = 0;
}

} // namespace
} // namespace tarvo
