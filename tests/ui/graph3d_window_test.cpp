// The 3D graph window: view presets and their check marks, deleting tables, the rotation timer.
#include "common/file_dialogs.h"
#include "panels/graph3d_table.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "startup/names.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/views.h"
#include "ui/graph3d/graph3d_window.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Answers the program's dialogs from code, so no test waits for a person. A file dialog reports
// that nothing was chosen, a preset name comes back empty, and a confirmation returns confirm
// while asked counts the questions.
struct Answers : FileDialogHost {
    bool confirm = true;
    int asked = 0;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &) override {
        return false;
    }
    bool Confirm(const std::string &) override {
        ++asked;
        return confirm;
    }
    std::string PresetName() override { return ""; }
};

// The window works on global state: its view in Graph3Ds, its plot in Graph3DPlots and the tables
// in GraphsFolder. The fixture saves those globals, sets up one view, one empty plot and a folder
// of its own, and puts the saved values back in TearDown.
class Graph3DWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true;
        services_ = MainServices;
        // Reduces the camera to plain sums on Yaw and Pitch: a relative turn adds, an absolute one
        // sets. The yaw values in the tests can then be worked out by hand.
        MainServices.RotateModelView = [](ViewData &v, double yaw, double pitch, double,
                                          bool relative) {
            v.Yaw = relative ? v.Yaw + yaw : yaw;
            v.Pitch = relative ? v.Pitch + pitch : pitch;
        };
        views_ = Graph3Ds;
        plots_ = Graph3DPlots;
        // One view and one plot, both at index 0, which is the index the window is built with
        // below.
        Graph3Ds = {DefaultGraph3DView()};
        Graph3DPlots = {PlotData()};
        folder_ = GraphsFolder;
        // The process id keeps two test runs at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("graph3d_window_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        GraphsFolder = dir_.string() + "/";
        // A plain pointer to a member of the fixture, so TearDown has to clear it before the
        // fixture goes.
        DialogHost = &answers_;
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        window_ = std::make_unique<Graph3DWindow>(main_.get(), 0);
        // The view points back to its window without owning it. The pointer disappears when
        // TearDown puts the saved views back.
        Graph3Ds[0].Form = static_cast<Form *>(window_.get());
    }
    void TearDown() override {
        // The window was built with main_, so it is destroyed first.
        window_.reset();
        SetMainForm(nullptr);
        main_.reset();
        DialogHost = nullptr;
        GraphsFolder = folder_;
        fs::remove_all(dir_);
        Graph3Ds = views_;
        Graph3DPlots = plots_;
        MainServices = services_;
        DebugMode = false;
        ResetWindowModel();
    }
    // Writes the smallest table used here: a header and one row, with the value 5 at 1. The
    // temporary stream closes at the end of the statement, so the file is complete when the call
    // returns.
    void Table(const std::string &name) {
        std::ofstream(dir_ / (name + ".csv")) << "V:X,P1\r\n1,5\r\n";
    }
    // Gives the captions of the checked presets. The menu state is brought up to date first, since
    // the marks are compared with the camera there. A list lets a test tell no mark, one mark and
    // several marks apart.
    std::vector<std::string> Checked() {
        window_->SetMenuState();
        std::vector<std::string> on;
        for (auto &[k, item] : window_->mnViewPreset)
            if (item->Checked())
                on.push_back(item->Caption());
        return on;
    }

    MainServiceTable services_;
    std::vector<ViewData> views_;
    std::vector<PlotData> plots_;
    std::string folder_;
    fs::path dir_;
    Answers answers_;
    // Members are destroyed in reverse order, so window_ would go before main_ even without the
    // resets in TearDown.
    std::unique_ptr<Form> main_;
    std::unique_ptr<Graph3DWindow> window_;
};

TEST_F(Graph3DWindowTest, PresetChecksFollowTheCamera) {
    window_->mnViewPreset[4]->Action()->trigger(); // "Right"
    EXPECT_EQ(Checked(), std::vector<std::string>{"Right"});
    window_->MouseMove(0, 0, 100, 100); // the pointer arrives
    window_->MouseDown(2, 0, 100, 100);
    window_->MouseMove(2, 0, 110, 100);
    window_->MouseUp(2, 0, 110, 100);
    // The pointer went from x = 100 to 110. Half of those 10 pixels is 5, added to the -90 that
    // the preset left: -85.
    EXPECT_EQ(Graph3Ds[0].Yaw, -85) << "a right drag turns by half the pixels";
    // No preset has this yaw, so the mark on "Right" must go and no other may take its place.
    EXPECT_TRUE(Checked().empty());
}

