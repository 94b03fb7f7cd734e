// The toolkit's picture box as the panels' drawing surface.
#pragma once

#include "panels/panel_canvas.h"

namespace tarvo {

class PictureBox;

// An adapter without drawing state of its own: two canvases over one box share its position,
// colours and pen, so a change made through one is seen through the other.
class PictureCanvas : public PanelCanvas {
public:
    explicit PictureCanvas(PictureBox &box) : box_(box) {}
    void Cls() override;
    void Print(const std::string &text, bool newLine) override;
    void Tab(int column) override;
    double TextHeight(const std::string &text) const override;
    double TextWidth(const std::string &text) const override;
    double CurrentX() const override;
    double CurrentY() const override;
    void SetCurrentX(double x) override;
    void SetCurrentY(double y) override;
    int32_t ForeColor() const override;
    void SetForeColor(int32_t colour) override;
    int32_t BackColor() const override;
    void SetBackColor(int32_t colour) override;
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void PSet(double x, double y, int32_t colour) override;
    void SetDrawWidth(int width) override;
    void SetDrawStyle(int style) override;
    double Width() const override;
    double Height() const override;

private:
    // Not owned. The box has to outlive the canvas, because every call goes straight through this
    // reference.
    PictureBox &box_;
};

} // namespace tarvo
