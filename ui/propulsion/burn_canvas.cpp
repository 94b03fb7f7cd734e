/*
 * Adds the burn editor's shapes, line styles and labels to the plain picture canvas. Filled shapes
 * borrow the box's fill settings for one call and give them back, so a shape does not affect what
 * is drawn after it. Rotated shapes and labels are passed on to the shared drawing functions.
 */
#include "ui/propulsion/burn_canvas.h"

#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/picture_drawing.h"

#include <cmath>

namespace tarvo {

namespace {
constexpr int FillSolid = 0, FillTransparent = 1, DrawSolid = 0, DrawDot = 2;

// The box's fill settings for one shape, restored afterwards.
struct FillFor {
    // A negative fill means no fill: -1 draws the outline alone, while 0 is a real colour and
    // fills solid.
    FillFor(PictureBox &box, int32_t fill) : box_(box), colour_(box.FillColor()), style_(box.FillStyle()) {
        box.SetFillStyle(fill < 0 ? FillTransparent : FillSolid);
        if (fill >= 0)
            box.SetFillColor(fill);
    }
    // Runs after the shape is drawn, as the object lives to the end of the calling method.
    ~FillFor() {
        box_.SetFillColor(colour_);
        box_.SetFillStyle(style_);
    }
    PictureBox &box_;
    int32_t colour_;
    int style_;
};
} // namespace

void BurnPictureCanvas::Box(double x1, double y1, double x2, double y2, int32_t outline,
                            int32_t fill) {
    FillFor f(box_, fill);
    box_.Line(x1, y1, x2, y2, outline, LineShape::Box);
}

void BurnPictureCanvas::Circle(double x, double y, double radius, int32_t outline,
                               int32_t fill) {
    FillFor f(box_, fill);
    box_.Circle(x, y, radius, outline);
}

void BurnPictureCanvas::SetDotted(bool dotted) { box_.SetDrawStyle(dotted ? DrawDot : DrawSolid); }

void BurnPictureCanvas::SetLineWidth(int32_t width) { box_.SetDrawWidth(width); }

void BurnPictureCanvas::RotatedShape(double cx, double cy, double x1, double y1, double x2,
                                     double y2, double angle, int32_t colour, int32_t fill) {
    DrawRotatedShape(box_, cx, cy, x1, y1, x2, y2, colour, fill, angle, 0, 0);
}

void BurnPictureCanvas::Label(const std::string &text, double x, double y, int32_t align,
                              int32_t margin, int32_t textColour, int32_t frame, int32_t fill,
                              bool icon) {
    // The icon goes along only when the caller asks for it; a canvas made without one passes null
    // either way.
    DrawLabel(box_, text, static_cast<float>(x), static_cast<float>(y), align, margin,
              textColour, frame, fill, icon ? icon_ : nullptr);
}

} // namespace tarvo
