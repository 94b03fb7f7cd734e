/*
 * Draws a grid of table values as a 3D surface with lines, axes, ticks and a cursor, and edits the
 * plot's style. DrawPlotPass compiles surface and lines into two display lists, so a change to
 * what they contain shows only after Lists has been dropped; axes, cursor and information text
 * stay outside them. A table value of 0 means "no data": it leaves gaps in the surface and lines,
 * and the cursor cannot land on it. Heights are table values times ValueScale, while MinValue,
 * MaxValue and the ticks are already scaled.
 */
#include "frame/plots.h"

#include "common/number_format.h"
#include "frame/aux_views.h"
#include "frame/info_box.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "render/body_textures.h"
#include "render/fonts.h"
#include "render/gl_record.h"
#include "render/labels.h"
#include "render/view_windows.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

void (*ScaleGraph3DHook)(PlotData &plot, ViewData &view) = nullptr;

namespace {

constexpr int32_t kSurfaceMapMask = 0xF0000;
constexpr int32_t kLineMapMask = 0xF00000;

void Begin(GLenum mode) {
    RecBegin(mode);
}
void Vertex(double x, double y, double z) {
    RecVertex(x, y, z);
}
void End() {
    RecEnd();
}

// A step of 0 or less would keep the grid loops from advancing, so it counts as 1.
int32_t Step(int32_t s) {
    return s > 0 ? s : 1;
}
bool Has(const PlotData &p, int32_t bit) {
    return (p.PlotStyle & bit) != 0;
}

// Needs a map of 1 or more, as 0 (Auto) has no fixed colour and would index -1. Maps above 6 share
// the last entry.
int32_t SurfaceColour(int32_t map) {
    const int32_t colours[] = {ColorGraph3DFaceBlue,   ColorGraph3DFaceRed,  ColorGraph3DFaceGreen,
                               ColorGraph3DFaceYellow, ColorGraph3DFaceGray, ColorGraph3DFaceWhite};
    return colours[std::min(map, 6) - 1];
}

int32_t LineColour(int32_t map) {
    const int32_t colours[] = {ColorGraph3DLineBlue, ColorGraph3DLineRed, ColorGraph3DLineGreen,
                               ColorGraph3DLineGray, ColorGraph3DLineBlack};
    return colours[std::min(map, 5) - 1];
}

double Scaled(const PlotData &p, int32_t x, int32_t y) {
    return p.At(x, y) * p.ValueScale;
}

// Rectangle outline over the data area at height z.
void Outline(const PlotData &p, double z) {
    Begin(GL_LINE_STRIP);
    Vertex(p.FirstColumn, p.FirstRow, z);
    Vertex(p.LastColumn, p.FirstRow, z);
    Vertex(p.LastColumn, p.LastRow, z);
    Vertex(p.FirstColumn, p.LastRow, z);
    Vertex(p.FirstColumn, p.FirstRow, z);
    End();
}

void Normal(const PlotData &p, int32_t x, int32_t y, bool shadows) {
    if (shadows)
        SetPlotNormal(p, x, y);
}

// Runs of non-zero values along one line of the grid. alongX: the line is row `fixed` and the
// points are columns; else column `fixed` with rows as points.
void LineRuns(const PlotData &p, bool alongX, int32_t fixed, bool projection) {
    const bool shadows = Has(p, PlotStyles::Shadows);
    const bool autoColour = LineMap(p.PlotStyle) == 0;
    const int32_t first = alongX ? p.FirstColumn : p.FirstRow;
    const int32_t last = alongX ? p.LastColumn : p.LastRow;
    const int32_t step = Step(alongX ? p.ColumnStep : p.RowStep);
    auto at = [&](int32_t i) { return alongX ? Scaled(p, i, fixed) : Scaled(p, fixed, i); };
    auto point = [&](int32_t i, double z) {
        if (alongX)
            Vertex(i, fixed, z);
        else
            Vertex(fixed, i, z);
    };
    auto sideNormal = [&](double sign) {
        if (shadows)
            glNormal3d(alongX ? sign : 0, alongX ? 0 : sign, 0);
    };
    // Projections draw a run as two uprights from the floor, one at each end, with their normals
    // pointing outward along the line.
    auto post = [&](int32_t i, double sign) {
        sideNormal(sign);
        Begin(GL_LINES);
        point(i, p.MinValue);
        point(i, at(i));
        End();
    };

    // -1 means that no run is open, so closeRun may be called at every gap and once more after the
    // loop. Values 0 3 4 0 5 at step 1 from index 0 give the runs 1 to 2 and 4 to 4.
    int32_t runStart = -1, runEnd = -1;
    auto closeRun = [&] {
        if (runStart < 0)
            return;
        if (projection) {
            post(runStart, -1);
            post(runEnd, 1);
        } else {
            End();
        }
        runStart = -1;
    };
    if (!projection && !autoColour)
        RecColourLong(LineColour(LineMap(p.PlotStyle)));
    for (int32_t i = first; i <= last; i += step) {
        const double v = at(i);
        if (v == 0) {
            closeRun();
            continue;
        }
        if (runStart < 0) {
            runStart = i;
            if (!projection)
                Begin(GL_LINE_STRIP);
        }
        runEnd = i;
        if (!projection) {
            if (alongX)
                Normal(p, i, fixed, shadows);
            else
                Normal(p, fixed, i, shadows);
            if (autoColour)
                SetPlotColor(p, v, 0.7);
            point(i, v);
        }
    }
    closeRun();
}

void LinesAlong(const PlotData &p, bool alongX) {
    const int32_t projectionBit = alongX ? PlotStyles::XProjection : PlotStyles::YProjection;
    const int32_t linesBit = alongX ? PlotStyles::XGraphLines : PlotStyles::YGraphLines;
    const int32_t first = alongX ? p.FirstRow : p.FirstColumn;
    const int32_t last = alongX ? p.LastRow : p.LastColumn;
    const int32_t step = Step(alongX ? p.RowStep : p.ColumnStep);
    const int32_t span = Step(alongX ? p.RowSpan : p.ColumnSpan);
    if (Has(p, projectionBit)) {
        RecColourLong(ColorGraph3DPlane);
        for (int32_t i = first; i <= last; i += step)
            LineRuns(p, alongX, i, true);
    }
    // Without the lines bit the step is the whole span, which leaves the two border lines: 0 and
    // 40 for a span of 40 starting at 0. A span of 0 becomes step 1 and gives the single line
    // there is.
    const int32_t lineStep = Has(p, linesBit) ? step : span;
    for (int32_t i = first; i <= last; i += lineStep)
        LineRuns(p, alongX, i, false);
}

// Height ticks from FirstTick by TickStep up to the first at or above the limit.
template <class F> double ForTicks(const PlotData &p, double limit, bool above, F f) {
    double tick = p.FirstTick;
    if (!(p.TickStep > 0))
        return tick;
    // Each tick is computed from its index, so rounding errors do not add up. With FirstTick 0,
    // TickStep 10 and limit 30, f gets 0 to 30, or 0 to 40 when above is set. The count is capped
    // in case a tiny step would take too long to reach the limit.
    for (int i = 0; i < 10000; ++i, tick = p.FirstTick + i * p.TickStep) {
        f(tick);
        if (above ? tick > limit : tick >= limit)
            break;
    }
    return tick;
}

// Grid indices count tenths of the axis unit: index 25 stands for 2.5.
std::string Tenth(int32_t index) {
    return NumberText(index / 10.0);
}
std::string RoundedText(double v) {
    return NumberText(std::floor(v + 0.5));
}

void Text(const std::string &text, double x, double y, double z, int32_t dx, int32_t dy,
          int32_t marker = 0) {
    DrawText3DFont(ModelGLFont, text, x, y, z, dx, dy, marker, 2);
}

void VerticalLine(double x, double y, double z0, double z1, int32_t colour) {
    RecColourLong(colour);
    Begin(GL_LINES);
    Vertex(x, y, z0);
    Vertex(x, y, z1);
    End();
}

// A legend square in overlay pixels: its colour at alpha 191 of 255, bordered.
void Swatch(int32_t x, int32_t y, int32_t side, const float rgb[3]) {
    auto byte = [](float c) {
        return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    // Red sits in the low byte and alpha in the top one; the arithmetic is unsigned because 191 <<
    // 24 does not fit a signed 32-bit integer.
    const uint32_t fill = byte(rgb[0]) | byte(rgb[1]) << 8 | byte(rgb[2]) << 16 | 191u << 24;
    DrawOverlayBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(side),
                   static_cast<float>(side), static_cast<int32_t>(fill), ColorInfoLineOuter);
}

} // namespace

