// The Propellant editor window over its headless logic: the controls as designed, the keys, the
// Options menu, the size snap, the preview on a recorder and a propellant loaded, calculated
// and stored through the controls.
#include "common/computation_library.h"
#include "common/quantity_parse.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "motors/mix_graph.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_rows.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/views.h"
#include "tests/computation/library_link.h"
#include "tests/ui/fake_note_host.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/docking.h"
#include "ui/main/placement.h"
#include "ui/propulsion/editor_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>

namespace tarvo {
namespace {

using test::Key;
namespace fs = std::filesystem;

// The lines drawn, with their places.
struct LineRecorder : CanvasRecorder {
    // The first two numbers match the width and height the preview test gives PreviewOf, so the
    // recorded places are those of a 130 x 100 picture.
    LineRecorder() : CanvasRecorder(130, 100, 7, 13) {}
    struct Drawn {
        double x1, y1, x2, y2;
        int32_t colour;
        int style;
    };
    std::vector<Drawn> drawn;
    // Line receives no style of its own, so whoever draws sets this first and Line copies it into
    // each record.
    int style = 0;
    // The base class still gets the call, so its own record stays complete beside this one.
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
        CanvasRecorder::Line(x1, y1, x2, y2, colour);
        drawn.push_back({x1, y1, x2, y2, colour, style});
    }
};

// The editor works on global state (the propellant table, hooks, main form and precision), so
// SetUp saves or resets it and TearDown puts it back. GoogleTest builds a new fixture for each
// test, so forwarded_ and popups_ start empty.
class EditorWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the library is linked by the time SetUp calls InitCP.
    static void SetUpTestSuite() { test::LinkComputationLibrary(); }
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        DebugMode = true; // no message hooks
        // Copied before DefaultPropellants and before the tests store or move rows; TearDown
        // writes both copies back.
        savedTable_ = PropellantTable;
        savedNames_ = PropellantNames;
        const fs::path thermo = fs::path(TARVO_PROGRAM_DIR) / "Propellants/Thermo.dat";
        // Without Thermo.dat the library is not initialised here and ComponentList is left as it
        // was; the tests that calculate check HaveChemistry and skip.
        if (fs::exists(thermo)) {
            libtarvo::InitCP(TARVO_SOURCE_DIR "/data/Propellants/Propellant.dat",
                             thermo.string().c_str());
            ComponentList.clear();
            // The library gives no count here: the first empty name ends the list.
            for (int32_t i = 0; !ComponentName(i).empty(); ++i)
                ComponentList.push_back(ComponentName(i));
        }
        // Must come before the editor is built, because the constructor's result is tested as is:
        // its list already holds the table's propellants with the last one loaded.
        DefaultPropellants();
        main_ = std::make_unique<Form>(nullptr);
        // Records the key code and shift mask of each key that reaches the main window.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        editor_ = std::make_unique<EditorWindow>(main_.get());
        PropulsionHooks.PropellantSelected = [this](const std::string &n) {
            editor_->PropellantSelected(n);
        };
        // Menus are recorded instead of opened, so a test can read which menu was asked for, on
        // which control and at what offset.
        EditorWindowHooks.Popup = [this](Menu &m, QWidget *c, int32_t right, int32_t below) {
            popups_.push_back({&m, c, right, below});
        };
    }
    // The editor goes before the main window it was built on, and the global main form is cleared
    // before that window is destroyed, so it does not point at a dead one.
    void TearDown() override {
        editor_.reset();
        SetMainForm(nullptr);
        main_.reset();
        PropulsionHooks = PropulsionHookTable();
        EditorWindowHooks = EditorWindowHookTable();
        PropellantTable = savedTable_;
        PropellantNames = savedNames_;
        PropellantPrecision = 0;
        PropellantRangeH = 20;
        DebugMode = false;
        ResetWindowModel();
    }
    // The field is dereferenced unchecked, so the name must be one the editor has, with the index
    // in it for a row, as in "Mix(1)".
    Edit &F(const std::string &name) const { return *editor_->Field(name); }
    // The cast is unchecked too: use it only for fields whose editor is a QLineEdit.
    QLineEdit &Line(const std::string &name) const {
        return *static_cast<QLineEdit *>(F(name).EditBox->Editor());
    }
    void Show() {
        // Places and sizes are in twips, 15 to the pixel: 450 * 15 = 6750 twips is 450 pixels
        // wide.
        editor_->Move(100 * 15, 100 * 15, 450 * 15, 270 * 15);
        editor_->Show();
        test::WaitExposed(*editor_);
    }
    bool HaveChemistry() const { return !ComponentList.empty(); }

    // The pointers are borrowed from the editor, so read them only while it lives.
    struct Shown {
        Menu *menu;
        QWidget *control;
        int32_t right, below;
    };
    std::string savedTable_;
    PropellantList savedNames_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<EditorWindow> editor_;
    std::vector<std::pair<int, int>> forwarded_;
    std::vector<Shown> popups_;
};

