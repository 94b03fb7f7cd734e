#include "motors/burn_propellant.h"

#include "burn_test_support.h"
#include "common/computation_library.h"
#include "common/quantity_parse.h"
#include "motors/propellant_chemistry.h"
#include "propulsion/propellant_table.h"
#include "tests/computation/library_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarvo {
namespace {

using FuelTest = test::BurnTest;

TEST_F(FuelTest, TheGasPropertiesAreWrittenInTheDisplayUnits) {
    const struct {
        int16_t english, relative;
        const char *temp, *density, *mol;
    } cases[] = {
        {0, 0, "3635K", "1.900g/cm³", "31.478g/mol"},
        {0, -1, "3362ºC", "1.900g/cm³", "31.478g/mol"},
        {-1, -1, "6083ºF", "118.6lb/ft³", "0.069lb/mol"},
        {-1, 0, "6543R", "118.6lb/ft³", "0.069lb/mol"},
    };
    for (const auto &c : cases) {
        Reset();
        EnglishUnits = c.english;
        AbsoluteTemp = c.relative;
        BurnFields.SetText("K2ph", "1.1");
        double k = 1.17249;
        BurnUpdateFuel(3635, 1.9, 31.478, k, false);
        EXPECT_EQ(BurnFields.Text("Temp"), c.temp);
        EXPECT_EQ(BurnFields.Text("Density"), c.density);
        EXPECT_EQ(BurnFields.Text("Mol"), c.mol);
        EXPECT_EQ(BurnFields.Text("Kmix"), "1.172");
        EXPECT_EQ(k, 1.172);
        EXPECT_EQ(BurnFields.Text("K2ph"), "");
        // The texts read back as the values (the molar mass to the digits written).
        EXPECT_NEAR(ParseTemperature(BurnFields.Text("Temp")), 3635, 0.5);
        EXPECT_NEAR(ParseDensity(BurnFields.Text("Density")), 1900, 0.5);
    }
}

TEST_F(FuelTest, AnUpdateRecomputesTheBurn) {
    int draws = 0;
    BurnHooks.Visible = [] { return true; };
    BurnHooks.Draw = [&](int32_t, int32_t, bool) { ++draws; };
    double k = 1.2;
    BurnUpdateFuel(3000, 1.8, 28, k, true);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(BurnMotor.ChamberTemperature, 3000);
    EXPECT_EQ(BurnMotor.K2ph, 1.2);
}

// The English form of the molar mass that BurnUpdateFuel writes gives the burn of the same
// number of grams.
TEST_F(FuelTest, APoundsPerMoleTextGivesTheSameBurn) {
    EnglishUnits = -1;
    double k = 1.172;
    BurnUpdateFuel(3635, 1.9, 31.478, k, false);
    ASSERT_EQ(BurnFields.Text("Mol"), "0.069lb/mol");
    EnglishUnits = 0;
    ASSERT_TRUE(SimulateBurn());
    const double impulse = BurnResults.TotalImpulse, peak = BurnResults.MaxPressure;
    BurnFields.SetText("Mol", "31.29787353g/mol"); // 0.069 lb
    ASSERT_TRUE(SimulateBurn());
    EXPECT_NEAR(BurnResults.TotalImpulse, impulse, 1e-9 * impulse);
    EXPECT_NEAR(BurnResults.MaxPressure, peak, 1e-9 * peak);
}

// The propellant engine of Source/libTarvo.so with the shipped data.
class ChemistryTest : public test::BurnTest {
protected:
    static void SetUpTestSuite() { test::LinkComputationLibrary(); }
    void SetUp() override {
        test::BurnTest::SetUp();
        const std::string thermo = TARVO_PROGRAM_DIR "/Propellants/Thermo.dat";
        if (!std::filesystem::exists(thermo))
            GTEST_SKIP() << "no Thermo.dat (scripts/prepare-thermo)";
        ASSERT_GT(
            libtarvo::InitCP(TARVO_SOURCE_DIR "/data/Propellants/Propellant.dat", thermo.c_str()),
            0);
        savedTable_ = PropellantTable;
        DefaultPropellants();
    }
    void TearDown() override {
        PropellantTable = savedTable_;
        test::BurnTest::TearDown();
    }
    std::string savedTable_;
};

// NASA CEA (rocketcea) for the same reactants, frozen from 33 atm to 1 atm, and the bulk density
// of the ingredients (tests/motors/fixtures/apcp_cea.tsv).
TEST_F(ChemistryTest, APCPFillsTheGasFieldsAsAnIndependentCalculationGivesThem) {
    const auto rows = test::FixtureRows("apcp_cea.tsv");
    ASSERT_EQ(rows.size(), 1u);
    const double T = std::stod(rows[0][0]), M = std::stod(rows[0][1]),
                 gamma = std::stod(rows[0][2]), density = std::stod(rows[0][3]);
    BurnFields.SetText("Propellant", "KNSU");
    BurnSelectFuel("APCP", false);
    EXPECT_EQ(BurnFields.Text("Propellant"), "APCP");
    // To the digits written: K, 0.001 g/mol, 0.001 g/cm³, 0.001.
    EXPECT_NEAR(ParseTemperature(BurnFields.Text("Temp")), T, 1.0) << BurnFields.Text("Temp");
    EXPECT_NEAR(LeadingNumber(BurnFields.Text("Mol")), M, 0.0015) << BurnFields.Text("Mol");
    EXPECT_NEAR(ParseDensity(BurnFields.Text("Density")) / 1000, density, 0.0015)
        << BurnFields.Text("Density");
    EXPECT_NEAR(LeadingNumber(BurnFields.Text("Kmix")), gamma, 0.0015) << BurnFields.Text("Kmix");
    EXPECT_EQ(BurnFields.Text("K2ph"), "");
    EXPECT_TRUE(SimulateBurn()) << BurnWindow.ErrorText;
}

TEST_F(ChemistryTest, UnknownPropellantsAndComponentsChangeNothing) {
    const std::string before = BurnFields.Text("Temp");
    BurnSelectFuel("No such propellant", false);
    EXPECT_EQ(BurnFields.Text("Temp"), before);
    PropellantTable += "|Nothing|60%|Unobtainium|40%|Phlogiston||33atm|1atm|5:1|1K|1g/cm³\r\n";
    BurnSelectFuel("Nothing", false);
    EXPECT_EQ(BurnFields.Text("Temp"), before);
    EXPECT_EQ(SpeciesCode("Unobtainium"), -1);
    EXPECT_GE(SpeciesCode("ammonium perchlorate (ap)"), 0); // any case
    EXPECT_EQ(SpeciesCode(""), -1);
}

// Six pairs: the oxidizer is the sixth, and the chamber pressure stands after the empty field
// that closes the list; a seventh pair is passed over.
TEST_F(ChemistryTest, SixComponentsAreAllUsedAndTheRestOfTheRowStillFound) {
    PropellantTable = "|Six|10%|Styrene|5%|Carbon (Graphite)|5%|Sulfur|5%|Sucrose (Table Sugar)|"
                      "5%|Aluminum (Pure Crystaline)|70%|Ammonium Perchlorate (AP)|50%|"
                      "Potassium Nitrate||40atm|1atm|6:1|1K|1g/cm³\r\n";
    BurnSelectFuel("Six", false);
    const double T = ParseTemperature(BurnFields.Text("Temp"));
    EXPECT_GT(T, 2500) << BurnFields.Text("Temp"); // burnt with the perchlorate
    EXPECT_LT(T, 4500);
    EXPECT_GT(LeadingNumber(BurnFields.Text("Kmix")), 1.05);
}

} // namespace
} // namespace tarvo