// Growing may move the plots, so do not keep a reference from an earlier call across this one.
PlotData &PlotOf(const ViewData &view) {
    if (Graph3DPlots.size() <= view.Index)
        Graph3DPlots.resize(view.Index + 1);
    return Graph3DPlots[view.Index];
}

// A single row or column still counts as data; it gets lines but no surface, since a quad needs
// two of each.
bool PlotHasData(const PlotData &p) {
    if (p.FirstColumn == 0 && p.LastColumn == 0 && p.FirstRow == 0 && p.LastRow == 0)
        return false;
    return !(p.FirstColumn == p.LastColumn && p.FirstRow == p.LastRow);
}

// The style changes before the scaler runs, because the hook receives the plot with its new bits.
// With bits 0 and mode 1 the style stays, but rescaling, dropping the lists and redrawing still
// happen as asked.
void SetGraph3DStyle(ViewData &view, int32_t bits, int32_t mode, bool dropLists, bool rescale) {
    PlotData &plot = PlotOf(view);
    if (bits != 0) {
        plot.PlotStyle = ApplyBits(plot.PlotStyle, bits, mode);
    } else if (mode == -1 || mode == 0) {
        view.Ortho = 255;
        plot.PlotStyle = mode == -1 ? PlotStyles::DefaultStyle : PlotStyles::BasicStyle;
    }
    if (rescale && ScaleGraph3DHook)
        ScaleGraph3DHook(plot, view);
    if (dropLists)
        DeleteLists(plot.Lists, 2);
    ResizeView(view);
    DrawAuxView(view);
}

