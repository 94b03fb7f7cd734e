/*
 * Checks the log in two halves: the text of its lines, and the life of its file. Bits in the flag
 * word choose the columns, the separator and whether logging is on. StartLogFile creates a file in
 * LogsFolder and writes the header, WriteLog appends a line for the current state, and StopLogFile
 * closes it; LogFile is nonzero while a file is open. The state comes from globals, which the
 * fixture saves and puts back around each test.
 */
#include "engine/log_file.h"

#include "common/calendar.h"
#include "common/files.h"
#include "engine/frontend.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "../common/restore.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the line ends can be compared as they were written.
std::string ReadAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder;
        // a leftover folder from an earlier process with the same id is removed first.
        folder_ = fs::temp_directory_path() / ("tarvo_logs_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        savedFolder_ = LogsFolder;
        savedFlags_ = LogToFile;
        LogsFolder = folder_.string() + "/";
        EngineFrontend = EngineFrontendTable();
        EngineFrontend.ShowStatus = [this](const std::string &text, int32_t) {
            notes_.push_back(text);
        };
        savedEarth_ = Earth;
        // TearDown reads these back by position, so the order here and there must stay the same.
        savedState_ = {SimTime, Mass, Thrust, Throttle, HeightAboveGround};
    }
    void TearDown() override {
        // Closes the file before its folder is deleted.
        StopLogFile();
        // The locale test changes both the C and the C++ locale and may leave its body early by
        // skipping, so they are set back here.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        LogsFolder = savedFolder_;
        LogToFile = savedFlags_;
        EngineFrontend = EngineFrontendTable();
        Earth = savedEarth_;
        SimTime = savedState_[0];
        Mass = savedState_[1];
        Thrust = savedState_[2];
        Throttle = savedState_[3];
        HeightAboveGround = savedState_[4];
        fs::remove_all(folder_);
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(folder_))
            files.push_back(entry.path());
        return files;
    }

    fs::path folder_;
    std::string savedFolder_;
    int32_t savedFlags_ = 0;
    std::vector<std::string> notes_;
    BodyRecord savedEarth_;
    std::vector<double> savedState_;
    // These are the globals that SetKnownState changes and SetUp does not save by hand.
    test::Restore keep_{ReferenceBody, GravityMode, LaunchTime, StationsInView,
                        AirspaceInsideCount};
};

TEST_F(LogFileTest, HeaderOfTheDefaultWordInBothSeparatorModes) {
    const std::string columns = "ElapsedTime[s],Latitude[degrees],Longitude[degrees],Altitude[m],"
                                "Speed[m/s],AirSpeed[m/s],Thrust[N],Acceleration[m/s2],"
                                "AirDrag[m/s2],Gravity[m/s2],Mass[kg],Temperature[K],Links,"
                                "Airspaces";
    std::string semicolons = columns;
    for (char &c : semicolons)
        if (c == ',')
            c = ';';
    // The word has 13 bits set but gives 14 names, so a bit can bring more than one column.
    EXPECT_EQ(LogHeaderLine(130012), columns + "\r\n");
    // The on bit adds no column; only the separator changes.
    EXPECT_EQ(LogHeaderLine(130012 | kLogSemicolon | kLogOn), semicolons + "\r\n");
    // Two-part and three-part columns, in table order whatever the bit values.
    EXPECT_EQ(LogHeaderLine(0x2 | 0x100000 | 0x10),
              "Date[UTC],Time[UTC],Altitude[m],DistanceX[m],DistanceY[m],DistanceZ[m]\r\n");
}

// A state with one value of each kind: plain decimals, a large and a tiny magnitude, whole counts.
void SetKnownState() {
    ReferenceBody = 5; // the Earth's lines
    GravityMode = 3;
    LaunchTime = 0; // 2000-01-01 12:00:00 UTC
    // 1 h 1 min 1.5 s after the launch at 12:00:00, so the time column shows 13:01:01 with the
    // half second cut.
    SimTime = 3661.5;
    Earth.Altitude = 1.5;
    Earth.X = -1.25e20;
    Earth.Y = 2e-7;
    Earth.Z = 0;
    Thrust = 1000;
    Throttle = 0.5;
    // In binary this is slightly more than 0.3; the line must still show 0.3.
    Mass = 0.1 + 0.2;
    StationsInView = 3;
    AirspaceInsideCount = 0;
}

TEST_F(LogFileTest, LineFormatsAreLocaleFreeInBothSeparatorModes) {
    SetKnownState();
    const int32_t flags = 0x2 | 0x4 | 0x10 | 0x100000 | 0x100 | 0x2000 | 0x8000 | 0x10000;
    // The distances are the body's coordinates with the sign turned: -1.25e20 appears as 1.25E+20
    // and 2e-7 as -2E-07, while 0 stays 0 without a minus. Thrust is multiplied by the throttle,
    // 1000 x 0.5 = 500.
    const std::string comma = "2000-01-01,13:01:01,3661.5,1.5,1.25E+20,-2E-07,0,500,0.3,3,0\r\n";
    std::string semicolon = comma;
    for (char &c : semicolon)
        if (c == ',')
            c = ';';
    // German number format has a decimal comma, which would split a value into two columns in
    // comma mode.
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // setlocale returns null for a locale that is not installed. Skipping here also avoids the
        // exception std::locale would throw for such a name.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            GTEST_SKIP() << locale << " is not installed";
        std::locale::global(std::locale(locale));
        EXPECT_EQ(LogLineText(flags, Earth), comma);
        EXPECT_EQ(LogLineText(flags | kLogSemicolon, Earth), semicolon);
    }
}

