/*
 * Paints the Graph panel, a legend of the values at the cursor beside a chart with one column per
 * item, from the flight samples or the loaded track. PaintGraphPanel passes the caller's input
 * with a copy of the shared cursor, offset, scale and line settings through StepGraphView, stores
 * the result back and then draws from it. The charts draw from back to front, so grids lie under
 * the curves and the cursor line comes last. Draw style and width are canvas state, and each step
 * that changes them sets them back.
 */
#include "panels/graph_painter.h"

#include "common/errors.h"
#include "common/timespan_format.h"
#include "panels/graph_values.h"
#include "panels/graph_view.h"
#include "panels/panel_canvas.h"
#include "startup/named_colours.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tarvo {

// Supplies the canvas; while it is empty or gives null, UpdateGraphPanel does nothing and the
// input is dropped.
std::function<PanelCanvas *()> GraphCanvas;

namespace {

constexpr double kG = 9.80665;
constexpr int kSolid = 0, kDotted = 2;

// The chart's frame: columns x = left + i for i = 0 to width - 1 show item offset + i; bottom is
// the chart's bottom line.
struct Chart {
    double left = 0, bottom = 0;
    // cursor is an item index like offset, not a column; Cursor turns it into one.
    int32_t width = 0, offset = 0, cursor = 0;
};

struct LegendRow {
    std::optional<int32_t> bullet; // the quantity's colour
    const char *label;
    std::string value;
};

// Rows one text line apart from y = 2; values from print column 10 (cw a column's width), or a
// blank after a label that reaches past it, so every row stays on its own line.
void PaintLegend(PanelCanvas &c, const LegendRow *rows, size_t count, int32_t fore, double cw,
                 double h) {
    for (size_t r = 0; r < count; ++r) {
        const LegendRow &row = rows[r];
        c.SetCurrentX(0);
        c.SetCurrentY(2 + double(r) * h);
        if (row.bullet) {
            c.SetForeColor(*row.bullet);
            c.Print("\xE2\x80\xA2", false); // "•"
            c.SetForeColor(fore);
        }
        c.Print(row.label, false);
        c.SetCurrentX(std::max(9 * cw, c.CurrentX() + c.TextWidth(" ")));
        c.Print(row.value, false);
    }
}

void FlightLegend(PanelCanvas &c, const GraphSample &s, int32_t cursor, int32_t fore, double cw,
                  double h) {
    auto v = GraphFlightValues(s, cursor);
    // Two values share the last row, so 13 values fill 12 rows; the airspace part is shown while
    // detection is on.
    std::string links = v[11];
    if (AirspaceDetection)
        links += "  -  " + v[12];
    const LegendRow rows[] = {
        {{}, "  Time", v[0]},
        {{}, "  Speed", v[1]},
        {{}, "", v[2]},
        {{}, "  Altitude", v[3]},
        {{}, "  Mass", v[4]},
        {{}, "  Gravity", v[5]},
        {{}, "  Thrust ", v[6]},
        {ColorGraphThrust, "", v[7]},
        {ColorGraphAccel, " Accel ", v[8]},
        {ColorGraphDrag, " Drag ", v[9]},
        {ColorGraphTemp, " Temp ", v[10]},
        {ColorGraphLink, " Links", links},
    };
    PaintLegend(c, rows, std::size(rows), fore, cw, h);
}

void TrackLegend(PanelCanvas &c, const TrackPoint &p, double t0, int32_t fore, double cw,
                 double h) {
    auto v = GraphTrackValues(p, t0);
    const LegendRow rows[] = {
        {{}, "  Time", v[0]},
        {{}, "", v[1]},
        {{}, "  Lat", v[2]},
        {{}, "  Lon", v[3]},
        {ColorGraphAltitude, " Alt", v[4]},
        {ColorGraphSpeed, " Speed", v[5]},
        {{}, "", v[6]},
        {{}, "  Density", v[7]},
        {{}, "  Press", v[8]},
        {ColorGraphTemp, " Temp", v[9]},
        {ColorGraphHumidity, " RH", v[10]},
        {{}, "  Water", v[11]},
    };
    PaintLegend(c, rows, std::size(rows), fore, cw, h);
}

void VerticalAt(PanelCanvas &c, const Chart &ch, double x, int32_t colour) {
    c.Line(x, 2, x, 2 + ch.bottom - 1, colour);
}

void Label(PanelCanvas &c, double x, double y, const std::string &text) {
    c.SetCurrentX(x);
    c.SetCurrentY(y);
    c.Print(text, false);
}

// Horizontal lines every 5 G of the unscaled chart, from the bottom up.
void DataGrid(PanelCanvas &c, const Chart &ch, int32_t lines) {
    for (int32_t k = 0;; ++k) {
        // GraphScale is left out, so the lines stay put when the curves are scaled. They lie about
        // 49.03 units apart, and the labels count lines.
        const double y = ch.bottom - 5 * k * kG;
        if (y <= 0)
            break;
        c.Line(ch.left, y, ch.left + ch.width - 1, y, ColorGraphLine);
        if (lines & GraphLine::DataLabels)
            Label(c, ch.left, y, " " + std::to_string(k));
    }
}

// Dotted lines on the columns whose item is a multiple of 60, each with its label.
void TimeGrid(PanelCanvas &c, const Chart &ch, int32_t lines,
              const std::function<std::string(int32_t item)> &label) {
    const bool labels = lines & GraphLine::TimeLabels;
    c.SetDrawStyle(kDotted);
    // First column right of the left edge whose item is a multiple of 60: offset 130 gives column
    // 50, item 180. Offset 120 gives column 60, again item 180; item 120 in column 0 gets its
    // label after the loop, and the chart's left border serves as its line.
    for (int32_t i = 60 - ch.offset % 60; i < ch.width; i += 60) {
        c.Line(ch.left + i, ch.bottom, ch.left + i, 0, ColorGraphLine);
        if (labels)
            SkipOnError([&] { Label(c, ch.left + i + 2, 2, label(ch.offset + i)); });
    }
    c.SetDrawStyle(kSolid);
    if (labels && ch.offset % 60 == 0)
        SkipOnError([&] { Label(c, ch.left + 2, 2, label(ch.offset)); });
}

// A dot at column 0, then a polyline through the columns 1 to width - 1; an item without a
// value is left out and the line goes on from the last point drawn.
void DataLine(PanelCanvas &c, const Chart &ch, int32_t colour,
              const std::function<std::optional<double>(int32_t item)> &value) {
    std::optional<double> lastX, lastY;
    for (int32_t i = 0; i < std::max(ch.width, 1); ++i) {
        const std::optional<double> v = value(ch.offset + i);
        if (!v || !std::isfinite(*v))
            continue;
        // y grows downwards, so values are subtracted from bottom; a value of 49 at GraphScale 2
        // lies 98 above it.
        const double x = ch.left + i, y = ch.bottom - *v * GraphScale;
        if (i == 0)
            c.PSet(x, y, colour);
        else if (lastX)
            c.Line(*lastX, *lastY, x, y, colour);
        else
            c.PSet(x, y, colour);
        lastX = x, lastY = y;
    }
}

void Cursor(PanelCanvas &c, const Chart &ch) {
    if (ch.cursor >= ch.offset)
        VerticalAt(c, ch, ch.left + ch.cursor - ch.offset, kGraphCursorColour);
}

// Null outside the stored samples, which lets the callers ask for every column of a chart wider
// than the record.
const GraphSample *SampleAt(int32_t k) {
    return k >= 0 && size_t(k) < GraphSamples.size() ? &GraphSamples[size_t(k)] : nullptr;
}

void FlightChart(PanelCanvas &c, const Chart &ch, int32_t n) {
    const int32_t lines = GraphLines;
    if ((lines & GraphLine::Links) && (StationVisibility || AirspaceDetection)) {
        // Drawn before the grids and curves, which then lie on top, and kept off the two border
        // columns.
        for (int32_t i = 1; i <= ch.width - 2; ++i) {
            const GraphSample *s = SampleAt(ch.offset + i);
            if (!s)
                continue;
            // 0 stands for no line. Stations alone take the link colour, airspaces alone the
            // airspace colour, and both together a third.
            int32_t colour = 0;
            if (s->Stations != 0)
                colour = ColorGraphLink;
            if (s->Airspaces != 0)
                colour = colour != 0 ? ColorGraphLinkAirspace : ColorGraphAirspace;
            if (colour != 0)
                VerticalAt(c, ch, ch.left + i, colour);
        }
    }
    VerticalAt(c, ch, ch.left, ColorGraphLine);
    if ((lines & GraphLine::DataGrid) && n > 0)
        DataGrid(c, ch, lines);
    if ((lines & GraphLine::TimeGrid) && n > 0)
        TimeGrid(c, ch, lines, [](int32_t k) {
            return FormatDurationClock(k, false, true, false);
        });
    if (ch.width > 0)
        VerticalAt(c, ch, ch.left + ch.width - 1, ColorGraphLine);
    // The colour is held by address because the table is built once: a changed colour then shows
    // at the next paint.
    struct Quantity {
        int32_t bit;
        const int32_t *colour;
        std::optional<double> (*value)(const GraphSample &);
    };
    // The factors fit the curves to the grid. At GraphScale 1 its first line, 49.03 above the
    // bottom, stands for 10 G of acceleration or thrust per mass, 1 G of drag, or 1000 K: 98.0665
    // / 2, 9.80665 × 5 and 1000 / 200 × 9.80665 all give 49.03.
    static const Quantity quantities[] = {
        {GraphLine::Thrust, &ColorGraphThrust,
         [](const GraphSample &s) -> std::optional<double> {
             if (s.Mass == 0)
                 return std::nullopt;
             return s.Thrust / s.Mass / 2;
         }},
        {GraphLine::Acceleration, &ColorGraphAccel,
         [](const GraphSample &s) -> std::optional<double> { return s.Acceleration / 2; }},
        {GraphLine::Drag, &ColorGraphDrag,
         [](const GraphSample &s) -> std::optional<double> { return s.Drag * 5; }},
        {GraphLine::Temperature, &ColorGraphTemp,
         [](const GraphSample &s) -> std::optional<double> { return s.Temperature / 200 * kG; }},
    };
    c.SetDrawWidth(2);
    for (const Quantity &q : quantities)
        if (lines & q.bit)
            DataLine(c, ch, *q.colour, [&q](int32_t k) -> std::optional<double> {
                const GraphSample *s = SampleAt(k);
                return s ? q.value(*s) : std::nullopt;
            });
    c.SetDrawWidth(1);
    Cursor(c, ch);
}

void TrackChart(PanelCanvas &c, const Chart &ch, int32_t n) {
    const int32_t lines = GraphLines;
    const double t0 = LoadedTrack[0].Time;
    VerticalAt(c, ch, ch.left, ColorGraphLine);
    if ((lines & GraphLine::DataGrid) && n > 0)
        DataGrid(c, ch, lines);
    // Items here are points, not seconds, so the label takes the point's own time from the track's
    // start; a line beyond the last point gets an empty label.
    if ((lines & GraphLine::TimeGrid) && n > 0)
        TimeGrid(c, ch, lines, [n, t0](int32_t k) {
            return k < n ? FormatClock(LoadedTrack[size_t(k)].Time - t0, true) : std::string();
        });
    if (ch.width > 0)
        VerticalAt(c, ch, ch.left + ch.width - 1, ColorGraphLine);
    struct Quantity {
        int32_t bit;
        const int32_t *colour;
        double (*value)(const TrackPoint &);
    };
    // At GraphScale 1 an altitude of 10000 m plots at 50, 100 km/h (27.78 m/s) at 50, 100 K at
    // 49.03 and 100 % humidity at 50, so each lies near the first grid line.
    static const Quantity quantities[] = {
        {GraphLine::Altitude, &ColorGraphAltitude,
         [](const TrackPoint &p) { return p.Altitude / 200; }},
        {GraphLine::HorizontalSpeed, &ColorGraphSpeed,
         [](const TrackPoint &p) { return p.HorizontalSpeed / 0.277777777777778 / 2; }},
        {GraphLine::AirTemperature, &ColorGraphTemp,
         [](const TrackPoint &p) { return p.Temperature / 20 * kG; }},
        {GraphLine::Humidity, &ColorGraphHumidity,
         [](const TrackPoint &p) { return p.RelativeHumidity / 2; }},
    };
    c.SetDrawWidth(2);
    for (const Quantity &q : quantities)
        if (lines & q.bit)
            DataLine(c, ch, *q.colour, [&q, n](int32_t k) -> std::optional<double> {
                if (k < 0 || k >= n)
                    return std::nullopt;
                return q.value(LoadedTrack[size_t(k)]);
            });
    c.SetDrawWidth(1);
    Cursor(c, ch);
}

} // namespace

