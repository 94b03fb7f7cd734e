// The target list's edits on a small catalogue of two radio stations and two locations: what
// goes in, what is refused, the clipboard text, the moves with the selection, and the reset
// that an edit starts only while the stations are shown at time 0.
#include "mission/target_list.h"

#include "engine/launch_setup.h"
#include "startup/preset_hooks.h"
#include "state/simulation.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo {
namespace {

// Kinds as the fake hook reports them: 7 for the radio stations, 8 for the locations. Mars is
// stored as 1 so that the hook meets a name it knows and must still answer 0, the same answer an
// unknown name gets.
const std::map<std::string, int32_t> Catalogue = {
    {"Kiruna", 7}, {"Wallops", 7}, {"Tenerife", 8}, {"Kourou", 8}, {"Mars", 1}};

// Runs each case on its own empty list and selection, while the program's globals are set in SetUp
// and put back in TearDown, so no case depends on the one before it.
class TargetListTest : public ::testing::Test {
protected:
    void SetUp() override {
        PresetHooks = PresetHookTable{};
        PresetHooks.TargetKind = [](const std::string &name) {
            auto it = Catalogue.find(name);
            // Kiruna gives 7 and Tenerife 8. Mars, the empty string and a misspelt name all give
            // 0, which the list treats as not a target.
            return it == Catalogue.end() || it->second == 1 ? 0 : it->second;
        };
        tools_ = RenderTools;
        // With the display bits off and the time not 0, neither condition for a reset holds, so
        // the other cases can edit freely.
        RenderTools &= ~TargetDisplayBits;
        SimTime = 1; // no reset unless a case asks for one
        RunState = 0;
    }
    void TearDown() override {
        PresetHooks = PresetHookTable{};
        RenderTools = tools_;
        SimTime = 0;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const LaunchTarget &t : f_.Targets)
            n.push_back(t.Text);
        return n;
    }
    // Passing -1 as the kind leaves it to be looked up through the hook. The result is ignored, so
    // a repeated or refused name would silently give fewer rows than names.
    void Fill(std::initializer_list<const char *> names) {
        for (const char *n : names)
            AddTargetItem(f_, sel_, n, -1);
    }
    // Call this after Fill: the flags are sized from the rows present, and a row number past the
    // end would write outside them. The first number given becomes the current row; an empty list
    // means no current row, -1.
    void Select(const std::vector<int> &rows) {
        sel_.selected.assign(f_.Targets.size(), false);
        for (int r : rows)
            sel_.selected[static_cast<size_t>(r)] = true;
        sel_.current = rows.empty() ? -1 : rows.front();
    }

    LaunchFields f_;
    TargetSelection sel_;
    int32_t tools_ = 0;
};

