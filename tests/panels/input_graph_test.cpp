// The input graph: the line parser, the drawing on a recorder, and the exports read back by
// Python's csv module and compared with numpy's histogram.
#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/number_format.h"
#include "engine/log_file.h"
#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "panels/panel_canvas.h"
#include "startup/link_settings.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "tests/ui/fake_note_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr double kCharWidth = 7, kLineHeight = 13;
// The label column is 22 * 7 = 154 wide, so plot column n lies at x = 154 + n.
constexpr double kLabelWidth = 22 * kCharWidth;

// Answers the save dialog with a fixed path.
struct FakeDialogs : FileDialogHost {
    std::string path;
    int shown = 0;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &answer) override {
        ++shown;
        if (path.empty())
            return false;
        answer = {path};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return "Flight"; }
};

// The graph keeps its data, switches and hooks in globals. SetUp points the hooks at members of
// the fixture, and TearDown must unhook them before those members are destroyed.
class InputGraphTest : public testing::Test {
protected:
    void SetUp() override {
        // This leaves no data set at all, and value lines are ignored until one is started, which
        // is why the tests begin with ResetInputGraph.
        ClearInputGraph(false);
        // The low four bits belong to the first four legend rows. From 16 up a set bit hides a
        // channel, 16 for channel 1 and 16 << (n - 1) for channel n, so 15 leaves the eight
        // channels shown.
        InputGraphLines = 15;
        InputGraphHistogram = false;
        InputGraphSteps = 20;
        LogToFile = 0;
        DoublePrecision = false;
        clock = 1000;
        InputGraphClock = [this] { return clock; };
        InputGraphRedraw = nullptr;
        InputGraphCanvas = [this] { return shown ? &canvas : nullptr; };
        BindStatusNote(&note, nullptr, &host);
        DialogHost = &dialogs;
        dir = fs::temp_directory_path() /
              ("input_graph_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        ClearInputGraph(false);
        InputGraphClock = [] { return NowJ2000(true); };
        InputGraphCanvas = nullptr;
        BindStatusNote(nullptr, nullptr, nullptr);
        DialogHost = nullptr;
        LogToFile = 0;
        InputGraphLines = 15;
        InputGraphHistogram = false;
        InputGraphSteps = 20;
        fs::remove_all(dir);
    }

    // A plot of plotWidth columns beside the label column.
    void PlotOf(double plotWidth, double height = 200) {
        // The extra column makes the drawing report a PlotWidth equal to plotWidth: a canvas of
        // 154 + 400 + 1 = 555 gives 400.
        canvas.Resize(kLabelWidth + plotWidth + 1, height);
    }
    void Feed(const std::vector<std::string> &lines) {
        for (const std::string &l : lines)
            AddInputGraphData(l);
    }
    // line(r) runs before its result is added, so a callback can set the clock that stamps the
    // row, as the growth test does.
    void Rows(int count, const std::function<std::string(int)> &line) {
        for (int r = 0; r < count; ++r)
            AddInputGraphData(line(r));
    }
    double Value(int row, int channel) const { return InputGraph.Samples[row][channel]; }

    double clock = 1000;
    bool shown = true;
    CanvasRecorder canvas{kLabelWidth + 401, 200, kCharWidth, kLineHeight};
    test::FakeNote note;
    test::FakeNoteHost host;
    FakeDialogs dialogs;
    fs::path dir;
};

// ---- The line parser ----

struct ParseCase {
    const char *what;
    bool reset; // a data set exists before the lines
    std::vector<std::string> lines;
    int32_t rows, channels;
    std::vector<double> firstRow; // channels 1 … of row 0
};

TEST_F(InputGraphTest, ValueLinesAsTheProtocolReadsThem) {
    // A first field without a number is dropped as a label, so speed,3,4 fills channels 1 and 2
    // with 3 and 4. Later fields without one count as 0 and keep their channel: 1,,3 gives 1, 0, 3
    // and a-12,x gives -12, 0. Values past the eighth are left out. The header word is
    // case-sensitive, so init,1,2 is a row of values.
    const ParseCase cases[] = {
        {"lower-case header is a label", true, {"init,1,2"}, 1, 2, {1, 2}},
        {"lone word", true, {"speed"}, 0, 0, {}},
        {"word then numbers", true, {"speed,3,4"}, 1, 2, {3, 4}},
        {"empty first field", true, {",7"}, 1, 1, {7}},
        {"ten numbers keep eight", true, {"1,2,3,4,5,6,7,8,9,10"}, 1, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"empty field between numbers", true, {"1,,3"}, 1, 3, {1, 0, 3}},
        {"number inside a word", true, {"a-12,x"}, 1, 2, {-12, 0}},
        {"single zero is a value", true, {"0"}, 1, 1, {0}},
        {"empty line", true, {""}, 0, 0, {}},
        {"no data set yet", false, {"1,2"}, 0, 0, {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.what);
        ClearInputGraph(false);
        if (c.reset)
            ResetInputGraph(false);
        Feed(c.lines);
        EXPECT_EQ(InputGraph.RowCount, c.rows);
        EXPECT_EQ(InputGraph.ChannelCount, c.channels);
        for (size_t n = 0; n < c.firstRow.size(); ++n)
            EXPECT_EQ(Value(0, static_cast<int>(n) + 1), c.firstRow[n]) << "channel " << n + 1;
    }
}

TEST_F(InputGraphTest, HeadersNameAndHideChannels) {
    ResetInputGraph(false);
    // 16 << 5 is the hide bit of channel 6. The header below has fields for channels 1 to 4, so it
    // says nothing about the sixth, and the bit must survive.
    InputGraphLines |= 16 << 5; // channel 6 hidden before the header
    Feed({"1,2", "INIT,A,-,,B"});
    EXPECT_EQ(InputGraph.RowCount, 0) << "a header starts a new data set";
    const std::vector<std::string> names(InputGraph.ChannelNames.begin(),
                                         InputGraph.ChannelNames.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Time", "A", "", "", "B", "Data 5", "Data 6",
                                               "Data 7", "Data 8"}));
    // Index 0 is the time. Channels 2 and 3 are hidden by the dash and the empty field of the
    // header, channel 6 by the bit set beforehand.
    const std::array<bool, 9> hidden{false, false, true, true, false, false, true, false, false};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(InputGraphHidden(n), hidden[n]) << "channel " << n;

