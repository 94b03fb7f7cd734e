// The rules of the Remote control window: the device list with the joystick id of each item,
// the device label and selection, the mapping rows over their settings, the window's keys, and
// the drive box's mouse driving. The window shows and binds; these decide.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The Device list's items and, beside them, the joystick id of each (-1 for Keyboard and
// Mouse), so that a chosen item stores 3 + its id even when the ids have gaps.
struct DeviceList {
    std::vector<std::string> items;
    std::vector<int32_t> ids;
    std::string Text() const; // "|"-separated
};
// Keyboard, Mouse, then "Joystick" (id 0) or "Joystick " + (id + 1) for each id that answers.
DeviceList GetDeviceList();

// The device value an item stores: 1 Keyboard, 2 Mouse, 3 + id a joystick; the stored value
// when the item is outside the list.
int32_t DeviceOfItem(const DeviceList &list, int32_t item, int32_t stored);
// The item a stored device selects, -1 when it is not in the list.
int32_t ItemOfDevice(const DeviceList &list, int32_t device);
// "Keyboard", "Mouse", "Joystick", "Joystick " + (device - 2), "None" outside 1 to 18.
std::string DeviceLabel(int32_t device);

extern const char *const ModeItems;      // "Rover|UAV"
extern const char *const DeviceStartItems; // "Keyboard|Mouse"
extern const char *const ControlAxisItems; // the six joystick axes
extern const char *const InputAxisItems;   // "X Axis|Y Axis|Z Axis"

// One mapping row: its list and Invert box and the setting both write.
struct MappingRow {
    const char *list;
    const char *invert;
    int32_t *setting;
    bool inputAxis; // the X, Y, Z rows list three items, the others six
    const char *caption, *text, *tooltip, *invertTooltip;
};
extern const std::array<MappingRow, 9> MappingRows;
// The list's Click (item 0-based: the new magnitude, old sign) and the Invert box's Click.
void ChooseAxis(const MappingRow &row, int32_t item);
void InvertAxis(const MappingRow &row, bool ticked);
// The rows shown in a mode: Rover the first two rows, UAV the next four; the three input rows
// always.
bool RowVisible(const MappingRow &row, int32_t mode);

// The drive box with the mouse: the pointer is anchored where the button went down and every
// move gives the step from the anchor, after which the pointer is put back (its echo skipped).
struct PointerDesk {
    virtual ~PointerDesk() = default;
    virtual void Position(int32_t &x, int32_t &y) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};
class DriveBox {
  public:
    // After a press that switched the remote control on with the mouse device: the anchor is
    // where the pointer is, and the pointer is hidden.
    void Anchor(PointerDesk &desk);
    // A move to (x, y) in box pixels; driving: a button is held, the box is highlighted and the
    // mouse is the device. Gives DriveDeltaX and DriveDeltaY the step (Y up) and puts the
    // pointer back at the anchor, whose echo the next move skips.
    void Move(PointerDesk &desk, int32_t x, int32_t y, bool driving);
    // The release that ends mouse driving: the pointer shows again and both steps are 0.
    void Release(PointerDesk &desk);

    bool SkipMouseMove = false;
    int32_t CursorX = 0, CursorY = 0; // CursorPos, the anchor on the screen
    int32_t MouseX = 0, MouseY = 0;
};

// The remote control on (the drive box highlighted) or off, in Rover mode only: off stops the
// rover's drive (StopRover(false)) and takes the highlight away; on opens the rover port when
// it is closed and highlights the box when the port is then open.
void ToggleRemoteControl();
// Only ever off: what hiding the Link window does while the Rover timer runs, so that hiding a
// panel never starts driving a vehicle.
void SwitchRemoteControlOff();

} // namespace tarvo
