// The panels' key preview as one table: (key, shift state, test mode) -> kept, or forwarded to
// the main window's map with which shift state; the model windows' rule on the same table.
#include "platform/toolkit/form.h"
#include "startup/startup.h"
#include "ui/main/key_map.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Checks the key rule at three levels: the bare decision of PanelKeyPass against a table for
// panels and model windows, the same decision with a window's own rows put in front, and
// PanelKeyDown, which acts on the decision by calling the main form's handler and clearing the
// key. Shift states are bit masks, so they combine with | and Alt alone can be masked off. The
// last case changes the global main form and TestSwitch, and has to put both back.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kEnter = 13, kEscape = 27, kSpace = 32, kTab = 9, kUp = 38, kPageUp = 33,
              kDelete = 46, kF1 = 112, kF5 = 116, kF12 = 123;

// In both result columns 0 and nullopt differ: 0 is a key forwarded with no shift state, nullopt a
// key that stays in the window.
struct KeyCase {
    int key, shift;
    bool test;
    std::optional<int> panel; // the shift state the main map gets; nullopt: kept
    std::optional<int> model;
};

const std::vector<KeyCase> &Table() {
    // The two columns part only at Ctrl+C, Ctrl+V, Ctrl+Z and Alt+X, which a panel keeps and a
    // model window forwards.
    static const std::vector<KeyCase> t = {
        {kF1, 0, false, 0, 0},
        {kF5, kShift, false, kShift, kShift},
        {kF12, kCtrl | kAlt, false, kCtrl | kAlt, kCtrl | kAlt},
        {kEscape, 0, false, 0, 0},
        {'C', kCtrl, false, std::nullopt, kCtrl},
        {'V', kCtrl, false, std::nullopt, kCtrl},
        {'Z', kCtrl, false, std::nullopt, kCtrl},
        {'X', kAlt, false, std::nullopt, kAlt},
        {'H', 0, false, std::nullopt, std::nullopt},
        {'A', 0, false, std::nullopt, std::nullopt},
        {'A', kShift, false, std::nullopt, std::nullopt},
        {'A', kCtrl, false, kCtrl, kCtrl},
        {'P', kAlt, false, kAlt, kAlt},
        {'5', kShift | kCtrl, false, kShift | kCtrl, kShift | kCtrl},
        {kSpace, 0, false, std::nullopt, std::nullopt},
        {kSpace, kCtrl, false, kCtrl, kCtrl},
        {kTab, kAlt, false, kAlt, kAlt},
        {kEnter, 0, false, std::nullopt, std::nullopt},
        {kEnter, 0, true, 0, 0},
        {kEnter, kShift, false, kShift, kShift},
        {kEnter, kCtrl, false, kCtrl, kCtrl},
        {kUp, 0, false, std::nullopt, std::nullopt},
        {kUp, kCtrl, false, std::nullopt, std::nullopt},
        {kUp, kShift, false, std::nullopt, std::nullopt},
        {kUp, kAlt, false, std::nullopt, std::nullopt},
        {kUp, kAlt | kShift, false, kShift, kShift},
        {kUp, kAlt | kCtrl, true, kCtrl, kCtrl},
        {kPageUp, kAlt | kShift | kCtrl, false, kShift | kCtrl, kShift | kCtrl},
        {kDelete, kShift | kCtrl, false, std::nullopt, std::nullopt},
    };
    return t;
}

// Turns a decision into the form of the table's columns, so one comparison checks both whether the
// key goes on and with which shift state.
std::optional<int> Expected(KeyPass pass, int shift) {
    if (pass == KeyPass::Forward)
        return shift;
    // Alt only opens the way here and is not passed on: Alt+Shift is 5, and 5 & ~4 leaves 1,
    // Shift.
    if (pass == KeyPass::ForwardNoAlt)
        return shift & ~kAlt;
    // Keep and Own both end here, so the table cannot tell them apart; the next case compares
    // KeyPass values directly.
    return std::nullopt;
}

TEST(PanelKeys, TheRuleDecidesEveryRowOfTheTable) {
    for (const KeyCase &c : Table()) {
        const std::string label = "key " + std::to_string(c.key) + " shift " +
                                  std::to_string(c.shift) + (c.test ? " test" : "");
        EXPECT_EQ(Expected(PanelKeyPass(PanelKeys(), c.key, c.shift, c.test), c.shift), c.panel)
            << label;
        EXPECT_EQ(Expected(PanelKeyPass(ModelWindowKeys(), c.key, c.shift, c.test), c.shift),
                  c.model)
            << label;
    }
}

// WithRows puts the given rows ahead of the rule and the first matching row decides.
TEST(PanelKeys, AWindowsOwnRowsComeBeforeTheRule) {
    // Enter alone presses the window's own button; the rest of the rule stays.
    const PanelKeyRule rule = WithRows(
        {{KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own}}, PanelKeys());
    EXPECT_EQ(PanelKeyPass(rule, kEnter, 0, false), KeyPass::Own);
    // TestMode::Any makes the own row win in test mode too, where the plain rule would forward
    // Enter.
    EXPECT_EQ(PanelKeyPass(rule, kEnter, 0, true), KeyPass::Own);
    // The row asks for NoShift, so Shift+Enter falls through to the rule.
    EXPECT_EQ(PanelKeyPass(rule, kEnter, kShift, false), KeyPass::Forward);
    const PanelKeyRule one = WithRows(
        {{KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Keep, kPageUp}}, PanelKeys());
    // The fifth field narrows the row to one key code; Up with the same shift state still gets the
    // rule's answer.
    EXPECT_EQ(PanelKeyPass(one, kPageUp, kAlt | kShift, false), KeyPass::Keep);
    EXPECT_EQ(PanelKeyPass(one, kUp, kAlt | kShift, false), KeyPass::ForwardNoAlt);
}

TEST(PanelKeys, AForwardedKeyReachesTheMainMapAndIsConsumed) {
    test::UiApp();
    Form main(nullptr);
    std::vector<std::pair<int, int>> got;
    main.KeyDown = [&](int &k, int &s) { got.emplace_back(k, s); };
    SetMainForm(&main);
    const bool savedTest = TestSwitch;
    TestSwitch = false;

    int key = kUp, shift = kAlt | kShift;
    EXPECT_EQ(PanelKeyDown(PanelKeys(), key, shift), KeyPass::ForwardNoAlt);
    // PanelKeyDown takes the key by reference, and zero marks it as consumed.
    EXPECT_EQ(key, 0);
    key = 'C', shift = kCtrl;
    EXPECT_EQ(PanelKeyDown(PanelKeys(), key, shift), KeyPass::Keep);
    EXPECT_EQ(key, 'C');
    key = kEnter, shift = 0;
    PanelKeyDown(PanelKeys(), key, shift);
    // With TestSwitch off plain Enter is kept, so the key is unchanged and can be sent again
    // below.
    EXPECT_EQ(key, kEnter);
    TestSwitch = true;
    PanelKeyDown(PanelKeys(), key, shift);
    EXPECT_EQ(key, 0);

    TestSwitch = savedTest;
    // The main form is a local, so the global pointer to it is cleared before it goes.
    SetMainForm(nullptr);
    // Ctrl+C and the first Enter are absent because they were kept; Up arrives with Shift only, 5
    // having become 1.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{kUp, kShift}, {kEnter, 0}}));
}

} // namespace
} // namespace tarvo
