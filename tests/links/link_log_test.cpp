#include "tests/links/link_fixture.h"
#include "tests/common/wait.h"

#include "common/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class LinkLogTest : public testing::LinkTest {
protected:
    fs::path folder;
    std::string savedLogs;
    void SetUp() override {
        LinkTest::SetUp();
        folder = fs::temp_directory_path() / ("tarvo_linklog_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        savedLogs = LogsFolder;
        LogsFolder = folder.string() + "/";
    }
    void TearDown() override {
        LinkTest::TearDown();
        LogsFolder = savedLogs;
        fs::remove_all(folder);
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto &e : fs::directory_iterator(folder))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string Read(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(LinkLogTest, LinesAreStampedWithTheLocalTimeOfDay) {
    EXPECT_EQ(LinkLogLine("COM port opened", ((14 * 60 + 3) * 60 + 7) * 1000 + 45),
              "14:03:07.045  COM port opened\r\n");
    EXPECT_EQ(LinkLogLine("", 86399999), "23:59:59.999  \r\n");

    const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    LinkLog("x");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d\d:\d\d:\d\d\.\d{3}  x\r\n)")));
    tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(std::stoi(lines[0].substr(0, 2)), local.tm_hour); // not UTC (unless they agree)
}

TEST_F(LinkLogTest, EmbeddedLineEndsKeepOneStampOrGetOneEach) {
    LinkLog("first\r\nsecond");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(12), "  first\r\nsecond\r\n");
    Clear();
    LinkLogLines("first\r\n\r\nsecond\r\n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "", "second", ""}));
    Clear();
    LinkLogLines("one line, \n a bare LF");
    EXPECT_EQ(log, (std::vector<std::string>{"one line, \n a bare LF"}));
}

TEST_F(LinkLogTest, AutoSaveWritesTheSameLinesToOneFileAStretch) {
    TestSwitch = false;
    AutoSaveLog = true;
    LinkLog("Initializing COM3");
    LinkLog("Grüße");
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                 std::regex(R"(\d{8}\.\d{6}\.txt)")));
    // The same lines as the box, as 8-bit text.
    EXPECT_EQ(Read(files[0]), lines[0] + lines[1].substr(0, 14) + "Gr\xFC\xDF" "e\r\n");

    // Closing the port ends the stretch; the next line starts a file of its own time.
    CloseComPort(false);
    EXPECT_EQ(LinkLogFile, 0);
    // Files are named to the second: the next one comes once the clock has turned past the
    // first one's.
    const std::time_t firstMade = std::time(nullptr);
    ASSERT_TRUE(test::PollUntil([&] { return std::time(nullptr) > firstMade; }));
    LinkLog("second stretch");
    ASSERT_EQ(Files().size(), 2u);
    EXPECT_EQ(Read(Files()[1]), lines.back());
}

TEST_F(LinkLogTest, TwoStretchesWithinOneSecondLoseNoLine) {
    TestSwitch = false;
    AutoSaveLog = true;
    // Both stretches start within one second, so both go to a file of the same name.
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        lines.clear();
        LinkLog("first stretch");
        CloseLinkLogFile();
        LinkLog("second stretch");
        CloseLinkLogFile();
        if (Files().size() == 1)
            break;
    }
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0]), lines[0] + lines[1]);
}

TEST_F(LinkLogTest, NothingReachesTheDiskInTestModeOrWithoutAutoSave) {
    for (const auto &[test, save] : {std::pair{true, true}, {false, false}}) {
        TestSwitch = test;
        AutoSaveLog = save;
        LinkLog("not on disk");
        EXPECT_EQ(LinkLogFile, 0);
    }
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LinkLogTest, AnUnwritableLogsFolderStillFillsTheBox) {
    TestSwitch = false;
    AutoSaveLog = true;
    LogsFolder = (folder / "missing" / "deeper").string() + "/";
    LinkLog("one");
    LinkLog("two");
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(LinkLogFile, 0);
    // Each line tries again: once the folder is there the file starts.
    fs::create_directories(folder / "missing" / "deeper");
    LinkLog("three");
    EXPECT_NE(LinkLogFile, 0);
}

TEST_F(LinkLogTest, ClosingThePortClosesTheFileEvenWhenThePortWasClosed) {
    TestSwitch = false;
    AutoSaveLog = true;
    LinkLog("a line");
    ASSERT_NE(LinkLogFile, 0);
    ASSERT_EQ(ComHandle, -1);
    CloseComPort(true); // kept open: nothing happens
    EXPECT_NE(LinkLogFile, 0);
    CloseComPort(false);
    EXPECT_EQ(LinkLogFile, 0);
    EXPECT_EQ(log, std::vector<std::string>{"a line"}); // no "COM port closed"
}

// A batch gives the box each line at once and the file all of them when it ends, in order; the
// port closing within a batch still puts its lines into the file they belong to.
TEST_F(LinkLogTest, ABatchWritesItsLinesTogetherWhenItEnds) {
    TestSwitch = false;
    AutoSaveLog = true;
    {
        const LinkLogBatch poll;
        LinkLog("$GPGSA");
        {
            const LinkLogBatch inner;
            LinkLog("$GPGGA");
        }
        EXPECT_EQ(lines.size(), 2u);
        ASSERT_EQ(Files().size(), 1u) << "the file is made with its first line";
        EXPECT_EQ(Read(Files()[0]), "") << "written before the outermost batch ended";
        LinkLog("Grüße");
    }
    ASSERT_EQ(Files().size(), 1u);
    const fs::path file = Files()[0];
    const std::string written = Read(file);
    EXPECT_EQ(written, lines[0] + lines[1] + lines[2].substr(0, 14) + "Gr\xFC\xDF" "e\r\n");

    {
        const LinkLogBatch poll;
        LinkLog("before the close");
        CloseLinkLogFile();
        EXPECT_EQ(Read(file), written + lines[3]);
    }
    EXPECT_EQ(LinkLogFile, 0);
    EXPECT_EQ(Files().size(), 1u);
}

} // namespace
} // namespace tarvo
