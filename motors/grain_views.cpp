/*
 * Paints a motor's grain at one burn depth twice: across a segment, and lengthwise through the
 * chamber. DrawGrainViews clears both pictures, takes one pixel radius from the cross picture and
 * passes it with BurnMotor and the depth to both painters. No burn state is kept between calls:
 * radii and faces are worked out again from the ignition sizes plus the depth, and star fins get
 * their shape from StarFin. Later strokes cover earlier ones, so propellant comes first, then the
 * burnt port, then the grey ignition outline and the red burning surfaces.
 */
#include "motors/grain_views.h"

#include "common/errors.h"
#include "common/unit_constants.h"
#include "motors/burn_graph.h"
#include "motors/burn_motor.h"
#include "motors/grain_geometry.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Red sits in the low byte. The OR lightens a colour: Grey becomes 0xC0C0C0 and Red becomes
// 0x8080C0.
constexpr int32_t Grey = 0x808080, Red = 0x0000C0, LightGrey = Grey | 0x404040,
                  Pink = Red | 0x808080;
constexpr int16_t StarBurner = 2, EndBurner = 1;
constexpr int16_t ExposedNozzle = 1, ExposedBoth = 2;

// A finite pixel not far outside the picture; other steps are left out.
bool Fits(const BurnCanvas &pic, double x, double y) {
    const double w = pic.Width(), h = pic.Height();
    // A picture 200 pixels wide accepts x from -200 to 400, so shapes that cross its edge are
    // still drawn.
    return std::isfinite(x) && std::isfinite(y) && x >= -w && x <= 2 * w && y >= -h &&
           y <= 2 * h;
}

void Line(BurnCanvas &pic, double x1, double y1, double x2, double y2, int32_t colour) {
    if (Fits(pic, x1, y1) && Fits(pic, x2, y2))
        pic.Line(x1, y1, x2, y2, colour);
}

void Box(BurnCanvas &pic, double x1, double y1, double x2, double y2, int32_t outline,
         int32_t fill) {
    if (Fits(pic, x1, y1) && Fits(pic, x2, y2))
        pic.Box(x1, y1, x2, y2, outline, fill);
}

void Circle(BurnCanvas &pic, double x, double y, double radius, int32_t outline, int32_t fill) {
    if (Fits(pic, x, y) && Fits(pic, x + radius, y) && radius >= 0)
        pic.Circle(x, y, radius, outline, fill);
}

// Infinity or NaN, as from a division by a zero size, becomes 0; std::clamp alone would turn
// infinity into high.
double Clamp(double v, double high) {
    return std::isfinite(v) ? std::clamp(v, 0.0, high) : 0;
}

struct Grain {
    const BurnMotorRecord &m;
    double r;
    bool Cored() const { return m.GrainClass != EndBurner && m.CoreLength > 0; }
    bool Star() const { return m.GrainClass == StarBurner; }
};

void DrawCrossSection(BurnCanvas &pic, const Grain &g, double R, int32_t propellant) {
    const BurnMotorRecord &m = g.m;
    const double W = pic.Width(), H = pic.Height(), r = g.r, D = m.PropellantDiameter;
    const double d = m.CoreDiameter;
    const double cx = std::max(std::floor(W / 2) - R, 0.0) + R;
    const double cy = std::max(std::floor(H / 2) - R, 0.0) + R;
    const int32_t back = pic.BackColor();
    Circle(pic, cx, cy, R, g.Star() ? back : Grey, propellant);
    const double left = m.Exposed == ExposedBoth ? m.SegmentLength - r : m.SegmentLength;
    // Each exposed end recedes by r. A 100 mm segment burning at both ends is gone at r = 50 mm
    // (left 50 <= 50), one burning at the nozzle end only at 100 mm.
    const bool gone = left <= (m.Exposed >= ExposedNozzle ? r : 0);
    if (g.Cored()) {
        // The core grows by r on every side: with D = 100 mm, d = 40 mm, r = 10 mm and R = 100
        // pixels, a is 60.
        const double a = gone ? R : Clamp(R * (2 * r + d) / D, R);
        Circle(pic, cx, cy, a, back, back);
        if (g.Star()) {
            const auto star = [&](double depth, int32_t line, int32_t fill) {
                SkipOnError([&] {
                    DrawStarGrain(&pic, m.FinCount, d, D, m.FinDepth, m.FinWidth, R, depth, cx,
                                  cy, line, fill);
                });
            };
            // The filled fins must come first, as they would cover both outlines; the ignition
            // outline follows in grey, then the burning one in red.
            star(r, back, back);
            star(0, Grey, -1);
            star(r, Red, -1);
            Circle(pic, cx, cy, R * d / D, Grey, -1);
            // Filled fins that reach the case paint over its edge, so the circle is drawn again
            // last.
            Circle(pic, cx, cy, R, Grey, -1);
        } else {
            Circle(pic, cx, cy, R * d / D, Grey, back);
            // A core that has reached the case has no burning wall left, hence grey instead of
            // red.
            Circle(pic, cx, cy, a, a >= R ? Grey : Red, -1);
        }
    } else if (gone) {
        Circle(pic, cx, cy, R, Grey, back);
    }
}

