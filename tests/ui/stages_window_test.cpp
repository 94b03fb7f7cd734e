// The Stages window over the mission fields: it shows the rows as they change, keeps the mass
// column consistent as the user types, steps and moves on the arrow keys, adds and removes stage
// rows, selects a row's parameter set, offers the propellants and engines and snaps to its cells.
#include "common/value_helpers.h"
#include "engine/launch_fields.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/shapes.h"
#include "propulsion/propellant_table.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/scaled_layouts.h"
#include "ui/stages/stages_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

using test::Key;

// Fixture that builds a main form, a second form for the 3D model view and a StagesWindow owned by
// the main form, all over the global MissionFields. The cases write fields or press controls, then
// read back both the window's text and the fields. Globals changed here are put back in TearDown,
// so a new global needs a line in both places.
class StagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
        SimTime = 1;      // no reset from the window's own steps
        DebugMode = true; // no message hooks
        main_ = std::make_unique<Form>(nullptr);
        // Keys the stages window passes on arrive here as code and shift pairs; the arrow key case
        // compares the whole list.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        model2_ = std::make_unique<Form>(nullptr);
        // Model2View holds a plain pointer to a form this fixture owns, so TearDown clears it
        // before the form is destroyed.
        Model2View.Form = model2_.get();
        stages_ = std::make_unique<StagesWindow>(main_.get());
    }
    // The stages window goes first because it was built on main_. The fields are restored once no
    // window of the fixture is left.
    void TearDown() override {
        stages_.reset();
        Model2View.Form = nullptr;
        model2_.reset();
        SetMainForm(nullptr);
        main_.reset();
        MissionFields = saved_;
        SimTime = 0;
        DebugMode = false;
        // The cases install Popup lambdas that capture their own locals by reference. Those locals
        // are gone by now, so the table must not keep the lambdas.
        StagesWindowHooks = StagesWindowHookTable();
        ResetWindowModel();
    }
    Edit &F(const char *name, int row) const { return *stages_->Field(name, row); }
    std::string Shown(const char *name, int row) const { return F(name, row).Text(); }
    // Valid just for fields whose editor is a QLineEdit: the cast is unchecked, and F dereferences
    // what Field returns, so the name and row must exist.
    QLineEdit &Line(const char *name, int row) const {
        return *static_cast<QLineEdit *>(F(name, row).EditBox->Editor());
    }
    // Places the window at 100, 100 with a size of 400 by 200 pixels, the factor 15 giving the
    // units Move takes. Form_Resize is called by hand at the end so that the snap works from the
    // settled size.
    void ShowSnapped() {
        if (!test::WindowManager())
            GTEST_SKIP() << "no window manager";
        stages_->Move(100 * 15, 100 * 15, 400 * 15, 200 * 15);
        stages_->Show();
        test::WaitFramed(*stages_);
        Settle(); // the window manager's own first placement is over
        stages_->Form_Resize();
    }
    void Settle() const { test::WaitSettled(*stages_); }
    // The row the focus is in, for the field name; -2 when it is elsewhere.
    int FocusRow(const char *name) const {
        for (int i = 0; i <= 7; ++i)
            if (Edit *e = stages_->Field(name, i))
                if (e->EditBox->Editor()->hasFocus())
                    return i;
        // Not -1, because -1 is itself a row argument: the parachute field is fetched with it.
        return -2;
    }

    LaunchFields saved_;
    std::unique_ptr<Form> main_, model2_;
    std::unique_ptr<StagesWindow> stages_;
    std::vector<std::pair<int, int>> forwarded_;
};

