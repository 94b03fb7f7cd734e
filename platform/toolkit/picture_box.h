// A picture box: a drawing surface whose drawing persists (it is kept in an image and shown
// from there), with its own scale units, a current position, colours, fill, pen and font.
//
// Scale units. Scale modes: 0 user (set by Scale or by assigning ScaleLeft/Top/Width/Height),
// 1 twips, 2 points, 3 pixels, 4 characters (120 x 240 twips), 5 inches, 6 millimetres,
// 7 centimetres. A standard mode puts (0, 0) at the top left; assigning a scale value switches
// to mode 0 keeping the other three. In mode 0 the scale values stay when the box is resized.
// A position x maps to the pixel column floor((x - ScaleLeft) * pixel width / ScaleWidth + 0.5)
// (likewise y), so a negative ScaleHeight makes y grow upwards.
//
// Lines include both end points; a box from (x1, y1) to (x2, y2) covers both corners. Colours
// are 0x00BBGGRR or system colours (colour.h); an omitted colour means the fore colour.
#pragma once

#include "platform/toolkit/colour.h"
#include "platform/toolkit/device_context.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/mouse.h"
#include "platform/toolkit/style_target.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

enum ScaleModeValue : int {
    ScaleUser = 0,
    ScaleTwips = 1,
    ScalePoints = 2,
    ScalePixels = 3,
    ScaleCharacters = 4,
    ScaleInches = 5,
    ScaleMillimetres = 6,
    ScaleCentimetres = 7,
};

enum class LineShape { Line, Box, FilledBox };

// Twips per pixel at the screen's logical dpi (15 at 96 dpi).
double TwipsPerPixelX();
double TwipsPerPixelY();

class PictureBox : public QWidget, public StyleTarget {
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The look walks' properties; the box's controls are visited too.
    bool TrySetBackColor(int32_t c) override;
    bool TrySetForeColor(int32_t c) override;
    std::optional<int32_t> BackColorProperty() const override { return backColor_; }
    std::optional<int32_t> ForeColorProperty() const override { return foreColor_; }
    bool TrySetFont(const QFont &f) override;
    std::optional<QFont> FontProperty() const override { return font_; }
    bool HoldsControls() const override { return true; }

    MouseHandlers mouse;
    KeyHandlers keys; // with the focus (the box takes it by click and tab), and posted codes
    std::function<void()> Resize; // after the size (and the image) changed

