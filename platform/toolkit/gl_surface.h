// A surface for a 3D view: a native X11 window on which a GLX context made elsewhere (the
// computation library's InitGL) is made current, drawn synchronously and swapped explicitly.
// Qt never paints it. Needs the xcb platform; elsewhere the handle has no display.
//
// With InitGL:
//   GLDeviceContext dc = surface.DeviceContext();
//   void *context = InitGL(&dc, nullptr, flags);
//   surface.UseDrawable(dc);   // then draw and SwapBuffers()
// A format the window's visual cannot carry (multisampling, usually) lives on a child window
// that InitGL made; the surface then keeps that child at its own size and destroys it with
// itself (release the context first).
#pragma once

#include "computation/gl_records.h"
#include "platform/toolkit/mouse.h"

#include <QWidget>
#include <functional>

struct _XDisplay; // Xlib's Display

namespace tarvo {

// The device context of a view as the GL code takes it: the X display and the window.
struct GlWindowHandle {
    _XDisplay *display = nullptr;
    unsigned long window = 0; // X11 Window
};

class GlSurface : public QWidget {
public:
    explicit GlSurface(QWidget *parent = nullptr);
    ~GlSurface() override;

    MouseHandlers mouse;          // in pixels
    std::function<void()> Resize; // after the window changed size
    std::function<void()> Uncovered; // a part of the window was uncovered and must be drawn again

    // Creates the native window when it does not exist yet.
    GlWindowHandle Handle();
    // The X visual of the window, for choosing a matching frame-buffer configuration (0 when
    // unknown).
    unsigned long VisualId();
    // The device context for InitGL: display and window filled in (0 when there is none),
    // drawable and pixel format 0.
    GLDeviceContext DeviceContext(void *shareContext = nullptr);
    // Takes the drawable InitGL put into dc (the window itself or a child window over it) as the
    // one to swap. A child replaced by another one is destroyed.
    void UseDrawable(const GLDeviceContext &dc);
    // The window drawn to: the drawable taken, else the window.
    unsigned long Drawable();
    // Swaps the drawable's buffers (the context drawing on it must be current).
    void SwapBuffers();

protected:
    QPaintEngine *paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent *) override {
        if (Uncovered)
            Uncovered();
    }
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *e) override;

private:
    void ResizeChild();
    void DestroyChild();
    unsigned long child_ = 0; // a drawable of InitGL's other than the window, 0 for none
};

} // namespace tarvo
