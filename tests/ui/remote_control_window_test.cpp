// The Remote control window over a fake joystick source: the device list and what a choice
// stores, the mode's rows, the settings shown, the cell snap and the window's keys.
#include "links/link_hooks.h"
#include "links/windows/remote_control_window.h"
#include "platform/joystick/joystick.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/main/docking.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

// Before the link settings, whose TestMode flag would hide the key rows' TestMode type.
#include "ui/main/key_map.h"

#include "startup/link_settings.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::Key;

// Each case gets a new RemoteControlWindow on a bare main Form, with a fake joystick source and
// its own link hooks. The settings under test are globals, so a case sets them, drives the window
// through Click, SetRCMode or a key, and then reads both the globals and the controls. SetUp gives
// the globals their starting values before it builds the window, and TearDown puts them back after
// the window is gone.
class RemoteControlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true;
        SetJoystickSource(&fake_);
        // The order must match the std::tie in TearDown. All four are int32_t, so a swapped pair
        // would still compile and restore the wrong settings.
        saved_ = {RemoteControlMode, RemoteControlDevice, MapInputAxisY, MapRoverSteering};
        RemoteControlMode = 1;
        RemoteControlDevice = 1;
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        LinkHooks = LinkHookTable{};
        LinkHooks.RoverPortOpen = [] { return true; };
        axes_ = std::make_unique<RemoteControlWindow>(main_.get());
        // Both hooks go to the window's own state, so code asking through LinkHooks and a case
        // calling RemoteOn see the same value.
        LinkHooks.ControlHighlighted = [this] { return axes_->RemoteOn(); };
        LinkHooks.SetControlHighlighted = [this](bool on) { axes_->SetRemoteOn(on); };
    }
    void TearDown() override {
        // The window was built on main_, so it goes while that form still exists.
        axes_.reset();
        LinkHooks = LinkHookTable{};
        SetMainForm(nullptr);
        main_.reset();
        SetJoystickSource(nullptr);
        std::tie(RemoteControlMode, RemoteControlDevice, MapInputAxisY, MapRoverSteering) = saved_;
        LinkMode = 0;
        DebugMode = false;
        ResetWindowModel();
    }
    // Looks up by Qt object name; findChild gives null for an unknown name, so the name must
    // exist.
    DropList &List(const char *name) { return *axes_->findChild<DropList *>(name); }
    // The class name, which the settings' Check function hides.
    class Check &Box(const char *name) { return *axes_->findChild<class Check *>(name); }

    FakeJoysticks fake_;
    std::tuple<int32_t, int32_t, int32_t, int32_t> saved_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<RemoteControlWindow> axes_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(RemoteControlWindowTest, TheDeviceListFollowsTheJoysticksAndStoresTheirIds) {
    EXPECT_EQ(axes_->Device->List(), "Keyboard|Mouse");
    fake_.Plug(1);
    axes_->Device->Init();
    EXPECT_EQ(axes_->Device->List(), "Keyboard|Mouse|Joystick 2");
    int16_t item = 2;
    axes_->Device->Click(item);
    EXPECT_EQ(RemoteControlDevice, 4); // 3 + id 1: the poller reads joystick 1

    fake_.Unplug(1);
    fake_.Plug(0);
    // 5 stands for id 2 (3 + 2), which is not plugged in: the stored choice still shows as text,
    // but no list entry is selected.
    RemoteControlDevice = 5;
    axes_->SetRCMode(-1);
    EXPECT_EQ(axes_->Device->Text(), "Joystick 3");
    EXPECT_EQ(axes_->Device->ListIndex(), -1);
}

TEST_F(RemoteControlWindowTest, ModeShowsItsRowsAndListsKeepTheirSigns) {
    // The size picks the axis and the sign means reversed, so -3 shows as Z Axis with its R box
    // ticked.
    MapRoverSteering = -3;
    axes_->SetRCMode(-1);
    EXPECT_EQ(List("RSteering").Text(), "Z Axis");
    EXPECT_TRUE(Box("RSteeringR").Checked());
    int16_t uav = 1;
    axes_->Mode->Click(uav);
    EXPECT_EQ(RemoteControlMode, 2);
    for (const char *name : {"URoll", "UPitch", "UYaw", "UThrust"})
        EXPECT_FALSE(List(name).isHidden()) << name;
    for (const char *name : {"RSteering", "RThrust"})
        EXPECT_TRUE(List(name).isHidden()) << name;
    int16_t rover = 0;
    axes_->Mode->Click(rover);
    EXPECT_FALSE(List("RSteering").isHidden());
    EXPECT_EQ(List("RSteering").Text(), "Z Axis");

    // Choosing item 1 stores axis 2 and keeps the minus sign, giving -2; unticking the R box then
    // makes it 2.
    MapInputAxisY = -1;
    int16_t y = 1;
    List("YAxis").Click(y);
    EXPECT_EQ(MapInputAxisY, -2);
    Box("YAxisR").SetChecked(false);
    Box("YAxisR").Click();
    EXPECT_EQ(MapInputAxisY, 2);
}

TEST_F(RemoteControlWindowTest, EnterTogglesOnlyInRoverModeAndCtrlEnterGoesToTheMainWindow) {
    axes_->show();
    Key(*axes_->Control, Qt::Key_Return);
    EXPECT_FALSE(axes_->RemoteOn()); // not in Rover mode
    LinkMode = 2;
    Key(*axes_->Control, Qt::Key_Return);
    EXPECT_TRUE(axes_->RemoteOn());
    Key(*axes_->Control, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(axes_->RemoteOn());
    // Stops the case here if nothing arrived, since back() on an empty vector is undefined.
    ASSERT_FALSE(forwarded_.empty());
    EXPECT_EQ(forwarded_.back(), std::make_pair(13, 2));
    Key(*axes_->Control, Qt::Key_Return);
    EXPECT_FALSE(axes_->RemoteOn());
}

TEST_F(RemoteControlWindowTest, SnapsToSevenByThirteenCells) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    axes_->Move(100 * 15, 100 * 15, 200 * 15, 300 * 15);
    axes_->Show();
    test::WaitFramed(*axes_);
    // The width already fits, as 150 is 21 * 7 + 3. The height 270 lies between 20 * 13 + 3 = 263
    // and 21 * 13 + 3 = 276, and must end at 276.
    ResizeClient(*axes_, 150, 270, false);
    EXPECT_TRUE(test::WaitFor([&] {
        // The window system may apply a resize late, so the snap is repeated on each poll until
        // the height has settled.
        if (axes_->ScaleHeight() != 276)
            axes_->Form_Resize();
        return axes_->ScaleWidth() == 150 && axes_->ScaleHeight() == 276;
    })) << axes_->ScaleWidth() << "x" << axes_->ScaleHeight();
}

} // namespace
} // namespace tarvo
