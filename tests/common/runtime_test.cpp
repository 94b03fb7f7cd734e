#include "common/codepage.h"
#include "common/errors.h"
#include "common/integers.h"
#include "common/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo {
namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b));
        std::string utf8 = Cp1252ToUtf8(byte);
        EXPECT_EQ(Utf8ToCp1252(utf8), byte) << "byte " << b;
        EXPECT_EQ(CharLen(utf8), 1u) << "byte " << b;
    }
}

TEST(Codepage, KnownCharacters) {
    struct Case {
        unsigned char byte;
        const char *utf8;
    } cases[] = {
        {0x80, "\u20AC"}, {0x96, "\u2013"}, {0x9F, "\u0178"}, {0xB0, "\u00B0"},
        {0xB5, "\u00B5"}, {0xBA, "\u00BA"}, {0xB2, "\u00B2"}, {0xE9, "\u00E9"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(Codepage, MixedTextsKeepEveryPiece) {
    const std::string bytes = "\x80" "ab\xE9" "cd\x96\x96" "e\xFF";
    const std::string utf8 = "\u20AC" "ab\u00E9" "cd\u2013\u2013" "e\u00FF";
    EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    EXPECT_EQ(Utf8ToCp1252("plain ASCII"), "plain ASCII");
    EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Codepage, UnmappableAndInvalidBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");            // truncated sequence
    EXPECT_EQ(Utf8ToCp1252("\xFF\xFE"), "??");         // never valid
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");         // overlong
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");    // surrogate
}

TEST(Text, PositionsCountCharacters) {
    std::string s = "12\u00BA30'S";  // 12º30'S
    EXPECT_EQ(CharLen(s), 7u);
    EXPECT_EQ(InStr(s, "\u00BA"), 3u);
    EXPECT_EQ(InStr(s, "'"), 6u);
    EXPECT_EQ(InStr(s, "x"), 0u);
    EXPECT_EQ(InStr(s, "3", 5), 0u);
    EXPECT_EQ(InStr(s, "", 3), 3u);
    EXPECT_EQ(InStr(s, "", 9), 0u);
    EXPECT_EQ(Mid(s, 4), "30'S");
    EXPECT_EQ(Mid(s, 3, 2), "\u00BA" "3");
    EXPECT_EQ(Mid(s, 0, 2), "12");
    EXPECT_EQ(Mid(s, 10), "");
    EXPECT_EQ(Left(s, 3), "12\u00BA");
    EXPECT_EQ(Right(s, 2), "'S");
    EXPECT_EQ(Right(s, 20), s);
    EXPECT_EQ(InStrRev("a.b.c", "."), 4u);
}

TEST(Text, InvalidBytesCountAsOneCharacterEach) {
    std::string s = "a\xFF" "b\xC3";
    EXPECT_EQ(CharLen(s), 4u);
    EXPECT_EQ(Mid(s, 2, 2), "\xFF" "b");
    EXPECT_EQ(InStr(s, "b"), 3u);
    EXPECT_EQ(UCase(s), "A\xFF" "B\xC3");
}

TEST(Text, CaseAndTrim) {
    EXPECT_EQ(UCase("abc \u00E9\u00FF"), "ABC \u00C9\u0178");
    EXPECT_EQ(LCase("ABC \u00C9"), "abc \u00E9");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(ReplaceAll("1,476,000", ",", ""), "1476000");
}

TEST(Integers, RoundingIsHalvesToEven) {
    struct Case {
        double in, out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-0.6, -1}};
    for (auto c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Integers, WidthsRaiseOverflow) {
    EXPECT_EQ(ToInteger(32767.4), 32767);
    EXPECT_EQ(ToInteger(-32768.5), -32768);
    EXPECT_THROW(ToInteger(32767.5), OverflowError);
    EXPECT_EQ(ToLong(2147483647.0), 2147483647);
    EXPECT_THROW(ToLong(2147483648.0), OverflowError);
    EXPECT_THROW(ToLong(std::nan("")), OverflowError);
    EXPECT_THROW(AddInteger(32000, 1000), OverflowError);
    EXPECT_THROW(MulLong(65536, 65536), OverflowError);
    EXPECT_EQ(AddLong(-2147483647, -1), std::numeric_limits<int32_t>::min());
    EXPECT_THROW(CheckFinite(HUGE_VAL), OverflowError);
}

TEST(Errors, SkipOnErrorSkipsOnlyTheFailingStatement) {
    int value = 7;
    EXPECT_FALSE(SkipOnError([&] {
        value = 1;
        throw ItemNotFoundError();
    }));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(SkipOnError([&] { value = 2; }));
    EXPECT_EQ(value, 2);
    ItemNotFoundError e;
    EXPECT_EQ(e.Number(), 512);
    EXPECT_STREQ(e.what(), "Item not found");
    EXPECT_THROW(SkipOnError([] { throw std::logic_error("bug"); }), std::logic_error);
}

} // namespace
} // namespace tarvo
