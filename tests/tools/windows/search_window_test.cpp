// The Search window over a small catalogue of bodies, two radio stations and a location: the
// selection steps and applies objects, copy and drag carry only stations and locations, Enter
// hands the chosen rows to the Setup target list, a reload rebinds the rows.
#include "tools/windows/search_window.h"

#include "engine/catalogue_refs.h"
#include "engine/launch_fields.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "render/selection.h"
#include "startup/names.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/ui/ui_test_support.h"
#include "ui/controls/drop_list.h"
#include "ui/mission/setup_window.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

namespace tarvo {
namespace {

// Only the name is set; the other fields keep their defaults, as these tests tell places apart by
// name and index alone.
PlaceRecord Place(const std::string &name) {
    PlaceRecord p;
    p.Name = name;
    return p;
}

// Fills the global catalogue, settings and hooks afresh for each test and puts them back
// afterwards. The main form owns the role of parent, so it is made before the other windows and
// destroyed after them.
class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        InitNames();
        DebugMode = true;
        SimTime = 1;
        // With type -1 a search for "kou" still finds a location. Tests that want a single kind
        // set 1 or 7 before they search.
        SearchType = -1, SearchItems = 50, SearchSort = 0;
        // The list and its count are separate globals and have to be changed together.
        Stations = {Place("Madrid"), Place("Goldstone")};
        StationCount = 2;
        Locations = {Place("Kourou")};
        LocationCount = 1;
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
        // Gives the same kind numbers as the rows of MixedRows: 7 for a station, 8 for a location,
        // and 0 for a name that is no target, such as a planet.
        PresetHooks.TargetKind = [](const std::string &name) {
            return name == "Kourou" ? 8 : name == "Madrid" || name == "Goldstone" ? 7 : 0;
        };
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        search_ = std::make_unique<SearchWindow>(main_.get());
        RegisterWindow("Search", search_.get());
        // Cleared after the windows are built, so a later value can come only from the test's own
        // steps.
        Selected = {};
    }
    void TearDown() override {
        // Taken out of the window table before the window is destroyed, so the table never holds a
        // pointer to a dead window.
        RegisterWindow("Search", nullptr);
        search_.reset();
        // Both windows were made with main_ as their parent and are also held here, so they have
        // to go before it; a parent deleting them first would leave these pointers dangling.
        setup_.reset();
        SetMainForm(nullptr);
        main_.reset();
        Stations.clear(), Locations.clear();
        StationCount = LocationCount = 0;
        MissionFields = saved_;
        PresetHooks = PresetHookTable{};
        DebugMode = false;
        SimTime = 0;
        Selected = {};
        SearchType = -1, SearchItems = 50, SearchSort = 0;
        ResetWindowModel();
    }
    SearchWindow &W() { return *search_; }
    ListBox &List() { return *search_->List; }
    // Earth, Madrid, Mars, Kourou, Goldstone.
    void MixedRows() {
        // Arguments are name, kind and index within the kind. Madrid 0 and Goldstone 1 match their
        // places in Stations, and the rows count from 0 in the order added.
        W().AddItem("Earth", 1, 5);
        W().AddItem("Madrid", 7, 0);
        W().AddItem("Mars", 1, 11);
        W().AddItem("Kourou", 8, 0);
        W().AddItem("Goldstone", 7, 1);
    }
    // Starts from an empty selection, so Choose({}) leaves no row chosen.
    void Choose(std::initializer_list<int> rows) {
        List().clearSelection();
        for (int r : rows)
            List().SetSelected(r, true);
    }
    // Made on first use; tests that never touch the targets run without a Setup window.
    SetupWindow &SetupForm() {
        if (!setup_)
            setup_ = std::make_unique<SetupWindow>(main_.get());
        return *setup_;
    }
    std::vector<std::string> Targets() {
        std::vector<std::string> rows;
        for (int i = 0; i < SetupForm().Targets->ListCount(); ++i)
            rows.push_back(SetupForm().Targets->List(i));
        return rows;
    }
    // The row's rectangle is in viewport coordinates, so the events go to the viewport. The list
    // must have been laid out, which is why the caller shows the window first. On release the left
    // button is already up, hence NoButton as the state.
    void ClickRow(int row) {
        QWidget *port = List().viewport();
        const QPoint at = List().visualItemRect(List().item(row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
    }

    LaunchFields saved_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<SearchWindow> search_;
    std::unique_ptr<SetupWindow> setup_;
};

TEST_F(SearchWindowTest, TypingSearchesAndTheRowsCarryTheirObjects) {
    SearchType = 1;
    W().Item->SetText("ar"); // every edit searches
    ASSERT_EQ(List().ListCount(), 2);
    EXPECT_EQ(List().List(0), "Earth");
    EXPECT_EQ(List().List(1), "Mars");
    // A row's number packs its object: the kind times 2^24 plus the index, here 16777216 + 11 =
    // 16777227 for Mars.
    EXPECT_EQ(List().ItemData(1), 1 * 16777216 + 11);
}

TEST_F(SearchWindowTest, ArrowsStopAtTheEndsAndSelectTheirObjects) {
    SearchType = 1;
    W().Exec(); // the eleven bodies, Earth first, Pluto last
    ASSERT_EQ(List().ListCount(), 11);
    ASSERT_EQ(List().currentRow(), -1);
    W().SelectItem(1, true); // no current row: the first
    EXPECT_EQ(List().currentRow(), 0);
    EXPECT_EQ(Selected, (ObjectRef{1, 5}));
    W().SelectItem(-1, true);
    EXPECT_EQ(List().currentRow(), 0);
    // A step past the end stops at the last row: 0 + 99 becomes 10, where Pluto has index 16.
    W().SelectItem(99, false);
    EXPECT_EQ(List().currentRow(), 10);
    EXPECT_EQ(Selected, (ObjectRef{1, 16}));
    W().SelectItem(1, true);
    EXPECT_EQ(List().currentRow(), 10);
    // An extended selection keeps its other rows; the current one moves on.
    List().SetSelected(2, true);
    W().SelectItem(-1, true);
    EXPECT_TRUE(List().Selected(2));
    EXPECT_TRUE(List().Selected(9));
    EXPECT_FALSE(List().Selected(10));
}

TEST_F(SearchWindowTest, AClickOnTheCurrentRowAppliesItsObjectAgain) {
    SearchType = 1;
    W().Exec();
    W().show();
    test::WaitExposed(W());
    ClickRow(3);
    EXPECT_EQ(Selected, (ObjectRef{1, 9})); // Mercury
    // Emptied so that the second click has to set it again. The current row does not change on
    // that click, so a reaction to row changes alone would leave this empty.
    Selected = {};
    ClickRow(3);
    EXPECT_EQ(Selected, (ObjectRef{1, 9}));
}

TEST_F(SearchWindowTest, CopyCarriesOnlyStationsAndLocations) {
    MixedRows();
    // A known text tells the two empty cases apart: with no row chosen the clipboard is left
    // alone, with only planets chosen it is emptied.
    ClipboardSetText("kept");
    Choose({});
    W().Copy();
    EXPECT_EQ(ClipboardText(), "kept");
    Choose({0, 2});
    W().Copy();
    EXPECT_EQ(ClipboardText(), "");
    // Chosen out of order on purpose; the copied names follow the list's order, one to a line.
    Choose({4, 1, 3});
    W().Copy();
    EXPECT_EQ(ClipboardText(), "Madrid\r\nKourou\r\nGoldstone\r\n");
    // Select all selects every row and no object.
    W().SelectAll();
    EXPECT_EQ(List().SelCount(), 5);
    EXPECT_EQ(Selected, ObjectRef{});
}

TEST_F(SearchWindowTest, ADragAddsStationsAndLocationsToTheSetupTargets) {
    MixedRows();
    Choose({0, 2});
    EXPECT_EQ(W().DragData(), nullptr); // planets carry nothing
    Choose({1, 3, 4});
    // The caller owns the returned data, so it is held in a unique_ptr.
    std::unique_ptr<QMimeData> data(W().DragData());
    ASSERT_TRUE(data);
    EXPECT_TRUE(SetupWindow::TakesDrop(*data));
    EXPECT_TRUE(SetupForm().DropTargets(*data));
    EXPECT_EQ(Targets(), (std::vector<std::string>{"Madrid", "Kourou", "Goldstone"}));
}

TEST_F(SearchWindowTest, EnterWithChosenRowsCopiesTargetsInsteadOfSearching) {
    MixedRows();
    // Connects the two windows for this test; Enter in the search field calls it when rows are
    // chosen.
    W().CopyTargets = [this] { SetupForm().CopyItems(); };
    Choose({1, 3});
    test::Key(*W().Item->EditBox, Qt::Key_Return);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"Madrid", "Kourou"}));
    EXPECT_EQ(List().ListCount(), 5) << "no search ran";
    // Without chosen rows Enter searches.
    Choose({});
    W().Item->SetText("kou");
    test::Key(*W().Item->EditBox, Qt::Key_Return);
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(List().List(0), "Kourou");
}

