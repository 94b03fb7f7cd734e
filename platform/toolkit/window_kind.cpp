/*
 * Keeps a window's choice of title bar boxes in Qt dynamic properties and in its window flags,
 * then writes the matching X11 window type. The properties are the shared state: setting the boxes
 * stores them, and the naming step reads them back whenever it runs.
 */
#include "platform/toolkit/window_kind.h"

#include "platform/toolkit/form.h"

#include <QGuiApplication>
#include <QVariant>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tarvo {

namespace {

constexpr const char *MinimiseBoxProperty = "tarvoMinimiseBox";
constexpr const char *MaximiseBoxProperty = "tarvoMaximiseBox";

} // namespace

void SetTitleBoxes(Form &window, bool minimise, bool maximise) {
    // Stored before the flags change, because NameWindowKind runs after a flag change and reads
    // them.
    window.setProperty(MinimiseBoxProperty, minimise);
    window.setProperty(MaximiseBoxProperty, maximise);
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, minimise);
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, maximise);
    NameWindowKind(window);
}

bool HasMinimiseBox(const QWidget &window) {
    // A property that was never set reads as false, so such a window counts as having no box.
    return window.property(MinimiseBoxProperty).toBool();
}

bool HasMaximiseBox(const QWidget &window) {
    return window.property(MaximiseBoxProperty).toBool();
}

void NameWindowKind(QWidget &window) {
    // internalWinId gives 0 while there is no native window, where winId would create one.
    if (window.windowType() != Qt::Tool || HasMinimiseBox(window) || HasMaximiseBox(window) ||
        window.windowFlags().testFlag(Qt::FramelessWindowHint) || !window.internalWinId())
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const Atom kinds[] = {XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False)};
    // Format 32 makes Xlib read an array of longs, which Atom matches in size; the toolbar kind
    // stands first as the preferred one.
    XChangeProperty(display, static_cast<Window>(window.internalWinId()),
                    XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(kinds), 2);
    XFlush(display);
}

} // namespace tarvo