TEST_F(EditorWindowTest, TheControlsAreAsDesignedAndTheLastPropellantIsLoaded) {
    EXPECT_EQ(editor_->windowTitle().toStdString(), "Propellant editor");
    EXPECT_EQ(editor_->Class->Caption(), "Type  ");
    EXPECT_EQ(F("Nozzle").Caption(), "Exit");
    EXPECT_EQ(F("IspV").ToolTip(), "Specific impulse in vaccum [s]");
    EXPECT_EQ(F("Mix(3)").ToolTip(),
              "Component mixture mass [kg], [lb], [t] or percent ratio [%]");
    EXPECT_EQ(editor_->Definition->Text(), "None");
    EXPECT_EQ(editor_->CalcProp->Caption(), "Calc");
    EXPECT_EQ(editor_->Curve->Item(0), "Linear");
    // The list holds the table's propellants; the last one is selected and loaded.
    ASSERT_EQ(editor_->Fuel->List->ListCount(), static_cast<int>(PropellantNames.Items.size()));
    EXPECT_EQ(editor_->Fuel->List->ListIndex(), editor_->Fuel->List->ListCount() - 1);
    EXPECT_EQ(editor_->Fuel->Edit->Text(), PropellantNames.Items.back());
    EXPECT_EQ(editor_->Pos(), 1);
}

TEST_F(EditorWindowTest, KeysStayInTheFieldsOrGoToTheMainWindow) {
    Show();
    QLineEdit &chamber = Line("Chamber");
    chamber.setFocus();
    // Drops whatever arrived while showing and focusing, so only the keys below are compared.
    forwarded_.clear();
    Key(chamber, Qt::Key_C, Qt::ControlModifier);
    Key(chamber, Qt::Key_V, Qt::ControlModifier);
    Key(chamber, Qt::Key_S, Qt::ControlModifier);
    Key(chamber, Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier);
    Key(chamber, Qt::Key_F7);
    // Copy and paste are missing because the field keeps them. The rest arrive as key code and
    // mask: 83 is S with 2 for Ctrl, 37 is Left with 1 for Shift (Alt adds nothing here), and 118
    // is F7 with none.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{83, 2}, {37, 1}, {118, 0}}));
}

TEST_F(EditorWindowTest, EnterInThePropellantListRecalculatesAndThenStores) {
    if (!HaveChemistry())
        GTEST_SKIP() << "no Thermo.dat (scripts/prepare-thermo)";
    Show();
    editor_->SelectFuel("LO2/LH2");
    ASSERT_EQ(editor_->Fuel->Edit->Text(), "LO2/LH2");
    EXPECT_EQ(F("Mix(1)").Text(), "78%");
    EXPECT_EQ(F("Component(2)").Text(), "Hydrogen (Cryogenic)");
    EXPECT_EQ(F("Chamber").Text(), "100atm");
    // An impossible flame temperature, so that a recalculation is sure to show as a change.
    F("Temp").SetText("1K");
    QWidget &list = *editor_->Fuel->List;
    list.setFocus();
    Key(list, Qt::Key_Return);
    const std::string temp = F("Temp").Text();
    EXPECT_NE(temp, "1K");
    EXPECT_GT(ParseTemperature(temp), 2000);
    const std::string fields = PropellantRowFields("LO2/LH2");
    // The bars on both sides make the match a whole field of the stored row, not part of a longer
    // value.
    EXPECT_NE(fields.find("|" + temp + "|"), std::string::npos) << fields;

    // Alt+Up moves it, the context-menu key opens the List menu below the list's top.
    const int at = editor_->Fuel->List->ListIndex();
    // The index was taken before the move; the propellant must not be first in the list, or there
    // would be no row above to compare.
    Key(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(PropellantNames.Items[at - 1], "LO2/LH2");
    EXPECT_EQ(editor_->Fuel->List->ListIndex(), at - 1);
    Key(list, Qt::Key_Menu);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].menu, editor_->mnList.get());
    EXPECT_EQ(popups_[0].right, 0);
    EXPECT_GT(popups_[0].below, 10);
}

