// The main view's overlays: report pages and paging, the legend column, and the pass itself.
#include "common/display_settings.h"
#include "common/files.h"
#include "frame/info_box.h"
#include "frame/later_passes.h"
#include "frame/overlays.h"
#include "frame/redraw.h"
#include "render/selection.h"
#include "render_gl.h"
#include "startup/names.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Each case pairs a whole report text with the exact pages expected from it. The line that begins
// with a bar only separates pages, so its title text is dropped, and everything up to the next bar
// becomes one page.
TEST(ReportPagesTest, SplitAtBarsWithoutTheSeparatorLines) {
    struct Case {
        const char *what;
        std::string text;
        std::vector<std::string> pages;
    };
    // Two cases mark the lower limit: a bar line with nothing after it still yields one empty
    // page, while an empty text yields no page at all. In the LF case "Second" has no line end in
    // the input and gains none, since line ends are converted and not added.
    const Case cases[] = {
        {"two pages, CR LF",
         "|Intro\r\nFirst\r\n|Second title\r\nSecond\r\n",
         {"First\r\n", "Second\r\n"}},
        {"LF line ends become CR LF", "|a\nFirst\n|b\nSecond", {"First\r\n", "Second"}},
        {"text before the first bar is a page", "Title\nBody\n|x\nMore", {"Body\r\n", "More"}},
        {"a separator line alone is an empty page", "|only title", {""}},
        {"empty", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitReportPages(c.text), c.pages);
    }
}

// Gives each paging test three one-letter pages with the report tool on, starting at page 0, so
// the valid indices are 0 to 2. The page texts don't matter here, only the index that ScrollReport
// leaves in ReportPage.
class ReportTest : public testing::Test {
protected:
    void SetUp() override {
        RenderTools |= ToolFlags::Report;
        RunState = 1;
        ReportPages = {"a", "b", "c"};
        ReportPage = ReportLastPage = 0;
    }
    void TearDown() override {
        RenderTools = savedTools_;
        RunState = savedRun_;
        ReportPages.clear();
        ReportPage = ReportLastPage = 0;
    }
    // These initialisers run when the fixture is constructed, before SetUp changes the globals, so
    // they hold the values TearDown must put back.
    int32_t savedTools_ = RenderTools;
    int32_t savedRun_ = RunState;
};

TEST_F(ReportTest, PagingKeys) {
    ScrollReport(1, true, false, false); // Page Down
    EXPECT_EQ(ReportPage, 1);
    // 1 + 5 would be page 6; the result is held at the last index, 2.
    ScrollReport(5, true, false, false);
    EXPECT_EQ(ReportPage, 2);
    ScrollReport(1, true, false, false); // on the last page: stays
    EXPECT_EQ(ReportPage, 2);
    ScrollReport(0, false, false, true); // Home
    EXPECT_EQ(ReportPage, 0);
    ScrollReport(0, false, false, true); // Home again: back to the page before
    EXPECT_EQ(ReportPage, 2);
    // 2 - 9 would be -7; the result is held at the first index, 0.
    ScrollReport(-9, true, false, false);
    EXPECT_EQ(ReportPage, 0);
    // End goes from page 0 to page 2, and the second End returns to the page left by the first, as
    // Home does above.
    ScrollReport(2, false, false, true); // End
    ScrollReport(2, false, false, true); // End again
    EXPECT_EQ(ReportPage, 0);
    RenderTools &= ~ToolFlags::Report;
    ScrollReport(1, true, false, false); // without the tool nothing moves
    EXPECT_EQ(ReportPage, 0);
}

