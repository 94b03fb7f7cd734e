/*
 * Turns choices made in the Remote control window into stored settings, and pointer moves into
 * drive steps. A device is held as one number: DeviceOfItem makes it from a list item and
 * ItemOfDevice finds the item again, so both rest on the order in which GetDeviceList builds the
 * list. The sign of a mapping setting carries its inversion. The drive box leaves its steps in
 * DriveDeltaX and DriveDeltaY, and the toggle works through link hooks with the highlight as its
 * on/off state.
 */
#include "links/remote_control.h"

#include "common/value_helpers.h"
#include "links/link_hooks.h"
#include "links/link_modes.h"
#include "links/remote_inputs.h"
#include "platform/joystick/joystick.h"
#include "startup/link_settings.h"

namespace tarvo {

const char *const ModeItems = "Rover|UAV";
const char *const DeviceStartItems = "Keyboard|Mouse";
// The order matters: ChooseAxis stores index + 1, so "Rudder" at index 3 becomes 4, which
// JoystickAxis reads as R.
const char *const ControlAxisItems = "X Axis|Y Axis|Z Axis|Rudder|U Axis|V Axis";
const char *const InputAxisItems = "X Axis|Y Axis|Z Axis";

std::string DeviceList::Text() const {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? "|" : "") + items[i];
    return s;
}

DeviceList GetDeviceList() {
    DeviceList list{{"Keyboard", "Mouse"}, {-1, -1}};
    for (int32_t id : JoysticksPresent()) {
        list.items.push_back(id == 0 ? "Joystick" : "Joystick " + std::to_string(id + 1));
        list.ids.push_back(id);
    }
    return list;
}

// With ids {-1, -1, 0, 2}, item 3 gives 3 + 2 = 5, while the negative ids of items 0 and 1 give 1
// and 2.
int32_t DeviceOfItem(const DeviceList &list, int32_t item, int32_t stored) {
    if (item < 0 || item >= static_cast<int32_t>(list.ids.size()))
        return stored;
    return list.ids[item] < 0 ? item + 1 : 3 + list.ids[item];
}

int32_t ItemOfDevice(const DeviceList &list, int32_t device) {
    for (size_t i = 0; i < list.ids.size(); ++i)
        if (DeviceOfItem(list, static_cast<int32_t>(i), 0) == device)
            return static_cast<int32_t>(i);
    return -1;
}

std::string DeviceLabel(int32_t device) {
    if (device == 1)
        return "Keyboard";
    if (device == 2)
        return "Mouse";
    if (device == 3)
        return "Joystick";
    if (device >= 4 && device <= 18)
        return "Joystick " + std::to_string(device - 2);
    return "None";
}

// RowVisible goes by position, so a row must stay within its group when rows are added or moved.
const std::array<MappingRow, 9> MappingRows = {{
    {"RSteering", "RSteeringR", &MapRoverSteering, false, "Steering", "X Axis",
     "Axis used for the steering control", "Invert the axis of the steering control"},
    {"RThrust", "RThrustR", &MapRoverThrust, false, "Thrust", "Y Axis",
     "Axis used for the thrust control", "Invert the axis of the thrust control"},
    {"URoll", "URollR", &MapUAVRoll, false, "Roll", "X Axis", "Axis used for the roll control",
     "Invert the axis of the roll control"},
    {"UPitch", "UPitchR", &MapUAVPitch, false, "Pitch", "Y Axis",
     "Axis used for the pitch control", "Invert the axis of the pitch control"},
    {"UYaw", "UYawR", &MapUAVYaw, false, "Yaw", "Rudder", "Axis used for the yaw control",
     "Invert the axis of the yaw control"},
    {"UThrust", "UThrustR", &MapUAVThrust, false, "Thrust", "Z Axis",
     "Axis used for the thrust control", "Invert the axis of the thrust control"},
    {"XAxis", "XAxisR", &MapInputAxisX, true, "X Axis", "X Axis",
     "Axis used for the X input axis", "Invert the X input axis"},
    {"YAxis", "YAxisR", &MapInputAxisY, true, "Y Axis", "Y Axis",
     "Axis used for the Y input axis", "Invert the Y input axis"},
    {"ZAxis", "ZAxisR", &MapInputAxisZ, true, "Z Axis", "Z Axis",
     "Axis used for the Z input axis", "Invert the Z input axis"},
}};

void ChooseAxis(const MappingRow &row, int32_t item) {
    // An item of -1 or past the row's list leaves the setting alone. Item 3 on a setting of -2
    // gives -4.
    if (item >= 0 && item < (row.inputAxis ? 3 : 6))
        WithSignOf(*row.setting, item + 1);
}

void InvertAxis(const MappingRow &row, bool ticked) { ForceSign(*row.setting, ticked); }

bool RowVisible(const MappingRow &row, int32_t mode) {
    // The index comes from the address, so the row must be an element of MappingRows itself, not a
    // copy.
    const auto index = &row - MappingRows.data();
    if (index >= 6)
        return true;
    return index < 2 ? mode == 1 : mode == 2;
}

void DriveBox::Anchor(PointerDesk &desk) {
    desk.Position(CursorX, CursorY);
    desk.Hide();
}

void DriveBox::Move(PointerDesk &desk, int32_t x, int32_t y, bool driving) {
    if (SkipMouseMove) {
        SkipMouseMove = false;
    } else if (driving) {
        DriveDeltaX = static_cast<float>(x - MouseX);
        DriveDeltaY = static_cast<float>(MouseY - y);
        // From (50, 40) a move to (57, 38) gives the step 7, 2. Without this flag the move back
        // would count as -7, -2.
        SkipMouseMove = true;
        desk.MoveTo(CursorX, CursorY);
    }
    // Also kept up to date while not driving, so that the first driving move is measured from the
    // last place seen.
    MouseX = x;
    MouseY = y;
}

void DriveBox::Release(PointerDesk &desk) {
    desk.Show();
    DriveDeltaX = 0;
    DriveDeltaY = 0;
}

void ToggleRemoteControl() {
    if (LinkMode != static_cast<int32_t>(LinkType::Rover))
        return;
    if (CallLinkHook(LinkHooks.ControlHighlighted)) {
        // StopRover has to run before the highlight goes, because it writes "H" to the rover just
        // while the highlight is on.
        CallLinkHook(LinkHooks.StopRover, false);
        CallLinkHook(LinkHooks.SetControlHighlighted, false);
        return;
    }
    // An open port is kept, since StartRover would close it and reset the rover's record.
    if (!CallLinkHook(LinkHooks.RoverPortOpen))
        CallLinkHook(LinkHooks.StartRover, false, false);
    if (CallLinkHook(LinkHooks.RoverPortOpen))
        CallLinkHook(LinkHooks.SetControlHighlighted, true);
}

void SwitchRemoteControlOff() {
    // The highlight test ensures that the toggle takes its off branch.
    if (LinkMode == static_cast<int32_t>(LinkType::Rover) &&
        CallLinkHook(LinkHooks.ControlHighlighted))
        ToggleRemoteControl();
}

} // namespace tarvo