void PaintGraphPanel(PanelCanvas &c, int32_t amount, int32_t mode, double x, double y) {
    const bool track = GraphTrackView();
    if (!track) {
        // Idle calls stop once a paint has been made at or after GraphPointsTime. With
        // GraphPointsTime 300, a call at 299 paints, one at 301 paints and stores 301, and the
        // next without amount or mode returns since 301 >= 300. The test sits before Cls so the
        // picture stays. The track view is painted at each call.
        const bool complete = SimTime >= GraphPointsTime;
        if (complete && amount == 0 && mode == 0 && GraphPaintTime >= GraphPointsTime)
            return;
        GraphPaintTime = SimTime;
    }
    c.Cls();
    const int32_t fore = c.ForeColor();
    // The text position after Tab(2) gives one column's width, and after an empty printed line one
    // line's height; both measurements rely on Cls having put the position at the top left.
    c.Tab(2);
    const double column = c.CurrentX();
    const double left = 22 * column;
    c.Print("", true);
    const double lineHeight = c.CurrentY();

    GraphViewState view;
    view.count = track ? GraphTrackCount()
                       : std::min<int32_t>(GraphIndex, int32_t(GraphSamples.size()));
    view.width = int32_t(std::max(0.0, std::floor(c.Width() - left)));
    // Track and flight keep their own cursor and offset; scale and lines are shared, so a change
    // made in one view shows in the other.
    view.cursor = track ? TrackShown : GraphCursor;
    view.offset = track ? TrackGraphOffset : GraphOffset;
    view.scale = GraphScale;
    view.lines = GraphLines;
    StepGraphView(view, {amount, mode, x, y, left, lineHeight, track});
    (track ? TrackShown : GraphCursor) = view.cursor;
    (track ? TrackGraphOffset : GraphOffset) = view.offset;
    GraphScale = view.scale;
    GraphLines = view.lines;

    const Chart chart{left, c.Height() - 2, view.width, view.offset, view.cursor};
    if (track) {
        // StepGraphView must leave the cursor on a point of the track, as it is used here without
        // a check.
        TrackLegend(c, LoadedTrack[size_t(view.cursor)], LoadedTrack[0].Time, fore, column,
                    lineHeight);
        TrackChart(c, chart, view.count);
    } else {
        // Without a sample at the cursor the legend is left out, but the chart's frame is still
        // drawn.
        if (const GraphSample *s = SampleAt(view.cursor))
            FlightLegend(c, *s, view.cursor, fore, column, lineHeight);
        FlightChart(c, chart, view.count);
    }
}

void UpdateGraphPanel(int32_t amount, int32_t mode, double x, double y) {
    PanelCanvas *canvas = GraphCanvas ? GraphCanvas() : nullptr;
    if (canvas)
        PaintGraphPanel(*canvas, amount, mode, x, y);
}

} // namespace tarvo
