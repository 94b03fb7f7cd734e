/*
 * Paints the burn graph or a nozzle sweep graph from the results of the last run. DrawBurnGraph
 * first measures the plot area, scales both axes and picks the plotted field into a Frame, then
 * moves the cursor and lays the picture down back to front: bands, grid, labels, axes, reference
 * lines, curves and cursor line. The Painter drops what would land far outside the picture. The
 * choice of graph and the cursor row live in globals, so they last from one call to the next. A
 * burn graph without samples leaves only the cleared picture.
 */
#include "motors/burn_graph.h"

#include "common/errors.h"
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/value_helpers.h"
#include "motors/burn_formats.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "motors/nozzle_sweeps.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvo {

int32_t BurnGraphMode = 2;

namespace {

constexpr double X0 = 4;
constexpr double Lbf = 4.4482216152605, Atm = 101325, Psi = 6894.757293168361, Inch = 0.0254;

// XOR masks over the base colour.
constexpr int32_t MinorGrid = 0x404040, MajorGrid = 0x808080, AxisMask = 0xC0C0C0,
                  BurstMask = 0xC0C020, OverBurstBand = 0x0C1C2C, NoThrustBand = 0x303010,
                  CursorMask = 0x4080C0;

// What the shown graph plots: a sample field or a sweep row field, by BurnGraph.
struct Plotted {
    // SI units in one display unit: a value divided by it is the number shown, so 6894.757 Pa
    // reads as 1 psi.
    double divisor = 1;
    int32_t colour = 0, exitColour = 0;
    double range = 0;
    // Just one of the two readers is set, sample for a burn and row for a sweep. DrawCurves
    // chooses by Frame::sweep, so both must come from the same flag.
    double (*sample)(const BurnSample &) = nullptr;
    double (*row)(const SweepPoint &) = nullptr;
};

double ForceDivisor() { return EnglishUnits ? Lbf : 1; }
double PressureDivisor() { return AtmospherePressures ? Atm : EnglishUnits ? Psi : 1; }

// BurnGraph means different things in the two kinds of graph: 1 is pressure for a burn but Isp for
// a sweep, whose pressure is 3. YLabel repeats this mapping, so a change here needs the same
// change there.
Plotted WhatIsPlotted(bool sweep) {
    Plotted p;
    switch (BurnGraph) {
    case 1:
        if (sweep)
            p = {1, ColorBurnThroatIsp, ColorBurnExitIsp, SweepMaxIsp, nullptr,
                 [](const SweepPoint &s) { return s.Isp; }};
        else
            p = {PressureDivisor(), ColorBurnPressure, 0, BurnResults.MaxPressure,
                 [](const BurnSample &s) { return s.Pressure; }, nullptr};
        break;
    case 2:
        if (sweep)
            p = {ForceDivisor(), ColorBurnThroatThrust, ColorBurnExitThrust, SweepMaxThrust,
                 nullptr, [](const SweepPoint &s) { return s.MaxThrust; }};
        else
            p = {EnglishUnits ? Inch : 1, ColorBurnRate, 0, BurnResults.MaxBurnRate,
                 [](const BurnSample &s) { return s.BurnRate; }, nullptr};
        break;
    case 3:
        if (sweep)
            p = {PressureDivisor(), ColorBurnThroatPressure, ColorBurnExitPressure,
                 SweepMaxPressure, nullptr, [](const SweepPoint &s) { return s.MaxPressure; }};
        else
            p = {1, ColorBurnRatio, 0, BurnResults.MaxExpansionRatio,
                 [](const BurnSample &s) { return s.ExpansionRatio; }, nullptr};
        break;
    default:
        if (sweep)
            p = {ForceDivisor(), ColorBurnThroatClass, ColorBurnExitClass, SweepMaxImpulse,
                 nullptr, [](const SweepPoint &s) { return s.TotalImpulse; }};
        else
            p = {ForceDivisor(), ColorBurnThrust, 0, BurnResults.MaxThrust,
                 [](const BurnSample &s) { return s.Thrust; }, nullptr};
        break;
    }
    return p;
}

// The y label: number, a blank, the unit.
std::string YLabel(double v, bool sweep) {
    const bool pressure = BurnGraph == (sweep ? 3 : 1);
    if (pressure) {
        const char *unit = AtmospherePressures ? "atm" : EnglishUnits ? "psi" : "Pa";
        return (AtmospherePressures || EnglishUnits ? NumberText(v) : NumberTextPrefixed(v)) +
               " " + unit;
    }
    if (sweep && BurnGraph == 1)
        return NumberText(v) + " s";
    if (!sweep && BurnGraph == 2)
        return (EnglishUnits ? NumberText(v) : NumberTextPrefixed(v)) +
               (EnglishUnits ? " in" : " m");
    if (!sweep && BurnGraph == 3)
        return NumberText(v) + " ";
    return NumberTextPrefixed(v) + (EnglishUnits ? " lbf" : " N");
}

std::string XLabel(double v, bool sweep) {
    if (!sweep)
        return NumberTextPrefixedSmall(RoundToDigits(v, 3)) + "s";
    if (EnglishUnits)
        return NumberText(RoundToDigits(v, 3)) + "in";
    return NumberTextPrefixed(v) + "m";
}

// Everything a step draws must be a finite pixel not far outside the picture, or the step is
// left out (a division by zero or an overflow in the original skipped it).
class Painter {
public:
    explicit Painter(BurnCanvas &pic) : pic_(pic) {}
    // Allows one picture size beyond each edge: in a picture 400 wide, x may run from -400 to 800.
    // NaN and infinity fail. A line with one end outside is dropped whole, not clipped.
    bool Fits(double x, double y) const {
        const double w = pic_.Width(), h = pic_.Height();
        return std::isfinite(x) && std::isfinite(y) && x >= -w && x <= 2 * w && y >= -h &&
               y <= 2 * h;
    }
    void Line(double x1, double y1, double x2, double y2, int32_t colour) {
        if (Fits(x1, y1) && Fits(x2, y2))
            pic_.Line(x1, y1, x2, y2, colour);
    }
    void Band(double x1, double y1, double x2, double y2, int32_t colour) {
        if (Fits(x1, y1) && Fits(x2, y2))
            pic_.Box(x1, y1, x2, y2, colour, colour);
    }
    void Text(double x, double y, const std::string &text) {
        if (!Fits(x, y))
            return;
        pic_.SetCurrentX(x);
        pic_.SetCurrentY(y);
        pic_.Print(text, false);
    }
    BurnCanvas &pic_;
};

// Y0 is the pixel row of the x axis and the plot reaches up to Y0 - H, since pixel rows grow
// downwards. The two scales differ in unit: x.k is pixels per display unit, so a sweep diameter is
// divided by xDivisor first, while y.k ends up as pixels per SI unit and takes raw values.
struct Frame {
    double W = 0, H = 0, Y0 = 0, TH = 0;
    BurnAxis x, y;
    bool sweep = false;
    double xDivisor = 1;
    Plotted plotted;
};

const std::vector<SweepPoint> &SelectedSweep(int32_t &count) {
    count = BurnGraphMode == 1 ? ThroatSweepCount : ExitSweepCount;
    const std::vector<SweepPoint> &t = BurnGraphMode == 1 ? ThroatSweep : ExitSweep;
    count = std::min<int32_t>(count, static_cast<int32_t>(t.size()));
    return t;
}

double SweepX(const Frame &f, const SweepPoint &p) {
    return X0 + p.Diameter / f.xDivisor * f.x.k;
}

void MoveCursor(const Frame &f, int32_t mode, int32_t pos, bool relative) {
    if (mode == -3) {
        BurnCursor = -1;
        return;
    }
    if (mode != -4)
        return;
    int32_t n = BurnSampleCount, low = 0;
    const std::vector<SweepPoint> *rows = nullptr;
    if (f.sweep) {
        rows = &SelectedSweep(n);
        low = 1;
    }
    int64_t index;
    if (relative) {
        // Counted in 64 bits so a large pos cannot overflow. From a hidden cursor, +1 gives row 0
        // of a burn; in a sweep the clamp below lifts it to row 1.
        index = static_cast<int64_t>(BurnCursor < 0 ? -1 : BurnCursor) + pos;
    } else if (pos <= -2) {
        BurnCursor = -1;
        return;
    } else if (pos == -1) {
        index = n - 1;
    } else if (!f.sweep) {
        // Pixel column back to sample number: with 100 pixels per second and a step of 0.01 s,
        // column 104 gives (104 - 4) / 100 / 0.01 = 100. The clamp to 2e9 keeps the rounding
        // within 32 bits.
        const double at = (pos - X0) / f.x.k / BurnTimeStep;
        index = std::isfinite(at) ? RoundToLong(std::clamp(at, -1.0, 2e9)) : 0;
    } else {
        // Walks back from the last row to the first one found at or left of pos, which relies on
        // diameters that grow with the row number. With no rows, index ends at -1 and no row is
        // read.
        index = n;
        do
            --index;
        while (index > 0 && SweepX(f, (*rows)[static_cast<size_t>(index)]) > pos);
    }
    BurnCursor = static_cast<int32_t>(std::clamp<int64_t>(index, low, std::max(low, n - 1)));
    if (n <= low)
        BurnCursor = -1;
}

// The over-burst band, then the no-thrust band, scanned once per pixel column.
void DrawBands(Painter &p, const Frame &f, int32_t base) {
    const int32_t last = BurnSampleCount - 1;
    const double P0 = BurnMotor.ExternalPressure, burst = BurnMotor.BurstPressure;
    // Walks the columns and joins neighbouring ones where the condition holds into one box, from
    // opened up to the first column where it fails. The scan ends at the last sample, and a run
    // still open there is closed after the loop.
    const auto band = [&](auto holds, int32_t colour) {
        const int32_t columns = static_cast<int32_t>(f.W);
        int32_t opened = -1, c = 0;
        for (; c < columns; ++c) {
            const double at = c / f.x.k / BurnTimeStep;
            const int32_t j = std::isfinite(at) ? static_cast<int32_t>(std::min<double>(at, last))
                                                : last;
            const bool on = holds(BurnSamples[static_cast<size_t>(j)]);
            if (on && opened < 0)
                opened = c;
            else if (!on && opened >= 0) {
                p.Band(X0 + opened, f.Y0, X0 + c, f.Y0 - f.H, colour);
                opened = -1;
            }
            if (j >= last)
                break;
        }
        if (opened >= 0)
            p.Band(X0 + opened, f.Y0, X0 + c, f.Y0 - f.H, colour);
    };
    SkipOnError([&] {
        // BurstPressure counts above the outside pressure, so P0 is taken off the sample first.
        band([&](const BurnSample &s) { return s.Pressure - P0 > burst; }, base ^ OverBurstBand);
    });
    SkipOnError([&] { band([](const BurnSample &s) { return s.Thrust <= 0; }, base ^ NoThrustBand); });
}

// Both steps must be at least 1 pixel or the loops would not end; BurnAxisScale sets ok only then.
void DrawGrid(Painter &p, const Frame &f, int32_t xStep, int32_t yStep, int32_t colour) {
    for (double j = 0; j <= f.W; j += xStep)
        p.Line(X0 + j, f.Y0 - f.H, X0 + j, f.Y0, colour);
    for (double j = 0; j <= f.H; j += yStep)
        p.Line(X0, f.Y0 - j, X0 + f.W, f.Y0 - j, colour);
}

void DrawLabels(Painter &p, const Frame &f) {
    for (double j = 0; j <= f.W; j += f.x.majorPixels)
        SkipOnError([&] { p.Text(X0 + j, f.Y0, XLabel(j / f.x.k, f.sweep)); });
    const double half = std::floor(f.TH / 2);
    for (double j = f.y.majorPixels; j <= f.H; j += f.y.majorPixels)
        SkipOnError([&] {
            const double v = RoundToDigits(j / f.y.k / f.plotted.divisor, 3);
            p.Text(X0 + f.W, f.Y0 - j - half, YLabel(v, f.sweep));
        });
}

void DrawReferenceLines(Painter &p, const Frame &f, int32_t base) {
    const int32_t axis = base ^ AxisMask, burst = base ^ BurstMask;
    const auto across = [&](double v, int32_t colour) {
        const double y = f.Y0 - v * f.y.k;
        p.Line(X0, y, X0 + f.W, y, colour);
    };
    const auto upright = [&](double x) { p.Line(x, f.Y0, x, f.Y0 - f.H, axis); };
    // An absolute pressure, like the curve. With the 1e308 of an unset limit it lands far outside
    // and the Painter drops the line.
    const double burstLine = BurnMotor.BurstPressure + BurnMotor.ExternalPressure;
    p.pic_.SetDotted(true);
    if (f.sweep) {
        upright(X0 + BurnMotor.ThroatDiameter / f.xDivisor * f.x.k);
        upright(X0 + BurnMotor.ExitDiameter / f.xDivisor * f.x.k);
        if (BurnGraph == 3)
            across(burstLine, burst);
    } else {
        const BurnResultsRecord &r = BurnResults;
        switch (BurnGraph) {
        case 0:
            across(r.AverageThrust, axis);
            break;
        case 1:
            across(r.AveragePressure, axis);
            across(BurnMotor.ExternalPressure, axis);
            across(BurnMotor.BurnoutPressure, axis);
            across(burstLine, burst);
            break;
        case 2:
            across(r.AverageBurnRate, axis);
            break;
        default:
            across(r.AverageExpansionRatio, axis);
            break;
        }
        for (double t : {r.MaxThrustTime, r.BurnTime, r.ThrustTime})
            upright(X0 + t * f.x.k);
    }
    p.pic_.SetDotted(false);
}

void DrawCurves(Painter &p, const Frame &f) {
    p.pic_.SetLineWidth(2);
    if (!f.sweep) {
        const int32_t last = BurnSampleCount - 1, columns = static_cast<int32_t>(f.W);
        bool have = false;
        double px = 0, py = 0;
        for (int32_t c = 0; c < columns; ++c) {
            const double at = c / f.x.k / BurnTimeStep;
            // Truncates to the sample at or before the column, so of several samples sharing a
            // column one is shown, and a narrow peak between columns may not appear.
            const int32_t j =
                std::isfinite(at) ? static_cast<int32_t>(std::min<double>(at, last)) : last;
            const double x = X0 + c,
                         y = f.Y0 - f.plotted.sample(BurnSamples[static_cast<size_t>(j)]) * f.y.k;
            if (have)
                p.Line(px, py, x, y, f.plotted.colour);
            // After a point that does not fit, the curve breaks and starts anew, with no line
            // across the gap.
            have = p.Fits(x, y);
            px = x, py = y;
            if (j >= last)
                break;
        }
    } else {
        const auto sweep = [&](const std::vector<SweepPoint> &t, int32_t count, int32_t colour) {
            count = std::min<int32_t>(count, static_cast<int32_t>(t.size()));
            // Row 0 is passed over, as it is for the cursor: the first segment joins rows 1 and 2.
            for (int32_t i = 2; i < count; ++i) {
                const SweepPoint &a = t[static_cast<size_t>(i - 1)], &b = t[static_cast<size_t>(i)];
                p.Line(SweepX(f, a), f.Y0 - f.plotted.row(a) * f.y.k, SweepX(f, b),
                       f.Y0 - f.plotted.row(b) * f.y.k, colour);
            }
        };
        sweep(ThroatSweep, ThroatSweepCount, f.plotted.colour);
        sweep(ExitSweep, ExitSweepCount, f.plotted.exitColour);
    }
    p.pic_.SetLineWidth(1);
}

// depth comes in as the preview depth and is replaced only when a burn cursor is shown, by the
// regression of its sample; a sweep cursor leaves it.
void DrawCursor(Painter &p, const Frame &f, int32_t base, double &depth) {
    int32_t n = BurnSampleCount, low = 0;
    const std::vector<SweepPoint> *rows = nullptr;
    if (f.sweep) {
        rows = &SelectedSweep(n);
        low = 1;
    }
    if (BurnCursor < low || BurnCursor >= n) {
        BurnCursor = -1;
        return;
    }
    double x;
    std::string readout;
    if (f.sweep) {
        const SweepPoint &row = (*rows)[static_cast<size_t>(BurnCursor)];
        x = SweepX(f, row);
        SkipOnError([&] { readout = " " + FormatSize(row.Diameter, "0.00000", false) + " "; });
    } else {
        depth = BurnSamples[static_cast<size_t>(BurnCursor)].Regression;
        x = X0 + BurnCursor * BurnTimeStep * f.x.k;
        SkipOnError([&] { readout = " " + FormatTime(BurnCursor * BurnTimeStep) + " "; });
    }
    const double h = p.pic_.Height();
    p.Line(x, 0, x, h, base ^ CursorMask);
    if (!readout.empty() && p.Fits(x + 2, h))
        p.pic_.Label(readout, x + 2, h, -1, 0, 0, 0x4040C0, 0xE0E0FF, false);
}

} // namespace

