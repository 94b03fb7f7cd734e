// The burn's data handed to other programs: the clipboard text and the CSV files, these read
// back by Python's csv module.
#include "motors/burn_data.h"

#include "burn_test_support.h"
#include "common/file_dialogs.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text.h"
#include "engine/log_file.h"
#include "motors/burn_formats.h"
#include "motors/burn_graph.h"
#include "motors/burn_report.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The save dialog answers with a path of the test's folder and remembers what it was offered.
struct FakeDialogs : FileDialogHost {
    // An empty answer stands for a dialog the user cancelled.
    std::string answer, proposed, folder;
    int32_t filter = 0;
    // What was offered is recorded before the answer is looked at, so a test can check the
    // proposal even when the dialog is cancelled, and an empty proposal shows that no dialog was
    // opened.
    bool Show(FileDialogKind, FileDialogRecord &d, std::vector<std::string> &out) override {
        proposed = d.file;
        folder = d.initialFolder;
        filter = d.filterIndex;
        if (answer.empty())
            return false;
        out = {answer};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return ""; }
};

class DataTest : public test::BurnFolderTest {
protected:
    void SetUp() override {
        test::BurnFolderTest::SetUp();
        // The global points at a member of this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        DialogHost = &dialogs_;
        LogToFile = 0;
        BurnGraphMode = 0;
    }
    void TearDown() override {
        DialogHost = nullptr;
        LogToFile = 0;
        test::BurnFolderTest::TearDown();
    }
    // The rows as Python's csv module reads the file, one line per row, fields joined by "|".
    static std::string PythonRows(const fs::path &p, const char *delimiter) {
        // The file goes in as the first argument and the delimiter as the second. Error output is
        // merged into the result, so a Python failure shows up in the failed comparison. The csv
        // module keeps the blank after a delimiter, which is why expected headers read "#|
        // Time[s]".
        const std::string command =
            "/usr/bin/python3 -c 'import csv,sys\n"
            "with open(sys.argv[1], newline=\"\", encoding=\"cp1252\") as f:\n"
            "    for row in csv.reader(f, delimiter=sys.argv[2]): print(\"|\".join(row))' " +
            p.string() + " '" + delimiter + "' 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        std::string out;
        char buf[4096];
        // A line longer than the buffer arrives in pieces that join up again here. If the pipe
        // could not be opened, the result is an empty string.
        while (pipe && fgets(buf, sizeof buf, pipe))
            out += buf;
        if (pipe)
            pclose(pipe);
        return out;
    }
    // Both counts include row 0, which stays at its defaults, so a count of 4 gives three usable
    // rows and a count of 1 gives none. The values are diameter, thrust, pressure, Isp and
    // impulse: throat row 2 is 0.002, 200, 2e6, 150 and 302.
    static void Sweeps(int32_t throat, int32_t exit) {
        ThroatSweep.assign(static_cast<size_t>(throat), SweepPoint());
        ExitSweep.assign(static_cast<size_t>(exit), SweepPoint());
        for (int32_t i = 1; i < throat; ++i)
            ThroatSweep[static_cast<size_t>(i)] = {0.001 * i, 100.0 * i, 2e6, 150, 300.0 + i};
        for (int32_t i = 1; i < exit; ++i)
            ExitSweep[static_cast<size_t>(i)] = {0.01 * i, 90.0 * i, 3e6, 160, 310.0 + i};
        ThroatSweepCount = throat;
        ExitSweepCount = exit;
        HasSweeps = true;
    }
    FakeDialogs dialogs_;
};

TEST_F(DataTest, CopyDataTakesTheCursorsBlockAndTheReportWithTabs) {
    EXPECT_EQ(BurnCopyText("Class:  x"), ""); // no samples
    ASSERT_TRUE(SimulateBurn());
    const std::string report = BurnReportText();
    const std::string tabbed = ReplaceAll(report, ":  ", "\t");
    // The totals read as the report shows them.
    const auto value = [&](const std::string &label) {
        // Skips the label and the three characters of its separator, then takes everything up to
        // the line end. The label must be in the report and must not be its last line, which has
        // no line end.
        const size_t at = report.find(label + ":  ") + label.size() + 3;
        return report.substr(at, report.find("\r\n", at) - at);
    };
    std::string totals;
    for (const char *label : {"Class", "Isp", "Max thrust", "Max pressure"})
        totals += std::string(label) + "\t" + value(label) + "\r\n";
    // The copy is the block of totals, an empty line, the report with tabs for its separators and
    // a closing line end.
    EXPECT_EQ(BurnCopyText(report), totals + "\r\n" + tabbed + "\r\n");
    EXPECT_FALSE(Contains(tabbed, ":  "));
    EXPECT_TRUE(Contains(tabbed, "Thrust time\t"));

    BurnCursor = 10;
    const std::string sample = BurnCopyText(report);
    // Searching backwards from position 0 can only match at the very start, so this checks a
    // prefix: the sample's block has taken the place of the totals.
    EXPECT_EQ(sample.rfind("Time\t" + FormatTime(10 * BurnTimeStep) + "\r\nThrust\t" +
                               FormatForce(BurnSamples[10].Thrust, "0.000") + "\r\nPressure\t",
                           0),
              0u);
    EXPECT_TRUE(Contains(sample, "\r\nExp ratio\t"));

    // On a sweep graph the row under the cursor.
    Sweeps(20, 20);
    BurnGraphMode = 2;
    const std::string row = BurnCopyText(report);
    EXPECT_EQ(row.rfind("Class\t", 0), 0u);
    // The cursor is still at 10. Exit row 10 holds 90 × 10 = 900 N and throat row 10 holds 1000 N,
    // so the expected 900 shows that this graph mode reads the exit sweep.
    EXPECT_TRUE(Contains(row, "Max thrust\t" + FormatForce(900, "0.000") + "\r\n"));
    BurnCursor = BurnSampleCount; // outside: the totals again
    EXPECT_EQ(BurnCopyText(report).substr(0, totals.size()), totals);
}

