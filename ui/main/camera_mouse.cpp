/*
 * Turns mouse events on a 3D surface into camera moves, clicks and hover tips. A press records the
 * position and the buttons held; each move takes the difference from the last position, looks up
 * an action by buttons and modifiers and passes it to the main window's services. A release either
 * ends a drag or, when the pointer did not move, acts as a click. The position, the held buttons
 * and the Dragging flag are shared by all instances, so the handlers rely on seeing press, move
 * and release in that order.
 */
#include "ui/main/camera_mouse.h"

#include "common/errors.h"
#include "common/value_helpers.h"
#include "render/selection.h"
#include "startup/startup.h"
#include "state/views.h"
#include "ui/main/services.h"

#include <QCursor>
#include <QWidget>
#include <array>
#include <cmath>
#include <string>

namespace tarvo {

float MouseX = 0, MouseY = 0;
QPoint CursorPos;
int16_t MouseButtons = 0;
bool Dragging = false;

namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

enum class Buttons { Exactly3, Middle, Right, Left };
// Some means at least one modifier, ShiftAlone exactly Shift, and Ctrl holds whatever else is
// pressed with it.
enum class Modifiers { Any, Some, None, ShiftAlone, Ctrl, AltNoCtrl };

// Row order matters: left and right together (3) would also match the Right row, so the Roll row
// has to come first. With all three buttons (7) Exactly3 fails and a Middle row acts.
struct DragRow {
    Buttons buttons;
    Modifiers modifiers;
    DragAction action;
};

// In order; the first row that matches acts.
constexpr std::array<DragRow, 8> kDragRows = {{
    {Buttons::Exactly3, Modifiers::Any, DragAction::Roll},
    {Buttons::Middle, Modifiers::Some, DragAction::FieldOfView},
    {Buttons::Middle, Modifiers::None, DragAction::Zoom},
    {Buttons::Right, Modifiers::Any, DragAction::YawPitch},
    {Buttons::Left, Modifiers::None, DragAction::Pan},
    {Buttons::Left, Modifiers::ShiftAlone, DragAction::PanDepth},
    {Buttons::Left, Modifiers::Ctrl, DragAction::MoveSite},
    {Buttons::Left, Modifiers::AltNoCtrl, DragAction::Nothing},
}};

bool Matches(Buttons b, int buttons) {
    switch (b) {
    case Buttons::Exactly3:
        return buttons == (LeftButton | RightButton);
    case Buttons::Middle:
        return buttons & MiddleButton;
    case Buttons::Right:
        return buttons & RightButton;
    case Buttons::Left:
        return buttons & LeftButton;
    }
    return false;
}

bool Matches(Modifiers m, int shift) {
    // Drops any other bits, so that None and the equality tests below see only Shift, Ctrl and
    // Alt.
    shift &= kShift | kCtrl | kAlt;
    switch (m) {
    case Modifiers::Any:
        return true;
    case Modifiers::Some:
        return shift != 0;
    case Modifiers::None:
        return shift == 0;
    case Modifiers::ShiftAlone:
        return shift == kShift;
    case Modifiers::Ctrl:
        return shift & kCtrl;
    case Modifiers::AltNoCtrl:
        return shift == kAlt || shift == (kShift | kAlt);
    }
    return false;
}

} // namespace

DragAction FindDragAction(int buttons, int shift) {
    for (const DragRow &row : kDragRows)
        if (Matches(row.buttons, buttons) && Matches(row.modifiers, shift))
            return row.action;
    return DragAction::Nothing;
}

void ApplyDrag(DragAction action, ViewData &view, int shift, double dx, double dy) {
    const MainServiceTable &s = MainServices;
    // Only the two rotations use d: 10 pixels turn the view 5 degrees plainly, 0.05 with a
    // modifier. The other actions have scales of their own.
    const double d = (shift & (kShift | kCtrl | kAlt)) ? 200 : 2;
    switch (action) {
    case DragAction::Roll:
        CallService(s.RotateView, view, 0.0, 0.0, dx / d, true);
        break;
    case DragAction::FieldOfView:
        CallService(s.SetFieldOfView, view, dy / 10, false, true);
        break;
    case DragAction::Zoom:
        CallService(s.ZoomView, view, -dy / 100, true, true);
        break;
    case DragAction::YawPitch:
        CallService(s.RotateView, view, dx / d, dy / d, 0.0, true);
        break;
    case DragAction::Pan:
        CallService(s.PanView, view, -dx, -dy, 0.0, true, true);
        break;
    case DragAction::PanDepth:
        CallService(s.PanView, view, -dx, 0.0, -dy, true, true);
        break;
    case DragAction::MoveSite:
        CallService(s.ShowPointerPosition, view, dx, dy);
        break;
    case DragAction::Nothing:
        break;
    }
}

