// The arrow-key stepping of numeric texts, through the members the windows call.
#include "common/field_stepping.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace tarvo {
namespace {

struct FakeField : TextControl {
    std::string text;
    int writes = 0;
    std::string Text() const override { return text; }
    void SetText(const std::string &t) override {
        text = t;
        ++writes;
    }
};

int32_t HeldKeys = 0;
int32_t Held() { return HeldKeys; }

// How a window's field steps: the member its Up or Down event calls.
enum class Member {
    LatUp, LatDown, LonUp, AltUp, AltDown, HeadingUp, HeadingDown, AngleUp, AngleDown, MassUp,
    ThrustUp, DryDown, ChamberDown, Text
};

bool StepWith(Member m, FakeField &f) {
    switch (m) {
    case Member::LatUp: return IncEditValueRange(f, 1, 90, 0, PercentShare);
    case Member::LatDown: return DecEditValueRange(f, 1, 90, 0, PercentShare);
    case Member::LonUp: return IncEditValueRange(f, 1, 180, 0, PercentShare);
    case Member::AltUp: return IncEditValue(f, 1, PercentShare);
    case Member::AltDown: return DecEditValue(f, 1, PercentShare);
    case Member::HeadingUp: return IncAngle360(f, 1, false);
    case Member::HeadingDown: return DecAngle360(f, 1, false);
    case Member::AngleUp: return IncAngle90(f, 1, false);
    case Member::AngleDown: return DecAngle90(f, 1, false);
    case Member::MassUp: return IncStageValue(f, 1, PercentShare, false);
    case Member::ThrustUp: return IncStageValue(f, 1, PercentPlain, false);
    case Member::DryDown: return DecStageValue(f, 1, PercentShare, false);
    case Member::ChamberDown: return DecEditValue(f, 1, PercentAbove100);
    case Member::Text: break;
    }
    return false;
}

struct StepCase {
    Member member;
    const char *before;
    int32_t keys; // Shift 1, Ctrl 2, Alt 4
    const char *after;
};

const std::vector<StepCase> &Cases() {
    static const std::vector<StepCase> cases = {
        {Member::HeadingUp, "87.2º", 0, "87.3º"},
        {Member::AltUp, "19km", 0, "20km"},
        {Member::LatUp, "28º12'N", 0, "29º12'N"},
        {Member::LatUp, "28.2N", 0, "28.3N"},
        {Member::LatUp, "28.2N", 1, "29.2N"},
        {Member::AltUp, "Mach2", 0, "Mach2"},
        {Member::AltUp, "O", 0, "O"},
        {Member::AltUp, "", 0, "1"},
        {Member::AltDown, "", 0, "0"},
        {Member::HeadingUp, "359.5º", 0, "359.6º"},
        {Member::HeadingUp, "359º", 0, "-360º"},
        {Member::HeadingDown, "-360º", 0, "359º"},
        {Member::AngleUp, "89.9º", 0, "90.0º"},
        {Member::AngleUp, "90.0º", 0, "90.0º"},
        {Member::AngleUp, "90º", 0, "90º"},
        {Member::AngleDown, "-90º", 4, "-90º"},
        {Member::AltUp, "125km", 2, "135km"},
        {Member::AltUp, "1.50t", 1, "1.60t"},
        {Member::AltUp, "1.50t", 7, "1.60t"},
        {Member::AltUp, "-5m", 0, "0m"},
        {Member::MassUp, "100%", 0, "100%"},
        {Member::MassUp, "90.0%", 0, "90.1%"},
        {Member::ThrustUp, "150%", 0, "151%"},
        {Member::DryDown, "0.1%", 0, "0.0%"},
        {Member::DryDown, "0.0%", 0, "0.0%"},
        {Member::ChamberDown, "100%", 0, "100%"},
        {Member::ChamberDown, "150%", 0, "149%"},
        {Member::AltUp, "-", 0, "1"},
        {Member::AltUp, "+", 0, "1"},
        {Member::AltUp, "1,500kg", 0, "1501kg"},
        {Member::AltUp, "1,500.25kg", 0, "1500.26kg"},
        {Member::LatDown, "0.0S", 0, "0.0S"},
        {Member::LatUp, "90.0N", 0, "90.0N"},
        {Member::LonUp, "179.9W", 2, "180.0W"},
        {Member::AltUp, "0.09km", 0, "0.10km"},
    };
    return cases;
}

class FieldSteppingTest : public ::testing::Test {
protected:
    void SetUp() override { ModifierKeysSource = Held; }
    void TearDown() override {
        ModifierKeysSource = nullptr;
        HeldKeys = 0;
    }
    void CheckTable(const std::string &note) {
        for (const StepCase &c : Cases()) {
            FakeField f;
            f.text = c.before;
            HeldKeys = c.keys;
            const bool changed = StepWith(c.member, f);
            const std::string label = note + " \"" + c.before + "\" keys " +
                                      std::to_string(c.keys);
            EXPECT_EQ(f.text, c.after) << label;
            EXPECT_EQ(changed, std::string(c.before) != c.after) << label;
            EXPECT_EQ(f.writes, changed ? 1 : 0) << label; // an unchanged text is not written
        }
    }
};

TEST_F(FieldSteppingTest, TheMembersStepAsTheWindowsUseThem) { CheckTable("C locale"); }

TEST_F(FieldSteppingTest, TheSameUnderALocaleWithADecimalComma) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::string used;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            used = name;
            break;
        }
    if (used.empty()) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with \",\" as decimal point can be set";
    }
    const std::locale before = std::locale::global(std::locale(used));
    CheckTable(used);
    std::locale::global(before);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(FieldSteppingTest, TheTextProcedureTakesItsRangeAndWrapFromTheArguments) {
    struct Case {
        const char *text;
        double step, max, min;
        int16_t percent;
        bool wrap;
        const char *after;
    };
    const Case cases[] = {
        {"10", 5, 12, 0, PercentPlain, false, "12"},
        {"10", 5, 12, 0, PercentPlain, true, "3"},     // [0, 12) wraps past its top
        {"-1", -30, 12, 0, PercentPlain, true, "5"},   // and past its bottom
        {"12", 0, 12, 0, PercentPlain, true, "0"},     // the top itself is outside
        {"5.2.5", 1, 100, 0, PercentPlain, false, "5.3"}, // a later "." moves the point
        {"7", 1, 100, 0, PercentShare, false, "8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StepNumericText(c.text, c.step, c.max, c.min, c.percent, c.wrap), c.after)
            << c.text;
}

TEST_F(FieldSteppingTest, AnglesAndStageValuesAskForTheirResetOnlyWhenChangedAndRefreshed) {
    std::vector<StepReset> asked;
    StepFieldReset = [&](StepReset r) { asked.push_back(r); };
    FakeField f;
    f.text = "90º";
    IncAngle90(f, 1, true); // clamped: unchanged
    DecAngle90(f, 1, false);
    EXPECT_TRUE(asked.empty());
    IncAngle90(f, 1, true);
    IncAngle360(f, 1, true);
    f.text = "5%";
    IncStageValue(f, 1, PercentShare, true);
    DecStageValue(f, 1, PercentShare, false);
    f.text = "Mach2";
    IncStageValue(f, 1, PercentShare, true);
    StepFieldReset = nullptr;
    EXPECT_EQ(asked, (std::vector<StepReset>{StepReset::Angles, StepReset::Angles,
                                             StepReset::Stages}));
}

} // namespace
} // namespace tarvo
