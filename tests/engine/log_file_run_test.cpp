// The log file as the run loop drives it: opened at the start of a run, one line per step,
// closed at its end.
#include "engine/log_file.h"

#include "common/files.h"
#include "common/number_format.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class LogFileRun : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        folder_ = empty_ / "Logs";
        fs::create_directories(folder_);
        savedFolder_ = LogsFolder;
        savedFlags_ = LogToFile;
        LogsFolder = folder_.string() + "/";
        BindLogFile();
        FullReset();
    }
    void TearDown() override {
        StopLogFile();
        LogsFolder = savedFolder_;
        LogToFile = savedFlags_;
        EngineWorld::TearDown();
    }
    std::set<std::string> Contents() const {
        std::set<std::string> contents;
        for (const auto &entry : fs::directory_iterator(folder_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            contents.insert(s.str());
        }
        return contents;
    }
    fs::path folder_;
    std::string savedFolder_;
    int32_t savedFlags_ = 0;
};

TEST_F(LogFileRun, SingleStepsInOneSecondEachKeepTheirOwnLog) {
    LogToFile = kLogOn | 0x4; // elapsed time only
    tarvo::Run(7);
    EXPECT_EQ(LogFile, 0); // closed at the end of the run
    tarvo::Run(7);
    tarvo::Run(7);
    // The line is written before the step's time advance.
    EXPECT_EQ(Contents(), (std::set<std::string>{
                              "ElapsedTime[s]\r\n0\r\n",
                              "ElapsedTime[s]\r\n" + NumberText(TimeStep) + "\r\n",
                              "ElapsedTime[s]\r\n" + NumberText(TimeStep + TimeStep) + "\r\n",
                          }));
}

TEST_F(LogFileRun, LoggingOffWritesNothing) {
    LogToFile = 0x4;
    tarvo::Run(7);
    EXPECT_TRUE(Contents().empty());
}

} // namespace
} // namespace tarvo
