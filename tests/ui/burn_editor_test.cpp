// The Burn editor window over BurnFields and Burn.Update: the fields shown and stepped, the
// preset menu from the Engines folder, the graph keys and mouse, the key preview, the failure
// display, and Activate.
#include "common/files.h"
#include "common/value_helpers.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "motors/burn_graph.h"
#include "motors/burn_hooks.h"
#include "motors/burn_motor.h"
#include "motors/burn_simulation.h"
#include "motors/burn_update.h"
#include "motors/nozzle_sweeps.h"
#include "startup/burn_presets.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/propulsion/burn_editor.h"
#include "fake_note_host.h"
#include "panels/data_tips.h"
#include "platform/toolkit/desktop.h"
#include "motors/burn_data.h"
#include "motors/burn_report.h"
#include "motors/materials.h"
#include "startup/status_note.h"
#include "ui/controls/push_button.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

using test::Key;

// Drives a real BurnEditor against the program's global burn state and checks both sides: what the
// window shows and what the globals hold. SetUp gives the globals known values, points
// EnginesFolder at a temporary folder and binds the hooks before the window is built; TearDown
// takes the window down first and then resets what it used. The tests act through window methods,
// simulated keys or direct BurnUpdate calls, then read back BurnFields, BurnCursor, the sample
// count, the recorded menus or the forwarded keys. Since this state is global, a test that changes
// more of it has to put that back itself.
class BurnEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        BurnFields = DefaultBurnFields();
        BurnQuality = 0.001;
        BurnGraph = 0;
        BurnPreview = 0.3;
        BurnGraphMode = 2;
        BurnCursor = -1;
        ClearSweeps(false);
        // The process id keeps test processes that run side by side from sharing, and from
        // deleting, one folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("burn-editor-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        saved_ = EnginesFolder;
        EnginesFolder = folder_.string() + "/";
        main_ = std::make_unique<Form>(nullptr);
        // The main form stands in for the program's key map: a key the editor passes on ends up
        // here as a pair of key code and modifier mask.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        SetMainForm(main_.get());
        BindBurnHooks();
        const auto visible = BurnHooks.Visible;
        // The bound function is copied out first, so the wrapper calls it and not itself. It has
        // to be wrapped after BindBurnHooks has filled the table and before the window is built
        // and used.
        BurnHooks.Visible = [this, visible] {
            ++updates_;
            return visible();
        };
        // Records the menu in place of opening it, so a test can inspect the items afterwards. The
        // pointers are to menus of the editor and are of use only while burn_ exists.
        BurnEditorHooks.Popup = [this](Menu &menu, QWidget *, int32_t, int32_t) {
            popups_.push_back(&menu);
        };
        burn_ = std::make_unique<BurnEditor>(main_.get());
        burn_->Show();
        test::WaitExposed(*burn_);
        burn_->Move(100 * 15, 100 * 15, 9795, 4245);
        // Called directly, so the layout has been run when SetUp returns, whether or not a resize
        // event has arrived yet.
        burn_->Form_Resize();
    }
    void TearDown() override {
        // The editor goes before the main form it was built on, and the main form is unregistered
        // before it is destroyed, so no global is left pointing at a dead window.
        burn_.reset();
        SetMainForm(nullptr);
        main_.reset();
        // Both tables hold lambdas that captured this fixture. They must be replaced before it is
        // destroyed, or a later call would reach a dead object.
        BurnHooks = BurnHookTable();
        BurnEditorHooks = BurnEditorHookTable();
        BurnFields = DefaultBurnFields();
        // SetUp does not clear the samples, so this is what lets the next test start without a
        // run, as the clipboard test expects.
        BurnSamples.clear();
        BurnSampleCount = BurnSampleCapacity = 0;
        BurnTimeStep = 0;
        BurnCursor = -1;
        EnginesFolder = saved_;
        std::filesystem::remove_all(folder_);
        ResetWindowModel();
    }
    // Creates the file, or cuts an existing one back to the bare section header. The temporary
    // stream closes at the end of the statement, so the file is complete before a menu reads the
    // folder.
    void Touch(const std::string &name) { std::ofstream(folder_ / name) << "[Burn preset]\r\n"; }
    // Collects captions in menu order and skips hidden items, so an item that is kept but not
    // shown does not count as a preset.
    std::vector<std::string> PresetCaptions() const {
        std::vector<std::string> out;
        for (int i : burn_->mnPreset->Indices())
            if ((*burn_->mnPreset)[i].Visible())
                out.push_back((*burn_->mnPreset)[i].Caption());
        return out;
    }
    // The cast is unchecked: the name must belong to an existing field whose editor really is a
    // QLineEdit.
    QLineEdit &Line(const char *name) const {
        return *static_cast<QLineEdit *>(burn_->EditField(name)->EditBox->Editor());
    }

    std::filesystem::path folder_;
    std::string saved_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<BurnEditor> burn_;
    std::vector<std::pair<int, int>> forwarded_;
    std::vector<Menu *> popups_;
    int32_t updates_ = 0; // calls of Burn.Update
};

