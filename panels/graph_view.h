// The Graph panel's two data sources and the step that moves its cursor and view: the flight
// record (GraphSamples, one sample per second) or the loaded track before the start.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// GraphLines bits.
namespace GraphLine {
constexpr int32_t TimeGrid = 1, DataGrid = 2, TimeLabels = 4, DataLabels = 8;
constexpr int32_t Thrust = 0x80, Acceleration = 0x100, Drag = 0x200, Temperature = 0x400;
constexpr int32_t Links = 0x800;
constexpr int32_t Altitude = 0x1000, HorizontalSpeed = 0x2000, AirTemperature = 0x20000;
constexpr int32_t Humidity = 0x40000;
} // namespace GraphLine

// The painter shows the track: a track is loaded, SimTime is exactly 0, its first point has a
// time, and the balloon trajectory option is on or a replay has started.
bool GraphTrackView();
// The tooltips, the drag and the exports work on the track: the same without the balloon
// option and the replay.
bool GraphTrackData();
// The points of the loaded track that can be read (TrackCount, bounded by the array).
int32_t GraphTrackCount();

// One view's position: count items, a chart width in columns, the cursor, the first column's
// item, the vertical scale and the line switches.
struct GraphViewState {
    int32_t count = 0, width = 0, cursor = 0, offset = 0;
    double scale = 1;
    int32_t lines = 0;
};

// A call of the painter: (amount, mode) as UpdateGraphPanel takes them, the mouse position for
// modes -2 to -4, the legend's width and line height, and which view the legend switches.
struct GraphInput {
    int32_t amount = 0, mode = 1;
    double x = 0, y = 0;
    double legendWidth = 0, lineHeight = 0;
    bool track = false;
};

// Applies the mode (-5 scroll view and cursor, -2 cursor under x, -1 cursor to amount, 0 cursor
// by amount, -3 press and -4 double click on the legend or chart, others nothing), then clamps
// offset, cursor and scale (0.1 to 1000) and cuts the width to the items shown.
void StepGraphView(GraphViewState &view, const GraphInput &input);

// The flight records: the run state is not stopped and SimTime is below the record's length.
// The keys and drags that move the flight view do nothing then.
bool GraphRecording();

// What a key of the panel's own does to the view (a call of the painter), by the table of the
// keys: the wheel codes 1 and 2, the arrows Left and Right, Page Up and Down, Home and End; a
// held modifier (shift & 7) takes the larger step. False for other keys and, while recording,
// for these.
struct GraphMove {
    int32_t amount = 0, mode = 0;
};
bool GraphKeyMove(int keyCode, int shift, bool recording, GraphMove &move);

// The tooltip of a legend row (0 to 11) of the flight or the track view; "" for other rows.
std::string GraphRowTip(int32_t row, bool track);

} // namespace tarvo
