/*
 * Checks the notepad calculator: which line it evaluates, where the result goes, how variables are
 * defined, deleted and saved, and how numbers are written. The fixture tests work on the one
 * global NotepadCalc, so it is cleared before and after each of them. Computed values are compared
 * with muParser called directly, and number texts with a Python version of the same rule, so these
 * expectations do not rest on the calculator alone. The variables file test also goes through the
 * global start-up hooks and DataFolder, which have to be set before SaveVariables and
 * LoadVariables run.
 */
#include "tools/notepad_calc.h"

#include "common/files.h"
#include "startup/preset_hooks.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "tests/computation/library_link.h"

#include <gtest/gtest.h>
#include <muParser.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace tarvo {
namespace {

// muParser itself, with its own functions, on the same expression and variables.
double MuValue(const std::string &expression, std::map<std::string, double> variables = {}) {
    mu::Parser parser;
    // DefineVar keeps the pointer, not the number, so the loop must bind to the map's own
    // elements. They live until Eval returns, because the map is a by-value parameter.
    for (auto &[name, value] : variables)
        parser.DefineVar(name, &value);
    parser.SetExpr(expression);
    return parser.Eval();
}

// Yields muParser's own message, so the expected error texts follow the linked muParser's wording.
// An empty string means that the expression evaluated.
std::string MuError(const std::string &expression) {
    mu::Parser parser;
    try {
        parser.SetExpr(expression);
        parser.Eval();
    } catch (const mu::ParserError &e) {
        return e.GetMsg();
    }
    return "";
}

class CalcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::LinkComputationLibrary(); }
    void SetUp() override { NotepadCalc.Clear(); }
    void TearDown() override { NotepadCalc.Clear(); }

    static void Define(const std::string &text) {
        // The copy keeps the caller's text unchanged whatever the calculator does with its
        // argument.
        std::string t = text;
        NotepadCalc.DefineVar(t, false);
    }
    static std::string Eval(const std::string &text, int32_t *error = nullptr) {
        std::string t = text;
        int32_t e = 0;
        std::string r = NotepadCalc.Eval(t, e);
        if (error)
            *error = e;
        return r;
    }
};

// The text after the edit, with "|" at the caret or "[" "]" around the selection.
std::string Apply(const std::string &text, const NotepadEdit &edit) {
    // A refused edit returns the text without a caret mark, which is how the table rows that
    // evaluate nothing are written.
    if (!edit.apply)
        return text;
    std::string t = text;
    t.insert(size_t(edit.insertAt), edit.text);
    if (edit.selLength == 0)
        return t.insert(size_t(edit.selStart), "|");
    // Selection offsets count in the text after the insertion. The closing bracket goes in first,
    // because a "[" placed earlier in the text would shift the selection's end by one.
    t.insert(size_t(edit.selStart + edit.selLength), "]");
    return t.insert(size_t(edit.selStart), "[");
}

TEST_F(CalcTest, EvaluatesTheCaretLineAndWritesTheResultBelow) {
    const std::string divide = "Error - Divide by zero";
    struct Case {
        std::string text;
        int32_t caret;
        std::string after;
        bool evaluated;
    };
    // For "1+2+3" the inserted text is CR LF, 6, CR LF at offset 5, and the caret lands at 5 + 2 +
    // 1 = 8, right after the 6. With several pieces only the last one gives the result:
    // "2<=3;2>=3" shows 0.
    const Case cases[] = {
        {"x=2;y=3;x*y", 11, "x=2;y=3;x*y\r\n6|\r\n", true},
        // The whole line, wherever the caret; a following line gets the result above it.
        {"1+2+3", 2, "1+2+3\r\n6|\r\n", true},
        {"1+2+3\r\nnext", 1, "1+2+3\r\n6|\r\nnext", true},
        {"a\r\n2*4\r\n", 6, "a\r\n2*4\r\n8|\r\n", true},
        // A caret at the line start, or on an empty line, evaluates nothing.
        {"1+2\r\n3", 5, "1+2\r\n3", false},
        {"1+2\r\n\r\n", 5, "1+2\r\n\r\n", false},
        {"", 0, "", false},
        // A definition alone leaves an empty line with the caret on it.
        {"r=5", 3, "r=5\r\n|\r\n", true},
        {"r=5\r\nr*2", 3, "r=5\r\n|\r\nr*2", true},
        // The empty last piece is evaluated: an error line, selected.
        {"1/0", 3, "1/0\r\n[" + divide + "]\r\n", true},
        {"a==a", 4, "a==a\r\n1|\r\n", true},
        {"2<=3;2>=3", 9, "2<=3;2>=3\r\n0|\r\n", true},
    };
    // The "a==a" row needs this variable. Variables stay defined from one row to the next, so the
    // list after the loop holds all of them in the order of definition, with r once although two
    // rows define it.
    Define("a=1");
    for (const Case &c : cases) {
        // Starts the flag at the opposite of the expected value, so a call that left it alone
        // would fail the check below.
        NotepadCalc.Evaluated = !c.evaluated;
        const NotepadEdit edit = NotepadCalc.Evaluate(c.text, c.caret);
        EXPECT_EQ(Apply(c.text, edit), c.after) << c.text;
        EXPECT_EQ(NotepadCalc.Evaluated, c.evaluated) << c.text;
    }
    EXPECT_EQ(NotepadCalc.VarList(), "a=1\r\nx=2\r\ny=3\r\nr=5\r\n");
}

