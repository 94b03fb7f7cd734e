// The motor's report lines and its export as an engine or thrust curve file that the landed
// engine reader takes back.
#include "motors/burn_export.h"

#include "burn_test_support.h"
#include "common/number_format.h"
#include "common/quantity_format.h"
#include "common/text.h"
#include "common/text_builder.h"
#include "panels/data_tips.h"
#include "motors/burn_report.h"
#include "propulsion/engines.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SplitCrLf(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

using ReportTest = test::BurnTest;

// Descriptions that a line keeps in every class, wherever it stands.
const std::map<std::string, std::string> kTips = {
    {"Class", "Engine classification and total impulse"},
    {"Core diameter", "Diameter of the propellant core"},
    {"Fin width", "Width of the propellant fins"},
    {"Throat", "Diameter of the nozzle throat and burning area to throat area ratio"},
    {"Exit", "Diameter of the nozzle exit and nozzle expansion ratio"},
    {"Total mass", "Engine total mass (with propellant)"},
};

TEST_F(ReportTest, TheLinesFollowTheGrainClass) {
    BuildRowDescriptions();
    struct Case {
        const char *fields;
        size_t lines;
        const char *geometry;
        bool fins, core;
    } cases[] = {
        {"Class=0", 23, "Geometry:  Core Burner", false, true},
        {"Class=1", 21, "Geometry:  End Burner", false, false},
        {"Class=2;NFin=5;FinDepth=50%;FinWidth=10%", 25, "Geometry:  5-Star Burner", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        Reset();
        test::SetFields(c.fields);
        ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
        const std::string text = BurnReportText();
        const auto lines = SplitCrLf(text);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_NE(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(lines[10], c.geometry);
        EXPECT_EQ(Contains(text, "Fin depth:  "), c.fins);
        EXPECT_EQ(Contains(text, "Core diameter:  "), c.core);
        EXPECT_EQ(lines[0].rfind("Class:  ", 0), 0u);
        EXPECT_EQ(lines.back().rfind("Total mass:  ", 0), 0u);
        // Every line's description, by where it stands in this class's report.
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string label = lines[i].substr(0, lines[i].find(":  "));
            const int32_t index =
                BurnReportTipIndex(static_cast<int32_t>(i) + 1, BurnMotor.GrainClass);
            const std::string tip = BurnReportTips[static_cast<size_t>(index)];
            const auto expected = kTips.find(label);
            EXPECT_TRUE(expected == kTips.end() || tip == expected->second) << label << ": " << tip;
        }
        EXPECT_EQ(BurnReportTipIndex(static_cast<int32_t>(lines.size()) + 1, BurnMotor.GrainClass),
                  0);
    }
    EXPECT_EQ(BurnReportTipIndex(16, 1), 20); // the end burner's "Throat:  "
    EXPECT_EQ(BurnReportTipIndex(0, 2), 0);
}

TEST_F(ReportTest, TheValuesAreWrittenByTheUnitFormatters) {
    test::SetFields("Burst=;NSeg=2;Length=100mm");
    ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
    const auto lines = SplitCrLf(BurnReportText());
    EXPECT_EQ(lines[5], "Burst pressure:  Unlimited");
    EXPECT_EQ(lines[11], "Chamber:  110.00mm");
    EXPECT_EQ(lines[12], "Length:  2 x 50.00mm");
    EXPECT_EQ(lines[13], "Diameter:  50.00mm");
    EXPECT_EQ(lines[17],
              "Throat:  " + FormatSize(BurnMotor.ThroatDiameter, "0.00", false) + " (125.00:1)");
    test::SetFields("Burst=60atm;NSeg=1");
    ASSERT_TRUE(SimulateBurn());
    EXPECT_EQ(SplitCrLf(BurnReportText())[5], "Burst pressure:  61.000atm"); // absolute
    EnglishUnits = -1;
    EXPECT_EQ(SplitCrLf(BurnReportText())[11], "Chamber:  4.33in");
}

class ExportTest : public test::BurnFolderTest {
protected:
    void TearDown() override {
        EngineList.clear();
        EngineCount = 0;
        ThrustCurves.clear();
        test::BurnFolderTest::TearDown();
    }
    // A run of count samples of 0.01 s, thrust 10 × (i + 1) up to the row `last`, 0 after it.
    static void Samples(int32_t count, int32_t last) {
        BurnSamples.assign(static_cast<size_t>(count), BurnSample());
        for (int32_t i = 0; i < count; ++i)
            BurnSamples[static_cast<size_t>(i)].Thrust = i <= last ? 10.0 * (i + 1) : 0;
        BurnSampleCount = BurnSampleCapacity = count;
        BurnTimeStep = 0.01;
        BurnResults.ThrustTime = 0.01 * (count - 1);
        BurnResults.MaxThrust = 10.0 * (std::min(last, count - 1) + 1);
    }
    // The point lines' rows (time / 0.01).
    static std::vector<int> Rows(const std::string &text) {
        std::vector<int> rows;
        const auto lines = SplitCrLf(text);
        for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
            rows.push_back(static_cast<int>(std::lround(std::stod(lines[i]) / 0.01)));
        return rows;
    }
};

TEST_F(ExportTest, TheHundredPointsComeFromEvenlySpreadRows) {
    Samples(101, 1000);
    std::string text = BurnExportText(2, "x");
    std::vector<int> rows = Rows(text);
    ASSERT_EQ(rows.size(), 100u);
    for (int k = 1; k <= 100; ++k)
        EXPECT_EQ(rows[static_cast<size_t>(k - 1)], k);
    EXPECT_EQ(SplitCrLf(text)[1], "   0.010 20.000");
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n"); // one empty line at the end
    EXPECT_EQ(TextLength, 0);

    // A shorter run: each row once, from row 1 (row 0 is the ignition the reader adds).
    Samples(50, 1000);
    rows = Rows(BurnExportText(2, "x"));
    ASSERT_EQ(rows.size(), 49u);
    for (int k = 1; k <= 49; ++k)
        EXPECT_EQ(rows[static_cast<size_t>(k - 1)], k);

    // The list ends with the first point whose thrust is written 0.
    Samples(101, 40);
    text = BurnExportText(1, "x");
    rows = Rows(text);
    EXPECT_EQ(rows.size(), 41u);
    const auto lines = SplitCrLf(text);
    EXPECT_EQ(lines[0], "Curve 1 1 P 1 1 Generic");
    EXPECT_EQ(lines[1], "   0.010 0.049"); // fractions of ThrustTime and MaxThrust (410 N)
    EXPECT_EQ(lines[41], "   0.410 0.000");
}

TEST_F(ExportTest, TheEngineFileIsReadBackWithItsSizesAndMasses) {
    test::SetFields("File=My motor;Thickness=2mm");
    ASSERT_TRUE(SimulateBurn());
    BurnExport(2);
    const std::string text = Read("My motor.eng");
    const auto lines = SplitCrLf(text);
    const BurnMotorRecord &m = BurnMotor;
    const std::string header = "My_motor 54 110 P " + FormatNumber(m.PropellantMass, "0.000") +
                               " " + FormatNumber(m.TotalMass, "0.000") + " Generic";
    EXPECT_EQ(lines[0], header);
    ASSERT_GE(EngineCount, 1);
    const EngineRecord &e = EngineList[0];
    EXPECT_EQ(e.Name, "My motor");
    EXPECT_DOUBLE_EQ(e.Diameter, 0.054);
    EXPECT_DOUBLE_EQ(e.Length, 0.110);
    EXPECT_NEAR(e.TotalMass, m.TotalMass, 0.0005);
    EXPECT_NEAR(e.EmptyMass, m.TotalMass - m.PropellantMass, 0.001);
    // Exporting again replaces the file, and the list shows the new motor at once.
    const double before = e.SeaLevelThrust;
    test::SetFields("BurnRate=3mm/s");
    ASSERT_TRUE(SimulateBurn());
    BurnExport(2);
    ASSERT_GE(EngineCount, 1);
    EXPECT_GT(EngineList[0].SeaLevelThrust, before);
    EXPECT_EQ(EngineCount, 1);
    // The thrust curve goes beside it.
    BurnExport(1);
    EXPECT_TRUE(fs::exists(folder_ / "My motor.cur"));
    ASSERT_FALSE(ThrustCurves.empty());
    EXPECT_EQ(ThrustCurves[0].Name, "My motor");
    EXPECT_TRUE(note_.texts.empty());
}

TEST_F(ExportTest, AShortRunWritesWhatTheEngineReaderTakesBack) {
    test::SetFields("File=Short");
    // A run of 50 samples whose ignition sample has no thrust yet.
    Samples(50, 1000);
    BurnSamples[0].Thrust = 0;
    BurnExport(2);
    ASSERT_EQ(EngineCount, 1) << LastNote();
    EXPECT_EQ(EngineList[0].Name, "Short");
    EXPECT_EQ(EngineList[0].PointCount, 50); // (0, 0) and rows 1 to 49
    EXPECT_NEAR(EngineList[0].Points.back().Time, 0.49, 1e-6);
    BurnExport(1);
    ASSERT_EQ(ThrustCurves.size(), 1u) << LastNote();
    EXPECT_EQ(ThrustCurves[0].Name, "Short");
    EXPECT_TRUE(note_.texts.empty());

    // Two samples still make a curve of one point.
    Samples(2, 1000);
    BurnExport(2);
    ASSERT_EQ(EngineCount, 1) << LastNote();
    EXPECT_EQ(EngineList[0].PointCount, 2);

    // A curve with no impulse at all is refused by the reader: not written, the old file kept.
    Samples(50, 0);
    Write("Short.cur", "old");
    BurnExport(1);
    EXPECT_EQ(LastNote(), "Not exported Short.cur: total impulse 0");
    EXPECT_TRUE(BurnExportReported);
    EXPECT_EQ(Read("Short.cur"), "old");
    EXPECT_EQ(TextLength, 0);

    // A real run of a coarse quality, under 101 samples: read back whole, each row once.
    note_.texts.clear();
    BurnQuality = 0.1;
    ASSERT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
    ASSERT_LT(BurnSampleCount, 101);
    BurnExport(2);
    ASSERT_EQ(EngineCount, 1) << LastNote();
    const EngineRecord &e = EngineList[0];
    // Its first rows, before the pressure rises, have no thrust; the curve goes on past them.
    ASSERT_EQ(BurnSamples[1].Thrust, 0);
    EXPECT_GT(e.PointCount, 10);
    // The curve read back carries the run's impulse (sampled against summed).
    EXPECT_NEAR(e.SeaLevelThrust * e.Points.back().Time, BurnResults.TotalImpulse,
                0.05 * BurnResults.TotalImpulse);
    EXPECT_LE(e.Points.back().Time, (BurnSampleCount - 1) * BurnTimeStep + 1e-3);
    for (size_t i = 1; i < e.Points.size(); ++i)
        EXPECT_GT(e.Points[i].Time, e.Points[i - 1].Time) << i;
    EXPECT_TRUE(note_.texts.empty());
}

TEST_F(ExportTest, NothingIsWrittenOutsideTheFolderOrHalfWay) {
    ASSERT_TRUE(SimulateBurn());
    test::SetFields("File=../x");
    BurnExport(2);
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "x.eng"));
    ASSERT_FALSE(note_.texts.empty());
    EXPECT_EQ(note_.texts.back(), "A preset name cannot hold \"/\" or \"\\\"");

    // A folder that cannot be written keeps the old file and says so.
    test::SetFields("File=Kept");
    Write("Kept.eng", "old");
    Lock();
    BurnExport(2);
    EXPECT_EQ(note_.texts.back(), "Error writing file Kept.eng");
    EXPECT_EQ(Read("Kept.eng"), "old");
    EXPECT_EQ(TextLength, 0);

    // No thrust, no name or another mode: nothing, and no message.
    note_.texts.clear();
    for (int32_t mode : {0, -2})
        BurnExport(mode);
    test::SetFields("File=");
    BurnExport(2);
    EXPECT_TRUE(note_.texts.empty());
}

} // namespace
} // namespace tarvo