void SetGraph3DColors(ViewData &view, int32_t surfaceMap, int32_t lineMap) {
    PlotData &plot = PlotOf(view);
    // Masking with 15 keeps a large number out of the neighbouring bits: 18 becomes 2 and is
    // stored as 0x20000.
    if (surfaceMap >= 0)
        plot.PlotStyle = (plot.PlotStyle & ~kSurfaceMapMask) | (surfaceMap & 15) << 16;
    if (lineMap >= 0)
        plot.PlotStyle = (plot.PlotStyle & ~kLineMapMask) | (lineMap & 15) << 20;
    DeleteLists(plot.Lists, 2);
    DrawAuxView(view);
}

void MovePlotCursor(PlotData &plot, ViewData &view, int32_t dx, int32_t dy, bool relative) {
    int32_t column = dx, row = dy;
    if (relative) {
        column = plot.CursorColumn + dx * plot.ColumnStep;
        row = plot.CursorRow + dy * plot.RowStep;
    }
    // std::clamp requires an upper bound not below the lower one, hence the inner max.
    column = std::clamp(column, plot.FirstColumn, std::max(plot.FirstColumn, plot.LastColumn));
    row = std::clamp(row, plot.FirstRow, std::max(plot.FirstRow, plot.LastRow));
    if ((column == plot.CursorColumn && row == plot.CursorRow) || plot.At(column, row) == 0)
        return;
    plot.CursorColumn = column;
    plot.CursorRow = row;
    // CursorValue keeps the unscaled table value, and 0 in it means that there is no cursor. The
    // lists hold nothing of the cursor, so they stay valid.
    plot.CursorValue = plot.At(column, row);
    DrawAuxView(view);
}

// Picking is set only around this draw: DrawPlotPass sees it and calls PickPlotCursor while the
// view's matrices are in place. PickDistance starts huge so that the first point in reach is
// accepted.
void PickPlotPoint(int32_t x, int32_t y, ViewData &view) {
    if (!view.GLContext)
        return;
    MouseDownX = static_cast<float>(x);
    MouseDownY = static_cast<float>(view.Height - y - 1);
    PickDistance = 1e38f;
    Picking = -1;
    DrawAuxView(view);
    Picking = 0;
}

void ResetPlotLists() {
    for (PlotData &p : Graph3DPlots)
        DeleteLists(p.Lists, 2);
}

