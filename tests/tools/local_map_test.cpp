/*
 * Drives LocalMap through its waypoint, mouse, key and drawing methods and checks the global
 * waypoint list, the view's centre and scale, and what a recording canvas received. Waypoints
 * counts from 1: slot 0 is a filler, WaypointCount leaves it out, and a CurrentWaypoint of 0 means
 * that none is selected. The fixture saves these three globals, empties them for each test and
 * restores them, while its callbacks record link fields and marks. UpdateMap has to run before
 * pixel positions are used, since it places the origin.
 */
#include "tools/local_map.h"

#include "common/display_settings.h"
#include "engine/launch_fields.h"
#include "map_tiles_support.h"
#include "panels/panel_canvas.h"
#include "startup/small_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

TEST(LocalMapGrid, MinorStepsByScale) {
    struct Case {
        double scale;
        bool english;
        // The step is in metres and the scale in pixels per metre: at 0.5 a step of 100 m spans 50
        // pixels. English steps are whole feet, 1 ft being 0.3048 m and 100 ft 30.48 m.
        double minor;
    } cases[] = {{1, false, 10},  {20, false, 1},   {10, false, 10}, {100, false, 1},
                 {0.5, false, 100}, {0.01, false, 1000}, {1, true, 30.48}, {50, true, 0.3048}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(LocalGridMinor(c.scale, c.english), c.minor) << c.scale;
}

class LocalMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Waypoints;
        savedCount_ = WaypointCount;
        savedCurrent_ = CurrentWaypoint;
        Waypoints.clear();
        WaypointCount = 0;
        CurrentWaypoint = 0;
        map.LinkFields = [this](int32_t n, const std::string &x, const std::string &y) {
            link = std::to_string(n) + " " + x + " " + y;
        };
        map.DrawMark = [this](MapMark m, double x, double y) { marks.push_back({m, x, y}); };
    }
    void TearDown() override {
        Waypoints = saved_;
        WaypointCount = savedCount_;
        CurrentWaypoint = savedCurrent_;
    }
    void Set(std::vector<Waypoint> points, int32_t current) {
        // The filler goes in first, so that points[0] becomes waypoint 1.
        Waypoints = {Waypoint{}};
        Waypoints.insert(Waypoints.end(), points.begin(), points.end());
        WaypointCount = int32_t(points.size());
        CurrentWaypoint = current;
    }
    std::vector<std::pair<double, double>> Points() const {
        std::vector<std::pair<double, double>> p;
        for (int32_t i = 1; i <= WaypointCount; ++i)
            p.emplace_back(Waypoints[size_t(i)].X, Waypoints[size_t(i)].Y);
        return p;
    }
    struct Mark {
        MapMark m;
        double x, y;
    };

    // The map is built from canvas and state, so both must be declared before it. The canvas
    // centre is pixel (200, 150), on which the drawing test bases its numbers.
    CanvasRecorder canvas{400, 300, 7, 13};
    MapSelection state;
    LocalMap map{canvas, state};
    std::string link;
    std::vector<Mark> marks;
    std::vector<Waypoint> saved_;
    int32_t savedCount_ = 0, savedCurrent_ = 0;
};

using P = std::vector<std::pair<double, double>>;

TEST_F(LocalMapTest, AddAndDeleteWaypoints) {
    map.AddWaypoint(0);
    EXPECT_EQ(Points(), (P{{0, 0}}));
    EXPECT_EQ(CurrentWaypoint, 1);
    // A waypoint added after the last one lies 10 m further on both axes. One added between two
    // others takes their midpoint, here (5, 5).
    map.AddWaypoint(0);
    EXPECT_EQ(Points(), (P{{0, 0}, {10, 10}}));
    EXPECT_EQ(link, "2 10.000m 10.000m");
    map.AddWaypoint(1);
    EXPECT_EQ(Points(), (P{{0, 0}, {5, 5}, {10, 10}}));
    EXPECT_EQ(CurrentWaypoint, 2);
    map.DelWaypoint(1);
    EXPECT_EQ(Points(), (P{{5, 5}, {10, 10}}));
    // Deleting a waypoint before the selected one lowers the selection from 2 to 1, so it stays on
    // the same point.
    EXPECT_EQ(CurrentWaypoint, 1);
    map.DelWaypoint(2);
    map.DelWaypoint(0);
    EXPECT_EQ(WaypointCount, 0);
    EXPECT_EQ(CurrentWaypoint, 0);
    // The filler goes with the last waypoint, so slot 0 may not be read while the count is 0.
    EXPECT_TRUE(Waypoints.empty());
    map.DelWaypoint(0); // nothing left: nothing happens
    map.UpdatePoint(1, 1, true);
    EXPECT_EQ(WaypointCount, 0);
}

