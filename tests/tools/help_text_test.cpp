/*
 * Checks the built-in help text line by line: its CR LF endings, the nineteen key lines, the three
 * speeds and the numbered procedures. Lines cuts the text at its line ends, and the test then
 * walks the procedures with one index that must stop on the last line, so a missing or extra line
 * is noticed.
 */
#include "tools/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// Each CR LF closes a line and is dropped, and empty lines are kept. After the last one, from must
// equal the text's size, otherwise some text was left without an ending.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "a line without CR LF at the end";
    return lines;
}

TEST(BuiltInHelpText, KeyLinesTabsSpeedsAndProcedures) {
    const std::string &text = BuiltInHelpText();
    EXPECT_EQ(&text, &BuiltInHelpText()) << "built once and kept";
    // If the text had no line end, both searches would give npos, and npos + 1 wraps to 0, so the
    // check would still fail.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 20u);

    const std::vector<std::string> keys{
        "F1\t\tShow Help panel",          "F2\t\tShow Data panel",
        "F3\t\tShow Log panel",           "F4\t\tShow Graph panel",
        "F5\t\tShow Setup panel",         "F6\t\tShow Stages panel",
        "F7\t\tShow Propellant editor",   "F8\t\tShow View panel",
        "F9\t\tShow Link panel",          "F10\t\tShow Options panel",
        "F11\t\tFull screen mode",        "F12\t\tShow Toolbar",
        "Left Mouse+Drag\tFree camera mode", "Right Mouse+Drag\tRotate camera",
        "Mouse Wheel\tZoom camera",       "Ctl + 1 ... 9\tSelect path",
        "Alt + Delete\tClear statistics", "PrintScreen\tTake screen snapshot",
        "Escape\t\tExit"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 19), keys);
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "\u00B7 LEO orbital speed at 250 km: 7.756 km/s");
    EXPECT_EQ(lines[21], "\u00B7 GEO orbital speed at 35.786 Mm: 3.075 km/s");
    EXPECT_EQ(lines[22], "\u00B7 Escape velocity at 130 km: 11.069 km/s");

    // Three procedures, each after an empty line: a heading, steps "n: ", continuations
    // indented by four spaces; the text ends with an empty line.
    const std::vector<std::pair<std::string, int>> procedures{
        {"\u00B7 Procedure to design mini-launchers:", 2},
        {"\u00B7 Procedure to put a satellite in orbit:", 3},
        {"\u00B7 Procedure to put a lunar rover on the Moon:", 2}};
    size_t i = 23;
    for (const auto &[heading, steps] : procedures) {
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i++], "");
        EXPECT_EQ(lines[i++], heading);
        int step = 0;
        while (i < lines.size() && !lines[i].empty()) {
            if (lines[i].rfind("    ", 0) == 0) {
                // A continuation line needs a step before it, so one directly under the heading is
                // an error.
                EXPECT_GT(step, 0) << lines[i];
            } else {
                // Searching backwards from position 0 can match only at the start of the line.
                // Because step is raised first, the numbers must run 1, 2, 3 without a gap.
                EXPECT_EQ(lines[i].rfind(std::to_string(++step) + ": ", 0), 0u) << lines[i];
            }
            ++i;
        }
        EXPECT_EQ(step, steps) << heading;
    }
    EXPECT_EQ(i, lines.size() - 1);
    EXPECT_EQ(lines.back(), "");
}

} // namespace
} // namespace tarvo
