// The propellant editor's mixing-ratio graph and optimal-mix search over the field model, with
// the chemistry library and the shipped data; the search's optimum against RocketCEA's.
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "editor_test_support.h"
#include "panels/graph3d_table.h"
#include "panels/panel_canvas.h"
#include "motors/mix_graph.h"
#include "motors/mix_shares.h"
#include "motors/optimal_mix.h"
#include "motors/propellant_performance.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/title_case.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::EditorChemistryTest;

// A recorder that also keeps where its points went.
struct PointRecorder : CanvasRecorder {
    PointRecorder() : CanvasRecorder(400, 300, 7, 13) {}
    struct Dot {
        double x, y;
        int32_t colour;
    };
    std::vector<Dot> dots;
    // Dots go with the rest of the picture, so after a drawing they show just what was plotted
    // since the last clear. The tests that expect a single dot after a whole sweep rely on this.
    void Cls() override {
        CanvasRecorder::Cls();
        dots.clear();
    }
    void PSet(double x, double y, int32_t colour) override {
        CanvasRecorder::PSet(x, y, colour);
        dots.push_back({x, y, colour});
    }
    // Looks at the dots and at the segments the base recorder keeps, since a division by a zero
    // range would show up as an infinity or NaN in either. An empty picture also passes, so
    // callers check separately that something was drawn.
    bool AllFinite() const {
        for (const Dot &d : dots)
            if (!std::isfinite(d.x) || !std::isfinite(d.y))
                return false;
        for (const Segment &s : segments)
            if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) ||
                !std::isfinite(s.y2))
                return false;
        return true;
    }
};

