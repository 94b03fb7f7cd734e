// The launch site's other writers: a Ctrl+drag in a view and the Locations menu.
#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/quantity_parse.h"
#include "engine/catalogue_refs.h"
#include "engine/launch_time.h"
#include "mission/location_menu.h"
#include "mission/pointer_position.h"
#include "state/views.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Moves the launch site by view drag and by location list, and reads the outcome back from the
// mission fields. A drag is divided by the view's scale in pixels per degree and added to Lat and
// Lon; a choice from the list fills the fields from a place record. The fixture saves the global
// list, its count and the degree setting, and swaps the reset hook for a counter, so a test may
// overwrite them before it calls the code under test.
constexpr double kDeg = 0.0174532925199433;

class LaunchSiteTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        savedLocations_ = Locations;
        savedCount_ = LocationCount;
        savedDegrees_ = Degrees;
        Degrees = 0;
        LaunchTimeReset = [this](const LaunchResetFlags &) { ++resets_; };
    }
    void TearDown() override {
        Locations = savedLocations_;
        LocationCount = savedCount_;
        Degrees = savedDegrees_;
        // The hook set in SetUp captures the fixture, so it has to be replaced before the fixture
        // is destroyed.
        LaunchTimeReset = ResetWithFlags;
        EngineWorld::TearDown();
    }
    static void SetLocations(std::vector<PlaceRecord> places) {
        Locations = std::move(places);
        // The count is stored apart from the vector; changing one alone would leave readers of
        // LocationCount with a stale length.
        LocationCount = static_cast<int32_t>(Locations.size());
    }
    std::vector<PlaceRecord> savedLocations_;
    int32_t savedCount_ = 0, savedDegrees_ = 0;
    int resets_ = 0;
};

TEST_F(LaunchSiteTest, ADragMovesTheSiteByDegreesThatShrinkAsTheViewZoomsIn) {
    EXPECT_EQ(PointerPattern(0.5), "0.0");
    EXPECT_EQ(PointerPattern(10), "0.00");
    EXPECT_EQ(PointerPattern(999.9), "0.000");
    EXPECT_EQ(PointerPattern(1e5), "0.000000");
    ViewData view = DefaultMainView();
    view.Side = 500;
    view.Distance = 3000000;
    view.Scale = 1;
    EXPECT_DOUBLE_EQ(PointerScale(view), 22); // 500 × 132000 / 3e6
    view.Distance = 0;
    EXPECT_DOUBLE_EQ(PointerScale(view), 1);
    view.Distance = 1;
    // The formula would give 500 × 132000 / 1 = 6.6e7, so this result shows the cap at 1e6.
    EXPECT_DOUBLE_EQ(PointerScale(view), 1e6);

    view.Distance = 3000000;
    MissionFields.SetText("Lat", "28.20N");
    MissionFields.SetText("Lon", "16.60W");
    ShowPointerPosition(view, 22, -44); // right one degree, up two
    EXPECT_EQ(MissionFields.Text("Lat"), "30.20N");
    EXPECT_EQ(MissionFields.Text("Lon"), "15.60W");
    EXPECT_EQ(resets_, 1);

    // Followed in Tactic mode in a GL view, the drag turns with the view and is reversed.
    view.Follow = FollowTactic;
    int context = 0;
    view.GLContext = &context;
    // The half turn and the reversal cancel out, so the same drag again adds two degrees north and
    // one east: 30.20N to 32.20N, 15.60W to 14.60W.
    view.Yaw = 180;
    ShowPointerPosition(view, 22, -44);
    EXPECT_EQ(MissionFields.Text("Lat"), "32.20N");
    EXPECT_EQ(MissionFields.Text("Lon"), "14.60W");
}

TEST_F(LaunchSiteTest, TheMenuListsTheEarthLocationsAndAppliesTheOneChosen) {
    PlaceRecord moon{0.1, 0.2, 0, 0, 10, "Tranquility"};
    const auto angle = [](const char *text) { return ParseAngle(text, false); };
    PlaceRecord kourou{angle("5.2N"), angle("52.8W"), 0, 0, 5, "Kourou"};
    PlaceRecord tenerife{angle("28.2N"), angle("16.6W"), 12, 0, 5, "Tenerife"};
    SetLocations({moon, kourou, tenerife});

    // The index counts Earth locations, not list entries: 0 gives Kourou although the Moon record
    // stands first.
    ApplyLocation(0);
    EXPECT_EQ(MissionFields.Text("Location"), "Kourou");
    EXPECT_EQ(MissionFields.Text("Lat"), FormatLatitude(kourou.Latitude, "", 0));
    EXPECT_EQ(MissionFields.Text("Alt"), "");
    EXPECT_NEAR(LaunchLatitude, 5.2 * kDeg, 1e-9); // reset at time 0

    const std::vector<LocationItem> items = LocationItems(false);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "Kourou");
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(items[1].caption, "Tenerife");
    EXPECT_FALSE(items[1].checked);
    // With a map caption the tick follows the coordinates in the caption, so Tenerife is ticked
    // while the Location field still says Kourou.
    const std::vector<LocationItem> map = LocationItems(true, "Map: 28.2N 16.6W");
    EXPECT_FALSE(map[0].checked);
    EXPECT_TRUE(map[1].checked);

    tarvo::Run(RunSingleStep);
    ASSERT_GT(SimTime, 0);
    ApplyLocation(1);
    EXPECT_EQ(MissionFields.Text("Location"), "Tenerife");
    EXPECT_EQ(MissionFields.Text("Alt"), "12");
    EXPECT_NEAR(LaunchLatitude, 5.2 * kDeg, 1e-9); // not reset after time 0
    // Index 2 exists in the three-entry list but not among the two Earth locations, so the fields
    // keep Tenerife.
    ApplyLocation(2); // past the Earth locations
    EXPECT_EQ(MissionFields.Text("Location"), "Tenerife");

    SetLocations({moon});
    EXPECT_TRUE(LocationItems(false).empty());
}

} // namespace
} // namespace tarvo::test
