/*
 * Checks the engine and thrust-curve loaders on small texts and files written on the spot, and
 * last on the shipped data. Derived values and refusals are tested by calling the parser directly,
 * while the loaders read a temporary folder that the fixture offers through PropulsionHooks. Their
 * menus and status notes come back through the same hook table into the fixture's members, and the
 * accepted records land in the globals EngineList, EngineCount and ThrustCurves. Those globals
 * outlive a test, so the fixture empties them before the next one.
 */
#include "propulsion/engines.h"

#include "propulsion/propulsion_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Total impulse of a curve by the trapezoid rule.
double Impulse(const std::vector<ThrustPoint> &points) {
    double sum = 0;
    // Starting at the second point gives 0 for an empty or single-point curve.
    for (size_t k = 1; k < points.size(); ++k)
        sum +=
            (points[k - 1].Thrust + points[k].Thrust) / 2 * (points[k].Time - points[k - 1].Time);
    return sum;
}

class EnginesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tarvo_eng_" + std::to_string(::getpid()));
        // Files left under a reused process id would otherwise show up in the menu and the engine
        // count.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The hooks set below capture this fixture, so TearDown has to replace the table before
        // the object goes away.
        PropulsionHooks = PropulsionHookTable();
        PropulsionHooks.EnginesFolder = [this] { return folder_.string() + "/"; };
        PropulsionHooks.ShowStatus = [this](const std::string &t, int32_t ms) {
            notes_.push_back(t);
            lastMs_ = ms;
        };
        PropulsionHooks.SetEngineMenu = [this](const std::vector<std::string> &n) { menu_ = n; };
        PropulsionHooks.SetCurveList = [this](const std::vector<std::string> &n) { curves_ = n; };
        // The count is kept apart from the vector, so both are reset.
        EngineList.clear();
        EngineCount = 0;
        ThrustCurves.clear();
    }
    void TearDown() override {
        PropulsionHooks = PropulsionHookTable();
        fs::remove_all(folder_);
    }
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a loader opens it.
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
    std::vector<std::string> notes_, menu_, curves_;
    int32_t lastMs_ = -1;
};

// The header gives diameter and length in millimetres, then propellant mass and total mass in
// kilograms.
const char *const kMini = "; comment\r\n"
                          "TK18 18 70 3-5 0.0125 0.0350 Tarvo\r\n"
                          "   0.050 20.0\r\n"
                          "   0.200 15.0\r\n"
                          "   0.800 10.0\r\n"
                          "   1.000 4.0\r\n";

TEST_F(EnginesTest, RaspEngineGivesImpulseBurnTimeAndDerivedValues) {
    EngineRecord r;
    std::string text = kMini;
    ASSERT_TRUE(ParseEngineFile(r, "TK18.eng", text, false));
    // 0.5 + 2.625 + 7.5 + 1.4 N s, the last thrust included although it is stored as 0.
    const double impulse = 12.025;
    EXPECT_EQ(r.Name, "TK18");
    EXPECT_DOUBLE_EQ(r.Diameter, 0.018);
    EXPECT_DOUBLE_EQ(r.Length, 0.070);
    EXPECT_DOUBLE_EQ(r.TotalMass, 0.035);
    EXPECT_DOUBLE_EQ(r.EmptyMass, 0.035 - 0.0125);
    // Four data lines make five points, because the parser puts a point at time 0 with thrust 0 in
    // front. The first trapezoid starts there: 20 / 2 * 0.05 = 0.5.
    ASSERT_EQ(r.PointCount, 5);
    EXPECT_EQ(r.Points[0].Time, 0);
    EXPECT_EQ(r.Points[0].Thrust, 0);
    EXPECT_EQ(r.Points[4].Thrust, 0);
    // The sea-level thrust is the mean over the burn, so thrust times burn time gives the impulse
    // back. With a burn of 1 s the two share one number, which is why the vacuum check below needs
    // no division.
    EXPECT_NEAR(r.SeaLevelThrust * r.Points.back().Time, impulse, 1e-12);
    EXPECT_DOUBLE_EQ(r.Points.back().Time, 1.0);
    EXPECT_NEAR(r.VacuumThrust, 1.18 * impulse, 1e-12);
    // 12.025 / 9.80665 / 0.0125 is about 98.1 s.
    EXPECT_NEAR(r.SeaLevelIsp, impulse / 9.80665 / 0.0125, 1e-9);
    EXPECT_NEAR(r.VacuumIsp, 1.18 * r.SeaLevelIsp, 1e-9);
    EXPECT_DOUBLE_EQ(r.MassFlow, 0.0125);
}