    AddInputGraphData("I");
    EXPECT_EQ(InputGraph.ChannelNames[1], "Data 1");
    EXPECT_EQ(InputGraph.ChannelNames[4], "Data 4");
    EXPECT_EQ(InputGraph.RowCount, 0);
}

TEST_F(InputGraphTest, TableGrowsKeepingRowsAndClockStampsThem) {
    ResetInputGraph(false);
    Rows(101, [this](int r) {
        // The first row's stamp, 1000, becomes the start time, and each row stores its distance
        // from it: row 100 comes at 1050 and stores 50.
        clock = 1000 + 0.5 * r;
        return std::to_string(r);
    });
    ASSERT_EQ(InputGraph.RowCount, 101);
    for (int r = 0; r < 101; ++r) {
        EXPECT_EQ(Value(r, 1), r);
        EXPECT_DOUBLE_EQ(Value(r, 0), 0.5 * r);
    }
    EXPECT_EQ(InputGraph.StartTimes[0], 1000);
    EXPECT_EQ(InputGraph.CursorRow, 100) << "auto-scroll follows the newest row";
}

TEST_F(InputGraphTest, StopsAtTheRowLimitAndSaysSoOnce) {
    ResetInputGraph(false);
    AddInputGraphData("1");
    // The table is put at its limit directly instead of feeding a million lines. Both the vector
    // and RowCount are set, so that the two stay in step.
    InputGraph.Samples.resize(kInputGraphRowLimit);
    InputGraph.RowCount = kInputGraphRowLimit;
    Feed({"2", "3"});
    EXPECT_EQ(InputGraph.RowCount, kInputGraphRowLimit);
    EXPECT_EQ(InputGraph.Samples.size(), static_cast<size_t>(kInputGraphRowLimit));
    EXPECT_EQ(Value(0, 1), 1);
    ASSERT_EQ(note.texts.size(), 1u);
    EXPECT_NE(note.texts[0].find("1000000 rows"), std::string::npos) << note.texts[0];
}

