// The Data panel's tooltips: which description a painted line gets in each layout.
#include "panels/data_tips.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

constexpr int32_t DefaultTools = 981247, DefaultToolsExt = 241209;

TEST(DataTips, LineDescriptionsByLayout) {
    // Fills the tables checked below, so it has to run before any description is looked up.
    BuildRowDescriptions();
    ASSERT_EQ(DataRowTipsCompact.size(), 3u);
    ASSERT_EQ(DataRowTipsWide.size(), 40u);
    ASSERT_EQ(DataRowTipsLarge.size(), 54u);
    // The other panels' tables split at the same bars: their last entries stand at their ends.
    ASSERT_EQ(TrackRowTips.size(), 12u);
    EXPECT_EQ(TrackRowTips[11], "Cloud water mixing ratio");
    ASSERT_EQ(BurnReportTips.size(), 26u);
    EXPECT_EQ(BurnReportTips[25], "Engine total mass (with propellant)");
    struct Case {
        int32_t mode, line, tools, toolsExt;
        const char *text;
    } cases[] = {
        {2, 3, DefaultTools, DefaultToolsExt,
         "Speed relative to the Earth center and relative to the atmosphere"},
        {2, 8, DefaultTools, DefaultToolsExt,
         "Altitude relative to the Earth center and above the main level"},
        {2, 9, DefaultTools, DefaultToolsExt,
         "Altitude relative to the the nearest planet center and above the main level"},
        {2, 27, DefaultTools, DefaultToolsExt, ""}, // below the last of 27 rows
        {2, 0, 0, 1, "Atmosphere density and pressure"},
        {3, 53, 0, 0, "Camera distance"},
        {3, 53, DefaultTools, DefaultToolsExt, "Camera distance"},
        {3, 54, 0, 0, ""},
        {1, 2, 0, 0, "Simulation time step, scale of time and render frames per second"},
        {1, -1, 0, 0, ""},
        {0, 0, DefaultTools, DefaultToolsExt, ""},
        {4, 0, DefaultTools, DefaultToolsExt, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataTipText(c.mode, c.line, c.tools, c.toolsExt), c.text)
            << c.mode << " line " << c.line;
}

TEST(DataTips, LineUnderThePointer) {
    EXPECT_EQ(DataTipLine(0, 13), 0);
    EXPECT_EQ(DataTipLine(12.9, 13), 0);
    EXPECT_EQ(DataTipLine(13, 13), 1);
    EXPECT_EQ(DataTipLine(-1, 13), -1);
    EXPECT_EQ(DataTipLine(5, 0), -1);
}

} // namespace
} // namespace tarvo
