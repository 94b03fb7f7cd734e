/*
 * Runs the two model windows with one class, where Kind picks the view record, the starting size
 * and what the keys and drags mean. MakeModelWindow creates a window and binds the record's Form
 * and DC to it; from then on input is turned into rotate, zoom and pan calls on that record
 * through MainServices. A press stores the point that a later drag of the rover window is measured
 * from and the cursor place that the release restores.
 */
#include "ui/main/model_windows.h"

#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/picture_box.h"
#include "render/labels.h" // MouseDownX, MouseDownY: here the client point of the last press
#include "render/view_windows.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/key_map.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui/main/window_hooks.h"

#include <QCursor>
#include <cmath>

namespace tarvo {

namespace {

// Windows virtual-key codes.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kF11 = 122;
// Bits of the shift mask, compared as whole values after masking with 7: Ctrl and Shift together
// give 3 and match neither.
constexpr int kShift = 1, kCtrl = 2;

const MainServiceTable &S() {
    return MainServices;
}

void Rotate(ViewData &v, double yaw, double pitch) {
    CallService(S().RotateModelView, v, yaw, pitch, 0.0, true);
}
void Zoom(ViewData &v, double amount) {
    CallService(S().ZoomModelView, v, amount, true, true);
}
void Pan(ViewData &v, double dx, double dy) {
    CallService(S().PanModelView, v, dx, dy, 0.0, true, false);
}

} // namespace

ModelWindow::ModelWindow(Form *owner, int32_t kind) : Form(owner), Kind(kind) {
    Surface = SetUpViewForm(*this, kind == ViewModel ? "Rover" : "3D model");
    if (kind == ViewModel)
        Move(180, 450, 2475, 2475);
    else
        Move(180, 450, 2100, 3300);

    MouseHandlers &m = Surface->mouse;
    m.MouseDown = [this](int b, int s, double x, double y) { ModelMouseDown(b, s, x, y); };
    m.MouseMove = [this](int b, int s, double x, double y) { ModelMouseMove(b, s, x, y); };
    m.MouseUp = [this](int b, int s, double x, double y) { ModelMouseUp(b, s, x, y); };
    m.DblClick = [this] { CallService(MainServices.PresetView, Record()); };
    Surface->Uncovered = [this] { CallService(MainServices.DrawAuxView, Record()); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int &k, int &s) { ModelKeyDown(k, s); };
    KeyUp = PrintScreenKeyUp;
    QueryUnload = [this](bool &cancel, int mode) {
        // Closing from the control menu is cancelled and becomes a ToggleView call, so the window
        // and its record stay bound. Other unloads go ahead, and the hook is removed first.
        if (mode == UnloadFromControlMenu) {
            cancel = true;
            CallService(MainServices.ToggleView, Record(), true, false);
            return;
        }
        HookModel(this, false);
    };
    HookModel(this, true);
}

// Covers destruction without a QueryUnload; after a normal unload this is a second removal.
ModelWindow::~ModelWindow() {
    HookModel(this, false);
}

ViewData &ModelWindow::Record() const {
    return Kind == ViewModel ? ModelView : Model2View;
}

void ModelWindow::Form_Resize() {
    // The flag swallows one resize event and clears itself, so whoever sets it must expect exactly
    // one.
    if (IgnoreResize) {
        IgnoreResize = false;
        return;
    }
    if (WindowState() != StateMinimized && isVisible()) {
        ResizeView(Record());
        CallService(MainServices.DrawAuxView, Record());
    }
    if (Check("Options.SnapPanels").Checked())
        CallService(MainServices.ArrangePanels);
}

void ModelWindow::ModelKeyDown(int &key, int &shift) {
    ViewData &r = Record();
    const bool stage = Kind == ViewModel2;
    const int s = shift & 7;
    // Right and Down give 1, Left and Up give -1. In the stage window a plain Right therefore pans
    // by -5, while in the rover window it turns by 5.
    const double sign = (key == kRight || key == kDown) ? 1 : -1;
    if (key == 1 || key == 2) {
        Zoom(r, key == 1 ? 0.2 : -0.2);
    } else if (key == kLeft || key == kRight) {
        if (stage && s == 0)
            Pan(r, -sign * 5, 0);
        else
            Rotate(r, sign * 5, 0);
    } else if (key == kUp || key == kDown) {
        // The stage window zooms on Shift alone and keeps Ctrl for tilting; the rover window zooms
        // with any modifier.
        const bool zoom = stage ? s == kShift : s != 0;
        if (zoom)
            Zoom(r, key == kUp ? 0.2 : -0.2);
        else if (stage && s == kCtrl)
            Rotate(r, 0, sign * 5);
        else if (stage)
            Pan(r, 0, -sign * 5);
        else
            Rotate(r, 0, sign * 5);
    } else if (key == kF11 && s == kCtrl) {
        ToggleMaximized(*this);
    } else {
        PanelKeyDown(ModelWindowKeys(), key, shift);
    }
}

void ModelWindow::ModelMouseDown(int, int, double x, double y) {
    CursorPos = QCursor::pos();
    MouseDownX = static_cast<float>(x);
    MouseDownY = static_cast<float>(y);
}

void ModelWindow::ModelMouseMove(int buttons, int shift, double x, double y) {
    // Moves that round to zero return without storing the point, so slow motion adds up: two steps
    // of 0.3 pixels make 0.6, which rounds to 1 and is handled.
    const double dx = std::nearbyint(x - MouseX), dy = std::nearbyint(y - MouseY);
    if (dx == 0 && dy == 0)
        return;
    if (buttons != 0) {
        if (buttons > LeftButton && !cursorHidden_) {
            Surface->setCursor(Qt::BlankCursor);
            cursorHidden_ = true;
        }
        ViewData &r = Record();
        const bool modifier = (shift & 7) != 0;
        // Affects rotation only: 10 pixels turn by 5, or by 0.05 with a modifier held.
        const double d = modifier ? 200 : 2;
        switch (buttons) {
        case LeftButton:
            // The window follows the pointer, so the offset is taken from the press point and not
            // from the last move. Pressed at x = 40 and now at 46, the window shifts 6 pixels,
            // converted to twips.
            if (Kind == ViewModel) {
                if (WindowState() == StateNormal)
                    Move(
                        static_cast<int>(std::lround(Left() + (x - MouseDownX) * TwipsPerPixelX())),
                        static_cast<int>(std::lround(Top() + (y - MouseDownY) * TwipsPerPixelY())));
            } else if (modifier) {
                CallService(MainServices.PanModelView, r, -dx, -dy, 0.0, true, false);
            } else {
                CallService(MainServices.PanModelView, r, -dx, 0.0, -dy, true, false);
            }
            break;
        case RightButton:
            CallService(MainServices.RotateModelView, r, dx / d, dy / d, 0.0, true);
            break;
        // Dragging up 20 pixels zooms by 0.2, the same as one key press.
        case MiddleButton:
            CallService(MainServices.ZoomModelView, r, -dy / 100, true, true);
            break;
        default:
            break;
        }
    }
    // Stored with no button down too, so the next drag doesn't start with a jump.
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
}

void ModelWindow::ModelMouseUp(int, int, double, double) {
    // A left drag alone doesn't hide the cursor, so the pointer is then left where it is.
    if (!cursorHidden_)
        return;
    QCursor::setPos(CursorPos);
    Surface->unsetCursor();
    cursorHidden_ = false;
}

ModelWindow *MakeModelWindow(int32_t kind) {
    auto *w = new ModelWindow(MainForm(), kind);
    KeepOnWorkAreaWhenShown(*w);
    ViewData &r = w->Record();
    // Stored as a Form pointer because readers of the record cast it back to that type.
    r.Form = static_cast<Form *>(w);
    r.DC = w->Surface;
    ForgetWindowWhenGone(r);
    return w;
}

} // namespace tarvo