TEST_F(StagesWindowTest, ShowsTheRowsAndKeepsTheMassColumnAsTheUserTypes) {
    EXPECT_EQ(Shown("Mass", 0), "1476kg");
    EXPECT_EQ(Shown("Fuel", 1), "APCP");
    EXPECT_EQ(F("Mass", 0).Caption(), "Mass");
    EXPECT_EQ(F("Mass", 7).Caption(), "Payload");
    EXPECT_EQ(stages_->StageBox(6)->Caption(), "Hover");
    EXPECT_TRUE(F("Mass", 1).Numeric());
    EXPECT_FALSE(F("Fuel", 1).Numeric());
    EXPECT_EQ(F("Thrust", 6).ToolTip().rfind("Hover thrust at sea level", 0), 0u);

    // A bare "8" is not taken as a share, or stage 2 would show 92.0%. Once the percent sign
    // arrives, 80% leaves 100 − 80 = 20.0% for stage 2.
    F("Mass", 1).SetText("8"); // typed one key at a time
    EXPECT_EQ(Shown("Mass", 2), "100.0%");
    F("Mass", 1).SetText("80");
    F("Mass", 1).SetText("80%");
    EXPECT_EQ(Shown("Mass", 2), "20.0%");
    EXPECT_EQ(MissionFields.RowText("Mass", 1), "80%");

    // Checking "Stage 3" at 0.1 % takes its share from stage 1.
    stages_->StageBox(3)->SetChecked(true);
    stages_->StageBox(3)->Click();
    // 80 − 0.1 = 79.9, so the shares still add up after the new stage joins.
    EXPECT_EQ(Shown("Mass", 1), "79.9%");

    MissionFields.SetRowText("Fuel", 4, "APCPx2"); // a program write shows and selects the row
    EXPECT_EQ(Shown("Fuel", 4), "APCPx2");
    EXPECT_EQ(stages_->Pos, 4);
    {
        // The inner braces end the FieldsReplacing scope before the expectations, which therefore
        // see the window as it stands after the whole load.
        FieldsReplacing replacing;
        LoadDemoMission(MissionFields, "LEO");
    }
    EXPECT_EQ(Shown("Mass", 0), "30.5kg");
    EXPECT_EQ(Shown("Mass", 7), "20g");
}

TEST_F(StagesWindowTest, ArrowKeysStepOrMoveAndTheProgramsKeysGoToTheMainMap) {
    stages_->SetParameters(false, false);
    // Two stages shown leaves rows 3 to 5 hidden once LayoutRows has run; the moves from row 2 to
    // the hover row below depend on this.
    MissionFields.StagesShown = 2;
    stages_->LayoutRows();
    ShowSnapped();
    QLineEdit &thrust = Line("Thrust", 1);
    thrust.setFocus();
    Key(thrust, Qt::Key_Up);
    EXPECT_EQ(MissionFields.RowText("Thrust", 1), "151%"); // no upper limit
    MissionFields.SetRowText("Dry", 1, "100%");
    Key(Line("Dry", 1), Qt::Key_Up);
    EXPECT_EQ(Shown("Dry", 1), "100%"); // a share stops at 100

    // Static so that the lambda can read it without a capture.
    static int32_t held;
    const auto source = ModifierKeysSource;
    ModifierKeysSource = [] { return held; };
    held = 2;
    struct Move {
        const char *name;
        int from;
        int key;
        int to;
    };
    // From, key and expected row. Mass runs over rows 0 to 7, so going up from 0 ends at 7. Dry
    // and Fuel wrap between 1 and 6, since they have no stop on the total or the payload line
    // here.
    const Move moves[] = {{"Dry", 2, Qt::Key_Down, 6}, // past the hidden rows
                          {"Dry", 6, Qt::Key_Down, 1}, // round to the first
                          {"Mass", 0, Qt::Key_Up, 7},  // the total round to the payload
                          {"Mass", 7, Qt::Key_Up, 6},
                          {"Fuel", 1, Qt::Key_Up, 6}};
    for (const Move &m : moves) {
        QLineEdit &from = Line(m.name, m.from);
        from.setFocus();
        // Lets the focus change be delivered before the key is sent, since the move starts from
        // the focused field.
        QApplication::processEvents();
        Key(from, m.key, Qt::ControlModifier);
        EXPECT_TRUE(test::WaitFor([&] { return FocusRow(m.name) == m.to; }))
            << m.name << "(" << m.from << ") to " << m.to << ", in " << FocusRow(m.name);
    }
    // Must come before the plain keys below: with Ctrl still reported as held, F5 could not be
    // expected with shift 0.
    ModifierKeysSource = source;

    QLineEdit &mass = Line("Mass", 0);
    forwarded_.clear();
    // The digit belongs to the field and Ctrl+C to its editor, so neither is forwarded. Ctrl+D
    // arrives as code 68 with shift 2 and F5 as 116 with shift 0.
    Key(mass, Qt::Key_5);
    Key(mass, Qt::Key_D, Qt::ControlModifier);
    Key(mass, Qt::Key_F5);
    Key(mass, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{68, 2}, {116, 0}}));
}

