/*
 * Checks the rules behind a link window: which texts the port rows offer, what Enter in the
 * command box sends, and how menu clicks change the link settings. Most port row and command box
 * tests pass plain values to a function and compare its result; a few use a temporary folder or a
 * pseudo-terminal. The menu tests go through shared state instead: a click changes globals such as
 * LinkMode or TrackRefresh, LinkMenuChecks derives the check marks from them, and hooks replaced
 * by the fixture append a line to calls. The fixture therefore sets its hooks before a test and
 * restores the settings afterwards.
 */
#include "common/collections.h"
#include "common/files.h"
#include "links/command_box.h"
#include "links/link_menu.h"
#include "links/port_rows.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"
#include "startup/preset_hooks.h"
#include "state/simulation.h"
#include "tests/links/link_fixture.h"
#include "tests/platform/serial/pty_pair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// ---- Port rows

TEST(PortRows, SelectionWrapsAndIgnoresRowsOutside) {
    // With relative set, n is a step that wraps over the three rows: 0 with -1 gives 2, and 2 with
    // 1 gives 0. Otherwise n is the wanted row, and one outside 0 to 2 keeps pos, so 1 with 5
    // stays 1. When pos is outside as well, as in 7 with 9, the result is row 0.
    struct Case {
        int32_t pos, n;
        bool relative;
        int32_t expected;
    };
    const Case cases[] = {{0, -1, true, 2}, {2, 1, true, 0}, {1, 1, true, 2}, {1, 5, false, 1},
                          {2, -1, false, 2}, {0, 2, false, 2}, {7, 9, false, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(SelectPortRow(c.pos, c.n, c.relative), c.expected)
            << c.pos << " " << c.n << " " << c.relative;
    EXPECT_EQ(PortCursorRect({10, 40, 80, 20}, 64), (PixelRect{7, 62, 86, 25}));
}

TEST(PortRows, ListsOfferTheSourcesTheOtherRowLeaves) {
    const std::string none = "None";
    std::array<std::string, 3> texts = {"None", "None", "None"};
    EXPECT_EQ(PortBoxList(0, none, texts), "None|Network|Audio|APRS|Server|Select");
    EXPECT_EQ(PortBoxList(1, none, texts), "None|Audio|APRS|Server|Select|Fixed");
    EXPECT_EQ(PortBoxList(2, none, texts), "None");

    // A source taken by one of the first two rows disappears from the other's list, while the row
    // keeps its own choice: row 1 still offers APRS below although texts[1] holds it.
    texts[1] = "APRS";
    EXPECT_EQ(PortBoxList(0, none, texts), "None|Network|Audio|Server|Select");
    texts[0] = "Server";
    EXPECT_EQ(PortBoxList(1, none, texts), "None|Audio|APRS|Select|Fixed");
    texts[0] = "server"; // exact comparisons
    EXPECT_EQ(PortBoxList(1, none, texts), "None|Audio|APRS|Server|Select|Fixed");
}

TEST(PortRows, SerialPortsFollowNoneInEveryRow) {
    const fs::path root = fs::temp_directory_path() / ("tarvo_com_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dev");
    fs::create_directories(root / "sys");
    EXPECT_EQ(ListComPorts((root / "dev").string(), (root / "sys").string()), "None");
    for (const char *name : {"ttyUSB1", "ttyUSB0", "ttyS0"}) // ttyS0: no driver reports it
        std::ofstream(root / "dev" / name);
    const std::string ports = ListComPorts((root / "dev").string(), (root / "sys").string());
    EXPECT_EQ(ports, "None|ttyUSB0|ttyUSB1");
    const std::array<std::string, 3> texts = {"None", "None", "None"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(PortBoxList(row, ports, texts).rfind("None|ttyUSB0|ttyUSB1", 0), 0u) << row;
    fs::remove_all(root);
}

// A row's own serial port stays in its list: a typed device path as it is, a port whose device
// is gone with a note; the other texts of the row are choices of the list anyway.
TEST(PortRows, TheRowsOwnPortIsKeptWithANoteWhenMissing) {
    testing::PtyPair pair;
    const std::string pty = pair.Path();
    EXPECT_TRUE(SerialPortPresent(pty));
    for (const char *missing : {"/dev/ttyUSB987", "ttyACM987", "COM987", "None", ""})
        EXPECT_FALSE(SerialPortPresent(missing)) << missing;

    const std::string ports = "None|ttyUSB0";
    const struct {
        std::string port;
        bool present;
        std::string list;
    } cases[] = {
        {"ttyUSB0", true, ports},
        {pty, true, ports + "|" + pty},
        {"ttyACM3", false, ports + "|ttyACM3\tnot present"},
        {"COM4", false, ports + "|COM4\tnot present"},
        {"None", false, ports},
        {"Network", false, ports},
        {"APRS", false, ports},
        {"", false, ports},
        {"tty|USB", false, ports}, // never a second item
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithOwnPort(ports, c.port, c.present), c.list) << c.port;
}

// ---- Command box

TEST(CommandBox, EnterSendsTheCaretsLineOrTheSelection) {
    // Offsets in this text: the first line takes 0 to 4, CR and LF are 5 and 6, the second line
    // starts at 7, and 13 is the end.
    const std::string two = "first\r\nsecond";
    struct Case {
        std::string text;
        int32_t caret, selection, modifiers;
        std::optional<std::string> command;
        bool swallow;
    };
    const Case cases[] = {
        {two, 2, 0, 0, "first", true},           // inside the first line: the text stays
        {two, 5, 0, 0, "first", true},           // at its end, before the CR LF
        {two, 13, 0, 0, "second", false},        // at the very end: the Enter makes a new line
        {two, 9, 0, 0, "second", true},
        {two, 1, 3, 0, "irs", true},             // a selection alone
        {two, 7, 0, 0, std::nullopt, false},     // at a line's start: only a line break
        {two, 0, 0, 0, std::nullopt, false},
        {"", 0, 0, 0, std::nullopt, false},
        {two, 2, 0, 2, std::nullopt, false},     // with a modifier the box gets the key
        {"a\r\n\r\nb", 3, 0, 0, std::nullopt, false}, // an empty line
    };
    for (const Case &c : cases) {
        const EnterResult r = CommandOnEnter(c.text, c.caret, c.selection, c.modifiers);
        EXPECT_EQ(r.command, c.command) << c.caret << " " << c.selection;
        EXPECT_EQ(r.swallowEnter, c.swallow) << c.caret << " " << c.selection;
    }
}

TEST(CommandBox, EndingsAndTheirToggles) {
    // The setting is a set of bits: 1 appends CR, 2 LF and 4 a zero byte, so 3 gives CR LF.
    EXPECT_EQ(WithEndings("go;", 3), "go;\r\n");
    // The explicit length keeps the zero byte in the expected string, which would otherwise stop
    // at it.
    EXPECT_EQ(WithEndings("go;", 4), std::string("go;\0", 4));
    EXPECT_EQ(WithEndings("go;", 0), "go;");
    int32_t add = 3;
    add = ToggleEnding(1, add); // "Add CR" with both: CR alone
    EXPECT_EQ(add, 1);
    add = ToggleEnding(3, add);
    EXPECT_EQ(add, 3);
    add = ToggleEnding(3, add);
    EXPECT_EQ(add, 0);
    // With CR and LF both set, item 1 or 2 leaves just that one; from CR alone item 2 adds LF, so
    // 1 becomes 3. The zero byte toggles apart from them: 5 without 4 is 1.
    EXPECT_EQ(ToggleEnding(2, 3), 2);
    EXPECT_EQ(ToggleEnding(2, 1), 3);
    EXPECT_EQ(ToggleEnding(4, 5), 1);
    // The mark for both line endings hides the one for CR alone: 7 contains bit 1, yet item 1 is
    // unchecked because item 3 is checked.
    EXPECT_TRUE(EndingChecked(3, 7));
    EXPECT_FALSE(EndingChecked(1, 7));
    EXPECT_TRUE(EndingChecked(4, 7));
    EXPECT_EQ(CommandItemText("G100; (go 100 m)"), "G100;");
    EXPECT_EQ(CommandItemText("no separator"), "");
}

TEST(CommandBox, TheSentLineReachesAPseudoTerminalByteForByte) {
    testing::SocatPair pair;
    const int32_t fd = OpenSerialDevice(pair.Path());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ConfigureSerial(fd, SerialLine{}));
    // Caret 3 picks the first line. Its shell characters must arrive as plain bytes, which holds
    // only if no shell takes part in the sending.
    const EnterResult r = CommandOnEnter("M 1 2;$(rm x)\r\nsecond", 3, 0, 0);
    ASSERT_TRUE(r.command);
    const std::string bytes = WithEndings(*r.command, 3);
    ASSERT_EQ(SerialWrite(fd, bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(testing::ReadPeer(pair.Peer(), bytes.size()), "M 1 2;$(rm x)\r\n");
    CloseSerial(fd);
}

TEST(CommandBox, TheBoundaryKeepsTwoLinesInEachBox) {
    // Txt from 10, lines of 13, Cmd ends at 200: rows 39 to 173 are accepted.
    EXPECT_FALSE(SplitLogAndCommand(38, 10, 13, 200));
    EXPECT_FALSE(SplitLogAndCommand(174, 10, 13, 200));
    // At the lowest row the log keeps 26, two lines of 13, and the command box starts one below
    // the boundary: 200 - 40 leaves 160. At row 173 the same sum gives 200 - 174 = 26, again two
    // lines.
    const auto low = SplitLogAndCommand(39, 10, 13, 200);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->txtHeight, 26);
    EXPECT_EQ(low->cmdTop, 40);
    EXPECT_EQ(low->cmdHeight, 160);
    const auto high = SplitLogAndCommand(173, 10, 13, 200);
    ASSERT_TRUE(high);
    EXPECT_EQ(high->cmdHeight, 26);
    // The two tests use different distances: 2 off the boundary still counts as near, and it takes
    // more than 5 to be past it.
    EXPECT_TRUE(NearLogSplit(102, 100));
    EXPECT_FALSE(NearLogSplit(103, 100));
    EXPECT_FALSE(PastLogSplit(105, 100));
    EXPECT_TRUE(PastLogSplit(106, 100));
}

// ---- Link menu

class LinkMenuTest : public testing::LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        LinkHooks.RedrawViews = [this](int32_t first) {
            calls.push_back("RedrawViews " + std::to_string(first));
        };
        LinkHooks.RestartTrackingPolls = [this] { calls.push_back("RestartTrackingPolls"); };
        LinkHooks.SetModelCaption = [this](const std::string &c) { calls.push_back("Model " + c); };
        PresetHooks.LoadModels = [this](bool, bool) { calls.push_back("LoadModels"); };
        saved_ = {TrackRefresh, NMEAOutput, RunState, RoverModel};
    }
    // LoadModels is cleared because its lambda holds a pointer to this fixture, which is destroyed
    // after the test. The settings are restored in the order in which saved_ was filled.
    void TearDown() override {
        PresetHooks.LoadModels = nullptr;
        std::tie(TrackRefresh, NMEAOutput, RunState, RoverModel) = saved_;
        LinkTest::TearDown();
    }
    static bool Checked(const std::string &modeText, const std::string &name) {
        for (const LinkMenuCheck &c : LinkMenuChecks(modeText))
            if (c.name == name)
                return c.checked;
        // An unknown name must fail here: returning false alone would let an EXPECT_FALSE on a
        // mistyped item pass.
        ADD_FAILURE() << name;
        return false;
    }
    std::tuple<double, uint8_t, int32_t, std::string> saved_;
};

TEST_F(LinkMenuTest, ChecksFollowTheSettings) {
    // Counts the checked items among the six link types, which exclude each other, so exactly one
    // may be checked.
    int types = 0;
    for (const LinkMenuCheck &c : LinkMenuChecks("Terminal"))
        if (c.name == "mnTerminal" || c.name == "mnDisabled" || c.name == "mnRover" ||
            c.name == "mnTrack" || c.name == "mnControl" || c.name == "mnGraph")
            types += c.checked;
    EXPECT_EQ(types, 1);
    EXPECT_TRUE(Checked("Terminal", "mnTerminal"));
    TrackRefresh = 60;
    EXPECT_TRUE(Checked("", "mnRefresh5")); // "1 min"
    EXPECT_FALSE(Checked("", "mnRefresh4"));
    TrackRefresh = 61; // matches no item
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(Checked("", "mnRefresh" + std::to_string(i)));
}

TEST_F(LinkMenuTest, ClicksActAtOnce) {
    NMEAOutput = 0;
    ASSERT_TRUE(ClickLinkMenuItem("mnNMEAoutput"));
    EXPECT_EQ(NMEAOutput, 1);
    ClickLinkMenuItem("mnNMEAoutput");
    EXPECT_EQ(NMEAOutput, 0);

    ASSERT_TRUE(ClickLinkMenuItem("mnRefresh10"));
    EXPECT_EQ(TrackRefresh, 3600);
    EXPECT_TRUE(Checked("", "mnRefresh10"));
    EXPECT_EQ(calls.back(), "RestartTrackingPolls");
    EXPECT_FALSE(ClickLinkMenuItem("mnNoSuchItem"));
}

TEST_F(LinkMenuTest, TheCurrentTypeOnlyRedrawsForDisabledAndStoppedTracking) {
    // RunState stays 0 until the last click, which repeats Track with RunState 1 and must record
    // nothing. calls is cleared before the checks on the whole list so that earlier clicks do not
    // count.
    RunState = 0;
    calls.clear();
    ClickLinkMenuItem("mnDisabled"); // current already
    EXPECT_EQ(calls, (std::vector<std::string>{"RedrawViews -2"}));
    calls.clear();
    LinkMode = 4;
    ClickLinkMenuItem("mnTerminal");
    EXPECT_TRUE(calls.empty());
    LinkMode = 0;
    ClickLinkMenuItem("mnTrack");
    EXPECT_EQ(LinkMode, 1);
    EXPECT_EQ(calls.back(), "RedrawViews -2");
    calls.clear();
    RunState = 1;
    ClickLinkMenuItem("mnTrack");
    EXPECT_TRUE(calls.empty());
}

TEST_F(LinkMenuTest, ModelListsFollowTheModelsFolder) {
    const fs::path root = fs::temp_directory_path() / ("tarvo_models_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Rover");
    fs::create_directories(root / "Buggy");
    std::ofstream(root / "Rover" / "Rover.cob");
    std::ofstream(root / "Buggy" / "Buggy.cob");
    std::ofstream(root / "Buggy" / "notes.txt");
    const std::string folder = root.string() + "/";
    const auto names = [&] { // the model names as the window lists them
        ListFiles(folder, "*.cob", true, false, false);
        return FileList.Texts();
    };

    std::vector<std::string> captions = {"Default", "Old1", "Old2", "Old3"};
    RoverModel = "";
    // The captions are rewritten in place: Default stays at 0, the sorted names follow, and
    // surplus old entries go. The checks run parallel to them.
    std::vector<bool> checks = SyncModelList(0, captions, names());
    EXPECT_EQ(captions, (std::vector<std::string>{"Default", "Buggy", "Rover"}));
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true})); // "" checks "Rover"

    ClickModelItem(0, 1, "Buggy");
    EXPECT_EQ(RoverModel, "Buggy");
    ClickModelItem(0, 0, "Default");
    // Default clears RoverModel, yet the caption still shows Rover, the model that an empty name
    // stands for.
    EXPECT_EQ(RoverModel, "");
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadModels", "Model Buggy", "LoadModels",
                                                "Model Rover"}));

    fs::create_directories(root / "Crawler");
    std::ofstream(root / "Crawler" / "Crawler.cob");
    checks = SyncModelList(0, captions, names());
    EXPECT_EQ(captions, (std::vector<std::string>{"Default", "Buggy", "Crawler", "Rover"}));
    // Crawler pushes Rover from 2 to 3, and the check has to move with the name.
    EXPECT_TRUE(checks[3]);
    fs::remove_all(root);
}

} // namespace
} // namespace tarvo