bool BurnSweepShown() { return HasSweeps && BurnGraphMode > 0; }

// The masks are XORed over this, so the contrast holds either way: the 0x404040 of the minor grid
// stays dark grey on black and becomes 0xBFBFBF on white.
int32_t BurnBaseColour(int32_t background) {
    return Brightness(background) >= 128 ? 0xFFFFFF : 0;
}

// Worked case: 400 pixels over a range of 70 give m = 10 and r = 7, so minor is 5 and major 25.
// 400 / 70 * 5 = 28.57 is cut to 28, k is 5.6, and the steps are 28 and 140 pixels. The major step
// is five minor ones in each case, so their lines coincide.
BurnAxis BurnAxisScale(double length, double range) {
    BurnAxis a;
    if (!(range > 0) || !std::isfinite(range) || !std::isfinite(length))
        return a;
    const double m = std::pow(10.0, std::floor(std::log10(range))), r = range / m;
    if (r >= 5)
        a.minor = 0.5 * m, a.major = 2.5 * m;
    else if (r >= 2)
        a.minor = 0.2 * m, a.major = m;
    else
        a.minor = 0.1 * m, a.major = 0.5 * m;
    // Rounding down keeps the whole range inside the length. It gives 0 when a minor step would be
    // narrower than one pixel, and ok then stays false.
    a.k = std::floor(length / range * a.minor) / a.minor;
    if (!(a.k > 0) || !std::isfinite(a.k))
        return a;
    const double minorPx = a.minor * a.k, majorPx = a.major * a.k;
    if (!std::isfinite(majorPx) || majorPx > 2e9)
        return a;
    a.minorPixels = RoundToLong(minorPx);
    a.majorPixels = RoundToLong(majorPx);
    a.ok = a.minorPixels >= 1 && a.majorPixels >= 1;
    return a;
}