std::vector<std::string> FileLines(const fs::path &path, bool &crlf) {
    // Binary mode keeps the line ends as they are on disk, which the check below depends on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // True when the text is not empty, ends in CR LF and has no bare LF. For "a\r\nb\n" the
    // removal leaves "ab\n", whose LF makes the result false.
    crlf = !text.empty() && ReplaceAll(text, "\r\n", "").find('\n') == std::string::npos &&
           text.ends_with("\r\n");
    std::vector<std::string> lines;
    std::stringstream s(ReplaceAll(text, "\r\n", "\n"));
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

// Fixture for both tools. It points the graph settings at a folder of its own, records each change
// of a Mix field in writes, and lets a test step into a running calculation through onPoll. The
// settings are globals, so SetUp keeps their old values and TearDown puts them back.
class MixToolsTest : public EditorChemistryTest {
protected:
    void SetUp() override {
        EditorChemistryTest::SetUp();
        // TearDown tests the same flag, so after a skipped start the unfilled saved_ is not
        // written back to the globals.
        if (IsSkipped())
            return;
        BindStatusNote(&note, nullptr, &host);
        // The values are matched to the members of Saved by position, so both lists must keep the
        // same order. They must also be taken before the lines below overwrite the settings.
        saved_ = {GraphsFolder, LogToFile, PropellantData, PropellantHidden, PropellantRangeH,
                  PropellantRangeV, PropellantStepH, PropellantStepV};
        graphs = folder_ / "Graphs";
        fs::create_directories(graphs);
        GraphsFolder = graphs.string() + "/";
        LogToFile = 0;
        PropellantData = 0;
        PropellantHidden = false;
        // Range 20 and step 1 around LO2/LH2's 78 % oxygen give the 21 points from 68 to 88 that
        // the tests count on.
        PropellantRangeH = PropellantRangeV = 20;
        PropellantStepH = PropellantStepV = 1;
        Graph3Ds.clear();
        Graph3DPlots.clear();
        // The handler already in place is copied and still called, so the editor behaves as
        // before; the wrapper just notes the field and its text first.
        const auto change = editor.Change;
        editor.Change = [this, change](const std::string &field) {
            if (field.starts_with("Mix("))
                writes.push_back({field, editor.Text(field)});
            change(field);
        };
        // The count goes up before onPoll runs, so a test that asks for polls == 5 acts within the
        // fifth poll itself.
        host.onInput = [this] {
            ++polls;
            if (onPoll)
                onPoll();
        };
    }
    void TearDown() override {
        if (!IsSkipped()) {
            std::error_code ec;
            // One test takes the write permission off this folder, so it is given back before the
            // base teardown. The error code form does not throw if that fails.
            fs::permissions(graphs, fs::perms::owner_all, ec);
            GraphsFolder = saved_.folder;
            LogToFile = saved_.log;
            PropellantData = saved_.data;
            PropellantHidden = saved_.hidden;
            PropellantRangeH = saved_.rangeH;
            PropellantRangeV = saved_.rangeV;
            PropellantStepH = saved_.stepH;
            PropellantStepV = saved_.stepV;
            Graph3Ds.clear();
            Graph3DPlots.clear();
        }
        EditorChemistryTest::TearDown();
    }

    ShareTexts Shares() const { return SaveShares(editor); }
    // A built-in row, its own writes not counted.
    void Load(const std::string &name) {
        EditorChemistryTest::Load(name);
        // Loading a row sets its Mix fields as well, and those changes would otherwise be counted
        // as the first candidate.
        writes.clear();
    }
    // Names and amounts of rows 1.., checked as given; the rows after them empty.
    void Rows(const std::vector<std::tuple<std::string, std::string, bool>> &rows) {
        editor.Filling = true;
        // Six rows are written whatever the case holds, so a shorter case leaves no name, amount
        // or check mark of a longer one behind.
        for (int32_t i = 1; i <= 6; ++i) {
            const bool on = i <= static_cast<int32_t>(rows.size());
            editor.SetText(RowField("Component", i), on ? std::get<0>(rows[i - 1]) : "");
            editor.SetText(RowField("Mix", i), on ? std::get<1>(rows[i - 1]) : "");
            editor.SetChecked(RowField("Active", i), on && std::get<2>(rows[i - 1]));
        }
        editor.Filling = false;
        writes.clear();
    }
    std::vector<fs::path> Tables() const {
        std::vector<fs::path> files;
        for (const auto &e : fs::directory_iterator(graphs))
            files.push_back(e.path());
        return files;
    }
    // The Mix texts of the rows written at one candidate, row by row, in order.
    std::vector<std::vector<std::string>> Candidates(int32_t rows) const {
        std::vector<std::vector<std::string>> out;
        // Cuts the flat list of writes into groups of the given size: with two rows, writes 0 and
        // 1 form the first candidate, 2 and 3 the second. This holds as long as a candidate writes
        // its rows in order and none in between; an unfinished group at the end is left out.
        for (size_t i = 0; i + rows <= writes.size(); i += rows) {
            std::vector<std::string> c;
            for (int32_t r = 0; r < rows; ++r)
                c.push_back(writes[i + r].second);
            out.push_back(c);
        }
        return out;
    }

    struct Saved {
        std::string folder;
        int32_t log, data;
        bool hidden;
        double rangeH, rangeV, stepH, stepV;
    } saved_;
    fs::path graphs;
    test::FakeNote note;
    test::FakeHost host;
    PointRecorder picture;
    std::vector<std::pair<std::string, std::string>> writes;
    int polls = 0;
    std::function<void()> onPoll;
};

// Searches the whole history of the note, because a progress text is soon replaced by the next
// one.
bool Shown(const test::FakeNote &note, const std::string &text) {
    return std::find(note.texts.begin(), note.texts.end(), text) != note.texts.end();
}

// --- Mixing-ratio graph -------------------------------------------------------------------------

TEST_F(MixToolsTest, TheDefaultSweepOfLO2LH2WritesTheTableThe3DLoaderAndPythonReadBack) {
    Load("LO2/LH2");
    const auto before = Shares();
    bool stopShown = false, filling = false;
    // Both flags are set anew at each poll, so they end up with the state seen at the last one,
    // while the sweep was still running.
    onPoll = [&] {
        stopShown = editor.Text("CalcProp") == "Stop";
        filling = editor.Filling;
    };
    // Gives the reference results. The sweep overwrites the same result fields point by point, so
    // finding these texts again means the current mixture was calculated once more at the end.
    CalcPropellant(editor, true, false, false);
    const std::string isp = editor.Text("IspV"), temp = editor.Text("Temp");
    DrawMixGraph(editor, picture);
    EXPECT_EQ(editor.Text("IspV"), isp) << "the results of the current mixture again";
    EXPECT_EQ(editor.Text("Temp"), temp);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(filling);
    EXPECT_GE(polls, 21) << "a poll before every point";
    EXPECT_TRUE(Shown(note, "Drawing graph, please wait \u2026 (0%)"));
    EXPECT_EQ(Shares(), before);
    EXPECT_EQ(editor.Text("CalcProp"), "Calc");
    EXPECT_FALSE(editor.Filling);
    EXPECT_FALSE(note.Active);

    // Oxygen 68 … 88 %, hydrogen the rest, in whole percent.
    ASSERT_GE(writes.size(), 42u);
    EXPECT_EQ(writes[0], std::make_pair(std::string("Mix(1)"), std::string("68%")));
    EXPECT_EQ(writes[1], std::make_pair(std::string("Mix(2)"), std::string("32%")));

    const PlotData &plot = Graph3DPlots.at(0);
    // The slash of the row's name becomes a dash, as a file name cannot hold it. After these 8
    // characters, dot included, come 15 more that tell one sweep from another.
    EXPECT_EQ(plot.TableName.substr(0, 8), "LO2-LH2.");
    EXPECT_EQ(plot.TableName.size(), 8 + 15u) << plot.TableName;
    const auto files = Tables();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), plot.TableName + ".csv");
    bool crlf = false;
    const auto lines = FileLines(files[0], crlf);
    EXPECT_TRUE(crlf);
    // One header line and 21 points.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "Isp:Ox-Hy,None0");
    std::vector<double> values;
    for (int i = 0; i < 21; ++i) {
        // The share and its separator are compared as the start of the line, and what follows them
        // is the value.
        const std::string cell = std::to_string(68 + i) + ",";
        ASSERT_EQ(lines[i + 1].substr(0, cell.size()), cell) << lines[i + 1];
        values.push_back(std::stod(lines[i + 1].substr(cell.size())));
        // The plot is indexed in tenths of a percent, so 68 % is row 680 and a step of 1 % moves
        // by 10. The comparison is exact, so the table must carry enough digits to give back the
        // same double.
        EXPECT_EQ(values.back(), plot.Values[680 + 10 * i][0]);
        EXPECT_GT(values.back(), 400) << lines[i + 1];
    }

    // The 3D graph window's loader.
    ViewData view = DefaultGraph3DView();
    // Loaded into a separate plot, so the values compared come from the file and not from the
    // sweep's memory.
    PlotData loaded;
    ASSERT_TRUE(LoadGraph3DTable(view, loaded, plot.TableName, false, true, true, true));
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(loaded.At(680 + 10 * i, 0), values[i]) << i;

    // Python's csv module as a second reader.
    const fs::path out = folder_ / "python.txt";
    // newline='' leaves the line ends to the csv module, and repr prints a float so that it reads
    // back as the same double, which the exact comparison below needs.
    const std::string command = "/usr/bin/python3 -c \"import csv,sys\nrows=list(csv.reader("
                                "open(sys.argv[1],newline='')))\nprint(rows[0])\n"
                                "[print(r[0],repr(float(r[1]))) for r in rows[1:]]\" '" +
                                files[0].string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream py(out);
    std::string header;
    std::getline(py, header);
    EXPECT_EQ(header, "['Isp:Ox-Hy', 'None0']");
    for (int i = 0; i < 21; ++i) {
        int share = 0;
        double value = 0;
        py >> share >> value;
        EXPECT_EQ(share, 68 + i);
        EXPECT_EQ(value, values[i]);
    }

    // The final drawing: grey grid and curve, the picture cleared once more after the sweep.
    EXPECT_TRUE(picture.AllFinite());
    EXPECT_EQ(picture.dots.size(), 1u) << "one dot starts the row";
    EXPECT_EQ(picture.dots[0].x, 0);
    EXPECT_EQ(picture.segments.back().colour, 0x808080);
    EXPECT_EQ(picture.segments.back().x2, picture.Width());
}