// Two plots must not own the same pair of lists, or dropping one plot's would take the other's
// too. The target therefore drops its own lists before the assignment overwrites their number, and
// ends with Lists 0, which makes its next pass compile new ones. Copying a plot onto itself just
// drops its lists.
void CopyPlot(const PlotData &source, PlotData &target) {
    DeleteLists(target.Lists, 2);
    if (&source != &target)
        target = source;
    target.Lists = 0;
}

void DrawPlotPass(PlotData &plot, const ViewData &view) {
    if (!PlotHasData(plot)) {
        DeleteLists(plot.Lists, 2);
        return;
    }
    if (Picking)
        PickPlotCursor(plot);
    // Lists is the first of two consecutive names, surface then lines, and 0 means not compiled.
    // GL_COMPILE only records, so the drawing happens in the glCallList calls below.
    if (plot.Lists == 0) {
        plot.Lists = static_cast<int32_t>(glGenLists(2));
        glNewList(static_cast<GLuint>(plot.Lists), GL_COMPILE);
        DrawPlotSurface(plot);
        glEndList();
        glNewList(static_cast<GLuint>(plot.Lists + 1), GL_COMPILE);
        DrawPlotLines(plot);
        glEndList();
    }
    if (Has(plot, PlotStyles::SolidGraph)) {
        // Pushed away from the eye so that the lines on the surface stay in front of it.
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glPushMatrix();
        glLoadIdentity();
        // Loading the identity first makes this a shift along the eye's axis whatever the plot's
        // rotation. It grows with the distance and shrinks with the window: Distance 1000 and Side
        // 720 give 1000 / 500 * 360 / 720 = 1.
        glTranslated(0, 0, -view.Distance / 500 * 360 / std::max(view.Side, 1));
        glMultMatrixd(m);
        glCallList(static_cast<GLuint>(plot.Lists));
        glPopMatrix();
    } else {
        glCallList(static_cast<GLuint>(plot.Lists));
    }
    // Must follow the surface list: that one leaves the depth test, and lighting when shaded,
    // switched on for a solid plot, and the line list uses them and switches them off at its end.
    glCallList(static_cast<GLuint>(plot.Lists + 1));
}

void DrawPlotSurface(const PlotData &p) {
    if (Has(p, PlotStyles::Wireframe))
        return;
    const bool solid = Has(p, PlotStyles::SolidGraph);
    const bool shadows = Has(p, PlotStyles::Shadows);
    glDisable(GL_CULL_FACE);
    if (solid) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (solid && shadows) {
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
    } else {
        glDisable(GL_LIGHTING);
    }
    const int32_t map = SurfaceMap(p.PlotStyle);
    if (map != 0)
        RecColourLong(SurfaceColour(map));
    const int32_t rowStep = Step(p.RowStep), columnStep = Step(p.ColumnStep);
    // GL takes the current normal and colour at the moment of the vertex, so both are set before
    // it.
    auto vertex = [&](int32_t x, int32_t y, double z) {
        if (shadows)
            SetPlotNormal(p, x, y);
        if (map == 0)
            SetPlotColor(p, z, 1);
        Vertex(x, y, z);
    };
    // Each strip spans rows y and y + rowStep, and a 0 in either row ends it until both have
    // values again. A remainder shorter than a step gets no strip: rows 0 to 25 at step 10 give
    // the strips 0-10 and 10-20.
    for (int32_t y = p.FirstRow; y + rowStep <= p.LastRow; y += rowStep) {
        bool open = false;
        for (int32_t x = p.FirstColumn; x <= p.LastColumn; x += columnStep) {
            const double nearZ = Scaled(p, x, y), farZ = Scaled(p, x, y + rowStep);
            if (nearZ != 0 && farZ != 0) {
                if (!open)
                    Begin(GL_QUAD_STRIP);
                open = true;
                vertex(x, y + rowStep, farZ);
                vertex(x, y, nearZ);
            } else if (open) {
                End();
                open = false;
            }
        }
        if (open)
            End();
    }
    if (solid)
        glDepthMask(GL_FALSE);
}

