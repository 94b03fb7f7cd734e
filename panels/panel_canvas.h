// The drawing surface the panels paint on: the toolkit's picture box in a window, a recorder in
// tests and benchmarks. Positions are in the surface's own units (pixels for the panels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class PanelCanvas {
public:
    virtual ~PanelCanvas() = default;
    // Back colour everywhere; the print position to the top left.
    virtual void Cls() = 0;
    // Text at the print position; with newLine the position goes to the left edge of the next
    // line, else past the text.
    virtual void Print(const std::string &text, bool newLine) = 0;
    // The print position to column n (1-based, the font's column width); a position already
    // past it goes to that column of the next line.
    virtual void Tab(int column) = 0;
    virtual double TextHeight(const std::string &text) const = 0;
    virtual double TextWidth(const std::string &text) const = 0;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;
    virtual int32_t ForeColor() const = 0;
    virtual void SetForeColor(int32_t colour) = 0;
    virtual int32_t BackColor() const = 0;
    virtual void SetBackColor(int32_t colour) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, int32_t colour) = 0;
    virtual void PSet(double x, double y, int32_t colour) = 0;
    // Lines through the points in order, as one stroke where the surface can.
    struct Point {
        double x, y;
    };
    virtual void Polyline(const std::vector<Point> &points, int32_t colour) {
        for (size_t k = 1; k < points.size(); ++k)
            Line(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y, colour);
    }
    // Width in pixels of the lines and points that follow, and their style (0 solid, 2 dotted).
    virtual void SetDrawWidth(int) {}
    virtual void SetDrawStyle(int) {}
    // The inner size.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
};

// A canvas that keeps what was drawn, with fixed font metrics: every character is charWidth
// wide (UTF-8 code points counted) and a line is lineHeight high.
class CanvasRecorder : public PanelCanvas {
public:
    struct Text {
        double x, y;
        std::string text;
    };
    struct Segment {
        double x1, y1, x2, y2;
        int32_t colour, width, style;
    };
    CanvasRecorder(double width, double height, double charWidth, double lineHeight)
        : width_(width), height_(height), charWidth_(charWidth), lineHeight_(lineHeight) {}

    std::vector<Text> texts;
    int32_t clears = 0;
    int32_t lines = 0, points = 0;
    std::vector<Segment> segments; // every line since the last Cls

    void Cls() override;
    void Print(const std::string &text, bool newLine) override;
    void Tab(int column) override;
    double TextHeight(const std::string &text) const override;
    double TextWidth(const std::string &text) const override;
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    int32_t ForeColor() const override { return fore_; }
    void SetForeColor(int32_t c) override { fore_ = c; }
    int32_t BackColor() const override { return back_; }
    void SetBackColor(int32_t c) override {
        back_ = c;
        Cls();
    }
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
        ++lines;
        segments.push_back({x1, y1, x2, y2, colour, drawWidth_, drawStyle_});
    }
    void PSet(double, double, int32_t) override { ++points; }
    void SetDrawWidth(int w) override { drawWidth_ = w; }
    void SetDrawStyle(int s) override { drawStyle_ = s; }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void Resize(double width, double height) {
        width_ = width;
        height_ = height;
    }

    // The texts joined per line top (y), in order: what a reader sees, tabs as spaces.
    std::vector<std::string> LinesSeen() const;

private:
    double width_, height_, charWidth_, lineHeight_;
    double x_ = 0, y_ = 0;
    int32_t fore_ = 0, back_ = 0xFFFFFF;
    int drawWidth_ = 1, drawStyle_ = 0;
};

} // namespace tarvo
