/*
 * Writes an Info.ini under the fixture's root, runs LoadInfo and compares the page prefixes in
 * InfoPages and the value GetInfo finds.
 */
#include "startup/info_sources.h"

#include "common/settings_text.h"
#include "tests/startup/presets_fixture.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using InfoTest = DataFolderTest;

TEST_F(InfoTest, PagePrefixesComeFromLaterLinesOnly) {
    Write(root / "Data" / "Info.ini",
          "Planets=https://first.example/\r\n[Info]\r\nMoons=https://moons.example/\r\n"
          "Stars=https://a.example/  \r\nStars=https://b.example/\r\ncities=https://x/\r\n"
          "AsteroidsFile=https://data.example/astorb.dat");
    // Planted in a slot for which the file has no key, so the load has to clear it.
    InfoPages[13] = "stale";
    LoadInfo();
    EXPECT_EQ(InfoPages[1], "") << "a key on the first line is not found";
    EXPECT_EQ(InfoPages[2], "https://moons.example/");
    EXPECT_EQ(InfoPages[5], "https://a.example/  ") << "the first line wins, spaces kept";
    EXPECT_EQ(InfoPages[12], "") << "keys match with their case";
    EXPECT_EQ(InfoPages[13], "");
    EXPECT_EQ(GetInfo("AsteroidsFile"), "https://data.example/astorb.dat");
}

TEST_F(InfoTest, MissingFileEmptiesEverything) {
    // The leading line break puts the key on a later line, where it can be found; leftover text
    // would refill page 2.
    InfoText = "\r\nMoons=old";
    InfoPages[2] = "old";
    LoadInfo();
    EXPECT_EQ(InfoText, "");
    for (const std::string &page : InfoPages)
        EXPECT_EQ(page, "");
}

} // namespace
} // namespace tarvo::test
