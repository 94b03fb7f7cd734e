// The burn editor's drawing surface over a toolkit picture box (pixels).
#pragma once

#include "propulsion/design/burn_drawing.h"
#include "ui/panels/picture_canvas.h"

namespace tarvo {

class Image;
class PictureBox;

class BurnPictureCanvas : public BurnCanvas {
public:
    // icon: the picture a label shows at its left (the warning image), or none.
    explicit BurnPictureCanvas(PictureBox &box, const Image *icon = nullptr)
        : box_(box), text_(box), icon_(icon) {}

    void Cls() override { text_.Cls(); }
    void Print(const std::string &text, bool newLine) override { text_.Print(text, newLine); }
    void Tab(int column) override { text_.Tab(column); }
    double TextHeight(const std::string &t) const override { return text_.TextHeight(t); }
    double TextWidth(const std::string &t) const override { return text_.TextWidth(t); }
    double CurrentX() const override { return text_.CurrentX(); }
    double CurrentY() const override { return text_.CurrentY(); }
    void SetCurrentX(double x) override { text_.SetCurrentX(x); }
    void SetCurrentY(double y) override { text_.SetCurrentY(y); }
    int32_t ForeColor() const override { return text_.ForeColor(); }
    void SetForeColor(int32_t c) override { text_.SetForeColor(c); }
    int32_t BackColor() const override { return text_.BackColor(); }
    void SetBackColor(int32_t c) override { text_.SetBackColor(c); }
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void PSet(double x, double y, int32_t colour) override { text_.PSet(x, y, colour); }
    double Width() const override { return text_.Width(); }
    double Height() const override { return text_.Height(); }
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
    PictureCanvas text_;
    const Image *icon_;
};

} // namespace tarvo
