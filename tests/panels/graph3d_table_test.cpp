// The 3D graph tables: the reader on table texts, the scaling pass and the clear.
#include "common/files.h"
#include "panels/graph3d_table.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

constexpr int32_t kAutoScale = 0x800, kAdjustAxes = 0x1000, kAdjustZAxis = 0x2000;
const char *const kExample = "Isp:Ratio,P10,P20,P30\r\n1.5,230,240,245\r\n2,250,260,270\r\n";

// The hooks are global and tests bind lambdas that capture locals, so they are cleared on both
// sides of a test.
class Graph3DTableTest : public testing::Test {
protected:
    void SetUp() override { Graph3DHooks = {}; }
    void TearDown() override { Graph3DHooks = {}; }
    bool Read(const std::string &text, int32_t style = kAdjustAxes | kAdjustZAxis) {
        // The style goes in through the plot and may come back changed, since the reader can add
        // the axis flags itself.
        plot.PlotStyle = style;
        return ReadGraph3DTable(view, plot, "t", text, false, true, true, true);
    }
    ViewData view;
    PlotData plot;
};

// The expected indices are in tenths, as the plot stores them. They are not looked at when loads
// is false.
struct TableCase {
    const char *what;
    std::string text;
    bool loads;
    int32_t firstColumn, lastColumn, firstRow, lastRow;
};

TEST_F(Graph3DTableTest, ReadsTablesByTheirRules) {
    // Steps are checked in tenths as well: after 1.5 and 2.0 the step is 5, so 2.7 is off and the
    // table ends at column 20. A row index of 1000, from P100, lies outside the grid, though a
    // column index of 1000 fits. The value 3e8 would become index 3e9, past the range of an
    // int32_t, so it has to be refused before it is converted.
    const TableCase cases[] = {
        {"the example", kExample, true, 15, 20, 100, 300},
        {"its semicolon form", "Isp:Ratio;P10;P20;P30\r\n1,5;230;240;245\r\n2;250;260;270\r\n",
         true, 15, 20, 100, 300},
        {"LF line ends", "Isp:Ratio,P10,P20,P30\n1.5,230,240,245\n2,250,260,270\n", true, 15, 20,
         100, 300},
        {"a row off the step ends the table", "V:X,P1\r\n1.5,1\r\n2.0,2\r\n2.7,3\r\n", true, 15, 20,
         10, 10},
        {"an empty line ends the table", "V:X,P1\r\n1,1\r\n\r\n2,2\r\n", true, 10, 10, 10, 10},
        {"a bare number ends the header", "V:X,P10,10,P30\r\n1,1\r\n", true, 10, 10, 100, 100},
        {"columns off the step end the header", "V:X,P1,P2,P3.5\r\n1,1,2\r\n", true, 10, 10, 10,
         20},
        {"a first header without a name", "V:X,10,P20\r\n1,1,2\r\n", false, 0, 0, 0, 0},
        {"no corner text", "V:,P1\r\n1,1\r\n", false, 0, 0, 0, 0},
        {"first header at 0 keeps its column", "V:X,P0,P1\r\n1,5,6\r\n", true, 10, 10, 0, 10},
        {"first row at 0 is kept", "V:X,P1\r\n0,5\r\n0.5,6\r\n", true, 0, 5, 10, 10},
        {"a first header outside the grid", "V:X,P100\r\n1,1\r\n", false, 0, 0, 0, 0},
        {"a cell beyond a double ends the table", "V:X,P1\r\n1,1\r\n2,1e999\r\n3,3\r\n",
         true, 10, 10, 10, 10},
        {"a later row far outside the grid ends it", "V:X,P1\r\n1,1\r\n3e8,2\r\n", true, 10,
         10, 10, 10},
    };
    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh plot for each case, so indices left by the one before cannot satisfy the checks.
        plot = PlotData();
        EXPECT_EQ(Read(c.text), c.loads);
        if (!c.loads)
            continue;
        EXPECT_EQ(plot.FirstColumn, c.firstColumn);
        EXPECT_EQ(plot.LastColumn, c.lastColumn);
        EXPECT_EQ(plot.FirstRow, c.firstRow);
        EXPECT_EQ(plot.LastRow, c.lastRow);
    }
}

TEST_F(Graph3DTableTest, ExampleNamesStepsAndValues) {
    // The semicolon text uses decimal commas and has no line end after its last row, which must
    // still be read.
    for (const char *text :
         {kExample, "Isp:Ratio;P10;P20;P30\r\n1,5;230;240;245\r\n2;250;260;270"}) {
        plot = PlotData();
        // Style 0 leaves the axis flag off, so finding it set afterwards shows that the reader
        // added it for the row step of 100.
        ASSERT_TRUE(Read(text, 0));
        EXPECT_EQ(plot.ValueTitle, "Isp");
        EXPECT_EQ(plot.ColumnTitle, "Ratio");
        EXPECT_EQ(plot.RowTitle, "P");
        EXPECT_EQ(plot.ColumnStep, 5);
        EXPECT_EQ(plot.RowStep, 100);
        EXPECT_NE(plot.PlotStyle & kAdjustAxes, 0) << "a step above 10 adjusts the axes";
        EXPECT_EQ(plot.FirstColumn, 15);
        EXPECT_EQ(plot.LastRow, 300);
        EXPECT_EQ(plot.Values[15][100], 230);
        EXPECT_EQ(plot.Values[20][300], 270);
        EXPECT_EQ(plot.RowCaptions[200], "P20");
        // Index 0 is not used by a header in this table, and its caption holds the column title.
        EXPECT_EQ(plot.RowCaptions[0], "Ratio");
    }
}

