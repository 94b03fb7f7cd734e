/*
 * Checks the choices offered for a stage row: picking an engine or a propellant, moving between
 * the rows shown, and listing the model files. The picker tests run on a folder holding one small
 * engine file, which LoadEngines reads into the global engine list. UpdateEngine then copies that
 * engine's figures into the row's texts and retotals the mass. The row and model tests need none
 * of this and use no fixture.
 */
#include "mission/stage_picker.h"

#include "engine/launch_fields.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class StagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tarvo_picker_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        PropulsionHooks = PropulsionHookTable();
        // Must be set before LoadEngines, which finds its files through it. The hook holds this
        // fixture, so TearDown replaces the table.
        PropulsionHooks.EnginesFolder = [this] { return folder_.string() + "/"; };
        // 18 mm by 70 mm, 12.5 g of propellant in 35 g; 12.025 N s over 1 s.
        std::ofstream(folder_ / "Mini.eng", std::ios::binary)
            << "; a small motor\r\nMINI 18 70 3-5 0.0125 0.0350 Test\r\n   0.050 20.0\r\n"
               "   0.200 15.0\r\n   0.800 10.0\r\n   1.000 4.0\r\n";
        // The thrust points are joined by straight lines starting from zero: 0.5 + 2.625 + 7.5 +
        // 1.4 = 12.025 N s.
        LoadEngines(false, false);
        DefaultPropellants();
        f_ = DefaultMissionFields();
        // Only stages 1 and 2 are checked, and both get plain masses instead of shares, so the
        // total is a simple sum.
        for (int i = 1; i <= 6; ++i)
            f_.SetStageChecked(i, i <= 2);
        f_.SetRowText("Mass", 1, "1kg");
        f_.SetRowText("Mass", 2, "2kg");
    }
    void TearDown() override {
        PropulsionHooks = PropulsionHookTable();
        fs::remove_all(folder_);
        EngineList.clear();
        EngineCount = 0;
    }
    fs::path folder_;
    LaunchFields f_;
};

TEST_F(StagePickerTest, AnEngineFillsItsRowAndRetotalsTheMass) {
    const PickerItems items = StagePickerItems();
    // The engine is listed as "Mini", the spelling of the file name, and not as the "MINI" in its
    // header line.
    EXPECT_EQ(items.engines, std::vector<std::string>{"Mini"});
    EXPECT_EQ(items.propellants, PropellantNames.Items);
    ASSERT_FALSE(items.propellants.empty());

    ASSERT_TRUE(UpdateEngine(f_, 1, "Mini"));
    EXPECT_EQ(f_.RowText("Fuel", 1), "Mini");
    EXPECT_EQ(f_.RowText("Mass", 1), "35g");
    // The dry mass is the loaded mass less the propellant: 35 - 12.5 = 22.5 g.
    EXPECT_EQ(f_.RowText("Dry", 1), "22.5g");
    EXPECT_EQ(f_.RowText("Thrust", 1), "14.19N"); // 1.18 × 12.025 N
    EXPECT_EQ(f_.RowText("Area", 1), "18mm");
    EXPECT_EQ(f_.RowText("Length", 1), "70mm");
    EXPECT_EQ(f_.RowText("Mass", 0), "2.535kg"); // 35 g + 2 kg + the 500 g payload

    // Row 2 names a propellant that is no engine, so its fuel and its 2kg must stay.
    UpdateEngines(f_); // rows naming an engine take it again; the others stay
    EXPECT_EQ(f_.RowText("Fuel", 2), "N2O4/MMH");
    EXPECT_EQ(f_.RowText("Mass", 2), "2kg");
}

TEST_F(StagePickerTest, AnUnknownEngineOrPropellantChangesNothing) {
    // Kept to show that a refused pick leaves no half-written row: the six texts of row 1 and the
    // total must all be as before.
    const LaunchFields before = f_;
    EXPECT_FALSE(UpdateEngine(f_, 1, "mini")); // names are exact
    EXPECT_FALSE(UpdateEngine(f_, 1, "Nothing"));
    EXPECT_FALSE(PickPropellant(f_, 1, "Moonshine"));
    EXPECT_FALSE(UpdateEngine(f_, 7, "Mini")); // the payload takes no engine
    for (const char *field : {"Fuel", "Mass", "Dry", "Thrust", "Area", "Length"})
        EXPECT_EQ(f_.RowText(field, 1), before.RowText(field, 1)) << field;
    EXPECT_EQ(f_.RowText("Mass", 0), before.RowText("Mass", 0));

    // Taken from the list itself, so the name is sure to be known. Row 3 is unchecked and still
    // accepts it.
    const std::string name = PropellantNames.Items.back();
    ASSERT_TRUE(PickPropellant(f_, 3, name));
    EXPECT_EQ(f_.RowText("Fuel", 3), name);
}

TEST(StageRows, FocusKeysSkipTheRowsNotShown) {
    struct Case {
        int16_t index;
        int32_t low, high, shown;
        bool next;
        int16_t expected;
    };
    // Rows above the number shown, up to 5, are skipped, while 0, 6 and 7 stay reachable if low
    // and high allow them. With 2 shown, going on from 2 passes 3, 4 and 5 and lands on 6. Leaving
    // the range at one end comes in at the other, so 6 goes on to 1 when high is 6, but to 7 when
    // high is 7.
    const Case cases[] = {
        {2, 1, 6, 2, true, 6},  // past the stages shown to the hover row
        {6, 1, 6, 2, true, 1},  // round from the hover row
        {0, 0, 7, 2, false, 7}, // the total goes round to the payload
        {6, 1, 6, 2, false, 2}, // up from the hover row to the last stage shown
        {1, 1, 6, 2, false, 6}, {6, 0, 7, 2, true, 7},
        {3, 1, 6, 5, true, 4}, // all five shown with the parameter column
        {1, 1, 6, 0, true, 6}, // no stage shown
    };
    for (const Case &c : cases) {
        const int16_t got = c.next ? NextStage(c.index, c.low, c.high, c.shown)
                                   : PrevStage(c.index, c.low, c.high, c.shown);
        EXPECT_EQ(got, c.expected)
            << c.index << (c.next ? " next" : " prev") << " shown " << c.shown;
    }
}

TEST(StageRows, ModelNamesFromTheFolderAndItsSubfolders) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo_models_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Rovers");
    // An empty subfolder adds no name of its own.
    EXPECT_TRUE(ModelNames(folder.string() + "/").empty());
    // The extension counts in any mixture of capitals, and the text file must be left out.
    for (const fs::path &p : {folder / "Stage1.cob", folder / "Probe.COB",
                              folder / "Rovers" / "Buggy.Cob", folder / "notes.txt"})
        std::ofstream(p) << "x";
    std::vector<std::string> names = ModelNames(folder.string() + "/");
    // A folder listing comes in no fixed order, so the names are sorted before the comparison.
    // They carry neither extension nor subfolder.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Buggy", "Probe", "Stage1"}));
    fs::remove_all(folder);
}

} // namespace
} // namespace tarvo
