// The input graph window: its keys, its menu and its close box.
#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "shot_folder.h"
#include "startup/named_colours.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/input_graph/input_graph_window.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>

#include <cmath>

namespace tarvo {
namespace {

using test::Key;

// Feeds the graph a header and three rows, then drives the window by keys, menu and close box.
// forwarded_ collects the keys passed on to the main form and tipHides_ counts how often the
// tooltip was hidden.
class InputGraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true; // no message hooks
        InputGraphLines = 15;
        InputGraphSteps = 20;
        InputGraphHistogram = false;
        tipHide_ = MainServices.TipHide;
        // The lambda holds this, so TearDown puts the saved function back while the fixture still
        // exists.
        MainServices.TipHide = [this] { ++tipHides_; };
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        main_->show();
        window_ = std::make_unique<InputGraphWindow>(main_.get());
        window_->resize(500, 200);
        ResetInputGraph(false);
        // The header names channels 1 and 3 and leaves the name of channel 2 empty; the rows leave
        // its values empty too. The three rows get the indices 0 to 2.
        for (const char *line : {"INIT,Alt,,Speed", "1,,5", "2,,6", "3,,7"})
            AddInputGraphData(line);
    }
    void TearDown() override {
        // The window goes before main_, with which it was built.
        window_.reset();
        SetMainForm(nullptr);
        main_.reset();
        MainServices.TipHide = tipHide_;
        ClearInputGraph(false);
        InputGraphLines = 15;
        InputGraphSteps = 20;
        DebugMode = false;
        ResetWindowModel();
    }

    std::function<void()> tipHide_;
    int tipHides_ = 0;
    std::unique_ptr<Form> main_;
    std::unique_ptr<InputGraphWindow> window_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(InputGraphWindowTest, KeysCopyToggleStepAndForward) {
    window_->Activate({});
    ASSERT_TRUE(window_->isVisible());
    ClipboardSetText("before");
    Key(*window_, Qt::Key_C);
    // Copying needs Ctrl alone; with Shift added the clipboard keeps its marker text.
    Key(*window_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardText(), "before");
    Key(*window_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), InputGraphReadout());
    // Makes sure the comparison above did not pass on the old text.
    EXPECT_NE(ClipboardText(), "before");

    Key(*window_, Qt::Key_1, Qt::ShiftModifier);
    EXPECT_TRUE(InputGraphHidden(1)) << "digits toggle a channel whatever the modifiers";
    // The keypad keys go straight to the handler by their codes. It takes them by reference, hence
    // the variables.
    int code = 107, shift = 0; // keypad +
    InputGraphSteps = 1000;
    window_->KeyDownHandler(code, shift);
    // 1000 is the upper end of the step list, so plus changes nothing there.
    EXPECT_EQ(InputGraphSteps, 1000);
    code = 109;
    window_->KeyDownHandler(code, shift);
    // Minus moves to the next lower entry of the list, from 1000 to 500.
    EXPECT_EQ(InputGraphSteps, 500);

    Key(*window_, Qt::Key_Home);
    EXPECT_EQ(InputGraph.CursorRow, 0);
    Key(*window_, Qt::Key_End);
    EXPECT_EQ(InputGraph.CursorRow, 2);

    Key(*window_, Qt::Key_F5);
    Key(*window_, Qt::Key_A, Qt::ControlModifier);
    Key(*window_, Qt::Key_V, Qt::ControlModifier);
    Key(*window_, Qt::Key_A);
    // Of the last four keys the plain A is not passed on, and nothing from the earlier ones
    // appears: what the window handles itself stays there.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{116, 0}, {65, 2}, {86, 2}}));
    // Twelve keys went in, ten as events and two through the handler. The bound is a minimum, so
    // extra calls to hide the tooltip do no harm.
    EXPECT_GE(tipHides_, 10) << "every key hides the tooltip first";
}

TEST_F(InputGraphWindowTest, MenuShowsChannelsWithValuesAndTheDensity) {
    window_->SetMenuState();
    int visible = 0;
    // The entries are numbered like the channels, from 1 to 8.
    for (int n = 1; n <= 8; ++n)
        visible += (*window_->mnData)[n].Visible() ? 1 : 0;
    EXPECT_EQ(visible, 3) << "channel 2 carried 0s, which count as values";
    EXPECT_EQ((*window_->mnData)[2].Caption(), " -");
    EXPECT_EQ((*window_->mnData)[3].Caption(), "Speed");
    EXPECT_FALSE((*window_->mnData)[2].Checked()) << "the header hid it";
    EXPECT_TRUE(window_->mnSS2->Visible());
    // Entry 2 carries the mark because SetUp chose 20 steps.
    EXPECT_TRUE((*window_->mnStep)[2].Checked());
    EXPECT_EQ((*window_->mnStep)[2].Caption(), "20 steps");
    (*window_->mnStep)[6].Action()->trigger();
    EXPECT_EQ(InputGraphSteps, 500);

    ClearInputGraph(false);
    window_->SetMenuState();
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE((*window_->mnData)[n].Visible());
    // With no data left, mnSS2 goes together with the channel entries.
    EXPECT_FALSE(window_->mnSS2->Visible());
}

TEST_F(InputGraphWindowTest, CloseBoxHidesAndActivateDrawsAgain) {
    window_->Activate({});
    ASSERT_TRUE(window_->isVisible());
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(InputGraphCanvas(), nullptr) << "a hidden window draws nothing";
    window_->Activate({});
    EXPECT_TRUE(window_->isVisible());
    // A positive plot width shows that Activate has drawn the graph and not only shown the window.
    EXPECT_GT(InputGraphDrawn.PlotWidth, 0);
}

// Pixels of the colour (0x00BBGGRR) in the picture.
int PixelsOf(const QImage &image, int32_t colour) {
    // Red sits in the lowest byte, so 0x000000FF gives qRgb(255, 0, 0). Alpha is masked out when
    // comparing. Only exact matches count, so blended edge pixels are left out and the tests ask
    // for minimum numbers.
    const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
    return n;
}

TEST_F(InputGraphWindowTest, FedLinesAreDrawnAsLinesAndHistograms) {
    test::ShotFolder shots;
    window_->resize(560, 240);
    window_->Activate({});
    test::WaitExposed(*window_);
    // A new header starts a new set, replacing the channels from SetUp.
    AddInputGraphData("INIT,Sine,Ramp");
    // The sine runs between 10 and 90, with one wave in about 126 rows. The ramp climbs from 0 to
    // 99 three times.
    for (int r = 0; r < 300; ++r)
        AddInputGraphData(std::to_string(50 + 40 * std::sin(r / 20.0)) + "," +
                          std::to_string(r % 100));
    // Draws at once, so the picture does not depend on when the window would next paint.
    DrawInputGraphNow(0, 0);
    // A copy of its own, because the second drawing goes into the same picture box.
    const QImage lines = window_->Pic->Image().copy();
    shots.Save(lines, "lines.png");
    EXPECT_GT(PixelsOf(lines, ColorInputGraph1), 200);
    EXPECT_GT(PixelsOf(lines, ColorInputGraph2), 200);

    InputGraphHistogram = true;
    DrawInputGraphNow(0, 0);
    const QImage bars = window_->Pic->Image().copy();
    shots.Save(bars, "histogram.png");
    EXPECT_GT(PixelsOf(bars, ColorInputGraph1), 200);
    // Fails if the histogram setting is ignored and the same lines are drawn twice.
    EXPECT_NE(bars, lines);
    // TearDown does not reset this setting.
    InputGraphHistogram = false;
}

} // namespace
} // namespace tarvo
