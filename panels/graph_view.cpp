/*
 * Decides which data the Graph panel works on and moves its cursor and visible range. A key
 * becomes an amount and mode in GraphKeyMove, and StepGraphView applies such a pair to a
 * GraphViewState in two stages: ApplyMode changes the values freely, then the clamps bring them
 * back into range. Handlers can therefore ask for steps far beyond the data.
 */
#include "panels/graph_view.h"

#include "state/paths.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

int32_t GraphTrackCount() {
    return std::clamp<int32_t>(TrackCount, 0, int32_t(LoadedTrack.size()));
}

// The count is tested first because it guards the read of LoadedTrack[0].
bool GraphTrackData() {
    return GraphTrackCount() >= 1 && SimTime == 0 && LoadedTrack[0].Time != 0;
}

bool GraphTrackView() { return GraphTrackData() && (BalloonTrajectory != 0 || TrackIndex > 0); }

namespace {

// The legend row under y toggles its line: bit 2^row in the flight view, 2^row x 256 in the
// track view; a bit beyond the word changes nothing.
void ToggleRow(GraphViewState &v, const GraphInput &in) {
    // Written as a negation so that a NaN height is refused along with zero and negative ones.
    if (!(in.lineHeight > 0))
        return;
    const double row = std::floor(in.y / in.lineHeight);
    const int32_t shift = in.track ? 8 : 0;
    // Tested while row is still a double, before the cast and the shift, which are undefined for
    // values out of range. For example, y 35 with height 16 is row 2: bit 2 in the flight view,
    // bit 10 in the track view.
    if (!(row >= 0) || row + shift > 31)
        return;
    v.lines = int32_t(uint32_t(v.lines) ^ (1u << (int32_t(row) + shift)));
}

void ApplyMode(GraphViewState &v, const GraphInput &in, int64_t &c, int64_t &o) {
    switch (in.mode) {
    case -5:
        c += in.amount, o += in.amount;
        break;
    case -2: {
        // Column under the mouse plus the first item shown: x 150, legend 100 and offset 1000 give
        // item 1050. The limit of 1e12 keeps the cast to int64_t defined, and the max holds the
        // cursor at the first column when the mouse is over the legend, so the view does not
        // scroll.
        const double at = std::nearbyint(in.x + double(o) - in.legendWidth);
        c = std::isfinite(at) ? int64_t(std::clamp(at, -1e12, 1e12)) : o;
        c = std::max(c, o);
        break;
    }
    case -1:
        c = in.amount;
        break;
    case 0:
        c += in.amount;
        break;
    case -3:
    case -4:
        // On the chart only a double click acts, resetting the scale; on the legend a press and a
        // double click both toggle the row.
        if (in.x >= in.legendWidth) {
            if (in.mode == -4)
                v.scale = 1;
        } else {
            ToggleRow(v, in);
        }
        break;
    default:
        break;
    }
}

} // namespace

void StepGraphView(GraphViewState &v, const GraphInput &in) {
    // Worked in 64 bits, since adding the End key's step to a large cursor could overflow 32.
    int64_t c = v.cursor, o = v.offset;
    const int64_t n = v.count;
    int64_t w = v.width;
    ApplyMode(v, in, c, o);
    // Upper limits come before lower ones, so an empty record or one shorter than the chart ends
    // at 0 and not below it.
    if (n - w < o)
        o = n - w;
    if (o < 0)
        o = 0;
    if (c > n - 1)
        c = n - 1;
    if (c < 0)
        c = 0;
    // The view follows the cursor by the least distance. With 500 items, width 200 and offset 50,
    // a cursor moved to 400 sets the offset to 201, which puts it in the last column.
    if (c > o + w - 1)
        o = c - w + 1;
    if (c < o)
        o = c;
    if (v.scale > 1000)
        v.scale = 1000;
    if (!(v.scale > 0.1)) // also a NaN from a damaged settings file
        v.scale = 0.1;
    // The width is input and output: 50 items in a chart of 200 columns leave 50.
    if (n - o < w)
        w = n - o;
    v.cursor = int32_t(c), v.offset = int32_t(o), v.width = int32_t(std::max<int64_t>(w, 0));
}

bool GraphRecording() { return RunState != 0 && SimTime < GraphPointsTime; }

bool GraphKeyMove(int keyCode, int shift, bool recording, GraphMove &move) {
    struct Row {
        int key;
        int32_t amount, modified, mode;
    };
    // End is a relative step larger than a record is expected to be and relies on StepGraphView to
    // stop at the last item; Home sets position 0 directly.
    static constexpr Row rows[] = {
        {1, -60, -3600, -5},  {2, 60, 3600, -5},   {37, -1, -60, 0},
        {39, 1, 60, 0},       {33, -60, -3600, 0}, {34, 60, 3600, 0},
        {36, 0, 0, -1},       {35, 1073741823, 1073741823, 0},
    };
    for (const Row &r : rows) {
        if (r.key != keyCode)
            continue;
        if (recording)
            return false;
        move = {(shift & 7) != 0 ? r.modified : r.amount, r.mode};
        return true;
    }
    return false;
}

std::string GraphRowTip(int32_t row, bool track) {
    static const std::array<const char *, 12> flight = {
        "Elapsed time since the start of the mission",
        "Speed relative to the planet center",
        "Speed relative to the atmosphere",
        "Altitude relative to the main level",
        "Total mass",
        "Gravity minus the centripetal acceleration",
        "Engine thrust",
        "Engine thrust acceleration",
        "Total acceleration",
        "Atmosphere drag deceleration",
        "Static temperature",
        "Number of ground stations available and number of airspaces detected",
    };
    static const std::array<const char *, 12> trackTips = {
        "Current time UTC",
        "Elapsed time since the launch",
        "Latitude coordinate of the current position",
        "Longitude coordinate of the current position",
        "Altitude relative to the main level",
        "Horizontal speed relative to the ground",
        "Vertical speed relative to the ground",
        "Air density",
        "Air pressure",
        "Air temperature",
        "Air relative humidity",
        "Cloud water mixing ratio",
    };
    // Row 11 of the flight view covers both counts, so twelve tips serve the thirteen flight
    // values.
    if (row < 0 || row > 11)
        return {};
    return (track ? trackTips : flight)[size_t(row)];
}

} // namespace tarvo
