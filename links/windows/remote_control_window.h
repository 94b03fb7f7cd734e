// The Remote control window (Axes): the remote-control mode, the driving device, the axis and
// inversion of each control and of the input axes, and the drive box, whose highlight is the
// remote control's on/off state. Every control writes its setting directly; a user close hides
// the window.
#pragma once

#include "links/remote_control.h"
#include "ui/main/windows.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace tarvo {

class Check;
class DropList;
class Image;
class Label;
class PictureBox;
class Shape;

class RemoteControlWindow : public PanelForm {
  public:
    explicit RemoteControlWindow(Form *owner);
    ~RemoteControlWindow() override;

    // Hides a shown window; loads the settings into a hidden one and shows it.
    void Activate(const ActivateArgs &args) override;
    void Form_Resize();
    // mode >= 0 is stored in RemoteControlMode; then every control shows the settings, without
    // raising a Click.
    void SetRCMode(int32_t mode);
    // The remote control's on/off state: the drive box's highlight colours.
    bool RemoteOn() const;
    void SetRemoteOn(bool on);

    DropList *Mode, *Device;
    std::array<DropList *, 9> Lists{};
    std::array<Check *, 9> Inverts{};
    Shape *Sep;
    Label *LblInputAxes, *LblInvert;
    Check *NormalizeVector, *AlignAxes;
    PictureBox *Control;
    Image *ControlPic;
    // The items of Device and the joystick id of each.
    const DeviceList &Devices() const { return devices_; }

  private:
    void BuildControls();
    void BuildDriveBox();
    void FillDevices();
    void DriveDown();
    void DriveMove(int buttons, double x, double y);
    void DriveUp();
    void Closing(bool &cancel, int mode);

    DeviceList devices_;
    DriveBox drive_;
    std::unique_ptr<PointerDesk> desk_;
    bool resizing_ = false;
};

// The loaded window, nullptr before its load and after its unload.
RemoteControlWindow *Axes();

} // namespace tarvo
