/*
 * Draws the toolbar's pictures in code: button icons, the menu arrow, state skins and background
 * strips. The icons are a table of names and drawing functions built from a few shape helpers,
 * which Paint runs on a transparent canvas. Each public function builds its pictures on its first
 * call and keeps them in function-local statics, so later calls are only lookups. Icon coordinates
 * assume a 16 by 16 canvas and are not scaled, so changing the icon size means changing the
 * drawings too.
 */
#include "ui/main/toolbar_images.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

using Draw = std::function<void(QPainter &)>;

const QColor kInk(40, 60, 110), kGreen(30, 140, 50), kRed(200, 40, 40), kBlue(40, 100, 200),
    kGold(210, 160, 30), kGrey(110, 110, 110);

// Filled without a pen, so the shape does not grow by an outline. The temporary vector lives until
// the end of the draw call, which keeps its data pointer valid.
void Polygon(QPainter &p, std::initializer_list<QPointF> points, const QColor &c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(std::vector<QPointF>(points).data(), static_cast<int>(points.size()));
}

// Leaves the painter's pen and brush as they were, unlike the other shape helpers, which set both.
void Bar(QPainter &p, double x, double y, double w, double h, const QColor &c) {
    p.fillRect(QRectF(x, y, w, h), c);
}

// The pen is centred on the radius: r 6 with width 1.6 covers 5.2 to 6.8 from the centre.
void Ring(QPainter &p, double cx, double cy, double r, const QColor &c, double width = 1.6) {
    p.setPen(QPen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

void Disc(QPainter &p, double cx, double cy, double r, const QColor &c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

// Round caps reach half the width past both end points, so strokes near the edge need that much
// room.
void Stroke(QPainter &p, std::initializer_list<QPointF> points, const QColor &c, double w = 1.6) {
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(std::vector<QPointF>(points).data(), static_cast<int>(points.size()));
}

// A path line with a dot at each end, the picture of a saved flight path.
void PathLine(QPainter &p, const QColor &c) {
    Stroke(p, {{2, 13}, {6, 7}, {10, 9}, {14, 3}}, c);
    // The dots repeat the first and last points of the line above; move them together.
    Disc(p, 2, 13, 1.5, c);
    Disc(p, 14, 3, 1.5, c);
}

// Eight teeth, 45 degrees apart, are drawn in coordinates centred on (8, 8). Each tooth spans 4 to
// 7 from the centre and the ring covers 2.8 to 5.2, so they overlap and join. Without the save and
// restore, the shifts and turns would add up from tooth to tooth.
void Gear(QPainter &p, const QColor &c) {
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(45.0 * i);
        p.fillRect(QRectF(-1.2, -7, 2.4, 3), c);
        p.restore();
    }
    Ring(p, 8, 8, 4, c, 2.4);
}

// The names are the exact, case-sensitive keys of ToolbarImage. If a name appeared twice, the
// later drawing would replace the earlier one there.
const std::vector<std::pair<std::string, Draw>> &Drawings() {
    static const std::vector<std::pair<std::string, Draw>> d = {
        {"iReset",
         [](QPainter &p) {
             Bar(p, 2, 3, 2.5, 10, kInk);
             Polygon(p, {{14, 3}, {14, 13}, {5, 8}}, kInk);
         }},
        {"iRewind",
         [](QPainter &p) {
             Polygon(p, {{8, 3}, {8, 13}, {1, 8}}, kInk);
             Polygon(p, {{15, 3}, {15, 13}, {8, 8}}, kInk);
         }},
        {"iPrevSnap",
         [](QPainter &p) {
             Polygon(p, {{11, 3}, {11, 13}, {4, 8}}, kInk);
             Bar(p, 12, 3, 2, 10, kInk);
         }},
        {"iPlay", [](QPainter &p) { Polygon(p, {{4, 2}, {4, 14}, {13, 8}}, kGreen); }},
        {"iPause",
         [](QPainter &p) {
             Bar(p, 4, 3, 3, 10, kInk);
             Bar(p, 9, 3, 3, 10, kInk);
         }},
        {"iNextSnap",
         [](QPainter &p) {
             Polygon(p, {{5, 3}, {5, 13}, {12, 8}}, kInk);
             Bar(p, 2, 3, 2, 10, kInk);
         }},
        {"iNextStep",
         [](QPainter &p) {
             Polygon(p, {{3, 3}, {3, 13}, {10, 8}}, kInk);
             Bar(p, 11, 3, 2.5, 10, kInk);
         }},
        {"iSpeedDown",
         [](QPainter &p) {
             Ring(p, 8, 8, 6, kInk);
             Bar(p, 4, 7, 8, 2, kInk);
         }},
        {"iSpeedUp",
         [](QPainter &p) {
             Ring(p, 8, 8, 6, kInk);
             Bar(p, 4, 7, 8, 2, kInk);
             Bar(p, 7, 4, 2, 8, kInk);
         }},
        {"iRecord", [](QPainter &p) { Disc(p, 8, 8, 5.5, kRed); }},
        {"iStop", [](QPainter &p) { Bar(p, 3, 3, 10, 10, kRed); }},
        {"iSaveSnap",
         [](QPainter &p) {
             Bar(p, 2, 5, 12, 9, kGrey);
             Bar(p, 5, 3, 5, 2, kGrey);
             // The smaller blue disc goes on top, leaving a white rim 1.2 wide.
             Disc(p, 8, 9.5, 3, Qt::white);
             Disc(p, 8, 9.5, 1.8, kBlue);
         }},
        {"iDelPath",
         [](QPainter &p) {
             PathLine(p, kGrey);
             Stroke(p, {{9, 9}, {15, 15}}, kRed, 2);
             Stroke(p, {{15, 9}, {9, 15}}, kRed, 2);
         }},
        {"iAddPath",
         [](QPainter &p) {
             // The path comes first so that the plus, centred on (13, 12), lies over it.
             PathLine(p, kBlue);
             Bar(p, 10, 11, 6, 2, kGreen);
             Bar(p, 12, 9, 2, 6, kGreen);
         }},
        {"iPrevPath",
         [](QPainter &p) {
             PathLine(p, kBlue);
             Polygon(p, {{6, 11}, {6, 16}, {1, 13.5}}, kInk);
         }},
        {"iNextPath",
         [](QPainter &p) {
             PathLine(p, kBlue);
             Polygon(p, {{10, 11}, {10, 16}, {15, 13.5}}, kInk);
         }},
        {"iStepDown",
         [](QPainter &p) {
             Stroke(p, {{2, 4}, {6, 4}, {6, 8}, {10, 8}, {10, 12}, {14, 12}}, kInk);
             Polygon(p, {{10, 1}, {16, 1}, {13, 5}}, kInk);
         }},
        {"iStepUp",
         [](QPainter &p) {
             Stroke(p, {{2, 12}, {6, 12}, {6, 8}, {10, 8}, {10, 4}, {14, 4}}, kInk);
             Polygon(p, {{10, 15}, {16, 15}, {13, 11}}, kInk);
         }},
        {"iFollowTo",
         [](QPainter &p) {
             Ring(p, 8, 8, 5, kInk);
             Bar(p, 7.2, 1, 1.6, 14, kInk);
             Bar(p, 1, 7.2, 14, 1.6, kInk);
         }},
        {"iLookAt",
         [](QPainter &p) {
             QPainterPath eye;
             eye.moveTo(1, 8);
             // A quadratic curve gets only halfway to its control point: from y 8 towards 1 it
             // peaks at 4.5, and the lower lid mirrors it at 11.5. The pupil, 5.5 to 10.5, fits
             // between them.
             eye.quadTo(8, 1, 15, 8);
             eye.quadTo(8, 15, 1, 8);
             p.setPen(QPen(kInk, 1.4));
             p.setBrush(Qt::white);
             p.drawPath(eye);
             Disc(p, 8, 8, 2.5, kInk);
         }},
        {"iRelativeTo",
         [](QPainter &p) {
             Disc(p, 5, 11, 3.5, kBlue);
             // Reaches x -2, so the image edge cuts the ring off on the left.
             Ring(p, 5, 11, 7, kGrey, 1);
             Disc(p, 12.5, 4, 2, kGold);
         }},
        {"iPaths",
         [](QPainter &p) {
             Stroke(p, {{1, 14}, {5, 6}, {9, 9}, {14, 2}}, kBlue);
             Stroke(p, {{1, 10}, {6, 11}, {10, 4}, {15, 6}}, kGrey, 1.2);
         }},
        {"iPresets",
         [](QPainter &p) {
             Bar(p, 3, 2, 10, 12, Qt::white);
             p.setPen(QPen(kInk, 1));
             // Half coordinates put the one-pixel outline on whole pixels, just inside the white
             // page. The page stays visible because a new painter has no brush and Bar sets none.
             p.drawRect(QRectF(3.5, 2.5, 9, 11));
             for (int y = 5; y <= 11; y += 3)
                 Bar(p, 5, y, 6, 1, kInk);
         }},
        {"iPanels",
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(1.5, 2.5, 8, 7));
             // Drawn second and filled white, so it hides the corner of the first panel and looks
             // to be in front.
             p.drawRect(QRectF(6.5, 6.5, 8, 7));
             Bar(p, 7, 7, 7.5, 2, kBlue);
         }},
        {"iTools",
         [](QPainter &p) {
             Stroke(p, {{3, 13}, {10, 6}}, kGrey, 3);
             Ring(p, 11.5, 4.5, 2.5, kGrey, 2);
         }},
        {"iSimulation",
         [](QPainter &p) {
             Ring(p, 8, 8, 6, kInk);
             Stroke(p, {{8, 4}, {8, 8}, {11, 10}}, kInk, 1.4);
         }},
        {"iEvents",
         [](QPainter &p) {
             Bar(p, 7, 2, 2, 2, kGold);
             QPainterPath bell;
             bell.moveTo(3, 12);
             bell.quadTo(4, 4, 8, 4);
             bell.quadTo(12, 4, 13, 12);
             // Draws the straight lower edge from (13, 12) back to (3, 12).
             bell.closeSubpath();
             p.setPen(Qt::NoPen);
             p.setBrush(kGold);
             p.drawPath(bell);
             Disc(p, 8, 13.5, 1.5, kGold);
         }},
        {"iScreen",
         [](QPainter &p) {
             Bar(p, 1, 2, 14, 10, kInk);
             Bar(p, 2, 3, 12, 8, kBlue);
             Bar(p, 5, 13, 6, 2, kInk);
         }},
        {"iOptions", [](QPainter &p) { Gear(p, kGrey); }},
        {"iHelp",
         [](QPainter &p) {
             Disc(p, 8, 8, 7, kBlue);
             p.setPen(Qt::white);
             QFont f("DejaVu Sans");
             // Sized in pixels rather than points, so the glyph does not vary with the screen's
             // resolution.
             f.setPixelSize(12);
             f.setBold(true);
             p.setFont(f);
             p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {"iExit",
         [](QPainter &p) {
             Stroke(p, {{3, 3}, {13, 13}}, kRed, 2.6);
             Stroke(p, {{13, 3}, {3, 13}}, kRed, 2.6);
         }},
    };
    return d;
}

QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn over it.
    img.fill(Qt::transparent);
    return img;
}

// Every drawing gets a new painter, so pen, brush and font settings cannot carry over from one
// icon to the next.
QImage Paint(const Draw &draw, int size) {
    QImage img = Blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

// Skin looks by kind and style: frame, top and bottom of the fill.
struct SkinLook {
    QColor frame, top, bottom;
};

// Focus fades from light to dark going down and Pressed from dark to light, which makes the button
// look sunken. Any other kind gets the activated look.
SkinLook Look(const std::string &kind, bool dark) {
    if (kind == "Focus")
        return dark ? SkinLook{{150, 150, 150}, {120, 120, 118}, {80, 80, 78}}
                    : SkinLook{{150, 170, 200}, {252, 252, 255}, {220, 230, 245}};
    if (kind == "Pressed")
        return dark ? SkinLook{{170, 170, 170}, {50, 50, 48}, {90, 90, 88}}
                    : SkinLook{{110, 130, 170}, {190, 205, 230}, {225, 232, 245}};
    return dark ? SkinLook{{200, 170, 110}, {120, 95, 50}, {80, 60, 30}}
                : SkinLook{{200, 150, 60}, {255, 235, 180}, {250, 210, 120}};
}

QImage Skin(const std::string &kind, int w, int h, bool dark) {
    const SkinLook look = Look(kind, dark);
    QImage img = Blank(w, h);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, look.top);
    g.setColorAt(1, look.bottom);
    p.setPen(look.frame);
    p.setBrush(g);
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

// Builds 30 skins. Names join kind, size letter and W (light) or B (dark), with a final 2 for
// double width: "FocusMW" is 26 x 24 and "FocusMW2" 52 x 24. The activated look has no
// double-width form. IconEx draws skins unscaled, so these sizes must match the buttons'.
std::map<std::string, QImage> BuildSkins() {
    std::map<std::string, QImage> skins;
    const char sizes[] = {'S', 'M', 'B'};
    for (int s = 0; s < 3; ++s)
        for (bool dark : {false, true})
            for (const char *kind : {"Focus", "Pressed", "Active"}) {
                const std::string name = std::string(kind) + sizes[s] + (dark ? 'B' : 'W');
                const int w = 4 * s + 22, h = 4 * s + 20;
                skins[name] = Skin(kind, w, h, dark);
                // Wrapped in std::string to compare the text; comparing the bare pointers would
                // compare addresses.
                if (std::string(kind) != "Active")
                    skins[name + "2"] = Skin(kind, 2 * w, h, dark);
            }
    return skins;
}

QColor Mix(QRgb a, QRgb b, double t) {
    // Adding 0.5 before the cast rounds to nearest. From 254 to 230 at t = 1/13 the value is
    // 252.15, giving 252.
    auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

// 1 x 30: a top line, the upper half fading, the lower half fading, a bottom line.
QImage Strip(QRgb top, QRgb upper0, QRgb upper1, QRgb lower0, QRgb lower1, QRgb bottom) {
    // This format ignores alpha, so colours can be given as plain 0xRRGGBB values.
    QImage img(1, 30, QImage::Format_RGB32);
    img.setPixel(0, 0, top);
    // Fills rows 1 to 14 and 15 to 28. Dividing by 13 makes the last of the 14 rows land exactly
    // on the end colour.
    for (int i = 0; i < 14; ++i) {
        img.setPixel(0, 1 + i, Mix(upper0, upper1, i / 13.0).rgb());
        img.setPixel(0, 15 + i, Mix(lower0, lower1, i / 13.0).rgb());
    }
    img.setPixel(0, 29, bottom);
    return img;
}

} // namespace

// An unknown name gives nullptr. The first call paints every icon, including the text in iHelp, so
// the Qt GUI application object must exist by then. Callers share the stored image instead of
// copying its pixels.
std::shared_ptr<const QImage> ToolbarImage(const std::string &name) {
    static const auto images = [] {
        std::map<std::string, std::shared_ptr<const QImage>> m;
        for (const auto &[n, draw] : Drawings())
            m[n] = std::make_shared<const QImage>(Paint(draw, ToolbarIconSize));
        return m;
    }();
    auto it = images.find(name);
    return it == images.end() ? nullptr : it->second;
}

std::shared_ptr<const QImage> ToolbarArrowImage() {
    static const auto arrow = std::make_shared<const QImage>([] {
        QImage img = Blank(ToolbarArrowSize, ToolbarArrowSize);
        // A small down-pointing triangle: rows of 4, 2 pixels.
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, 1, qRgb(0, 0, 0));
        // qRgb sets full alpha, which these pixels need to show on the transparent canvas.
        img.setPixel(1, 2, qRgb(0, 0, 0));
        img.setPixel(2, 2, qRgb(0, 0, 0));
        return img;
    }());
    return arrow;
}

// The pointer refers into a constant map that lasts until the program ends, so callers may keep it
// but must not delete it. An unknown name gives nullptr.
const QImage *ToolbarSkin(const std::string &name) {
    static const std::map<std::string, QImage> skins = BuildSkins();
    auto it = skins.find(name);
    return it == skins.end() ? nullptr : &it->second;
}

// Style 1 gets the dark strip, any other value the light one.
const QImage &ToolbarBackStrip(int style) {
    static const QImage white =
        Strip(0xE8E8E8, 0xFEFEFE, 0xE6E6E6, 0xD1D1D1, 0xCDCDCD, 0xB0B0B0);
    static const QImage black =
        Strip(0x5C5C5A, 0xB2B2B1, 0x585856, 0x363633, 0x30302D, 0x070706);
    return style == 1 ? black : white;
}

} // namespace tarvo