TEST_F(LocalMapTest, EditedWaypointsReadBackFromTheFile) {
    testing::ScratchTerrain scratch; // a scratch folder for Data too
    const std::string savedData = DataFolder;
    // The scratch object must exist by now, because it is what points TerrainFolder at the
    // temporary folder.
    DataFolder = TerrainFolder;
    LoadWaypoints(false); // no file: none
    map.AddWaypoint(0);
    map.AddWaypoint(0);
    map.UpdatePoint(-12.5, 3.25, false);
    map.AddWaypoint(1);
    const P edited = Points();
    SaveWaypoints();
    // The list is emptied so that the points compared below can come only from the file.
    Waypoints.clear();
    WaypointCount = 0;
    LoadWaypoints(false);
    EXPECT_EQ(Points(), edited);
    DataFolder = savedData;
}

TEST_F(LocalMapTest, ClickSelectsWithinFourPixelsTheHigherNumberFirst) {
    Set({{0, 0}, {0, 0}, {50, 0}}, 0);
    map.UpdateMap(false);
    const double x = map.PixelX(50), y = map.PixelY(0);
    struct Case {
        double dx, dy;
        int32_t selected;
    } cases[] = {{5, 0, 0}, {4, 0, 3}, {0, -4, 3}, {4.9, 4.9, 3}, {0, 5, 0}};
    for (const Case &c : cases) {
        map.MouseDown(x + c.dx, y + c.dy);
        EXPECT_EQ(CurrentWaypoint, c.selected) << c.dx << " " << c.dy;
    }
    map.MouseDown(map.PixelX(0), map.PixelY(0));
    EXPECT_EQ(CurrentWaypoint, 2);
}

TEST_F(LocalMapTest, Keys) {
    std::vector<Waypoint> twenty(20);
    Set(twenty, 3);
    struct Case {
        int32_t start, key, shift, selected;
        // With a modifier the arrows step by ten and stop at the ends: 3 - 10 gives 1 and 15 + 10
        // gives 20. Keys 36 and 35 go to the first and last waypoint, but are left unconsumed
        // without a modifier.
        bool consumed;
    } cases[] = {{3, 38, 1, 1, true},   {15, 40, 1, 20, true}, {5, 38, 0, 4, true},
                 {5, 40, 2, 15, true},  {5, 36, 2, 1, true},   {5, 35, 4, 20, true},
                 {5, 36, 0, 5, false},  {5, 35, 0, 5, false}};
    for (const Case &c : cases) {
        CurrentWaypoint = c.start;
        EXPECT_EQ(map.PosKey(c.key, c.shift), c.consumed) << c.key;
        EXPECT_EQ(CurrentWaypoint, c.selected) << c.key << " " << c.shift;
    }
    CurrentWaypoint = 20;
    // The result is false although a waypoint was added, so false does not mean that nothing
    // happened.
    EXPECT_FALSE(map.PosKey(45, 4)); // Alt+Insert
    EXPECT_EQ(WaypointCount, 21);
    map.PosKey(45, 5); // Alt+Shift+Insert: nothing
    EXPECT_EQ(WaypointCount, 21);
    map.PosKey(46, 4);
    EXPECT_EQ(WaypointCount, 20);
    map.LocalScale = 1;
    map.PosKey(33, 0);
    EXPECT_DOUBLE_EQ(map.LocalScale, 2);
    map.PosKey(2, 0);
    map.PosKey(2, 0);
    EXPECT_DOUBLE_EQ(map.LocalScale, 0.5);
}

