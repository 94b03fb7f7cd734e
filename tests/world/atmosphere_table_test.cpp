/*
 * Checks how atmosphere text becomes a table, how the table is looked up by altitude, and how
 * planet files are loaded. The first tests parse text into rows placed 1 km apart by their
 * position, with a pressure worked out from density, temperature and the header's gas constant,
 * and with steps leading to the next row. The lookup tests then interpolate in such tables. The
 * loader tests go through global state instead: they point PlanetsFolder at a folder of their own,
 * write files there, call LoadAtmosphere and read the results from Earth and Mars.
 */
#include "world/atmosphere_table.h"

#include <gtest/gtest.h>

#include "state/settings.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace tarvo;

namespace {

// Binary mode hands the parser the line ends exactly as stored. A file that cannot be opened gives
// an empty string, which parses to one row, so the callers' check of the table size fails first.
std::string ReadDataFile(const std::string &name) {
    std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/data/Planets/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Parsed {
    AtmosphereRows table;
    // No test text holds -7, so finding it after parsing means the parser never wrote the value,
    // which a start value of 0 could not tell from a field read as 0.
    double r = -7, gamma = -7;
};

Parsed Parse(const std::string &text) {
    Parsed p;
    ParseAtmosphereTable(p.table, p.r, p.gamma, text);
    return p;
}

} // namespace

TEST(AtmosphereTable, ReadsHeaderRowsAndComputesPressureWithTheFilesR) {
    Parsed p = Parse("001.0,188.9,1.29,Mars,0N,0E,2000-01-01,12:00:00\r\n"
                     "000.0,2.000E-02,210.0\r\n005.0,1.0E-02,200\r\n010.0,5E-03,190");
    EXPECT_DOUBLE_EQ(p.r, 188.9);
    EXPECT_DOUBLE_EQ(p.gamma, 1.29);
    ASSERT_EQ(p.table.size(), 3u); // altitudes 0, 5, 10 in the file still give rows 0, 1, 2 km
    // Density times gas constant times temperature of the first row: 0.02 * 188.9 * 210 = 793.38.
    EXPECT_NEAR(p.table[0].Pressure, 793.38, 1e-9);
    EXPECT_DOUBLE_EQ(p.table[1].Density, 0.01);
    EXPECT_DOUBLE_EQ(p.table[2].Temperature, 190);
}

TEST(AtmosphereTable, StepsReproduceTheNextRowAndTheLastRowHasNone) {
    Parsed p = Parse(ReadDataFile("Earth.Air.ini"));
    // Row 0 is 0 km and row 500 is 500 km. The check is an ASSERT because the code below relies on
    // the table being filled.
    ASSERT_EQ(p.table.size(), 501u);
    for (size_t j = 0; j + 1 < p.table.size(); ++j) {
        const AtmosphereRow &a = p.table[j], &b = p.table[j + 1];
        // A step is the next row's value minus this one's, and adding it back may round in the
        // last bits, so the comparison allows a few units there.
        EXPECT_DOUBLE_EQ(a.Density + a.DensityStep, b.Density) << j;
        EXPECT_DOUBLE_EQ(a.Pressure + a.PressureStep, b.Pressure) << j;
        EXPECT_DOUBLE_EQ(a.Temperature + a.TemperatureStep, b.Temperature) << j;
    }
    const AtmosphereRow &last = p.table.back();
    EXPECT_EQ(last.DensityStep, 0);
    EXPECT_EQ(last.PressureStep, 0);
    EXPECT_EQ(last.TemperatureStep, 0);
}

TEST(AtmosphereTable, WhereTheRowsEnd) {
    struct Case {
        const char *name;
        std::string text;
        size_t rows;
        double r;
    };
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "0,1,2\r\n";
    std::string many;
    for (int i = 0; i < 120; ++i)
        many += "0,1,2\n"; // LF alone ends a line as well
    // An empty line ends the rows: in the second case the row behind it would have made eleven.
    // When that line comes first, not even the header is read and r stays -7. Empty text still
    // leaves one row, so a table is not left without any.
    const Case cases[] = {
        {"blank line right after the header", "0,287,1.4\r\n\r\n0,1,2\r\n", 1, 287},
        {"blank line after ten rows", "0,287,1.4\r\n" + ten + "\r\n0,1,2\r\n", 10, 287},
        {"text starting with an empty line", "\r\n0,287,1.4\r\n0,1,2\r\n", 1, -7},
        {"empty text", "", 1, -7},
        {"120 rows grow the table past 100", "0,287,1.4\n" + many, 120, 287},
        {"a line of blanks is a row of zeros", "0,287,1.4\r\n0,1,2\r\n   \r\n0,3,4", 3, 287},
    };
    for (const Case &c : cases) {
        Parsed p = Parse(c.text);
        EXPECT_EQ(p.table.size(), c.rows) << c.name;
        EXPECT_EQ(p.r, c.r) << c.name;
    }
    // The index picks the line-of-blanks case, so a case added before it moves it. Its middle line
    // is row 1, which keeps its place as zeros instead of ending the table like an empty line.
    Parsed blanks = Parse(cases[5].text);
    EXPECT_EQ(blanks.table[1].Density, 0);
    EXPECT_EQ(blanks.table[1].Temperature, 0);
    Parsed none = Parse("");
    EXPECT_EQ(none.table[0].Density, 0);
    EXPECT_EQ(none.gamma, -7);
}

TEST(AtmosphereTable, FieldsWithoutNumbersReadZero) {
    Parsed p = Parse("0,abc,1.4\r\n0,x,250K\r\n0,1.5E-03\r\n0, 1 2 ,1.5D+2\r\n");
    // The unreadable field is written as 0, not skipped, or r would still be -7.
    EXPECT_EQ(p.r, 0);
    EXPECT_DOUBLE_EQ(p.gamma, 1.4);
    EXPECT_EQ(p.table[0].Density, 0);
    EXPECT_EQ(p.table[0].Temperature, 250); // reading stops at the unit
    EXPECT_DOUBLE_EQ(p.table[1].Density, 1.5e-3);
    EXPECT_EQ(p.table[1].Temperature, 0);   // missing field
    EXPECT_EQ(p.table[2].Density, 12);      // blanks are ignored inside a number
    EXPECT_EQ(p.table[2].Temperature, 150); // "D" exponent
    // 1E999 is beyond the range of a double. It has to read as 0, since an infinite density would
    // spread into the pressure and the steps.
    Parsed huge = Parse("0,287,1.4\r\n0,1E999,250\r\n");
    EXPECT_EQ(huge.table[0].Density, 0);
}

TEST(AtmosphereTable, BuiltInEarthTableHoldsTheTellingRows) {
    const std::string text = DefaultAtmosphereText();
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "001.0,286.9,1.4,Earth,38N,0E,2000-01-01,12:00:00");
    const std::pair<const char *, const char *> rows[] = {
        {"000.0", "1.229E+00,288.4"}, {"001.0", "1.104E+00,284.8"}, {"010.0", "4.177E-01,223.0"},
        {"017.0", "1.460E-01,208.9"}, {"020.0", "8.915E-02,210.6"}, {"030.0", "1.748E-02,225.0"},
        {"040.0", "3.752E-03,254.2"}, {"046.0", "1.663E-03,264.6"}, {"050.0", "1.015E-03,259.7"},
        {"060.0", "2.869E-04,237.9"}, {"070.0", "7.099E-05,226.2"}, {"080.0", "1.675E-05,212.6"},
        {"090.0", "3.560E-06,189.8"}, {"096.0", "1.263E-06,183.3"}, {"100.0", "6.086E-07,185.5"},
        {"150.0", "1.792E-09,605.0"}, {"200.0", "2.126E-10,771.4"}, {"250.0", "4.743E-11,821.0"},
        {"300.0", "1.365E-11,836.0"}, {"350.0", "4.502E-12,840.6"}, {"400.0", "1.607E-12,842.0"},
        {"450.0", "6.080E-13,842.5"}, {"500.0", "2.436E-13,842.7"},
    };
    // The line breaks on both sides make each entry match a whole line, so extra digits or fields
    // fail. The last row therefore needs its line end too.
    for (const auto &[km, values] : rows)
        EXPECT_NE(text.find(std::string("\r\n") + km + "," + values + "\r\n"), std::string::npos)
            << km;
    Parsed p = Parse(text);
    ASSERT_EQ(p.table.size(), 501u);
    EXPECT_DOUBLE_EQ(p.r, 286.9);
    EXPECT_DOUBLE_EQ(p.gamma, 1.4);
    EXPECT_DOUBLE_EQ(p.table[97].Temperature, 183.3);
    for (size_t j = 0; j + 1 < p.table.size(); ++j)
        EXPECT_LT(p.table[j + 1].Density, p.table[j].Density) << j;
    // Local extremes: 208.9 K at 17 km, 264.6 K at 46 km, 183.3 K (the lowest) at 96-97 km.
    EXPECT_LT(p.table[17].Temperature, p.table[16].Temperature);
    EXPECT_LT(p.table[17].Temperature, p.table[18].Temperature);
    EXPECT_GT(p.table[46].Temperature, p.table[45].Temperature);
    EXPECT_GT(p.table[46].Temperature, p.table[47].Temperature);
    // This comparison has no tolerance: the parsed 183.3 must not come out even one bit below the
    // literal.
    for (const AtmosphereRow &row : p.table)
        EXPECT_GE(row.Temperature, 183.3);
    for (size_t j = 97; j < 500; ++j) // one decimal: the slow rise near the top shows in steps
        EXPECT_GE(p.table[j + 1].Temperature, p.table[j].Temperature) << j;
    // The loop above would also accept a flat line; this demands that the rise really starts after
    // 97 km.
    EXPECT_GT(p.table[98].Temperature, p.table[97].Temperature);
}