// A sweep leaves the grid and captions of a sweep into an empty slot, whatever the slot held:
// its own last sweep over a wider range, or a table the 3D loader read into it.
TEST_F(MixToolsTest, ASweepLeavesTheGridOfASweepIntoAnEmptySlot) {
    Load("LO2/LH2");
    DrawMixGraph(editor, picture); // the fields as every later sweep finds them
    // The first sweep was preparation. Emptying the list makes the next one start on an unused
    // slot, and its result is the reference for the rest of the test.
    Graph3DPlots.clear();
    DrawMixGraph(editor, picture);
    // A copy and not a reference, because the later sweeps write into the same slot.
    const PlotData fresh = Graph3DPlots.at(0);
    ASSERT_GT(fresh.At(780, 0), 0);

    // The wide sweep also fills entries such as 500 (50 % oxygen), which the normal one from 680
    // to 880 never touches. If the slot were not cleared, they would survive and the comparison of
    // all values would fail.
    PropellantRangeH = 100;
    DrawMixGraph(editor, picture);
    // Kept under a name of its own: a sweep in the same second writes the same name.
    fs::copy_file(graphs / (Graph3DPlots.at(0).TableName + ".csv"), graphs / "Wide.csv");
    ASSERT_GT(Graph3DPlots.at(0).At(500, 0), 0);
    PropellantRangeH = 20;
    DrawMixGraph(editor, picture);
    EXPECT_TRUE(Graph3DPlots.at(0).Values == fresh.Values) << "after its own wider sweep";
    EXPECT_EQ(Graph3DPlots.at(0).RowCaptions, fresh.RowCaptions);

    ViewData view = DefaultGraph3DView();
    // Reads the wide table into slot 0 itself, so the next sweep finds values and captions that
    // came from the loader.
    ASSERT_TRUE(LoadGraph3DTable(view, Graph3DPlots.at(0), "Wide", false, true, true, true));
    ASSERT_GT(Graph3DPlots.at(0).At(500, 0), 0);
    DrawMixGraph(editor, picture);
    EXPECT_TRUE(Graph3DPlots.at(0).Values == fresh.Values) << "after a loaded table";
    EXPECT_EQ(Graph3DPlots.at(0).RowCaptions, fresh.RowCaptions);
}

