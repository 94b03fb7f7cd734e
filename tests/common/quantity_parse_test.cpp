#include "common/quantity_parse.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tarvo {
namespace {

constexpr double kDeg = 0.0174532925199433;

struct Case {
    std::string text;
    double expected;
};

// Relative comparison that also accepts exact zeros.
void ExpectClose(double actual, double expected, const std::string &text) {
    double tolerance = 1e-12 * std::max(1.0, std::abs(expected));
    if (std::abs(expected) < 1e-6 && expected != 0)
        tolerance = std::abs(expected) * 1e-12;
    EXPECT_NEAR(actual, expected, tolerance) << "text '" << text << "'";
}

void ExpectTable(const std::function<double(const std::string &)> &parse,
                 const std::vector<Case> &cases) {
    for (const Case &c : cases)
        ExpectClose(parse(c.text), c.expected, c.text);
}

TEST(LeadingNumber, ReadingRule) {
    ExpectTable(LeadingNumber, {
                                   {"12abc", 12},
                                   {"1.2.3", 1.2},
                                   {"1,5", 1},
                                   {"5d", 5},
                                   {"5Em", 5},
                                   {"5E+", 5},
                                   {"1 500", 1500},
                                   {" \t-1\n2 . 5", -12.5},
                                   {"1.5E3", 1500},
                                   {"1.5e3", 1500},
                                   {"1.5D3", 1500},
                                   {"1.5d-3", 0.0015},
                                   {"2E +2", 200},
                                   {".5", 0.5},
                                   {"5.", 5},
                                   {"+7", 7},
                                   {"-0.25kg", -0.25},
                                   {"&HFF", 255},
                                   {"&hff", 255},
                                   {"&O17", 15},
                                   {"&H1G", 1},
                                   {"&O9", 0},
                                   {"&H", 0},
                                   {"&", 0},
                                   {"&X12", 0},
                                   {"abc", 0},
                                   {"", 0},
                                   {"-", 0},
                                   {".", 0},
                                   {"E5", 0},
                                   {"+-5", 0},
                                   {"1e-400", 0},
                                   {"\xFF\xFE"
                                    "12",
                                    0},
                                   {"12\xC3", 12},
                                   {"1.797693134862315e308", 1.797693134862315e308},
                               });
}

TEST(LeadingNumber, BeyondDoubleRaisesOverflow) {
    for (const std::string &text :
         std::vector<std::string>{"1e309", "-1E400", "1D99999999999999999999",
                                  std::string(400, '9'), "&H" + std::string(300, 'F')})
        EXPECT_THROW(LeadingNumber(text), OverflowError) << text;
    // Small magnitudes with long digit strings are no overflow.
    EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

TEST(ParseMass, UnitsFractionsAndCommas) {
    struct MassCase {
        std::string text;
        double reference;
        bool ratio;
        double expected;
    } cases[] = {
        {"1,476kg", 0, false, 1476}, {"1 476 kg", 0, false, 1476}, {"1.5E3g", 0, false, 1.5},
        {"2 t", 0, false, 2000},     {"5 Mg", 0, false, 5000},     {"5 mg", 0, false, 0.000005},
        {"5 µg", 0, false, 5e-9},    {"5 ug", 0, false, 5e-9},     {"5 ng", 0, false, 5e-12},
        {"5 Gg", 0, false, 5e6},     {"5Tg", 0, false, 5e9},       {"3 lb", 0, false, 1.36077711},
        {"-5 kg", 0, false, -5},     {"12", 0, false, 12},         {"20%", 1000, false, 200},
        {"20%", 1000, true, 250},    {"1:4", 1000, false, 250},    {"1:4", 1000, true, 1000.0 / 3},
        {"100%", 1000, true, 0},     {"-10%", 1000, true, 0},      {"-10%", 1000, false, -100},
        {"1,5%", 1000, false, 10},
    };
    for (const auto &c : cases)
        ExpectClose(ParseMass(c.text, c.reference, c.ratio), c.expected, c.text);
}

TEST(ParseForce, WeightsForcesFieldsAndReference) {
    struct ForceCase {
        std::string text;
        double referenceMass;
        double expected;
    } cases[] = {
        {"2G", 1000, 19613.3},
        {"2 GN", 1000, 2e9},
        {"2 TN", 0, 2e12},
        {"2 pN", 0, 2e-12},
        {"10 lb", 0, 44.482216152605},
        {"5 kgf", 0, 49.03325},
        {"1 A/m", 0, 0.00005},
        {"1 kA/m", 0, 0.05},
        {"3 kN", 0, 3000},
        {"1,000 N", 0, 1000},
        {"1,000", 0, 1000},
        {"2 t", 0, 19613.3},
        {"50%", 100, 490.3325},
        {"1:2", 100, 490.3325},
        {"Gg", 0, 0},
    };
    for (const auto &c : cases)
        ExpectClose(ParseForce(c.text, c.referenceMass), c.expected, c.text);
}

TEST(ParseTorqueAndInertia, Tokens) {
    ExpectTable(ParseTorque, {
                                 {"1Nm", 1},
                                 {"2 kNm", 2000},
                                 {"5 kgm", 49.03325},
                                 {"1 lbft", 9.80665 * 0.45359237 * 0.3048},
                                 {"20Am²", 0.001},
                                 {"20Am2", 0.001},
                                 {"1 MAm²", 50},
                                 {"1 GAm²", 5e4},
                                 {"1 uAm2", 5e-11},
                                 {"1 pAm²", 5e-17},
                                 {"7", 7},
                             });
    ExpectTable(ParseMomentOfInertia, {
                                          {"1lbft²", 0.0421401100938048},
                                          {"1lbft2", 0.0421401100938048},
                                          {"5 kgm2", 5},
                                          {"1 gm²", 0.001},
                                          {"1 Mgm2", 1000},
                                          {"3", 3},
                                      });
    ExpectTable(ParseKgf, {{"5", 49.03325}, {"1,000", 9806.65}, {"x", 0}});
}

TEST(ParseDensity, MassAndVolumeParts) {
    ExpectTable(ParseDensity, {
                                  {"1.900g/cm³", 1900},
                                  {"1.225kg/m³", 1.225},
                                  {"1lb/ft³", 16.018463373960138},
                                  {"1 lb/in³", 0.45359237 / 0.000016387064},
                                  {"2 g/l", 0.002},
                                  {"1 t/m3", 1000},
                                  {"1,000", 1000},
                              });
}

TEST(ParseTemperature, Scales) {
    ExpectTable(ParseTemperature, {
                                      {"20C", 293.15},
                                      {"20ºC", 293.15},
                                      {"68F", 293.15},
                                      {"0.02R", 0},
                                      {"300", 300},
                                      {"300K", 300},
                                      {"1,000", 1000},
                                  });
    ExpectTable(ParseCostPerMass, {{"10 $/lb", 10 / 0.45359237}, {"10", 10}, {"1,000 $/kg", 1000}});
}

TEST(ParsePeriod, TokenOrder) {
    ExpectTable(ParsePeriod, {
                                 {"5 min", 300},
                                 {"5 secs", 0.05}, // "cs" comes first
                                 {"5 sec", 5},
                                 {"2 h", 7200},
                                 {"1 y", 31536000},
                                 {"10", 10},
                                 {"3 ds", 0.3},
                                 {"5 ms", 0.005},
                                 {"2 µs", 2e-6},
                                 {"2 us", 2e-6},
                                 {"1 d", 86400},
                                 {"1,000 s", 1000},
                             });
}

// A unit letter after a number is its unit: "d" is the day, never an exponent, and each number
// of a text of several fields takes its own unit.
TEST(ParsePeriod, FieldsAddUpAndDaysAreNoExponent) {
    ExpectTable(ParsePeriod, {
                                 {"1d 2h", 93600},
                                 {"1d2h", 93600},
                                 {"36h", 129600},
                                 {"2.5d", 216000},
                                 {"90m", 5400},
                                 {"1D5", 1e5},
                                 {"1d 2h 30m 15s", 95415},
                                 {"1h 30min", 5400},
                                 {"2 days 3 hours", 183600},
                                 {"1,000 s 2m", 1120},
                                 {"1e5", 1e5},
                                 {"1.5e3 s", 1500},
                                 {"2E+2 m", 12000},
                                 {"1 500", 1500},
                                 {"1.2.3", 1.2},
                                 {"1-2", 1},
                                 {"", 0},
                             });
    EXPECT_EQ(PeriodFieldCount("1d 2h"), 2u);
    EXPECT_EQ(PeriodFieldCount("36h"), 1u);
    EXPECT_EQ(PeriodFieldCount("1 500 s"), 1u);
    EXPECT_EQ(PeriodFieldCount("1e5s"), 1u);
    ExpectTable(
        LeadingNumberBeforeUnit,
        {{"1d 2h", 1}, {"1d5", 1}, {"1D5", 1e5}, {"2.5d", 2.5}, {"1e5s", 1e5}, {"1 500m", 1500}});
    // Elsewhere "D" stays an exponent, as data files write it.
    ExpectClose(LeadingNumber("1.5D3"), 1500, "1.5D3");
    EXPECT_THROW(ParsePeriod("1e400 s"), OverflowError);
    EXPECT_EQ(PeriodFieldCount("1d 1e400h"), 1u);
}

TEST(ParseDuration, FieldsAndAngles) {
    struct DurationCase {
        std::string text;
        bool asAngle;
        double expected;
    } cases[] = {
        {"1d 2h 30m 15s", false, 95415},
        {"2m", false, 120},
        {"90", false, 90},
        {"1h 30", false, 3630},
        {"1y 2d", false, 31536000 + 2 * 86400},
        {"1d 01h 01m 01.500s", false, 90061.5},
        {"", false, 0},
        {"6h", true, 90 * kDeg},
        {"18h", true, -90 * kDeg},
        {"12h", true, -180 * kDeg},
        {"5h 30m 09.12s", true, (5 * 3600 + 30 * 60 + 9.12) / 240 * kDeg},
    };
    for (const auto &c : cases)
        ExpectClose(ParseDuration(c.text, c.asAngle), c.expected, c.text);
    for (const char *text : {"5m 2h", "2s 1m", "1h 2d"})
        EXPECT_THROW(ParseDuration(text, false), InvalidArgumentError) << text;
}

TEST(ParseRatio, Forms) {
    ExpectTable(ParseRatio, {
                                {"5.4:1", 5.4},
                                {"3/4", 0.75},
                                {"1:0", 0},
                                {"abc", 0},
                                {"20%", 0.2},
                                {"1,5%", 0.01}, // no "," removal on the percent path
                                {"1,000:10", 100},
                                {"1:4/2", 0.25},
                                {"7", 7},
                            });
    EXPECT_THROW(ParseRatio("1e300:1e-300"), OverflowError);
}

TEST(ParseLength, TokenOrderAndSpeeds) {
    ExpectTable(ParseLength, {
                                 {"Mach2", 686},
                                 {"2 Mach", 686},
                                 {"Mach1,5", 343}, // no "," removal on the prefix path
                                 {"1 nmi", 1852},
                                 {"1 mi", 1609.344},
                                 {"3 kmph", 1.34112}, // "mph" comes before "km"
                                 {"10 kn", 5.14444444444444},
                                 {"36 km/h", 10.00000000000001},
                                 {"36 kph", 10.00000000000001},
                                 {"5 Pm", 5e15},
                                 {"5 pm", 5e-12},
                                 {"5 km/s", 5000},
                                 {"10 ft/s", 3.048},
                                 {"10 in/s", 0.254},
                                 {"100 m/s", 100},
                                 {"1,000 ft", 304.8},
                                 {"5 um", 5e-6},
                                 {"5 µm", 5e-6},
                                 {"5 Em", 5e18},
                                 {"12", 12},
                             });
}

TEST(ParseAreaVolume, Tokens) {
    ExpectTable(ParseArea, {
                               {"1 ft²", 0.09290304},
                               {"1 in^2", 0.00064516},
                               {"1 km2", 1e6},
                               {"100 cm²", 0.01},
                               {"1 mm²", 1e-6},
                               {"2", 2},
                               {"1,000 m²", 1000},
                           });
    ExpectTable(ParseVolume, {
                                 {"1 ft³", 0.3048 * 0.3048 * 0.3048},
                                 {"1 in3", 0.0254 * 0.0254 * 0.0254},
                                 {"1 cm³", 1e-6},
                                 {"1 km³", 1e9},
                                 {"2", 2},
                             });
}

TEST(ParsePressure, TokensAndAtmospheres) {
    ExpectTable(ParsePressure, {
                                   {"1", 101325},
                                   {"1atm", 101325},
                                   {"", 0},
                                   {"1013mb", 101300},
                                   {"1013mbar", 101300},
                                   {"1013 hPa", 101300},
                                   {"5 mPa", 0.005},
                                   {"5 MPa", 5e6},
                                   {"1 bar", 1e5},
                                   {"2 kbar", 2e8},
                                   {"1 psi", 6894.757293168361},
                                   {"1,013 hPa", 101300},
                                   {"3 Pa", 3},
                               });
}

TEST(ParsePrefixed, Letters) {
    ExpectTable(ParsePrefixed, {
                                   {"1.5k", 1500},
                                   {"2M", 2e6},
                                   {"2.000P", 2e15},
                                   {"3m", 0.003},
                                   {"4µ", 4e-6},
                                   {"4u", 4e-6},
                                   {"250.000u", 2.5e-4},
                                   {"1,000k", 1e6},
                                   {"5", 5},
                               });
}

TEST(ParseAngle, DegreesMinutesSecondsAndHemispheres) {
    auto degrees = [](const std::string &t) { return ParseAngle(t, true); };
    ExpectTable(degrees, {
                             {"12º30'S", -12.5},
                             {"12°30'S", -12.5},
                             {"-12.5", -12.5},
                             {" -12.5", -12.5},
                             {"12.5W", -12.5},
                             {"12.5w", -12.5},
                             {"12.5N", 12.5},
                             {"30'", 0.5},
                             {"30'36", 0.51},
                             {"12º30.5", 12 + 30.5 / 60},
                             {"12º30'36\"N", 12.51},
                             {"12º-30", 11.5},
                             {"45 East", -45},
                             {"1,5", 1},
                             {"", 0},
                         });
    ExpectClose(ParseAngle("90", false), 90 * kDeg, "90");
    ExpectTable([](const std::string &t) { return ParseAngleSuffix(t, true); },
                {{"30'", 0.5}, {"36\"", 0.01}, {"-2", -2}, {"", 0}});
    ExpectClose(ParseAngleSuffix("60'", false), kDeg, "60'");
}

TEST(ParseAngle, NmeaAndColatitude) {
    ExpectClose(ParseNmeaLatitude("4807.038"), 48.1173 * kDeg, "4807.038");
    ExpectClose(ParseNmeaLongitude("01131.000"), (11 + 31.0 / 60) * kDeg, "01131.000");
    EXPECT_EQ(ParseNmeaLatitude(""), 0);
    ExpectClose(ParseColatitude("", true), 90, "");
    ExpectClose(ParseColatitude("30", false), 60 * kDeg, "30");
}

TEST(UnitPredicates, Tokens) {
    struct PredicateCase {
        bool (*predicate)(const std::string &);
        std::string text;
        bool expected;
    } cases[] = {
        {HasSpeedUnit, "5 m/s", true},
        {HasSpeedUnit, "Mach 2", true},
        {HasSpeedUnit, "3 kmph", true},
        {HasSpeedUnit, "5 m", false},
        {HasAreaUnit, "3 m²", true},
        {HasAreaUnit, "3 ft^2", true},
        {HasAreaUnit, "3 m", false},
        {HasVolumeUnit, "3 in3", true},
        {HasVolumeUnit, "3 m³", true},
        {HasVolumeUnit, "3 m²", false},
        {HasMassUnit, "5 kg", true},
        {HasMassUnit, "5 lb", true},
        {HasMassUnit, "5 t", true},
        {HasMassUnit, "5 ft", false},
        {HasMassUnit, "5 ft t", false},
        {HasMassUnit, "5 m", false},
        {HasRatio, "1:4", true},
        {HasRatio, "20%", true},
        {HasRatio, "3/4", false},
        {HasMagneticMomentUnit, "20Am²", true},
        {HasMagneticMomentUnit, "20Am2", true},
        {HasMagneticMomentUnit, "20Nm", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.predicate(c.text), c.expected) << c.text;
}

// Every parser on arbitrary bytes gives a finite value or one of the documented errors.
TEST(QuantityParsers, AnyTextGivesAValueOrTheDocumentedError) {
    const std::vector<std::function<double(const std::string &)>> parsers = {
        LeadingNumber,
        [](const std::string &t) { return ParseAngle(t, false); },
        [](const std::string &t) { return ParseAngleSuffix(t, false); },
        ParseNmeaLatitude,
        ParseNmeaLongitude,
        [](const std::string &t) { return ParseColatitude(t, true); },
        [](const std::string &t) { return ParseMass(t, 1000, true); },
        [](const std::string &t) { return ParseForce(t, 1000); },
        ParseTorque,
        ParseMomentOfInertia,
        ParseKgf,
        ParseDensity,
        ParseTemperature,
        ParseCostPerMass,
        ParsePeriod,
        [](const std::string &t) { return ParseDuration(t, true); },
        ParseRatio,
        ParseLength,
        ParseArea,
        ParseVolume,
        ParsePressure,
        ParsePrefixed,
        [](const std::string &t) {
            return double(HasSpeedUnit(t) + HasAreaUnit(t) + HasVolumeUnit(t) + HasMassUnit(t) +
                          HasRatio(t) + HasMagneticMomentUnit(t));
        },
    };
    const std::vector<std::string> pieces = {
        "1",          "9",    ".",    ",",    "-",        "+",        "E",        "d",
        "&H",         "&O",   " ",    "\t",   "\n",       "%",        ":",        "/",
        "'",          "\"",   "º",    "°",    "µ",        "²",        "³",        "kg",
        "Mach",       "h",    "m",    "s",    "y",        "G",        "Pa",       "ft",
        "e9",         "\xFF", "\xC2", "\xB5", "\xE2\x82", "\xF0\x9F", "\xC0\xAF", "\xED\xA0\x80",
        "0000000000", "e308", "e400",
    };
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1), length(0, 8);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (size_t k = length(rng); k > 0; --k)
            text += pieces[pick(rng)];
        for (const auto &parse : parsers) {
            try {
                EXPECT_TRUE(std::isfinite(parse(text))) << "text '" << text << "'";
            } catch (const OverflowError &) {
            } catch (const InvalidArgumentError &) {
            }
        }
    }
}

} // namespace
} // namespace tarvo
