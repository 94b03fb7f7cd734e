// The grain section views on the recorder: the unburnt and the burnt-out core burner, the end
// burner's lengthwise burn-out, the segment and width limits of the longitudinal view, and the
// drawn star fin outlines against independent port polygons (shapely, scripts/make-star-outlines).
#include "burn_test_support.h"

#include "motors/burn_drawing.h"
#include "motors/grain_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tarvo::test {
namespace {

constexpr int32_t Grey = 0x808080, Red = 0x0000C0, White = 0xFFFFFF;

class GrainViewsTest : public BurnTest {
protected:
    // A 100 mm core burner of 50 mm with a 10 mm core through one segment, chamber 110 mm.
    static BurnMotorRecord &Motor(int16_t grainClass = 0) {
        BurnMotorRecord &m = BurnMotor;
        m = BurnMotorRecord();
        m.GrainClass = grainClass;
        m.Exposed = 1;
        m.SegmentCount = 1;
        m.SegmentLength = m.PropellantLength = 0.1;
        m.ChamberLength = 0.11;
        m.PropellantDiameter = 0.05;
        m.CoreDiameter = grainClass == 1 ? 0 : 0.01;
        m.CoreLength = grainClass == 1 ? 0 : 0.1;
        m.WebThickness = (m.PropellantDiameter - m.CoreDiameter) / 2;
        return m;
    }
    BurnRecorder cross{85, 85}, along{60, 85};
};

TEST_F(GrainViewsTest, UnburntCoreBurnerHasItsRedSurfacesOnTheGreyOutlines) {
    Motor();
    DrawGrainViews(cross, along, 0, White);
    // R = 41; the core circle of R·d/D in grey, the burning one of the same radius in red.
    double grey = -1, red = -1;
    for (const auto &c : cross.circles) {
        if (c.outline == Grey && c.fill == White && c.r < 41)
            grey = c.r;
        if (c.outline == Red && c.fill < 0)
            red = c.r;
    }
    EXPECT_DOUBLE_EQ(grey, 41 * 0.2);
    EXPECT_DOUBLE_EQ(red, grey);
    // The red core walls stand on the grey core box's sides.
    double boxLeft = 0;
    for (const auto &b : along.boxes)
        if (b.outline == Grey && b.fill < 0 && b.x2 - b.x1 < 20)
            boxLeft = b.x1;
    bool onSide = false;
    for (const auto &l : along.lines)
        onSide |= l.colour == Red && l.x1 == l.x2 && l.x1 == boxLeft;
    EXPECT_TRUE(onSide);
}

TEST_F(GrainViewsTest, CoreThatReachedTheCaseLeavesBackgroundAndAGreyCircle) {
    Motor();
    DrawGrainViews(cross, along, 0.02, White); // the whole web
    ASSERT_FALSE(cross.circles.empty());
    const auto &last = cross.circles.back();
    EXPECT_EQ(last.outline, Grey);
    EXPECT_EQ(last.r, 41);
    bool port = false; // the burnt port over the whole disc
    for (const auto &c : cross.circles)
        port |= c.fill == White && c.outline == White && c.r == 41;
    EXPECT_TRUE(port);
    for (const auto &c : cross.circles)
        EXPECT_NE(c.outline, Red);
}

TEST_F(GrainViewsTest, EndBurnerKeepsAFullDiscUntilTheSegmentIsGone) {
    struct Case {
        double depth;
        size_t circles;
    } cases[] = {{0, 1}, {0.05, 1}, {0.1, 2}};
    for (const Case &c : cases) {
        Motor(1);
        DrawGrainViews(cross, along, c.depth, White);
        ASSERT_EQ(cross.circles.size(), c.circles) << c.depth;
        EXPECT_EQ(cross.circles[0].fill, White ^ 0x404040) << c.depth;
        if (c.circles == 2) {
            EXPECT_EQ(cross.circles[1].fill, White);
        }
    }
    // The nozzle face burnt half way: the block ends at the middle with a red line across.
    Motor(1);
    DrawGrainViews(cross, along, 0.05, White);
    ASSERT_FALSE(along.boxes.empty());
    int32_t redAcross = 0;
    for (const auto &l : along.lines)
        redAcross += l.colour == Red && l.y1 == l.y2;
    EXPECT_EQ(redAcross, 1);
}

TEST_F(GrainViewsTest, LongitudinalViewLimitsSegmentsAndFitsTheWidth) {
    // More segments than the chamber's pixel height: only that many are drawn.
    BurnMotorRecord &m = Motor();
    m.SegmentCount = 500;
    m.SegmentLength = 0.1 / 500;
    m.CoreLength = m.SegmentLength;
    DrawGrainViews(cross, along, 0, White);
    int32_t outlines = 0;
    for (const auto &b : along.boxes)
        outlines += b.outline == Grey && b.fill < 0 && b.x2 - b.x1 > 20;
    // Chamber 2R = 82 px high, half-width Int(41 × 50 / 110) = 18, the propellant 74.5 px.
    EXPECT_EQ(outlines, 82);

    // A chamber wider than the picture: half the width first, the height from the proportions.
    m = Motor();
    m.ChamberLength = 0.02;
    m.PropellantLength = m.SegmentLength = 0.018;
    m.CoreLength = 0.018;
    DrawGrainViews(cross, along, 0, White);
    ASSERT_FALSE(along.boxes.empty());
    const auto &chamber = along.boxes[0];
    EXPECT_EQ(chamber.x2 - chamber.x1, 2 * 29);                      // q = Int(59 / 2)
    EXPECT_EQ(chamber.y1 - chamber.y2, std::floor(2 * 29 * 0.02 / 0.05)); // Hc
}

TEST_F(GrainViewsTest, StarOutlinesLieOnTheIndependentPort) {
    const auto rows = FixtureRows("star_outlines.tsv");
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        const int32_t n = std::stoi(row[0]);
        const double core = std::stod(row[1]), outer = std::stod(row[2]),
                     depth = std::stod(row[3]), width = std::stod(row[4]),
                     R = std::stod(row[5]), cx = std::stod(row[6]), cy = std::stod(row[7]),
                     r = std::stod(row[8]);
        std::vector<PixelPoint> ring;
        std::istringstream in(row[9]);
        for (std::string p; in >> p;)
            ring.push_back({std::stod(p.substr(0, p.find(','))),
                            std::stod(p.substr(p.find(',') + 1))});
        const auto distance = [&](double x, double y) {
            double best = 1e9;
            for (size_t i = 1; i < ring.size(); ++i) {
                const PixelPoint a = ring[i - 1], b = ring[i];
                const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
                const double t =
                    len > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len, 0.0, 1.0) : 0;
                best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
            }
            return best;
        };
        BurnRecorder pic(83, 83);
        DrawStarGrain(&pic, n, core, outer, depth, width, R, r, cx, cy, Red, -1);
        const std::string what = row[0] + " fins at " + row[8];
        ASSERT_GE(pic.lines.size(), static_cast<size_t>(n)) << what;
        for (const auto &l : pic.lines)
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
                EXPECT_LE(distance(l.x1 + t * (l.x2 - l.x1), l.y1 + t * (l.y2 - l.y1)), 1.0)
                    << what << ": " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
    }
}

TEST_F(GrainViewsTest, StarWithoutPictureGivesThePortsInnerRadius) {
    // No fin depth and no width: the core circle itself; a fin tip at the centre: nothing.
    EXPECT_DOUBLE_EQ(DrawStarGrain(nullptr, 5, 0.01, 0.05, 0, 0, 40, 0, 0, 0, 0, -1), 8);
    EXPECT_EQ(DrawStarGrain(nullptr, 5, 0, 0.05, 0, 0.01, 40, 0, 0, 0, 0, -1), 0);
    // Fin 0 of a filled star points up: its far corners above the centre.
    BurnRecorder pic(83, 83);
    DrawStarGrain(&pic, 5, 0.01, 0.05, 0.0125, 0.0025, 40, 0, 41, 41, Red, White);
    ASSERT_EQ(pic.polygons.size(), 5u);
    const auto &fin = pic.polygons[0].points;
    EXPECT_EQ(fin[1].y, 41 - 28);
    EXPECT_EQ(fin[1].x, 41 - 2);
}

} // namespace
} // namespace tarvo::test