TEST_F(EnginesTest, DataEndAtACommentOrEmptyLineAndAcceptLineFeedsAlone) {
    EngineRecord a, b, c;
    // If the line after the end mark were read, the impulse would be 24.3 N s over 0.9 s, a mean
    // thrust of 27 instead of 5.
    std::string withComment = "X 10 10 P 1 2 M\r\n0.5 10\r\n; end\r\n0.9 99\r\n";
    std::string withBlank = "X 10 10 P 1 2 M\n0.5 10\n\n0.9 99\n";
    std::string zeroFirst = "X 10 10 P 1 2 M\r\n0 0\r\n0.5 10\r\n";
    ASSERT_TRUE(ParseEngineFile(a, "A.eng", withComment, false));
    ASSERT_TRUE(ParseEngineFile(b, "B.eng", withBlank, false));
    ASSERT_TRUE(ParseEngineFile(c, "C.eng", zeroFirst, false));
    EXPECT_EQ(a.PointCount, 2);
    EXPECT_EQ(b.PointCount, 2);
    EXPECT_DOUBLE_EQ(a.SeaLevelThrust, 5); // 2.5 N s over 0.5 s
    EXPECT_EQ(c.PointCount, 3);            // a second point at time 0
    EXPECT_DOUBLE_EQ(c.SeaLevelThrust, 5);
}