void DrawPlotLines(const PlotData &p) {
    if (Has(p, PlotStyles::ShowZScale | PlotStyles::XProjection | PlotStyles::YProjection)) {
        RecColourLong(ColorGraph3DPlane);
        Outline(p, p.MinValue);
        if (Has(p, PlotStyles::ShowZScale)) {
            // The corner posts end at the last tick drawn, so they meet the topmost outline even
            // when it lies above MaxValue.
            const double top = ForTicks(p, p.MaxValue, false, [&](double t) { Outline(p, t); });
            const int32_t xs[] = {p.FirstColumn, p.LastColumn, p.LastColumn, p.FirstColumn};
            const int32_t ys[] = {p.FirstRow, p.FirstRow, p.LastRow, p.LastRow};
            Begin(GL_LINES);
            for (int i = 0; i < 4; ++i) {
                Vertex(xs[i], ys[i], p.MinValue);
                Vertex(xs[i], ys[i], top);
            }
            End();
        }
    }
    LinesAlong(p, true);
    LinesAlong(p, false);
    if (Has(p, PlotStyles::SolidGraph))
        glDisable(GL_DEPTH_TEST);
    if (Has(p, PlotStyles::Shadows))
        glDisable(GL_LIGHTING);
}

void PlotRampColour(const PlotData &p, double v, double b, float rgb[3]) {
    const float a = static_cast<float>((v - p.FirstTick) / p.TickStep);
    const float n = std::floor(a);
    const double top = std::floor((p.MaxValue - p.FirstTick) / p.TickStep);
    // Bands are counted down from the top tick, so the highest values get the same colours
    // whatever the number of ticks. With FirstTick 0, TickStep 10, MaxValue 57 and v 33: n is 3,
    // top 5, c 3, f 0.3, which gives red 1, green 0.25, blue 0.475 before brightness.
    const double c = n + 5 - top;
    int band = 0;
    float f = 0;
    // Negated so that a NaN, as from 0 / 0 with a TickStep of 0, also lands in band 0 instead of
    // reaching the cast to int.
    if (!(c >= 0)) {
        band = 0, f = 0;
    } else if (c >= 7) {
        band = 6, f = 1;
    } else {
        band = static_cast<int>(c);
        f = a - n;
    }
    float r = 1, g = 1, bl = 1;
    // Every band starts with the colour the one below it ends with (0.5, 0.88, 0.5 between bands 0
    // and 1), so an end value has to be changed in both. Band 6 stays white.
    switch (band) {
    case 0:
        r = bl = 0.88f - 0.38f * f, g = 0.88f;
        break;
    case 1:
        r = 0.5f + 0.38f * f, g = 0.88f, bl = 0.5f;
        break;
    case 2:
        r = 0.88f + 0.12f * f, g = 0.88f - 0.63f * f, bl = 0.5f - 0.25f * f;
        break;
    case 3:
        r = 1, g = 0.25f, bl = 0.25f + 0.75f * f;
        break;
    case 4:
        r = 1 - 0.75f * f, g = 0.25f, bl = 1;
        break;
    case 5:
        r = g = 0.25f + 0.75f * f, bl = 1;
        break;
    default:
        break;
    }
    rgb[0] = static_cast<float>(r * b);
    rgb[1] = static_cast<float>(g * b);
    rgb[2] = static_cast<float>(bl * b);
}

void SetPlotColor(const PlotData &p, double v, double b) {
    float rgb[3];
    PlotRampColour(p, v, b, rgb);
    RecColour(rgb[0], rgb[1], rgb[2], 1);
}

void SetPlotNormal(const PlotData &p, int32_t x, int32_t y) {
    const int32_t cs = Step(p.ColumnStep), rs = Step(p.RowStep);
    const double own = p.At(x, y);
    // A neighbour without data takes the point's own value, so the edge of a hole does not look
    // like a cliff.
    auto value = [&](int32_t cx, int32_t cy) {
        const double v = p.At(cx, cy);
        return v != 0 ? v : own;
    };
    // The inner division is an integer count of steps: 2 inside the grid, 1 at a border, where the
    // point itself replaces the neighbour outside. With ValueScale 1, step 10 and neighbours 4 and
    // 8 the slope is 4 / 10 / 2 * 10 = 2; the 10 turns index units into axis units.
    auto slope = [&](int32_t lo, int32_t hi, int32_t step, double vlo, double vhi, int32_t at) {
        if (lo == at && hi == at)
            return 0.0;
        return p.ValueScale * (vhi - vlo) / step / ((hi - lo) / step) * 10;
    };
    const int32_t xl = std::max(x - cs, p.FirstColumn), xr = std::min(x + cs, p.LastColumn);
    const int32_t yl = std::max(y - rs, p.FirstRow), yr = std::min(y + rs, p.LastRow);
    const double nx = slope(xl, xr, cs, value(xl, y), value(xr, y), x);
    const double ny = slope(yl, yr, rs, value(x, yl), value(x, yr), y);
    glNormal3d(nx, ny, 1);
}

