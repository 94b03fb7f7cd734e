/*
 * Checks how the text fields of the burn editor become the numbers of a motor. A test overrides
 * some fields with SetFields, calls ReadMotor, and then looks at the global BurnMotor record or,
 * after a refusal, at BurnWindow.ErrorText. Fields left alone keep their defaults, so many
 * expected values rest on the default grain, 100 mm long and 50 mm wide with a 10 mm core. The
 * fields and records are shared globals, so Reset comes between set-ups that must not influence
 * each other.
 */
#include "motors/burn_motor.h"

#include "burn_test_support.h"
#include "common/unit_constants.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tarvo {
namespace {

using MotorTest = test::BurnTest;

constexpr double kAtm = 101325;

double Disc(double d) {
    return units::kPi * d * d / 4;
}

TEST_F(MotorTest, TheEditorsDefaultsGiveACoredGrainInALongerChamber) {
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    const BurnMotorRecord &m = BurnMotor;
    EXPECT_EQ(m.ClassText, "Core Burner");
    EXPECT_NEAR(m.PropellantLength, 0.1, 1e-15);
    EXPECT_NEAR(m.ChamberLength, 0.11, 1e-15);
    EXPECT_NEAR(m.ChamberDiameter, 0.05, 1e-15);
    EXPECT_EQ(m.PropellantDiameter, m.ChamberDiameter);
    EXPECT_NEAR(m.CoreLength, 0.1, 1e-15);
    EXPECT_NEAR(m.CoreDiameter, 0.01, 1e-15);
    EXPECT_NEAR(m.WallThickness, 0.001, 1e-15);
    EXPECT_NEAR(m.CaseDiameter, 0.052, 1e-15);
    EXPECT_EQ(m.Exposed, 1);
    EXPECT_EQ(m.SegmentCount, 1);
    EXPECT_EQ(m.ExternalPressure, kAtm);
    EXPECT_EQ(m.BurstPressure, 60 * kAtm);
    // The end-of-thrust pressure counts from the outside pressure: 1 atm plus 0.1 atm gives 1.1
    // atm here, and with a vacuum outside only the 0.1 atm is left.
    EXPECT_NEAR(m.BurnoutPressure, 1.1 * kAtm, 1e-9);
    EXPECT_EQ(m.K2ph, m.Kmix);
    EXPECT_EQ(m.BurnRate, 0.002);
    EXPECT_EQ(m.BurnExponent, 0.4);
    EXPECT_EQ(BurnRateRows, 0);
    const double annulus = Disc(0.05) - Disc(0.01);
    EXPECT_NEAR(m.PropellantVolume, annulus * 0.1, 1e-18);
    EXPECT_NEAR(m.PropellantMass, 1900 * annulus * 0.1, 1e-12);
    // One exposed end adds a single ring face to the core wall: 0.001885 + 0.003142 = 0.005027 m².
    // A 125th of that is a throat of about 40.2 mm².
    EXPECT_NEAR(m.BurnArea, annulus + units::kPi * 0.01 * 0.1, 1e-15);
    EXPECT_NEAR(m.BurnToThroatRatio, 125, 1e-12);
    EXPECT_NEAR(m.ThroatArea, m.BurnArea / 125, 1e-18);
    EXPECT_EQ(m.ExpansionRatio, 0); // ideal expansion
    // An ideal nozzle has no ratio until a burn has been simulated, so the exit starts out as
    // large as the throat.
    EXPECT_EQ(m.ExitArea, m.ThroatArea);
    // With D the dry mass and P the propellant mass, D = 0.2 (D + P) gives D = P / 4, here about
    // 0.0895 kg for 0.358 kg of propellant.
    EXPECT_NEAR(m.DryMass, 0.25 * m.PropellantMass, 1e-15); // 20% of the total
    EXPECT_NEAR(m.FreeVolume, Disc(0.05) * 0.11 - m.PropellantVolume, 1e-18);
}

// Every refused case, each changing only the fields it names from the defaults.
TEST_F(MotorTest, EachFailedCheckStopsTheRunWithItsOwnMessage) {
    // Some limits apply to derived sizes, not to the typed number. Half a segment counts as none,
    // a 90 mm chamber is shorter than the default 100 mm grain, and a 1 mm exit is narrower than
    // the default throat of about 7.2 mm, which puts the ratio below 1. A chamber of 100% with no
    // core leaves no free volume at all.
    const struct {
        const char *fields, *message;
    } cases[] = {
        {"Efficiency=0%", "Nozzle efficiency out of range"},
        {"Pressure=-1atm", "External pressure out of range"},
        {"Burst=-5atm", "Maximum pressure out of range"},
        {"Pressure=0;EndPressure=0atm", "End of thrust pressure out of range"},
        {"Kmix=0", "Kmix parameter out of range"},
        {"K2ph=-1", "K2ph parameter out of range"},
        {"Mol=", "Molar mass out of range"},
        {"Temp=-300K", "Chamber temperature out of range"},
        {"Density=0g/cm³", "Propellant density out of range"},
        {"BurnRate=NoSuchCurve", "Burn rate out of range"},
        {"NSeg=0.5", "Number of segments out of range"},
        {"Class=2;NFin=0", "Number of fins out of range"},
        {"Length=100%", "Propellant or core sizes not specified"},
        {"Length=0.2kg;Diameter=50%;CoreLength=10mm;CoreDiameter=10mm",
         "Propellant or core sizes not specified"},
        {"Length=0.0001m³;Diameter=50mm", "Propellant or core sizes not specified"}, // core %
        {"Chamber=-110mm", "Chamber length out of range"},
        {"Chamber=110mm;Length=-5mm", "Propellant length out of range"},
        {"Diameter=0mm", "Chamber diameter out of range"},
        {"Chamber=90mm", "Propellant does not fit in chamber"},
        {"CoreLength=120%", "Core length out of range"},
        {"CoreDiameter=100%", "Core diameter out of range"},
        {"Class=2;FinDepth=-1mm", "Fin depth out of range"},
        {"Class=2;FinWidth=-1%", "Fin width out of range"},
        {"Thickness=0mm", "Chamber thickness out of range"},
        {"CoreLength=50%;NSeg=2", "Invalid core length"},
        {"CoreLength=50%;Exposed=2", "Invalid core length"},
        {"Class=2;NFin=1;CoreDiameter=0mm", "Propellant volume out of range"},
        {"Chamber=100%;CoreDiameter=0%", "Chamber free volume out of range"},
        {"DryMass=100%", "Dry mass out of range"},
        {"CoreDiameter=0%;Exposed=0", "Burn area out of range"},
        {"NozzleThroat=0:1", "Burn to throat ratio out of range"},
        {"NozzleThroat=0mm²", "Nozzle throat area out of range"},
        {"NozzleThroat=-3mm", "Nozzle throat diameter out of range"},
        {"NozzleExit=0cm2", "Nozzle exit area out of range"},
        {"NozzleExit=0mm", "Nozzle exit diameter out of range"},
        {"NozzleExit=0.5:1", "Nozzle expansion ratio out of range"},
        {"NozzleExit=1mm", "Nozzle expansion ratio out of range"},
    };
    for (const auto &c : cases) {
        Reset();
        test::SetFields(c.fields);
        // Emptied so that the message found afterwards comes from this case and not from the one
        // before.
        BurnWindow.ErrorText = "";
        EXPECT_FALSE(ReadMotor()) << c.fields;
        EXPECT_EQ(BurnWindow.ErrorText, c.message) << c.fields;
    }
}

// A root of a negative number while working out the diameter from a volume: the run fails with
// the message it had ("" shows as the default), like any arithmetic fault.
TEST_F(MotorTest, AnArithmeticFaultFailsWithoutAMessage) {
    // In the first case the core is twice as wide as the grain, so its disc is four times as
    // large. The volume equation then has a negative factor, and the squared diameter comes out
    // negative.
    for (const char *fields :
         {"Chamber=110mm;Diameter=0.0001m³;CoreLength=100mm;CoreDiameter=200%", "NSeg=1e12"}) {
        Reset();
        test::SetFields(fields);
        BurnWindow.ErrorText = "";
        EXPECT_FALSE(ReadMotor()) << fields;
        EXPECT_EQ(BurnWindow.ErrorText, "") << fields;
    }
}

TEST_F(MotorTest, AMassOrVolumeSetsTheLengthThatHoldsIt) {
    // The core as lengths: 0.2 kg of propellant plus the core it leaves.
    test::SetFields("Length=0.2kg;Diameter=50mm;CoreLength=50mm;CoreDiameter=10mm");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_NEAR(BurnMotor.PropellantMass, 0.2, 1e-12);
    // The propellant takes 0.2 / 1900 = 1.053e-4 m³ and the 50 mm core 3.93e-6 m³. Their sum over
    // the 50 mm disc gives a length of about 55.6 mm.
    EXPECT_NEAR(BurnMotor.PropellantLength, (0.2 / 1900 + 0.05 * Disc(0.01)) / Disc(0.05), 1e-15);
    EXPECT_NEAR(BurnMotor.ChamberLength, 1.1 * BurnMotor.PropellantLength, 1e-15);
    // The core as ratios needs the chamber as a length.
    Reset();
    test::SetFields("Chamber=110mm;Length=0.2kg;Diameter=50mm");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_NEAR(BurnMotor.PropellantMass, 0.2, 1e-12);
    // The core is 100% of a length still being solved for, so the ring runs the whole way:
    // 1.053e-4 m³ over 0.001885 m² is about 55.8 mm.
    EXPECT_NEAR(BurnMotor.CoreLength, BurnMotor.PropellantLength, 1e-15);
    // A chamber volume with the diameter as a ratio of the propellant length.
    Reset();
    test::SetFields("Chamber=300cm³");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    // The diameter is 50% of the 100 mm grain, so it is known before the volume is divided: 300
    // cm³ over the 50 mm disc is about 153 mm.
    EXPECT_NEAR(BurnMotor.ChamberLength, 300e-6 / Disc(0.05), 1e-14);
}

TEST_F(MotorTest, SegmentsCountWholeAndEachHasItsOwnCore) {
    test::SetFields("NSeg=2.9;Chamber=105%");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    // The fraction is dropped, not rounded: 2.9 gives 2 segments, each half of the 100 mm grain.
    EXPECT_EQ(BurnMotor.SegmentCount, 2);
    EXPECT_NEAR(BurnMotor.SegmentLength, 0.05, 1e-15);
    EXPECT_NEAR(BurnMotor.CoreLength, 0.05, 1e-15); // 100% of a segment
    Reset();
    test::SetFields("CoreLength=50%;Exposed=1");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText; // a core open at the nozzle end
    const double disc = Disc(0.05), port = Disc(0.01);
    // The half without a core is a full disc, the other half a ring, each 50 mm long.
    EXPECT_NEAR(BurnMotor.PropellantVolume, disc * 0.05 + (disc - port) * 0.05, 1e-18);
    // The bottom of the core burns as well. Together with the ring at the open end it makes up one
    // full disc, to which the 50 mm of core wall is added.
    EXPECT_NEAR(BurnMotor.BurnArea, port + (disc - port) + units::kPi * 0.01 * 0.05, 1e-15);
}

TEST_F(MotorTest, AStressInPascalsOrPsiGivesTheWallsBurstPressure) {
    test::SetFields("Burst=300MPa;Thickness=2mm;Diameter=50mm");
    ASSERT_TRUE(ReadMotor());
    // Twice the stress times the wall over the diameter: 2 * 300 MPa * 2 mm / 50 mm = 24 MPa.
    EXPECT_NEAR(BurnMotor.BurstPressure, 24e6, 1e-6); // the thin-wall value, the smaller
    Reset();
    test::SetFields("Burst=60atm;Thickness=2mm");
    ASSERT_TRUE(ReadMotor());
    // The unit decides the meaning: a value in atmospheres is kept as it is, whatever the wall
    // thickness.
    EXPECT_EQ(BurnMotor.BurstPressure, 60 * kAtm); // a chamber pressure
    Reset();
    test::SetFields("Burst=");
    ASSERT_TRUE(ReadMotor());
    // An empty field means no limit, expressed as a number close to the largest a double can hold.
    EXPECT_EQ(BurnMotor.BurstPressure, 1e308);
}

TEST_F(MotorTest, TheDryMassComesFromAShareAMassOrACaseDensity) {
    test::SetFields("DryMass=0.5kg");
    ASSERT_TRUE(ReadMotor());
    EXPECT_NEAR(BurnMotor.DryMass, 0.5, 1e-15);
    EXPECT_NEAR(BurnMotor.TotalMass, 0.5 + BurnMotor.PropellantMass, 1e-15);
    Reset();
    test::SetFields("DryMass=2.7g/cm³");
    ASSERT_TRUE(ReadMotor());
    const double ri = 0.025, ro = 0.026;
    // The case is a tube 110 mm long plus two end discs as thick as the wall, each reaching to the
    // outer radius: 6.962e-6 * pi m³ at 2700 kg/m³ is about 59 g.
    EXPECT_NEAR(BurnMotor.DryMass,
                2700 * units::kPi * ((ro * ro - ri * ri) * 0.11 + 2 * 0.001 * ro * ro), 1e-12);
}

TEST_F(MotorTest, TheNozzleFormsAndAThroatCutToTheBore) {
    test::SetFields("NozzleThroat=60mm");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    // A throat wider than the chamber is no error but becomes the 50 mm of the chamber, which
    // lowers the burn to throat ratio to 2.56.
    EXPECT_EQ(BurnMotor.ThroatDiameter, 0.05);
    EXPECT_NEAR(BurnMotor.BurnToThroatRatio, BurnMotor.BurnArea / Disc(0.05), 1e-12);
    Reset();
    test::SetFields("NozzleThroat=20mm²;NozzleExit=1:1");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_NEAR(BurnMotor.ThroatArea, 20e-6, 1e-18);
    EXPECT_EQ(BurnMotor.ExpansionRatio, 1);
    EXPECT_NEAR(BurnMotor.ExitDiameter, BurnMotor.ThroatDiameter, 1e-15);
    Reset();
    test::SetFields("NozzleThroat=0.031in^2"); // an area in any of its spellings
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_NEAR(BurnMotor.ThroatArea, 0.031 * 0.0254 * 0.0254, 1e-15);
    Reset();
    test::SetFields("NozzleThroat=5mm;NozzleExit=15mm");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    // Given as diameters, the ratio is the square of their quotient: (15 / 5)² = 9.
    EXPECT_NEAR(BurnMotor.ExpansionRatio, 9, 1e-12);
}

TEST_F(MotorTest, AVacuumOutsideIsRaisedToATinyPressure) {
    test::SetFields("Pressure=0atm");
    ASSERT_TRUE(ReadMotor());
    EXPECT_EQ(BurnMotor.ExternalPressure, 1e-15);
    EXPECT_NEAR(BurnMotor.BurnoutPressure, 0.1 * kAtm, 1e-9);
}

TEST_F(MotorTest, AMolarMassInPoundsPerMoleIsTakenAsSuch) {
    // All three texts mean the same mass, as 0.069 * 453.59237 = 31.29787. A number without a unit
    // is read as grams per mole.
    for (const char *text : {"0.069lb/mol", "31.29787353g/mol", "31.29787353"}) {
        Reset();
        test::SetFields(std::string("Mol=") + text);
        ASSERT_TRUE(ReadMotor()) << text;
        EXPECT_NEAR(BurnMotor.MolarMass, 0.069 * 453.59237, 1e-6) << text;
    }
}

TEST_F(MotorTest, ABurnRateTableIsNamedByTheRateOrANegativeExponent) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo_motor_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string saved = EnginesFolder;
    EnginesFolder = folder.string() + "/";
    std::ofstream(folder / "Fast.brn", std::ios::binary) << "MPa mm/s n\r\n1 8 0.35\r\n";
    test::SetFields("BurnRate=Fast;BurnExp=");
    // The checks from here on are EXPECT and not ASSERT, because an ASSERT would leave the test
    // before EnginesFolder is restored and the folder removed.
    EXPECT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_EQ(BurnRateRows, 1);
    // With a table loaded the rate and exponent are only fixed fillers, since BurnRateAt takes its
    // values from the rows.
    EXPECT_EQ(BurnMotor.BurnRate, 0.001);
    EXPECT_EQ(BurnMotor.BurnExponent, 0);
    test::SetFields("BurnRate=2mm/s;BurnExp=0.4");
    EXPECT_TRUE(ReadMotor());
    EXPECT_EQ(BurnRateRows, 0); // the law of the fields again
    test::SetFields("BurnRate=Fast;BurnExp=-1");
    EXPECT_TRUE(ReadMotor());
    EXPECT_EQ(BurnRateRows, 1);
    // No file of this name was written, so the rate is neither a number nor a table.
    test::SetFields("BurnRate=Slow;BurnExp=");
    EXPECT_FALSE(ReadMotor());
    EXPECT_EQ(BurnWindow.ErrorText, "Burn rate out of range");
    EnginesFolder = saved;
    fs::remove_all(folder);
}

TEST_F(MotorTest, AnEndBurnerIgnoresItsHiddenCoreAndSegmentFields) {
    // A core of 200% would be refused for a core burner. Here the class overrides these fields,
    // and the burning area is simply the whole 50 mm disc.
    test::SetFields("Class=1;NSeg=3;Exposed=2;CoreLength=10%;CoreDiameter=200%");
    ASSERT_TRUE(ReadMotor()) << BurnWindow.ErrorText;
    EXPECT_EQ(BurnMotor.ClassText, "End Burner");
    EXPECT_EQ(BurnMotor.SegmentCount, 1);
    EXPECT_EQ(BurnMotor.Exposed, 1);
    EXPECT_EQ(BurnMotor.CoreDiameter, 0);
    EXPECT_NEAR(BurnMotor.BurnArea, Disc(0.05), 1e-15);
    EXPECT_EQ(BurnMotor.WebThickness, 0.025);
}

} // namespace
} // namespace tarvo