TEST_F(EditorWindowTest, TheOptionsMenuChecksTheLevelAndTheValuesInItsLists) {
    // A level past the end is held at the highest, so 7 gives 3; the negative one below leaves the
    // level as it is.
    editor_->SetDefinition(7);
    EXPECT_EQ(editor_->Definition->Text(), "High");
    EXPECT_EQ(PropellantPrecision, 3);
    editor_->SetDefinition(-1);
    EXPECT_EQ(editor_->Definition->Text(), "High");
    editor_->SetDefinition(1);
    // 25 is not among the listed ranges, so no range item may be checked, while 0.5 is the item
    // with index 2 in the step list.
    PropellantRangeH = 25;
    PropellantStepV = 0.5;
    editor_->ShowEditorMenu();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].control, editor_->Definition);
    EXPECT_EQ(popups_[0].below, -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*editor_->mnDefinition)[i].Checked(), i == 1) << i;
    ASSERT_EQ(editor_->mnRangeH->Count(), 8);
    ASSERT_EQ(editor_->mnStepV->Count(), 7);
    EXPECT_EQ((*editor_->mnRangeH)[0].Caption(), "1");
    for (int k : editor_->mnRangeH->Indices())
        EXPECT_FALSE((*editor_->mnRangeH)[k].Checked()) << k;
    for (int k : editor_->mnStepV->Indices())
        EXPECT_EQ((*editor_->mnStepV)[k].Checked(), k == 2) << k;
    // A second opening adds nothing.
    editor_->ShowEditorMenu();
    EXPECT_EQ(editor_->mnRangeH->Count(), 8);
}

TEST_F(EditorWindowTest, TheClientSnapsToTwentyTwoByThirteenCells) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    Show();
    test::WaitFramed(*editor_);
    test::WaitSettled(*editor_); // the window manager's own placement is over
    // Snaps the starting size once, so the cases begin from a settled window.
    editor_->Form_Resize();
    test::WaitSettled(*editor_);
    // A snapped side is a whole number of cells plus 3 pixels: 13 * 22 + 3 = 289, 14 * 22 + 3 =
    // 311 and 15 * 13 + 3 = 198. A width of 300 lies midway between 289 and 311 and goes up.
    const struct {
        int w, h, snappedW, snappedH;
    } cases[] = {{290, 200, 289, 198}, {300, 200, 311, 198}};
    for (const auto &c : cases) {
        ResizeClient(*editor_, c.w, c.h, false);
        // The new size comes back through window events, so it is awaited rather than read at
        // once.
        EXPECT_TRUE(test::WaitFor([&] {
            return editor_->ScaleWidth() == c.snappedW && editor_->ScaleHeight() == c.snappedH;
        })) << c.w << ": " << editor_->ScaleWidth() << "x" << editor_->ScaleHeight();
        test::WaitSettled(*editor_);
    }
}

