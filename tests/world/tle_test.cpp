#include "world/tle.h"

#include "common/calendar.h"
#include "common/vector_math.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/hooks.h"
#include "world/kepler.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tarvo {
namespace {

constexpr double kDeg = 0.0174532925199433;

class TleTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadBuiltInPlanets();
        preset_ = "Default";
        WorldHooks.PresetName = [this] { return preset_; };
        Mass = 1000;
        ReferenceArea = 2;
        DragCoefficient = 2.2;
    }
    void TearDown() override {
        WorldHooks = {};
        test::LoadBuiltInPlanets();
        Earth.X = Earth.Y = Earth.Z = Earth.RelVX = Earth.RelVY = Earth.RelVZ = 0;
        SimTime = LaunchTime = Mass = ReferenceArea = DragCoefficient = 0;
    }
    // Puts the vehicle at r, v given in the Earth's equatorial frame.
    void PlaceVehicle(const double r[3], const double v[3]) {
        double x = r[0], y = r[1], z = r[2];
        BodyRecord untranslated = Earth;
        untranslated.X = untranslated.Y = untranslated.Z = 0;
        EquatorialToScene(untranslated, x, y, z);
        Earth.X = -x, Earth.Y = -y, Earth.Z = -z;
        x = v[0], y = v[1], z = v[2];
        EquatorialToScene(untranslated, x, y, z);
        Earth.RelVX = x, Earth.RelVY = y, Earth.RelVZ = z;
    }
    std::vector<std::string> Lines(const std::string &text) {
        std::vector<std::string> lines;
        size_t start = 0, p;
        while ((p = text.find("\r\n", start)) != std::string::npos) {
            lines.push_back(text.substr(start, p - start));
            start = p + 2;
        }
        EXPECT_EQ(start, text.size());
        return lines;
    }
    std::string preset_;
};

TEST_F(TleTest, ColumnFormats) {
    EXPECT_EQ(TleAngle(2 * 3.14159265358979), " 360.0000");
    EXPECT_EQ(TleAngle(-0.1), " 000.0000");
    EXPECT_EQ(TleAngle(7), " 360.0000");
    EXPECT_EQ(TleAngle(51.6416 * kDeg), " 051.6416");
    EXPECT_EQ(TleEccentricity(0.0001234), " 0001234");
    EXPECT_EQ(TleEccentricity(1.2), " 9999999");
    EXPECT_EQ(TleEccentricity(-0.1), " 0000000");
    EXPECT_EQ(TleExponent(0.00012345), " 12345-3");
    EXPECT_EQ(TleExponent(0.000012345), " 12345-4");
    EXPECT_EQ(TleExponent(-0.5), "-50000+0");
    EXPECT_EQ(TleExponent(3.2), " 32000+1");
    EXPECT_EQ(TleExponent(0.0999999), " 10000+0"); // the rounding carries into the exponent
    EXPECT_EQ(TleExponent(0), " 00000-0");
    EXPECT_EQ(TleExponent(5e-11), " 00000-0");
    EXPECT_EQ(TleExponent(1e9), " 99999+9");
    EXPECT_EQ(TleMeanMotion(15.5), " 15.50000000");
    EXPECT_EQ(TleMeanMotion(120), " 99.99999999");
    EXPECT_EQ(TleMeanMotion(-1), " 00.00000000");
}

TEST_F(TleTest, CheckDigitCountsDigitsAndMinusSigns) {
    std::string text = "xx1 -.5-x9 0";
    size_t position = 3;
    TleChecksum(text, position, 10);
    // Over "1 -.5-x9 " the sum is 1 + 1 + 5 + 1 + 9 = 17.
    EXPECT_EQ(text, "xx1 -.5-x9 7");
    EXPECT_EQ(position, 13u);
}

TEST_F(TleTest, CatalogueNumberAndEpochFields) {
    struct Case {
        const char *preset;
        const char *number;
    };
    const Case cases[] = {{"LEO SN-25544", "25544"}, {"LEO SN-25544 test", "00000"},
                          {"LEO", "00000"},          {"sn-25544", "00000"},
                          {"SN-00042", "00042"},     {"Café SN-12345", "12345"},
                          {"SN--1234", "00000"}};
    const double r[3] = {6778137, 0, 0}, v[3] = {0, 4800, 6000};
    PlaceVehicle(r, v);
    LaunchTime = DateToJ2000(2024, 1, 1, 0, 0, 0);
    for (const Case &c : cases) {
        preset_ = c.preset;
        auto lines = Lines(MakeTle(Earth));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].substr(2, 5), c.number) << c.preset;
        EXPECT_EQ(lines[2].substr(2, 5), c.number) << c.preset;
    }
    EXPECT_EQ(Lines(MakeTle(Earth))[1].substr(18, 14), "24001.00000000");
    SimTime = 86400 * 1.5; // 2 January 12:00
    EXPECT_EQ(Lines(MakeTle(Earth))[1].substr(18, 14), "24002.50000000");
}