BurnGraphDrawn DrawBurnGraph(BurnCanvas &pic, int32_t mode, int32_t pos, bool relative) {
    BurnGraphDrawn out;
    pic.Cls();
    Frame f;
    f.sweep = BurnSweepShown();
    f.TH = pic.TextHeight("0");
    // Room on the right for the y labels, plus the left margin of 4. In height, one text line is
    // kept below for the x labels and half a line above for the topmost y label.
    f.W = pic.Width() - (pic.TextWidth(" 0.00MM") + 4);
    f.H = pic.Height() - f.TH - std::floor(f.TH / 2);
    f.Y0 = std::floor(f.TH / 2) + f.H;
    if (!(f.W >= 15) || !(f.H >= 15))
        return out;
    // The column scans index BurnSamples up to BurnSampleCount - 1 and divide by BurnTimeStep, so
    // both are settled here.
    if (!f.sweep && (BurnSampleCount <= 0 || !(BurnTimeStep > 0) ||
                     static_cast<int32_t>(BurnSamples.size()) < BurnSampleCount))
        return out;
    f.xDivisor = f.sweep && EnglishUnits ? Inch : 1;
    f.x = BurnAxisScale(f.W, 1.05 * (f.sweep ? SweepMaxDiameter / f.xDivisor
                                             : BurnResults.ThrustTime));
    f.plotted = WhatIsPlotted(f.sweep);
    // Five percent of headroom. A run whose maximum is 0 still gets an axis, one SI unit high.
    const double range = 1.05 * f.plotted.range;
    f.y = BurnAxisScale(f.H, (range > 0 ? range : 1) / f.plotted.divisor);
    if (!f.x.ok || !f.y.ok)
        return out;
    // The round steps had to be chosen in display units; from here on the y scale takes SI values
    // directly.
    f.y.k /= f.plotted.divisor;
    f.y.minor *= f.plotted.divisor;
    f.y.major *= f.plotted.divisor;

    MoveCursor(f, mode, pos, relative);
    const int32_t base = BurnBaseColour(pic.BackColor());
    Painter p(pic);
    if (!f.sweep)
        DrawBands(p, f, base);
    DrawGrid(p, f, f.x.minorPixels, f.y.minorPixels, base ^ MinorGrid);
    DrawGrid(p, f, f.x.majorPixels, f.y.majorPixels, base ^ MajorGrid);
    DrawLabels(p, f);
    const int32_t axis = base ^ AxisMask;
    p.Line(X0, f.Y0, X0, f.Y0 - f.H, axis);
    p.Line(X0, f.Y0, X0 + f.W, f.Y0, axis);
    DrawReferenceLines(p, f, base);
    DrawCurves(p, f);
    out.PreviewDepth = BurnMotor.WebThickness * BurnPreview;
    DrawCursor(p, f, base, out.PreviewDepth);
    out.drawn = true;
    return out;
}

} // namespace tarvo
