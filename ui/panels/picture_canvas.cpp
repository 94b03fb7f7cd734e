/*
 * Forwards the panels' drawing calls to a toolkit picture box, so that painting code written
 * against PanelCanvas can draw on screen. The current position, colours and pen settings are kept
 * in the box and not here. Polyline is the one call with work of its own, as it converts the
 * points to pixels first.
 */
#include "ui/panels/picture_canvas.h"

#include "platform/toolkit/device_context.h"
#include "platform/toolkit/picture_box.h"

namespace tarvo {

void PictureCanvas::Cls() { box_.Cls(); }
void PictureCanvas::Print(const std::string &text, bool newLine) { box_.Print(text, newLine); }
void PictureCanvas::Tab(int column) { box_.Tab(column); }
double PictureCanvas::TextHeight(const std::string &text) const { return box_.TextHeight(text); }
double PictureCanvas::TextWidth(const std::string &text) const { return box_.TextWidth(text); }
double PictureCanvas::CurrentX() const { return box_.CurrentX(); }
double PictureCanvas::CurrentY() const { return box_.CurrentY(); }
void PictureCanvas::SetCurrentX(double x) { box_.SetCurrentX(x); }
void PictureCanvas::SetCurrentY(double y) { box_.SetCurrentY(y); }
int32_t PictureCanvas::ForeColor() const { return box_.ForeColor(); }
void PictureCanvas::SetForeColor(int32_t colour) { box_.SetForeColor(colour); }
int32_t PictureCanvas::BackColor() const { return box_.BackColor(); }
void PictureCanvas::SetBackColor(int32_t colour) { box_.SetBackColor(colour); }
void PictureCanvas::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    box_.Line(x1, y1, x2, y2, colour);
}
void PictureCanvas::PSet(double x, double y, int32_t colour) { box_.PSet(x, y, colour); }
// The whole stroke in one call: the box draws it at once.
void PictureCanvas::Polyline(const std::vector<Point> &points, int32_t colour) {
    // No stroke can be made from fewer than two points, so the base class deals with these.
    if (points.size() < 2) {
        PanelCanvas::Polyline(points, colour);
        return;
    }
    // The box's stroke takes whole pixels, so scale coordinates are converted and rounded point by
    // point.
    std::vector<QPoint> pixels;
    pixels.reserve(points.size());
    for (const Point &p : points)
        pixels.emplace_back(RoundToPixel(box_.ToPixelX(p.x)), RoundToPixel(box_.ToPixelY(p.y)));
    box_.Polyline(pixels, colour);
    // The current position ends at the last point, in unrounded scale coordinates, so later
    // drawing can carry on from there.
    box_.SetCurrentX(points.back().x);
    box_.SetCurrentY(points.back().y);
}
void PictureCanvas::SetDrawWidth(int width) { box_.SetDrawWidth(width); }
void PictureCanvas::SetDrawStyle(int style) { box_.SetDrawStyle(style); }
double PictureCanvas::Width() const { return box_.ScaleWidth(); }
double PictureCanvas::Height() const { return box_.ScaleHeight(); }

} // namespace tarvo