TEST_F(MixToolsTest, HalfPercentStepsAndFullRangeAndSemicolons) {
    struct Case {
        double stepH, range;
        bool semicolon;
        size_t points;
        const char *first, *last, *oxygen;
    } cases[] = {
        {0.5, 20, false, 41, "68.0,", "88.0,", "68.0%"},
        {1, 100, false, 99, "1,", "99,", "1%"},
        {1, 20, true, 21, "68;", "88;", "68%"},
    };
    Load("LO2/LH2");
    // Half steps over 20 points of range give 41 rows and one decimal in each share. A range of
    // 100 runs from 1 to 99 %, so neither component drops to nothing, and gives 99 rows. The flag
    // in LogToFile switches the table to semicolons and the decimal comma.
    for (const Case &c : cases) {
        // Without this the table of the case before would still lie in the folder and the count of
        // one file would fail.
        for (const auto &f : Tables())
            fs::remove(f);
        PropellantStepH = c.stepH;
        PropellantRangeH = c.range;
        LogToFile = c.semicolon ? 0x4000000 : 0;
        writes.clear();
        DrawMixGraph(editor, picture);
        EXPECT_EQ(writes.at(0).second, c.oxygen);
        const auto files = Tables();
        ASSERT_EQ(files.size(), 1u);
        bool crlf = false;
        const auto lines = FileLines(files[0], crlf);
        ASSERT_EQ(lines.size(), c.points + 1) << c.stepH;
        EXPECT_EQ(lines[0], c.semicolon ? "Isp:Ox-Hy;None0" : "Isp:Ox-Hy,None0");
        EXPECT_TRUE(lines[1].starts_with(c.first)) << lines[1];
        EXPECT_TRUE(lines.back().starts_with(c.last)) << lines.back();
        if (c.semicolon) {
            EXPECT_EQ(lines[1].find('.'), std::string::npos) << lines[1];
            EXPECT_NE(lines[1].find(','), std::string::npos) << "the decimal comma: " << lines[1];
        }
    }
}