TEST_F(TleTest, LayoutOfTheThreeLines) {
    const double r[3] = {-6778137, 0, 0}, v[3] = {0, -4800, 6000};
    PlaceVehicle(r, v);
    LaunchTime = DateToJ2000(2000, 3, 1, 6, 0, 0);
    ReferenceArea = 0; // no drag
    const std::string text = MakeTle(Earth);
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "SATELLITE               ");
    EXPECT_EQ(lines[1].size(), 69u);
    EXPECT_EQ(lines[2].size(), 69u);
    EXPECT_EQ(lines[1].substr(0, 18), "1 00000U 00000A   ");
    EXPECT_EQ(lines[1].substr(32, 29), " -.00000000  00000-0  00000-0");
    EXPECT_EQ(lines[1].substr(61, 7), " 0 0000");
    EXPECT_EQ(lines[2].substr(0, 7), "2 00000");
    EXPECT_EQ(lines[2].substr(63, 5), "00000");
}

struct Sgp4Result {
    double x, y, z;
    long satnum;
    int epochYear;
    double epochDays, bstar, inclination, node, eccentricity, perigee, meanAnomaly, meanMotion;
};

// Runs Debian's sgp4 on the text; false with the message when it refuses it.
bool RunSgp4(const std::string &text, Sgp4Result &out, std::string &message) {
    const auto path =
        std::filesystem::temp_directory_path() / ("tarvo-tle-" + std::to_string(getpid()) + ".tle");
    std::ofstream(path, std::ios::binary) << text;
    const std::string command = "/usr/bin/python3 " + std::string(TARVO_SOURCE_DIR) +
                                "/tests/world/tle_sgp4.py " + path.string() + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        message = "cannot start python";
        return false;
    }
    char buf[4096];
    std::string output;
    while (fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = pclose(pipe);
    std::filesystem::remove(path);
    message = output;
    if (status != 0)
        return false;
    std::istringstream in(output);
    in >> out.x >> out.y >> out.z >> out.satnum >> out.epochYear >> out.epochDays >> out.bstar >>
        out.inclination >> out.node >> out.eccentricity >> out.perigee >> out.meanAnomaly >>
        out.meanMotion;
    return static_cast<bool>(in);
}

// Orbits from low to medium, inbound and outbound, read back and propagated to the epoch by a
// real SGP4: the elements it parses are the ones written, and the position at the epoch lies
// within a few km of the vehicle. SGP4 takes the osculating elements as its mean elements; its
// short-period terms alone move the epoch position of a two-body orbit by 6 to 12 km.
TEST_F(TleTest, Sgp4ReadsAndPropagatesTheSet) {
    struct Case {
        const char *name;
        double r[3], v[3];
        double kilometres;
    };
    const Case cases[] = {
        {"ISS-like", {6778137, 0, 0}, {0, 4765, 6033}, 15},
        {"low, inbound", {-4000000, 5200000, 1800000}, {-5100, -4700, 2600}, 15},
        {"sun-synchronous", {1000000, -2000000, 6800000}, {-1500, 6900, 1800}, 15},
        {"medium, GPS-like", {26560000, 0, 0}, {0, 2220, 3170}, 12},
        {"medium, eccentric", {12000000, 3000000, -2000000}, {-1200, 5500, 1500}, 12},
    };
    preset_ = "Test SN-25544";
    LaunchTime = DateToJ2000(2000, 1, 3, 18, 30, 0);
    SimTime = 4321.25;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PlaceVehicle(c.r, c.v);
        const std::string text = MakeTle(Earth);
        Sgp4Result s;
        std::string message;
        ASSERT_TRUE(RunSgp4(text, s, message)) << message << text;
        EXPECT_EQ(s.satnum, 25544);
        EXPECT_EQ(s.epochYear, 0);
        EXPECT_NEAR(s.epochDays, 3 + (18.5 * 3600 + 4321.25) / 86400, 1e-8);
        EXPECT_NEAR(s.bstar, 2.2 * 2 / (2 * 1000) * 0.15696615, 1e-8);

        double r[3], v[3];
        VehicleStateInBodyFrame(Earth, r, v);
        double e, a, i, node, w, nu, M, n, E, energy;
        StateToElements(r, v, Earth.GM, e, a, i, node, w, nu, M, n, E, energy);
        EXPECT_NEAR(s.inclination, i, 1e-6);
        EXPECT_NEAR(s.node, node, 1e-6);
        EXPECT_NEAR(s.eccentricity, e, 1.1e-7);
        EXPECT_NEAR(s.perigee, w, 1e-6);
        EXPECT_NEAR(s.meanAnomaly, M, 1e-6);
        EXPECT_NEAR(s.meanMotion, n * 2 * kPi / 1440, 1e-10);

        const double dx = s.x - r[0] / 1000, dy = s.y - r[1] / 1000, dz = s.z - r[2] / 1000;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), c.kilometres);
    }
}

} // namespace
} // namespace tarvo