TEST_F(LogFileTest, LineNeverEndsWithASeparator) {
    SetKnownState();
    // Single columns, each of which is then the last on its line, and finally bits 1 to 25
    // together.
    for (int32_t flags : {0x4, 0x8000, 0x10000, 0x800000, 0x3FFFFFE}) {
        for (int32_t mode : {0, kLogSemicolon}) {
            const std::string line = LogLineText(flags | mode, Earth);
            // The character before the line end is at size - 3, an index that would wrap around on
            // a shorter line, so the test stops here in that case.
            ASSERT_GE(line.size(), 3u);
            EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
            const char last = line[line.size() - 3];
            EXPECT_NE(last, ',') << flags;
            EXPECT_NE(last, ';') << flags;
        }
    }
}

TEST_F(LogFileTest, NonFiniteValuesDoNotCostTheLine) {
    SetKnownState();
    // The column stays in place with the text NaN, and the rest of the line is written as usual.
    Mass = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LogLineText(0x4 | 0x2000, Earth), "3661.5,NaN\r\n");
}

TEST_F(LogFileTest, RunWritesHeaderAndOneLinePerStep) {
    SetKnownState();
    LogToFile = kLogOn | 0x4 | 0x10;
    StartLogFile();
    ASSERT_NE(LogFile, 0);
    EXPECT_EQ(notes_, std::vector<std::string>{"Log file recording started"});
    WriteLog();
    SimTime = 3662;
    WriteLog();
    // The path is taken while the file is still open.
    const fs::path path = LogFilePath();
    StopLogFile();
    EXPECT_EQ(LogFile, 0);
    EXPECT_EQ(path.parent_path(), folder_);
    EXPECT_EQ(ReadAll(path), "ElapsedTime[s],Altitude[m]\r\n3661.5,1.5\r\n3662,1.5\r\n");
    WriteLog(); // no file open: nothing happens
    EXPECT_EQ(ReadAll(path), "ElapsedTime[s],Altitude[m]\r\n3661.5,1.5\r\n3662,1.5\r\n");
}

TEST_F(LogFileTest, LoggingWithoutColumnsLeavesAnOpenFileOpen) {
    LogToFile = kLogOn | 0x4;
    StartLogFile();
    ASSERT_NE(LogFile, 0);
    const int32_t open = LogFile;
    // With no column bit set there is nothing to log: the start keeps the same handle and creates
    // no second file.
    for (int32_t flags : {kLogOn, kLogOn | kLogSemicolon}) {
        LogToFile = flags;
        StartLogFile();
        EXPECT_EQ(LogFile, open);
    }
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(LogFileTest, StartsInTheSameSecondNeverEmptyAnEarlierLog) {
    LogToFile = kLogOn | 0x4;
    // A log already named by this second (retry when the second turns over in between).
    fs::path taken;
    // The name clash happens only if the planted file and StartLogFile fall in the same second.
    // The stamp is compared again afterwards, and on a mismatch the folder is emptied so that the
    // file count at the end still holds.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string stamp = NowStamp(true);
        taken = folder_ / (stamp + ".csv");
        std::ofstream(taken, std::ios::binary) << "earlier\r\n";
        StartLogFile();
        if (NowStamp(true) == stamp)
            break;
        StopLogFile();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ASSERT_NE(LogFile, 0);
    const fs::path second = LogFilePath();
    // Started without a stop in between; the second file must keep its header and the third must
    // get a name of its own.
    StartLogFile(); // a third start, still within the second or just after
    const fs::path third = LogFilePath();
    StopLogFile();
    EXPECT_EQ(ReadAll(taken), "earlier\r\n");
    EXPECT_NE(second, taken);
    EXPECT_NE(third, second);
    EXPECT_EQ(ReadAll(second), "ElapsedTime[s]\r\n");
    // The planted file and the two started here.
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(LogFileTest, UnwritableFolderIsReportedOnceAndTheRunGoesOn) {
    LogToFile = kLogOn | 0x4;
    // Neither folder level exists, so the file can't be created.
    LogsFolder = (folder_ / "missing" / "deeper").string() + "/";
    StartLogFile();
    EXPECT_EQ(LogFile, 0);
    StartLogFile();
    EXPECT_EQ(LogFile, 0);
    // Writing after a failed start adds no message.
    WriteLog();
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_NE(notes_[0].find("Log file could not be created"), std::string::npos);
    // Once a file can be created again, a later failure is reported anew.
    LogsFolder = folder_.string() + "/";
    StartLogFile();
    EXPECT_NE(LogFile, 0);
    StopLogFile();
    LogsFolder = (folder_ / "missing").string() + "/";
    StartLogFile();
    // The first failure, the start message of the run that worked, and the new failure.
    EXPECT_EQ(notes_.size(), 3u);
}

TEST_F(LogFileTest, ReferenceBodyChoosesTheLineBody) {
    struct Case {
        int32_t reference;
        uint8_t gravity;
        const BodyRecord *body;
    };
    const uint8_t savedGravity = GravityMode;
    const int32_t savedReference = ReferenceBody;
    // Reference 11 gives Mars in gravity mode 4 but the Earth in mode 3, so the body depends on
    // both settings. References 7 and 8 both lead to the Sun.
    for (const Case &c :
         {Case{5, 4, &Earth}, Case{6, 3, &Moon}, Case{11, 3, &Earth}, Case{11, 4, &Mars},
          Case{16, 4, &Pluto}, Case{7, 4, &Sun}, Case{8, 4, &Sun}}) {
        ReferenceBody = c.reference;
        GravityMode = c.gravity;
        // Compares addresses: LogBody must return the global record itself, not a copy.
        EXPECT_EQ(&LogBody(), c.body) << c.reference << " " << int(c.gravity);
    }
    GravityMode = savedGravity;
    ReferenceBody = savedReference;
}

} // namespace
} // namespace tarvo