TEST_F(DataTest, SavingWritesTheSamplesAndBothSweepsThatCsvReads) {
    // Sweeps but no samples: a header-only samples file and both sweep files.
    Sweeps(4, 1);
    // Replaces the one-row exit sweep with two usable rows whose five values all differ, so that
    // swapped columns would show.
    ExitSweepCount = 3;
    ExitSweep.resize(3);
    ExitSweep[1] = {0.5, 1, 2, 3, 4};
    ExitSweep[2] = {0.6, 1, 2, 3, 4};
    BurnFields.SetText("File", "motor");
    dialogs_.answer = (folder_ / "motor.csv").string();
    std::string name;
    // The name is empty, so the dialog is asked. It proposes the File field with .csv added, and
    // the chosen path comes back in name.
    BurnSaveGraph(name);
    EXPECT_EQ(dialogs_.proposed, "motor.csv");
    EXPECT_EQ(dialogs_.folder, EnginesFolder);
    EXPECT_EQ(dialogs_.filter, 8);
    EXPECT_EQ(name, dialogs_.answer);
    EXPECT_EQ(Read("motor.csv"),
              "#, Time[s], Thrust[N], Pressure[Pa], BurnRate[m/s], NozzleExpansionRatio\r\n");
    // The sweep files take the chosen name with a word put before the extension. Their numbering
    // starts at 0 although the first row written is sweep row 1, and impulse and Isp come before
    // thrust and pressure.
    EXPECT_EQ(PythonRows(folder_ / "motor.Throat.csv", ","),
              "#| ThroatDiameter[m]| TotalImpulse[N·s]| Isp[s]| MaxThrust[C]| MaxPressure[Pa]\n"
              "0|0.001|301|150|100|2000000\n"
              "1|0.002|302|150|200|2000000\n"
              "2|0.003|303|150|300|2000000\n");
    EXPECT_EQ(PythonRows(folder_ / "motor.Exit.csv", ","),
              "#| ExitDiameter[m]| TotalImpulse[N·s]| Isp[s]| MaxThrust[C]| MaxPressure[Pa]\n"
              "0|0.5|4|3|1|2\n1|0.6|4|3|1|2\n");

    // A sweep of one row writes no file; the samples file has one line per sample.
    fs::remove(folder_ / "motor.Exit.csv");
    // Now there are samples, and the exit sweep has shrunk to its unused row 0. The old exit file
    // was removed first, so its absence proves that none was written.
    ASSERT_TRUE(SimulateBurn());
    Sweeps(3, 1);
    name = (folder_ / "motor.csv").string();
    BurnSaveGraph(name);
    EXPECT_FALSE(fs::exists(folder_ / "motor.Exit.csv"));
    const std::string rows = PythonRows(folder_ / "motor.csv", ",");
    // The extra line is the header.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), BurnSampleCount + 1);
    EXPECT_TRUE(Contains(rows, "\n1|" + NumberText(BurnTimeStep) + "|" +
                                   NumberText(BurnSamples[1].Thrust) + "|"));
}

TEST_F(DataTest, TheSemicolonOptionWritesDecimalCommas) {
    // The third value of each sample, the regression, has no column in the file: the second
    // sample's 0.0001 does not appear below.
    BurnSamples = {{12.5, 101325, 0, 0.001, 1}, {20, 2e5, 0.0001, 0.0015, 4.25}};
    BurnSampleCount = 2;
    BurnTimeStep = 0.001;
    LogToFile = kLogSemicolon;
    const fs::path file = folder_ / "semi.csv";
    std::string name = file.string();
    // The fake dialog has no answer here, so the file can only appear because a name already given
    // is used without asking.
    BurnSaveGraph(name);
    EXPECT_EQ(Read("semi.csv"),
              "#; Time[s]; Thrust[N]; Pressure[Pa]; BurnRate[m/s]; NozzleExpansionRatio\r\n"
              "0;0;12,5;101325;0,001;1\r\n"
              "1;0,001;20;200000;0,0015;4,25\r\n");
    EXPECT_EQ(PythonRows(file, ";").substr(0, 8), "#| Time[");
    // Nothing to save: no file, no dialog.
    BurnSampleCount = 0;
    BurnSamples.clear();
    fs::remove(file);
    // With a name left in place no dialog would open anyway, and the check that nothing was
    // proposed would prove nothing.
    name.clear();
    BurnSaveGraph(name);
    EXPECT_TRUE(dialogs_.proposed.empty());
    // A cancelled dialog writes nothing.
    BurnSamples = {{1, 1, 1, 1, 1}};
    BurnSampleCount = 1;
    // The name and the dialog's answer are both empty: the dialog is asked, counts as cancelled,
    // and no file may appear.
    BurnSaveGraph(name);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(DataTest, AFolderThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
    Sweeps(3, 3);
    Write("old.csv", "old");
    // The old file has to be in place before the folder is locked.
    Lock();
    std::string name = (folder_ / "old.csv").string();
    BurnSaveGraph(name);
    EXPECT_EQ(Read("old.csv"), "old");
    ASSERT_EQ(note_.texts.size(), 1u); // the sweeps are not tried after the samples failed
    EXPECT_EQ(note_.texts.back(), "Error writing file old.csv");
}

} // namespace
} // namespace tarvo
