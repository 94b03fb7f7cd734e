// The drawing surface of the burn editor's pictures: the panels' surface with the few shapes the
// burn graph, the grain views and the summary need beyond lines and text. The window implements
// it over its picture boxes, the tests and the benchmark over BurnRecorder.
//
// Pixels, y down. Colours 0x00BBGGRR; a fill of -1 is no fill.
#pragma once

#include "panels/panel_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class BurnCanvas : public PanelCanvas {
public:
    // A box over both corners, inside in fill (-1 none), edge in outline.
    virtual void Box(double x1, double y1, double x2, double y2, int32_t outline,
                     int32_t fill) = 0;
    virtual void Circle(double x, double y, double radius, int32_t outline, int32_t fill) = 0;
    // Dotted (true) or solid lines from now on.
    virtual void SetDotted(bool dotted) = 0;
    virtual void SetLineWidth(int32_t width) = 0;
    // About the centre (cx, cy) with y up, turned anticlockwise by angle: with a fill the
    // rectangle with corners (x1, y1), (x2, y2) as a polygon (corners rounded to whole pixels),
    // else the line between the two points.
    virtual void RotatedShape(double cx, double cy, double x1, double y1, double x2, double y2,
                              double angle, int32_t colour, int32_t fill) = 0;
    // Text in a framed box, placed by align as DrawLabel places it (-1 at x, y kept inside the
    // picture; 4 right edge, centred), with the warning icon at its left when icon is set.
    virtual void Label(const std::string &text, double x, double y, int32_t align, int32_t margin,
                       int32_t textColour, int32_t frame, int32_t fill, bool icon) = 0;
};

// (x, y) of the frame of a shape turned by angle about (cx, cy): (cx + x', cy - y').
struct PixelPoint {
    double x = 0, y = 0;
};
PixelPoint TurnedPoint(double cx, double cy, double x, double y, double angle);

// A BurnCanvas whose text, colours, position and size are those of an inner panel canvas.
template <class Inner> class BurnCanvasOver : public BurnCanvas {
public:
    template <class... Args> explicit BurnCanvasOver(Args &&...args) : text_(args...) {}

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
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
        text_.Line(x1, y1, x2, y2, colour);
    }
    void PSet(double x, double y, int32_t colour) override { text_.PSet(x, y, colour); }
    double Width() const override { return text_.Width(); }
    double Height() const override { return text_.Height(); }

protected:
    Inner text_;
};

// Keeps everything drawn, with fixed font metrics (charWidth per character, lineHeight).
class BurnRecorder : public BurnCanvasOver<CanvasRecorder> {
public:
    struct LineRec {
        double x1, y1, x2, y2;
        int32_t colour, width;
        bool dotted;
    };
    struct BoxRec {
        double x1, y1, x2, y2;
        int32_t outline, fill;
    };
    struct CircleRec {
        double x, y, r;
        int32_t outline, fill;
    };
    struct PolygonRec {
        std::vector<PixelPoint> points;
        int32_t outline, fill;
    };
    struct TextRec {
        double x, y;
        std::string text;
        int32_t colour;
    };
    struct LabelRec {
        std::string text;
        double x, y;
        int32_t align, margin, textColour, frame, fill;
        bool icon;
    };

    BurnRecorder(double width, double height, double charWidth = 6, double lineHeight = 12)
        : BurnCanvasOver(width, height, charWidth, lineHeight) {}

    std::vector<LineRec> lines;
    std::vector<BoxRec> boxes;
    std::vector<CircleRec> circles;
    std::vector<PolygonRec> polygons;
    std::vector<TextRec> texts;
    std::vector<LabelRec> labels;
    int32_t clears = 0;

    // Everything drawn since the last Cls.
    bool Blank() const;
    std::vector<std::string> LinesSeen() const { return text_.LinesSeen(); }
    void Resize(double width, double height) { text_.Resize(width, height); }

    void Cls() override;
    void Print(const std::string &text, bool newLine) override;
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
    void PSet(double, double, int32_t) override {}
    void Box(double x1, double y1, double x2, double y2, int32_t outline, int32_t fill) override;
    void Circle(double x, double y, double radius, int32_t outline, int32_t fill) override;
    void SetDotted(bool dotted) override { dotted_ = dotted; }
    void SetLineWidth(int32_t width) override { width_ = width; }
    void RotatedShape(double cx, double cy, double x1, double y1, double x2, double y2,
                      double angle, int32_t colour, int32_t fill) override;
    void Label(const std::string &text, double x, double y, int32_t align, int32_t margin,
               int32_t textColour, int32_t frame, int32_t fill, bool icon) override;

private:
    bool dotted_ = false;
    int32_t width_ = 1;
};

} // namespace tarvo
