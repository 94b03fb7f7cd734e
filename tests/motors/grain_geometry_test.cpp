/*
 * Checks the area and perimeter of star sections and the way a grain segment burns back. The
 * section tests compare with a fixture and with the plain core circle. The burn-back tests build a
 * shape, take a fresh state from it, advance the state by a burnt depth and compare its lengths,
 * diameters and volume with values worked out by hand. The state carries the progress from step to
 * step, while the shape keeps the starting dimensions and is passed along with it.
 */
#include "motors/grain_geometry.h"

#include "burn_test_support.h"
#include "common/unit_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// Star sections against a polygon union of the core circle and the fins clipped by the case
// (tests/motors/fixtures/star_sections.tsv): one and two fins, cores and none, fins
// narrower and wider than their sector, tips and sides beyond the case.
TEST(StarGrainSection, AgreesWithAPolygonUnionOfCoreAndFins) {
    const auto rows = test::FixtureRows("star_sections.tsv");
    // A fixture that cannot be opened yields no rows, and the loop would then pass without
    // checking anything.
    ASSERT_GE(rows.size(), 20u);
    for (const auto &r : rows) {
        const int32_t n = std::stoi(r[0]);
        const double core = std::stod(r[1]), outer = std::stod(r[2]), depth = std::stod(r[3]),
                     width = std::stod(r[4]), area = std::stod(r[5]), perimeter = std::stod(r[6]);
        SCOPED_TRACE("n " + r[0] + " core " + r[1] + " depth " + r[3] + " width " + r[4]);
        // The last argument picks the result, false for the area and true for the perimeter. The
        // small absolute term keeps the tolerance above zero where the expected value is 0.
        EXPECT_NEAR(StarGrainSection(n, core, outer, depth, width, false), area,
                    1e-6 * area + 1e-15);
        EXPECT_NEAR(StarGrainSection(n, core, outer, depth, width, true), perimeter,
                    1e-6 * perimeter + 1e-12);
    }
}

TEST(StarGrainSection, FinsWithoutDepthOrWidthLeaveTheCoreCircle) {
    const double d = 0.012, D = 0.05;
    for (int32_t n : {1, 3, 5, 12}) {
        EXPECT_NEAR(StarGrainSection(n, d, D, 0, 0, false), units::kPi * d * d / 4, 1e-18) << n;
        EXPECT_NEAR(StarGrainSection(n, d, D, 0, 0, true), units::kPi * d, 1e-15) << n;
        // Width alone opens nothing: without core and depth, fins 4 mm wide give exactly zero.
        EXPECT_EQ(StarGrainSection(n, 0, D, 0, 0.004, false), 0) << n;
        EXPECT_EQ(StarGrainSection(n, 0, D, 0, 0.004, true), 0) << n;
    }
}

// A motor of one segment 0.1 m long and 0.05 m across.
GrainShape Segment(double coreLength, double coreDiameter, int16_t exposed) {
    // Exposed is the number of burning end faces: 0 leaves only the core wall, 1 adds the nozzle
    // end, 2 the head end too.
    GrainShape g;
    g.SegmentLength = 0.1;
    g.Diameter = 0.05;
    g.CoreLength = coreLength;
    g.CoreDiameter = coreDiameter;
    g.Exposed = exposed;
    return g;
}

TEST(GrainBurnBack, AnEndBurnerLosesTheDiscPerStepAtItsNozzleEnd) {
    const GrainShape g = Segment(0, 0, 1);
    GrainState s = NewGrainState(g);
    const double disc = units::kPi * 0.05 * 0.05 / 4;
    const double v0 = InitialPropellantVolume(g, s);
    EXPECT_NEAR(v0, disc * 0.1, 1e-15);
    EXPECT_NEAR(InitialBurnArea(g, s), disc, 1e-15); // the nozzle-end disc only
    double v = v0;
    // The hundredth step stays outside the loop because it must give exactly zero, while these 99
    // are compared within a tolerance.
    for (int step = 0; step < 99; ++step) {
        AdvanceGrain(s, g, 0.001);
        const double next = GrainVolume(s, g, v0);
        EXPECT_NEAR(v - next, disc * 0.001, 1e-12);
        v = next;
    }
    AdvanceGrain(s, g, 0.001);
    EXPECT_EQ(GrainVolume(s, g, v0), 0); // the nozzle end met the head end
}