    // Scale.
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode); // an unknown mode raises InvalidArgumentError
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);  // 0 raises InvalidArgumentError
    void SetScaleHeight(double v); // 0 raises InvalidArgumentError
    // User scale with (x1, y1) at the top left corner and (x2, y2) at the bottom right.
    void Scale(double x1, double y1, double x2, double y2);
    // A width or height converted between scale modes (mode 0 is this box's user scale).
    double ScaleX(double width, int fromMode, int toMode) const;
    double ScaleY(double height, int fromMode, int toMode) const;
    // Positions between scale units and pixels (unrounded).
    double ToPixelX(double x) const;
    double ToPixelY(double y) const;
    double FromPixelX(double px) const;
    double FromPixelY(double py) const;

    // Drawing state.
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t c) { foreColor_ = c; }
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t c); // clears the drawing, as Cls
    int32_t FillColor() const { return fillColor_; }
    void SetFillColor(int32_t c) { fillColor_ = c; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s) { fillStyle_ = s; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = std::max(w, 1); }
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int s) { drawStyle_ = s; }
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool t) { fontTransparent_ = t; }
    const QFont &Font() const { return font_; }
    void SetFont(const QFont &f) {
        font_ = f;
        painterFontStale_ = true;
    }

    // The picture: the background of the drawing, at the top left over the back colour. Setting
    // it (an empty image removes it) clears the drawing to back colour and picture, as Cls.
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);

    // Drawing. Each moves the current position as noted.
    void Cls(); // back colour and picture; position to (ScaleLeft, ScaleTop)
    // Line or box from (x1, y1) to (x2, y2); position to (x2, y2). A Box is outlined in the
    // colour and filled by FillColor/FillStyle; a FilledBox is filled with the colour.
    void Line(double x1, double y1, double x2, double y2, std::optional<int32_t> colour = {},
              LineShape shape = LineShape::Line);
    // The same from the current position.
    void LineTo(double x2, double y2, std::optional<int32_t> colour = {},
                LineShape shape = LineShape::Line);
    // Circle, ellipse or arc about (x, y); radius in horizontal units (vertical when aspect > 1),
    // aspect = height / width. start and end in radians counter-clockwise from 3 o'clock, in
    // -2 pi .. 2 pi; a negative one also draws its radius, and both negative make a pie that is
    // filled as the full circle is. Position to (x, y). Angles outside the range raise
    // InvalidArgumentError.
    void Circle(double x, double y, double radius, std::optional<int32_t> colour = {},
                std::optional<double> start = {}, std::optional<double> end = {},
                double aspect = 1.0);
    // A point of DrawWidth size; position to (x, y).
    void PSet(double x, double y, std::optional<int32_t> colour = {});
    // The colour at (x, y), or -1 outside the surface.
    int32_t Point(double x, double y) const;
    // Text at the current position in the fore colour (top left of the text there). Each line
    // break starts a line at ScaleLeft; the last line leaves the position after the text, or at
    // ScaleLeft of the next line when newLine.
    void Print(const std::string &text, bool newLine = true);
    // Moves the print position to column n (1-based; column width = average character width).
    // A position already past the column goes to that column of the next line.
    void Tab(int column);
    // Width of the widest line and height of all lines (one line for ""), in scale units.
    double TextWidth(const std::string &text) const;
    double TextHeight(const std::string &text) const;
    // A polyline through device pixels in the colour, with DrawWidth and DrawStyle; the
    // position stays.
    void Polyline(const std::vector<QPoint> &points, int32_t colour);
    // An image painted at (x, y) in its own pixel size.
    void PaintPicture(const QImage &picture, double x, double y);

    // The surface in device pixels, with the box's current pen and fill selected.
    DeviceContext Dc();
    // The drawing so far (a painting under way is ended first).
    QImage &Image() {
        EndPainting();
        EnsureImage();
        return image_;
    }
    const QImage &Image() const {
        EndPainting();
        EnsureImage();
        return image_;
    }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool event(QEvent *e) override;

private:
    struct Frame {
        double left, top, width, height;
    };
    Frame StandardFrame(int mode) const;
    Frame CurrentFrame() const;
    void EnsureImage() const;
    void Freeze(); // switch to mode 0 keeping the present frame
    int PixelX(double x) const;
    int PixelY(double y) const;
    double UnitsPerPixelX(int mode) const;
    double UnitsPerPixelY(int mode) const;
    void Changed();
    // The drawing calls share one painter until the image is read, shown, resized or
    // cleared: a painter per call cost more than the drawing itself.
    QPainter &Painter();
    void EndPainting() const;
    void UsePen(int32_t colour, int width, int style);
    void UseTextPen(int32_t colour);
    void UseBrush(int32_t colour, int style);
    void UseNoBrush();
    void UseFont();
    bool CopyLine(QPoint a, QPoint b, int32_t colour);
    bool FillThinLine(QPoint a, QPoint b, int32_t colour);

    // What the open painter holds, so that it is set only when it changes.
    struct PenKey {
        int32_t colour;
        int width, style;
        bool text; // the plain pen of Print
        bool operator==(const PenKey &) const = default;
    };
    struct BrushKey {
        int32_t colour;
        int style; // -1: no brush
        bool operator==(const BrushKey &) const = default;
    };

    mutable QImage image_;
    QImage picture_;
    int scaleMode_ = ScaleTwips;
    Frame user_{0, 0, 1, 1};
    double currentX_ = 0, currentY_ = 0;
    int32_t foreColor_ = SystemColourMarker + 18; // button text
    int32_t backColor_ = SystemColourMarker + 15; // button face
    int32_t fillColor_ = 0;
    int fillStyle_ = FillTransparent;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    bool fontTransparent_ = true;
    QFont font_;
    // After image_: it ends before the image goes.
    mutable QPainter painter_;
    std::optional<PenKey> painterPen_;
    std::optional<BrushKey> painterBrush_;
    bool painterFontStale_ = true;
    int painterAscent_ = 0;
};

} // namespace tarvo
