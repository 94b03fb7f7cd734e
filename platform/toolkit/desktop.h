// The pointer, the screens and the clipboard.
//
// Screen positions are pixels of the virtual screen (all monitors). Warping the pointer and
// reading screen pixels need X11 (the xcb platform).
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>

class QWidget;
class QScreen;

namespace tarvo {

// Pointer.
void HidePointer(QWidget &widget); // over widget
void ShowPointer(QWidget &widget);
void SetHandPointer(QWidget &widget, bool hand);
QPoint PointerPos();
void SetPointerPos(QPoint screen);
void CapturePointer(QWidget &widget); // every mouse event goes to widget until released
void ReleasePointer();
QWidget *CapturedBy();
// The top-level window and the control under a screen point (nullptr when none of ours).
QWidget *WindowAt(QPoint screen);
QWidget *ControlAt(QPoint screen);
// The extent of the current pointer image below its hot spot (image height - hot spot y), in
// pixels; -1 when the window system does not tell it.
int PointerExtentBelowHotSpot();
// The colour (0x00BBGGRR) of the screen pixel at a point, or -1 when it cannot be read.
int32_t ScreenPixel(QPoint screen);
// The same under the pointer.
int32_t PixelAtPointer();

// Screens.
struct ScreenMetrics {
    QRect monitor;       // the whole monitor
    QRect workArea;      // without panels and docks
    QRect virtualScreen; // all monitors
    double dpiX = 96, dpiY = 96;
    std::string name; // maker and model, or the platform's name for the screen
};
// The monitor that holds most of widget (the primary one for nullptr).
ScreenMetrics ScreenOf(const QWidget *widget);
int MonitorCount();

// The desktop's general font.
QFont SystemFont();

// Clipboard.
void ClipboardClear();
void ClipboardSetText(const std::string &text);
std::string ClipboardText();
void ClipboardSetImage(const QImage &image);
QImage ClipboardImage();

} // namespace tarvo