TEST_F(EnginesTest, BadFilesAreRefusedWholeWithAReason) {
    struct Case {
        const char *text;
        const char *reason;
    };
    const Case cases[] = {
        {"X 10 10 P 1 2 M\r\n0.1 10\r\n0.2 ten\r\n0.3 0\r\n", "line 3"},
        {"X 10 10 P 1 2 M\r\n0.1 10\r\nO.2 5\r\n", "line 3"},
        {"X 10 10 P 1 2 M\r\n0.1 10\r\n0.2\r\n", "line 3"},
        {"X 10 10 P 1 2 M\r\n0.3 10\r\n0.2 5\r\n0.4 0\r\n", "backwards"},
        {"X 10 10 P 1 2 M\r\n", "no thrust data"},
        {"X 10 10 P 1 2 M\r\n0 5\r\n0 0\r\n", "burn time 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EngineRecord r;
        r.Name = "kept";
        std::string text = c.text, problem;
        EXPECT_FALSE(ParseEngineFile(r, "Bad.eng", text, false, problem));
        // A refusal leaves the caller's record as it was, without points read before the bad line.
        EXPECT_EQ(r.Name, "kept");
        EXPECT_TRUE(r.Points.empty());
        EXPECT_NE(problem.find("Bad.eng"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    // A normalised curve needs an impulse.
    EngineRecord r;
    // With no thrust the area is 0, and no factor can bring it to 1.
    std::string flat = "Curve 1 1 P 1 1 G\r\n0.5 0\r\n1 0\r\n", problem;
    EXPECT_FALSE(ParseEngineFile(r, "Flat.cur", flat, true, problem));
    EXPECT_NE(problem.find("impulse"), std::string::npos);
}

// An empty problem text tells "nothing to load" from a refusal. In the second text the blank line
// comes before any header, so the numbers after it are not reached.
TEST_F(EnginesTest, TextsWithoutHeaderAreSkippedSilently) {
    for (std::string text :
         {std::string(";only\r\n;comments\r\n"), std::string(";c\r\n\r\n1 2\r\n")}) {
        EngineRecord r;
        std::string problem;
        EXPECT_FALSE(ParseEngineFile(r, "None.eng", text, false, problem));
        EXPECT_EQ(problem, "");
    }
}

TEST_F(EnginesTest, LoadEnginesKeepsGoodFilesNamesEveryFileAndReportsTheRefusal) {
    Write("b-good.eng", kMini);
    Write("a-bad.eng", "X 10 10 P 1 2 M\r\n0.5 x\r\n");
    Write("C-upper.eng", kMini);
    Write("empty.eng", "");
    LoadEngines(true, false);
    // The menu names refused and empty files too and sorts without regard to case; a plain byte
    // order would put C-upper first.
    EXPECT_EQ(menu_, (std::vector<std::string>{"a-bad", "b-good", "C-upper", "empty"}));
    ASSERT_EQ(EngineCount, 2);
    // The name comes from the file, not from the header, which says TK18.
    EXPECT_EQ(EngineList[0].Name, "b-good");
    ASSERT_GE(notes_.size(), 2u);
    EXPECT_EQ(notes_.front(), "Loading engines …");
    // empty.eng sorts after a-bad.eng, yet the refusal is still the last note.
    EXPECT_NE(notes_.back().find("a-bad.eng"), std::string::npos);
    EXPECT_EQ(lastMs_, 5000);

    EngineRecord r;
    EXPECT_TRUE(GetEngine(r, "C-upper"));
    EXPECT_EQ(r.PointCount, 5);
    EngineRecord untouched;
    untouched.Name = "x";
    EXPECT_FALSE(GetEngine(untouched, "c-upper")); // names compare exactly
    EXPECT_EQ(untouched.Name, "x");
}

TEST_F(EnginesTest, NoEngineFilesGiveAnEmptyListAndMenu) {
    menu_ = {"stale"};
    LoadEngines(true, false);
    EXPECT_EQ(EngineCount, 0);
    EXPECT_TRUE(menu_.empty());
    // An empty note takes the loading message away.
    EXPECT_EQ(notes_.back(), "");
    EngineRecord r;
    EXPECT_FALSE(GetEngine(r, "TK18"));
}

TEST_F(EnginesTest, BuiltInCurveStandsInAndScalesToBurnTimeAndThrust) {
    LoadThrustCurves(false, false);
    // "Linear" is offered in the list but has no entry in ThrustCurves, so looking it up at the
    // end of this test fails.
    EXPECT_EQ(curves_, (std::vector<std::string>{"Linear", "Finocyl 5-Star"}));
    ASSERT_EQ(ThrustCurves.size(), 1u);
    EXPECT_NEAR(Impulse(ThrustCurves[0].Points), 1.0, 1e-12);
    const auto peak = std::max_element(
        ThrustCurves[0].Points.begin(), ThrustCurves[0].Points.end(),
        [](const ThrustPoint &a, const ThrustPoint &b) { return a.Thrust < b.Thrust; });
    EXPECT_NEAR(peak->Thrust, 1.441574, 1e-6);

    EngineRecord r;
    r.SeaLevelThrust = 77; // not a curve field: stays
    ASSERT_TRUE(GetThrustCurve(r, "Finocyl 5-Star", 10, 1000));
    EXPECT_EQ(r.Name, "Finocyl 5-Star");
    EXPECT_EQ(r.SeaLevelThrust, 77);
    EXPECT_DOUBLE_EQ(r.Points.front().Time, 0);
    EXPECT_DOUBLE_EQ(r.Points.back().Time, 10);
    EXPECT_DOUBLE_EQ(r.Points.back().Thrust, 0);
    // The stored curve has burn time 1 and impulse 1, so times scale by the burn time and thrusts
    // by the wanted mean thrust: 1.441574 * 1000 gives the peak checked below.
    EXPECT_NEAR(Impulse(r.Points) / 10, 1000, 1e-9);
    double peakThrust = 0, peakTime = 0;
    for (const ThrustPoint &p : r.Points)
        if (p.Thrust > peakThrust) {
            peakThrust = p.Thrust;
            peakTime = p.Time;
        }
    EXPECT_NEAR(peakThrust, 1441.6, 0.05);
    EXPECT_NEAR(peakTime, 0.39, 1e-12);

    EngineRecord doubled;
    ASSERT_TRUE(GetThrustCurve(doubled, "Finocyl 5-Star", 1, 2));
    for (size_t k = 0; k < doubled.Points.size(); ++k) {
        // Factors of 1 and 2 are exact in floating point, so equality holds without a tolerance.
        EXPECT_EQ(doubled.Points[k].Time, ThrustCurves[0].Points[k].Time);
        EXPECT_EQ(doubled.Points[k].Thrust, 2 * ThrustCurves[0].Points[k].Thrust);
    }
    EXPECT_FALSE(GetThrustCurve(doubled, "Linear", 1, 1));
}

TEST_F(EnginesTest, CurveFilesReplaceTheBuiltInCurve) {
    // Before scaling, this triangle has an area of 0.5, so its thrusts are doubled.
    Write("Ramp.cur", "Curve 1 1 P 1 1 Generic\r\n0.5 1\r\n1 0\r\n");
    Write("Broken.cur", "Curve 1 1 P 1 1 Generic\r\n0.5 1\r\n0.4 0\r\n");
    LoadThrustCurves(true, false);
    // Unlike the engine menu, the curve list leaves a refused file out.
    EXPECT_EQ(curves_, (std::vector<std::string>{"Linear", "Ramp"}));
    ASSERT_EQ(ThrustCurves.size(), 1u);
    EXPECT_NEAR(Impulse(ThrustCurves[0].Points), 1.0, 1e-12);
    EXPECT_NE(notes_.back().find("Broken.cur"), std::string::npos);
}

TEST_F(EnginesTest, ShippedEngineFilesAllLoad) {
    PropulsionHooks.EnginesFolder = [] { return std::string(TARVO_SOURCE_DIR) + "/data/Engines/"; };
    LoadEngines(true, false);
    LoadThrustCurves(true, false);
    // Since the menu also names refused files, equal counts mean that every shipped engine was
    // accepted.
    EXPECT_EQ(EngineCount, static_cast<int32_t>(menu_.size()));
    EXPECT_GE(EngineCount, 2);
    for (const EngineRecord &e : EngineList) {
        SCOPED_TRACE(e.Name);
        EXPECT_GT(e.SeaLevelIsp, 50);
        EXPECT_LT(e.SeaLevelIsp, 300);
    }
    EXPECT_NE(std::find(curves_.begin(), curves_.end(), "Finocyl 5-Star"), curves_.end());
    EXPECT_EQ(notes_.back(), "");
}

} // namespace
} // namespace tarvo