// One segment of the cut, its bottom at y, s pixels high, half-width q.
void DrawSegment(BurnCanvas &pic, const Grain &g, double cx, double y, double s, double q,
                 int32_t propellant) {
    const BurnMotorRecord &m = g.m;
    const double r = g.r, D = m.PropellantDiameter, d = m.CoreDiameter, SL = m.SegmentLength;
    const int32_t back = pic.BackColor();
    double a = Clamp(q * (2 * r + d) / D, q), t = 0;
    if (g.Star()) {
        // The tip needs the round core radius, so t is taken before a is replaced by the star
        // port's inner radius.
        t = Clamp(std::floor(q * 2 * m.FinDepth / D) + a, q);
        a = Clamp(DrawStarGrain(nullptr, m.FinCount, d, D, m.FinDepth, m.FinWidth, q, r, 0, 0, 0,
                                -1),
                  q);
    }
    // Heights above y of the head face, the core bottom and the nozzle face. With SL = 100 mm, s =
    // 200 pixels, a 60 mm core, r = 10 mm and both ends exposed they are 180, 140 and 20.
    // Propellant remains only while hf > nf.
    const double hf = Clamp(m.Exposed == ExposedBoth ? s * (SL - r) / SL : s, s);
    const double cb = Clamp(s * (r + m.CoreLength) / SL, s);
    const double nf = Clamp(m.Exposed >= ExposedNozzle ? s * r / SL : 0, s);
    const double coreTop = y - s * m.CoreLength / SL;
    // A single fin shows on the right side only; with more, the cut is drawn symmetrically.
    const bool twoSided = m.FinCount > 1;
    if (hf > nf)
        Box(pic, cx - q, y - nf, cx + q, y - hf, propellant, propellant);
    if (g.Cored() && cb > nf && hf > nf)
        Box(pic, cx - a, y, cx + a, y - cb, back, back);
    if (g.Star()) {
        const double t0 = q * (2 * m.FinDepth + d) / D;
        if (t0 < q) {
            Line(pic, cx + t0, y, cx + t0, coreTop, LightGrey);
            if (twoSided)
                Line(pic, cx - t0, y, cx - t0, coreTop, LightGrey);
        }
    }
    Box(pic, cx - q, y, cx + q, y - s, Grey, -1);
    const auto faces = [&](double at) {
        Line(pic, cx - q, at, cx - a, at, Red);
        Line(pic, cx + q, at, cx + a, at, Red);
    };
    if (g.Cored()) {
        const double core = q * d / D;
        Box(pic, cx - core, y, cx + core, coreTop, Grey, -1);
        if (!(hf > nf))
            return;
        double c = cb;
        if (a < q) {
            // The port wall ends at the head face once the core bottom has burnt past it.
            c = std::min(hf, cb);
            if (g.Star() && t < q) {
                Line(pic, cx + t, y - nf, cx + t, y - c - 1, Pink);
                if (twoSided)
                    Line(pic, cx - t, y - nf, cx - t, y - c - 1, Pink);
            }
            Line(pic, cx - a, y - nf, cx - a, y - c - 1, Red);
            Line(pic, cx + a, y - nf, cx + a, y - c - 1, Red);
            if (m.Exposed >= ExposedNozzle)
                faces(y - nf);
        }
        // A core that has burnt through leaves no core bottom, and the head face is a ring;
        // otherwise the bottom burns and the head face spans the full width.
        if (cb >= hf) {
            if (m.Exposed == ExposedBoth)
                faces(y - hf);
        } else {
            // Pink goes first, so that the red core bottom covers its middle and only the fin
            // parts stay pink.
            if (g.Star())
                Line(pic, cx - t, y - c, cx + t, y - c, Pink);
            Line(pic, cx - a, y - c, cx + a, y - c, Red);
            if (m.Exposed == ExposedBoth)
                Line(pic, cx - q, y - hf, cx + q, y - hf, Red);
        }
    } else if (hf > nf) {
        if (m.Exposed == ExposedBoth)
            Line(pic, cx - q, y - hf, cx + q, y - hf, Red);
        Line(pic, cx - q, y - nf, cx + q, y - nf, Red);
    }
}

