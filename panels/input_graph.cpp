/*
 * Stores numbers received as text lines in one shared table and turns that table into the cursor
 * readout and the CSV export. AddInputGraphData parses a line and appends a row, but only after
 * ResetInputGraph has sized the arrays; a header line does that itself, and until then data lines
 * are dropped. The readout and the export use the rows or, in histogram mode, the bins, which have
 * to be filled beforehand. Drawing and clearing of link text go through hooks that may be left
 * unset.
 */
#include "panels/input_graph.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/text.h"
#include "engine/log_file.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "startup/status_note.h"

#include <cmath>
#include <limits>

namespace tarvo {

InputGraphState InputGraph;
std::function<double()> InputGraphClock = [] { return NowJ2000(true); };
std::function<void()> InputGraphRedraw;
std::function<void()> InputGraphClearLinkText;

namespace {

constexpr int32_t kGrowRows = 100;
// Start value of the extremes and, in Extreme, the mark for "nothing found".
constexpr double kHuge = 1e308;

void Redraw(bool redraw) {
    if (redraw && InputGraphRedraw)
        InputGraphRedraw();
}

// Channel 1 is bit 16 and channel 8 is bit 2048; the four lower bits of InputGraphLines are not
// channel switches. The channel must be 1 to 8.
int32_t HideBit(int32_t channel) {
    return 16 << (channel - 1);
}

// The numeric test of the protocol: a value other than 0, or a digit in the field.
bool ReadNumber(std::string &rest, double &value) {
    std::string field;
    int32_t start = 0;
    value = NextNumberField(rest, field, start);
    return value != 0 || start != 0;
}

void ReadHeader(std::string rest) {
    // The reset comes first because it refills the default names. Channels the header does not
    // reach keep "Data n" and whatever hide bit they had: "INIT,Speed,-" names channel 1, hides
    // channel 2 and leaves 3 to 8 alone.
    ResetInputGraph(false);
    for (int32_t n = 1; n <= kInputGraphChannels && !rest.empty(); ++n) {
        const std::string name = Trim(NextField(rest));
        if (name.empty() || name == "-") {
            InputGraph.ChannelNames[n].clear();
            InputGraphLines |= HideBit(n);
        } else {
            InputGraph.ChannelNames[n] = name;
            InputGraphLines &= ~HideBit(n);
        }
    }
}

// False (and said once per data set) when the table is full.
bool RoomForRow() {
    InputGraphState &g = InputGraph;
    if (g.RowCount >= kInputGraphRowLimit) {
        if (!g.FullNoted)
            ShowStatus("Input graph: " + std::to_string(kInputGraphRowLimit) +
                           " rows stored, further lines are not kept",
                       5000);
        g.FullNoted = true;
        return false;
    }
    // The table is longer than RowCount most of the time, so readers must stop at RowCount and not
    // at Samples.size().
    if (static_cast<size_t>(g.RowCount) >= g.Samples.size())
        g.Samples.resize(g.Samples.size() + kGrowRows, std::array<double, 9>{});
    return true;
}

void AppendRow(std::string rest, double value) {
    InputGraphState &g = InputGraph;
    if (!RoomForRow())
        return;
    const double now = InputGraphClock ? InputGraphClock() : NowJ2000(true);
    // 0 means "not set yet". The first row fixes the time base and gets elapsed time 0; with
    // arrivals at 1000 and 1002.5 the second row gets 2.5.
    if (g.StartTimes[0] == 0)
        g.StartTimes[0] = now;
    std::array<double, 9> &row = g.Samples[static_cast<size_t>(g.RowCount)];
    row.fill(0);
    row[0] = now - g.StartTimes[0];
    // The caller has already read channel 1's value, so each pass stores first and reads the next
    // field last. "5,,7" stores 5, 0 and 7 and raises ChannelCount to 3; the 0 of the empty field
    // counts in channel 2's extremes too.
    for (int32_t n = 1; n <= kInputGraphChannels; ++n) {
        row[n] = value;
        g.ChannelMin[n] = std::min(g.ChannelMin[n], value);
        g.ChannelMax[n] = std::max(g.ChannelMax[n], value);
        g.ChannelCount = std::max(g.ChannelCount, n);
        if (g.StartTimes[n] == 0)
            g.StartTimes[n] = now;
        if (rest.empty())
            break;
        ReadNumber(rest, value);
    }
    ++g.RowCount;
    if (g.AutoScroll)
        g.CursorRow = g.RowCount - 1;
}

double Extreme(const std::vector<double> &values, bool lowest) {
    const InputGraphState &g = InputGraph;
    // The counters live in the settings record, apart from the arrays, so the array size is
    // checked as well.
    if (g.RowCount == 0 || g.ChannelCount == 0 || values.size() < 9)
        return 0;
    double e = lowest ? kHuge : -kHuge;
    for (int32_t n = 1; n <= g.ChannelCount; ++n)
        if (!InputGraphHidden(n))
            e = lowest ? std::min(e, values[n]) : std::max(e, values[n]);
    // With every channel hidden the start value is left over and becomes 0.
    return std::abs(e) == kHuge ? 0 : e;
}

bool Semicolon() {
    return (LogToFile & kLogSemicolon) != 0;
}

// A separator is added only once there is text, so the first field must not be empty; CsvRow
// starts with the index for that.
std::string Joined(const std::vector<std::string> &fields, const char *separator) {
    std::string s;
    for (const std::string &f : fields)
        s += (s.empty() ? "" : separator) + f;
    return s;
}

// Nothing to show at the cursor or to save in the current mode.
bool NothingToExport() {
    const InputGraphState &g = InputGraph;
    return g.RowCount == 0 || g.ChannelCount == 0 || (InputGraphHistogram && g.BinCount == 0);
}

std::string CsvHeader(char separator) {
    const InputGraphState &g = InputGraph;
    // The commas are replaced before the channel names are added, so commas within names are left
    // alone.
    std::string h = InputGraphHistogram ? "#, Min, Max" : "#, Time[HH:MM:SS.S], ElapsedTime[s]";
    for (char &c : h)
        if (c == ',')
            c = separator;
    // A name keeps its commas inside quotes, so it stays one field in either variant.
    for (int32_t n = 1; n <= g.ChannelCount; ++n)
        h += std::string{separator, ' '} + CsvField(g.ChannelNames[n], separator);
    return h;
}

std::vector<std::string> CsvRow(int32_t index) {
    const InputGraphState &g = InputGraph;
    std::vector<std::string> f{std::to_string(index)};
    if (InputGraphHistogram) {
        // Bin limits follow from the index: start 10 and width 2 give bin 3 the range 16 to 18.
        const double low = g.BinStart + index * g.BinWidth;
        f.push_back(NumberText(low));
        f.push_back(NumberText(low + g.BinWidth));
        for (int32_t n = 1; n <= g.ChannelCount; ++n)
            f.push_back(std::to_string(g.HistogramCounts[n][index]));
        return f;
    }
    const auto &row = g.Samples[static_cast<size_t>(index)];
    f.push_back(FormatTimeOfDay(g.StartTimes[0] + row[0], true));
    // Starts at 0 because column 0 is the elapsed time, which the header lists after the time of
    // day.
    for (int32_t n = 0; n <= g.ChannelCount; ++n)
        f.push_back(NumberText(row[n]));
    return f;
}

} // namespace

bool InputGraphHidden(int32_t channel) {
    return (InputGraphLines & HideBit(channel)) != 0;
}

namespace {
void AddLine(const std::string &line);
} // namespace

void AddInputGraphData(const std::string &line) {
    // A peer's number beyond a double is a damaged line: it is dropped.
    try {
        AddLine(line);
    } catch (const OverflowError &) {
    }
}

namespace {
// Reading the first field also removes it from rest. If it was a label, the next field becomes
// channel 1: "temp,21.5,40" stores 21.5 and 40. That second read is not tested, so "a,b" stores a
// row with 0, while a label alone stores nothing.
void AddLine(const std::string &line) {
    if (line.empty())
        return;
    std::string rest = line;
    double value = 0;
    if (!ReadNumber(rest, value)) {
        // Taken from line, since rest has lost its first field by now.
        const std::string first = Trim(FieldN(line, 1));
        if (first == "INIT" || first == "I") {
            ReadHeader(rest);
            return;
        }
        if (rest.empty())
            return;
        ReadNumber(rest, value);
    }
    if (InputGraph.Exists())
        AppendRow(rest, value);
}
} // namespace

void ResetInputGraph(bool redraw) {
    InputGraphState &g = InputGraph;
    // Has to come first: it empties the arrays filled below and switches auto-scroll off.
    ClearInputGraph(false);
    SetInputGraphColors(false);
    g.AutoScroll = true;
    g.Samples.assign(kGrowRows, std::array<double, 9>{});
    g.StartTimes.assign(9, 0);
    // Opposite extremes, so a channel's first value replaces both.
    g.ChannelMin.assign(9, kHuge);
    g.ChannelMax.assign(9, -kHuge);
    g.ChannelNames.assign(9, "");
    g.ChannelNames[0] = "Time";
    for (int32_t n = 1; n <= kInputGraphChannels; ++n)
        g.ChannelNames[n] = "Data " + std::to_string(n);
    g.HistogramCounts.assign(1, std::vector<int32_t>(1, 0));
    Redraw(redraw);
}

void ClearInputGraph(bool redraw) {
    InputGraphState &g = InputGraph;
    g.FirstRow = g.ChannelCount = g.CursorRow = g.RowCount = 0;
    g.CursorColumn = g.CursorBin = g.BinCount = 0;
    g.BinStart = g.BinWidth = 0;
    g.AutoScroll = false;
    g.FullNoted = false;
    // Exists() looks at Samples and StartTimes, so emptying both is what ends the data set and
    // makes AddLine ignore further numbers. The hide bits and the colours stay.
    g.Samples = {};
    g.StartTimes = {};
    g.ChannelNames = {};
    g.ChannelMin = {};
    g.ChannelMax = {};
    g.HistogramCounts = {};
    // A line half received before the clear must not be glued to the next one.
    if (InputGraphClearLinkText)
        InputGraphClearLinkText();
    Redraw(redraw);
}

// Copies the scheme's colours, so it must run again after they change. ChannelColors counts from
// 0, unlike the other channel arrays: channel n is at n - 1.
void SetInputGraphColors(bool redraw) {
    const int32_t *colours[] = {&ColorInputGraph1, &ColorInputGraph2, &ColorInputGraph3,
                                &ColorInputGraph4, &ColorInputGraph5, &ColorInputGraph6,
                                &ColorInputGraph7, &ColorInputGraph8};
    for (int32_t n = 0; n < kInputGraphChannels; ++n)
        InputGraph.ChannelColors[n] = *colours[n];
    Redraw(redraw);
}

double InputGraphMin() {
    return Extreme(InputGraph.ChannelMin, true);
}
double InputGraphMax() {
    return Extreme(InputGraph.ChannelMax, false);
}

std::string InputGraphNumber(double v) {
    // A value such as 1e39 is beyond a float and is therefore written as a double whatever the
    // setting.
    const bool fitsSingle = std::abs(v) <= std::numeric_limits<float>::max();
    return NumberTextR(v, DoublePrecision || !fitsSingle);
}

std::string InputGraphReadout() {
    const InputGraphState &g = InputGraph;
    // The row is fetched before the mode is looked at, so CursorRow must be valid in histogram
    // mode too.
    if (NothingToExport() || g.CursorRow < 0 || g.CursorRow >= g.RowCount)
        return "";
    auto number = [](double v) { return InputGraphNumber(v); };
    std::string s;
    auto line = [&s](const std::string &label, const std::string &value) {
        s += label + "\t" + value + "\r\n";
    };
    const auto &row = g.Samples[static_cast<size_t>(g.CursorRow)];
    if (InputGraphHistogram) {
        const double low = g.BinStart + g.CursorBin * g.BinWidth;
        line("Range", number(low));
        line("to", number(low + g.BinWidth));
    } else {
        line(g.ChannelNames[0], FormatTimeOfDay(g.StartTimes[0] + row[0], true));
        // The empty label still gets its tab, which keeps the seconds in the value column.
        line("", FormatNumber(row[0], DoublePrecision ? "0.000000" : "0.000") + "s");
    }
    line("Max", number(InputGraphMax()));
    line("Min", number(InputGraphMin()));
    for (int32_t n = 1; n <= g.ChannelCount; ++n) {
        // After a reset HistogramCounts is a single cell, so both indexes are checked; a negative
        // CursorBin turns into a huge size_t and fails the test, showing 0.
        const bool inBins = static_cast<size_t>(n) < g.HistogramCounts.size() &&
                            static_cast<size_t>(g.CursorBin) < g.HistogramCounts[n].size();
        line(g.ChannelNames[n], InputGraphHistogram
                                    ? std::to_string(inBins ? g.HistogramCounts[n][g.CursorBin] : 0)
                                    : number(row[n]));
    }
    return s;
}

std::string InputGraphCsv() {
    const InputGraphState &g = InputGraph;
    if (NothingToExport())
        return "";
    const bool semicolon = Semicolon();
    std::string text = CsvHeader(semicolon ? ';' : ',') + "\r\n";
    const int32_t rows = InputGraphHistogram ? g.BinCount : g.RowCount;
    for (int32_t r = 0; r < rows; ++r) {
        // Rows are joined with commas and converted as a whole, whereas the header gets its
        // separator directly, so channel names never pass through ToCommaDecimal.
        const std::string line = Joined(CsvRow(r), ",");
        text += (semicolon ? ToCommaDecimal(line) : line) + "\r\n";
    }
    return text;
}

void SaveInputGraphData() {
    // Static, so the dialog's record lasts from one save to the next.
    static FileDialogRecord dialog;
    if (NothingToExport())
        return;
    // Without a dialog host the suggested name is just ".csv".
    const std::string preset = DialogHost ? DialogHost->PresetName() : "";
    const std::string path = SaveFileDialog(dialog, preset + ".csv", 8, "csv", LogsFolder);
    if (path.empty())
        return;
    if (!WriteAllText(path, InputGraphCsv()))
        ShowStatus("Input graph: could not write " + path, 5000);
}

} // namespace tarvo
