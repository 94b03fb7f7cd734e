/*
 * Checks the text form of single settings values in both directions: numbers, bit masks and flags
 * as written, and the parsing that reads them back. The first two tests call the conversions
 * directly, while the last one looks keys up in FileText, which it fills itself without a file.
 */
#include "settings_test_support.h"

#include "common/errors.h"

#include <cmath>
#include <limits>

namespace tarvo::test {
namespace {

TEST(SettingsEncoding, RealsUseDotAndExponentBelowOneTenThousandth) {
    struct Case {
        double value;
        const char *text;
    };
    // 1/3 shows the limit of 15 significant digits. NaN and infinity are written as 0, so the file
    // still holds a plain number.
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {-3, "-3"},
        {5.8, "5.8"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {1.5e20, "1.5E+20"},
        {1.0 / 3, "0.333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(SettingsEncoding, BitsAndIntegers) {
    EXPECT_EQ(BitsText(130012), "&H1FBDC&");
    EXPECT_EQ(BitsText(0), "&H0&");
    EXPECT_EQ(BitsText(-1), "&HFFFFFFFF&");
    EXPECT_EQ(IntegerText(-42), "-42");
    EXPECT_EQ(FlagText(true), "1");
    EXPECT_EQ(FlagText(false), "0");

    struct Case {
        const char *text;
        int32_t value;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Hex covers the full 32
    // bits, so &H80000000& is the lowest integer.
    const Case cases[] = {
        {"2.5", 2},          {"3.5", 4},
        {"-2.5", -2},        {"  7", 7},
        {"&HA&", 10},        {"&h1fbdc&", 130012},
        {"&HFFFFFFFF&", -1}, {"&H80000000&", INT32_MIN},
        {"abc", 0},          {"", 0},
        {"12abc", 12},       {"2147483647", INT32_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseSettingInteger(c.text), c.value) << c.text;
    // The hex value needs 33 bits and 2147483648 is one above INT32_MAX. Too large is an error,
    // unlike text without a number, which gives 0.
    for (const char *text : {"&H1FFFFFFFF&", "2147483648", "-2147483649", "1E300"})
        EXPECT_THROW(ParseSettingInteger(text), OverflowError) << text;
}

class SettingsReaders : public SettingsTest {};

TEST_F(SettingsReaders, FlagsBytesAndMissingKeys) {
    FileText = "A=yes\r\nB=On\r\nC=2\r\nD=\r\nE=no\r\nF=OFF\r\nG=0.4\r\nByte=255\r\nBig=256\r\n"
               "Neg=-1\r\nR=1.5E-3";
    EXPECT_TRUE(ReadFlag("A"));
    EXPECT_TRUE(ReadFlag("B"));
    EXPECT_TRUE(ReadFlag("C"));
    EXPECT_FALSE(ReadFlag("D"));
    EXPECT_FALSE(ReadFlag("E"));
    EXPECT_FALSE(ReadFlag("F"));
    EXPECT_TRUE(ReadFlag("G")); // a number not 0
    EXPECT_EQ(ReadByte("Byte"), 255);
    EXPECT_THROW(ReadByte("Big"), OverflowError);
    EXPECT_THROW(ReadByte("Neg"), OverflowError);
    EXPECT_DOUBLE_EQ(ReadReal("R"), 0.0015);
    EXPECT_THROW(ReadFlag("Missing"), ItemNotFoundError);
    EXPECT_THROW(ReadText("a"), ItemNotFoundError); // keys match case-sensitively
}

} // namespace
} // namespace tarvo::test