TEST(GrainBurnBack, AThroughCoreOpenAtBothEndsShortensByTwiceTheStep) {
    const GrainShape g = Segment(0.1, 0.01, 2);
    GrainState s = NewGrainState(g);
    const double annulus = units::kPi * (0.05 * 0.05 - 0.01 * 0.01) / 4;
    EXPECT_NEAR(InitialBurnArea(g, s), 2 * annulus + units::kPi * 0.01 * 0.1, 1e-15);
    // Both ends recede by 2 mm, leaving 96 mm, and the core wall recedes all round, so the
    // diameter grows by 4 mm to 14 mm.
    AdvanceGrain(s, g, 0.002);
    EXPECT_NEAR(s.NozzleEnd - s.HeadEnd, 0.1 - 0.004, 1e-15);
    EXPECT_NEAR(s.CurrentCoreDiameter, 0.014, 1e-15);
    EXPECT_NEAR(GrainVolume(s, g, 1), units::kPi * (0.05 * 0.05 - 0.014 * 0.014) / 4 * 0.096, 1e-15);
}

TEST(GrainBurnBack, ACoreBottomBurnsTowardsTheHeadEndTillTheSolidPartIsGone) {
    const GrainShape g = Segment(0.06, 0.01, 1);
    GrainState s = NewGrainState(g);
    const double disc = units::kPi * 0.05 * 0.05 / 4, port = units::kPi * 0.01 * 0.01 / 4;
    // The core's bottom and the ring at the nozzle end together make up one full disc; the core
    // wall comes on top.
    EXPECT_NEAR(InitialBurnArea(g, s), port + (disc - port) + units::kPi * 0.01 * 0.06, 1e-15);
    // The solid part is 0.1 - 0.06 = 0.04 long, so 1 mm steps use it up after 40. The last ten
    // would carry the bottom to -0.01 if it were not held at the head end.
    for (int step = 0; step < 50; ++step)
        AdvanceGrain(s, g, 0.001);
    EXPECT_NEAR(s.CoreBottom, 0, 1e-15); // repaired to the head end
    EXPECT_EQ(s.HeadEnd, 0);
    EXPECT_NEAR(s.NozzleEnd, 0.05, 1e-15);
}

TEST(GrainBurnBack, ACoreReachingTheCaseEndsTheCoredVolumeAtOnce) {
    const GrainShape g = Segment(0.1, 0.01, 0); // only the core wall burns
    GrainState s = NewGrainState(g);
    const double v0 = InitialPropellantVolume(g, s);
    // The diameter becomes 0.01 + 2 * 0.0199 = 0.0498, just inside the case. The next step would
    // make it 0.0502, which is cut to 0.05.
    AdvanceGrain(s, g, 0.0199);
    EXPECT_GT(GrainVolume(s, g, v0), 0);
    EXPECT_EQ(s.NozzleEnd, 0.1); // nothing but the core burns
    AdvanceGrain(s, g, 0.0002);
    EXPECT_EQ(s.CurrentCoreDiameter, 0.05);
    EXPECT_EQ(GrainVolume(s, g, v0), 0); // web exhausted, though the segment keeps its length
}

TEST(GrainBurnBack, AVolumeAtOrBelowTheBurntOutShareCountsAsNone) {
    const GrainShape g = Segment(0, 0, 1);
    GrainState s = NewGrainState(g);
    // A start volume of 1 gives the plain volume. The two checks then bracket the limit: v is
    // about 0.99e-15 of the first start volume and counts as none, and about 1.01e-15 of the
    // second and is returned unchanged.
    const double v = GrainVolume(s, g, 1);
    EXPECT_EQ(GrainVolume(s, g, v * 1.01e15), 0);
    EXPECT_EQ(GrainVolume(s, g, v * 0.99e15), v);
}

TEST(GrainBurnBack, StarFinsWidenWhileTheirDepthStays) {
    GrainShape g = Segment(0.1, 0.01, 1);
    g.FinCount = 5;
    g.FinDepth = 0.0125;
    g.FinWidth = 0.0025;
    GrainState s = NewGrainState(g);
    const double v0 = InitialPropellantVolume(g, s);
    AdvanceGrain(s, g, 0.003);
    // Both sides of a fin burn, so the width grows by twice the depth: 0.0025 + 2 * 0.003 =
    // 0.0085. Likewise the core reaches 0.016, while the single exposed end shortens the segment
    // to 0.097.
    EXPECT_NEAR(s.CurrentFinWidth, 0.0085, 1e-15);
    EXPECT_EQ(s.FinDepth, 0.0125);
    const double disc = units::kPi * 0.05 * 0.05 / 4;
    EXPECT_NEAR(GrainVolume(s, g, v0),
                (disc - StarGrainSection(5, 0.016, 0.05, 0.0125, 0.0085, false)) * 0.097, 1e-15);
}

} // namespace
} // namespace tarvo
