/*
 * Checks how propellant rows are looked up, listed, edited, moved, loaded and saved. The table is
 * one text, PropellantTable, with a row per line and fields between bars, and PropellantNames is
 * the selection list built from it. Lookup reads the text itself, so it can find rows that the
 * list does not show. The editing functions take a list and a table as arguments and must keep the
 * two in step, which the tests check by comparing both after a change. A lookup on an empty table
 * brings in the built-in rows.
 */
#include "propulsion/propellant_table.h"

#include "common/files.h"
#include "propulsion/propulsion_hooks.h"
#include "tests/common/mutations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class PropellantTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty table makes the next lookup load the built-in rows, so rows left by an earlier
        // test would change the outcome.
        PropellantTable.clear();
        PropellantNames = PropellantList();
        folder_ = fs::temp_directory_path() / ("tarvo_prop_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        PropulsionHooks = PropulsionHookTable();
        PropulsionHooks.PropellantsFolder = [this] { return folder_.string() + "/"; };
        PropulsionHooks.PropellantSelected = [this](const std::string &n) { selected_ = n; };
    }
    void TearDown() override {
        // The hooks capture this fixture and must not outlive it.
        PropulsionHooks = PropulsionHookTable();
        fs::remove_all(folder_);
    }
    // A list standing on the given name, as the editor leaves it after a selection.
    static PropellantList ListOn(std::vector<std::string> items, int32_t index) {
        // An index of -1 stands for no selection and gives an empty text; any other index must lie
        // within the items.
        PropellantList list;
        list.Items = std::move(items);
        list.ListIndex = index;
        list.Text = index >= 0 ? list.Items[index] : "";
        return list;
    }
    fs::path folder_;
    std::string selected_;
};

TEST_F(PropellantTableTest, LookupOnAnEmptyTableUsesTheBuiltInRows) {
    PropellantRecord r;
    ASSERT_TRUE(GetPropellant(r, "LO2/LH2"));
    EXPECT_DOUBLE_EQ(r.VacuumIsp, 468.0);
    EXPECT_DOUBLE_EQ(r.SeaLevelIsp, 461.3);
    EXPECT_DOUBLE_EQ(r.Cost, 0.58);
    // The density is converted to kg/m³, hence the tolerance.
    EXPECT_NEAR(r.Density, 267, 1e-9);
    // The table holds a percentage and the record a factor: 3% becomes 1.03.
    EXPECT_DOUBLE_EQ(r.VolumeFactor, 1.03);
    EXPECT_EQ(r.CurveName, "Linear");
    EXPECT_EQ(r.Name, "LO2/LH2");
    // Filling the list selected its last item.
    EXPECT_EQ(PropellantNames.Items.size(), 22u);
    EXPECT_EQ(PropellantNames.Text, "Powder");
    EXPECT_EQ(selected_, "Powder");

    PropellantRecord apcp;
    ASSERT_TRUE(GetPropellant(apcp, "APCP"));
    EXPECT_EQ(apcp.CurveName, "Finocyl 5-Star");
    EXPECT_DOUBLE_EQ(apcp.VolumeFactor, 1.05);
    EXPECT_NEAR(apcp.Density, 1900, 1e-9);
}

TEST_F(PropellantTableTest, OnlyTheNameFieldFindsARowAndAMissLeavesTheRecord) {
    PropellantRecord r;
    r.Name = "untouched";
    EXPECT_FALSE(GetPropellant(r, "RP-1")); // a component of three rows, not a name
    // Names compare with case.
    EXPECT_FALSE(GetPropellant(r, "lo2/lh2"));
    EXPECT_EQ(r.Name, "untouched");
}

TEST_F(PropellantTableTest, FieldsAfterSixComponentsAndEnglishUnits) {
    // The fields behind the components are found whatever the number of components, six here and
    // one in other tests. The units are converted as well: 62.4 lb/ft³ * 16.0185 is about 999.55
    // kg/m³, and 1 $/lb is 2.2046 $/kg.
    PropellantTable = "|Six|10%|A|10%|B|10%|C|10%|D|10%|E|50%|F||10atm||2:1|300K|62.4lb/ft³|1$/"
                      "lb|Liquid|Regressive|0|10%|300s|280s\r\n";
    PropellantRecord r;
    ASSERT_TRUE(GetPropellant(r, "Six"));
    EXPECT_NEAR(r.Density, 999.55, 0.01);
    EXPECT_NEAR(r.Cost, 2.2046, 1e-4);
    EXPECT_EQ(r.CurveName, "Regressive");
    EXPECT_DOUBLE_EQ(r.VolumeFactor, 1.1);
    EXPECT_DOUBLE_EQ(r.VacuumIsp, 300);
    EXPECT_DOUBLE_EQ(r.SeaLevelIsp, 280);
}

