/*
 * Checks the round trip between the panel texts in MissionFields and the stored setup in Launch.
 * StoreSetup copies the panels into Launch, RestoreSetup writes Launch back, and StoreSetupLimits
 * takes over just part of the texts. LoadDemoMission fills a set of fields with a built-in mission
 * by name. An edit to the panels reaches Launch only with the next store, so the order of edits,
 * stores and restores is what the tests turn on.
 */
#include "reset_test_support.h"

namespace tarvo {
namespace {

class LaunchSetupTest : public ResetWorld {};

TEST_F(LaunchSetupTest, StoreCopiesEveryPanelText) {
    MissionFields.Targets = {{"Moon", 2}};
    MissionFields.SetStageChecked(6, false);
    MissionFields.SetRowText("Fuel", 7, "ignored"); // the payload row has no Fuel control
    StoreSetup();
    EXPECT_EQ(Launch.Preset, "Default");
    EXPECT_EQ(Launch.Heading, "87.2º");
    EXPECT_EQ(Launch.Brake, "125km");
    EXPECT_EQ(Launch.Mass, "1476kg");
    EXPECT_EQ(Launch.Jettison, -1);
    // Rows are indexed by their own number, 0 to 7. Stage is 1 for a ticked box and 0 otherwise:
    // row 3 is off by default, row 6 was switched off above.
    ASSERT_EQ(Launch.StageRows.size(), 8u);
    EXPECT_EQ(Launch.StageRows[1].Stage, 1);
    EXPECT_EQ(Launch.StageRows[3].Stage, 0);
    EXPECT_EQ(Launch.StageRows[6].Stage, 0);
    EXPECT_EQ(Launch.StageRows[2].Delay, "4s");
    EXPECT_EQ(Launch.StageRows[1].Fuel, "APCP");
    EXPECT_EQ(Launch.StageRows[7].Mass, "500g");
    EXPECT_EQ(Launch.StageRows[7].Fuel, "");
    EXPECT_EQ(Launch.StageRows[7].Stage, 0);
    EXPECT_EQ(Launch.StageRows[7].DragCf, "Round Nose");
    // Launch keeps index 0 unused, so the panel's one target makes two entries and lands at index
    // 1.
    ASSERT_EQ(Launch.Targets.size(), 2u);
    EXPECT_EQ(Launch.Targets[1].Text, "Moon");
    EXPECT_EQ(Launch.Targets[1].Data, 2);

    MissionFields.Targets.clear();
    StoreSetup();
    EXPECT_EQ(Launch.Targets.size(), 1u); // only the unused index 0
}

TEST_F(LaunchSetupTest, TheFirstStoreOfANewUserTakesTheDefaultMission) {
    // Starts from default-constructed fields, so the texts found in Launch come from the store
    // itself.
    MissionFields = LaunchFields();
    StoreSetup();
    EXPECT_EQ(Launch.Preset, "Default");
    EXPECT_EQ(Launch.StageRows[6].Mass, "9.5kg");
}

TEST_F(LaunchSetupTest, RestoreWritesTheSetupBackIntoThePanels) {
    std::vector<std::string> captions;
    // Collects the names shown, to prove that the whole sequence up to the restore announces the
    // preset exactly once.
    SetupHooks.ShowPresetName = [&](const std::string &name) { captions.push_back(name); };
    LoadDemoMission(MissionFields, "Moon");
    MissionFields.Targets = {{"Mars", 1}};
    StoreSetup();
    const LaunchSetup saved = Launch;

    // The panels now differ from the saved setup, so a match later on can only come from
    // RestoreSetup.
    MissionFields = DefaultMissionFields();
    MissionFields.SetStageChecked(6, false);
    Launch = saved;
    RestoreSetup();
    EXPECT_EQ(captions, std::vector<std::string>{"Moon"});
    EXPECT_FALSE(SetupLoading);
    // Launch already equals saved here. Storing again replaces it with what the panels hold, which
    // makes the comparison below a test of the panels.
    StoreSetup();
    for (int r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Launch.StageRows[r].Stage, saved.StageRows[r].Stage);
        EXPECT_EQ(Launch.StageRows[r].Mass, saved.StageRows[r].Mass);
        EXPECT_EQ(Launch.StageRows[r].Fuel, saved.StageRows[r].Fuel);
        EXPECT_EQ(Launch.StageRows[r].Emissivity, saved.StageRows[r].Emissivity);
    }
    EXPECT_EQ(Launch.StartAngle, "29º");
    EXPECT_EQ(Launch.Brake, "125km");
    EXPECT_EQ(Launch.Jettison, 0);
    // The unused index 0 is dropped on the way back: two entries in Launch, one in the panel.
    ASSERT_EQ(MissionFields.Targets.size(), 1u);
    EXPECT_EQ(MissionFields.Targets[0].Text, "Mars");