TEST_F(MixToolsTest, InputErrorsLeaveTheSharesByteForByte) {
    const std::string ox = "Oxygen (Liquid)", hy = "Hydrogen (Cryogenic)", rp = "RP-1";
    struct Case {
        std::vector<std::tuple<std::string, std::string, bool>> rows;
        const char *message;
    } cases[] = {
        {{{ox, "78%", true}, {hy, "2kg", true}}, kMixPercentError},
        {{{ox, "78%", true}, {hy, "22%", true}, {rp, "2kg", false}}, kMixPercentError},
        {{{ox, "50%", true}, {hy, "30%", true}, {rp, "30%", false}}, kMixSumError},
        {{{ox, "100%", true}, {hy, "0%", false}}, kMixCountError},
        {{{ox, "25%", true}, {hy, "25.0%", true}, {rp, "25%", true}, {ox, "25%", true}},
         kMixCountError},
    };
    // The unit check covers unchecked rows too, as the second case shows with its 2kg. The third
    // sums to 110 % with its unchecked row counted in. The last two sum to 100 %, so what stops
    // them is the number of checked rows: one is too few and four are too many.
    for (const Case &c : cases) {
        Rows(c.rows);
        const auto before = Shares();
        note.texts.clear();
        DrawMixGraph(editor, picture);
        // Comparing the whole history shows that no progress text came before the error.
        EXPECT_EQ(note.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(Shares(), before);
        // Not even an unchanged amount may be written back. "25.0%" in the last case would reveal
        // a rewrite that changed just the form of the text.
        EXPECT_TRUE(writes.empty());
        EXPECT_FALSE(editor.Filling);
        EXPECT_EQ(editor.Text("CalcProp"), "Calc");
        EXPECT_TRUE(Tables().empty());
    }
}

TEST_F(MixToolsTest, DecimalSharesSummingTo100AreTakenAndCancellingRestoresThem) {
    // 33.3 + 33.3 + 33.4 is not 100 in binary fractions; the graph must not refuse it.
    Rows({{"Oxygen (Liquid)", "33.3%", true},
          {"Hydrogen (Cryogenic)", "33.3%", true},
          {"RP-1", "33.4%", true}});
    const auto before = Shares();
    // Closing the note is how the user cancels. It happens at the fifth poll so that some points
    // have already changed the shares and there is something to restore.
    onPoll = [&] {
        if (polls == 5)
            note.Close();
    };
    DrawMixGraph(editor, picture);
    EXPECT_TRUE(Shown(note, "Drawing graph, please wait \u2026 (0%)"));
    EXPECT_EQ(note.texts.back(), "Graph drawing aborted");
    EXPECT_FALSE(writes.empty()) << "points were calculated before the stop";
    EXPECT_EQ(Shares(), before);
    // A cancelled sweep leaves no partial table behind.
    EXPECT_TRUE(Tables().empty());
    EXPECT_EQ(editor.Text("CalcProp"), "Calc");
    EXPECT_FALSE(editor.Filling);
}

TEST_F(MixToolsTest, ASecondStartWhileTheNoteIsActiveDoesNothing) {
    Load("LO2/LH2");
    // An active note is the sign that a calculation is running. Set by hand, it must turn away
    // both tools before they write a share, show a text or clear the picture.
    note.Active = true;
    DrawMixGraph(editor, picture);
    CalcOptimalMix(editor);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(note.texts.empty());
    EXPECT_TRUE(Tables().empty());
    EXPECT_EQ(picture.clears, 0);
    note.Active = false;

    // The search started from inside a running graph does nothing either.
    onPoll = [&] {
        if (polls == 2) {
            const size_t seen = writes.size();
            CalcOptimalMix(editor);
            EXPECT_EQ(writes.size(), seen);
        }
    };
    DrawMixGraph(editor, picture);
    EXPECT_FALSE(Shown(note, "Calculating propellant, please wait \u2026"));
    // The running graph was not disturbed and still finished its table.
    EXPECT_EQ(Tables().size(), 1u);
}

TEST_F(MixToolsTest, ThreeComponentRowsEndWhereTheThirdHasNothingLeft) {
    // Oxygen vertical, hydrogen across, RP-1 the rest; wide coarse ranges reach rp <= 0.
    Rows({{"Oxygen (Liquid)", "70%", true},
          {"Hydrogen (Cryogenic)", "20%", true},
          {"RP-1", "10%", true}});
    // Around 70 and 20 % this gives oxygen from 60 to 80 and hydrogen up to 40, in steps of 5. At
    // 65 and 35 nothing is left for RP-1.
    PropellantStepH = PropellantStepV = 5;
    PropellantRangeH = 40;
    PropellantRangeV = 20;
    DrawMixGraph(editor, picture);
    const PlotData &plot = Graph3DPlots.at(0);
    EXPECT_EQ(plot.ColumnTitle, "Hy-RP");
    EXPECT_EQ(plot.RowTitle, "Ox");
    bool cut = false;
    for (int32_t v = 600; v <= 800; v += 50)
        for (int32_t h = 50; h <= 400; h += 50) {
            // Shares are in tenths of a percent here as well: hydrogen 350 with oxygen 650 leaves
            // exactly 0, while with oxygen 600 it leaves 50.
            const bool leftover = 1000 - h - v > 0;
            if (!leftover) {
                EXPECT_EQ(plot.At(h, v), 0) << h << " " << v;
            }
            // Hidden lines off: the first point without a value ends the row when the row
            // before had one there, so nothing follows it.
            if (!leftover && plot.At(h, v - 50) > 0) {
                cut = true;
                for (int32_t later = h; later <= 400; later += 50)
                    EXPECT_EQ(plot.At(later, v), 0) << later << " " << v;
            }
        }
    // Makes sure that the loop met at least one such row end; otherwise the checks inside it would
    // have passed without running.
    EXPECT_TRUE(cut);
    bool crlf = false;
    const auto lines = FileLines(Tables().at(0), crlf);
    EXPECT_EQ(lines.at(0), "Isp:Hy-RP,Ox60,Ox65,Ox70,Ox75,Ox80");
    EXPECT_EQ(plot.RowCaptions[650], "Ox65");
    // The current mixture's row once more in green.
    bool green = false;
    for (const auto &s : picture.segments)
        green = green || s.colour == 0x00C000;
    EXPECT_TRUE(green);
}

TEST_F(MixToolsTest, EqualValuesAndAZeroWidthRangeDrawFiniteCoordinates) {
    // Two rows of the same species: every mixture is the same, so is its temperature.
    Rows({{"Oxygen (Liquid)", "40%", true},
          {"Oxygen (Liquid)", "40%", true},
          {"Hydrogen (Cryogenic)", "20%", false}});
    // Plots the temperature. The unchecked hydrogen stays at 20 %, and shifting the rest between
    // two equal oxygen rows changes nothing, so highest and lowest value coincide and the vertical
    // scale has no height to divide by.
    PropellantData = 2;
    DrawMixGraph(editor, picture);
    ASSERT_TRUE(picture.AllFinite());
    // Starts outside the picture, so the check after the loop fails if no grey segment was drawn
    // at all.
    double y = -1;
    for (const auto &s : picture.segments)
        if (s.colour == 0x808080) {
            EXPECT_EQ(s.y1, picture.Height() / 2);
            EXPECT_EQ(s.y2, picture.Height() / 2);
            y = s.y1;
        }
    EXPECT_EQ(y, picture.Height() / 2) << "one flat line at mid-height";

    // A range of 0 leaves a single point, so the horizontal scale has no width either; the point
    // goes to the middle of the picture.
    PropellantRangeH = 0;
    DrawMixGraph(editor, picture);
    ASSERT_TRUE(picture.AllFinite());
    ASSERT_EQ(picture.dots.size(), 1u);
    EXPECT_EQ(picture.dots[0].x, picture.Width() / 2);
    EXPECT_EQ(picture.dots[0].y, picture.Height() / 2);
}

TEST_F(MixToolsTest, ATableThatCannotBeWrittenIsReportedAndThePlotKept) {
    Load("LO2/LH2");
    // With just read and enter rights left on the folder, no new file can be created in it.
    // TearDown gives the write right back.
    fs::permissions(graphs, fs::perms::owner_read | fs::perms::owner_exec);
    DrawMixGraph(editor, picture);
    const PlotData &plot = Graph3DPlots.at(0);
    EXPECT_EQ(note.texts.back(), "Error writing the graph table " + plot.TableName + ".csv");
    // The values for the current 78 % are still in the plot, so a failed write costs the file but
    // not the drawing.
    EXPECT_GT(plot.At(780, 0), 0);
    EXPECT_TRUE(Tables().empty());
}

// --- Optimal mixing-ratio search ----------------------------------------------------------------

TEST_F(MixToolsTest, TheSearchStartsWhereTheRowsSayAndKeepsItsBounds) {
    const std::string ox = "Oxygen (Liquid)", hy = "Hydrogen (Cryogenic)", rp = "RP-1";
    struct Case {
        std::vector<std::tuple<std::string, std::string, bool>> rows;
        std::vector<std::string> start; // the first candidate; empty: nothing is calculated
        const char *message;            // the last note text
    } cases[] = {
        {{{ox, "78%", true}, {hy, "22%", true}}, {"78%", "22%"}, nullptr},
        {{{ox, "2kg", true}, {hy, "1kg", true}}, {"50%", "50%"}, nullptr},
        {{{ox, "", true}, {hy, "", true}, {rp, "", true}}, {"34%", "33%", "33%"}, nullptr},
        {{{ox, "70%", true}, {hy, "20%", true}, {rp, "10%", false}}, {"70%", "20%"}, nullptr},
        {{{ox, "78%", true}, {hy, "22%", true}, {rp, "2kg", false}}, {},
         "Error calculating propellant"},
        {{{ox, "78%", true}, {hy, "22%", false}}, {}, nullptr},
    };
    // Percentages that fit are the starting point; other units or empty amounts start from equal
    // parts, with the odd percent going to the first row (34, 33, 33). An unchecked row keeps its
    // percentage and the search shares out the rest. An unchecked amount in kg next to percentages
    // is refused with a message, and a single checked row ends the call without a calculation.
    for (const Case &c : cases) {
        Rows(c.rows);
        // Kept to show that a refused start leaves the old result standing.
        const std::string isp = editor.Text("IspV");
        const auto before = Shares();
        note.texts.clear();
        CalcOptimalMix(editor);
        EXPECT_EQ(editor.Text("CalcProp"), "Calc");
        EXPECT_FALSE(editor.Filling);
        EXPECT_FALSE(note.Active);
        if (c.start.empty()) {
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(Shares(), before);
            EXPECT_EQ(editor.Text("IspV"), isp) << "nothing calculated";
            if (c.message) {
                EXPECT_EQ(note.texts.back(), c.message);
            }
            continue;
        }
        // Counts the rows the search may change; a row fixed by its missing check mark is not
        // among them.
        const auto rows = static_cast<int32_t>(c.start.size());
        const auto candidates = Candidates(rows);
        ASSERT_FALSE(candidates.empty());
        EXPECT_EQ(candidates[0], c.start);
        // The one case with a fixed row has it at 10 %, which leaves 90 to share out.
        const double rest = c.rows.size() > static_cast<size_t>(rows) ? 90 : 100;
        for (const auto &cand : candidates) {
            double sum = 0;
            for (const std::string &t : cand) {
                EXPECT_EQ(t.find('.'), std::string::npos) << "precision None: " << t;
                const double p = LeadingNumber(t);
                // Each searched row keeps at least 1 %. With two rows the other can then reach at
                // most rest - 1, for example 99 of 100.
                EXPECT_GE(p, 1);
                EXPECT_LE(p, rest - 1);
                sum += p;
            }
            // Whole percentages are exact in a double, so their sum can be compared without a
            // tolerance.
            EXPECT_EQ(sum, rest);
        }
        // The best candidate is written last, and no candidate was better.
        double best = 0;
        editor.Filling = true;
        // Puts each candidate back into the editor and calculates it anew, which gives the best
        // Isp independently of what the search itself remembered.
        for (const auto &cand : candidates) {
            for (int32_t r = 0; r < rows; ++r)
                editor.SetText(RowField("Mix", r + 1), cand[r]);
            CalcPropellant(editor, true, false, false);
            best = std::max(best, LeadingNumber(editor.Text("IspV")));
        }
        // The last candidate is calculated in the same way, so the two numbers come from the same
        // displayed text and can be compared exactly.
        for (int32_t r = 0; r < rows; ++r)
            editor.SetText(RowField("Mix", r + 1), candidates.back()[r]);
        CalcPropellant(editor, true, false, false);
        EXPECT_EQ(LeadingNumber(editor.Text("IspV")), best);
        editor.Filling = false;
        if (c.rows.size() > static_cast<size_t>(rows)) {
            EXPECT_EQ(Shares()[2], "10%") << "the fixed row is never written";
        }
    }
}

TEST_F(MixToolsTest, ThePrecisionLevelSetsTheStepsAndTheDecimals) {
    struct Case {
        int32_t level;
        std::set<double> moves; // the steps of the moves, rounded to 0.0001
        size_t decimals;        // of the amounts written at the end
    } cases[] = {{1, {0.1, 0.2, 0.5, 1}, 1}, {3, {0.001, 0.01, 0.1, 1}, 3}};
    // Level 1 must work down to steps of 0.1 and level 3 to 0.001, and the amounts left at the end
    // carry as many decimals as the level says.
    for (const Case &c : cases) {
        Load("LO2/LH2");
        PropellantPrecision = c.level;
        writes.clear();
        CalcOptimalMix(editor);
        std::set<double> moves;
        const auto candidates = Candidates(2);
        for (size_t i = 1; i < candidates.size(); ++i) {
            // The first row is enough: with two rows, what one gains the other loses, so both move
            // by the same amount.
            const double d = std::fabs(LeadingNumber(candidates[i][0]) -
                                       LeadingNumber(candidates[i - 1][0]));
            // Rounding removes the binary residue of a subtraction such as 78.3 - 78.2, so that
            // the exact lookup of 0.1 in the set succeeds. A candidate with the same share as the
            // one before is no move.
            if (d > 0)
                moves.insert(std::round(d * 10000) / 10000);
        }
        for (double m : c.moves)
            EXPECT_TRUE(moves.count(m)) << "level " << c.level << " step " << m;
        // At level 1 no move may be finer than 0.1. The upper limit is 2 and not 1 because
        // candidates one full step to either side of the same mixture, such as 79 and 77, lie 2
        // apart.
        if (c.level == 1) {
            EXPECT_EQ(*moves.begin(), 0.1);
            EXPECT_LE(*moves.rbegin(), 2.0);
        }
        const std::string last = editor.Text("Mix(1)");
        const size_t point = last.find('.');
        ASSERT_NE(point, std::string::npos) << last;
        // The 2 stands for the point and the percent sign: "78.3%" has 5 characters with the point
        // at index 2, which leaves 1 decimal.
        EXPECT_EQ(last.size() - point - 2, c.decimals) << last;
    }
}

TEST_F(MixToolsTest, CalcDuringTheSearchStopsItWithTheLastCandidateLeft) {
    Load("LO2/LH2");
    onPoll = [&] {
        if (polls == 4)
            note.Active = false; // what the Calc button does while it reads "Stop"
    };
    CalcOptimalMix(editor);
    EXPECT_EQ(note.texts.back(), "Propellant calculation aborted");
    const auto candidates = Candidates(2);
    // The search polls before each candidate, so a stop at the fourth poll leaves three written.
    ASSERT_EQ(candidates.size(), 3u);
    // Unlike a cancelled graph, a stopped search does not go back to the shares it started from.
    EXPECT_EQ(editor.Text("Mix(1)"), candidates.back()[0]);
    EXPECT_EQ(editor.Text("Mix(2)"), candidates.back()[1]);
    EXPECT_EQ(editor.Text("CalcProp"), "Calc");
    EXPECT_FALSE(editor.Filling);
}

// The search's optimum against RocketCEA's own search over the same reactants (frozen flow,
// exit by pressure; scripts/make-mix-fixture).
TEST_F(MixToolsTest, TheOptimumAgreesWithRocketCEA) {
    const auto rows = test::FixtureRows("optimal_mix.tsv");
    // Without this a fixture with no rows would let the test pass with nothing compared.
    ASSERT_FALSE(rows.empty());
    PropellantPrecision = 2;
    for (const auto &row : rows) {
        // pc atm, exit atm, components name:share;…, optimum shares;…, Ivac s
        std::vector<std::tuple<std::string, std::string, bool>> components;
        std::stringstream names(row[2]);
        for (std::string comp; std::getline(names, comp, ';');) {
            // The last colon separates name and share, so a name may hold a colon of its own.
            const size_t colon = comp.rfind(':');
            // Brings the fixture's spelling of a name into the form the editor uses, and adds the
            // percent sign so that the share is taken as a starting percentage.
            components.push_back({TitleCase(comp.substr(0, colon)), comp.substr(colon + 1) + "%",
                                  true});
        }
        Rows(components);
        // The pressures carry their unit in the text, and the expansion ratio is emptied so that
        // the exit pressure sets the nozzle, as in the fixture.
        editor.SetText("Chamber", row[0] + "atm");
        editor.SetText("Nozzle", row[1] + "atm");
        editor.SetText("Ratio", "");
        CalcOptimalMix(editor);
        std::stringstream optimum(row[3]);
        int32_t r = 1;
        // The shares are listed in the order of the components, so r walks the editor's rows from
        // 1 alongside them.
        for (std::string share; std::getline(optimum, share, ';'); ++r) {
            const double got = LeadingNumber(editor.Text(RowField("Mix", r)));
            // The finest step 0.01 and the flat top: CEA's Ivac is printed to 0.1 m/s, which
            // leaves its own optimum uncertain by about 0.2 points (seen: 0.02 … 0.18).
            EXPECT_NEAR(got, std::stod(share), 0.25) << row[2] << " row " << r;
        }
        // The Isp may differ by 1 % of the reference, for example 4.5 s at 450 s.
        EXPECT_NEAR(LeadingNumber(editor.Text("IspV")), std::stod(row[4]),
                    0.01 * std::stod(row[4]))
            << row[2];
    }
}

} // namespace
} // namespace tarvo
