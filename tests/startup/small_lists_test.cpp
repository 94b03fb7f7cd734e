/*
 * Runs the loaders and savers of links, waypoints, rover commands, notepad and variables on files
 * below the base fixture's root folder. What a loader reads lands in a global list or is handed to
 * a PresetHooks callback, and the savers write from those lists or ask a callback for the text.
 * Tests therefore write the file, load, look at the list or the captured values, and often save
 * again to compare the exact bytes. An unset hook means that the window behind it is not there
 * yet.
 */
#include "startup/small_lists.h"

#include "tests/startup/presets_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

class SmallListsTest : public DataFolderTest {
protected:
    // The page that the browser hook reports. A test changes these between calls to add or remove
    // another link.
    std::string pageName, pageUrl;
    void SetUp() override {
        DataFolderTest::SetUp();
        HomePageAddress = "https://home.example/";
        Links.clear();
        CurrentWaypoint = 0;
        // The hook reads the members through this at the time of the call, so it need not be bound
        // again for a new page.
        PresetHooks.BrowserPage = [this](std::string &name, std::string &url) {
            name = pageName;
            url = pageUrl;
            return true;
        };
    }
    std::filesystem::path Data(const std::string &file) const { return root / "Data" / file; }
    // Names alone are enough to show the order of the list after sorting and removal.
    static std::vector<std::string> LinkNames() {
        std::vector<std::string> names;
        for (const LinkEntry &l : Links)
            names.push_back(l.Name);
        return names;
    }
};