TEST_F(InputGraphTest, ExtremesCoverOnlyShownChannels) {
    ResetInputGraph(false);
    EXPECT_EQ(InputGraphMin(), 0);
    EXPECT_EQ(InputGraphMax(), 0);
    // The dash hides channel 2, so its 50 and -40 stay out of the shown range of 1 to 3, though
    // ChannelMax still records them.
    Feed({"INIT,a,-", "1,50", "3,-40"});
    EXPECT_EQ(InputGraph.ChannelMax[2], 50) << "hidden values are still kept";
    EXPECT_EQ(InputGraphMin(), 1);
    EXPECT_EQ(InputGraphMax(), 3);
    InputGraphLines |= 16;
    EXPECT_EQ(InputGraphMin(), 0) << "every channel with values hidden";
}

// ---- The drawing ----

TEST_F(InputGraphTest, ConstantIsScaledFromThreeToSeven) {
    ResetInputGraph(false);
    Rows(20, [](int) { return "5"; });
    DrawInputGraph(0, 0);
    // Equal values span no height, so the axis is opened by 2 on either side of 5.
    EXPECT_EQ(InputGraphDrawn.yLow, 3);
    EXPECT_EQ(InputGraphDrawn.yHigh, 7);
}

TEST_F(InputGraphTest, FewRowsDrawOnlyTheirWidth) {
    ResetInputGraph(false);
    Rows(50, [](int r) { return std::to_string(r % 7); });
    PlotOf(400);
    DrawInputGraph(0, 0);
    EXPECT_EQ(InputGraphDrawn.PlotWidth, 400);
    EXPECT_EQ(InputGraphDrawn.DrawnWidth, 50);
    EXPECT_EQ(InputGraph.FirstRow, 0);
    // 50 rows take columns 0 to 49, so the right frame line stands at 154 + 49 = 203 rather than
    // at the plot's edge.
    const double frame = kLabelWidth + 49;
    bool frameSeen = false;
    for (const auto &s : canvas.segments) {
        frameSeen |= s.x1 == frame && s.x2 == frame && s.y1 == 2 && s.y2 == 199;
        if (s.width == 2) {
            EXPECT_LE(s.x2, frame) << "channel lines stay in the drawn width";
        }
    }
    EXPECT_TRUE(frameSeen);
}

TEST_F(InputGraphTest, WindowGivesWayToTheCursor) {
    ResetInputGraph(false);
    Rows(1000, [](int r) { return std::to_string(r); });
    PlotOf(300);
    DrawInputGraph(999, -1); // End
    EXPECT_EQ(InputGraph.CursorRow, 999);
    // 300 columns ending at row 999 start at 999 - 299 = 700.
    EXPECT_EQ(InputGraph.FirstRow, 700);

    InputGraph.FirstRow = InputGraph.CursorRow = 200;
    // Ten columns into the plot, with the window starting at row 200, is row 210; the window
    // stays, as that row is already in view.
    DrawInputGraph(0, -2, static_cast<float>(kLabelWidth + 10));
    EXPECT_EQ(InputGraph.CursorRow, 210);
    EXPECT_EQ(InputGraph.FirstRow, 200);

    DrawInputGraph(-5000, -5); // scrolled past the start
    EXPECT_EQ(InputGraph.FirstRow, 0);
    EXPECT_EQ(InputGraph.CursorRow, 0);
}

TEST_F(InputGraphTest, PressesToggleFlagsAndChannels) {
    ResetInputGraph(false);
    Feed({"1,2", "3,4"});
    // 4.5 rows down is row 4, the first one after the four switch rows, and so channel 1.
    DrawInputGraph(0, -3, 10, static_cast<float>(4.5 * kLineHeight));
    EXPECT_TRUE(InputGraphHidden(1));
    EXPECT_FALSE(InputGraphHidden(2));
    DrawInputGraph(0, -3, 10, static_cast<float>(0.5 * kLineHeight));
    EXPECT_EQ(InputGraphLines & 1, 0) << "row 0 is the time grid";
    const bool autoScroll = InputGraph.AutoScroll;
    DrawInputGraph(0, -4, static_cast<float>(kLabelWidth + 20), 40);
    EXPECT_EQ(InputGraph.AutoScroll, !autoScroll);
}

TEST_F(InputGraphTest, LabelColumnReadsOutTheCursorRow) {
    ResetInputGraph(false);
    InputGraphLines = 3; // grids without their labels, which print among the readout
    Feed({"INIT,Alt,-", "1.5,8"});
    // The first row was stamped at 1000, so the second reads 2.250 s. Auto-scroll has moved the
    // cursor to it, which is why its values are the ones printed.
    clock = 1002.25;
    AddInputGraphData("2.5,9");
    DrawInputGraph(0, 0);
    const std::vector<std::string> seen = canvas.LinesSeen();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0].rfind("  Time", 0), 0u);
    EXPECT_EQ(seen[1], "         2.250s");
    EXPECT_EQ(seen[2], "  Max    2.5");
    EXPECT_EQ(seen[3], "  Min    1.5");
    EXPECT_EQ(seen[4], "•Alt     2.5");
    // A hidden channel keeps its line in the readout but shows a dash instead of its value 9,
    // which also stays out of Max and Min.
    EXPECT_EQ(seen[5], "•        -");
}

// What a command writes, or nothing when it fails.
std::optional<std::string> Output(const std::string &command) {
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, p))
        text.append(buffer, n);
    // A missing program does not make popen fail, since the shell itself starts; it shows up here
    // as a non-zero exit status.
    if (pclose(p) != 0)
        return std::nullopt;
    return text;
}

// numpy's counts over the given edges, or nothing without numpy.
std::optional<std::vector<int>> NumpyCounts(const std::vector<double> &values, double start,
                                            double width, int bins, const fs::path &dir) {
    const fs::path data = dir / "values.txt";
    {
        std::ofstream out(data);
        // 17 significant digits bring a double back exactly, so numpy bins the same values. With
        // fewer, a value near an edge could change bins.
        out.precision(17);
        for (double v : values)
            out << v << "\n";
    }
    std::ostringstream cmd;
    cmd.precision(17);
    // numpy takes edges, one more than there are bins, and counts a value on an inner edge in the
    // bin above it. Error output is discarded, as a missing numpy is told by the exit status.
    cmd << "/usr/bin/python3 -c \"import numpy,sys;v=numpy.loadtxt('" << data.string()
        << "');e=" << start << "+numpy.arange(" << bins + 1 << ")*" << width
        << ";print(' '.join(str(c) for c in numpy.histogram(v,bins=e)[0]))\" 2>/dev/null";
    const std::optional<std::string> text = Output(cmd.str());
    if (!text)
        return std::nullopt;
    std::istringstream in(*text);
    std::vector<int> counts;
    for (int c; in >> c;)
        counts.push_back(c);
    return counts;
}

TEST_F(InputGraphTest, HistogramBinsMatchNumpy) {
    ResetInputGraph(false);
    std::vector<double> values;
    for (int k = 0; k < 98; ++k)
        values.push_back((k * 37 % 98) / 10.0); // 0 … 9.7, each once
    // Six each of 2.5 to 2.9 fall into bin 5, which runs from 2.5 to 3; with the five from the
    // first loop it holds 35.
    for (int k = 0; k < 30; ++k)
        values.push_back(2.5 + (k % 5) / 10.0); // a peak
    for (double v : values)
        AddInputGraphData(NumberText(v));
    InputGraphHistogram = true;
    DrawInputGraph(0, 0);
    const InputGraphState &g = InputGraph;
    EXPECT_EQ(g.BinWidth, 0.5);
    EXPECT_EQ(g.BinStart, 0);
    ASSERT_EQ(g.BinCount, 20);
    const auto numpy = NumpyCounts(values, g.BinStart, g.BinWidth, g.BinCount, dir);
    if (!numpy)
        GTEST_SKIP() << "no numpy";
    const std::vector<int> ours(g.HistogramCounts[1].begin(), g.HistogramCounts[1].begin() + 20);
    EXPECT_EQ(ours, *numpy);
    EXPECT_EQ(g.HistogramCounts[0], g.HistogramCounts[1]) << "row 0: the largest per bin";
}

TEST_F(InputGraphTest, DensityIsHeldWithinItsRange) {
    ResetInputGraph(false);
    Feed({"1", "2"});
    InputGraphHistogram = true;
    InputGraphSteps = 3;
    DrawInputGraph(0, 0);
    EXPECT_EQ(InputGraphSteps, 5);
    InputGraphSteps = 5000;
    DrawInputGraph(0, 0);
    EXPECT_EQ(InputGraphSteps, 1000);
}

TEST_F(InputGraphTest, HiddenWindowDrawsNothing) {
    ResetInputGraph(false);
    Rows(10, [](int r) { return std::to_string(r); });
    InputGraph.CursorRow = 3;
    // With shown false the canvas hook returns null, and the draw gives up before it applies the
    // move, so the cursor stays at 3 instead of going to 9.
    shown = false;
    DrawInputGraph(9, -1);
    EXPECT_EQ(canvas.clears, 0);
    EXPECT_EQ(InputGraph.CursorRow, 3);
}

// ---- Exports ----

// The rows of a CSV file as Python's csv module reads them, fields joined by "|".
std::optional<std::vector<std::string>> PythonCsv(const fs::path &file, char delimiter) {
    // newline='' hands the line ends to the csv module untouched, and skipinitialspace drops the
    // blank that the header has after its separators, which would otherwise end up in the field.
    const std::string cmd = "/usr/bin/python3 -c \"import csv;print('\\n'.join('|'.join(r) for r "
                            "in csv.reader(open('" +
                            file.string() + "',newline=''),delimiter='" + delimiter +
                            "',skipinitialspace=True)))\" 2>/dev/null";
    const std::optional<std::string> text = Output(cmd);
    if (!text)
        return std::nullopt;
    std::vector<std::string> rows;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    return rows;
}

class InputGraphExport : public InputGraphTest {
protected:
    // Saves through the dialog into the test folder and reads it back.
    std::vector<std::string> SaveAndRead(char delimiter) {
        dialogs.path = (dir / "out.csv").string();
        SaveInputGraphData();
        auto rows = PythonCsv(dir / "out.csv", delimiter);
        if (!rows)
            ADD_FAILURE() << "python3 could not read the file";
        return rows.value_or(std::vector<std::string>{});
    }
    void ThreeRows(const std::string &header) {
        ResetInputGraph(false);
        // The header has to come first, because it starts a new data set and would drop rows
        // already added.
        AddInputGraphData(header);
        for (double t : {0.0, 1.5, 3.0}) {
            clock = 1000 + t;
            AddInputGraphData(NumberText(t * 2) + ",7");
        }
    }
};

TEST_F(InputGraphExport, LinePlotRowsWithHeader) {
    ThreeRows("I");
    const std::string text = InputGraphCsv();
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "#, Time[HH:MM:SS.S], ElapsedTime[s], Data 1, Data 2");
    const std::vector<std::string> rows = SaveAndRead(',');
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "1|" + FormatTimeOfDay(1001.5, true) + "|1.5|3|7");
    for (size_t r = 1; r < 4; ++r)
        EXPECT_EQ(std::count(rows[r].begin(), rows[r].end(), '|'), 4) << rows[r];
}

