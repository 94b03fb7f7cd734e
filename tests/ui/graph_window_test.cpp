// The Graph panel's window: its keys (the recording gate, the copy keys, what reaches the main
// map), the legend tooltips, the menu checks, a drag of the chart and the close that hides.
#include "panels/graph_export.h"
#include "panels/graph_painter.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "ui/graph/graph_window.h"
#include "ui/main/services.h"
#include "ui/main/panel_sizes.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace tarvo {
namespace {

using test::Key;

// Sends a move straight to the widget, handled before the call returns and without touching the
// real pointer. Qt reports no causing button for a move, so the held buttons go in the separate
// argument.
void MouseMove(QWidget &w, int x, int y, Qt::MouseButtons buttons) {
    const QPointF at(x, y);
    QMouseEvent e(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Prepares a finished record in the graph's globals, then shows a main form and the graph window.
// Keys that the graph passes on land in forwarded_ and tooltip texts in tips_, both in the order
// they came.
class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true; // no message hooks
        lines_ = GraphLines, scale_ = GraphScale;
        GraphLines = 409479, GraphScale = 1, GraphPointsTime = 3601;
        // Indices run from 0 to 3600, so an hour with both ends takes 3601 samples.
        GraphSamples.assign(3601, GraphSample{});
        for (auto &s : GraphSamples)
            s.Mass = 1000;
        // The cursor starts well inside the record, so a step to either side is not clamped.
        GraphIndex = 3601, GraphCursor = 100, GraphOffset = 0, GraphPaintTime = 0;
        SimTime = 4000, RunState = 0; // a complete record of an hour
        LoadedTrack.clear();
        TrackCount = 0;
        tip_ = MainServices.TipUpdate;
        // The lambda holds this, so TearDown must put the saved function back before the fixture
        // is gone.
        MainServices.TipUpdate = [this](const std::string &text) { tips_.push_back(text); };
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        graph_ = std::make_unique<GraphWindow>(main_.get());
        main_->Show();
        test::WaitExposed(*main_);
        graph_->Activate({});
        EXPECT_TRUE(test::WaitFor([&] { return graph_->isVisible(); }));
    }
    void TearDown() override {
        // The graph window was built with main_ and goes first. The global main form is cleared
        // before the form itself is destroyed, so it never points to a dead one.
        graph_.reset();
        SetMainForm(nullptr);
        main_.reset();
        MainServices.TipUpdate = tip_;
        GraphLines = lines_, GraphScale = scale_, GraphPointsTime = 361;
        SimTime = 0, RunState = 0;
        DebugMode = false;
        ResetWindowModel();
    }

    int32_t lines_ = 0;
    double scale_ = 1;
    std::function<void(const std::string &)> tip_;
    std::vector<std::string> tips_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<GraphWindow> graph_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(GraphWindowTest, ArrowsMoveTheCursorUnlessTheFlightRecords) {
    Key(*graph_, Qt::Key_Left);
    EXPECT_EQ(GraphCursor, 99);
    Key(*graph_, Qt::Key_Right, Qt::ShiftModifier);
    // Shift makes the step 60 instead of 1: 99 + 60 = 159.
    EXPECT_EQ(GraphCursor, 159);
    Key(*graph_, Qt::Key_PageDown, Qt::ShiftModifier); // an hour, clamped to the last sample
    // 159 + 3600 would be 3759, past the last index.
    EXPECT_EQ(GraphCursor, 3600);
    Key(*graph_, Qt::Key_Home);
    EXPECT_EQ(GraphCursor, 0);
    Key(*graph_, Qt::Key_End);
    EXPECT_EQ(GraphCursor, 3600);
    // Recording: the view keys do nothing, the scale keys still work.
    RunState = -1, SimTime = 100, GraphCursor = 100;
    Key(*graph_, Qt::Key_Left);
    Key(*graph_, Qt::Key_Home);
    EXPECT_EQ(GraphCursor, 100);
    Key(*graph_, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(GraphScale, 10);
    Key(*graph_, Qt::Key_Down);
    Key(*graph_, Qt::Key_Down);
    // One press is a factor of ten: up from 1 to 10, then twice down through 1 to 0.1.
    EXPECT_DOUBLE_EQ(GraphScale, 0.1);
    // The graph keeps its own keys even when recording makes them do nothing. They must not fall
    // through to the main map.
    EXPECT_TRUE(forwarded_.empty());
}

TEST_F(GraphWindowTest, CopyKeysAndTheKeysOfTheMainMap) {
    // A marker text: if it is still there afterwards, the key copied nothing.
    ClipboardSetText("before");
    Key(*graph_, Qt::Key_C);
    Key(*graph_, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(ClipboardText(), "before");
    Key(*graph_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), GraphDataText());
    ClipboardSetText("before");
    Key(*graph_, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), GraphDataText());
    EXPECT_TRUE(forwarded_.empty());
    Key(*graph_, Qt::Key_F4);
    Key(*graph_, Qt::Key_A); // a letter alone stays
    Key(*graph_, Qt::Key_X, Qt::ControlModifier);
    Key(*graph_, Qt::Key_S, Qt::ControlModifier);
    Key(*graph_, Qt::Key_Escape);
    // Pairs of key code and shift set, with 2 for Ctrl: F4, Ctrl+X, Ctrl+S and Escape. The plain A
    // is missing, and so are the copy keys.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{115, 0}, {88, 2}, {83, 2}, {27, 0}}));
}

TEST_F(GraphWindowTest, TooltipsOfTheLegendRows) {
    // Rows are one text height apart, so 4 * h + 1 is one pixel into row 4 whatever the font. With
    // h = 15 that is y = 61.
    const double h = graph_->Pic->TextHeight("");
    graph_->GraphTooltip(5, 4 * h + 1);
    graph_->GraphTooltip(5, 12 * h + 1);
    graph_->GraphTooltip(graph_->Pic->ScaleWidth() - 5, 4 * h + 1); // over the chart
    LoadedTrack.resize(3);
    LoadedTrack[0].Time = 7.5e8;
    // The count goes with the size of the vector. With a track loaded and the time at 0, the same
    // row 4 now describes an altitude instead of the mass.
    TrackCount = 3;
    SimTime = 0;
    graph_->GraphTooltip(5, 4 * h + 1);
    // Four calls give four entries. A row without a text and a point over the chart still report,
    // with an empty string.
    EXPECT_EQ(tips_, (std::vector<std::string>{"Total mass", "", "",
                                               "Altitude relative to the main level"}));
    // TearDown does not touch the track, so the test clears it itself.
    LoadedTrack.clear();
    TrackCount = 0;
}

TEST_F(GraphWindowTest, MenuChecksFollowTheLinesAndTheMenuSwitchesThem) {
    graph_->SetMenuChecks();
    EXPECT_TRUE(graph_->mnViewLinks->Checked());
    EXPECT_TRUE(graph_->mnTimeScale->Checked());
    EXPECT_FALSE(graph_->mnDataLabels->Checked());
    graph_->mnViewLinks->Action()->trigger();
    // Bit 0x800 is set in 409479, so the first click leaves 407431 and the second restores the old
    // value. The other bits must not change.
    EXPECT_EQ(GraphLines, 409479 & ~0x800);
    graph_->SetMenuChecks();
    EXPECT_FALSE(graph_->mnViewLinks->Checked());
    graph_->mnViewLinks->Action()->trigger();
    EXPECT_EQ(GraphLines, 409479);
    graph_->mnScaleUp->Action()->trigger();
    EXPECT_DOUBLE_EQ(GraphScale, 10);
}

TEST_F(GraphWindowTest, PanelSizeAndDragTowardsLaterTimes) {
    // The expected size comes from the window's own font measures, so the test holds for any font.
    // A line height of 15 gives 12 * 15 + 8 = 188. The tolerance of 1 covers rounding to pixels.
    const FontMeasures m = MeasuresOf(*graph_);
    EXPECT_NEAR(graph_->Pic->ScaleWidth(), m.widthTabs + 360, 1);
    EXPECT_NEAR(graph_->Pic->ScaleHeight(), 12 * m.lineHeight + 8, 1);
    UpdateGraphPanel(0, 1);
    // Read after the update, so the test does not rely on the offset still being 0.
    const int32_t before = GraphOffset;
    ASSERT_LT(before, 200);
    // A drag to the left by 10 pixels.
    MouseMove(*graph_->Pic, 300, 50, Qt::NoButton);
    // The move before this one, with no button held, tells the window where the pointer is. From
    // there 300 - 290 = 10 pixels to the left add 10 to the offset.
    MouseMove(*graph_->Pic, 290, 50, Qt::LeftButton);
    EXPECT_EQ(GraphOffset, before + 10);
}

TEST_F(GraphWindowTest, AUserCloseOnlyHides) {
    graph_->close();
    EXPECT_TRUE(test::WaitFor([&] { return !graph_->isVisible(); }));
    // Works on the same object: closing must leave the window alive, since graph_ still owns it.
    graph_->Activate({});
    EXPECT_TRUE(test::WaitFor([&] { return graph_->isVisible(); }));
}

} // namespace
} // namespace tarvo