TEST(LegendTest, TemperatureSignsAndUnits) {
    const int32_t savedTools = RenderTools, savedStyle = AtmosphereStyle, savedField = GravityField;
    const int16_t savedEnglish = EnglishUnits, savedAbsolute = AbsoluteTemp;
    RenderTools |= ToolFlags::Atmosphere;
    // Turned off so that the atmosphere supplies the legend here, and so that clearing the
    // atmosphere flag further down leaves neither source on.
    RenderTools &= ~ToolFlags::GravityField;
    AtmosphereStyle = LayerFlags::LayerTemp;
    struct Case {
        int16_t english, relative;       // AbsoluteTemp holds the relative setting
        std::vector<std::string> starts; // each text starts so
    };
    // All three rows describe the same six temperatures. For example, -50 °C is -50 * 1.8 + 32 =
    // -58 °F, and -50 + 273 = 223 K. Relative values above zero carry a plus sign, while zero and
    // the absolute values carry none.
    const Case cases[] = {
        {-1, -1, {"-58", "-22", "+5", "+32", "+59", "+86"}},
        {0, -1, {"-50", "-30", "-15", "0", "+15", "+30"}},
        {0, 0, {"223", "243", "258", "273", "288", "303"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.english << " " << c.relative);
        EnglishUnits = c.english;
        AbsoluteTemp = c.relative;
        const auto entries = ColorLegendEntries(100, 20);
        // Must stop the test on a mismatch, because the loop indexes c.starts by the position in
        // entries.
        ASSERT_EQ(entries.size(), c.starts.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            // rfind with position 0 can match only at the start, so this is a prefix check that
            // leaves the rest of the label free.
            EXPECT_EQ(entries[i].Text.rfind(c.starts[i], 0), 0u) << entries[i].Text;
            // The arguments 100 and 20 are the first row's Y and the row step, so the sixth entry
            // sits at 100 + 20 * 5 = 200.
            EXPECT_EQ(entries[i].Y, 100 + 20 * static_cast<int32_t>(i));
            // The cast comes before the shift because an opaque colour is negative as a signed
            // value, and shifting that would fill the upper bits with ones.
            EXPECT_EQ(static_cast<uint32_t>(entries[i].Colour) >> 24, 0xFFu); // opaque
        }
    }
    // Neither the atmosphere nor the gravity field: no legend.
    RenderTools &= ~ToolFlags::Atmosphere;
    EXPECT_TRUE(ColorLegendEntries(100, 20).empty());
    RenderTools = savedTools;
    AtmosphereStyle = savedStyle;
    GravityField = savedField;
    EnglishUnits = savedEnglish;
    AbsoluteTemp = savedAbsolute;
}

// The overlay pass on a GL view: only the main view outside Onboard follow, matrices as before.
class OverlayPassGL : public testing::Test {
protected:
    void SetUp() override {
        MAIN_VIEW_GL_OR_FAIL(gl_);
        InitNames();
        FramePixelMatrix = MainView.PixelMatrix;
        FrameWidth = MainView.Width;
        FrameHeight = MainView.Height;
        Selected = {ObjectSpacecraft, 0};
        ASSERT_TRUE(dir_.isValid());
        savedLogs_ = LogsFolder;
        // The trailing slash is needed because WriteReport appends the file name directly to the
        // folder.
        LogsFolder = dir_.path().toStdString() + "/";
    }
    void TearDown() override {
        Selected = {};
        MainView.Follow = savedFollow_;
        RenderTools = savedTools_;
        RunState = savedRun_;
        LogsFolder = savedLogs_;
        ReportPages.clear();
        ReportPage = ReportLastPage = 0;
    }
    void WriteReport(const std::string &text) {
        std::ofstream(LogsFolder + "Report.txt", std::ios::binary) << text;
    }
    test::MainViewGL gl_;
    QTemporaryDir dir_;
    std::string savedLogs_;
    int32_t savedFollow_ = MainView.Follow;
    int32_t savedTools_ = RenderTools;
    int32_t savedRun_ = RunState;
};

TEST_F(OverlayPassGL, OnlyTheMainViewOutsideOnboardGetsTheBox) {
    ViewData window = MainView;
    // A copy that differs from the main view only in Mode, so the missing box in its case comes
    // from the kind of view.
    window.Mode = ViewWindow;
    struct Case {
        const char *what;
        ViewData *view;
        int32_t follow;
        bool box;
    };
    const Case cases[] = {
        {"main view", &MainView, FollowSimul, true},
        {"a View window", &window, FollowSimul, false},
        {"main view in Onboard follow", &MainView, FollowOnboard, false},
    };
    // Switched on beforehand so that the check after the loop can tell that the pass turned it
    // off.
    glEnable(GL_LINE_SMOOTH);
    const auto projection = test::GlMatrix(GL_PROJECTION_MATRIX);
    const auto modelview = test::GlMatrix(GL_MODELVIEW_MATRIX);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MainView.Follow = c.follow;
        // Cleared for each case, since a positive value left by an earlier pass would look like a
        // box drawn by this one.
        InfoBoxBottom = 0;
        DrawOverlayPass(*c.view);
        EXPECT_EQ(InfoBoxBottom > 0, c.box);
    }
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(test::GlMatrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(test::GlMatrix(GL_MODELVIEW_MATRIX), modelview);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(OverlayPassGL, ReportIsReadAgainAtMostOnceASecondAndKeptWhenTheFileGoes) {
    RenderTools |= ToolFlags::Report;
    RunState = 1;
    WriteReport("|1\r\nFirst\r\n|2\r\nSecond\r\n");
    // A next-read time of zero is already due, so the first DrawReport reads the file at once.
    ReportNextRead = 0;
    DrawReport();
    ASSERT_EQ(ReportPages.size(), 2u);
    EXPECT_EQ(ReportPages[1], "Second\r\n");
    // Replaces the whole file. The new text has one page instead of two, so the page count alone
    // shows whether it has been read.
    WriteReport("|1\r\nEdited\r\n");
    DrawReport(); // within the second: not read
    EXPECT_EQ(ReportPages.size(), 2u);
    // Moves the due time back instead of sleeping, which makes the next read due without slowing
    // the test.
    ReportNextRead -= 1.5; // a second and a half later
    DrawReport();
    ASSERT_EQ(ReportPages.size(), 1u);
    EXPECT_EQ(ReportPages[0], "Edited\r\n");
    std::remove((LogsFolder + "Report.txt").c_str());
    // Makes a read due again, so the pages survive an actual attempt on the missing file and not
    // merely the one-second wait.
    ReportNextRead = 0;
    DrawReport(); // missing: the pages stay
    ASSERT_EQ(ReportPages.size(), 1u);
}

} // namespace
} // namespace tarvo