TEST_F(SearchWindowTest, AReloadDropsVanishedRowsAndRebindsTheOthers) {
    SearchType = 7;
    W().Exec(); // Madrid 0, Goldstone 1
    ASSERT_EQ(List().ListCount(), 2);
    // Madrid gives way to Canberra and the count stays 2. Update only goes through the rows
    // already listed, so Canberra does not appear.
    Stations = {Place("Canberra"), Place("Goldstone")};
    W().Update();
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(List().List(0), "Goldstone");
    // A step of 0 is enough to apply the row's object, which shows that the remaining row points
    // at Goldstone's index 1.
    W().SelectItem(0, false);
    EXPECT_EQ(Selected, (ObjectRef{7, 1}));
}

TEST_F(SearchWindowTest, TheMenuChecksFollowTheSettings) {
    SearchType = 6, SearchItems = 0, SearchSort = 1;
    // Queued before the menu opens and run by the menu's own event loop. Without it ShowSearchMenu
    // would wait for a user to close the popup.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    W().ShowSearchMenu();
    // The menu's positions are not the type numbers: type 6 marks entry 11, and no other entry may
    // be marked.
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ((*W().mnItems)[i].Checked(), i == 11) << i;
    EXPECT_TRUE(W().mnSortList->Checked());
    EXPECT_FALSE(W().mnAllObjects->Checked());
}

} // namespace
} // namespace tarvo