TEST_F(CalcTest, DefinitionsAndComparisons) {
    // "x=3;" defines x, then evaluates the empty piece.
    std::string text = "x=3;";
    NotepadEdit edit = NotepadCalc.Evaluate(text, 4);
    ASSERT_GT(edit.selLength, 0);
    // Skips the leading CR LF and compares the eight characters of the error prefix; the rest is
    // the evaluator's wording.
    EXPECT_EQ(edit.text.substr(2, 8), "Error - ");
    EXPECT_EQ(Eval("x"), "3");
    // Comparisons define nothing: "x<=3" as the last piece is evaluated, before ";" ignored.
    text = "x<=3";
    edit = NotepadCalc.Evaluate(text, 4);
    EXPECT_EQ(edit.text, "\r\n1\r\n");
    // x is still 3, so the last piece gives 1. Neither a nor b is defined here, yet no error
    // appears, because the comparisons before it are passed over.
    text = "x>=4;a!=b;x==3";
    edit = NotepadCalc.Evaluate(text, 1);
    EXPECT_EQ(edit.text, "\r\n1\r\n");
    EXPECT_EQ(NotepadCalc.VarCount, 1);
    for (const char *piece : {"x<=3", "x>=3", "a!=b", "a==b", "=5", "plain", ""})
        EXPECT_FALSE(IsDefinition(piece)) << piece;
    // A single "=" after a name is enough: the value may be empty, which is the form that deletes,
    // or may itself hold a comparison.
    for (const char *piece : {"x=3", "x=", "x=a==b", "x y=1"})
        EXPECT_TRUE(IsDefinition(piece)) << piece;
    // A name the evaluator refuses still takes an entry.
    Define("x y=4");
    EXPECT_EQ(NotepadCalc.VarList(), "x=3\r\nx y=4\r\n");
}

TEST_F(CalcTest, ValuesAgreeWithMuParser) {
    const char *expressions[] = {"2+3",     "0.1+0.2", "sin(0.5)*sqrt(2)", "2^10/3",
                                 "-7.25*4", "1e-5*3",  "(1+2)*(3-4.5)/7"};
    for (const char *e : expressions) {
        // Each pass redefines the same name, so v stays in entry 0 of the table.
        Define(std::string("v=") + e);
        EXPECT_EQ(NotepadCalc.VarTable[0].Value, MuValue(e)) << e;
        EXPECT_EQ(Eval(e), CalcNumberText(MuValue(e))) << e;
    }
    Define("p=2");
    Define("q=p*3.5");
    // q is 2 * 3.5 = 7, so both sides work out 2 * 7 - 1 = 13.
    EXPECT_EQ(Eval("p*q-1"), CalcNumberText(MuValue("p*q-1", {{"p", 2}, {"q", 7}})));
    EXPECT_EQ(Eval("0.1+0.2"), "0.3");
}

TEST_F(CalcTest, ErrorTexts) {
    struct Case {
        std::string expression, text;
    };
    // 10^400 lies beyond the largest double, about 1.8e308, and either sign gives the same
    // overflow text. Division by zero has a text of its own.
    const Case cases[] = {
        {"1/0", "Error - Divide by zero"},
        {"10^400", "Error - Overflow"},
        {"-10^400", "Error - Overflow"},
        {"sqrt(-1)", "Error - Not a number"},
        {"undefinedName*2", "Error - " + MuError("undefinedName*2")},
    };
    for (const Case &c : cases) {
        int32_t error = 0;
        EXPECT_EQ(Eval(c.expression, &error), c.text) << c.expression;
        EXPECT_EQ(error, -1) << c.expression;
    }
    int32_t error = -1;
    EXPECT_EQ(Eval("1+1", &error), "2");
    EXPECT_EQ(error, 0);
}