TEST_F(PropellantTableTest, AnEmptyRowEndsTheListButNotTheLookup) {
    PropellantTable = "|A|1%|x||1atm||1:1|1K|1g/cm³|1$/kg|Solid|Linear|0|0%|1s|1s\r\n\r\n"
                      "|B|1%|x||1atm||1:1|1K|2g/cm³|1$/kg|Solid|Linear|0|0%|2s|2s\n";
    FillPropellantList();
    // The list stops at the empty row, so B can be looked up but not selected.
    EXPECT_EQ(PropellantNames.Items, std::vector<std::string>{"A"});
    PropellantRecord r;
    ASSERT_TRUE(GetPropellant(r, "B")); // the LF-only row is found too
    EXPECT_DOUBLE_EQ(r.SeaLevelIsp, 2);
}

// Damaged lists: a row without a name is no propellant, an empty name finds nothing, and a short
// row gives its name with the missing fields as 0.
TEST_F(PropellantTableTest, RowsWithoutANameAreNotFound) {
    // None of these tables is empty, so the built-in rows do not come in and the lookup runs on
    // the damaged text.
    const char *const tables[] = {";", "|a\n.", "|a\r\n\r\n", "||x|y\r\n", "\r\n", "|"};
    for (const char *table : tables) {
        PropellantTable = table;
        FillPropellantList();
        PropellantRecord r;
        r.Name = "untouched";
        EXPECT_FALSE(GetPropellant(r, "")) << table;
        EXPECT_EQ(r.Name, "untouched") << table;
    }
    PropellantTable = "|a\n.";
    PropellantRecord r;
    ASSERT_TRUE(GetPropellant(r, "a"));
    EXPECT_EQ(r.Name, "a");
    EXPECT_EQ(r.CurveName, "");
    // A missing percentage counts as 0, which makes the factor 1 and not 0.
    EXPECT_DOUBLE_EQ(r.VolumeFactor, 1);
    // A line without a leading bar has no name field, so its text is not taken for a name.
    EXPECT_FALSE(GetPropellant(r, "."));
}

// Hand-edited lists: rows without a name are left out of the list, and the last named row is
// the one selected.
TEST_F(PropellantTableTest, TheListHoldsOnlyNamedRows) {
    struct Case {
        const char *table;
        std::vector<std::string> items;
    } cases[] = {
        {"|A|1\r\n||x\r\n;comment\r\n|B|2\r\n|\r\n", {"A", "B"}},
        {"||x\r\n.\r\n", {}},
        {"|A|1\r\n\r\n|B|2\r\n", {"A"}},
        {"note\n|A|1\n|B", {"A", "B"}},
    };
    for (const Case &c : cases) {
        PropellantTable = c.table;
        // Cleared so that a name from the case before cannot pass for this one.
        selected_.clear();
        FillPropellantList();
        EXPECT_EQ(PropellantNames.Items, c.items) << c.table;
        const std::string last = c.items.empty() ? "" : c.items.back();
        EXPECT_EQ(PropellantNames.Text, last) << c.table;
        EXPECT_EQ(selected_, last) << c.table;
        // With no named row the index is -1.
        EXPECT_EQ(PropellantNames.ListIndex, static_cast<int32_t>(c.items.size()) - 1);
    }
}

TEST_F(PropellantTableTest, StoreReplacesAppendsAndDeletes) {
    std::string table = "|A|r1\r\n|B|r2\r\n|C|r3\r\n";
    // The selection stands on B, the row to be replaced.
    PropellantList list = ListOn({"A", "B", "C"}, 1);
    StorePropellantRow(list, table, "|B|new\r\n");
    EXPECT_EQ(table, "|A|r1\r\n|B|new\r\n|C|r3\r\n");
    EXPECT_EQ(list.Items.size(), 3u);

    // The index still points at B. The text decides which row is meant, so B stays and D is
    // appended and selected.
    list.Text = "D"; // typed a new name
    StorePropellantRow(list, table, "|D|r4\r\n");
    EXPECT_EQ(table, "|A|r1\r\n|B|new\r\n|C|r3\r\n|D|r4\r\n");
    EXPECT_EQ(list.Items.back(), "D");
    EXPECT_EQ(list.ListIndex, 3);

    // An empty row text means delete. Index 3 no longer exists afterwards, so the selection falls
    // back to 2.
    StorePropellantRow(list, table, ""); // delete the last: the new last is selected
    EXPECT_EQ(table, "|A|r1\r\n|B|new\r\n|C|r3\r\n");
    EXPECT_EQ(list.ListIndex, 2);
    EXPECT_EQ(list.Text, "C");

    list.Select(0);
    StorePropellantRow(list, table, ""); // delete the first: the next one takes its index
    EXPECT_EQ(table, "|B|new\r\n|C|r3\r\n");
    EXPECT_EQ(list.Text, "B");
}