// The shipped Earth table against the published U.S. Standard Atmosphere 1976 (geometric
// altitude, density kg/m3, kinetic temperature K).
TEST(AtmosphereTable, EarthFileFollowsTheStandardAtmosphere1976) {
    Parsed p = Parse(ReadDataFile("Earth.Air.ini"));
    ASSERT_EQ(p.table.size(), 501u);
    EXPECT_TRUE(AtmosphereGasUsable(p.r, p.gamma));
    const struct {
        int km;
        double density, temperature;
    } published[] = {
        {0, 1.2250, 288.150},     {11, 3.6480e-1, 216.774}, {20, 8.8910e-2, 216.650},
        {30, 1.8410e-2, 226.509}, {50, 1.0269e-3, 270.650}, {70, 8.283e-5, 219.585},
        {86, 6.958e-6, 186.87},   {100, 5.604e-7, 195.08},  {120, 2.222e-8, 360.00},
        {150, 2.076e-9, 634.39},  {200, 2.541e-10, 854.56}, {300, 1.916e-11, 976.01},
        {400, 2.803e-12, 995.83}, {500, 5.215e-13, 999.24},
    };
    // The altitude serves directly as the row index, which holds only while rows are 1 km apart
    // and start at 0.
    for (const auto &row : published) {
        // Four significant digits in the file; above 150 km the model's atomic hydrogen,
        // left out of the table, is below 0.1 % of the density.
        EXPECT_NEAR(p.table[row.km].Density / row.density, 1.0, 1.5e-3) << row.km;
        EXPECT_NEAR(p.table[row.km].Temperature, row.temperature, 0.06) << row.km;
    }
}

