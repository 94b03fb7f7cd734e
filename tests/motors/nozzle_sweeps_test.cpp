#include "motors/nozzle_sweeps.h"

#include "burn_test_support.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using SweepTest = test::BurnTest;

TEST_F(SweepTest, ClearingAllocatesOrReleasesBothTables) {
    SweepMaxThrust = 5;
    HasSweeps = true;
    ClearSweeps(true);
    EXPECT_EQ(ThroatSweepCount, 100);
    EXPECT_EQ(ExitSweepCount, 100);
    ASSERT_EQ(ThroatSweep.size(), 100u);
    EXPECT_EQ(ExitSweep[99].Diameter, 0);
    EXPECT_EQ(SweepMaxThrust, 0);
    EXPECT_FALSE(HasSweeps);
    ClearSweeps(false);
    EXPECT_EQ(ThroatSweepCount, 0);
    EXPECT_TRUE(ThroatSweep.empty());
    EXPECT_TRUE(ExitSweep.empty());
}

TEST_F(SweepTest, SortingKeepsEachDiameterOnceFromItsFirstRunAndRaisesTheMaxima) {
    // Row 0 unused; the runs as a search leaves them, one repeated, one without a diameter.
    std::vector<SweepPoint> table = {
        {0, 0, 0, 0, 0},      {0.004, 10, 5e6, 150, 300}, {0.002, 30, 9e6, 140, 280},
        {0.004, 99, 1, 1, 1}, {0, 50, 1e7, 1, 1},         {0.003, 20, 7e6, 160, 310},
        {0, 0, 0, 0, 0}};
    int32_t count = 6;     // the last row is room the search did not use
    SweepMaxImpulse = 400; // from the other table
    SortSweep(table, count);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Diameter, 0);
    EXPECT_EQ(table[1].Diameter, 0.002);
    EXPECT_EQ(table[2].Diameter, 0.003);
    EXPECT_EQ(table[3].Diameter, 0.004);
    EXPECT_EQ(table[3].MaxThrust, 10); // the first run of that diameter
    EXPECT_EQ(SweepMaxDiameter, 0.004);
    EXPECT_EQ(SweepMaxThrust, 30); // the dropped rows count for nothing
    EXPECT_EQ(SweepMaxPressure, 9e6);
    EXPECT_EQ(SweepMaxIsp, 160);
    EXPECT_EQ(SweepMaxImpulse, 400);
    int32_t none = 0;
    SortSweep(table, none);
    EXPECT_EQ(table.size(), 4u);
}

} // namespace
} // namespace tarvo
