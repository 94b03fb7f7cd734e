// The Trajectory editor over the mission fields: its keys (Enter presses Calculate), the
// Calculate button's dispatch and stop, the Mission spin and mission time, the stepping and
// focus keys of its fields, and the snap to 6 by 7 cells.
#include "common/value_helpers.h"
#include "engine/launch_fields.h"
#include "fake_note_host.h"
#include "mission/trajectory_search.h"
#include "platform/toolkit/controls.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/mission/calc_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>

namespace tarvo {
namespace {

using test::Key;

// Runs a CalcWindow over the global mission fields with its three calculations replaced by
// recorders, so the tests see which one a press or key starts without running it. Keys go into the
// fields' line edits; the results are read from the field texts, MissionFields, MissionDuration,
// calls_ and forwarded_. Mode, hooks and status note are bound before the window is built, because
// it takes up the mode it finds. TearDown destroys the window first and then puts the shared state
// back.
class CalcWindowTest : public ::testing::Test {
protected:
    test::Restore keep_{TrajectoryMode, MissionDuration};
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        saved_ = MissionFields;
        savedMode_ = TrajectoryMode;
        MissionFields = DefaultMissionFields();
        TrajectoryMode = 0; // the window opens in the mode it was left in
        DebugMode = true;
        BindStatusNote(&note_, nullptr, &host_);
        main_ = std::make_unique<Form>(nullptr);
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        // Each hook only adds its name, so calls_ shows both which calculation was started and in
        // what order.
        CalcWindowHooks.PredictBalloonFlight = [this] { calls_.push_back("balloon"); };
        CalcWindowHooks.CalcMeoTrajectory = [this] { calls_.push_back("meo"); };
        CalcWindowHooks.CalcMoonTrajectory = [this] { calls_.push_back("moon"); };
        calc_ = std::make_unique<CalcWindow>(main_.get());
    }
    void TearDown() override {
        // The window goes before its hooks, which captured this fixture, and before the main form
        // it was built on.
        calc_.reset();
        CalcWindowHooks = CalcWindowHookTable();
        SetMainForm(nullptr);
        main_.reset();
        // note_ is a member, so it is cleared and unbound here, before the fixture and the note
        // with it are destroyed.
        note_.Active = false;
        BindStatusNote(nullptr, nullptr, nullptr);
        MissionFields = saved_;
        TrajectoryMode = savedMode_;
        MissionDuration = 216000;
        RunState = 0;
        DebugMode = false;
        ResetWindowModel();
    }
    // The cast is unchecked and relies on these fields using a QLineEdit as their editor.
    QLineEdit &Line(Edit &e) const { return *static_cast<QLineEdit *>(e.EditBox->Editor()); }
    QLineEdit &Line(DropList &d) const { return *static_cast<QLineEdit *>(d.EditBox->Editor()); }

