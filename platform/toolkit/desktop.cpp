#include "platform/toolkit/desktop.h"

#include "platform/toolkit/colour.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tarvo {

void HidePointer(QWidget &w) { w.setCursor(Qt::BlankCursor); }
void ShowPointer(QWidget &w) { w.unsetCursor(); }

void SetHandPointer(QWidget &w, bool hand) {
    if (hand)
        w.setCursor(Qt::PointingHandCursor);
    else
        w.unsetCursor();
}

QPoint PointerPos() { return QCursor::pos(); }
void SetPointerPos(QPoint screen) { QCursor::setPos(screen); }

void CapturePointer(QWidget &w) { w.grabMouse(); }

void ReleasePointer() {
    if (QWidget *w = QWidget::mouseGrabber())
        w->releaseMouse();
}

QWidget *CapturedBy() { return QWidget::mouseGrabber(); }

QWidget *WindowAt(QPoint screen) { return QApplication::topLevelAt(screen); }
QWidget *ControlAt(QPoint screen) { return QApplication::widgetAt(screen); }

int PointerExtentBelowHotSpot() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *d = x11 ? x11->display() : nullptr;
    int event = 0, error = 0;
    if (!d || !XFixesQueryExtension(d, &event, &error))
        return -1;
    XFixesCursorImage *cursor = XFixesGetCursorImage(d);
    if (!cursor)
        return -1;
    const int extent = cursor->height - cursor->yhot;
    XFree(cursor);
    return extent;
}

int32_t ScreenPixel(QPoint screen) {
    QScreen *s = QGuiApplication::screenAt(screen);
    if (!s)
        return -1;
    const QPoint local = screen - s->geometry().topLeft();
    const QImage px = s->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (px.isNull() || px.width() < 1)
        return -1;
    return FromQColor(px.pixelColor(0, 0));
}

int32_t PixelAtPointer() { return ScreenPixel(QCursor::pos()); }

ScreenMetrics ScreenOf(const QWidget *widget) {
    QScreen *s = widget ? widget->screen() : QGuiApplication::primaryScreen();
    ScreenMetrics m;
    if (!s)
        return m;
    m.monitor = s->geometry();
    m.workArea = s->availableGeometry();
    m.virtualScreen = s->virtualGeometry();
    m.dpiX = s->logicalDotsPerInchX();
    m.dpiY = s->logicalDotsPerInchY();
    const QString maker = (s->manufacturer() + QLatin1Char(' ') + s->model()).trimmed();
    m.name = (maker.isEmpty() ? s->name() : maker).toStdString();
    return m;
}

int MonitorCount() { return static_cast<int>(QGuiApplication::screens().size()); }

QFont SystemFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

void ClipboardClear() { QGuiApplication::clipboard()->clear(); }

void ClipboardSetText(const std::string &text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void ClipboardSetImage(const QImage &image) { QGuiApplication::clipboard()->setImage(image); }

QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }

} // namespace tarvo