CameraMouse::CameraMouse(QWidget &surface, std::function<ViewData *()> view)
    : surface_(surface), view_(std::move(view)) {}

void CameraMouse::HideTip() {
    // TipVisible is asked first, so pointer moves with no tip up do not call TipUpdate each time.
    SkipOnError([] {
        if (MainServices.TipVisible && MainServices.TipVisible())
            CallService(MainServices.TipUpdate, std::string());
    });
}

void CameraMouse::Hover(double x, double y) {
    if (Selected.Kind == 0) {
        HideTip();
        return;
    }
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    const MainServiceTable &s = MainServices;
    std::string text;
    // The rectangle services are called directly, so each is checked for being set first. Where
    // both rectangles contain the pointer, the information icon wins.
    if (s.InfoIconRect && InRect(px, py, s.InfoIconRect(), 5))
        text = "Show web information";
    else if (s.ListIconRect && InRect(px, py, s.ListIconRect(), 5))
        text = "Show search panel";
    if (!text.empty())
        CallService(s.TipUpdate, text);
    else
        HideTip();
}

void CameraMouse::MouseDown(int button, int, double x, double y) {
    if (HoverHints)
        HideTip();
    // Must run before the button is added below: only the first press of a hold saves the
    // pointer's place, which MouseUp may restore.
    if (MouseButtons == 0)
        CursorPos = QCursor::pos();
    Dragging = false;
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
    MouseButtons = static_cast<int16_t>(MouseButtons | button);
}

void CameraMouse::MouseMove(int buttons, int shift, double x, double y) {
    // The new position is narrowed to float like the stored one; otherwise a fraction float cannot
    // hold would look like movement.
    const double dx = static_cast<float>(x) - MouseX, dy = static_cast<float>(y) - MouseY;
    // A move event without movement must not set Dragging, or the release would no longer count as
    // a click.
    if (dx == 0 && dy == 0)
        return;
    if (buttons != 0) {
        if (!Dragging) {
            Dragging = true;
            // True for any set of buttons that includes right or middle; a drag with left alone
            // keeps its pointer visible.
            if (buttons > LeftButton)
                surface_.setCursor(Qt::BlankCursor);
        }
        // Without a view the drag changes nothing, yet the position below still advances, so no
        // jump builds up.
        if (ViewData *v = view_())
            SkipOnError([&] { ApplyDrag(FindDragAction(buttons, shift), *v, shift, dx, dy); });
    } else if (HoverHints) {
        SkipOnError([&] { Hover(x, y); });
    }
    MouseX = static_cast<float>(x);
    MouseY = static_cast<float>(y);
}

void CameraMouse::MouseUp(int button, int shift, double x, double y) {
    if (HoverHints)
        HideTip();
    MouseButtons = static_cast<int16_t>(MouseButtons & ~button);
    // Another button is still down. After a drag, Dragging stays set so that the later release is
    // not taken for a click either.
    if (MouseButtons != 0) {
        if (Dragging)
            return;
    } else {
        // The pointer was hidden while it steered, so it returns to where the first press found
        // it.
        if (button != LeftButton) {
            QCursor::setPos(CursorPos);
            surface_.unsetCursor();
        }
        // The release that ends a drag is used up here; only a press without movement goes on to
        // the click actions.
        if (Dragging) {
            Dragging = false;
            return;
        }
    }
    ViewData *v = view_();
    if (!v)
        return;
    if (button == LeftButton)
        CallService(MainServices.PickObject, x, y, *v, static_cast<int32_t>(shift));
    else if (button == RightButton)
        CallService(RightClick);
    else if (button == MiddleButton && !DebugMode)
        CallService(MainServices.SetFollow, *v, -1);
}

void CameraMouse::DblClick() {
    if (ViewData *v = view_()) {
        if (Selected.Kind != 0)
            CallService(MainServices.SetFollow, *v, static_cast<int32_t>(FollowObject));
        else
            CallService(MainServices.ResetViewAngles, *v);
    }
    // The release that follows a double click finds this set and returns early, so it does not
    // pick an object as well.
    Dragging = true;
}

// The handlers capture this object by pointer, so it must outlive their use.
void CameraMouse::Attach(MouseHandlers &h) {
    h.MouseDown = [this](int b, int s, double x, double y) { MouseDown(b, s, x, y); };
    h.MouseMove = [this](int b, int s, double x, double y) { MouseMove(b, s, x, y); };
    h.MouseUp = [this](int b, int s, double x, double y) { MouseUp(b, s, x, y); };
    h.DblClick = [this] { DblClick(); };
}

} // namespace tarvo