TEST_F(InputGraphExport, SemicolonVariantWritesDecimalCommas) {
    ThreeRows("I");
    LogToFile = kLogSemicolon;
    const std::vector<std::string> rows = SaveAndRead(';');
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "#|Time[HH:MM:SS.S]|ElapsedTime[s]|Data 1|Data 2");
    // The decimal comma appears in the time of day and in 1,5, so the fields need a separator
    // other than the comma to stay apart.
    EXPECT_EQ(rows[2], "1|" + ToCommaDecimal(FormatTimeOfDay(1001.5, true)) + "|1,5|3|7");
}

TEST_F(InputGraphExport, NameWithTheSeparatorStaysOneField) {
    // The header keeps the name's characters; only its field is quoted.
    ResetInputGraph(false);
    // The name is set directly, because a header line would split a,b at its comma into two names.
    InputGraph.ChannelNames[1] = "a,b";
    InputGraph.ChannelNames[2] = "say \"hi\"";
    for (int r = 0; r < 2; ++r)
        AddInputGraphData("1,2");
    const std::vector<std::string> rows = SaveAndRead(',');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "#|Time[HH:MM:SS.S]|ElapsedTime[s]|a,b|say \"hi\"");
}

TEST_F(InputGraphExport, NothingToSaveAndFailedSaves) {
    ThreeRows("I");
    InputGraphHistogram = true; // no histogram drawn yet
    dialogs.path = (dir / "none.csv").string();
    SaveInputGraphData();
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(fs::exists(dir / "none.csv"));

    InputGraphHistogram = false;
    // A plain file takes the name the folder would need, so the save fails whatever rights the
    // user has.
    std::ofstream(dir / "plain").put('x');
    dialogs.path = (dir / "plain" / "out.csv").string(); // a folder that cannot be made
    SaveInputGraphData();
    ASSERT_EQ(note.texts.size(), 1u);
    EXPECT_NE(note.texts[0].find("could not write"), std::string::npos) << note.texts[0];
}

TEST_F(InputGraphExport, ReadoutInBothModes) {
    ThreeRows("INIT,Alt,Speed");
    InputGraph.CursorRow = 1;
    // Max 7 and Min 0 range over the whole data set, both channels, while Alt 3 and Speed 7 come
    // from the cursor's row 1.
    EXPECT_EQ(InputGraphReadout(),
              "Time\t" + FormatTimeOfDay(1001.5, true) +
                  "\r\n\t1.500s\r\nMax\t7\r\nMin\t0\r\nAlt\t3\r\nSpeed\t7\r\n");
    InputGraphHistogram = true;
    EXPECT_EQ(InputGraphReadout(), "") << "no histogram drawn yet";
    PlotOf(400);
    DrawInputGraph(0, -1); // cursor to column 0: the first bin
    // Alt has the values 0, 3 and 6, of which 0 falls into the first bin, and Speed has 7 three
    // times, so the counts are 1 and 0. Max and Min still give the range of the values, not of the
    // counts.
    EXPECT_EQ(InputGraphReadout(), "Range\t0\r\nto\t" + NumberText(InputGraph.BinWidth) +
                                       "\r\nMax\t7\r\nMin\t0\r\nAlt\t1\r\nSpeed\t0\r\n");
}

TEST_F(InputGraphExport, AValueBeyondASingleIsShownAsStored) {
    ResetInputGraph(false);
    AddInputGraphData("I");
    // A single reaches about 3.4E38, so 1E300 cannot be narrowed to one for display even though
    // DoublePrecision is off; the text has to come from the stored double.
    AddInputGraphData("1E300,-2");
    InputGraph.CursorRow = 0;
    ASSERT_FALSE(DoublePrecision);
    const std::string readout = InputGraphReadout();
    EXPECT_NE(readout.find("\r\nMax\t1E+300\r\n"), std::string::npos) << readout;
    EXPECT_NE(readout.find("\r\nData 1\t1E+300\r\nData 2\t-2\r\n"), std::string::npos) << readout;
    PlotOf(400);
    EXPECT_NO_THROW(DrawInputGraph(0, -1)); // the cursor's labels
    EXPECT_NE(InputGraphCsv().find(",1E+300,-2\r\n"), std::string::npos);
}

} // namespace
} // namespace tarvo