void DrawPlotAxes(const PlotData &p) {
    const double floorZ = p.MinValue;
    if (Has(p, PlotStyles::ShowAxes)) {
        RecColourLong(ColorGraph3DAxes);
        if (p.ColumnSpan != 0) {
            Begin(GL_LINES);
            Vertex(p.FirstColumn, p.FirstRow, floorZ);
            Vertex(p.FirstColumn + 1.15 * p.ColumnSpan, p.FirstRow, floorZ);
            End();
            Text(p.ColumnTitle, p.FirstColumn + 1.21 * p.ColumnSpan, p.FirstRow, floorZ, -5, -3);
        }
        if (p.RowSpan != 0) {
            Begin(GL_LINES);
            Vertex(p.FirstColumn, p.FirstRow, floorZ);
            Vertex(p.FirstColumn, p.FirstRow + 1.15 * p.RowSpan, floorZ);
            End();
            Text(p.RowTitle, p.FirstColumn, p.FirstRow + 1.21 * p.RowSpan, floorZ, -5, -3);
        }
        if (Has(p, PlotStyles::ShowZAxis)) {
            Begin(GL_LINES);
            Vertex(p.FirstColumn, p.FirstRow, floorZ);
            Vertex(p.FirstColumn, p.FirstRow, floorZ + 1.15 * p.ValueSpan);
            End();
            Text(p.ValueTitle, p.FirstColumn, p.FirstRow, floorZ + 1.21 * p.ValueSpan, -5, -3);
        }
    }
    if (Has(p, PlotStyles::ShowRanges)) {
        RecColourLong(ColorGraph3DAxes);
        const double below = p.FirstRow - 0.1 * p.RowSpan;
        const double beside = p.FirstColumn - 0.1 * p.ColumnSpan;
        Text(Tenth(p.FirstColumn), p.FirstColumn, below, floorZ, -8, 0);
        Text(Tenth(p.LastColumn), p.LastColumn, below, floorZ, -8, 0);
        Text(Tenth(p.FirstRow), beside, p.FirstRow, floorZ, -8, 0);
        Text(Tenth(p.LastRow), beside, p.LastRow, floorZ, -8, 0);
        if (Has(p, PlotStyles::ShowZScale) && p.ValueScale != 0)
            ForTicks(p, p.MaxValue, true, [&](double t) {
                // Ticks are scaled heights; dividing returns them to table units, so t 50 at
                // ValueScale 5 is labelled 10.
                Text(RoundedText(t / p.ValueScale), p.FirstColumn, p.FirstRow, t, 3, 0);
            });
    }
    if (Has(p, PlotStyles::MaxValue) && p.ValueScale != 0) {
        VerticalLine(p.PeakColumn, p.PeakRow, floorZ, floorZ + p.ValueSpan, ColorGraph3DMaximum);
        Text(FormatNumber(p.MaxValue / p.ValueScale, "0.00"), p.PeakColumn, p.PeakRow,
             floorZ + p.ValueSpan, 7, -3, SmallRedDotMarker);
    }
    if (p.CursorValue != 0) {
        const double top = p.CursorValue * p.ValueScale;
        VerticalLine(p.CursorColumn, p.CursorRow, floorZ, top, ColorGraph3DSelected);
        Text(FormatNumber(p.CursorValue, "0.00"), p.CursorColumn, p.CursorRow, top, 7, -3,
             SmallGreenDotMarker);
    }
}