// The shipped Mars table against the NASA Glenn Mars model: T = -31 - 0.000998 h (°C) below
// 7000 m, -23.4 - 0.00222 h above; p = 0.699 exp(-0.00009 h) kPa; rho = p / (0.1921 (T + 273.1)).
TEST(AtmosphereTable, MarsFileFollowsTheGlennModel) {
    Parsed p = Parse(ReadDataFile("Mars.Air.ini"));
    ASSERT_EQ(p.table.size(), 101u);
    EXPECT_TRUE(AtmosphereGasUsable(p.r, p.gamma));
    EXPECT_DOUBLE_EQ(p.r, 192.1);
    // 7 and 8 lie on either side of the model's change of formula: 7000 m is not above 7000 and
    // gives -37.986 °C, while 8000 m takes the other branch and gives -41.16 °C.
    for (int km : {0, 3, 7, 8, 20, 50, 90}) {
        double h = km * 1000.0;
        double t = h > 7000 ? -23.4 - 0.00222 * h : -31 - 0.000998 * h;
        // The model's 273.1 belongs here, although the kelvin check below uses 273.15. At 90 km t
        // is -223.2, so the sum is only 49.9 and a change of 0.05 would shift the density by 0.1
        // %, the whole tolerance.
        double rho = 0.699 * std::exp(-0.00009 * h) / (0.1921 * (t + 273.1));
        EXPECT_NEAR(p.table[km].Density / rho, 1.0, 1e-3) << km;
        EXPECT_NEAR(p.table[km].Temperature, t + 273.15, 0.051) << km;
    }
}

