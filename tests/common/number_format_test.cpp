#include "common/number_format.h"

#include "common/errors.h"
#include "common/quantity_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tarvo {
namespace {

TEST(FormatNumber, Patterns) {
    struct Case {
        double x;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {1234.5, "0.00", "1234.50"},
        {-1234.5, "0.0", "-1234.5"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {0.00012345, "0.00E-00", "1.23E-04"},
        {12345, "0.00E-00", "1.23E04"},
        {9.996, "0.00E+00", "1.00E+01"},
        {0, "0.00E+00", "0.00E+00"},
        {1234.7, "0", "1235"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"}, // halves away from zero
        {1.005, "0.00", "1.01"}, // on the 15-digit value
        {999.9996, "0.000", "1000.000"},
        {0.253, "0.0%", "25.3%"},
        {25, "00.0 fps", "25.0 fps"},
        {5, "00", "05"},
        {123, "00", "123"},
        {12.5, "0.0º", "12.5º"},
        {5, "0h ", "5h "},
        {0.5, "#.00", ".50"},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {12345.6, "#,0000", "12,346"},
        {12345.6, "#,0000000", "0,012,346"},
        {5, "#,00", "05"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-12345.6, "#,0000", "-12,346"},
        {1e20, "0", "100000000000000000000"},
        {0.0004, "0.000", "0.000"},
        {123456, "00-00-00", "12-34-56"},
        // Plain patterns of zeros: carries, padding, values far from the places.
        {0.9999995, "0.000000", "1.000000"},
        {0.0000005, "0.000000", "0.000001"},
        {1e-300, "0.000000", "0.000000"},
        {-0.0001, "0.00", "-0.00"},
        {99.95, "00.0", "100.0"},
        {0.5, "000", "001"},
        {123.456, "0000.0", "0123.5"},
        {1e20, "0.0", "100000000000000000000.0"},
        {123456789.123456789, "0.000000", "123456789.123457"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.x, c.pattern), c.expected) << c.x << " by " << c.pattern;
    EXPECT_EQ(FormatSingle(1.0f / 3, "0.000000000"), "0.333333300");
    EXPECT_EQ(FormatNumber(0.1 + 0.2, ""), "0.3");
}

TEST(FormatNumber, NonFiniteRaisesOverflow) {
    for (double x : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        EXPECT_THROW(FormatNumber(x, "0.000"), OverflowError);
        EXPECT_THROW(NumberText(x), OverflowError);
    }
    EXPECT_THROW(NumberTextR(1e300, false), OverflowError); // beyond single precision
}

TEST(NumberText, GeneralText) {
    struct Case {
        double x;
        const char *expected;
    } cases[] = {
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {0, "0"},
        {100, "100"},
        {1.5e20, "1.5E+20"},
        {1e-7, "1E-07"},
        {0.00001, "0.00001"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {-1.25e-300, "-1.25E-300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText(c.x), c.expected) << c.x;
    EXPECT_EQ(NumberTextR(1.0 / 3, false), "0.3333333");
    EXPECT_EQ(NumberTextR(1.0 / 3, true), "0.333333333333333");
}

TEST(FormatPrefixed, Tables) {
    struct Case {
        std::string (*format)(double, const std::string &);
        double x;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {FormatPrefixed, 1500, "0.000", "1.500k"},
        {FormatPrefixed, -1500, "0.000", "-1.500k"},
        {FormatPrefixed, 0.00025, "0.000", "250.000u"},
        {FormatPrefixed, 5e-13, "0.000", "0.000"},
        {FormatPrefixed, 2e15, "0.000", "2.000P"},
        {FormatPrefixed, 2e18, "0.000", "2000.000P"},
        {FormatPrefixed, 0, "0.000", "0.000"},
        {FormatPrefixed, 5e-12, "0.0", "5.0p"},
        {FormatPrefixedSmall, 2500, "0.0", "2500.0"},
        {FormatPrefixedSmall, 0.0025, "0.0", "2.5m"},
        {FormatPrefixedSmall, 5e-13, "0.0", "0.0"},
        {FormatPrefixedLarge, -5, "0.0", "0.0"},
        {FormatPrefixedLarge, 0.5, "0.0", "0.5"},
        {FormatPrefixedLarge, 999.96, "0.0", "1000.0"},
        {FormatPrefixedLarge, 2.5e6, "0.0", "2.5M"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.format(c.x, c.pattern), c.expected) << c.x << " by " << c.pattern;

    struct TextCase {
        std::string (*format)(double);
        double x;
        const char *expected;
    } texts[] = {
        {NumberTextPrefixed, 5e-10, "0"},      {NumberTextPrefixed, 1.5e-6, "1.5u"},
        {NumberTextPrefixed, 2500, "2.5k"},    {NumberTextPrefixed, -0.002, "-2m"},
        {NumberTextPrefixed, 3e15, "3P"},      {NumberTextPrefixedSmall, 2500, "2500"},
        {NumberTextPrefixedSmall, 5e-9, "5n"}, {NumberTextPrefixedSmall, 5e-10, "0"},
    };
    for (const auto &c : texts)
        EXPECT_EQ(c.format(c.x), c.expected) << c.x;
}

TEST(FormatBytesAndRatio, Tables) {
    struct Case {
        double count;
        const char *expected;
    } bytes[] = {
        {0, "0 Bytes"},
        {1, "1 Byte"},
        {-5, "0 Bytes"},
        {1023.7, "1023 Bytes"},
        {1536, "1.5 KB"},
        {1048576, "1.0 MB"},
        {1099511627776.0, "1.0 TB"},
        {3 * 1073741824.0, "3.0 GB"},
    };
    for (const auto &c : bytes)
        EXPECT_EQ(FormatBytes(c.count, "0.0"), c.expected) << c.count;

    struct RatioCase {
        double x;
        const char *expected;
    } ratios[] = {
        {5.4, "5.4:1"}, {1, "1:1"}, {0, "0:1"}, {0.25, "1:4"}, {-0.5, "-1:2"}, {-2, "-2:1"},
    };
    for (const auto &c : ratios) {
        EXPECT_EQ(FormatRatio(c.x, ":"), c.expected) << c.x;
        EXPECT_DOUBLE_EQ(ParseRatio(FormatRatio(c.x, ":")), c.x) << c.x;
        EXPECT_DOUBLE_EQ(ParseRatio(FormatRatio(c.x, "/")), c.x) << c.x;
    }
}

TEST(DecadeGrid, StepsRoundingAndClamps) {
    struct Case {
        double value;
        int32_t n;
        double expected;
    } steps[] = {
        {2, 1, 5},  {5, 1, 10},   {10, 1, 10},  {0.01, 1, 0.02}, {1e-6, -1, 1e-6},   {3, 1, 5},
        {7, 1, 10}, {1, -1, 0.5}, {0, 1, 1e-6}, {5, 100000, 10}, {5, -100000, 1e-6},
    };
    for (const auto &c : steps) {
        double v = c.value;
        StepDecade(v, c.n, 1e-6, 10);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " stepped " << c.n;
    }
    struct RoundCase {
        double x, expected;
    } rounds[] = {{3, 2}, {3.2, 5}, {7, 10}, {-0.3, -0.2}, {0, 0}, {1000, 1000}, {2e-3, 2e-3}};
    for (const auto &c : rounds)
        EXPECT_DOUBLE_EQ(RoundToDecadeStep(c.x), c.expected) << c.x;

    int32_t i = 1;
    StepDecadeInt(i, -1, -100, 100);
    EXPECT_EQ(i, 0); // 1 stepped down is 0.5, rounded halves to even
    i = 2;
    StepDecadeInt(i, 1, 0, 1000);
    EXPECT_EQ(i, 5);
    i = 1000000000;
    EXPECT_THROW(StepDecadeInt(i, 3, 0, 2147483647), OverflowError);
    EXPECT_EQ(i, 1000000000);
}

} // namespace
} // namespace tarvo