    test::FakeNote note_;
    test::FakeNoteHost host_;
    LaunchFields saved_;
    int32_t savedMode_ = 0;
    std::unique_ptr<Form> main_;
    std::unique_ptr<CalcWindow> calc_;
    std::vector<std::pair<int, int>> forwarded_;
    std::vector<std::string> calls_;
};

TEST_F(CalcWindowTest, CalculateDispatchesByModeAndStopsARunningDesign) {
    EXPECT_EQ(calc_->Calc->Caption(), "Calculate");
    EXPECT_EQ(calc_->Mode->Text(), "Balloon trajectory");
    calc_->Calculate();
    calc_->SetMode(2, false);
    EXPECT_EQ(TrajectoryMode, 2);
    EXPECT_EQ(calc_->Mode->Text(), "Medium Earth orbit");
    calc_->Calculate();
    calc_->SetMode(3, false);
    calc_->Calculate();
    calc_->SetMode(-1, false); // a missing settings key
    EXPECT_EQ(calc_->Mode->Text(), "Balloon trajectory");
    RunState = -1; // running: nothing, also in balloon mode
    calc_->Calculate();
    RunState = 0;
    note_.Active = true; // a design under way: the press only stops it
    calc_->Calculate();
    EXPECT_FALSE(note_.Active);
    // Five presses give three calls: the one made while RunState is -1 and the one that clears
    // note_.Active add nothing.
    EXPECT_EQ(calls_, (std::vector<std::string>{"balloon", "meo", "moon"}));
    SetCalcCaption("Stop");
    EXPECT_EQ(calc_->Calc->Caption(), "Stop");
}

TEST_F(CalcWindowTest, EnterPressesCalculateAndTheProgramsKeysGoToTheMainMap) {
    QLineEdit &orbit = Line(*calc_->Orbit);
    Key(orbit, Qt::Key_Return);
    EXPECT_EQ(calls_.size(), 1u);
    // Ctrl is 2 and Alt is 4, so this arrives as key 13 with mask 6. With modifiers Enter no
    // longer presses Calculate, and the call count stays at 1.
    Key(orbit, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    Key(orbit, Qt::Key_F5);
    Key(orbit, Qt::Key_C, Qt::ControlModifier); // stays with the field
    Key(orbit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(calls_.size(), 1u);
    // Ctrl+C is missing because the field keeps it, while Ctrl+A is passed on as 65 with mask 2.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{13, 6}, {116, 0}, {65, 2}}));
}

TEST_F(CalcWindowTest, MissionSpinsAndSetsTheMissionTime) {
    // The default text is stepped by a tenth of a day, and the duration in seconds follows: 2.6 *
    // 86400 = 224640.
    Key(Line(*calc_->Mission), Qt::Key_Up);
    EXPECT_EQ(calc_->Mission->Text(), "2.6d");
    EXPECT_EQ(MissionFields.Text("Mission"), "2.6d");
    EXPECT_DOUBLE_EQ(MissionDuration, 2.6 * 86400);
    calc_->Mission->SetText("1h");
    calc_->SpinMission(1, 2, -25);
    // The spin keeps the unit of the text, so the duration is 1.25 * 3600 = 4500 seconds.
    EXPECT_EQ(calc_->Mission->Text(), "1.25h");
    EXPECT_DOUBLE_EQ(MissionDuration, 4500);
    MissionFields.SetText("Mission", ""); // a preset's empty text
    EXPECT_EQ(calc_->Mission->Text(), "");
    // With an empty text the duration falls back to 216000 seconds, which is 2.5 days.
    EXPECT_EQ(MissionDuration, 216000);
}

TEST_F(CalcWindowTest, ArrowsStepTheFieldsAndWithCtrlMoveTheFocus) {
    MissionFields.SetText("Burst", "32km");
    MissionFields.SetText("Orbit", "300km");
    EXPECT_EQ(calc_->Burst->Text(), "32km");
    Key(Line(*calc_->Burst), Qt::Key_Up); // balloon mode: the prediction again
    EXPECT_EQ(MissionFields.Text("Burst"), "33km");
    Key(Line(*calc_->Orbit), Qt::Key_Down); // the orbit starts nothing
    EXPECT_EQ(MissionFields.Text("Orbit"), "299km");
    // The one call comes from the Burst step; stepping Orbit changed its text but started no
    // calculation.
    EXPECT_EQ(calls_.size(), 1u);
    // Outside balloon mode the same Burst step still changes the field but no longer starts the
    // prediction, so the count stays at 1.
    calc_->SetMode(1, false);
    Key(Line(*calc_->Burst), Qt::Key_Up);
    EXPECT_EQ(MissionFields.Text("Burst"), "34km");
    EXPECT_EQ(calls_.size(), 1u);

    calc_->Show();
    // Keyboard focus can be checked only once the window is up and active, hence the wait and the
    // activation before setFocus.
    test::WaitExposed(*calc_);
    calc_->activateWindow();
    static int32_t held;
    held = 2;
    const auto source = ModifierKeysSource;
    // Ctrl is supplied twice, here and in the key event, so code that asks either source gets the
    // same answer.
    ModifierKeysSource = [] { return held; };
    Line(*calc_->Ascent).setFocus();
    MissionFields.SetText("Ascent", "5m/s");
    Key(Line(*calc_->Ascent), Qt::Key_Down, Qt::ControlModifier);
    ModifierKeysSource = source;
    // The unchanged text shows that Ctrl+Down moved the focus instead of stepping the value.
    EXPECT_EQ(MissionFields.Text("Ascent"), "5m/s");
    EXPECT_TRUE(test::WaitFor([&] { return Line(*calc_->Descent).hasFocus(); }));
}

TEST_F(CalcWindowTest, SnapsToSixBySevenCells) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    calc_->Move(100 * 15, 100 * 15, 200 * 15, 200 * 15);
    calc_->Show();
    test::WaitFramed(*calc_);
    const auto onGrid = [&] {
        const int w = calc_->ScaleWidth(), h = calc_->ScaleHeight();
        // A size fits when it is a whole number of cells plus 3. The layout's base size of 123 by
        // 143 does so itself: 6 * 20 + 3 and 7 * 20 + 3.
        return (w - 3) % 6 == 0 && (h - 3) % 7 == 0;
    };
    for (QSize size : {QSize(200, 200), QSize(151, 99), QSize(400, 300)}) {
        ResizeClient(*calc_, size.width(), size.height(), false);
        EXPECT_TRUE(test::WaitFor([&] {
            // The resize may reach the window late, so the snap is run again on each poll until
            // the size fits.
            if (!onGrid())
                calc_->Form_Resize();
            return onGrid();
        })) << calc_->ScaleWidth()
            << "x" << calc_->ScaleHeight();
        const int w = calc_->ScaleWidth(), h = calc_->ScaleHeight();
        // The button's place in the 123 by 143 layout is scaled to the present size and rounded
        // half up. At a width of 201 its left edge is 30 * 201 / 123 = 49.02, so 49, and its width
        // 98.05, so 98.
        EXPECT_EQ(calc_->Calc->geometry(), QRect(int(std::floor(30.0 * w / 123 + 0.5)),
                                                 int(std::floor(124.0 * h / 143 + 0.5)),
                                                 int(std::floor(60.0 * w / 123 + 0.5)),
                                                 int(std::floor(17.0 * h / 143 + 0.5))));
    }
}

} // namespace
} // namespace tarvo