// Shutdown saves even when a load never ran: that must not wipe the user's files. Only a process
// that has loaded nothing yet shows it: the case runs in a fresh one of its own.
TEST_F(SmallListsTest, SavingBeforeLoadingKeepsTheFiles) {
    // In this style the test program is started afresh for the death test, so no load from an
    // earlier test has touched the globals in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in the child, where a failed expectation would not reach the parent. The exit
    // status carries the verdict instead, and the contents go to standard error to explain a
    // failure.
    EXPECT_EXIT(
        {
            Write(Data("Links.lst"), "Mine,https://m/\r\n");
            Write(Data("Waypoints.csv"), "1,2\r\n");
            SaveLinks();
            SaveWaypoints();
            const std::string links = Read(Data("Links.lst"));
            const std::string points = Read(Data("Waypoints.csv"));
            std::fprintf(stderr, "Links.lst: \"%s\"\n", links.c_str());
            std::fprintf(stderr, "Waypoints.csv: \"%s\"\n", points.c_str());
            std::exit(links == "Mine,https://m/\r\n" && points == "1,2\r\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A file without entries gives one link built from HomePageAddress, and saving writes that default
// out.
TEST_F(SmallListsTest, EmptyLinksFileGivesTheHomePage) {
    Write(Data("Links.lst"), "");
    LoadLinks();
    ASSERT_EQ(Links.size(), 1u);
    EXPECT_EQ(Links[0].Name, "Home page");
    EXPECT_EQ(Links[0].Url, "https://home.example/");
    SaveLinks();
    EXPECT_EQ(Read(Data("Links.lst")), "Home page,https://home.example/\r\n");
}

// The name ends at the first comma and the rest of the line is the address, further commas
// included. A blank line ends the list, so After is not read.
TEST_F(SmallListsTest, LinksReadTheRestOfTheLineAndSaveWithoutCommasInNames) {
    Write(Data("Links.lst"), "Home,https://h/\r\n-,ignored\r\nMaps, and more,https://m/?a=1,2\r\n"
                             "Bare\r\n\r\nAfter,https://a/\r\n");
    LoadLinks();
    ASSERT_EQ(Links.size(), 4u);
    EXPECT_EQ(Links[2].Name, "Maps");
    EXPECT_EQ(Links[2].Url, " and more,https://m/?a=1,2");
    EXPECT_EQ(Links[3].Url, "");
    // Saving drops the comma from the name, since a reload would otherwise split the line there.
    // Entries "-" and "Bare" are written without a comma.
    Links[2].Name = "Maps, and more";
    SaveLinks();
    EXPECT_EQ(Read(Data("Links.lst")),
              "Home,https://h/\r\n-\r\nMaps and more, and more,https://m/?a=1,2\r\nBare\r\n");
}

// New links are sorted without regard to case below index 0, which keeps its place even when its
// name sorts last.
TEST_F(SmallListsTest, AddLinkSortsBelowTheFirstAndRemoveKeepsIt) {
    Links = {{"Zeta home", "https://z/"}, {"Bravo", "https://b/"}, {"delta", "https://d/"}};
    pageName = "alpha";
    pageUrl = "https://a/";
    AddLink();
    pageName = "Charlie";
    pageUrl = "https://c/";
    AddLink();
    // The address is still that of Charlie, so two links now share it and the removal below has to
    // choose one.
    pageName = "Echo";
    AddLink();
    EXPECT_EQ(LinkNames(), (std::vector<std::string>{"Zeta home", "alpha", "Bravo", "Charlie",
                                                     "delta", "Echo"}));
    pageUrl = "https://c/";
    RemoveLink(); // the first match from index 1 only
    EXPECT_EQ(LinkNames(),
              (std::vector<std::string>{"Zeta home", "alpha", "Bravo", "delta", "Echo"}));
    // This address belongs to index 0 alone, which the search passes over.
    pageUrl = "https://z/";
    RemoveLink();
    EXPECT_EQ(Links.size(), 5u) << "the first link is never removed";

    Links = {{"Home page", "https://x/"}};
    pageUrl = "https://x/";
    RemoveLink();
    EXPECT_EQ(Links.size(), 1u);
    PresetHooks.BrowserPage = nullptr; // no web control yet
    AddLink();
    EXPECT_EQ(Links.size(), 1u);
}

// Waypoints count from 1, so the array is one longer than WaypointCount. The blank line ends the
// list and 9,9 is not read.
TEST_F(SmallListsTest, WaypointsLoadSaveAndTheCurrentOne) {
    Write(Data("Waypoints.csv"), "10.5,-20\r\n1e3,x\r\n3,4\r\n\r\n9,9\r\n");
    // Beyond the three points of the file, so loading pulls it back to the last one.
    CurrentWaypoint = 7;
    LoadWaypoints(false);
    ASSERT_EQ(WaypointCount, 3);
    ASSERT_EQ(Waypoints.size(), 4u);
    EXPECT_EQ(Waypoints[1].X, 10.5);
    EXPECT_EQ(Waypoints[1].Y, -20);
    EXPECT_EQ(Waypoints[2].X, 1000);
    EXPECT_EQ(Waypoints[2].Y, 0) << "an unreadable number reads as 0";
    EXPECT_EQ(CurrentWaypoint, 3);
    SaveWaypoints();
    EXPECT_EQ(Read(Data("Waypoints.csv")), "10.5,-20\r\n1000,0\r\n3,4\r\n");

    Write(Data("Waypoints.csv"), "");
    LoadWaypoints(false);
    EXPECT_EQ(WaypointCount, 0);
    EXPECT_EQ(CurrentWaypoint, 0);
    SaveWaypoints();
    // Saving an empty list after a load removes the file instead of leaving an empty one.
    EXPECT_FALSE(std::filesystem::exists(Data("Waypoints.csv")));
}

// Blank lines are passed over here and do not end the list. In a caption each semicolon becomes ";
// (" and one closing bracket is added, so "S;Stop;now" shows as "S; (Stop; (now)". The tag is the
// plain text after the first semicolon.
TEST_F(SmallListsTest, RoverCommandsCaptionsAndTags) {
    std::vector<RoverCommandItem> shown;
    PresetHooks.ShowRoverCommands = [&](const std::vector<RoverCommandItem> &items) {
        shown = items;
    };
    Write(root / "Models" / "Rover.ini", "F10;Forward 10 cm\r\n\r\nCaption only\r\nS;Stop;now\r\n");
    LoadRoverCommands();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Caption, "F10; (Forward 10 cm)");
    EXPECT_EQ(shown[0].Tag, "Forward 10 cm");
    EXPECT_EQ(shown[1].Caption, "Caption only");
    EXPECT_EQ(shown[1].Tag, "");
    EXPECT_EQ(shown[2].Caption, "S; (Stop; (now)");
    EXPECT_EQ(shown[2].Tag, "Stop;now");

    std::filesystem::remove(root / "Models" / "Rover.ini");
    LoadRoverCommands();
    EXPECT_EQ(shown.size(), 3u) << "a missing file keeps the menu";
    // A file that is present but holds no command differs from a missing one: the menu is replaced
    // by a single "…" item.
    Write(root / "Models" / "Rover.ini", "\r\n\r\n");
    LoadRoverCommands();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Caption, "…");
}

TEST_F(SmallListsTest, NotepadAndVariables) {
    std::string notepad = "unchanged";
    std::vector<std::string> pieces;
    PresetHooks.SetNotepadText = [&](const std::string &t) { notepad = t; };
    PresetHooks.DefineVariable = [&](const std::string &p) { pieces.push_back(p); };
    Write(Data("Notepad.txt"), "x = 2\r\n\r\ny\r\n");
    Write(Data("Variables.lst"), "a=1\r\nb=2\n\r\nNo variables defined\r\n");
    LoadNotepad();
    EXPECT_EQ(notepad, "x = 2\r\n\r\ny\r\n");
    // Lines may end in CR LF or LF. Blank lines and the "No variables defined" text are passed on
    // as they are, and the final line end yields one more empty piece.
    EXPECT_EQ(pieces, (std::vector<std::string>{"a=1", "b=2", "", "No variables defined", ""}));

    // Without a Notepad window nothing is saved over the user's files.
    SaveNotepad();
    EXPECT_EQ(Read(Data("Notepad.txt")), "x = 2\r\n\r\ny\r\n");
    // With both hooks set, one SaveNotepad call writes the notes and the variables.
    PresetHooks.NotepadText = [] { return std::string("new text"); };
    PresetHooks.VariableList = [] { return std::string("No variables defined\r\n"); };
    SaveNotepad();
    EXPECT_EQ(Read(Data("Notepad.txt")), "new text");
    EXPECT_EQ(Read(Data("Variables.lst")), "No variables defined\r\n");
}

// Notes in Windows-1252 while they fit it; Cyrillic or an emoji make the file UTF-8, and every
// note reads back as it was typed.
TEST_F(SmallListsTest, NotesSurviveASaveAndALoadWhateverTheirCharacters) {
    // In the first case ü shrinks from C3 BC to the single byte FC. In the second the Cyrillic
    // letters force UTF-8 on the whole file, so º keeps its two bytes although it would fit
    // Windows-1252.
    const struct {
        std::string typed, bytes;
    } cases[] = {
        {"M\xC3\xBCnchen 5\xC2\xBA\r\n", "M\xFCnchen 5\xBA\r\n"},
        {"\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA \xC2\xBA\r\n",
         "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA \xC2\xBA\r\n"},
        {"go \xF0\x9F\x9A\x80", "go \xF0\x9F\x9A\x80"},
    };
    for (const auto &c : cases) {
        PresetHooks.NotepadText = [&] { return c.typed; };
        SaveNotepad();
        EXPECT_EQ(Read(Data("Notepad.txt")), c.bytes) << c.typed;
        std::string loaded;
        PresetHooks.SetNotepadText = [&](const std::string &t) { loaded = t; };
        LoadNotepad();
        EXPECT_EQ(loaded, c.typed);
    }
}

} // namespace
} // namespace tarvo::test