std::string PlotInfoText(const PlotData &p) {
    const std::string sep = "\x08\x0D\x08";
    const double vs = p.ValueScale != 0 ? p.ValueScale : 1;
    const bool rows = p.RowSpan != 0;
    const bool cursor = p.CursorValue != 0;
    // Without a cursor the "at" line gives the place of the peak instead.
    const int32_t column = cursor ? p.CursorColumn : p.PeakColumn;
    const int32_t row = cursor ? p.CursorRow : p.PeakRow;
    // A name without a dot is kept whole, because find then returns npos and substr takes
    // everything.
    std::string text = "Propellant:  " + p.TableName.substr(0, p.TableName.find('.'));
    text += sep + p.ValueTitle + ":  " + FormatNumber(p.MinValue / vs, "0.00") + " to " +
            FormatNumber(p.MaxValue / vs, "0.00");
    text += sep + "at:  " + (rows ? p.RowTitle + "=" + Tenth(row) + ", " : "") + p.ColumnTitle +
            "=" + Tenth(column);
    text += sep + p.ColumnTitle + ":  " + Tenth(p.FirstColumn) + " to " + Tenth(p.LastColumn);
    if (rows)
        text += sep + p.RowTitle + ":  " + Tenth(p.FirstRow) + " to " + Tenth(p.LastRow);
    return text;
}

void DrawPlotInfo(const PlotData &p, const ViewData &view) {
    if (!Has(p, PlotStyles::Information))
        return;
    // The legend explains the automatic ramp, so it is left out when surface and lines both have
    // fixed colours.
    if ((SurfaceMap(p.PlotStyle) == 0 || LineMap(p.PlotStyle) == 0) && p.TickStep > 0 &&
        p.ValueScale != 0) {
        glDisable(GL_CULL_FACE);
        const int32_t h = std::max(MainGLFont.LineHeight, 1);
        const int32_t w = TextWidthGL("   ", MainGLFont);
        const int32_t side = 3 * h / 2;
        const int32_t x = view.Width - side - 10;
        // Starts at the first tick above MaxValue. With FirstTick 0, TickStep 10 and MaxValue 57
        // that is 60, and the seven boxes run from 60 down to 0, one for each band of the ramp. A
        // negative rounded value ends the column early.
        double tick =
            p.FirstTick + (std::floor((p.MaxValue - p.FirstTick) / p.TickStep) + 1) * p.TickStep;
        for (int i = 0; i < 7; ++i, tick -= p.TickStep) {
            const double value = std::floor(tick / p.ValueScale + 0.5);
            if (value < 0)
                break;
            const int32_t y = 10 + i * side;
            float rgb[3];
            PlotRampColour(p, tick, 1, rgb);
            Swatch(x, y, side, rgb);
            DrawOverlayTextFont(ModelGLFont, nullptr, NumberText(value), x - w,
                                y + (side + h) / 2 / 6, -1, true);
        }
    }
    DrawOverlayTextFont(ModelGLFont, nullptr, PlotInfoText(p), 10, 10, 0, true);
}

// Lets GL project each point: glRasterPos3d applies the current matrices and the window position
// is read back, so this must run inside the view's camera. The cursor is cleared first, which
// means that a click near no point removes it.
void PickPlotCursor(PlotData &p) {
    p.CursorColumn = -1;
    p.CursorRow = -1;
    p.CursorValue = 0;
    const int32_t rs = Step(p.RowStep), cs = Step(p.ColumnStep);
    for (int32_t y = p.FirstRow; y <= p.LastRow; y += rs)
        for (int32_t x = p.FirstColumn; x <= p.LastColumn; x += cs) {
            const double v = p.At(x, y);
            if (v == 0)
                continue;
            glRasterPos3d(x, y, v * p.ValueScale);
            GLint valid = 0;
            glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
            if (!valid)
                continue;
            GLfloat pos[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
            const double dx = pos[0] - MouseDownX, dy = pos[1] - MouseDownY;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The reach is a square, so 14 by 14 pixels still counts although the distance is
            // about 19.8. On equal distances the point visited later wins.
            if (dx > -15 && dx < 15 && dy > -15 && dy < 15 && d <= PickDistance) {
                p.CursorColumn = x;
                p.CursorRow = y;
                p.CursorValue = v;
                PickDistance = static_cast<float>(d);
            }
        }
}

} // namespace tarvo