TEST_F(StagesWindowTest, AddingAndRemovingStageRows) {
    // With the parameter column shown, the add and delete buttons shift row contents and leave
    // StagesShown alone. With it hidden, further down, the add button changes the count instead.
    stages_->SetParameters(true, false);
    for (int i = 1; i <= 5; ++i)
        MissionFields.SetRowText("Delay", i, std::to_string(i) + "s");
    MissionFields.StagesShown = 3;
    stages_->SelectStage(2);
    std::vector<int> copied;
    // The previous observer is kept and called from the new one, so the window still follows the
    // fields while the copies are being recorded.
    const auto next = MissionFieldsObserver;
    MissionFieldsObserver = [&](const std::string &name, int row) {
        if (name == "Delay")
            copied.push_back(row);
        if (next)
            next(name, row);
    };
    stages_->AddStage->Click();
    MissionFieldsObserver = next;
    // The order matters: copying 2 onto 3 first would lose "3s" before it reached row 4. Delays 1s
    // 2s 3s 4s 5s become 1s 2s 2s 3s 4s, and the old row 5 drops out.
    EXPECT_EQ(copied, (std::vector<int>{5, 4, 3})); // 4 onto 5, 3 onto 4, 2 onto 3
    for (const auto &[row, delay] : {std::pair{2, "2s"}, {3, "2s"}, {4, "3s"}, {5, "4s"}})
        EXPECT_EQ(Shown("Delay", row), delay) << row;
    EXPECT_EQ(MissionFields.StagesShown, 3);

    stages_->DelStage->Click(); // rows 3 to 5 move up onto row 2
    EXPECT_EQ(Shown("Delay", 2), "2s");
    EXPECT_EQ(Shown("Delay", 3), "3s");
    EXPECT_EQ(Shown("Delay", 4), "4s");

    MissionFields.StagesShown = 2;
    stages_->StageBox(4)->SetChecked(true);
    stages_->StageBox(4)->Click();
    // Checking box 4 while two stages are shown raises the count straight to 4, not by one.
    EXPECT_EQ(MissionFields.StagesShown, 4);
    stages_->StageBox(6)->SetChecked(true);
    stages_->StageBox(6)->Click();
    EXPECT_EQ(MissionFields.StagesShown, 4); // the hover box never changes it

    stages_->SetParameters(false, false);
    stages_->AddStage->Click(); // hidden column: one more row shown
    EXPECT_EQ(MissionFields.StagesShown, 5);
    MissionFields.StagesShown = 3; // as a preset with three stages leaves it
    stages_->LayoutRows();
    stages_->Form_Resize();
    // Row 4 was checked above through its box. Laying out with a count of 3 has to clear it, or a
    // stage that is not shown would still count as checked.
    EXPECT_FALSE(MissionFields.StageChecked(4));
}

