/*
 * Loads small asteroid, comet and moon catalogues from a temporary folder and compares the
 * resulting global records with values worked out in the tests, then downloads catalogues from a
 * loopback HTTP server and checks which local files survive. Text builders lay out fixed-column
 * records, while the fixture points the loaders at the folder and gives the Sun a known GM. Files,
 * density and hooks are globals or disk state that a loader reads when called, so a test sets them
 * first and looks at the counts and arrays afterwards.
 */
#include "startup/small_bodies.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/settings_text.h"
#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/download_names.h"
#include "startup/names.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/world/loopback_http.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

// Metres per astronomical unit, as the expected axes are in metres.
constexpr double kAU = 149597870700;
constexpr double kDeg = 0.0174532925199433;

// Puts text at 1-based columns of a record, right-aligned in its field.
void Put(std::string &r, size_t from, size_t to, const std::string &text) {
    // Both end columns belong to the field: 43 to 47 is five characters wide and starts at offset
    // 42.
    size_t width = to - from + 1;
    std::string f = text.size() < width ? std::string(width - text.size(), ' ') + text : text;
    // As many characters are written as are replaced, so the record keeps its length and later
    // columns do not move. Text wider than its field loses its tail.
    r.replace(from - 1, width, f.substr(0, width));
}

// The members are text so that a test decides the exact characters of a field. Brace lists give
// the axis before the eccentricity, although the record holds the eccentricity first.
struct Asteroid {
    std::string name, h, diameter, a, e;
};

// Gives 266 columns plus CR LF. The name is copied from column 1 with its leading blanks, which
// the loader trims: "     1 Ceres" is read as "1 Ceres". The constants are mean anomaly 10,
// periapsis 20, node 30 and inclination 5 degrees, which the first test looks for.
std::string AsteroidRecord(const Asteroid &x) {
    std::string r(266, ' ');
    r.replace(0, x.name.size(), x.name);
    Put(r, 43, 47, x.h);
    Put(r, 60, 64, x.diameter);
    Put(r, 107, 114, "20200531");
    Put(r, 116, 125, "10.0");
    Put(r, 127, 136, "20.0");
    Put(r, 138, 147, "30.0");
    Put(r, 149, 157, "5.0");
    Put(r, 159, 168, x.e);
    Put(r, 170, 181, x.a);
    return r + "\r\n";
}

// Comet lines end in a bare LF, unlike the asteroid records. The name starts at column 1 and q is
// the perihelion distance in astronomical units.
std::string CometLine(const std::string &name, const std::string &q, const std::string &e) {
    std::string r(120, ' ');
    r.replace(0, name.size(), name);
    Put(r, 53, 63, q);
    Put(r, 65, 74, e);
    Put(r, 76, 84, "162.2");
    Put(r, 86, 94, "111.3");
    Put(r, 96, 104, "58.4");
    // Offset 105 is column 106. The thirteen characters are the perihelion time, 9 February 1986
    // plus 0.4589 of a day.
    r.replace(105, 13, "19860209.4589");
    return r + "\n";
}

class SmallBodiesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    double sunGM = 0;
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarvo-skycat-XXXXXX";
        root = mkdtemp(pattern);
        PlanetsFolder = root.string() + "/";
        CatalogueHooks = CatalogueHookTable{};
        InitNames();
        // The old GM is kept for TearDown. The fixed one is the figure the tests use for their own
        // mean motion, which they compare to the last few bits of a double.
        sunGM = BodyByCode(CodeSun).GM;
        BodyByCode(CodeSun).GM = 1.32712440018e20;
        // The first address carries a query, yet the tests write plain astorb.dat: the local name
        // leaves "?v=2" out.
        InfoText = "[Info]\r\nAsteroidsFile=https://h/pub/astorb.dat?v=2\r\n"
                   "CometsFile=https://h/pub/Comets.ini\r\n";
        AsteroidDensity = 0;
    }
    // These globals outlive the test object, so they are put back here for whatever test runs next
    // in the process.
    void TearDown() override {
        BodyByCode(CodeSun).GM = sunGM;
        CatalogueHooks = CatalogueHookTable{};
        InfoText.clear();
        AsteroidDensity = 0;
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        // Binary mode keeps CR LF and LF as given. The temporary stream closes at the end of the
        // statement, so the bytes are on disk before a loader opens the file.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

// At density 0 an asteroid gets in by a small magnitude or by a diameter from 350 km: Ceres passes
// at 1.9 without a diameter, Small fails at 2.5 and 349, Large passes at 2.5 and 350. NoAxis would
// pass on both counts but has no semi-major axis.
TEST_F(SmallBodiesTest, AsteroidDensityFilterAndRecords) {
    std::string file = AsteroidRecord({"     1 Ceres", "1.9", "0", "2.7", "0.1"}) +
                       AsteroidRecord({"     2 Small", "2.5", "349", "2.7", "0.1"}) +
                       AsteroidRecord({"     3 Large", "2.5", "350", "2.7", "0.1"}) +
                       AsteroidRecord({"     4 NoAxis", "1.0", "900", "0", "0.1"}) +
                       AsteroidRecord({"     5 Last", "1.0", "100", "1.0", "0.2"});
    // The tail is shorter than a record and must not count as one.
    Write("astorb.dat", file + "  cut record");
    LoadAsteroids(false, false);
    ASSERT_EQ(AsteroidCount, 3);
    EXPECT_EQ(Asteroids[0].Name, "1 Ceres");
    EXPECT_EQ(Asteroids[1].Name, "3 Large");
    // The file holds a diameter in km and the record a radius in metres: 350 km gives 175000.
    EXPECT_EQ(Asteroids[1].Radius, 175000);
    EXPECT_EQ(Asteroids[2].Name, "5 Last");
    EXPECT_EQ(Asteroids.size(), 3u);
    EXPECT_EQ(AsteroidNear.size(), 3u);
    const SmallBodyRecord &b = Asteroids[0];
    EXPECT_DOUBLE_EQ(b.SemiMajorAxis, 2.7 * kAU);
    EXPECT_DOUBLE_EQ(b.Inclination, 5 * kDeg);
    EXPECT_DOUBLE_EQ(b.Node, 30 * kDeg);
    EXPECT_DOUBLE_EQ(b.Periapsis, 20 * kDeg);
    EXPECT_EQ(b.Class, 6);
    // The mean anomaly is carried back from the epoch to J2000.
    double n = std::sqrt(1.32712440018e20 / std::pow(2.7 * kAU, 3));
    // For 2.7 AU this is about 4.49e-8 rad/s, a period of some 4.4 years.
    EXPECT_DOUBLE_EQ(b.MeanMotion, n);
    double te = DateToJ2000(2020, 5, 31, 0, 0, 0);
    // The stored anomaly is not reduced to one turn: about 28.9 rad pass between J2000 and the
    // epoch, so it is near -28.7 and the plain sum gives 10 degrees back.
    EXPECT_NEAR(b.MeanAnomaly + n * te, 10 * kDeg, 1e-9);

    // Density 4 lets Small in as well, while NoAxis stays out for its zero axis.
    AsteroidDensity = 4;
    LoadAsteroids(false, false);
    EXPECT_EQ(AsteroidCount, 4);
}

// The first case reaches from 0.8 to 1.2 AU and so crosses 1 AU; the second ends at an aphelion of
// 0.88. From the fourth case on the eccentricity is 0, so the axis alone picks the class.
TEST(AsteroidClasses, ByPerihelionAphelionAndAxis) {
    struct {
        double a, e;
        int16_t cls;
    } cases[] = {{1.0, 0.2, 2}, {0.8, 0.1, 1}, {2.7, 0.1, 6}, {1.2, 0.0, 3},
                 {2.0, 0.0, 4}, {2.3, 0.0, 5}, {3.5, 0.0, 7}, {4.0, 0.0, 8},
                 {5.2, 0.0, 9}, {20, 0.0, 10}, {45, 0.0, 11}, {100, 0.0, 12}};
    for (auto c : cases)
        EXPECT_EQ(AsteroidClass(c.a * kAU, c.e), c.cls) << c.a << " " << c.e;
}

// The loader skips two header lines and turns the slash of a name into a blank. In these names the
// letter that sets the class stands just before the first blank: P of "1P Halley" gives 1, C gives
// 2, X 3, D 4 and A 5.
TEST_F(SmallBodiesTest, CometNamesTypesAndDensityLimit) {
    std::string text = "header 1\nheader 2\n";
    text += CometLine("1P/Halley", "0.5871", "0.9679");
    text += CometLine("C/1995 O1 (Hale-Bopp)", "0.9141", "1.0");
    text += CometLine("X/1106 C1", "0.2", "0.5");
    text += CometLine("NoSpace", "0.0", "0.5"); // no perihelion distance: skipped
    text += CometLine("D/1993 F2-A", "1.0", "0.5");
    text += CometLine("A/2017 U1", "1.0", "0.5");
    Write("Comets.ini", text);
    AsteroidDensity = 4;
    LoadComets(false);
    ASSERT_EQ(CometCount, 5);
    EXPECT_EQ(Comets[0].Name, "1P Halley");
    EXPECT_EQ(Comets[0].Class, 1);
    EXPECT_EQ(Comets[1].Name, "C 1995 O1 (Hale-Bopp)");
    EXPECT_EQ(Comets[1].Class, 2);
    // An eccentricity of 1 would make the axis q / (1 - e) infinite, so it is held at 0.99: 0.9141
    // / 0.01 gives 91.41 AU.
    EXPECT_EQ(Comets[1].Eccentricity, 0.99);
    EXPECT_NEAR(Comets[1].SemiMajorAxis, 100 * 0.9141 * kAU, 1);
    EXPECT_EQ(Comets[2].Class, 3);
    EXPECT_EQ(Comets[3].Class, 4);
    EXPECT_EQ(Comets[4].Class, 5);
    EXPECT_EQ(Comets[0].Radius, 0);
    double tp = DateToJ2000(1986, 2, 9, 0, 0, 0) + 0.4589 * 86400;
    // The anomaly is 0 at perihelion, so at J2000 it is the motion since then. The time is
    // negative for 1986, which makes the anomaly positive, about 1.1 rad.
    EXPECT_NEAR(Comets[0].MeanAnomaly, -tp * Comets[0].MeanMotion, 1e-9);

    AsteroidDensity = 0;
    LoadComets(false);
    EXPECT_EQ(CometCount, 4);
    AsteroidDensity = 17; // unknown: as 0
    LoadComets(false);
    EXPECT_EQ(CometCount, 4);
    EXPECT_EQ(CometType("NoSpace"), 0);
    EXPECT_EQ(CometType("Q/z y"), 0);
    EXPECT_EQ(CometType("q/p y"), 1); // the letter counts in upper case
}

// Density 1 keeps moons from a radius of 10 km: Edge at 10 stays and Small at 9 goes, as does
// NoAxis with its zero axis. Mars comes before Jupiter in the result although its file is written
// second.
TEST_F(SmallBodiesTest, MoonsByPlanetAndRadius) {
    Write(BodyName(CodeJupiter) + ".Moons.ini",
          "Io,1821.6,0,20000101.5,421800,0.004,84.129,342.021,0.036,43.977\n"
          "Small,9,0,20000101.5,100000,0,0,0,0,0\n"
          "Edge,10,0,20000101.5,200000,0,0,0,0,0\n"
          "NoAxis,50,0,20000101.5,0,0,0,0,0,0\n");
    Write(BodyName(CodeMars) + ".Moons.ini", "Phobos,11.1,0,20000101,9376,0.0151,0,0,0,0\n");
    AsteroidDensity = 1;
    LoadMoons(false);
    ASSERT_EQ(MoonCount, 3);
    EXPECT_EQ(Moons[0].Name, "Phobos");
    // A moon's class is the code of its planet with the sign turned.
    EXPECT_EQ(Moons[0].Class, -CodeMars);
    EXPECT_EQ(Moons[1].Name, "Io");
    EXPECT_EQ(Moons[1].Class, -12);
    EXPECT_DOUBLE_EQ(Moons[1].Radius, 1821600);
    EXPECT_DOUBLE_EQ(Moons[1].SemiMajorAxis, 421800e3);
    EXPECT_DOUBLE_EQ(Moons[1].Eccentricity, 0.004);
    EXPECT_DOUBLE_EQ(Moons[1].Node, 43.977 * kDeg);
    EXPECT_EQ(Moons[2].Name, "Edge");
    EXPECT_EQ(MoonNear.size(), 3u);
}

TEST_F(SmallBodiesTest, MissingFilesGiveEmptyCatalogues) {
    InfoText.clear();
    LoadAsteroids(true, false);
    LoadComets(false);
    LoadMoons(false);
    EXPECT_EQ(AsteroidCount + CometCount + MoonCount, 0);
    // The arrays together still hold three records while the counts are 0, so code has to go by
    // the counts and not by size().
    EXPECT_EQ(Asteroids.size() + Comets.size() + Moons.size(), 3u);
}

// A size of 0 or -1 gives -1, and reading past the size stops at 100. The last case would overflow
// 32 bits if the count were multiplied by 100 there; it gives 95.
TEST(DownloadPercent, OnlyWithAKnownSize) {
    struct {
        int32_t read, max, percent;
    } cases[] = {
        {50, 200, 25}, {0, -1, -1}, {500, 0, -1}, {300, 200, 100}, {2000000000, 2100000000, 95}};
    for (auto c : cases)
        EXPECT_EQ(DownloadPercent(c.read, c.max), c.percent) << c.read << "/" << c.max;
}

// The note stays active as long as the test wants; its other calls do nothing.
class ActiveNote : public StatusNoteWindow {
public:
    std::vector<std::string> texts;
    void SetText(const std::string &t) override { texts.push_back(t); }
    NoteMetrics Metrics() const override { return {}; }
    bool IconVisible() const override { return false; }
    void SetIconVisible(bool) override {}
    int32_t BackColor() const override { return 0; }
    void SetBackColor(int32_t) override {}
    // Showing the buttons makes the note active, but hiding them does not end that, so the tests
    // clear Active themselves.
    void SetButtonsVisible(bool visible) override {
        if (visible)
            Active = true;
    }
    void Place(const NoteLayout &) override {}
    bool Visible() const override { return true; }
    void Hide() override {}
    void StopTimer() override {}
    void StartTimer(int32_t) override {}
    void Repaint() override {}
};

class VisibleHost : public StatusNoteHost {
public:
    bool MainVisible() const override { return true; }
    bool MainMinimized() const override { return false; }
    double MainLeft() const override { return 0; }
    double MainTop() const override { return 0; }
    double MainWidth() const override { return 800; }
    double MainHeight() const override { return 600; }
    // 15 twips per pixel correspond to 96 dots per inch, with 1440 twips to the inch.
    double TwipsPerPixelX() const override { return 15; }
    double TwipsPerPixelY() const override { return 15; }
    void DeliverInput() override {}
};

TEST_F(SmallBodiesTest, DownloadsKeepOldFilesOnFailure) {
    testing::LoopbackHttp server;
    std::string asteroids = AsteroidRecord({"     1 Ceres", "1.9", "0", "2.7", "0.1"});
    // The path is registered with its query, so the request has to carry the query although the
    // local file name does not.
    server.Serve("/pub/astorb.dat?v=2", testing::LoopbackHttp::Ok(asteroids));
    server.Serve("/pub/Comets.ini", testing::LoopbackHttp::Truncated(
                                        "h\nh\n" + CometLine("1P/Halley", "0.5871", "0.9679")));
    InfoText = "[Info]\r\nAsteroidsFile=" + server.Url("/pub/astorb.dat?v=2") +
               "\r\nCometsFile=" + server.Url("/pub/Comets.ini") + "\r\n";
    // The comet transfer breaks off, and these three bytes must still be the whole file
    // afterwards.
    Write("Comets.ini", "old");
    Download download;
    ActiveNote note;
    VisibleHost host;
    BindStatusNote(&note, nullptr, &host);
    CatalogueHooks.Download = &download;
    DownloadAsteroidsAndComets();
    note.Active = false;
    // Note and host are locals, so they are unbound before they go out of scope.
    BindStatusNote(nullptr, nullptr, nullptr);
    EXPECT_EQ(AsteroidCount, 1);
    std::ifstream in(root / "Comets.ini", std::ios::binary);
    std::string comets((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(comets, "old");
    EXPECT_FALSE(std::filesystem::exists(root / "astorb.dat?v=2"));
}

TEST_F(SmallBodiesTest, ClosingTheNoteAbortsWithoutReloading) {
    testing::LoopbackHttp server;
    server.Serve("/pub/astorb.dat", testing::LoopbackHttp::Slow(AsteroidRecord(
                                        {"     1 Ceres", "1.9", "0", "2.7", "0.1"})));
    InfoText = "[Info]\r\nAsteroidsFile=" + server.Url("/pub/astorb.dat") + "\r\n";
    Write("astorb.dat", AsteroidRecord({"     7 Old", "1.0", "0", "2.7", "0.1"}));
    Download download;
    ActiveNote note;
    VisibleHost host;
    BindStatusNote(&note, nullptr, &host);
    CatalogueHooks.Download = &download;
    int polls = 0;
    CatalogueHooks.DoEvents = [&] {
        // The third pass through the event hook falls inside the slow transfer, so the abort
        // happens with the download under way.
        if (++polls == 3)
            note.Active = false; // the user closes the note
    };
    // A reload of the old file would raise this to 1, so a 0 afterwards shows that none took
    // place.
    AsteroidCount = 0;
    DownloadAsteroidsAndComets();
    BindStatusNote(nullptr, nullptr, nullptr);
    ASSERT_FALSE(note.texts.empty());
    EXPECT_EQ(note.texts.back(), "Download aborted");
    EXPECT_EQ(AsteroidCount, 0);
    // The aborted download left the earlier file whole, and it still loads.
    LoadAsteroids(false, false);
    ASSERT_EQ(AsteroidCount, 1);
    EXPECT_EQ(Asteroids[0].Name, "7 Old");
}

// A number too large for a double is a malformed field: it stays 0 and the lines after it are
// read. A loader that is left by an exception (here from a hook) is not refused afterwards: the
// mended file reloads whole.
TEST_F(SmallBodiesTest, NumbersBeyondADoubleAndAnInterruptedLoad) {
    AsteroidDensity = 4;
    // The radius of A and the eccentricity of B become 0 and both moons stay. Far loses its axis
    // in the same way and is dropped like any moon without one.
    Write(BodyName(CodeJupiter) + ".Moons.ini", "A,1e999,0,20000101.1e999,1000,0,0,0,0,0\n"
                                                "Far,1,0,20000101,1e999,0,0,0,0,0\n"
                                                "B,2,0,20000101,2000,-1e999,0,0,0,0\n");
    LoadMoons(false);
    ASSERT_EQ(MoonCount, 2);
    EXPECT_EQ(Moons[0].Name, "A");
    EXPECT_EQ(Moons[0].Radius, 0);
    EXPECT_EQ(Moons[1].Name, "B");
    EXPECT_EQ(Moons[1].Eccentricity, 0);

    std::string comets = "header 1\nheader 2\n";
    std::string late = CometLine("1P/Halley", "0.5871", "0.9679");
    // Fourteen characters replace the usual thirteen, the last one taking the blank that follows,
    // so the line keeps its length.
    late.replace(105, 14, "19860209.9e999");
    comets += late + CometLine("2P/Encke", "0.33", "0.85");
    Write("Comets.ini", comets);
    LoadComets(false);
    ASSERT_EQ(CometCount, 2);
    // The comparison holds for either sign of zero.
    EXPECT_EQ(Comets[0].MeanAnomaly, -0.0); // the perihelion time reads as J2000

    std::string record = AsteroidRecord({"     1 Ceres", "1.9", "0", "2.7", "0.1"});
    // Offset 106 is column 107, where the epoch starts. Four characters replace four, so the
    // fields after it stay in place.
    record.replace(106, 4, "9e99"); // the epoch's year
    Write("astorb.dat", record);
    LoadAsteroids(false, false);
    EXPECT_EQ(AsteroidCount, 1);

    CatalogueHooks.DoEvents = [] { throw Error(7, "Out of memory"); };
    EXPECT_THROW(LoadMoons(false), Error);
    // The hook has to go before the next load, which would otherwise throw again.
    CatalogueHooks.DoEvents = nullptr;
    Write(BodyName(CodeJupiter) + ".Moons.ini",
          "A,1,0,20000101,1000,0,0,0,0,0\nB,2,0,20000101,2000,0,0,0,0,0\n");
    LoadMoons(false);
    EXPECT_EQ(MoonCount, 2);
}

} // namespace
} // namespace tarvo
