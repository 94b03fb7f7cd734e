// Loading the ingredient and species files, the look-up exports and the shipped data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "computation/propellant/problem.h"
#include "computation/propellant/propellant_data.h"
#include "propellant_support.h"

namespace tarvo {
namespace {

std::string SampleThermoFile() {
    return std::string(TARVO_SOURCE_DIR) +
           "/tests/computation/fixtures/propellant_thermo_sample.dat";
}

// A record line: name in columns 9-38, pairs from 39, heat 69-73, density 75-79.
std::string Record(const std::string &name, const std::string &pairs, const std::string &heat,
                   const std::string &density) {
    std::string line = "1        " + name;
    line.resize(39, ' ');
    line += pairs;
    line.resize(69, ' ');
    line += heat;
    line.resize(75, ' ');
    line += density;
    return line + "\r\n";
}

class PropellantFileTest : public ::testing::Test {
protected:
    void SetUp() override { CleanUpCP(); } // what an earlier case of the program loaded
    void TearDown() override { CleanUpCP(); }
};

TEST(CNumberReader, ReadsLikeTheCLibrary) {
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"  1.5", 1.5},
        {"2.210371497E+04", 22103.71497},
        {"2.210371497D+04", 2.210371497}, // a D exponent ends the number
        {" 1.00E", 1.0},                  // E without digits is not an exponent
        {"-3.3e-2", -0.033},
        {".0361", 0.0361},
        {"+7", 7.0},
        {"", 0.0},
        {"   ", 0.0},
        {"abc", 0.0},
        {"12.5x", 12.5},
        {"-", 0.0},
        {"1E999", HUGE_VAL},
        {"1e-999", 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ReadCNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ReadCInteger(" -2.0"), -2);
    EXPECT_EQ(ReadCInteger("7 -2"), 7);
    EXPECT_EQ(ReadCInteger(""), 0);
}

TEST_F(PropellantFileTest, ReadsRecordsUnitsAndContinuations) {
    std::string text = "* heading\r\n" + Record("WATER TEST", "  2H   1O ", " -100", ".0361") +
                       "+          FIRST PIECE   \r\n"
                       "+             SECOND PIECE\r\n"
                       "* a comment between records\r\n" +
                       Record("ALPHA BETA", "  1H ", "  0.5", "") +
                       Record("ALPHA", " 12C ", "", "") + Record("BETA", "  1C ", "-9947", "");
    std::string path = test::WriteScratchFile("units.dat", text);
    ASSERT_EQ(LoadPropellant(path.c_str()), 4);

    const propellant_t &water = propellant_list[0];
    EXPECT_STREQ(water.name, "WATER TEST FIRST PIECE SECOND PIECE");
    EXPECT_EQ(water.heat, static_cast<float>(-100 * 4.1868));
    EXPECT_FLOAT_EQ(water.heat, -418.68f);
    EXPECT_EQ(water.density, static_cast<float>(0.0361 * 27.679905));
    EXPECT_FLOAT_EQ(water.density, 0.99924457f);
    EXPECT_EQ(water.coef[0], 2);
    EXPECT_EQ(water.element[0], ElementCode("H "));
    EXPECT_EQ(water.coef[1], 1);
    EXPECT_EQ(water.element[1], ElementCode("O "));
    EXPECT_EQ(water.coef[2], 0);
    EXPECT_EQ(propellant_list[2].coef[0], 12);
    EXPECT_EQ(propellant_list[2].density, 0.0f);
    // Rounded once, from the product with 4.1868 itself.
    EXPECT_EQ(propellant_list[3].heat, static_cast<float>(-9947 * 4.1868));

    char formula[64];
    CompCP(0, formula);
    EXPECT_STREQ(formula, "2H  1O  ");
}

TEST_F(PropellantFileTest, ContinuationIsCutAt119Characters) {
    std::string piece(60, 'X');
    std::string text = "*\r\n" + Record("LONG NAME", "  1H ", "", "") + "+         " + piece +
                       "\r\n+         " + piece + "\r\n" + Record("NEXT", "  1H ", "", "");
    ASSERT_EQ(LoadPropellant(test::WriteScratchFile("long.dat", text).c_str()), 2);
    std::string name = propellant_list[0].name;
    EXPECT_EQ(name.size(), 119u);
    EXPECT_EQ(name.substr(0, 11), "LONG NAME X");
    EXPECT_STREQ(propellant_list[1].name, "NEXT");
}

TEST_F(PropellantFileTest, FirstLineRecordFailsAndLeavesNoList) {
    std::string text = Record("FIRST", "  1H ", "", "") + Record("SECOND", "  1O ", "", "");
    EXPECT_EQ(LoadPropellant(test::WriteScratchFile("first.dat", text).c_str()), -103);
    EXPECT_FALSE(propellant_loaded);
    EXPECT_EQ(CodeCP("SECOND"), -1);
    EXPECT_EQ(LoadPropellant("/nonexistent/Propellant.dat"), -102);
    EXPECT_EQ(InitCP("/nonexistent/Propellant.dat", SampleThermoFile().c_str()), -102);
}

TEST_F(PropellantFileTest, CodeCpTakesTheFirstNameWithThePrefix) {
    std::string text = "*\r\n" + Record("ALPHA BETA", "  1H ", "", "") +
                       Record("ALPHA", "  1H ", "", "") + Record("GAMMA", "  1H ", "", "");
    ASSERT_EQ(LoadPropellant(test::WriteScratchFile("prefix.dat", text).c_str()), 3);
    EXPECT_EQ(CodeCP("ALPHA"), 0); // a later exact name does not win
    EXPECT_EQ(CodeCP("ALPHA B"), 0);
    EXPECT_EQ(CodeCP("GAM"), 2);
    EXPECT_EQ(CodeCP(""), 0);
    EXPECT_EQ(CodeCP("alpha"), -1); // case-sensitive
    EXPECT_EQ(CodeCP("ALPHA BETA GAMMA"), -1);
    EXPECT_EQ(CodeCP(nullptr), -1);
}

TEST_F(PropellantFileTest, NameCpGuards) {
    std::string text = "*\r\n" + Record("ONLY", "  1H ", "", "");
    char buffer[120];
    std::memset(buffer, ' ', sizeof buffer);
    NameCP(0, buffer); // nothing loaded
    EXPECT_EQ(buffer[0], ' ');
    ASSERT_EQ(InitCP(test::WriteScratchFile("only.dat", text).c_str(), SampleThermoFile().c_str()),
              1);
    NameCP(1, buffer);
    NameCP(-1, buffer);
    EXPECT_EQ(buffer[0], ' ');
    NameCP(0, nullptr);
    CompCP(0, nullptr);
    NameCP(0, buffer);
    EXPECT_STREQ(buffer, "ONLY");
    CleanUpCP();
    EXPECT_EQ(CodeCP("ONLY"), -1);
    std::memset(buffer, ' ', sizeof buffer);
    NameCP(0, buffer);
    EXPECT_EQ(buffer[0], ' ');
}

TEST_F(PropellantFileTest, ThermoRecordsAreReadInStep) {
    ASSERT_EQ(LoadThermo(SampleThermoFile().c_str()), 11);
    auto find = [](const char *name) {
        for (size_t i = 0; i < thermo_list.size(); ++i)
            if (std::strcmp(thermo_list[i].name, name) == 0)
                return static_cast<int>(i);
        return -1;
    };
    const thermo_t &water = thermo_list[find("H2O")];
    EXPECT_EQ(water.intervals, 2);
    EXPECT_STREQ(water.id, "g 8/89");
    EXPECT_EQ(water.element[0], ElementCode("H "));
    EXPECT_EQ(water.coef[0], 2);
    EXPECT_EQ(water.element[1], ElementCode("O "));
    EXPECT_EQ(water.coef[1], 1);
    EXPECT_EQ(water.state, 0);
    EXPECT_DOUBLE_EQ(water.weight, 18.01528);
    EXPECT_FLOAT_EQ(water.heat, -241826.0f);
    EXPECT_FLOAT_EQ(water.range[0][0], 200.0f);
    EXPECT_FLOAT_EQ(water.range[1][1], 6000.0f);
    EXPECT_DOUBLE_EQ(water.param[0][0], -3.947960830e+04);
    EXPECT_DOUBLE_EQ(water.param[0][7], -3.303974310e+04);
    EXPECT_DOUBLE_EQ(water.param[1][6], -4.822380530e-15);
    EXPECT_DOUBLE_EQ(water.param[1][8], -7.978148510e+00);
    EXPECT_DOUBLE_EQ(water.dho, 9904.092);
    EXPECT_EQ(water.ex[0][0], -2);

    // Liquid sulfur has 5 intervals: kept out of the products, the records after it intact.
    EXPECT_FALSE(thermo_usable[find("S(L)")]);
    const thermo_t &ice = thermo_list[find("H2O(cr)")];
    EXPECT_EQ(ice.state, 1);
    EXPECT_EQ(ice.intervals, 1);
    EXPECT_TRUE(thermo_usable[find("H2O(cr)")]);
    EXPECT_FALSE(thermo_usable[find("Air")]); // fractional atoms
    const thermo_t &h2l = thermo_list[find("H2(L)")];
    EXPECT_EQ(h2l.intervals, 0);
    EXPECT_FALSE(thermo_usable[find("H2(L)")]);
    EXPECT_FLOAT_EQ(h2l.temp, 20.27f);
    EXPECT_FLOAT_EQ(h2l.enth, -9012.0f);
    EXPECT_FLOAT_EQ(h2l.heat, 0.0f);
}

TEST(ShippedData, HoldsEveryNamedComponentSpelledExactly) {
    test::LoadShippedData();
    EXPECT_GT(thermo_list.size(), 2000u);
    const char *names[] = {
        "HYDROGEN FREE RADICAL",
        "FLUORINE (LIQUID)",
        "HYDROGEN (CRYOGENIC)",
        "LITHIUM (PURE CRYSTALINE)",
        "UNSYM-DIMETHYLHYDRAZINE (UDMH)",
        "OXYGEN (LIQUID)",
        "RP-1",
        "ETHANOL (LIQUID)  -RNL-",
        "NITROGEN TETROXIDE (LIQ.)",
        "MONOMETHYL HYDRAZINE (MMH)",
        "HYDROGEN PEROXIDE (100 PC)",
        "AMMONIUM PERCHLORATE (AP)",
        "STYRENE",
        "ALUMINUM (PURE CRYSTALINE)",
        "POTASSIUM NITRATE",
        "SUCROSE (TABLE SUGAR)",
        "DEXTROSE (GLUCOSE) -RNK-",
        "SORBITOL -RNK-",
        "ERYTHRITOL TETRANITRATE",
        "CARBON (GRAPHITE)",
        "SULFUR",
        "HYDRAZINE (LIQUID)",
        "NITROUS OXIDE",
        "METHANE (LIQUID)",
        "HTPB (HYDROXYL-TERMINATED POLYBUTADIENE, R-45M)",
        "PBAN",
        "AMMONIUM NITRATE",
        "MAGNESIUM (PURE CRYSTALINE)",
        "NITROCELLULOSE (12.6% N)",
        "NITROGLYCERINE",
    };
    for (const char *name : names) {
        int index = CodeCP(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_STREQ(propellant_list[index].name, name); // the prefix rule finds this one
        EXPECT_GT(propellant_list[index].density +
                      (std::strcmp(name, "HYDROGEN FREE RADICAL") == 0),
                  0.0f)
            << name;
    }
    char formula[64];
    CompCP(CodeCP("OXYGEN (LIQUID)"), formula);
    EXPECT_STREQ(formula, "2O  ");
}

TEST(ShippedData, SpeciesRecordsAreReadInStep) {
    test::LoadShippedData();
    // A record read out of step shows a temperature line where its name should be.
    size_t usable = 0;
    bool methane = false;
    for (size_t i = 0; i < thermo_list.size(); ++i) {
        const thermo_t &t = thermo_list[i];
        ASSERT_NE(t.name[0], '\0') << i;
        ASSERT_FALSE(t.name[0] == ' ' || (t.name[0] >= '0' && t.name[0] <= '9')) << i << t.name;
        usable += thermo_usable[i];
        if (std::strcmp(t.name, "CH4") == 0)
            methane = thermo_usable[i] && t.intervals == 2 && t.state == 0;
    }
    EXPECT_TRUE(methane);
    EXPECT_GT(usable, 1900u);
}

} // namespace
} // namespace tarvo
