// The Preset editor's sheet over the mission fields: an update and an apply give every Setup and
// Stages text back but the abort fields, the unconnected boxes stay out, a changed model asks
// for one reload, and a mission edited on the sheet comes back whole through a preset file.
#include "mission/preset_sheet.h"

#include "engine/frontend.h"
#include "startup/preset_hooks.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Every Setup and Stages text of the fields, by key.
std::map<std::string, std::string> Texts(const LaunchFields &f) {
    // Keys carry the row for the Stages texts, as in "Mass(2)", so a test can erase one cell
    // before comparing two maps.
    std::map<std::string, std::string> t;
    for (const char *name : SetupFieldNames)
        t[name] = f.Text(name);
    for (const char *name : {"Abort", "Jettison", "Parachute"})
        t[name] = f.Text(name);
    // Row 0 is the total and row 7 the payload. Both are read along with the stages, so a stray
    // write to either shows up in a comparison.
    for (int row = 0; row <= 7; ++row) {
        for (const char *name : StageFieldNames)
            t[std::string(name) + "(" + std::to_string(row) + ")"] = f.RowText(name, row);
        t["Stage(" + std::to_string(row) + ")"] = f.RowText("Stage", row);
    }
    return t;
}

// The defaults come first and the demo mission is loaded over them; an empty kind leaves the
// defaults as they are.
LaunchFields BuiltIn(const std::string &kind) {
    LaunchFields f = DefaultMissionFields();
    if (!kind.empty())
        LoadDemoMission(f, kind);
    return f;
}

// Applies the sheet to a copy of the fields it was made from. A text the sheet does not carry
// therefore keeps its value in f, and a difference in the result can only come from the apply. The
// optional flag receives what ApplySheet returns, whether a model changed.
LaunchFields UpdatedAndApplied(const LaunchFields &f, bool *modelChanged = nullptr) {
    PresetSheet sheet;
    UpdateSheet(f, sheet);
    LaunchFields back = f;
    const bool changed = ApplySheet(sheet, back);
    if (modelChanged)
        *modelChanged = changed;
    return back;
}

TEST(PresetSheetTest, UpdateThenApplyGivesEveryTextBackButTheAbortFields) {
    for (const char *kind : {"", "LEO", "GEO", "Moon"}) {
        const LaunchFields f = BuiltIn(kind);
        // Starts true so that the check for false fails unless the apply really reports an
        // unchanged model.
        bool modelChanged = true;
        const LaunchFields back = UpdatedAndApplied(f, &modelChanged);
        // Only Jettison is expected to differ. Abort stays in the comparison, so these missions
        // must have an Abort text that survives the trip.
        std::map<std::string, std::string> expected = Texts(f);
        expected["Jettison"] = "0"; // no row is marked abort
        EXPECT_EQ(Texts(back), expected) << kind;
        EXPECT_FALSE(modelChanged) << kind;
        EXPECT_EQ(back.Overview, f.Overview) << kind;
    }
    struct Case {
        const char *abort, *applied;
    };
    // Abort travels as a mark on one of rows 1 to 7, so only a whole row number can come back. 2.6
    // rounds to 3, while 2.5 goes to the even 2. "7s" is read as its leading 7. 0, 9 and an empty
    // text mark no row and come back empty.
    for (const Case &c : {Case{"2.6", "3"}, Case{"2.5", "2"}, Case{"9", ""}, Case{"", ""},
                          Case{"0", ""}, Case{"7s", "7"}}) {
        LaunchFields f = BuiltIn("");
        f.SetText("Abort", c.abort);
        f.SetChecked("Jettison", true);
        const LaunchFields back = UpdatedAndApplied(f);
        EXPECT_EQ(back.Text("Abort"), c.applied) << c.abort;
        // The first character of the applied text is zero only when the text is empty, so this
        // expects Jettison to survive just where an abort row did.
        EXPECT_EQ(back.Checked("Jettison"), *c.applied != 0) << c.abort;
    }
}

