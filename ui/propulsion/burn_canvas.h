// The burn editor's drawing surface over a toolkit picture box (pixels).
#pragma once

#include "motors/burn_drawing.h"
#include "ui/panels/picture_canvas.h"

namespace tarvo {

class Image;
class PictureBox;

class BurnPictureCanvas : public BurnCanvasOver<PictureCanvas> {
public:
    // icon: the picture a label shows at its left (the warning image), or none.
    explicit BurnPictureCanvas(PictureBox &box, const Image *icon = nullptr)
        : BurnCanvasOver(box), box_(box), icon_(icon) {}

    void Box(double x1, double y1, double x2, double y2, int32_t outline, int32_t fill) override;
    void Circle(double x, double y, double radius, int32_t outline, int32_t fill) override;
    void SetDotted(bool dotted) override;
    void SetLineWidth(int32_t width) override;
    void RotatedShape(double cx, double cy, double x1, double y1, double x2, double y2,
                      double angle, int32_t colour, int32_t fill) override;
    void Label(const std::string &text, double x, double y, int32_t align, int32_t margin,
               int32_t textColour, int32_t frame, int32_t fill, bool icon) override;

private:
    PictureBox &box_;
    const Image *icon_;
};

} // namespace tarvo
