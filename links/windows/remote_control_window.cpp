/*
 * Builds the remote control panel and carries clicks, keys and pointer moves from its controls
 * into the global settings and the drive state. SetRCMode works the other way, from the settings
 * to the controls; it runs at the end of construction and again before a hidden window is shown.
 * The drive box toggles the remote control on a press, feeds its keys into DriveKeys and, when the
 * mouse is the device, steers through drive_ and desk_ until the button is released.
 */
#include "links/windows/remote_control_window.h"

// Before the link settings, whose TestMode flag would hide the key rows' TestMode type.
#include "ui/main/key_map.h"

#include "links/remote_inputs.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/link_settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/tip.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/scaled_layouts.h"
#include "ui/settings/colour_schemes.h"

#include <QPointer>

namespace tarvo {

namespace {

// A QPointer clears itself when the window is destroyed, so Axes() needs no reset in the
// destructor.
QPointer<RemoteControlWindow> axesWindow;

constexpr double Columns = 7, Rows = 13;
// The four arrows have consecutive codes, 37 to 40, so the loop in AxesKeys from kLeft to kDown
// covers them all.
constexpr int kLeft = 37, kDown = 40, kEnter = 13;

// The arrows stay with the control whatever the modifiers (they drive); Enter alone switches
// the remote control; the rest is the panels' rule.
const PanelKeyRule &AxesKeys() {
    // Built on the first call and kept, since the caller gets a reference to it.
    static const PanelKeyRule rule = [] {
        PanelKeyRule own;
        for (int key = kLeft; key <= kDown; ++key)
            own.push_back({KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Keep, key});
        own.push_back({KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own, kEnter});
        return WithRows(own, PanelKeys());
    }();
    return rule;
}

// The pointer of the desktop, over the drive box.
class DeskPointer final : public PointerDesk {
  public:
    explicit DeskPointer(QWidget &box) : box_(box) {}
    void Position(int32_t &x, int32_t &y) override {
        const QPoint p = PointerPos();
        x = p.x();
        y = p.y();
    }
    void MoveTo(int32_t x, int32_t y) override { SetPointerPos({x, y}); }
    void Hide() override { HidePointer(box_); }
    void Show() override { ShowPointer(box_); }

