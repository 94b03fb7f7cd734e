/*
 * Checks the input side of remote control: how devices are numbered and listed, how signed axis
 * settings are edited, how pointer motion becomes drive steps, and how control is switched on and
 * off. Device numbers are 1 for the keyboard, 2 for the mouse and 3 plus the id for a joystick,
 * while list items count from 0 over what is plugged in, so the two drift apart when an id is
 * missing. Joysticks, the pointer and the rover port are faked. The drive steps and axis settings
 * are globals, which tests must put back or release.
 */
#include "links/remote_control.h"
#include "links/remote_inputs.h"
#include "platform/joystick/joystick.h"
#include "startup/link_settings.h"
#include "tests/links/link_fixture.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

class JoysticksPlugged : public ::testing::Test {
  protected:
    void SetUp() override { SetJoystickSource(&fake); }
    // The source points at a member of this fixture, so it must be detached before that member is
    // destroyed.
    void TearDown() override { SetJoystickSource(nullptr); }
    FakeJoysticks fake;
};

TEST_F(JoysticksPlugged, TheDeviceListNamesEachJoystickById) {
    EXPECT_EQ(GetDeviceList().Text(), "Keyboard|Mouse");
    fake.Plug(0);
    fake.Plug(1);
    EXPECT_EQ(GetDeviceList().Text(), "Keyboard|Mouse|Joystick|Joystick 2");
}

TEST_F(JoysticksPlugged, AChosenJoystickStoresItsIdEvenWithGaps) {
    fake.Plug(1);
    // With only id 1 plugged in, item 2 stands for device 4. The last argument of DeviceOfItem is
    // the present device, returned when the item is out of range. In the other direction, a device
    // that is not listed gives -1.
    const DeviceList list = GetDeviceList();
    ASSERT_EQ(list.Text(), "Keyboard|Mouse|Joystick 2");
    EXPECT_EQ(DeviceOfItem(list, 2, 1), 4); // 3 + id 1, which the poller reads
    EXPECT_EQ(DeviceOfItem(list, 0, 4), 1);
    EXPECT_EQ(DeviceOfItem(list, 1, 4), 2);
    EXPECT_EQ(DeviceOfItem(list, 3, 4), 4); // outside: kept
    EXPECT_EQ(ItemOfDevice(list, 4), 2);
    EXPECT_EQ(ItemOfDevice(list, 3), -1);
    EXPECT_EQ(ItemOfDevice(list, 2), 1);

    fake.Unplug(1);
    fake.Plug(0);
    EXPECT_EQ(ItemOfDevice(GetDeviceList(), 5), -1); // only id 0: device 5 selects nothing
    EXPECT_EQ(DeviceLabel(5), "Joystick 3");
}

TEST(RemoteControl, DeviceLabels) {
    const std::pair<int32_t, const char *> cases[] = {
        {1, "Keyboard"},    {2, "Mouse"},        {3, "Joystick"}, {4, "Joystick 2"},
        {18, "Joystick 16"}, {19, "None"},        {0, "None"},     {-3, "None"}};
    for (const auto &[device, label] : cases)
        EXPECT_EQ(DeviceLabel(device), label) << device;
}

TEST(RemoteControl, ListsKeepTheSignAndInvertBoxesTheMagnitude) {
    const MappingRow &y = MappingRows[7]; // YAxis
    ASSERT_STREQ(y.list, "YAxis");
    // The row points at a live setting, so its value is saved here and put back after the edits.
    const int32_t saved = *y.setting;
    *y.setting = -1;
    // Items count from 0 and axes from 1, so item 1 is axis 2. The minus sign, which marks an
    // inverted axis, is kept and gives -2.
    ChooseAxis(y, 1);
    EXPECT_EQ(*y.setting, -2);
    ChooseAxis(y, 3); // beyond the three input axes: unchanged
    EXPECT_EQ(*y.setting, -2);
    *y.setting = 2;
    InvertAxis(y, true);
    EXPECT_EQ(*y.setting, -2);
    InvertAxis(y, false);
    EXPECT_EQ(*y.setting, 2);
    *y.setting = saved;

    // The three input axis rows show in each mode. Mode 1 adds two rover rows and mode 2 adds four
    // UAV rows, while mode 3 adds none.
    int rover = 0, uav = 0, always = 0;
    for (const MappingRow &row : MappingRows) {
        rover += RowVisible(row, 1);
        uav += RowVisible(row, 2);
        always += RowVisible(row, 3);
    }
    EXPECT_EQ(rover, 2 + 3);
    EXPECT_EQ(uav, 4 + 3);
    EXPECT_EQ(always, 3);
}