TEST_F(EditorWindowTest, ThePreviewDrawsTheMeanDottedAndTheCurveSolid) {
    LineRecorder canvas;
    DrawPreview(canvas, PreviewOf({{0, 0}, {1, 5}, {2, 10}}, 130, 100),
                [&](int style) { canvas.style = style; });
    // One line for the mean, drawn first, then three for the curve.
    ASSERT_EQ(canvas.drawn.size(), 4u);
    EXPECT_EQ(canvas.drawn[0].style, 2);
    EXPECT_EQ(canvas.drawn[0].colour, 0x808080);
    // The mean of 0, 5 and 10 is 5, half the peak of 10, so the line lies midway between 98 and 1,
    // at 49.5.
    EXPECT_DOUBLE_EQ(canvas.drawn[0].y1, (98 + 1) / 2.0); // half the peak height
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(canvas.drawn[i].style, 0);
    LineRecorder none;
    // A single point gives no curve, and then the mean is not drawn either.
    DrawPreview(none, PreviewOf({{0, 5}}, 130, 100), [](int) {});
    EXPECT_TRUE(none.drawn.empty());

    // A hidden window's picture is left alone; "Linear" leaves it cleared.
    editor_->Pic->Line(0, 0, 50, 50, 0);
    const QImage before = editor_->Pic->Image();
    editor_->Update("Linear");
    EXPECT_EQ(editor_->Pic->Image(), before);
    Show();
    editor_->Update("Linear");
    EXPECT_EQ(editor_->Curve->Text(), "Linear");
    // An image of one colour, taken from the corner where the mark began: had the line stayed, the
    // rest of the picture would differ from it.
    QImage cleared(editor_->Pic->Image().size(), editor_->Pic->Image().format());
    cleared.fill(editor_->Pic->Image().pixel(0, 0));
    EXPECT_EQ(editor_->Pic->Image(), cleared);
}

TEST_F(EditorWindowTest, AStoredPropellantIsOfferedAtOnceAndABarIsRefused) {
    editor_->Fuel->Edit->SetText("My mix");
    F("Mix(1)").SetText("50%");
    editor_->AddPropellant();
    EXPECT_EQ(PropellantNames.Items.back(), "My mix");
    EXPECT_EQ(editor_->Fuel->List->List(editor_->Fuel->List->ListCount() - 1), "My mix");
    EXPECT_EQ(editor_->Fuel->List->ListIndex(), editor_->Fuel->List->ListCount() - 1);
    // The bar separates the fields of a row, so a name holding one must leave the whole table text
    // unchanged.
    const std::string table = PropellantTable;
    editor_->Fuel->Edit->SetText("My|mix");
    editor_->AddPropellant();
    EXPECT_EQ(PropellantTable, table);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The graph button runs the sweep over the window's own fields and picture; the Calc button,
// which reads "Stop" meanwhile, cancels it and the shares come back.
TEST_F(EditorWindowTest, TheGraphRunsThroughTheButtonsAndCalcStopsIt) {
    if (!HaveChemistry())
        GTEST_SKIP() << "no Thermo.dat (scripts/prepare-thermo)";
    test::FakeNote note;
    test::FakeHost host;
    // Both fakes are locals of this test, so they are unbound again right after the run.
    BindStatusNote(&note, nullptr, &host);
    const auto views = Graph3Ds;
    const auto plots = Graph3DPlots;
    const auto savedDraw = EditorWindowHooks.DrawMixGraph;
    EditorWindowHooks.DrawMixGraph = [this] { DrawMixGraph(editor_->Fields(), editor_->Canvas()); };
    Show();
    editor_->SelectFuel("LO2/LH2");
    std::string caption;
    // Called from within the sweep each time it delivers input, that is, while CalcGraph's Click
    // is still running. Testing for exactly the third pass presses Calc once, with the sweep under
    // way, and the caption is read before the press can change it.
    host.onInput = [&] {
        if (host.inputPasses == 3) {
            caption = editor_->CalcProp->Caption();
            editor_->CalcProp->Click();
        }
    };
    // Returns only when the sweep has ended, here by the cancel, so everything below sees the
    // final state.
    editor_->CalcGraph->Click();
    BindStatusNote(nullptr, nullptr, nullptr);
    Graph3Ds = views;
    Graph3DPlots = plots;
    EditorWindowHooks.DrawMixGraph = savedDraw;
    EXPECT_EQ(caption, "Stop");
    EXPECT_EQ(note.texts.back(), "Graph drawing aborted");
    EXPECT_EQ(editor_->CalcProp->Caption(), "Calc");
    // The sweep varies the shares in these very fields, so an aborted run has to restore the 78%
    // and 22% loaded with the propellant.
    EXPECT_EQ(F("Mix(1)").Text(), "78%");
    EXPECT_EQ(F("Mix(2)").Text(), "22%");
    EXPECT_FALSE(editor_->Fields().Filling);
}

} // namespace
} // namespace tarvo