TEST_F(CalcTest, DeletedNamesAreUnknownAndTheOthersKeepTheirValues) {
    Define("a=1");
    Define("b=2");
    Define("c=3");
    std::string text = "b=";
    // An assignment with nothing after the "=" removes an existing name, and c moves up from entry
    // 2 to entry 1.
    NotepadCalc.Evaluate(text, 2);
    EXPECT_EQ(Eval("a"), "1");
    EXPECT_EQ(Eval("c"), "3");
    EXPECT_EQ(Eval("b"), "Error - " + MuError("b"));
    EXPECT_EQ(NotepadCalc.VarList(), "a=1\r\nc=3\r\n");
    // c is still bound to its own cell after the move.
    Define("c=9");
    EXPECT_EQ(Eval("a+c"), "10");
    // Deleting an unknown name defines it as 0; out of range deletes the last.
    Define("z=");
    EXPECT_EQ(NotepadCalc.VarList(), "a=1\r\nc=9\r\nz=0\r\n");
    NotepadCalc.DeleteVar(7);
    EXPECT_EQ(NotepadCalc.VarList(), "a=1\r\nc=9\r\n");
    NotepadCalc.Clear();
    EXPECT_EQ(NotepadCalc.VarList(), "No variables defined\r\n");
    // Deleting from an empty table must not take the count below zero.
    NotepadCalc.DeleteVar(0);
    EXPECT_EQ(NotepadCalc.VarCount, 0);
}

TEST_F(CalcTest, TheHundredthVariableIsTheLast) {
    // The names run from v0 to v100. v99 is the hundredth and fits; v100 is turned away, so
    // evaluating it gives an error.
    for (int i = 0; i < 101; ++i)
        Define("v" + std::to_string(i) + "=" + std::to_string(i));
    EXPECT_EQ(NotepadCalc.VarCount, 100);
    EXPECT_EQ(Eval("v99"), "99");
    EXPECT_EQ(Eval("v100").substr(0, 8), "Error - ");
}

// The shown list keeps 15 digits; the file keeps every bit, and reads back through the
// start-up loader.
TEST_F(CalcTest, VariablesFileKeepsTheExactValues) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tarvo-notepad-XXXXXX";
    const std::string folder = std::string(mkdtemp(pattern)) + "/";
    const std::string savedData = DataFolder;
    DataFolder = folder;
    // These hooks join the start-up code to the calculator: definitions come in through the first,
    // and the text to save goes out through the second.
    PresetHooks.DefineVariable = [](const std::string &piece) { Define(piece); };
    PresetHooks.VariableList = [] { return NotepadCalc.VarFileText(); };

    Define("s=0.1+0.2");
    Define("t=_pi/180");
    Define("u=-6.67428e-11/3");
    Define("w=10^15+0.5");
    Define("big=-10^400");
    Define("nan=sqrt(-1)");
    EXPECT_EQ(NotepadCalc.VarList().substr(0, 6), "s=0.3\r");
    // The compiler works these out in the same double arithmetic, so the exact comparison below
    // fails if one bit is lost. 1e15 + 0.5 needs 17 significant digits; with 15 the half would be
    // gone.
    const double values[] = {0.1 + 0.2, M_PI / 180, -6.67428e-11 / 3, 1e15 + 0.5, -HUGE_VAL};
    SaveVariables();
    // Emptying the table between saving and loading means the values can come only from the file.
    NotepadCalc.Clear();
    LoadVariables();
    ASSERT_EQ(NotepadCalc.VarCount, 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NotepadCalc.VarTable[size_t(i)].Value, values[i]) << i;
    // NaN is unequal even to itself, so it is left out of the loop above and tested with isnan.
    EXPECT_TRUE(std::isnan(NotepadCalc.VarTable[5].Value));

    NotepadCalc.Clear();
    SaveVariables();
    EXPECT_EQ(ReadAllText(folder + "Variables.lst"), "No variables defined\r\n");
    PresetHooks.DefineVariable = {};
    PresetHooks.VariableList = {};
    DataFolder = savedData;
    std::filesystem::remove_all(folder);
}

