// Mouse events with the toolkit's arguments: button, shift set, and x, y in the control's
// scale units. Buttons: 1 left, 2 right, 4 middle. MouseDown and MouseUp name the button that
// changed, MouseMove the set of buttons held (0 for a move without a button: labels, images
// and picture boxes track the mouse).
//
// Order: press gives MouseDown; release gives MouseUp then Click (when released over the
// control); a double click gives MouseDown ... MouseUp, Click, DblClick, MouseUp (no second
// Click), as Qt delivers press, release, double-click, release.
#pragma once

#include <QPointF>
#include <functional>

class QEvent;
class QWidget;

namespace tarvo {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;

struct MouseHandlers {
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    std::function<void()> Click;
    std::function<void()> DblClick;
};

// Calls the handler for a mouse event of widget; toUnits maps widget pixels to scale units.
// Returns true when event was a mouse event.
bool DispatchMouse(const MouseHandlers &handlers, QWidget &widget, QEvent *event,
                   const std::function<QPointF(QPointF)> &toUnits);

} // namespace tarvo