TEST(PresetSheetTest, TheSheetShowsTheFieldsAndMarksTheAbortRow) {
    LaunchFields f = BuiltIn("");
    f.SetText("Abort", "3");
    f.SetChecked("Jettison", true);
    PresetSheet sheet;
    // Typed before the update, to show that UpdateSheet overwrites what the sheet already held,
    // even in a box with no field behind it.
    sheet["StgWetMass(2)"] = "typed";
    UpdateSheet(f, sheet);
    EXPECT_EQ(sheet["PresetName"], "Default");
    EXPECT_EQ(sheet["TotalMass"], "1476kg");
    EXPECT_EQ(sheet["StgMass(7)"], "500g");
    EXPECT_EQ(sheet["StgPropellant(2)"], "N2O4/MMH");
    EXPECT_EQ(sheet["StgWetMass(2)"], ""); // cleared by the update
    EXPECT_EQ(sheet["StgActive(1)"], "a");
    EXPECT_EQ(sheet["StgActive(3)"], "");
    // Both marks must be on in row 3 and off in the six others; the jettison mark sits on the
    // abort row, not in a place of its own.
    for (int i = 1; i <= 7; ++i) {
        const std::string row = "(" + std::to_string(i) + ")";
        EXPECT_EQ(IsGlyphOn(sheet["StgAbort" + row]), i == 3) << i;
        EXPECT_EQ(IsGlyphOn(sheet["StgJettison" + row]), i == 3) << i;
    }
}

TEST(PresetSheetTest, TheFirstMarkedRowAbortsAndUnconnectedBoxesStayOut) {
    const LaunchFields f = BuiltIn("LEO");
    PresetSheet sheet;
    UpdateSheet(f, sheet);
    // Two rows are marked: the lower, 2, becomes the Abort text. The jettison mark is on row 4,
    // which is not the abort row, so Jettison comes out unchecked.
    sheet["StgAbort(2)"] = "a";
    sheet["StgAbort(4)"] = "3"; // a glyph of the symbol font counts as on
    sheet["StgJettison(4)"] = "a";
    sheet["StgWetMass(1)"] = "5kg";
    sheet["TotalDiameter"] = "3m";
    sheet["TotalLength"] = "40m";
    sheet["StgThrust(7)"] = "9N"; // the payload row's thrust is not the sheet's to write
    sheet["StgActive(3)"] = "a";
    LaunchFields back = f;
    ApplySheet(sheet, back);
    EXPECT_EQ(back.Text("Abort"), "2");
    EXPECT_FALSE(back.Checked("Jettison"));
    EXPECT_TRUE(back.StageChecked(3));
    std::map<std::string, std::string> expected = Texts(f), got = Texts(back);
    // These three keys were changed on purpose and are checked above. With them erased, the rest
    // must equal the original, which proves that the wet mass, the total diameter and length and
    // the payload thrust wrote nothing.
    for (const char *key : {"Abort", "Jettison", "Stage(3)"}) {
        expected.erase(key);
        got.erase(key);
    }
    EXPECT_EQ(got, expected);
}

TEST(PresetSheetTest, AChangedModelReloadsTheModelsOnce) {
    // ApplySheetToMission works on the global fields, so they are kept here and put back at the
    // end for the tests that follow.
    const LaunchFields saved = MissionFields;
    int reloads = 0;
    // The hook counts its calls and looks at the global fields while it runs. Finding "Probe" in
    // row 3 there shows that the sheet's texts are written before the models are asked to load.
    PresetHooks.LoadModels = [&](bool redraw, bool drop) {
        EXPECT_TRUE(redraw && drop);
        EXPECT_EQ(MissionFields.RowText("Model", 3), "Probe"); // after the texts are written
        ++reloads;
    };
    MissionFields = BuiltIn("");
    PresetSheet sheet;
    UpdateSheet(MissionFields, sheet);
    // The sheet still equals the fields, so this apply must ask for no reload.
    ApplySheetToMission(sheet);
    EXPECT_EQ(reloads, 0);
    sheet["StgModel(3)"] = "Probe";
    // A second changed row must not bring a second reload: the apply asks once for the whole
    // sheet.
    sheet["StgModel(5)"] = "Probe";
    ApplySheetToMission(sheet);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(SetupLoading);
    // The hook refers to the local counter, so it must be gone before the test returns.
    PresetHooks = PresetHookTable{};
    MissionFields = saved;
}