    // A hover box stored off comes back unchecked.
    MissionFields.SetStageChecked(6, false);
    StoreSetup();
    // Ticked after the store, so only the restore can clear it.
    MissionFields.SetStageChecked(6, true);
    RestoreSetup();
    EXPECT_FALSE(MissionFields.StageChecked(6));
}

TEST_F(LaunchSetupTest, StoreSetupLimitsTakesOnlyTheLimitAndControlTexts) {
    StoreSetup();
    MissionFields.SetText("Brake", "3km");
    MissionFields.SetText("Heading", "W");
    MissionFields.SetRowText("ControlP", 7, "9");
    MissionFields.SetRowText("Delay", 2, "8s");
    MissionFields.SetRowText("Mass", 2, "20%");
    // Of the five edits, Brake, ControlP and Delay are taken, while Heading and Mass keep their
    // values from the full store.
    StoreSetupLimits();
    EXPECT_EQ(Launch.Brake, "3km");
    EXPECT_EQ(Launch.Heading, "87.2º");
    EXPECT_EQ(Launch.StageRows[7].ControlP, "9");
    EXPECT_EQ(Launch.StageRows[2].Delay, "8s");
    EXPECT_EQ(Launch.StageRows[2].Mass, "10.0%");
}

TEST_F(LaunchSetupTest, BuiltInMissionTexts) {
    LaunchFields f = DefaultMissionFields();
    f.SetRowText("Mass", 6, "kept");
    LoadDemoMission(f, "GEO");
    EXPECT_EQ(f.Text("Preset"), "GEO");
    EXPECT_EQ(f.Text("Location"), "Amazon");
    EXPECT_EQ(f.Text("Lat"), "0N");
    EXPECT_EQ(f.RowText("Mass", 3), "200g");
    EXPECT_EQ(f.RowText("Dry", 3), "59.88%");
    EXPECT_EQ(f.RowText("Delay", 3), "314m");
    EXPECT_TRUE(f.StageChecked(3));
    EXPECT_FALSE(f.StageChecked(6));
    EXPECT_EQ(f.RowText("Mass", 6), "kept"); // an unchecked hover keeps its texts
    EXPECT_EQ(f.RowText("Area", 7), "7cm²");
    EXPECT_EQ(f.RowText("Emissivity", 1), "0.25");
    EXPECT_EQ(f.RowText("Control", 1), "");
    EXPECT_EQ(f.RowText("Mass", 0), "71.2kg");
    EXPECT_EQ(f.StagesShown, 3);
    EXPECT_FALSE(f.Checked("Jettison"));
    EXPECT_EQ(f.Overview, "This mission puts a femto-satellite in a geostationary Earth orbit of "
                          "35,786 km altitude using a mini-launcher.");

    // An unknown name falls back to the Moon mission. The fields still hold GEO, so this also
    // shows that a mission with a hover ticks row 6 again and replaces its kept text.
    LoadDemoMission(f, "anything");
    EXPECT_EQ(f.Text("Preset"), "Moon");
    EXPECT_EQ(f.RowText("Mass", 6), "9.5kg");
    EXPECT_TRUE(f.StageChecked(6));
    EXPECT_EQ(f.RowText("Area", 7), "15cm");
    EXPECT_EQ(f.Text("Heading"), "87.2º");
}

} // namespace
} // namespace tarvo