TEST_F(StagesWindowTest, SelectingARowShowsItsParameterSet) {
    // A marker text: as long as it stays, the selection code has not rewritten the model window's
    // caption.
    model2_->SetCaption("untouched");
    stages_->SelectStage(1); // already selected
    EXPECT_EQ(model2_->Caption(), "untouched");
    // Rows run from 1 to 7 here, so 0 and 8 are ignored and neither Pos nor the caption changes.
    stages_->SelectStage(0);
    stages_->SelectStage(8);
    EXPECT_EQ(stages_->Pos, 1);
    EXPECT_EQ(model2_->Caption(), "untouched");

    // The parachute field has no stage row of its own; giving it the focus selects the payload,
    // row 7.
    F("Parachute", -1).GotFocus();
    EXPECT_EQ(stages_->Pos, 7);
    EXPECT_EQ(model2_->Caption(), "3D model");
    // The window is never shown in this case, so isVisible would be false for every field.
    // isHidden tells which fields were hidden explicitly.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(!F("Area", i).isHidden(), i == 7) << i;
    EXPECT_EQ(F("Area", 7).ToolTip().rfind("Payload front area", 0), 0u);
    EXPECT_NE(F("Control", 7).ToolTip().find("magnetorquer"), std::string::npos);
    EXPECT_EQ(F("Control", 1).ToolTip().find("magnetorquer"), std::string::npos);
    EXPECT_EQ(F("Model", 3).ToolTip(), "Stage 3D model (Default=Stage3)");
    EXPECT_EQ(F("Model", 6).ToolTip(), "Hover 3D model (Default=Hover)");
    EXPECT_EQ(F("Area", 1).Caption(), "Area");
    EXPECT_EQ(Shown("DragCf", 2), "Round Nose");

    MissionFields.SetRowText("Model", 7, "Probe");
    stages_->SelectStage(-1); // renames only
    EXPECT_EQ(model2_->Caption(), "Probe");
    EXPECT_EQ(stages_->Pos, 7);
}

TEST_F(StagesWindowTest, ThePickerOffersPropellantsAndEnginesCheckedByTheExactText) {
    DefaultPropellants();
    int popups = 0;
    QWidget *at = nullptr;
    // Records the popup and the control it would open at. Both captured variables are locals,
    // which is why TearDown resets the hook table.
    StagesWindowHooks.Popup = [&](Menu &, QWidget *control, int32_t, int32_t) {
        ++popups;
        at = control;
    };
    stages_->SetEngineMenu({});
    stages_->OpenPicker(2);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(at, stages_->SelFuel[2]);
    EXPECT_EQ(stages_->Pos, 2);
    ASSERT_EQ(stages_->mnPr->Count(), static_cast<int>(PropellantNames.Items.size()));
    EXPECT_FALSE(stages_->mnSP1->Visible()); // no engines
    int checked = -1;
    for (int k : stages_->mnPr->Indices())
        if ((*stages_->mnPr)[k].Checked())
            checked = k;
    // Stops the case here if nothing was checked, because the next line would otherwise index the
    // menu with -1.
    ASSERT_GE(checked, 0);
    EXPECT_EQ((*stages_->mnPr)[checked].Caption(), "N2O4/MMH");

    stages_->SetEngineMenu({"Mini", "Big"});
    MissionFields.SetRowText("Fuel", 2, "n2o4/mmh"); // another case: nothing checked
    stages_->OpenPicker(2);
    EXPECT_TRUE(stages_->mnSP1->Visible());
    for (MenuArray *array : {stages_->mnPr, stages_->mnEn})
        for (int k : array->Indices())
            EXPECT_FALSE((*array)[k].Checked()) << (*array)[k].Caption();

    // The menu follows the order of PropellantNames, so its last index must write the last name of
    // that list.
    const int last = stages_->mnPr->Indices().back();
    stages_->ChoosePropellant(last);
    EXPECT_EQ(Shown("Fuel", 2), PropellantNames.Items.back());
    stages_->ChooseEngine(1); // no such engine file: nothing changes
    EXPECT_EQ(Shown("Fuel", 2), PropellantNames.Items.back());

    stages_->SetDragCurveMenu({"Round Nose", "Ogive"});
    stages_->OpenDragCurveMenu();
    EXPECT_TRUE((*stages_->mnCd)[0].Checked());
    (*stages_->mnCd).Click(1);
    // Row 2 is still selected from OpenPicker(2), so the curve picked goes to row 2.
    EXPECT_EQ(MissionFields.RowText("DragCf", 2), "Ogive");
}