TEST_F(LocalMapTest, MouseDragsPansAndZooms) {
    Set({{0, 0}}, 0);
    // With nothing selected a drag moves the view, so the centre goes the other way: 10 pixels
    // right gives -10. Map y grows upwards and screen y downwards, hence +20 for 20 pixels down.
    map.LeftDrag(10, 20, 0);
    EXPECT_FLOAT_EQ(map.LocalCentreX, -10);
    EXPECT_FLOAT_EQ(map.LocalCentreY, 20);
    // With shift set one pixel counts as ten, which takes the centre from -10 to -20.
    map.LeftDrag(1, 0, 1);
    EXPECT_FLOAT_EQ(map.LocalCentreX, -20);
    // Once a waypoint is selected, the same drag moves that point instead of the view.
    CurrentWaypoint = 1;
    map.LeftDrag(4, 6, 0);
    EXPECT_EQ(Points(), (P{{4, -6}}));
    // A middle drag of 100 pixels halves the scale, and the same distance back doubles it again.
    map.MiddleDrag(100);
    EXPECT_DOUBLE_EQ(map.LocalScale, 0.5);
    map.MiddleDrag(-100);
    EXPECT_DOUBLE_EQ(map.LocalScale, 1);
    map.LocalScale = 4;
    // The first double click only centres the view and keeps the scale of 4. The second, made from
    // the centred view, sets the scale to 1.
    map.DoubleClick();
    EXPECT_FLOAT_EQ(map.LocalCentreX, 0);
    EXPECT_DOUBLE_EQ(map.LocalScale, 4);
    map.DoubleClick();
    EXPECT_DOUBLE_EQ(map.LocalScale, 1);
    map.ZoomItem(0);
    EXPECT_DOUBLE_EQ(map.LocalScale, 0.01);
}

TEST_F(LocalMapTest, DrawsGridLabelsAxesRouteAndMarks) {
    Set({{0, 0}, {100, 50}}, 2);
    map.UpdateMap(false);
    std::vector<std::string> texts;
    for (const auto &t : canvas.texts)
        texts.push_back(t.text);
    auto has = [&](const std::string &s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    EXPECT_TRUE(has("Y+"));
    EXPECT_TRUE(has("X+"));
    EXPECT_TRUE(has("1"));
    EXPECT_TRUE(has("2"));
    EXPECT_TRUE(has("100m"));
    EXPECT_FALSE(has("Rover")); // nothing received
    EXPECT_TRUE(has("Launch site") || has("Launch site: " + MissionFields.Text("Location")));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[2].m, MapMark::Select);
    // Waypoint 2 at (100, 50) lies 100 pixels right of the canvas centre and 50 above it at scale
    // 1. The mark's corner is a further 5 pixels left and up, which centres the mark on the point.
    EXPECT_DOUBLE_EQ(marks[2].x, 200 + 100 - 5);
    EXPECT_DOUBLE_EQ(marks[2].y, 150 - 50 - 5);
    map.RoverPosition = [](double &x, double &y) {
        x = 1;
        y = 2;
        return true;
    };
    marks.clear();
    map.UpdateMap(false);
    // The rover's mark comes last, after those of the waypoints.
    EXPECT_EQ(marks.back().m, MapMark::Rover);
    state.MapMode = 1;
    const int32_t clears = canvas.clears;
    map.UpdateMap(false);
    EXPECT_EQ(canvas.clears, clears); // a web map is shown
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

TEST_F(LocalMapTest, FitsTheLaunchSiteAndTheWaypointsAndSaysWhyItStandsIn) {
    Set({{-300, 40}, {900, -200}, {500, 600}}, 0);
    // The points span 1200 m by 800 m on a canvas of 400 by 300 pixels. The width decides: 400 /
    // 1200 allows at most a third of a pixel per metre.
    map.FitAll();
    const auto inside = [&](double x, double y) {
        return map.PixelX(x) >= 0 && map.PixelX(x) <= canvas.Width() && map.PixelY(y) >= 0 &&
               map.PixelY(y) <= canvas.Height();
    };
    map.UpdateMap(false); // places the origin for the scale and centre
    EXPECT_TRUE(inside(0, 0));
    for (const auto &[x, y] : Points())
        EXPECT_TRUE(inside(x, y)) << x << " " << y;
    EXPECT_LT(map.LocalScale, 1); // 1200 m do not fit at a pixel a metre

    // One point alone (the launch site) keeps the scale.
    Set({}, 0);
    // A single point has no extent to derive a scale from, so an unusual value shows whether
    // FitAll leaves it alone.
    map.LocalScale = 4;
    map.FitAll();
    EXPECT_DOUBLE_EQ(map.LocalScale, 4);

    // Standing in for a web map: drawn whatever the map, with its notice line by line.
    state.MapMode = 1;
    map.Notice = "No tiles of First: why\nThe local map is shown.";
    // Earlier texts are removed so that the notice can be found only if this Draw wrote it. Unlike
    // UpdateMap, Draw paints even though MapMode selects a web map.
    canvas.texts.clear();
    map.Draw(false);
    std::vector<std::string> texts;
    for (const auto &t : canvas.texts)
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No tiles of First: why"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "The local map is shown."), texts.end());
}

} // namespace
} // namespace tarvo