TEST_F(PropellantTableTest, DeletingTheOnlyRowEmptiesTableAndListThenBuiltInsReturn) {
    std::string table = "|A|r1\r\n";
    PropellantList list = ListOn({"A"}, 0);
    StorePropellantRow(list, table, "");
    EXPECT_EQ(table, "");
    EXPECT_TRUE(list.Items.empty());
    EXPECT_EQ(list.ListIndex, -1);

    // Deleting the last propellant does not leave the program without any: the lookup meets an
    // empty table and loads the built-in rows.
    PropellantTable = table;
    PropellantRecord r;
    EXPECT_TRUE(GetPropellant(r, "KNSU"));
}

TEST_F(PropellantTableTest, AppendingAfterARowWithoutLineEndKeepsBothRows) {
    std::string table = "|A|r1"; // hand-edited file without a final line end
    PropellantList list = ListOn({"A"}, 0);
    list.Text = "B";
    // The missing line end is added before the new row. Without it the text would read as one row,
    // |A|r1|B|r2, and B could not be found.
    StorePropellantRow(list, table, "|B|r2\r\n");
    EXPECT_EQ(table, "|A|r1\r\n|B|r2\r\n");
    PropellantTable = table;
    PropellantRecord r;
    EXPECT_TRUE(GetPropellant(r, "A"));
    EXPECT_TRUE(GetPropellant(r, "B"));
}

TEST_F(PropellantTableTest, DeletingANameThatHasNoRowChangesNothing) {
    std::string table = "|A|r1\r\n";
    PropellantList list = ListOn({"A"}, 0);
    // The index still stands on A while the text names no row. Deleting by index would remove A
    // here.
    list.Text = "Z";
    StorePropellantRow(list, table, "");
    EXPECT_EQ(table, "|A|r1\r\n");
    EXPECT_EQ(list.Items, std::vector<std::string>{"A"});
}

TEST_F(PropellantTableTest, MoveSwapsRowsAndItemsAndStopsAtTheEnds) {
    struct Case {
        std::string table;
        int32_t index;
        bool up;
        std::string expected;
        int32_t expectedIndex;
    };
    // A row without a line end is not swapped in either direction, since put in front of another
    // row it would run into it, as in |C|3|B|2. Table and index then stay as they are.
    const std::vector<Case> cases = {
        {"|A|1\r\n|B|2\r\n|C|3\r\n", 1, true, "|B|2\r\n|A|1\r\n|C|3\r\n", 0},
        {"|A|1\r\n|B|2\r\n|C|3\r\n", 1, false, "|A|1\r\n|C|3\r\n|B|2\r\n", 2},
        {"|A|1\r\n|B|2\r\n|C|3\r\n", 0, true, "|A|1\r\n|B|2\r\n|C|3\r\n", 0},  // first up
        {"|A|1\r\n|B|2\r\n|C|3\r\n", 2, false, "|A|1\r\n|B|2\r\n|C|3\r\n", 2}, // last down
        {"|A|1\r\n|B|2\r\n|C|3", 2, true, "|A|1\r\n|B|2\r\n|C|3", 2},          // no line end
        {"|A|1\r\n|B|2\r\n|C|3", 1, false, "|A|1\r\n|B|2\r\n|C|3", 1},         // next has none
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table + (c.up ? " up " : " down ") + std::to_string(c.index));
        std::string table = c.table;
        PropellantList list = ListOn({"A", "B", "C"}, c.index);
        const std::string name = list.Text;
        MovePropellantRow(list, table, c.up);
        EXPECT_EQ(table, c.expected);
        EXPECT_EQ(list.ListIndex, c.expectedIndex);
        // The selection follows the moved propellant to its new index.
        EXPECT_EQ(list.Text, name);
        EXPECT_EQ(list.Items[c.expectedIndex], name);
    }
}

