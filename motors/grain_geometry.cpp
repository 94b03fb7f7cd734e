#include "motors/grain_geometry.h"

#include "common/unit_constants.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kHalfPi = 1.5707963267949;

// asin with the fin-wider-than-core case read as a right angle.
double ArcSine(double x) {
    return x >= 1 ? kHalfPi : std::asin(x);
}

void Repair(GrainState &s) {
    if (s.CoreBottom <= s.HeadEnd)
        s.CoreBottom = s.HeadEnd;
    if (s.NozzleEnd <= s.CoreBottom)
        s.NozzleEnd = s.CoreBottom;
}

double CorePerimeter(const GrainShape &g) {
    return g.FinCount >= 1 ? StarGrainSection(g.FinCount, g.CoreDiameter, g.Diameter, g.FinDepth,
                                              g.FinWidth, true)
                           : units::kPi * g.CoreDiameter;
}

} // namespace

// Worked in one half-sector, from a fin's axis (x) to the bisector with the next fin (angle u).
StarFinShape StarFin(int32_t finCount, double h, double e, double l, double halfWidth) {
    StarFinShape f;
    const double u = units::kPi / finCount;
    double w = halfWidth;
    double o = std::atan(w / l); // polar angle of the fin corner (l, w)
    if (o >= u) {                // wider than its sector at the tip
        o = u;
        w = std::min(w, l * std::tan(u));
    }
    double X = l, Y = w; // where the fin side ends; how much of the tip is propellant
    if (std::sqrt(w * w + l * l) >= e) { // the corner is at or beyond the case
        if (o >= u) {
            X = e * std::cos(u);
            w = e * std::sin(u);
        } else {
            X = w < e ? std::sqrt(e * e - w * w) : 0;
        }
        Y = l < e ? std::sqrt(e * e - l * l) : 0;
    }
    double Z = w < h ? std::sqrt(h * h - w * w) : 0; // where the fin side starts
    double G = h > 0 ? u - ArcSine(w / h) : 0;       // core arc left exposed
    f.I = 0;
    if (h <= 0 || G <= 0) { // the fin sides of neighbouring fins meet on the bisector
        G = 0;
        f.I = w / std::sin(u);
        Z = w < f.I ? std::sqrt(f.I * f.I - w * w) : 0;
        f.CoreArc = false;
    }
    double K = X - Z; // exposed length of the fin side
    if (K <= 0) {
        K = 0;
        X = Z;
    }
    f.w = w, f.l = l, f.X = X, f.Y = Y, f.Z = Z, f.G = G, f.K = K;
    return f;
}

double StarGrainSection(int32_t finCount, double coreDiameter, double outerDiameter,
                        double finDepth, double finWidth, bool perimeter) {
    const double h = coreDiameter / 2, e = outerDiameter / 2;
    const double l = h + finDepth;
    if (l <= 0)
        return 0;
    const double halfWidth = finWidth / 2;
    const StarFinShape f = StarFin(finCount, h, e, l, halfWidth);
    const double w = f.w, X = f.X, Y = f.Y, Z = f.Z, G = f.G, K = f.K;
    // X = 0 only for a fin at least as wide as the case with one or two fins: its side lies
    // outside the case, and the ray to where it would end stands upright.
    const double alpha = X > 0 ? std::atan(w / X) : (w > 0 ? kHalfPi : 0);
    const double beta = std::atan(Y / l);
    if (perimeter) {
        double p = 2 * finCount * (Y + K + h * G);
        // A single fin starts at the centre: its back edge beyond the core burns too.
        if (finCount == 1 && halfWidth > h)
            p += 2 * (std::min(halfWidth, e) - h);
        return p;
    }
    double V = 2 * w * K + w * Z; // twice the half-sector's port area
    if (G > 0)
        V += h * h * G;
    if (X < l) { // the fin side reaches the case before the tip
        V += e * e * alpha - w * X;
        if (l < e)
            V += l * Y - e * e * beta;
    }
    return finCount * V;
}

double DiscArea(double diameter) {
    return units::kPi * diameter * diameter / 4;
}

double PortArea(int32_t finCount, double coreDiameter, double outerDiameter, double finDepth,
                double finWidth) {
    return finCount >= 1
               ? StarGrainSection(finCount, coreDiameter, outerDiameter, finDepth, finWidth, false)
               : DiscArea(coreDiameter);
}

GrainState NewGrainState(const GrainShape &shape) {
    GrainState s;
    s.HeadEnd = 0;
    s.CoreBottom = shape.SegmentLength - shape.CoreLength;
    s.NozzleEnd = shape.SegmentLength;
    s.OuterDiameter = shape.Diameter;
    s.CurrentCoreDiameter = shape.CoreDiameter;
    s.CurrentFinWidth = shape.FinWidth;
    s.FinDepth = shape.FinDepth;
    s.Regression = 0;
    Repair(s);
    return s;
}

double InitialPropellantVolume(const GrainShape &shape, const GrainState &state) {
    const double disc = DiscArea(shape.Diameter);
    const double annulus = disc - PortArea(shape.FinCount, shape.CoreDiameter, shape.Diameter,
                                           shape.FinDepth, shape.FinWidth);
    const double solid = state.CoreBottom - state.HeadEnd;
    const double cored = state.NozzleEnd - state.CoreBottom;
    return shape.SegmentCount * (disc * solid + annulus * cored);
}

double InitialBurnArea(const GrainShape &shape, const GrainState &state) {
    const double disc = DiscArea(shape.Diameter);
    const double port = PortArea(shape.FinCount, shape.CoreDiameter, shape.Diameter, shape.FinDepth,
                                 shape.FinWidth);
    const double solid = state.CoreBottom - state.HeadEnd;
    const double cored = state.NozzleEnd - state.CoreBottom;
    double area = 0;
    if (shape.Exposed >= 2) // a solid head part never burns at its face (refused beforehand)
        area += solid > 0 ? disc : disc - port;
    if (solid > 0)
        area += port; // the core bottom
    if (shape.Exposed >= 1)
        area += disc - port;
    area += CorePerimeter(shape) * cored;
    return shape.SegmentCount * area;
}

void AdvanceGrain(GrainState &state, const GrainShape &shape, double delta) {
    state.Regression += delta;
    state.CurrentCoreDiameter += 2 * delta;
    if (state.CurrentCoreDiameter >= state.OuterDiameter)
        state.CurrentCoreDiameter = state.OuterDiameter;
    if (shape.FinCount >= 1)
        state.CurrentFinWidth += 2 * delta;
    if (shape.Exposed >= 1)
        state.NozzleEnd -= delta;
    state.CoreBottom -= delta;
    if (shape.Exposed >= 2)
        state.HeadEnd += delta;
    Repair(state);
}

double GrainVolume(const GrainState &state, const GrainShape &shape, double propellantVolume) {
    const double disc = DiscArea(state.OuterDiameter);
    double volume = 0;
    if (state.CoreBottom > state.HeadEnd)
        volume += disc * (state.CoreBottom - state.HeadEnd);
    if (state.NozzleEnd > state.CoreBottom && state.CurrentCoreDiameter < state.OuterDiameter) {
        const double port = PortArea(shape.FinCount, state.CurrentCoreDiameter, state.OuterDiameter,
                                     state.FinDepth, state.CurrentFinWidth);
        volume += (disc - port) * (state.NozzleEnd - state.CoreBottom);
    }
    volume *= shape.SegmentCount;
    return volume <= propellantVolume * 1e-15 ? 0 : volume;
}

double DiscDiameter(double area) {
    return std::sqrt(4 * area / units::kPi);
}

} // namespace tarvo
