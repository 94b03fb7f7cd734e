/*
 * Runs one table through three title-casing functions: two must give the same result, while the
 * C-string one differs on accented letters and ends at a NUL.
 */
#include "startup/title_case.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using namespace std::string_literals;

TEST(TitleCaseTest, WordsStartAfterUncasedCharacters) {
    // The s suffix keeps the NUL inside the literal; title drops it without starting a new word,
    // so the d stays lower case.
    struct Case {
        std::string in, title, cstring;
    } cases[] = {
        {"O'HARE-CHICAGO INTL", "O'Hare-Chicago Intl", "O'Hare-Chicago Intl"},
        {"dinitrogen tetroxide n2o4", "Dinitrogen Tetroxide N2O4", "Dinitrogen Tetroxide N2O4"},
        {"ÉCOLE ZÜRICH", "École Zürich", "éCole ZüRich"}, // accented: a letter, or a separator
        {"abc\0def"s, "Abcdef", "Abc"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TitleCase(c.in), c.title) << c.in;
        EXPECT_EQ(TitleCaseCString(c.in), c.cstring) << c.in;
        std::string text = c.in;
        TitleCaseInPlace(text);
        EXPECT_EQ(text, c.title);
    }
}

} // namespace
} // namespace tarvo::test
