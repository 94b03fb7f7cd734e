// The Setup window over the mission fields: it shows what the fields hold, stores what is typed,
// steps on the arrow keys, forwards the program's keys, snaps to its cells in both forms and
// offers the Earth locations.
#include "common/display_settings.h"
#include "common/value_helpers.h"
#include "engine/catalogue_refs.h"
#include "engine/launch_fields.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "render/selection.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/scaled_layouts.h"
#include "ui/mission/setup_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

namespace tarvo {
namespace {

using test::Key;

// Builds the window over default mission fields, with a bare main form that records the keys it is
// sent. The globals that the window reads are saved or set here and put back in TearDown.
class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
        SimTime = 1; // no reset from the window's own steps
        DebugMode = true; // no message hooks
        degrees_ = Degrees;
        // The expected angle texts, such as "87.2º", depend on this setting, so it is fixed for
        // every test.
        Degrees = 0;
        main_ = std::make_unique<Form>(nullptr);
        // Stands in for the main map's key handling: each forwarded key is kept as its code and
        // shift state, in order of arrival.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        setup_ = std::make_unique<SetupWindow>(main_.get());
    }
    void TearDown() override {
        // The window goes before its main form, and the fields are restored once no window is left
        // to follow them.
        setup_.reset();
        SetMainForm(nullptr);
        main_.reset();
        MissionFields = saved_;
        SimTime = 0;
        DebugMode = false;
        Degrees = degrees_;
        ResetWindowModel();
    }
    // What the field displays, as opposed to the stored text that MissionFields.Text gives; tests
    // compare the two to see which way a change went.
    std::string Shown(const char *name) const { return setup_->Field(name)->Text(); }
    // The inner Qt editor, for sending key events to. The cast is unchecked, so the name must be
    // that of a field edited through a QLineEdit.
    QLineEdit &Line(const char *name) const {
        return *static_cast<QLineEdit *>(setup_->Field(name)->EditBox->Editor());
    }
    // Leaves the window shown, framed and snapped to its cells. The snap is asked for directly at
    // the end, because a size still changing under the window manager would undo it.
    void ShowSnapped() {
        if (!test::WindowManager())
            GTEST_SKIP() << "no window manager";
        setup_->Move(100 * 15, 100 * 15, 250 * 15, 180 * 15);
        setup_->Show();
        test::WaitFramed(*setup_);
        Settle(); // the window manager's answer to the move first
        setup_->Form_Resize();
    }
    void Settle() const { test::WaitSettled(*setup_); }