TEST_F(TargetListTest, NamesGoInOnceWithTheirKindAndOthersAreRefused) {
    // The answer is -1 both when a row goes in and when a name is refused; only a name already
    // listed answers with its row. The size check further down tells the first two apart.
    EXPECT_EQ(AddTargetItem(f_, sel_, "Kiruna", -1), -1);
    EXPECT_EQ(AddTargetItem(f_, sel_, "Kiruna", -1), 0); // already row 0
    EXPECT_EQ(AddTargetItem(f_, sel_, "Mars", -1), -1);  // a planet
    EXPECT_EQ(AddTargetItem(f_, sel_, "", -1), -1);
    EXPECT_EQ(AddTargetItem(f_, sel_, "Tenerife", 8), -1);
    // The catalogue has Kourou as 8, yet the call is refused, so a kind passed in is judged as it
    // stands and not replaced by the hook's.
    EXPECT_EQ(AddTargetItem(f_, sel_, "Kourou", 6), -1); // a kind the list does not take
    ASSERT_EQ(f_.Targets.size(), 2u);
    EXPECT_EQ(f_.Targets[0].Data, 7);
    EXPECT_EQ(f_.Targets[1].Data, 8);
    // Tenerife went in last, as row 1, and the refusal of Kourou after it left the index alone.
    EXPECT_EQ(sel_.newIndex, 1);
    EXPECT_EQ(sel_.selected.size(), 2u);

    // Pasting the same station twice adds one row; a planet's name nothing.
    AddTargetNames(f_, sel_, PastedTargetNames("Wallops\r\nWallops\r\nMars\r\n"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kiruna", "Tenerife", "Wallops"}));
}

TEST_F(TargetListTest, CopiedRowsPasteBackAsTheSameRowsInOrder) {
    Fill({"Kiruna", "Tenerife", "Wallops", "Kourou"});
    Select({0, 2, 3});
    const std::string text = CopiedTargetText(f_, sel_);
    EXPECT_EQ(text, "Kiruna\r\nWallops\r\nKourou\r\n");

    // Every pasted name is already listed, so the count stays at four.
    AddTargetNames(f_, sel_, PastedTargetNames(text));
    EXPECT_EQ(f_.Targets.size(), 4u);

    LaunchFields empty;
    TargetSelection none;
    // Into an empty list the same text gives three rows. The text carries names only, so the 8
    // checked for Kourou comes from the hook.
    AddTargetNames(empty, none, PastedTargetNames(text));
    ASSERT_EQ(empty.Targets.size(), 3u);
    EXPECT_EQ(empty.Targets[1].Text, "Wallops");
    EXPECT_EQ(empty.Targets[2].Data, 8);

    // A paste ends at the first empty line, so Wallops is lost here, while the dropped text below
    // skips the empty line and keeps both names.
    EXPECT_EQ(PastedTargetNames("Kiruna\r\n\r\nWallops"), std::vector<std::string>{"Kiruna"});
    EXPECT_EQ(PastedTargetNames("Kiruna\nWallops"),
              (std::vector<std::string>{"Kiruna", "Wallops"}));
    EXPECT_EQ(DroppedTargetNames("Kiruna\r\n\r\nWallops\r\n"),
              (std::vector<std::string>{"Kiruna", "Wallops"}));
    Select({});
    EXPECT_EQ(CopiedTargetText(f_, sel_), "");
}

TEST_F(TargetListTest, MovesTakeTheSelectionWithTheRows) {
    // The expected flags and current row describe the state after the move. With one selected row
    // the current row follows it, as 2 becomes 1 for Wallops. With several it stays: rows 1 and 3
    // move to 0 and 2 but current remains 1. If any selected row is already at the edge, none of
    // them moves.
    struct Case {
        const char *what;
        bool up;
        std::vector<int> selected;
        std::vector<std::string> rows;
        std::vector<bool> after;
        int current;
    };
    const std::vector<std::string> start = {"Kiruna", "Tenerife", "Wallops", "Kourou"};
    const Case cases[] = {
        {"one up", true, {2}, {"Kiruna", "Wallops", "Tenerife", "Kourou"},
         {false, true, false, false}, 1},
        {"row 0 up", true, {0}, start, {true, false, false, false}, 0},
        {"one down", false, {1}, {"Kiruna", "Wallops", "Tenerife", "Kourou"},
         {false, false, true, false}, 2},
        {"last row down", false, {3}, start, {false, false, false, true}, 3},
        {"several up", true, {1, 3}, {"Tenerife", "Kiruna", "Kourou", "Wallops"},
         {true, false, true, false}, 1},
        {"several with row 0 up", true, {0, 2}, start, {true, false, true, false}, 0},
        {"several down", false, {0, 2}, {"Tenerife", "Kiruna", "Kourou", "Wallops"},
         {false, true, false, true}, 0},
        {"several with the last down", false, {1, 3}, start, {false, true, false, true}, 1},
    };
    for (const Case &c : cases) {
        f_ = LaunchFields();
        sel_ = TargetSelection();
        Fill({"Kiruna", "Tenerife", "Wallops", "Kourou"});
        Select(c.selected);
        MoveTargets(f_, sel_, c.up);
        EXPECT_EQ(Names(), c.rows) << c.what;
        EXPECT_EQ(sel_.selected, c.after) << c.what;
        EXPECT_EQ(sel_.current, c.current) << c.what;
    }
    // Kinds travel with their names.
    EXPECT_EQ(f_.Targets[0].Data, 7);
    EXPECT_EQ(f_.Targets[3].Data, 8);
}

TEST_F(TargetListTest, DeleteRemovesTheSelectedRows) {
    Fill({"Kiruna", "Tenerife", "Wallops", "Kourou"});
    Select({1, 3});
    DeleteSelectedTargets(f_, sel_);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kiruna", "Wallops"}));
    // The two remaining rows keep one flag each, both cleared, and the index of the last added row
    // is dropped as well.
    EXPECT_EQ(sel_.selected, (std::vector<bool>{false, false}));
    EXPECT_EQ(sel_.newIndex, -1);
}

TEST_F(TargetListTest, EditsResetOnlyWithStationsShownAtTimeZero) {
    SimTime = 0;
    MissionFields = DefaultMissionFields();
    TargetSelection sel;
    // One blank row serves as a marker: a reset rewrites this list, so a size still at 1 means
    // that none took place.
    Launch.Targets.assign(1, LaunchTarget());
    AddTargetNames(MissionFields, sel, {"Kiruna"});
    EXPECT_EQ(Launch.Targets.size(), 1u) << "stations hidden: no reset";

    RenderTools |= 0x20000;
    SimTime = 5;
    AddTargetNames(MissionFields, sel, {"Wallops"});
    EXPECT_EQ(Launch.Targets.size(), 1u) << "in flight: no reset";

    SimTime = 0;
    AddTargetNames(MissionFields, sel, {"Tenerife"});
    // Row 0 of this list is not a target, so three stored rows make a size of 4 and Tenerife, row
    // 2 of the edited list, stands at index 3.
    ASSERT_EQ(Launch.Targets.size(), 4u) << "the reset stored the three rows";
    EXPECT_EQ(Launch.Targets[3].Text, "Tenerife");
    MissionFields = LaunchFields();
}

TEST_F(TargetListTest, ShowingAndHidingTheListGivesTheDisplayBitsBack) {
    for (int32_t start : {0, 0x10000, 0x20000, 0x30000}) {
        // The 0x1 is a bit outside the display pair that has to survive. The function returns a
        // mask to be XORed in, and the remembered value must be the same variable for showing and
        // for hiding.
        int32_t tools = start | 0x1, remembered = 0;
        tools ^= TargetDisplayToggle(true, tools, remembered);
        EXPECT_NE(tools & TargetDisplayBits, 0) << std::hex << start;
        tools ^= TargetDisplayToggle(false, tools, remembered);
        EXPECT_EQ(tools, start | 0x1) << std::hex << start;
    }
    // The user switched the stations off while the list was shown: only locations go.
    int32_t tools = 0, remembered = 0;
    tools ^= TargetDisplayToggle(true, tools, remembered);
    tools &= ~0x20000;
    // The mask must leave out 0x20000: that bit is already off, and XORing it in would switch the
    // stations back on.
    EXPECT_EQ(TargetDisplayToggle(false, tools, remembered), 0x10000);
}

} // namespace
} // namespace tarvo