// Rows without a name between two listed rows stay in place: the list, filled anew, reads as
// the list the move left.
TEST_F(PropellantTableTest, MoveStepsOverRowsWithoutAName) {
    struct Case {
        std::string table;
        int32_t index;
        bool up;
        std::string expected;
    };
    // In the first two cases B trades places with the nearest named row, and the lines between
    // keep their position. In the third and fourth only an unnamed row lies beyond A or C, which
    // counts as the end of the list.
    const std::vector<Case> cases = {
        {"|A|1\r\n;x\r\n|B|2\r\n||y\r\n|C|3\r\n", 1, true,
         "|B|2\r\n;x\r\n|A|1\r\n||y\r\n|C|3\r\n"},
        {"|A|1\r\n;x\r\n|B|2\r\n||y\r\n|C|3\r\n", 1, false,
         "|A|1\r\n;x\r\n|C|3\r\n||y\r\n|B|2\r\n"},
        {";x\r\n|A|1\r\n|B|2\r\n|C|3\r\n", 0, true, ";x\r\n|A|1\r\n|B|2\r\n|C|3\r\n"},
        {"|A|1\r\n|B|2\r\n|C|3\r\n;x\r\n", 2, false, "|A|1\r\n|B|2\r\n|C|3\r\n;x\r\n"},
        {"|A|1\r\n|B|2\r\n;x\r\n|C|3", 1, false, "|A|1\r\n|B|2\r\n;x\r\n|C|3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table + (c.up ? " up " : " down ") + std::to_string(c.index));
        std::string table = c.table;
        PropellantTable = table;
        FillPropellantList();
        ASSERT_EQ(PropellantNames.Items, (std::vector<std::string>{"A", "B", "C"}));
        PropellantList list = ListOn(PropellantNames.Items, c.index);
        MovePropellantRow(list, table, c.up);
        EXPECT_EQ(table, c.expected);
        PropellantTable = table;
        // Filling the list from the moved text must give the same order as the move left in the
        // list, or the selection would point at another row after the next load.
        FillPropellantList();
        EXPECT_EQ(PropellantNames.Items, list.Items);
    }
}

TEST_F(PropellantTableTest, LoadFallsBackToBuiltInAndSaveWritesOnlyChanges) {
    LoadPropellants(false);
    EXPECT_EQ(PropellantTable, BuiltInPropellants());

    const fs::path file = folder_ / "Propellants.lst";
    // With no file yet, the table is written even though it equals the built-in one.
    SavePropellants();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadAllText(file.string()), BuiltInPropellants());
    // The "³" is one byte in the file.
    EXPECT_EQ(fs::file_size(file) + 22, BuiltInPropellants().size());

    // The time is set back an hour so that a rewrite would show even where file times are coarse.
    const auto stamp = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, stamp);
    SavePropellants();
    EXPECT_EQ(fs::last_write_time(file), stamp);

    // The density unit is written with a plain 3 here, and the row is still listed.
    std::ofstream(file, std::ios::binary)
        << "|Mine|1%|x||1atm||1:1|1K|1g/cm3|1$/kg|Solid|Linear|0|0%|9s|8s\r\n";
    LoadPropellants(false);
    EXPECT_EQ(PropellantNames.Items, std::vector<std::string>{"Mine"});
}

// Damaged copies of the shipped list: every listed name and the empty one are looked up
// without reading past a row.
TEST_F(PropellantTableTest, DamagedListsAreReadWithinTheirRows) {
    const std::string good =
        ReadAllText(std::string(TARVO_SOURCE_DIR) + "/data/Propellants/Propellants.lst");
    // Whatever the damage, list and lookup have to agree on what a name is: a listed name is not
    // empty and can be found.
    for (const std::string &bad : testing::Mutations(good, 300)) {
        PropellantTable = bad;
        FillPropellantList();
        PropellantRecord r;
        for (const std::string &name : PropellantNames.Items) {
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(GetPropellant(r, name)) << name;
        }
        EXPECT_FALSE(GetPropellant(r, ""));
    }
}

// The shipped file and the built-in text have to be changed together, as a difference in a single
// character fails here.
TEST(ShippedPropellantList, HoldsTheBuiltInTable) {
    EXPECT_EQ(ReadAllText(std::string(TARVO_SOURCE_DIR) + "/data/Propellants/Propellants.lst"),
              BuiltInPropellants());
}

} // namespace
} // namespace tarvo
