// The Preset editor over the mission fields: the sheet shows the Setup and Stages texts, Apply
// writes them back so the Stages window shows them, Save applies before its dialog and Load
// refreshes the sheet even when cancelled, the menus follow the Stages window and the Models
// folder, and the glyph boxes toggle.
#include "common/file_dialogs.h"
#include "engine/launch_fields.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/file_dialog_host.h"
#include "platform/toolkit/menu.h"
#include "startup/preset_hooks.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "ui/controls/edit_field.h"
#include "ui/main/scaled_layouts.h"
#include "ui/mission/preset_window.h"
#include "ui/stages/stages_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Answers the file dialogs with a path, or cancels them when it has none.
class PresetDialogs : public DialogProvider {
public:
    // Stays empty until a test sets it, so the file dialogs of a test are cancelled at first.
    std::string path;
    // Holds the requests in the order they came, so a test can check how many dialogs were opened
    // and whether they asked to save.
    std::vector<FileDialogRequest> asked;
    int MsgBox(QWidget *, const std::string &, int, const std::string &) override {
        return ResultOk;
    }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    // Records the request before it decides on the answer, so a cancelled dialog is counted as
    // well.
    FileDialogResult FileDialog(const FileDialogRequest &request) override {
        asked.push_back(request);
        FileDialogResult r;
        r.accepted = !path.empty();
        if (r.accepted)
            r.paths = {path};
        return r;
    }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
        return std::nullopt;
    }
};

class PresetWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        // The mission fields are global to the test process; this copy is put back in TearDown so
        // that edits do not reach other tests.
        saved_ = MissionFields;
        MissionFields = DefaultMissionFields();
        SimTime = 1;
        DebugMode = true;
        // The process id keeps test programs running at the same time apart. The folder is removed
        // first because leftovers in it would upset the checks for an empty Presets folder and for
        // the exact list of models.
        root_ = fs::temp_directory_path() / ("tarvo_preset_win_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Presets");
        fs::create_directories(root_ / "Models");
        presets_ = PresetsFolder;
        models_ = ModelsFolder;
        // The path's string has no slash at its end, so one is added to make it a folder prefix.
        PresetsFolder = (root_ / "Presets").string() + "/";
        ModelsFolder = (root_ / "Models").string() + "/";
        SetDialogProvider(&dialogs_);
        InstallFileDialogHost();
        // Starts from an empty table, so only the hooks set below are in place. The lambdas hold
        // this fixture's address, which is why TearDown has to clear both tables before the
        // fixture is gone.
        PresetHooks = PresetHookTable{};
        PresetHooks.OpenFileDialog = [this](const std::string &folder) {
            return OpenFileDialog(open_, "", 1, folder, true);
        };
        PresetHooks.SaveFileDialog = [this](const std::string &name, const std::string &folder) {
            return SaveFileDialog(save_, name, 1, "ini", folder);
        };
        // Counts the requests instead of loading models, which lets a test tell whether Apply
        // asked for a reload.
        PresetHooks.LoadModels = [this](bool, bool) { ++reloads_; };
        // Notes the menu instead of popping it up, so no test waits for a user; the items are then
        // triggered through their actions.
        PresetWindowHooks.Popup = [this](Menu &menu, QWidget *, int32_t, int32_t) {
            popped_ = &menu;
        };
        PresetWindowHooks.DragCurves = [] {
            return std::vector<std::string>{"Round Nose", "Flat Nose"};
        };
        PresetWindowHooks.Engines = [] { return std::vector<std::string>{"Mini"}; };
        main_ = std::make_unique<Form>(nullptr);
        // The form is registered before the two windows are made on it, and TearDown undoes this
        // in the opposite order.
        SetMainForm(main_.get());
        stages_ = std::make_unique<StagesWindow>(main_.get());
        preset_ = std::make_unique<PresetWindow>(main_.get());
    }
    void TearDown() override {
        // Both windows go before the form they were given, and before the hooks and the dialog
        // provider they may call are taken away.
        preset_.reset();
        stages_.reset();
        SetMainForm(nullptr);
        main_.reset();
        SetDialogProvider(nullptr);
        PresetHooks = PresetHookTable{};
        PresetWindowHooks = PresetWindowHookTable{};
        MissionFields = saved_;
        PresetsFolder = presets_;
        ModelsFolder = models_;
        SimTime = 0;
        DebugMode = false;
        fs::remove_all(root_);
        ResetWindowModel();
    }
    // Looks a box up by its design name. The number in brackets is the row, the same one the
    // mission fields use: StgMass(2) is row 2 of "Mass", while the total mass, row 0, has the box
    // TotalMass.
    TextBox &Box(const std::string &name) const {
        TextBox *b = preset_->Box(name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    // Lists the captions of the visible items in index order, so an item that is hidden does not
    // count as offered.
    static std::vector<std::string> Captions(const MenuArray &a) {
        std::vector<std::string> c;
        for (int k : a.Indices())
            if (a[k].Visible())
                c.push_back(a[k].Caption());
        return c;
    }

    LaunchFields saved_;
    fs::path root_;
    std::string presets_, models_;
    PresetDialogs dialogs_;
    FileDialogRecord open_, save_;
    int reloads_ = 0;
    Menu *popped_ = nullptr;
    std::unique_ptr<Form> main_;
    std::unique_ptr<StagesWindow> stages_;
    std::unique_ptr<PresetWindow> preset_;
};

TEST_F(PresetWindowTest, TheSheetIsDrawnAsDesignedWithItsTooltips) {
    EXPECT_EQ(preset_->Caption(), "Preset editor");
    EXPECT_EQ(preset_->TipOf(&Box("StgEmmisivity(2)")),
              "Stage emissivity (Copper=0.15 Aluminum=0.25 Glass fiber=0.90 Default=Aluminum)");
    EXPECT_EQ(preset_->TipOf(&Box("StgVmax(1)")), "Maximum allowable voltage [A]");
    EXPECT_EQ(preset_->TipOf(&Box("StgInertiaY(6)")),
              "Hover moment of inertia around Y axis (Yaw) [kgm²], [lbft²] (Default=Cylinder)");
    EXPECT_EQ(preset_->TipOf(&Box("StgCenterZ(7)")),
              "Payload center of mass in Z axis [m], [in], [ft]");
    EXPECT_EQ(preset_->TipOf(&Box("StgModel(3)")), "Stage 3D model (Default=Stage3)");
    EXPECT_EQ(preset_->TipOf(preset_->LabelButton("cSave")), "Save current preset to a file");
    EXPECT_EQ(Box("StgMass(1)").Alignment(), AlignRight);
    EXPECT_EQ(Box("StgPropellant(1)").Alignment(), AlignLeft);
    EXPECT_TRUE(Box("StgModel(1)").Locked());
    EXPECT_EQ(preset_->Glyph("StgActive(7)"), nullptr); // no box on the payload row
    // A ticked box has the caption "a" and an unticked one an empty caption.
    EXPECT_EQ(preset_->Glyph("StgJettison(4)")->Caption(), "a");
    EXPECT_EQ(preset_->Glyph("StgAbort(4)")->Caption(), "");

    // The layout puts each control at its design rectangle at the design size.
    preset_->Client()->resize(903, 423);
    LayoutView v;
    v.client = preset_->Client();
    LayoutPreset(v);
    EXPECT_EQ(Box("StgDelay(2)").geometry(), QRect(786, 231, 30, 15));
    EXPECT_EQ(Box("PresetOverview").geometry(), QRect(9, 35, 203, 175));
}

TEST_F(PresetWindowTest, ApplyShowsTheSheetInTheStagesWindowAndSaveAppliesFirst) {
    // Building the window does not fill the sheet; its texts come with the first Activate.
    EXPECT_EQ(Box("TotalMass").Text(), "");
    preset_->Activate({}); // the first showing fills the sheet
    EXPECT_EQ(Box("TotalMass").Text(), "1476kg");
    // Changes the mission behind the sheet's back: the box must go on showing 1476kg although the
    // field now holds 1500kg.
    MissionFields.SetRowText("Mass", 0, "1500kg");
    preset_->Activate({});
    preset_->Activate({}); // later showings keep what the sheet holds
    EXPECT_EQ(Box("TotalMass").Text(), "1476kg");
    // Makes mission and sheet agree again; otherwise the check before Apply below would find
    // 1500kg.
    MissionFields.SetRowText("Mass", 0, "1476kg");
    EXPECT_EQ(Box("PresetName").Text(), "Default");
    EXPECT_EQ(preset_->Glyph("StgActive(1)")->Caption(), "a");
    Box("TotalMass").SetText("2t");
    EXPECT_EQ(MissionFields.RowText("Mass", 0), "1476kg"); // independent until Apply
    preset_->LabelButton("cApply")->mouse.Click();
    EXPECT_EQ(MissionFields.RowText("Mass", 0), "2t");
    EXPECT_EQ(stages_->Field("Mass", 0)->Text(), "2t");
    // No model text was changed, so Apply has no reason to reload the models.
    EXPECT_EQ(reloads_, 0);

    // A cancelled Save keeps what it applied.
    Box("StgDelay(2)").SetText("7s");
    preset_->SaveClicked();
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_TRUE(dialogs_.asked[0].save);
    EXPECT_EQ(MissionFields.RowText("Delay", 2), "7s");
    EXPECT_TRUE(fs::is_empty(root_ / "Presets"));

    dialogs_.path = (root_ / "Presets" / "Mine.ini").string();
    preset_->SaveClicked();
    EXPECT_TRUE(fs::exists(root_ / "Presets" / "Mine.ini"));
}

TEST_F(PresetWindowTest, ACancelledLoadStillRefreshesTheSheet) {
    preset_->Update();
    Box("StgMass(2)").SetText("typed");
    Box("StgWetMass(2)").SetText("typed");
    preset_->LoadClicked();
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(Box("StgMass(2)").Text(), "10.0%");
    // The mission has no text here, so the refresh must also clear a box and not skip empty
    // values.
    EXPECT_EQ(Box("StgWetMass(2)").Text(), "");

    // A preset file loaded through the dialog is shown at once.
    LaunchFields leo = DefaultMissionFields();
    LoadDemoMission(leo, "LEO");
    // SavePreset is given only a name and takes the values from the global mission fields, so they
    // have to hold the LEO mission first.
    MissionFields = leo;
    SavePreset("Leo2");
    // Back to the defaults, so that the LEO values checked below can only have come from the file.
    MissionFields = DefaultMissionFields();
    dialogs_.path = (root_ / "Presets" / "Leo2.ini").string();
    preset_->LoadClicked();
    // The name shown is the one stored in the preset, "LEO", not the file's name, "Leo2".
    EXPECT_EQ(Box("PresetName").Text(), "LEO");
    EXPECT_EQ(Box("StgMass(1)").Text(), leo.RowText("Mass", 1));
}

TEST_F(PresetWindowTest, TheMenusFollowTheStagesWindowAndTheModelsFolder) {
    preset_->Update();
    preset_->OpenDragMenu(3);
    EXPECT_EQ(popped_, preset_->mnDrag.get());
    EXPECT_EQ(Captions(*preset_->mnDragCf), (std::vector<std::string>{"Round Nose", "Flat Nose"}));
    EXPECT_TRUE((*preset_->mnDragCf)[0].Checked()); // the row's "Round Nose"
    (*preset_->mnDragCf)[1].Action()->trigger();
    // The choice goes to the row the menu was opened for, here row 3.
    EXPECT_EQ(Box("StgDragCoeff(3)").Text(), "Flat Nose");

    preset_->OpenPropellantMenu(2);
    EXPECT_EQ(Captions(*preset_->mnEngine), std::vector<std::string>{"Mini"});
    (*preset_->mnEngine)[0].Action()->trigger();
    EXPECT_EQ(Box("StgPropellant(2)").Text(), "Mini");

    // Probe is written before Capsule, yet the menu must list Capsule first: the names are sorted,
    // lose their extension and follow the fixed "Default" item. Probe is therefore item 2.
    std::ofstream(root_ / "Models" / "Probe.cob") << "x";
    std::ofstream(root_ / "Models" / "Capsule.cob") << "x";
    preset_->OpenModelMenu(3);
    EXPECT_EQ(Captions(*preset_->mnModel),
              (std::vector<std::string>{"Default", "Capsule", "Probe"}));
    EXPECT_TRUE((*preset_->mnModel)[0].Checked());
    (*preset_->mnModel)[2].Action()->trigger();
    EXPECT_EQ(Box("StgModel(3)").Text(), "Probe");
    preset_->Apply();
    EXPECT_EQ(MissionFields.RowText("Model", 3), "Probe");
    // The model text of row 3 went from the default to "Probe", and that change makes Apply reload
    // once.
    EXPECT_EQ(reloads_, 1);
    preset_->Apply();
    EXPECT_EQ(reloads_, 1); // unchanged: no reload
    preset_->OpenModelMenu(3);
    (*preset_->mnModel)[0].Action()->trigger();
    // Choosing "Default" empties the box; the word itself is not stored.
    EXPECT_EQ(Box("StgModel(3)").Text(), "");

    // The glyph boxes toggle; Abort on rows 2 and 4 applies as 2.
    preset_->Glyph("StgAbort(4)")->mouse.Click();
    preset_->Glyph("StgAbort(2)")->mouse.Click();
    preset_->Apply();
    // Abort is a single field for the whole mission, not one text per row, so two ticked boxes
    // have to come down to one row number.
    EXPECT_EQ(MissionFields.Text("Abort"), "2");
    preset_->Glyph("StgActive(1)")->mouse.Click();
    EXPECT_EQ(preset_->Glyph("StgActive(1)")->Caption(), "");
}

} // namespace
} // namespace tarvo