void DrawLongitudinal(BurnCanvas &pic, const Grain &g, double R, int32_t propellant) {
    const BurnMotorRecord &m = g.m;
    const double W = pic.Width() - 1, H = pic.Height(), D = m.PropellantDiameter;
    if (!(W >= 15) || !(H >= 15))
        return;
    // The chamber is 2R high and q is its half-width at the same scale: R = 100, D = 100 mm and a
    // 500 mm chamber give 200 by 2 × 20 pixels.
    double Hc = 2 * R, q = std::floor(R * D / m.ChamberLength);
    const double cx = std::floor(W / 2);
    // Too wide for the picture: the width now sets the scale, and the height is recomputed to keep
    // the proportions.
    if (cx < q) {
        q = cx;
        Hc = std::floor(2 * q * m.ChamberLength / D);
    }
    if (!std::isfinite(q) || !std::isfinite(Hc))
        return;
    const double yb = std::floor((H - Hc) / 2) + Hc;
    const double Hp = Hc * m.PropellantLength / m.ChamberLength;
    const int32_t back = pic.BackColor();
    Box(pic, cx - q, yb, cx + q, yb - Hc, Grey, back);
    // The free chamber length lies at the nozzle end. With Hc = 200 and Hp = 160 the grain starts
    // 40 pixels up and ends at the chamber's top.
    double y = yb - (Hc - Hp);
    // At most one segment per pixel of height: 300 segments in 200 pixels are drawn as 200,
    // stretched over the same Hp.
    const int32_t n = Hc < m.SegmentCount ? static_cast<int32_t>(std::max(Hc, 0.0))
                                          : m.SegmentCount;
    if (n <= 0 || !std::isfinite(Hp))
        return;
    const double s = Hp / n;
    for (int32_t i = 0; i < n; ++i, y -= s)
        SkipOnError([&] { DrawSegment(pic, g, cx, y, s, q, propellant); });
}

} // namespace

double DrawStarGrain(BurnCanvas *pic, int32_t finCount, double coreDiameter, double diameter,
                     double finDepth, double finWidth, double R, double r, double cx, double cy,
                     int32_t lineColour, int32_t fillColour) {
    if (finCount < 1 || !(diameter > 0))
        return 0;
    const double k = 2 * R / diameter;
    // Core radius and half-width both grow by r, and the tip moves out with the core because the
    // fin depth stays constant.
    const double h = (coreDiameter / 2 + r) * k, l = h + finDepth * k;
    if (!(l > 0) || !std::isfinite(l))
        return 0;
    const StarFinShape f = StarFin(finCount, h, R, l, (finWidth / 2 + r) * k);
    // Six fins of half-width 10 around a core of radius 15 leave no core arc, so the port's inner
    // radius is I = 10 / sin 30° = 20. The cap at l matters for fins cut to their sector, whose
    // sides would meet beyond the tip.
    if (!pic)
        return std::min(f.CoreArc ? h : f.I, l);
    const double w = f.w;
    for (int32_t i = 0; i < finCount; ++i) {
        const double angle = units::kTwoPi * i / finCount;
        const auto line = [&](double x1, double y1, double x2, double y2) {
            const PixelPoint a = TurnedPoint(cx, cy, x1, y1, angle);
            const PixelPoint b = TurnedPoint(cx, cy, x2, y2, angle);
            if (Fits(*pic, a.x, a.y) && Fits(*pic, b.x, b.y))
                pic->RotatedShape(cx, cy, x1, y1, x2, y2, angle, lineColour, -1);
        };
        if (fillColour >= 0) {
            const PixelPoint a = TurnedPoint(cx, cy, -w, 0, angle);
            const PixelPoint b = TurnedPoint(cx, cy, w, l, angle);
            if (Fits(*pic, a.x, a.y) && Fits(*pic, b.x, b.y))
                pic->RotatedShape(cx, cy, -w, 0, w, l, angle, lineColour, fillColour);
            continue;
        }
        if (f.X > f.Z) {
            line(w, f.Z, w, f.X);
            // Y equals w while the fin's corner lies inside the case, so sides and tip join into
            // one outline. Otherwise the case cuts the sides at X, and the shorter tip is drawn
            // below.
            if (w == f.Y) {
                line(w, f.X, -w, f.X);
                line(-w, f.X, -w, f.Z);
            } else {
                line(-w, f.Z, -w, f.X);
            }
        }
        // Also reached when no side is left: four very wide fins with l = 50 are cut to w = 50,
        // and their tips alone form a square port. Y is 0 once the tip has reached the case.
        if (f.Y > 0)
            line(f.Y, l, -f.Y, l);
    }
    return 0;
}

void DrawGrainViews(BurnCanvas &cross, BurnCanvas &along, double depth, int32_t graphBack) {
    cross.Cls();
    along.Cls();
    const double W = cross.Width(), H = cross.Height();
    if (!(W >= 15) || !(H >= 15))
        return;
    // Leaves a margin of one pixel: a 201 by 161 picture gives R = 79.
    const double R = std::floor(std::min(W, H) / 2) - 1;
    // Flipping one bit per channel moves each by 64, up or down, so the propellant always differs
    // from the base colour.
    const int32_t propellant = BurnBaseColour(graphBack) ^ 0x404040;
    const Grain g{BurnMotor, depth};
    SkipOnError([&] { DrawCrossSection(cross, g, R, propellant); });
    SkipOnError([&] { DrawLongitudinal(along, g, R, propellant); });
}

} // namespace tarvo