TEST_F(BurnEditorTest, ShowsTheDefaultMotorAndRecomputesOnActivate) {
    EXPECT_EQ(burn_->Caption(), "Burn editor");
    EXPECT_EQ(burn_->Field("BurnRate")->Text(), "2mm/s");
    EXPECT_EQ(burn_->EditField("BurnRate")->Caption(), "Burn rate");
    EXPECT_TRUE(burn_->EditField("NFin")->isHidden()); // a core burner has no fins
    // Activate toggles. The window is visible after SetUp, so the first call hides it and the
    // second brings it back.
    burn_->Activate({});
    EXPECT_TRUE(burn_->isHidden());
    burn_->Activate({});
    EXPECT_TRUE(burn_->isVisible());
    EXPECT_GT(BurnSampleCount, 0);
    // A field written elsewhere shows at once; the class switch shows the fins.
    BurnFields.SetText("Temp", "3000K");
    EXPECT_EQ(burn_->Field("Temp")->Text(), "3000K");
    BurnFields.SelectClass(2);
    EXPECT_FALSE(burn_->EditField("NFin")->isHidden());
}

TEST_F(BurnEditorTest, ArrowKeysStepByTheFieldsPercentRule) {
    // Each row gives the text before the step, the direction, the modifier mask and the text after
    // it. Length at 100% refuses to go up while Diameter goes on to 101%, and Chamber refuses to
    // go down. With mask 1 the exponent goes from 0.4 to 1.4, and 0.0 does not go below zero.
    struct Case {
        const char *field, *text;
        bool up;
        int32_t modifiers;
        const char *after;
    } cases[] = {
        {"Length", "100%", true, 0, "100%"},    {"Diameter", "100%", true, 0, "101%"},
        {"Chamber", "100%", false, 0, "100%"},  {"BurnExp", "0.4", true, 1, "1.4"},
        {"BurnExp", "0.0", false, 0, "0.0"},    {"EndPressure", "0.1atm", true, 0, "0.2atm"},
        {"BurnRate", "2mm/s", true, 0, "3mm/s"},
    };
    // Static, so the lambda below can read it without a capture while the loop changes it from row
    // to row.
    static int32_t held;
    const auto source = ModifierKeysSource;
    ModifierKeysSource = [] { return held; };
    for (const Case &c : cases) {
        BurnFields.SetText(c.field, c.text);
        held = c.modifiers;
        // Read after SetText, so that an update caused by setting the start text is not taken for
        // one caused by the step.
        const int32_t before = updates_;
        const bool changed = burn_->StepField(c.field, c.up);
        EXPECT_EQ(burn_->Field(c.field)->Text(), c.after) << c.field << " " << c.text;
        EXPECT_EQ(BurnFields.Text(c.field), c.after) << c.field;
        EXPECT_EQ(changed, std::string(c.text) != c.after) << c.field;
        // Only a change recomputes.
        EXPECT_EQ(updates_ > before, changed) << c.field << " " << c.text;
    }
    // The source is global and has to be put back. The loop uses EXPECT and not ASSERT, so a
    // failed row does not return before this line.
    ModifierKeysSource = source;
}

// The files are created out of order, and a directory listing promises none, so the sorted
// captions have to come from the menu code. The second opening checks that the same menu follows
// changes in the folder.
TEST_F(BurnEditorTest, PresetMenuListsTheEnginesFolderPresets) {
    Touch("zeta.ini");
    Touch("Alpha.ini");
    Touch("beta.ini");
    burn_->ShowPresetMenu();
    EXPECT_EQ(PresetCaptions(), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_FALSE(burn_->mnSP1->Visible());
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], burn_->mnMenu.get());

    std::filesystem::remove(folder_ / "zeta.ini");
    // The upper-case file name appears as "Default" and comes ahead of Alpha and beta; the
    // separator mnSP1 is visible only in this second case.
    Touch("DEFAULT.ini");
    burn_->ShowPresetMenu();
    EXPECT_EQ(PresetCaptions(), (std::vector<std::string>{"Default", "Alpha", "beta"}));
    EXPECT_TRUE(burn_->mnSP1->Visible());
    EXPECT_TRUE((*burn_->mnPreset)[0].Checked()); // the File text is "Default"
    // Three presets take the indices 0 to 2, so an item at 3 would be one left over from an
    // earlier opening.
    EXPECT_FALSE(burn_->mnPreset->Exists(3));
    EXPECT_TRUE(burn_->mnGraphLow->Checked());
    EXPECT_TRUE(burn_->mnCalcEngine->Checked());
}

TEST_F(BurnEditorTest, GraphKeysAndMouseMoveTheCursor) {
    burn_->Activate({});
    burn_->Activate({});
    // More than ten samples are needed, because Ctrl+Right below has to land on index 10 without
    // meeting the end of the run.
    ASSERT_GT(BurnSampleCount, 10);
    burn_->GraphKey(39, 0); // Right with no cursor: the first sample
    EXPECT_EQ(BurnCursor, 0);
    burn_->GraphKey(39, 2); // Ctrl: ten
    EXPECT_EQ(BurnCursor, 10);
    burn_->GraphKey(46, 0); // Delete: burnout
    // A time becomes a sample index by dividing by the time step and rounding: with a step of 0.01
    // s, a burnout at 1.2 s would be sample 120.
    EXPECT_EQ(BurnCursor, RoundToLong(BurnResults.BurnTime / BurnTimeStep));
    burn_->GraphKey(45, 0); // Insert: maximum thrust
    EXPECT_EQ(BurnCursor, RoundToLong(BurnResults.MaxThrustTime / BurnTimeStep));
    burn_->GraphKey(35, 0);
    EXPECT_EQ(BurnCursor, BurnSampleCount - 1);
    // Over the background above the separator the cursor goes; a right click there shows no
    // menu, below it the Options menu.
    burn_->BackgroundMove(0, 2, burn_->Sep->y() - 2);
    EXPECT_EQ(BurnCursor, -1);
    burn_->BackgroundUp(2, burn_->Sep->y() - 2);
    EXPECT_TRUE(popups_.empty());
    burn_->BackgroundUp(2, burn_->Sep->y() + 2);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], burn_->mnOptions.get());
    EXPECT_TRUE((*burn_->mnData)[0].Checked());
    EXPECT_TRUE(burn_->mnBurnPreview->Checked());
}

TEST_F(BurnEditorTest, KeyPreviewKeepsEditKeysAndForwardsTheProgramsKeys) {
    QLineEdit &line = Line("Mol");
    line.setFocus();
    Key(line, Qt::Key_V, Qt::ControlModifier);
    Key(line, Qt::Key_S, Qt::ControlModifier);
    Key(line, Qt::Key_F5);
    // Ctrl+S arrives as the letter's code with mask 2 and F5 as 116 with mask 0. Ctrl+V is missing
    // from the list because the field keeps it for pasting.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{'S', 2}, {116, 0}}));
}

TEST_F(BurnEditorTest, AFieldOutOfRangeShowsItsMessageInPlaceOfTheGraph) {
    BurnFields.SetText("CoreDiameter", "200%");
    BurnUpdate(-2, 0, true, false);
    EXPECT_EQ(BurnWindow.ErrorText, "Core diameter out of range");
    EXPECT_EQ(BurnSampleCount, 0);
    // The red box at the right edge of the graph, the views blank.
    const QImage &graph = burn_->Pic->Image();
    // Looks for one pixel of the exact red in the right half of the middle row, so the test does
    // not depend on the width or precise place of the box.
    bool red = false;
    for (int x = graph.width() / 2; x < graph.width() && !red; ++x)
        red = graph.pixelColor(x, graph.height() / 2) == QColor(255, 64, 64);
    EXPECT_TRUE(red);
    const QImage &cross = burn_->PicH->Image();
    // A blank view has a single colour, so its centre must match its corner.
    EXPECT_EQ(cross.pixelColor(cross.width() / 2, cross.height() / 2),
              cross.pixelColor(0, 0));
    EXPECT_TRUE(burn_->Txt->Text().empty());
}

TEST_F(BurnEditorTest, TheReportFillsThePaneAndItsLinesExplainThemselves) {
    BuildRowDescriptions();
    BurnFields.SelectClass(1); // an end burner: 21 lines
    BurnUpdate(-2, 0, true, false);
    ASSERT_GT(BurnSampleCount, 0);
    EXPECT_EQ(burn_->Txt->Text(), BurnReportText());
    auto *edit = qobject_cast<QPlainTextEdit *>(burn_->Txt->Editor());
    ASSERT_NE(edit, nullptr);
    // Fatal on a mismatch, because the lines below pick a block by its number.
    ASSERT_EQ(edit->document()->blockCount(), 21);
    // Line 16 is "Throat:  "; the pane may be scrolled.
    QTextCursor c(edit->document()->findBlockByNumber(15));
    edit->setTextCursor(c);
    // cursorRect gives viewport coordinates, so the line has to be scrolled into view before its
    // rectangle is taken.
    edit->ensureCursorVisible();
    const QRect r = edit->cursorRect(c);
    EXPECT_EQ(c.block().text().left(9), "Throat:  ");
    EXPECT_EQ(burn_->ReportTip(r.center().y()),
              "Diameter of the nozzle throat and burning area to throat area ratio");
    EXPECT_EQ(BurnEditorHooks.ReportTip(r.center().y() + 20 * r.height()), "Engine specifications");
}

TEST_F(BurnEditorTest, CopyDataPutsTheTabbedTextOnTheClipboard) {
    ClipboardSetText("before");
    BurnEditorHooks.CopyData(); // no run yet: nothing
    EXPECT_EQ(ClipboardText(), "before");
    BurnUpdate(-2, 0, true, false);
    ASSERT_GT(BurnSampleCount, 0);
    burn_->GraphKey(67, 2); // Ctrl+C on the graph
    const std::string copied = ClipboardText();
    EXPECT_EQ(copied, BurnCopyText(burn_->Txt->Text()));
    // rfind with start position 0 can match only at the very beginning, so this tests the prefix.
    // The next check wants a second block, after an empty line, that starts with the same word.
    EXPECT_EQ(copied.rfind("Class\t", 0), 0u);
    EXPECT_NE(copied.find("\r\n\r\nClass\t"), std::string::npos);
}

TEST_F(BurnEditorTest, TheStressMenuOffersTheMaterialsAndAPickRecomputes) {
    burn_->Burst->Init();
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0], burn_->mnStress.get());
    // The test folder holds no Materials.lst at this point, and the menu still has eight entries.
    // Fatal, because entry 3 is used next.
    ASSERT_EQ(burn_->mnBurst->Count(), 8);
    EXPECT_EQ((*burn_->mnBurst)[3].Caption(), "Steel\t600MPa - 7.8g/cm³");
    // Set to zero so that a positive count afterwards can only come from the run that the pick
    // starts.
    BurnSampleCount = 0;
    (*burn_->mnBurst)[3].Action()->trigger();
    EXPECT_EQ(burn_->Field("Burst")->Text(), "600MPa");
    EXPECT_EQ(burn_->Field("DryMass")->Text(), "7.8g/cm³");
    EXPECT_GT(BurnSampleCount, 0);
    // A shorter list removes the items left over; a single one is rebuilt at every opening.
    std::ofstream(folder_ / "Materials.lst", std::ios::binary) << "Tin,20,7.3\r\n";
    burn_->UpdateMaterials();
    ASSERT_EQ(burn_->mnBurst->Count(), 1);
    EXPECT_EQ((*burn_->mnBurst)[0].Caption(), "Tin\t20MPa - 7.3g/cm³");
    std::ofstream(folder_ / "Materials.lst", std::ios::binary) << "Tin,20,7.3\r\nZinc,30,7.1\r\n";
    burn_->ShowBurstMenu();
    EXPECT_EQ(burn_->mnBurst->Count(), 2);
}

TEST_F(BurnEditorTest, TheNozzleButtonOptimisesTheFieldsShown) {
    test::FakeNote note;
    test::FakeHost host;
    BindStatusNote(&note, nullptr, &host);
    burn_->CalcNozzle->Click();
    // Unbinds the note and host while they still exist; both are locals, and the binding would
    // otherwise outlive them.
    BindStatusNote(nullptr, nullptr, nullptr);
    EXPECT_TRUE(HasSweeps);
    const std::string throat = burn_->Field("NozzleThroat")->Text();
    EXPECT_EQ(throat, BurnFields.Text("NozzleThroat"));
    EXPECT_NE(throat, "125:1");
    // The result must still be written as a ratio to one. A text of fewer than two characters
    // would make substr throw, which also fails the test.
    EXPECT_EQ(throat.substr(throat.size() - 2), ":1");
    EXPECT_FALSE(burn_->Field("NozzleExit")->Text().empty());
}

TEST_F(BurnEditorTest, APresetNameThatIsNoPlainFileNameDeletesNothing) {
    std::filesystem::create_directories(folder_ / "Engines");
    // Moves the presets one level down, so that "../x" would name the real file x.ini above them.
    // That file still lies inside the temporary folder, which TearDown removes.
    EnginesFolder = (folder_ / "Engines").string() + "/";
    std::ofstream(folder_ / "x.ini") << "[Burn preset]\r\n";
    test::FakeNote note;
    test::FakeHost host;
    BindStatusNote(&note, nullptr, &host);
    BurnFields.SetText("File", "../x");
    burn_->mnDeletePreset->Action()->trigger();
    BindStatusNote(nullptr, nullptr, nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "x.ini"));
    // Fatal when no text was recorded, because back() on an empty container is undefined.
    ASSERT_FALSE(note.texts.empty());
    EXPECT_EQ(note.texts.back(), "A preset name cannot hold \"/\" or \"\\\"");
}

} // namespace
} // namespace tarvo