TEST_F(Graph3DTableTest, ZeroIndicesKeepValuesUnderTheirHeaders) {
    // Index 0 is a position like any other here, so the values must not slide one step along.
    ASSERT_TRUE(Read("V:X,P0,P1\r\n0,5,6\r\n0.5,7,8\r\n"));
    EXPECT_EQ(plot.Values[0][0], 5);
    EXPECT_EQ(plot.Values[0][10], 6);
    EXPECT_EQ(plot.Values[5][0], 7);
    EXPECT_EQ(plot.Values[5][10], 8);
    EXPECT_EQ(plot.Values[0][20], 0) << "nothing one step right of its header";
}

TEST_F(Graph3DTableTest, ValuesAreClampedToTheirRange) {
    ASSERT_TRUE(Read("V:X,P1,P2,P3\r\n1,-5,20000,abc\r\n"));
    // Values are held between 0 and 10000, and text that is not a number reads as 0.
    EXPECT_EQ(plot.Values[10][10], 0);
    EXPECT_EQ(plot.Values[10][20], 10000);
    EXPECT_EQ(plot.Values[10][30], 0);
}

TEST_F(Graph3DTableTest, AutomaticValueScaleAndPlotSize) {
    // 1000 index units wide, 100 high: 3. 100 wide, 500 high: 1.
    plot.ValueScale = 1;
    ASSERT_TRUE(Read("V:X,P1\r\n0,100\r\n100,100\r\n", kAutoScale | kAdjustAxes));
    EXPECT_EQ(plot.ValueScale, 3);
    // The stored values are scaled as well, so the maximum is 100 * 3.
    EXPECT_EQ(plot.MaxValue, 300);
    plot = PlotData();
    plot.ValueScale = 3;
    ASSERT_TRUE(Read("V:X,P1\r\n0,500\r\n10,500\r\n", kAutoScale | kAdjustAxes));
    EXPECT_EQ(plot.ValueScale, 1);
    // The home distance is 2.5 times the larger extent, here the height of 500 over the width of
    // 100. The empty plots below use 1000 in its place, which gives 2500.
    EXPECT_EQ(plot.HomeDistance, 500 * 2.5);

    plot = PlotData();
    ASSERT_TRUE(Read("V:X,P1\r\n", kAutoScale | kAdjustAxes));
    EXPECT_EQ(plot.HomeDistance, 2500) << "an empty plot";
    plot = PlotData();
    ASSERT_TRUE(Read("V:X,P1\r\n", 0));
    EXPECT_EQ(plot.HomeDistance, 2500) << "the whole grid";
}

TEST_F(Graph3DTableTest, ValueGridAndCamera) {
    // The angles start away from their home values, so the reset after loading can be seen.
    view.Yaw = 10, view.Pitch = 20, view.Roll = 5;
    ASSERT_TRUE(Read(kExample));
    EXPECT_EQ(plot.MinValue, 230);
    EXPECT_EQ(plot.MaxValue, 270);
    EXPECT_EQ(plot.TickStep, 10) << "a range of 40 has a grid of 10";
    // The grid starts above the minimum: 230 is itself a multiple of 10, yet the first tick is
    // 240.
    EXPECT_EQ(plot.FirstTick, 240);
    EXPECT_EQ(view.Yaw, 45);
    EXPECT_EQ(view.Roll, 0);
    EXPECT_EQ(view.OffsetX, plot.HomeColumn);
    EXPECT_EQ(view.Distance, plot.HomeDistance);

    Graph3DHooks.Rotating = [](const ViewData &) { return true; };
    view.Yaw = 10, view.Distance = 7;
    ASSERT_TRUE(Read(kExample));
    EXPECT_EQ(view.Yaw, 10) << "the camera is left alone while the window rotates";
    EXPECT_EQ(view.Distance, 7);
}

TEST_F(Graph3DTableTest, FilesAndClear) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("graph3d_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The folder is a global, so it is kept here and put back at the end. The new one ends in a
    // slash because file names are appended to it directly.
    const std::string folder = GraphsFolder;
    GraphsFolder = dir.string() + "/";
    std::ofstream(dir / "Isp.csv") << kExample;
    // Opening the stream without writing creates an empty file, which must be refused just like a
    // missing one.
    std::ofstream(dir / "Empty.csv");
    int drops = 0, draws = 0;
    Graph3DHooks.DropLists = [&drops](PlotData &) { ++drops; };
    Graph3DHooks.DrawPlot = [&draws](ViewData &) { ++draws; };

    EXPECT_TRUE(LoadGraph3DTable(view, plot, "Isp", false, true, true, true));
    EXPECT_EQ(plot.TableName, "Isp");
    for (const char *name : {"", "Empty", "Missing"}) {
        EXPECT_FALSE(LoadGraph3DTable(view, plot, name, true, true, true, true)) << name;
        EXPECT_EQ(plot.TableName, "Isp") << "the plot is left untouched";
    }
    // Loading does not drop the lists. That happens once, in the clear below, along with the
    // single redraw counted over the whole test.
    EXPECT_EQ(drops, 0);

    ClearGraph3D(view, plot);
    EXPECT_TRUE(plot.TableName.empty());
    EXPECT_TRUE(plot.Values.empty());
    EXPECT_EQ(plot.CursorColumn, -1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(draws, 1);
    GraphsFolder = folder;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo
