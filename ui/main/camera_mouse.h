// The mouse on a 3D window: drags steer the window's camera, clicks pick, open the window's
// menu or step the follow mode, a double click follows the selection or straightens the camera.
// The main window and every View window use it; the state is program-wide, as one pointer
// serves them all.
#pragma once

#include "platform/toolkit/mouse.h"

#include <QPoint>
#include <cstdint>
#include <functional>

class QWidget;

namespace tarvo {

struct ViewData;

extern float MouseX, MouseY; // last position seen, client pixels
extern QPoint CursorPos;     // screen position of the pointer when the first button went down
extern int16_t MouseButtons; // buttons held: 1 left, 2 right, 4 middle
extern bool Dragging;        // moved with a button held since the last button-down

enum class DragAction { Nothing, Roll, FieldOfView, Zoom, YawPitch, Pan, PanDepth, MoveSite };

// The first drag rule that matches the buttons held and the shift set (1 Shift, 2 Ctrl, 4 Alt).
DragAction FindDragAction(int buttons, int shift);
// Applies the rule to the view for a pointer move of dx, dy pixels: d is 200 with any modifier
// held, else 2 (degrees per pixel = 1 / d).
void ApplyDrag(DragAction action, ViewData &view, int shift, double dx, double dy);

class CameraMouse {
public:
    // surface: the widget whose pointer is hidden during drags; view: the record steered (read
    // at every event, so a list that moves does not leave a stale reference).
    CameraMouse(QWidget &surface, std::function<ViewData *()> view);

    std::function<void()> RightClick; // a right click: the window's menu
    bool HoverHints = false;          // the main window's "Info" and "List" icon hints

    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int buttons, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();

    // Routes the handlers' events here.
    void Attach(MouseHandlers &handlers);

private:
    void HideTip();
    void Hover(double x, double y);

    QWidget &surface_;
    std::function<ViewData *()> view_;
};

} // namespace tarvo