  private:
    // Held by reference, so the box must outlive this object.
    QWidget &box_;
};

void HideTip() {
    if (TipVisible())
        TipUpdate("");
}

// Anchoring, steering and the switch-off on release apply to this device alone; the others use a
// press only as a toggle.
bool MouseDevice() { return RemoteControlDevice == 2; }

} // namespace

RemoteControlWindow *Axes() { return axesWindow.data(); }

RemoteControlWindow::RemoteControlWindow(Form *owner) : PanelForm(owner) {
    // Set before the controls are built, so Axes() already answers while the rest of the
    // constructor runs.
    axesWindow = this;
    SetCaption("Remote control");
    setObjectName("Axes");
    QFont f = font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    BuildControls();
    BuildDriveBox();

    // The Enter row of AxesKeys answers Own, which toggles the remote control just as a press in
    // the drive box does.
    KeyDown = [](int &k, int &s) {
        if (PanelKeyDown(AxesKeys(), k, s) == KeyPass::Own)
            ToggleRemoteControl();
    };
    // Every key-up goes on unchanged; the drive box still sees its own.
    KeyUp = [](int &k, int &s) {
        // MainKeyUp gets copies, so nothing it does to them can reach k and s.
        int key = k, shift = s;
        MainKeyUp(key, shift);
    };
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    // A negative mode leaves RemoteControlMode as it is and only loads the settings, which needs
    // all the controls to exist.
    SetRCMode(-1);
    Move(0, 0, 150 * 15, 270 * 15);
}

RemoteControlWindow::~RemoteControlWindow() = default;

void RemoteControlWindow::BuildControls() {
    const auto list = [this](const char *name, const char *caption, const char *items,
                             const char *text, const char *tip, int alignment) {
        auto *l = new DropList(Client(), name);
        l->setObjectName(name);
        l->SetCaption(caption);
        l->SetList(items);
        l->SetText(text);
        l->SetToolTip(tip);
        l->SetAlignment(alignment);
        l->SetLocked(true);
        return l;
    };
    const auto box = [this](const char *name, const char *tip) {
        auto *c = new Check(Client(), name);
        c->setObjectName(name);
        c->SetToolTip(tip);
        return c;
    };
    Mode = list("Mode", "Mode", ModeItems, "Rover", "Remote control mode", 2);
    // Items count from 0 and modes from 1: the first item sets mode 1, and SetRCMode subtracts the
    // 1 again to select it.
    Mode->Click = [this](int16_t &item) { SetRCMode(item + 1); };
    Device = list("Device", "Device", DeviceStartItems, "Keyboard",
                  "Device used for the remote control", 2);
    Device->Init = [this] { FillDevices(); };
    // The item is a position in devices_, not a device id, so the list shown and devices_ must
    // come from the same FillDevices call.
    Device->Click = [this](int16_t &item) {
        RemoteControlDevice = DeviceOfItem(devices_, item, RemoteControlDevice);
    };
    // Lists and Inverts hold nine entries, so MappingRows must not grow past nine without them.
    // The Click handlers keep references to the rows, which therefore have to stay in place as
    // long as the window lives.
    for (size_t i = 0; i < MappingRows.size(); ++i) {
        const MappingRow &row = MappingRows[i];
        Lists[i] = list(row.list, row.caption, row.inputAxis ? InputAxisItems : ControlAxisItems,
                        row.text, row.tooltip, 1);
        Lists[i]->Click = [&row](int16_t &item) { ChooseAxis(row, item); };
        Inverts[i] = box(row.invert, row.invertTooltip);
        Check *invert = Inverts[i];
        Inverts[i]->Click = [&row, invert] { InvertAxis(row, invert->Checked()); };
    }
    Sep = new Shape(Client());
    Sep->setObjectName("Sep");
    LblInputAxes = new Label(Client(), "Input axes");
    LblInputAxes->setObjectName("LblInputAxes");
    LblInvert = new Label(Client(), "Invert");
    LblInvert->setObjectName("LblInvert");
    LblInvert->SetAlignment(2);
    for (Label *l : {LblInputAxes, LblInvert}) {
        l->SetAutoSize(false);
        l->SetOpaque(false);
    }
    NormalizeVector = box("NormalizeVector", "Normalize the input vectors");
    NormalizeVector->SetCaption("Normalize vector");
    NormalizeVector->SetChecked(true);
    NormalizeVector->Click = [this] { NormalizeInputVector = NormalizeVector->Checked(); };
    AlignAxes = box("AlignAxes", "Align the input axes with the initial launch site");
    AlignAxes->SetCaption("Align axes");
    AlignAxes->Click = [this] { AlignInputAxes = AlignAxes->Checked() ? 1 : 0; };
}

void RemoteControlWindow::BuildDriveBox() {
    Control = new PictureBox(Client());
    Control->setObjectName("Control");
    Control->SetScaleMode(ScalePixels);
    Control->setFocusPolicy(Qt::StrongFocus);
    SetNormalColors(*Control);
    ControlPic = new Image(Control);
    ControlPic->setObjectName("ControlPic");
    ControlPic->resize(16, 16);
    // Presses on the picture pass through to the drive box; otherwise the 16 by 16 pixels at its
    // centre would not react.
    ControlPic->setAttribute(Qt::WA_TransparentForMouseEvents);
    LoadImagePicture(*ControlPic, "Rover.ico");
    desk_ = std::make_unique<DeskPointer>(*Control);

    Control->Resize = [this] {
        ControlPic->move((Control->width() - ControlPic->width()) / 2,
                         (Control->height() - ControlPic->height()) / 2);
    };
    Control->mouse.MouseDown = [this](int, int, double, double) { DriveDown(); };
    Control->mouse.MouseMove = [this](int button, int, double x, double y) {
        DriveMove(button, x, y);
    };
    Control->mouse.MouseUp = [this](int, int, double, double) { DriveUp(); };
    // The mask keeps the index within 0 to 255: code 37 stays 37, and 0x125 also becomes 37. An
    // entry is 255 while the key is down and 0 after its release.
    Control->keys.KeyDown = [](int &k, int &) {
        HideTip();
        DriveKeys[k & 0xFF] = 255;
    };
    Control->keys.KeyUp = [](int &k, int &) {
        HideTip();
        DriveKeys[k & 0xFF] = 0;
    };
}

// The colours are the state itself; the class keeps no separate flag, so recolouring the box
// switches the remote control on or off for every caller of RemoteOn.
bool RemoteControlWindow::RemoteOn() const { return IsHighlighted(*Control); }

void RemoteControlWindow::SetRemoteOn(bool on) {
    if (on)
        SetHighlightColors(*Control);
    else
        SetNormalColors(*Control);
}

// The toggle comes first, so the pointer is anchored only by a press that has just switched the
// remote control on.
void RemoteControlWindow::DriveDown() {
    HideTip();
    ToggleRemoteControl();
    if (MouseDevice() && RemoteOn())
        drive_.Anchor(*desk_);
}

void RemoteControlWindow::DriveMove(int buttons, double x, double y) {
    TipUpdate("Activate remote control");
    // Called on every move, with the last argument telling whether this one steers: a button held,
    // the remote control on and the mouse as device. Fractions are cut off, so 12.9 becomes 12.
    drive_.Move(*desk_, static_cast<int32_t>(x), static_cast<int32_t>(y),
                buttons != 0 && RemoteOn() && MouseDevice());
}

// With the mouse, driving lasts as long as the button is held: the press switches on, the release
// switches off and clears the deltas. If the remote control was already on, the press switches it
// off and the release finds nothing to do.
void RemoteControlWindow::DriveUp() {
    if (!MouseDevice() || !RemoteOn())
        return;
    drive_.Release(*desk_);
    ToggleRemoteControl();
    DriveDeltaX = 0;
    DriveDeltaY = 0;
}

// Replaces devices_ and the visible list together, which keeps item positions valid for both.
void RemoteControlWindow::FillDevices() {
    devices_ = GetDeviceList();
    Device->SetList(devices_.Text());
}

void RemoteControlWindow::SetRCMode(int32_t mode) {
    if (mode >= 0)
        RemoteControlMode = mode;
    Mode->SelectItem(static_cast<int16_t>(RemoteControlMode - 1), true, false, false);
    FillDevices();
    Device->SetText(DeviceLabel(RemoteControlDevice));
    Device->CheckSelected(false); // a label of an absent joystick selects nothing
    // Looked up in the list just filled. A negative result means the device is not in it, and the
    // label set above stays without a selected item.
    const int32_t item = ItemOfDevice(devices_, RemoteControlDevice);
    if (item >= 0)
        Device->SelectItem(static_cast<int16_t>(item), true, false, false);
    for (size_t i = 0; i < MappingRows.size(); ++i) {
        const MappingRow &row = MappingRows[i];
        // Only the first six rows depend on the mode; later ones stay visible, so the order of
        // MappingRows matters here.
        if (i < 6) {
            Lists[i]->setVisible(RowVisible(row, RemoteControlMode));
            Inverts[i]->setVisible(RowVisible(row, RemoteControlMode));
        }
        // The size of a setting is the axis, counted from 1, and its sign the inversion: -3
        // selects item 2 and ticks Invert, 3 selects item 2 without the tick. A 0 gives item -1.
        const int32_t v = *row.setting;
        Lists[i]->SelectItem(static_cast<int16_t>((v < 0 ? -v : v) - 1), true, false, false);
        Inverts[i]->SetChecked(v < 0);
    }
    NormalizeVector->SetChecked(NormalizeInputVector);
    AlignAxes->SetChecked(AlignInputAxes != 0);
}

void RemoteControlWindow::Activate(const ActivateArgs &) {
    if (isHidden())
        SetRCMode(-1);
    if (TogglePanel())
        Form_Resize(); // a size given while the program started was not laid out
}

void RemoteControlWindow::Closing(bool &cancel, int mode) { CloseHides(cancel, mode); }

void RemoteControlWindow::Form_Resize() {
    // resizing_ is a member so that a resize raised during this call meets the same flag.
    SnapToCells(*this, resizing_, Columns, Rows, [this] {
        LayoutView v;
        v.client = Client();
        LayoutAxes(v);
    });
}

} // namespace tarvo
