// The input graph's data set: up to eight channels received over the telemetry link as text
// lines, each row stamped with its arrival time, plus the view state the drawing and the window
// share. One program-wide record; all of it runs on the windowing thread.
//
// The line protocol: comma fields. A first field "INIT" or "I" (exact case) starts a new data
// set and names channels 1 to 8 from the fields after it ("-" or empty: the channel hidden with
// an empty name). Any other first field without a digit is a label and is dropped. Otherwise up
// to eight numbers go to channels 1 to 8; a field without a number stores 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/settings.h"

namespace tarvo {

inline constexpr int32_t kInputGraphChannels = 8;
// Rows kept at most; a peer that never stops sending must not take all memory.
inline constexpr int32_t kInputGraphRowLimit = 1000000;

struct InputGraphState {
    // Column 0 the elapsed seconds since StartTimes[0], 1 to 8 the channel values (0 where a
    // line carried none). Empty (no data set) until the first reset.
    std::vector<std::array<double, 9>> Samples;
    // [0] the time base (local J2000 seconds of the first row, 0 before it); [n] the arrival
    // of channel n's first value, 0 while it has none.
    std::vector<double> StartTimes;
    std::vector<std::string> ChannelNames; // [0] "Time"; "" for a channel a header switched off
    std::vector<double> ChannelMin, ChannelMax; // over every row, shown or not
    std::array<int32_t, 8> ChannelColors{};     // 0x00BBGGRR of channels 1 to 8
    // The settings record's counters are the state's own (rows stored; the highest channel
    // that received a value).
    int32_t &RowCount = InputGraphCount;
    int32_t &ChannelCount = InputGraphChannels;
    int32_t CursorRow = 0;
    int32_t FirstRow = 0;
    bool AutoScroll = false;
    // [channel][bin], rebuilt by every histogram drawing; row 0 the largest count per bin.
    std::vector<std::vector<int32_t>> HistogramCounts;
    int32_t BinCount = 0;
    double BinStart = 0, BinWidth = 0;
    int32_t CursorColumn = 0, CursorBin = 0;
    bool FullNoted = false; // the row limit was reported for this data set

    bool Exists() const { return !Samples.empty() || !StartTimes.empty(); }
};

extern InputGraphState InputGraph;

// The arrival clock (local wall-clock J2000 seconds); tests put a fake one in.
extern std::function<double()> InputGraphClock;
// Called by every redraw the data operations ask for (DrawInputGraph(0, 0), bound above).
extern std::function<void()> InputGraphRedraw;
// Empties the Graph link's pending receive text (TerminalText and TcpPendingText of the links
// layer, bound above); ClearInputGraph calls it.
extern std::function<void()> InputGraphClearLinkText;

// Parses one received line without its terminator. Does not redraw.
void AddInputGraphData(const std::string &line);
// A new empty data set with the default names and the colours of the colour scheme; auto-scroll
// on.
void ResetInputGraph(bool redraw);
// Drops all data; no data set exists afterwards.
void ClearInputGraph(bool redraw);
void SetInputGraphColors(bool redraw);
// The extremes over the shown channels; 0 for an empty data set or when no shown channel has a
// value.
double InputGraphMin();
double InputGraphMax();
// Channel n (1 to 8) hidden by its bit of InputGraphLines.
bool InputGraphHidden(int32_t channel);

// A value as the readout and the labels show it: single precision unless DoublePrecision, and a
// value beyond a single in full, so that every stored value can be shown.
std::string InputGraphNumber(double v);

// The readout at the cursor as "Copy data" puts it on the clipboard; "" when there is nothing
// to copy.
std::string InputGraphReadout();
// The export text ("Save data …") in the current mode, CR LF lines, with the semicolon variant
// when the log option asks for it; "" when there is nothing to save.
std::string InputGraphCsv();
// Asks for a file in the Logs folder and writes InputGraphCsv there. A failed write is reported
// on the status note.
void SaveInputGraphData();

} // namespace tarvo
