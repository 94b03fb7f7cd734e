/*
 * Checks how a drag text becomes a stage's table of coefficients, and how the curves it may name
 * are loaded. LoadDragCurves gathers .cd files, or the built-in Round Nose when there are none,
 * into DragCurveText, and SetDragTable then looks names up there. A constant gives a table of one
 * entry, and so does a name that is not found, with 0.5. SetDragTable also updates the global
 * DragCoefficient.
 */
#include "reset_test_support.h"

#include "engine/drag_curves.h"
#include "state/environment.h"

#include <fstream>

namespace tarvo {
namespace {

class DragCurvesTest : public ResetWorld {
protected:
    // The stream is a temporary, so the file is flushed and closed before the loader reads it.
    // Binary mode keeps "\r\n" exactly as written.
    void WriteCurve(const std::string &name, const std::string &text) {
        std::ofstream(empty_ / (name + ".cd"), std::ios::binary) << text;
    }
    StageRecord Table(const std::string &text, const std::string &name = "Stage 1") {
        // Clears the message of an earlier call, so a check sees only what this text caused.
        SetupError.clear();
        StageRecord stage;
        SetDragTable(stage, text, name);
        return stage;
    }
};

// A negative value is stored as 0, and the error message is built from the stage name; without a
// name there is no message.
TEST_F(DragCurvesTest, ConstantsAndMisses) {
    struct Case {
        const char *text, *name;
        double coefficient;
        const char *message;
    };
    const Case cases[] = {
        {"", "Stage 1", 0.5, ""},
        {"0", "Stage 1", 0, ""},
        {"0.0", "Stage 1", 0.5, ""}, // not exactly "0": looked up as a curve name
        {"1.2", "Stage 1", 1.2, ""},
        {"50m", "Stage 1", 0.05, ""}, // an SI prefix
        {"Unknown", "Stage 1", 0.5, ""},
        {"-1", "Stage 1", 0, "Stage 1 drag coefficient out of range"},
        {"-1", "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const StageRecord s = Table(c.text, c.name);
        EXPECT_EQ(s.DragCount, 1);
        EXPECT_DOUBLE_EQ(s.DragStep, 0.1);
        ASSERT_EQ(s.DragTable.size(), 1u);
        EXPECT_DOUBLE_EQ(s.DragTable[0], c.coefficient);
        EXPECT_DOUBLE_EQ(DragCoefficient, c.coefficient);
        EXPECT_EQ(SetupError, c.message);
    }
}

TEST_F(DragCurvesTest, BuiltInRoundNose) {
    LoadDragCurves();
    // A line holds the name, the step, then the coefficients. Searching backwards from position 0
    // makes this a starts-with test.
    EXPECT_EQ(DragCurveText.rfind("Round Nose,0.1,0.175,0.175,0.178,", 0), 0u);
    // Three values of five characters, two commas and the line end make 19 characters.
    EXPECT_EQ(DragCurveText.substr(DragCurveText.size() - 19), "0.534,0.534,0.534\r\n");
    const StageRecord s = Table("Round Nose");
    EXPECT_EQ(s.DragCount, 40);
    EXPECT_EQ(s.DragTable.size(), 40u);
    EXPECT_DOUBLE_EQ(s.DragStep, 0.1);
    EXPECT_DOUBLE_EQ(s.DragTable[11], 0.521);
    EXPECT_NEAR(DragCoefficient, 0.466675, 1e-12);
    EXPECT_EQ(Table("round nose").DragCount, 1); // exact case
}

TEST_F(DragCurvesTest, CurveFilesAndTheirNames) {
    std::vector<std::string> menu;
    SetupHooks.SetDragCurveMenu = [&](const std::vector<std::string> &names) { menu = names; };
    WriteCurve("Blunt Cone", "0.2,0.9,1.0,1.1\r\n");
    WriteCurve("Cone", "0.5,0.3");
    WriteCurve("Flat", "0,1,2");
    WriteCurve("Odd", "0.1,0.4,x,0.6");
    WriteCurve("Empty", "");
    LoadDragCurves();
    // The empty file gets no menu entry.
    EXPECT_EQ(menu, (std::vector<std::string>{"Blunt Cone", "Cone", "Flat", "Odd"}));
    EXPECT_EQ(notes_.front().text, "Loading drag curves …");
    EXPECT_EQ(notes_.back().text, "");

    // "Cone" is the tail of "Blunt Cone", whose line comes first: only the line that begins
    // with the name counts.
    const StageRecord cone = Table("Cone");
    // The first number is the step, so "0.5,0.3" leaves a single coefficient.
    ASSERT_EQ(cone.DragCount, 1);
    EXPECT_DOUBLE_EQ(cone.DragStep, 0.5);
    EXPECT_DOUBLE_EQ(cone.DragTable[0], 0.3);

    const StageRecord blunt = Table("Blunt Cone");
    EXPECT_EQ(blunt.DragTable, (std::vector<double>{0.9, 1.0, 1.1}));
    EXPECT_DOUBLE_EQ(blunt.DragStep, 0.2);
    // The mean of the table: (0.9 + 1.0 + 1.1) / 3.
    EXPECT_NEAR(DragCoefficient, 1.0, 1e-12);

    EXPECT_EQ(Table("Flat").DragTable, std::vector<double>{0.5}); // step 0
    // An unreadable entry counts as 0 but keeps its place, so the values after it do not shift.
    EXPECT_EQ(Table("Odd").DragTable, (std::vector<double>{0.4, 0, 0.6}));
    EXPECT_EQ(Table("Round Nose").DragTable, std::vector<double>{0.5}); // no built-in now
    EXPECT_EQ(SetupError, "");
}

// A full reset gives each stage, and the global curve, the 40 points of the built-in curve.
TEST_F(DragCurvesTest, TheStageBuildUsesTheCurveOfEachRow) {
    Reset();
    for (const StageRecord &e : StageData) {
        EXPECT_EQ(e.DragCount, 40);
    }
    EXPECT_EQ(DragCurvePoints, 40);
    EXPECT_EQ(DragCurve.size(), 40u);
}

} // namespace
} // namespace tarvo