    LaunchFields saved_;
    int32_t degrees_ = 0;
    std::unique_ptr<Form> main_;
    std::unique_ptr<SetupWindow> setup_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(SetupWindowTest, ShowsTheFieldsAsTheyChangeAndStoresWhatIsTyped) {
    EXPECT_EQ(Shown("Heading"), "87.2º");
    EXPECT_EQ(setup_->Field("Date")->Caption(), "Time");
    EXPECT_TRUE(setup_->Field("Lat")->Numeric());
    EXPECT_FALSE(setup_->Field("Location")->Numeric());
    EXPECT_EQ(setup_->Field("Lat")->Alignment(), 1);
    EXPECT_EQ(setup_->Field("Preset")->Alignment(), 0);

    {
        FieldsReplacing replacing;
        LoadDemoMission(MissionFields, "LEO");
        EXPECT_EQ(Shown("Preset"), "Default"); // shown at the end of the load
    }
    EXPECT_EQ(Shown("Preset"), "LEO");
    EXPECT_EQ(setup_->Overview->Text(), MissionFields.Overview);
    EXPECT_FALSE(Check("Setup.Targets").Checked());
    // Setting the check is enough to swap the overview for the target list; no call to the window
    // is needed.
    Check("Setup.Targets").SetChecked(true); // as the settings reader does
    EXPECT_FALSE(setup_->Targets->isHidden());
    EXPECT_TRUE(setup_->Overview->isHidden());
    EXPECT_EQ(Shown("StartAngle"), "47.2º");
    EXPECT_EQ(Shown("EndAlt"), "250km");

    // Both directions are tried: a change in the fields shows up in the window, and text entered
    // in the window is stored in the fields.
    MissionFields.SetText("Lat", "28.5N");
    EXPECT_EQ(Shown("Lat"), "28.5N");
    setup_->Field("Lon")->SetText("80.6W"); // as the user types it
    EXPECT_EQ(MissionFields.Text("Lon"), "80.6W");
    // While this flag is set, text changes in the window are not stored, so the fields keep 80.6W.
    // It is a global and has to be cleared again at once.
    SetupLoading = true;
    setup_->Field("Lon")->SetText("1E");
    SetupLoading = false;
    EXPECT_EQ(MissionFields.Text("Lon"), "80.6W");
}

TEST_F(SetupWindowTest, ArrowKeysStepTheFieldAndTheProgramsKeysGoToTheMainMap) {
    ShowSnapped();
    QLineEdit &lat = Line("Lat");
    lat.setFocus();
    Key(lat, Qt::Key_Up);
    EXPECT_EQ(MissionFields.Text("Lat"), "28.3N");
    // Static, so that the lambda below can read it without a capture; it is set on a separate line
    // so that every run starts from 2.
    static int32_t held;
    held = 2;
    const auto source = ModifierKeysSource;
    ModifierKeysSource = [] { return held; };
    // Adds 29.3 - 28.3 = 1.0, ten plain steps of 0.1.
    Key(lat, Qt::Key_Up, Qt::ControlModifier); // tenfold
    ModifierKeysSource = source;
    EXPECT_EQ(MissionFields.Text("Lat"), "29.3N");
    Key(lat, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier); // the main map's Shift+Up
    EXPECT_EQ(MissionFields.Text("Lat"), "29.3N");
    Key(lat, Qt::Key_F5);
    Key(lat, Qt::Key_C, Qt::ControlModifier); // stays with the field
    Key(lat, Qt::Key_Return);
    // Only two keys arrive. Alt+Shift+Up comes through as Up with Shift alone, code 38 and shift
    // 1, and F5 as 116 with no shift; the plain and Ctrl arrows, Ctrl+C and Return stay with the
    // field.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{38, 1}, {116, 0}}));
    EXPECT_EQ(Shown("Lat"), "29.3N");
}

TEST_F(SetupWindowTest, SnapsToWholeCellsInBothFormsAndTheOverviewComesBack) {
    setup_->SetOverview(true);
    ShowSnapped();
    ASSERT_TRUE(setup_->ShowOverview->State());
    // Tests whether the client is a whole number of cells plus 3 pixels: 26 columns with the
    // overview or 9.5 without, and 7 rows. For 601 x 171, 598 / 26 = 23 and 168 / 7 = 24, so both
    // sides fit.
    const auto onGrid = [&](double cols) {
        const int w = setup_->ScaleWidth(), h = setup_->ScaleHeight();
        const double cell = std::floor((w - 3) / cols + 0.5);
        return w == static_cast<int>(std::floor(cols * cell + 3 + 0.5)) && (h - 3) % 7 == 0;
    };
    // A window placed before it was framed is placed again once framed, which may undo the
    // first snap without a resize of its own: snap until the placement has settled.
    EXPECT_TRUE(test::WaitFor([&] {
        if (!onGrid(26))
            setup_->Form_Resize();
        return onGrid(26);
    })) << setup_->ScaleWidth() << "x" << setup_->ScaleHeight();
    Settle();
    // Kept because this size is on the grid as well: after the next resize, onGrid alone would be
    // true before anything had happened.
    const int wide = setup_->ScaleWidth();

    // Snapping goes to the nearest cell size: 608 / 26 = 23.4 gives 23 and a width of 26 * 23 + 3
    // = 601, and 167 / 7 = 23.9 gives 24 and a height of 7 * 24 + 3 = 171.
    ResizeClient(*setup_, 611, 170, false); // a hand resize to odd sizes
    EXPECT_TRUE(test::WaitFor([&] { return setup_->ScaleWidth() != wide && onGrid(26); }));
    Settle();
    const int w = setup_->ScaleWidth(), h = setup_->ScaleHeight();
    EXPECT_EQ(w, 601); // 23-pixel cells
    EXPECT_EQ(h, 171); // 24-pixel cells
    // Every control on its design rectangle scaled to the client.
    const QRect lat = setup_->Field("Lat")->geometry();
    // The design rectangle is (100, 45, 90, 15) in 523 x 143; at 601 x 171 this comes to (115, 54,
    // 103, 18).
    EXPECT_EQ(lat, QRect(static_cast<int>(std::floor(100.0 * w / 523 + 0.5)),
                         static_cast<int>(std::floor(45.0 * h / 143 + 0.5)),
                         static_cast<int>(std::floor(90.0 * w / 523 + 0.5)),
                         static_cast<int>(std::floor(15.0 * h / 143 + 0.5))));

    setup_->ToggleOverview(true);
    EXPECT_FALSE(setup_->ShowOverview->State());
    // The narrow form keeps the 23-pixel cells, so only the number of columns changes and going
    // back restores the exact width and height.
    EXPECT_TRUE(test::WaitFor([&] { return setup_->ScaleWidth() < w && onGrid(9.5); }));
    Settle();
    EXPECT_EQ(setup_->ScaleWidth(), 222); // 9.5 × 23 + 3 = 221.5
    EXPECT_FALSE(Check("Setup.ShowOverview").Checked());
    setup_->SetOverview(true);
    EXPECT_TRUE(test::WaitFor([&] { return setup_->ScaleWidth() == w; }));
    EXPECT_EQ(setup_->ScaleHeight(), h);
}

TEST_F(SetupWindowTest, APixelUpOnTheDateButtonIsADayAndOnTheTimeButtonAMinute) {
    // The buttons report pixels divided by the twips per pixel.
    const auto move = [](Button &b, float pixels) {
        int16_t button = 1, shift = 0;
        // Divided here just as the buttons do it, so that the window's handler arrives at the
        // whole number of pixels again.
        float dx = 0, dy = static_cast<float>(pixels / TwipsPerPixelY());
        b.MouseMove(button, shift, dx, dy);
    };
    // Negative is up, which adds; the 3 below is downward and takes three minutes off.
    move(*setup_->SelDate, -1);
    EXPECT_EQ(MissionFields.Text("Date"), "2007-06-27");
    move(*setup_->SelTime, 3);
    EXPECT_EQ(MissionFields.Text("Time"), "12:06:00");
    EXPECT_EQ(Shown("Time"), "12:06:00");
}

TEST_F(SetupWindowTest, ActivateTogglesAndAUserCloseHides) {
    main_->Show();
    test::WaitExposed(*main_);
    setup_->Activate({});
    EXPECT_TRUE(test::WaitFor([&] { return setup_->isVisible(); }));
    // The close only hides the window. The object stays alive, and so the next Activate can show
    // it again.
    setup_->close(); // the user's close
    EXPECT_TRUE(test::WaitFor([&] { return !setup_->isVisible(); }));
    setup_->Activate({});
    EXPECT_TRUE(test::WaitFor([&] { return setup_->isVisible(); }));
    setup_->Activate({});
    EXPECT_FALSE(setup_->isVisible());
}

TEST_F(SetupWindowTest, TheLocationsMenuOffersTheEarthLocationsOnly) {
    const auto savedLocations = Locations;
    const int32_t savedCount = LocationCount;
    // The first entry is on the Moon and the second on the Earth, so a menu entry's position
    // differs from its index in Locations: Kourou is entry 0 of the menu but index 1 here.
    Locations = {{0.1, 0.2, 0, 0, 10, "Tranquility"}, {0.09, -0.9, 0, 0, 5, "Kourou"}};
    LocationCount = 2;
    int popups = 0;
    // Takes the place of the real popup, which would wait for the user; it counts the calls and
    // checks the button the menu hangs from. It refers to locals of this test, so it must be
    // removed before the test ends.
    SetupWindowHooks.Popup = [&](Menu &, QWidget *control, int32_t, int32_t) {
        EXPECT_EQ(control, setup_->SelLocation);
        ++popups;
    };
    setup_->SetLocationMenu(false);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(setup_->mnLoc->Count(), 1);
    EXPECT_EQ((*setup_->mnLoc)[0].Caption(), "Kourou");
    EXPECT_TRUE(setup_->mnSL0->Visible());
    // Takes the menu position, not the index in Locations.
    setup_->ChooseLocation(0);
    EXPECT_EQ(Shown("Location"), "Kourou");

    // "Selected": the selected location's ground position and name.
    MissionFields.SetText("Location", "Elsewhere");
    const ObjectRef selected = Selected;
    Selected = {ObjectLocation, 1};
    setup_->SetupFromSelected();
    EXPECT_EQ(Shown("Location"), "Kourou");
    // The latitude is held in radians: 0.09 * 180 / pi = 5.156620 degrees, and a positive value is
    // north.
    EXPECT_EQ(Shown("Lat"), "5.156620N");
    Selected = {};
    MissionFields.SetText("Location", "Elsewhere");
    setup_->SetupFromSelected(); // nothing selected: nothing changes
    EXPECT_EQ(Shown("Location"), "Elsewhere");
    Selected = selected;

    // The count is kept apart from the vector, so both have to shrink together.
    Locations.resize(1); // the Moon only
    LocationCount = 1;
    setup_->SetLocationMenu(false);
    // With no Earth location to offer, entry 0 stays in the menu array and is hidden instead of
    // removed, together with mnSL0.
    EXPECT_FALSE((*setup_->mnLoc)[0].Visible());
    EXPECT_FALSE(setup_->mnSL0->Visible());
    SetupWindowHooks.Popup = nullptr;
    Locations = savedLocations;
    LocationCount = savedCount;
}

} // namespace
} // namespace tarvo