// Holds the desktop position of the pointer, which is separate from the box coordinates passed to
// Move.
struct FakeDesk : PointerDesk {
    int32_t x = 500, y = 400;
    bool hidden = false;
    void Position(int32_t &px, int32_t &py) override { px = x, py = y; }
    void MoveTo(int32_t px, int32_t py) override { x = px, y = py; }
    void Hide() override { hidden = true; }
    void Show() override { hidden = false; }
};

TEST(RemoteControl, MouseDrivingStepsFromTheAnchor) {
    FakeDesk desk;
    DriveBox box;
    box.Move(desk, 10, 10, false); // the press's position
    box.Anchor(desk);
    EXPECT_TRUE(desk.hidden);
    // 3 right and 2 up: the pointer goes back to its anchor and the echo is skipped.
    desk.x += 3, desk.y -= 2;
    box.Move(desk, 13, 8, true);
    EXPECT_EQ(DriveDeltaX, 3);
    EXPECT_EQ(DriveDeltaY, 2);
    EXPECT_EQ(desk.x, 500);
    EXPECT_EQ(desk.y, 400);
    // Without the skip, the jump from 13 back to 10 would count as a step of -3 and undo the
    // drive.
    box.Move(desk, 10, 10, true); // the warp's echo
    EXPECT_EQ(DriveDeltaX, 3);
    box.Move(desk, 13, 8, true);
    EXPECT_EQ(DriveDeltaY, 2); // each step replaces the last
    box.Release(desk);
    EXPECT_FALSE(desk.hidden);
    EXPECT_EQ(DriveDeltaX, 0);
    EXPECT_EQ(DriveDeltaY, 0);
}

// The port is faked by two flags: portOpens decides whether a start succeeds, and portOpen is what
// the code under test then sees.
class ToggleTest : public testing::LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        LinkHooks.ControlHighlighted = [this] { return highlighted; };
        LinkHooks.SetControlHighlighted = [this](bool on) { highlighted = on; };
        LinkHooks.RoverPortOpen = [this] { return portOpen; };
        LinkHooks.StartRover = [this](bool, bool) {
            calls.push_back("StartRover");
            portOpen = portOpens;
        };
    }
    bool highlighted = false, portOpen = false, portOpens = true;
};

TEST_F(ToggleTest, OnlyRoverModeTogglesAndOnOnlyWithAnOpenPort) {
    ToggleRemoteControl();
    EXPECT_FALSE(highlighted);
    EXPECT_TRUE(calls.empty());

    LinkMode = 2;
    // The start is attempted and logged, but the port stays closed, so the highlight must stay
    // off.
    portOpens = false;
    ToggleRemoteControl();
    EXPECT_FALSE(highlighted);
    portOpens = true;
    ToggleRemoteControl();
    EXPECT_TRUE(highlighted);
    ToggleRemoteControl();
    EXPECT_FALSE(highlighted);
    EXPECT_EQ(calls, (std::vector<std::string>{"StartRover", "StartRover", "StopRover"}));
}

TEST_F(ToggleTest, SwitchingOffNeverSwitchesOn) {
    LinkMode = 2;
    // An open port alone does not count as remote control being on: the highlight decides, so the
    // first call stops nothing.
    portOpen = true;
    SwitchRemoteControlOff();
    EXPECT_FALSE(highlighted);
    EXPECT_TRUE(calls.empty());
    highlighted = true;
    SwitchRemoteControlOff();
    EXPECT_FALSE(highlighted);
    EXPECT_EQ(calls, (std::vector<std::string>{"StopRover"}));
}

} // namespace
} // namespace tarvo
