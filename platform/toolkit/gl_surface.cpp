#include "platform/toolkit/gl_surface.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>

// Xlib and GLX last: their macros (None, Bool, Status ...) clash with Qt's names.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace tarvo {

GlSurface::GlSurface(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

GlSurface::~GlSurface() { DestroyChild(); }

GlWindowHandle GlSurface::Handle() {
    GlWindowHandle h;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return h;
    h.display = x11->display();
    h.window = static_cast<unsigned long>(winId());
    return h;
}

unsigned long GlSurface::VisualId() {
    const GlWindowHandle h = Handle();
    if (!h.display || !h.window)
        return 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(h.display, h.window, &a) || !a.visual)
        return 0;
    return XVisualIDFromVisual(a.visual);
}

GLDeviceContext GlSurface::DeviceContext(void *shareContext) {
    const GlWindowHandle h = Handle();
    return GLDeviceContext{h.display, h.window, 0, 0, 0, shareContext};
}

void GlSurface::UseDrawable(const GLDeviceContext &dc) {
    const unsigned long child = dc.drawable != Handle().window ? dc.drawable : 0;
    if (child != child_)
        DestroyChild();
    child_ = child;
    ResizeChild(); // the surface may have changed size since InitGL
}

unsigned long GlSurface::Drawable() { return child_ ? child_ : Handle().window; }

void GlSurface::SwapBuffers() {
    const GlWindowHandle h = Handle();
    const unsigned long drawable = Drawable();
    if (h.display && drawable)
        glXSwapBuffers(h.display, drawable);
}

void GlSurface::resizeEvent(QResizeEvent *) {
    ResizeChild();
    if (Resize)
        Resize();
}

// InitGL's child covers the whole window, in device pixels.
void GlSurface::ResizeChild() {
    Display *display = child_ ? Handle().display : nullptr;
    if (display) {
        const qreal ratio = devicePixelRatioF();
        XResizeWindow(display, child_, std::max(1, qRound(width() * ratio)),
                      std::max(1, qRound(height() * ratio)));
        XFlush(display);
    }
}

void GlSurface::DestroyChild() {
    // The display only: winId() would make native windows up the chain of parents, which is
    // being deleted when the surface goes with its window.
    auto *x11 = child_ ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (display) {
        // InitGL made a colormap for the child's visual; it goes with the child. A child that
        // is already gone (with an earlier native window) only raises X errors, which Qt's
        // handler reports without ending the program.
        XWindowAttributes a;
        const bool known = XGetWindowAttributes(display, child_, &a);
        XDestroyWindow(display, child_);
        if (known && a.colormap != DefaultColormapOfScreen(a.screen))
            XFreeColormap(display, a.colormap);
        XFlush(display);
    }
    child_ = 0;
}

bool GlSurface::event(QEvent *e) {
    if (DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
        return true;
    return QWidget::event(e);
}

} // namespace tarvo
