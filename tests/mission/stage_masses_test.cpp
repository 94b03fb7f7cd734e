/*
 * Checks how the Mass texts of the stages are kept in step after an edit. Percentages of the
 * checked rows are shares that must add up to 100, so an edit to one is balanced on another; when
 * the checked rows hold plain masses, row 0 is rewritten as their total. The main test runs a
 * table: Fields builds a mission from a Case, each Edit is typed and followed by
 * UpdateStageMasses, and the named rows are compared at the end. The global SetupLoading switches
 * the bookkeeping off, so a test that sets it must clear it again.
 */
#include "mission/stage_masses.h"

#include "engine/launch_fields.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace tarvo {
namespace {

struct Edit {
    int row;
    const char *text; // typed into Mass(row); nullptr: the box of row was clicked
};

// A row not named in masses or fuels keeps its default text, such as the 90.0% and 10.0% of stages
// 1 and 2. The checked set is the state after a click, since an edit without text does not toggle
// the box itself.
struct Case {
    const char *name;
    std::set<int> checked;                // rows 1 to 6
    std::map<int, const char *> masses;   // Mass(row) before
    std::map<int, const char *> fuels;    // Fuel(row)
    std::vector<Edit> edits;              // in order
    std::map<int, const char *> expected; // Mass(row) after the last edit
};

LaunchFields Fields(const Case &c) {
    LaunchFields f = DefaultMissionFields();
    // Sets all six boxes, also to off, so that no default check mark slips into a case.
    for (int i = 1; i <= 6; ++i)
        f.SetStageChecked(i, c.checked.count(i) != 0);
    for (const auto &[row, text] : c.masses)
        f.SetRowText("Mass", row, text);
    for (const auto &[row, text] : c.fuels)
        f.SetRowText("Fuel", row, text);
    return f;
}

TEST(StageMasses, Bookkeeping) {
    // The totals can be followed by hand. With "APCPx3" stage 1 counts three times: 3 × 1000 + 200
    // + 0.5 = 3200.5 kg, shown as 3.2005Mg. The checked hover row gives 1 + 9.5 + 0.5 = 11 kg and
    // replaces the typed "5t". "heavy" counts as nothing, leaving 2kg. Among the shares, 100 -
    // 66.6666666666667 leaves 33.3333333333333, and a share standing alone is forced to 100.0%,
    // whatever was typed.
    const Case cases[] = {
        {"typed share rebalances the next row",
         {1, 2},
         {{1, "90.0%"}, {2, "10.0%"}},
         {},
         {{1, "80%"}},
         {{1, "80%"}, {2, "20.0%"}}},
        // While "80%" is typed, "8" holds no "%": stage 2 stands alone, then is rebalanced.
        {"partly typed share",
         {1, 2},
         {{1, "90.0%"}, {2, "10.0%"}},
         {},
         {{1, "8"}, {1, "80"}},
         {{1, "80"}, {2, "100.0%"}}},
        {"final percent sign",
         {1, 2},
         {{1, "90.0%"}, {2, "10.0%"}},
         {},
         {{1, "8"}, {1, "80"}, {1, "80%"}},
         {{2, "20.0%"}}},
        // The scan from stage 3 goes 4, 5, then 1: stage 1 takes the difference.
        {"checked box joins the shares",
         {1, 2, 3},
         {{1, "90.0%"}, {2, "10.0%"}, {3, "0.1%"}},
         {},
         {{3, nullptr}},
         {{1, "89.9%"}, {2, "10.0%"}, {3, "0.1%"}}},
        {"single share", {1, 6}, {{1, "37%"}}, {}, {{1, "37%"}}, {{1, "100.0%"}}},
        {"single share typed without a point", {2}, {{2, "5%"}}, {}, {{2, "5%"}}, {{2, "100.0%"}}},
        {"shares already whole",
         {1, 2},
         {{1, "25%"}, {2, "75%"}, {0, "1kg"}},
         {},
         {{1, "25%"}},
         {{0, "1kg"}, {1, "25%"}, {2, "75%"}}},
        {"a third",
         {1, 2},
         {{1, "10%"}, {2, "90%"}},
         {},
         {{2, "66.6666666666667%"}},
         {{1, "33.3333333333333%"}, {2, "66.6666666666667%"}}},
        {"unchecked rows are no shares",
         {1},
         {{1, "90.0%"}, {2, "10.0%"}},
         {},
         {{2, "20%"}},
         {{1, "100.0%"}, {2, "20%"}}},
        {"absolute masses total",
         {1, 2},
         {{1, "1000kg"}, {2, "200kg"}, {7, "500g"}},
         {},
         {{1, "1000kg"}},
         {{0, "1.2005Mg"}}},
        {"stacked stages count",
         {1, 2},
         {{1, "1000kg"}, {2, "200kg"}, {7, "500g"}},
         {{1, "APCPx3"}},
         {{2, "200kg"}},
         {{0, "3.2005Mg"}}},
        {"hover counts when checked",
         {1, 6},
         {{1, "1kg"}, {6, "9.5kg"}, {7, "500g"}},
         {},
         {{0, "5t"}},
         {{0, "11kg"}}},
        {"unparsed mass counts nothing",
         {1, 2},
         {{1, "heavy"}, {2, "2kg"}, {7, "0kg"}},
         {},
         {{2, "2kg"}},
         {{0, "2kg"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFields f = Fields(c);
        for (const Edit &e : c.edits) {
            if (e.text)
                f.SetRowText("Mass", e.row, e.text);
            // UpdateStageMasses may change the row it is given, so each edit passes a fresh
            // variable and not the table's own number.
            int16_t row = static_cast<int16_t>(e.row);
            UpdateStageMasses(f, row);
        }
        for (const auto &[row, text] : c.expected)
            EXPECT_EQ(f.RowText("Mass", row), text) << "Mass(" << row << ")";
    }
}

TEST(StageMasses, EditedRowComesBack) {
    LaunchFields f = DefaultMissionFields(); // 90.0 % and 10.0 %, stages 1 and 2
    int16_t row = 0;
    UpdateStageMasses(f, row);
    EXPECT_EQ(row, 1); // the first share stands for the edit of the total
    // An absolute mass takes stage 1 out of the shares. Stage 2 is then the only one left: the row
    // comes back as 2, and its share becomes 100.0%.
    f.SetRowText("Mass", 1, "1t");
    row = 1;
    UpdateStageMasses(f, row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(f.RowText("Mass", 2), "100.0%");
}

TEST(StageMasses, NothingWhileLoading) {
    LaunchFields f = DefaultMissionFields();
    f.SetRowText("Mass", 1, "80%");
    // With the flag off, the 80% in row 1 would turn row 2 into 20.0%. Both that row and the total
    // must keep their default texts.
    SetupLoading = true;
    int16_t row = 1;
    UpdateStageMasses(f, row);
    SetupLoading = false;
    EXPECT_EQ(f.RowText("Mass", 2), "10.0%");
    EXPECT_EQ(f.RowText("Mass", 0), "1476kg");
}

TEST(StageMasses, StageCounts) {
    // The count is the whole number after an "x", so 3.5 gives 3. It never falls below 1: "x0", a
    // name that merely ends in x and an empty text all mean a single stage.
    const std::pair<const char *, int> cases[] = {{"APCP", 1},     {"APCPx3", 3}, {"Xenox", 1},
                                                  {"APCPx3.5", 3}, {"APCPx0", 1}, {"APCPx1", 1},
                                                  {"", 1}};
    for (const auto &[fuel, count] : cases)
        EXPECT_EQ(StageCount(fuel), count) << fuel;
}

} // namespace
} // namespace tarvo