// Gives each test empty preset and model folders of its own and puts the global folders and
// mission fields back afterwards, so that no preset of the user is read or overwritten.
class PresetSheetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files; the
        // removal below clears what an earlier run with the same id left.
        root_ = fs::temp_directory_path() / ("tarvo_sheet_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Presets");
        fs::create_directories(root_ / "Models");
        presets_ = PresetsFolder;
        models_ = ModelsFolder;
        PresetsFolder = (root_ / "Presets").string() + "/";
        ModelsFolder = (root_ / "Models").string() + "/";
        PresetHooks = PresetHookTable{};
        EngineFrontend = EngineFrontendTable{};
        saved_ = MissionFields;
    }
    void TearDown() override {
        MissionFields = saved_;
        PresetHooks = PresetHookTable{};
        PresetsFolder = presets_;
        ModelsFolder = models_;
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string presets_, models_;
    LaunchFields saved_;
};

TEST_F(PresetSheetFileTest, AMissionEditedOnTheSheetComesBackThroughAPresetFile) {
    // Gives the same kinds, 7 and 8, as the target list set further down, so the kinds expected
    // after loading agree with the hook.
    PresetHooks.TargetKind = [](const std::string &name) { return name == "Kiruna" ? 7 : 8; };
    std::string name = "Default";
    LoadPreset(name, false, false, false);
    PresetSheet sheet;
    UpdateSheet(MissionFields, sheet);
    sheet["PresetName"] = "Edited";
    sheet["PresetOverview"] = "Two lines\r\nof overview";
    sheet["TotalMass"] = "2t";
    sheet["StgMass(2)"] = "12.5%";
    sheet["StgModel(1)"] = "Probe";
    sheet["StgPropellant(3)"] = "LOX/LH2";
    sheet["StgActive(3)"] = "a";
    sheet["StgAbort(3)"] = "a";
    sheet["StgJettison(3)"] = "a";
    sheet["StgVmax(7)"] = "12V";
    ApplySheetToMission(sheet);
    // Set straight on the fields after the apply, as the targets are not among the boxes edited
    // above. The copy below is taken after this, so it holds all that the file has to bring back.
    MissionFields.Targets = {{"Kiruna", 7}, {"Tenerife", 8}};
    const LaunchFields edited = MissionFields;
    SavePreset("Edited");
    ASSERT_TRUE(fs::exists(root_ / "Presets" / "Edited.ini"));

    // Loading the default in between wipes the edits from memory. Without it the last comparison
    // would pass even if loading "Edited" did nothing.
    name = "Default";
    LoadPreset(name, false, false, false);
    EXPECT_EQ(MissionFields.Text("Preset"), "Default");
    EXPECT_TRUE(MissionFields.Targets.empty());

    name = "Edited";
    LoadPreset(name, false, false, false);
    EXPECT_EQ(Texts(MissionFields), Texts(edited));
    EXPECT_EQ(MissionFields.Overview, "Two lines\r\nof overview");
    ASSERT_EQ(MissionFields.Targets.size(), 2u);
    EXPECT_EQ(MissionFields.Targets[0].Text, "Kiruna");
    EXPECT_EQ(MissionFields.Targets[0].Data, 7);
    EXPECT_EQ(MissionFields.Targets[1].Data, 8);
    // The marks on row 3 of the sheet have become the Abort text and the Jettison box, and must
    // come through the file in that form.
    EXPECT_EQ(MissionFields.Text("Abort"), "3");
    EXPECT_TRUE(MissionFields.Checked("Jettison"));
}

} // namespace
} // namespace tarvo