TEST_F(Graph3DWindowTest, DeletingShowsTheNeighbourOrClears) {
    for (const char *name : {"A", "B", "C"})
        Table(name);
    // An ASSERT, because the deletions below mean nothing unless "C" is the table on show.
    ASSERT_TRUE(LoadGraph3DTable(Graph3Ds[0], Graph3DPlots[0], "C", false, true, true, true));
    answers_.confirm = false;
    window_->DeleteGraph();
    EXPECT_TRUE(fs::exists(dir_ / "C.csv")) << "a cancelled delete changes nothing";
    EXPECT_EQ(Graph3DPlots[0].TableName, "C");

    answers_.confirm = true;
    window_->DeleteGraph();
    EXPECT_FALSE(fs::exists(dir_ / "C.csv"));
    EXPECT_EQ(Graph3DPlots[0].TableName, "B") << "the last one shows the one before it";
    window_->SetMenuState();
    // The menu lists what is left in name order from index 0: A, then B, which is checked because
    // it is now shown.
    EXPECT_EQ((*window_->mnFile)[0].Caption(), "A");
    EXPECT_TRUE((*window_->mnFile)[1].Checked());

    // A is removed behind the window's back, while the menu built above still lists it. The next
    // delete has to look at the folder again, or it would try to show A after B.
    fs::remove(dir_ / "A.csv");
    window_->DeleteGraph();
    EXPECT_TRUE(Graph3DPlots[0].TableName.empty()) << "the only table: the plot is cleared";
    EXPECT_TRUE(Graph3DPlots[0].Values.empty());
    window_->SetMenuState();
    // The first entry stays in the menu and is only hidden, so it can still be read by index when
    // no table is left.
    EXPECT_FALSE((*window_->mnFile)[0].Visible());
    EXPECT_FALSE(window_->mnS1->Visible());
}

// The screen's pixels under the widget: how many are dark and how many light.
std::pair<int, int> DarkAndLight(QWidget &w) {
    // Reads the screen instead of rendering the widget, so a hint that is covered or was never
    // painted does not pass.
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), w.width(), w.height())
                            .toImage();
    int dark = 0, light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // Greys from 80 to 180 count as neither, which keeps the soft edges of letters out of
            // both numbers. The two counts may therefore add up to less than the area.
            const int g = qGray(shot.pixel(x, y));
            dark += g < 80;
            light += g > 180;
        }
    return {dark, light};
}

TEST_F(Graph3DWindowTest, AnEmptyPlotSaysWhatIsMissingAndHowToGetIt) {
    window_->Show();
    test::WaitExposed(*window_);
    QLabel &hint = *window_->Hint;
    ASSERT_TRUE(test::WaitFor([&] { return hint.isVisible(); }));
    EXPECT_TRUE(hint.text().startsWith("No table in the Graphs folder."));
    EXPECT_TRUE(hint.text().contains("mixing-ratio graph"));
    EXPECT_TRUE(hint.text().contains(QString::fromStdString(GraphsFolder)));
    EXPECT_EQ(hint.geometry(), window_->Surface->rect());
    // On the screen: the words in light letters over the view's dark ground, not an empty box.
    const bool shown = test::WaitFor([&] {
        const auto [dark, light] = DarkAndLight(hint);
        // More than half of the area must be dark: for a hint of 400 x 300 that is over 60000
        // pixels, besides more than 500 light ones for the letters.
        return light > 500 && dark > hint.width() * hint.height() / 2;
    });
    // Counted again after the wait, because the numbers inside the lambda are gone and the failure
    // message needs them.
    const auto [dark, light] = DarkAndLight(hint);
    ASSERT_TRUE(shown) << dark << " dark, " << light << " light of " << hint.width() << "x"
                       << hint.height();

    // A table in the folder, none shown (as "Add graph" opens): the menu is the way.
    Table("Isp");
    // Nothing is called on the window after the file is written, so it has to notice the new table
    // by itself.
    ASSERT_TRUE(test::WaitFor([&] { return hint.text().startsWith("No table shown."); }));
    EXPECT_TRUE(hint.isVisible());

    // A table chosen from the menu: the hint goes.
    window_->SetMenuState();
    (*window_->mnFile)[0].Action()->trigger();
    EXPECT_EQ(Graph3DPlots[0].TableName, "Isp");
    EXPECT_FALSE(hint.isVisible());
}

TEST_F(Graph3DWindowTest, BackspaceTurnsTheSurfaceByItself) {
    Graph3Ds[0].Yaw = 45;
    // The handler takes both by reference and may change them, so they are variables and key is
    // set again before the second press.
    int key = 8, shift = 0;
    window_->KeyDownHandler(key, shift);
    EXPECT_TRUE(window_->Sync.Enabled());
    EXPECT_EQ(window_->Sync.Interval(), 10);
    // The ticks are called by hand, so the test does not depend on real time. Ten ticks take the
    // yaw from 45 to 43, which is 0.2 degrees back for each.
    for (int tick = 0; tick < 10; ++tick)
        window_->SyncTick();
    EXPECT_NEAR(Graph3Ds[0].Yaw, 43, 1e-9);
    key = 8;
    window_->KeyDownHandler(key, shift);
    EXPECT_FALSE(window_->Sync.Enabled());
}

TEST_F(Graph3DWindowTest, ZScaleAndSizeListsAreFilledOnce) {
    InitNames(); // the frame sizes
    window_->SetMenuState();
    EXPECT_EQ(window_->mnScaleZ->Count(), 10);
    EXPECT_TRUE((*window_->mnScaleZ)[5].Checked()) << "1 : 1";
    (*window_->mnScaleZ)[6].Action()->trigger(); // "1 : 2"
    // "1 : 2" is stored as the quotient, 1 / 2 = 0.5.
    EXPECT_EQ(Graph3DPlots[0].ValueScale, 0.5);
    window_->SetMenuState();
    EXPECT_TRUE((*window_->mnScaleZ)[6].Checked());
    EXPECT_FALSE((*window_->mnScaleZ)[5].Checked());
    // Read after the second SetMenuState, so a list that was filled again on each call would show
    // up as a higher count.
    EXPECT_EQ(window_->mnSize->Count(), 21);
}

} // namespace
} // namespace tarvo