TEST(AtmosphereTable, LookupInterpolatesExtrapolatesAndEndsInVacuum) {
    Parsed p = Parse("0,287,1.4\r\n0,1.2,288\r\n1,1.0,280\r\n2,0.8,270\r\n");
    double rho, pr, t;
    // 1500 m is halfway between rows 1 and 2: density 1.0 + 0.5 * (0.8 - 1.0) = 0.9, temperature
    // 280 + 0.5 * (270 - 280) = 275.
    AtmosphereAt(p.table, 1500, rho, pr, t);
    EXPECT_DOUBLE_EQ(rho, 0.9);
    EXPECT_DOUBLE_EQ(t, 275);
    EXPECT_DOUBLE_EQ(pr, p.table[1].Pressure + 0.5 * p.table[1].PressureStep);
    // Below the table the first step is carried on downwards, giving a density of 1.3.
    AtmosphereAt(p.table, -500, rho, pr, t); // i = 0, f = -0.5
    EXPECT_DOUBLE_EQ(rho, 1.2 - 0.5 * (1.0 - 1.2));
    AtmosphereAt(p.table, 2000, rho, pr, t); // the last row itself
    EXPECT_DOUBLE_EQ(rho, 0.8);
    // Density and pressure drop to 0 just past the last row, but the temperature keeps that row's
    // 270.
    AtmosphereAt(p.table, 2000.5, rho, pr, t); // above the table: vacuum
    EXPECT_EQ(rho, 0);
    EXPECT_EQ(pr, 0);
    EXPECT_EQ(t, 270);
    // Far too large for an integer row index, so the range has to be checked before any
    // conversion.
    AtmosphereAt(p.table, 1e300, rho, pr, t);
    EXPECT_EQ(rho, 0);
    // Every ordered comparison with NaN is false, so a plain "above the table" check would let it
    // through. Unlike an altitude above the table, it gives temperature 0.
    AtmosphereAt(p.table, std::nan(""), rho, pr, t);
    EXPECT_EQ(rho, 0);
    EXPECT_EQ(t, 0);
    Parsed missing = Parse(""); // a missing file: one zero row
    AtmosphereAt(missing.table, 1000, rho, pr, t);
    EXPECT_EQ(rho, 0);
    EXPECT_TRUE(std::isfinite(t));
}

