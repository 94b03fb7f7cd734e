/*
 * Records drawing calls as data instead of painting them, and holds the rotation shared with other
 * code through TurnedPoint. Each kind of shape has its own list in call order, so the order
 * between different kinds is not kept. Text position and colour live in the inner canvas text_,
 * line width and dotting in the recorder itself.
 */
#include "motors/burn_drawing.h"

#include <cmath>

namespace tarvo {

// The angle is in radians. The shape's y points up and the screen's down, hence the minus: about
// (100, 100), the point (10, 0) turned by a quarter turn lands at (100, 90), above the centre.
PixelPoint TurnedPoint(double cx, double cy, double x, double y, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {cx + (x * c - y * s), cy - (x * s + y * c)};
}

bool BurnRecorder::Blank() const {
    return lines.empty() && boxes.empty() && circles.empty() && polygons.empty() &&
           texts.empty() && labels.empty();
}

// Line width and dotting survive a clear, so lines drawn afterwards still use the last settings.
void BurnRecorder::Cls() {
    ++clears;
    lines.clear();
    boxes.clear();
    circles.clear();
    polygons.clear();
    texts.clear();
    labels.clear();
    text_.Cls();
    text_.texts.clear();
}

void BurnRecorder::Print(const std::string &text, bool newLine) {
    // Recorded before the inner Print, which moves the position on.
    if (!text.empty())
        texts.push_back({text_.CurrentX(), text_.CurrentY(), text, text_.ForeColor()});
    text_.Print(text, newLine);
}

void BurnRecorder::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    lines.push_back({x1, y1, x2, y2, colour, width_, dotted_});
}

void BurnRecorder::Box(double x1, double y1, double x2, double y2, int32_t outline,
                       int32_t fill) {
    boxes.push_back({x1, y1, x2, y2, outline, fill});
}

void BurnRecorder::Circle(double x, double y, double radius, int32_t outline, int32_t fill) {
    circles.push_back({x, y, radius, outline, fill});
}

void BurnRecorder::RotatedShape(double cx, double cy, double x1, double y1, double x2,
                                double y2, double angle, int32_t colour, int32_t fill) {
    if (fill < 0) {
        const PixelPoint a = TurnedPoint(cx, cy, x1, y1, angle);
        const PixelPoint b = TurnedPoint(cx, cy, x2, y2, angle);
        Line(a.x, a.y, b.x, b.y, colour);
        return;
    }
    PolygonRec p{{}, colour, fill};
    // The corners run round the rectangle; a diagonal order would make the polygon cross itself.
    for (const auto &[x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}) {
        const PixelPoint q = TurnedPoint(cx, cy, x, y, angle);
        // Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
        p.points.push_back({std::floor(q.x + 0.5), std::floor(q.y + 0.5)});
    }
    polygons.push_back(p);
}

void BurnRecorder::Label(const std::string &text, double x, double y, int32_t align,
                         int32_t margin, int32_t textColour, int32_t frame, int32_t fill,
                         bool icon) {
    labels.push_back({text, x, y, align, margin, textColour, frame, fill, icon});
}

} // namespace tarvo