TEST_F(StagesWindowTest, TheModelMenuListsTheModelsFoundAndChecksTheRowsOwn) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("tarvo_menu_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Probes");
    const std::string savedFolder = ModelsFolder;
    ModelsFolder = folder.string() + "/";
    int popups = 0;
    StagesWindowHooks.Popup = [&](Menu &, QWidget *control, int32_t, int32_t) {
        EXPECT_EQ(control, stages_->SelModel);
        ++popups;
    };
    stages_->OpenModelMenu(); // no model file: "Default" alone, checked for the empty text
    EXPECT_EQ(stages_->mnModel->Count(), 1);
    EXPECT_TRUE((*stages_->mnModel)[0].Checked());
    EXPECT_TRUE(stages_->mnRefreshModels->Visible());

    // One model lies in the folder itself and one in a subfolder with its extension in capitals.
    // Both must be found, and the menu shows the name without folder or extension.
    std::ofstream(folder / "Stage1.cob") << "x";
    std::ofstream(folder / "Probes" / "Lander.COB") << "x";
    MissionFields.SetRowText("Model", 1, "Lander");
    stages_->OpenModelMenu();
    EXPECT_EQ(popups, 2);
    ASSERT_EQ(stages_->mnModel->Count(), 3);
    EXPECT_FALSE((*stages_->mnModel)[0].Checked());
    // Compares by caption, so the case does not depend on the order in which the folder is listed.
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ((*stages_->mnModel)[k].Checked(), (*stages_->mnModel)[k].Caption() == "Lander");

    fs::remove(folder / "Stage1.cob");
    stages_->OpenModelMenu(); // items beyond the models found go
    EXPECT_EQ(stages_->mnModel->Count(), 2);
    ModelsFolder = savedFolder;
    fs::remove_all(folder);
}

TEST_F(StagesWindowTest, SnapsToWholeCellsWithTheColumnShownAndHidden) {
    stages_->SetParameters(true, false);
    ShowSnapped();
    // The client area is a whole number of cells plus 3 pixels. For 540 pixels and 26 columns the
    // cell is 537 / 26 = 20.65, rounded to 21, and 26 × 21 + 3 = 549, the width awaited below. The
    // rounding of the width matters for 16.5 columns, where a cell of 21 gives 346.5 + 3, taken as
    // 350.
    const auto onGrid = [&](double cols, int rows) {
        const int w = stages_->ScaleWidth(), h = stages_->ScaleHeight();
        const double cell = std::floor((w - 3) / cols + 0.5);
        return w == static_cast<int>(std::floor(cols * cell + 3 + 0.5)) && (h - 3) % rows == 0;
    };
    Settle();
    ResizeClient(*stages_, 540, 170, false); // a hand resize to an odd width
    EXPECT_TRUE(test::WaitFor([&] { return stages_->ScaleWidth() == 549; }))
        << stages_->ScaleWidth();
    Settle();
    EXPECT_TRUE(onGrid(26, 8)) << stages_->ScaleWidth() << "x" << stages_->ScaleHeight();
    EXPECT_TRUE(stages_->Cursor->isVisible());
    const QRect mass = F("Mass", 1).geometry();
    EXPECT_EQ(stages_->Cursor->y(), mass.y() - 2); // row 1 framed

    // Two stages with the column hidden need five rows: total, two stages, hover and payload. With
    // the column shown there are eight, whatever the count.
    MissionFields.StagesShown = 2;
    stages_->SetParameters(false, false);
    EXPECT_TRUE(test::WaitFor([&] { return onGrid(16.5, 5) && stages_->ScaleWidth() < 400; }))
        << stages_->ScaleWidth() << "x" << stages_->ScaleHeight();
    Settle();
    EXPECT_FALSE(stages_->Cursor->isVisible());
    EXPECT_TRUE(stages_->StageBox(3)->isHidden());
    EXPECT_FALSE(stages_->StageBox(2)->isHidden());
    // The hover row on grid row 3, the payload line on grid row 4.
    const double scale = stages_->ScaleHeight() / 103.0;
    // In unscaled units a row is 20 high and five rows plus 3 make 103. Grid row 3 starts at 3 ×
    // 20 + 5 = 65 and grid row 4 at 85, then both are scaled and rounded.
    EXPECT_EQ(F("Mass", 6).y(), static_cast<int>(std::floor(65 * scale + 0.5)));
    EXPECT_EQ(F("Mass", 7).y(), static_cast<int>(std::floor(85 * scale + 0.5)));
    EXPECT_FALSE(Check("Stages.ShowParameters").Checked());
}

} // namespace
} // namespace tarvo