TEST(AtmosphereTable, UsableGas) {
    EXPECT_TRUE(AtmosphereGasUsable(286.9, 1.4));
    EXPECT_FALSE(AtmosphereGasUsable(0, 1.4));
    EXPECT_FALSE(AtmosphereGasUsable(-1, 1.4));
    EXPECT_FALSE(AtmosphereGasUsable(287, 1.0));
    // A check written as "refuse when R <= 0" would accept NaN.
    EXPECT_FALSE(AtmosphereGasUsable(std::nan(""), 1.4));
}

namespace {

// A Planets folder of its own for the loader.
class AtmosphereLoader : public ::testing::Test {
protected:
    std::filesystem::path folder;
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("tarvo-air-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        PlanetsFolder = folder.string() + "/";
        // Clears what an earlier load left, so that a gas value found later comes from the test's
        // own load.
        Earth.GasConstant = Earth.Gamma = Mars.GasConstant = Mars.Gamma = 0;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // LoadAtmosphere runs. Writing the same name again replaces the old content.
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
};

} // namespace

TEST_F(AtmosphereLoader, MissingFilesGiveTheBuiltInEarthAndAirlessMars) {
    LoadAtmosphere();
    EXPECT_EQ(Earth.AtmosphereTable.size(), 501u);
    EXPECT_DOUBLE_EQ(Earth.GasConstant, 286.9);
    EXPECT_DOUBLE_EQ(Earth.Gamma, 1.4);
    ASSERT_EQ(Mars.AtmosphereTable.size(), 1u);
    EXPECT_EQ(Mars.AtmosphereTable[0].Density, 0);
    EXPECT_EQ(Mars.GasConstant, 0);
}

TEST_F(AtmosphereLoader, EarthFileNeedsTwoRowsAndAUsableGas) {
    const struct {
        const char *name;
        const char *text;
        size_t rows;
        double r;
    } cases[] = {
        {"one row: the built-in table", "0,290,1.4\r\n0,1.2,288\r\n", 501, 286.9},
        {"two rows stay", "0,290,1.4\r\n0,1.2,288\r\n1,1.1,280\r\n", 2, 290},
        {"R of 0 is refused", "0,0,1.4\r\n0,1.2,288\r\n1,1.1,280\r\n", 501, 286.9},
        {"gamma of 1 is refused", "0,290,1\r\n0,1.2,288\r\n1,1.1,280\r\n", 501, 286.9},
    };
    // The cases share one folder and the Earth globals, so the table goes from 501 rows to 2 and
    // back to 501: a refused file brings back the built-in table and does not keep the previous
    // one.
    for (const auto &c : cases) {
        Write("Earth.Air.ini", c.text);
        LoadAtmosphere();
        EXPECT_EQ(Earth.AtmosphereTable.size(), c.rows) << c.name;
        EXPECT_DOUBLE_EQ(Earth.GasConstant, c.r) << c.name;
    }
}

TEST_F(AtmosphereLoader, MarsFileIsReadOrRefused) {
    Write("mars.air.ini", "0,188.9,1.29,Mars\r\n0,0.02,210\r\n1,0.018,208\r\n"); // any case
    LoadAtmosphere();
    EXPECT_EQ(Mars.AtmosphereTable.size(), 2u);
    EXPECT_NEAR(Mars.AtmosphereTable[0].Pressure, 793.38, 1e-9);
    // Where file names are case-sensitive, both spellings could exist side by side and the old,
    // usable file might be the one read.
    std::filesystem::remove(folder / "mars.air.ini");
    Write("Mars.Air.ini", "0,188.9,0.9,Mars\r\n0,0.02,210\r\n1,0.018,208\r\n");
    LoadAtmosphere();
    // The first load left two rows and a gas constant of 188.9. A gamma of 0.9 must clear them,
    // not merely leave them unchanged.
    EXPECT_EQ(Mars.AtmosphereTable.size(), 1u);
    EXPECT_EQ(Mars.GasConstant, 0);
    EXPECT_EQ(Mars.Gamma, 0);
}