TEST(CalcNumberText, FollowsTheRuleWhateverTheLocale) {
    struct Case {
        double value;
        const char *text;
    };
    // Plain form needs a decimal exponent from -4 to 14 and at most 15 decimals. A third has
    // exactly 15 decimals and stays plain; pi/180 would need 16, so it takes the exponent form.
    const Case cases[] = {
        {M_PI, "3.14159265358979"},
        {1.0 / 3, "0.333333333333333"},
        {M_PI / 180, "1.74532925199433E-02"},
        {6.67428E-11, "6.67428E-11"},
        {1e15, "1E+15"},
        {999999999999999.4, "999999999999999"},
        {5, "5"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.000099, "9.9E-05"},
        {1.5e300, "1.5E+300"},
        {0, "0"},
    };
    const char *saved = std::setlocale(LC_ALL, nullptr);
    // The returned pointer may refer to storage that the next setlocale call overwrites, so the
    // name is copied before the loop changes the locale.
    const std::string restore = saved ? saved : "C";
    for (const char *locale : {"C", "de_DE.UTF-8", "de_DE.utf8"}) {
        // A null return means that this locale is not installed; German ones matter because their
        // decimal sign is a comma.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        for (const Case &c : cases)
            EXPECT_EQ(CalcNumberText(c.value), c.text) << c.value << " " << locale;
    }
    std::setlocale(LC_ALL, restore.c_str());
}

// The same rule written out in Python, for a table of doubles.
TEST(CalcNumberText, AgreesWithAnIndependentWritingOfTheRule) {
    // "%.14e" gives 15 significant digits, and trailing zeros are then stripped. For 0.00012345
    // the digits are 12345 and x is -4, so 5 - 1 + 4 = 8 decimals, and the plain form is used.
    const char *script = R"(
import sys
def text(v):
    if v == 0:
        return "0"
    s = "%.14e" % abs(v)
    mantissa, exponent = s.split("e")
    x = int(exponent)
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    sign = "-" if v < 0 else ""
    if -4 <= x < 15 and len(digits) - 1 - x <= 15:
        if x < 0:
            return sign + "0." + "0" * (-x - 1) + digits
        if len(digits) <= x + 1:
            return sign + digits + "0" * (x + 1 - len(digits))
        return sign + digits[:x + 1] + "." + digits[x + 1:]
    m = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return sign + m + "E" + ("-" if x < 0 else "+") + "%02d" % abs(x)
for line in sys.stdin:
    print(text(float.fromhex(line.strip())))
)";
    std::vector<double> values = {
        M_PI, M_E,     1.0 / 7,       2.0 / 3,          123456.789, 1e-4,      9.99e-5, 1e14,
        1e15, -1e-300, 6.02214076e23, 12345678901234.5, 0.5e-3,     1.0 / 3e5, -42,     7e-7};
    // Sweeps the powers from 10^-19 to 10^19 with varying digits, so both number forms and the
    // change between them are covered.
    for (int i = 1; i < 40; ++i)
        values.push_back(std::pow(10.0, i - 20) * (1 + i / 7.0));
    const std::string dir =
        std::filesystem::temp_directory_path() / ("tarvo-rule-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The unnamed stream closes at the end of this statement, and the enclosing block closes
        // the other, so both files are complete before Python opens them.
        std::ofstream(dir + "/rule.py") << script;
        std::ofstream in(dir + "/values.txt");
        for (double v : values) {
            char hex[64];
            // Hexadecimal floating-point text is exact, so Python works on the same bits and not
            // on a rounded decimal.
            std::snprintf(hex, sizeof hex, "%a", v);
            in << hex << "\n";
        }
    }
    // Error output joins the normal output, so a Python failure shows up as a mismatching line.
    const std::string command =
        "/usr/bin/python3 '" + dir + "/rule.py' < '" + dir + "/values.txt' 2>&1";
    // pclose is the deleter, so the pipe is closed even when an ASSERT leaves the test early.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char line[128];
    size_t i = 0;
    for (; std::fgets(line, sizeof line, pipe.get()); ++i) {
        std::string expected(line);
        expected.erase(expected.find_last_not_of("\r\n") + 1);
        ASSERT_LT(i, values.size()) << expected;
        EXPECT_EQ(CalcNumberText(values[i]), expected) << values[i];
    }
    // Catches output that ends too soon, which the check inside the loop cannot see.
    EXPECT_EQ(i, values.size());
    std::filesystem::remove_all(dir);
}

TEST(FunctionList, IsTheTextOfTheMenuItemByteForByte) {
    std::ifstream in(TARVO_SOURCE_DIR "/tests/tools/fixtures/function_list.txt", std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    // A fixture file that cannot be opened reads as empty, and this stops the test with that
    // reason before the comparison.
    ASSERT_FALSE(expected.str().empty());
    EXPECT_EQ(FunctionListText(), expected.str());
}

} // namespace
} // namespace tarvo
