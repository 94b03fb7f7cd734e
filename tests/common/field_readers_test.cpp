#include "common/errors.h"
#include "common/field_readers.h"
#include "common/misc.h"
#include "common/text_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarvo {
namespace {

std::vector<std::string> Lines(std::string_view text, bool lf) {
    std::vector<std::string> out;
    int32_t pos = 1;
    while (pos > 0)
        out.push_back(lf ? NextLineLF(text, pos) : NextLine(text, pos));
    return out;
}

using V = std::vector<std::string>;

TEST(LineReaders, CrLfLfAndTheLastEmptyLine) {
    EXPECT_EQ(Lines("a\r\nb\r\n", false), (V{"a", "b", ""}));
    EXPECT_EQ(Lines("", false), (V{""}));
    EXPECT_EQ(Lines("a\nb", false), (V{"a", "b"})); // a file edited on Linux keeps its lines
    EXPECT_EQ(Lines("a\r\nb", true), (V{"a\r", "b"}));
    EXPECT_EQ(Lines("\u00e9t\u00e9\r\n\u00b0x", false), (V{"\u00e9t\u00e9", "\u00b0x"}));

    // pos is a character position, usable with the other character helpers.
    int32_t pos = 1;
    NextLine("\u00e9\u00e9\r\nxy", pos);
    EXPECT_EQ(pos, 5);
    pos = 0;
    EXPECT_EQ(NextLine("abc", pos), "");
    EXPECT_EQ(pos, 0);
    pos = 9;
    EXPECT_EQ(NextLine("abc", pos), "");
    EXPECT_EQ(pos, 0);

    std::string text = "one\r\ntwo\nthree";
    EXPECT_EQ(PopLine(text), "one");
    EXPECT_EQ(PopLine(text), "two");
    EXPECT_EQ(PopLine(text), "three");
    EXPECT_EQ(text, "");
}

TEST(LineReaders, PositionsStayRightOverManyLines) {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "line \u00b0 " + std::to_string(i) + "\r\n";
    int32_t pos = 1, count = 0;
    std::string last;
    while (pos > 0) {
        std::string line = NextLine(big, pos);
        if (!line.empty())
            last = line;
        ++count;
    }
    EXPECT_EQ(count, 20001);
    EXPECT_EQ(last, "line \u00b0 19999");
}

TEST(FieldReaders, ConsumingFields) {
    std::string t = "a,,b";
    EXPECT_EQ(NextField(t), "a");
    EXPECT_EQ(NextField(t), "");
    EXPECT_EQ(NextField(t), "b");
    EXPECT_EQ(t, "");
    t = "abc";
    EXPECT_EQ(NextField(t), "abc");
    EXPECT_EQ(t, "");
    t = "x|y";
    EXPECT_EQ(NextBarField(t), "x");
    EXPECT_EQ(t, "y");
    t = "  a  b";
    EXPECT_EQ(PopWord(t), "a");
    EXPECT_EQ(t, " b");
    t = "a  b  ";
    EXPECT_EQ(PopLastWord(t), "b");
    EXPECT_EQ(t, "a ");
    t = "solo";
    EXPECT_EQ(PopLastWord(t), "solo");
    EXPECT_EQ(t, "");
}

// Texts read in turn, a line of each at a time (a list and the files it names): each text's
// position stays its own, more texts than the readers remember included.
TEST(LineReaders, TextsReadInTurnKeepTheirPositions) {
    std::vector<std::string> texts;
    for (int t = 0; t < 12; ++t) {
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += std::string(size_t(t % 3), 'x') + "\u00b5" + std::to_string(t) + "-" +
                    std::to_string(i) + "\r\n";
        texts.push_back(text);
    }
    for (int active : {2, 12}) {
        std::vector<int32_t> pos(texts.size(), 1);
        for (int i = 0; i < 50; ++i)
            for (int t = 0; t < active; ++t)
                ASSERT_EQ(NextLine(texts[size_t(t)], pos[size_t(t)]),
                          std::string(size_t(t % 3), 'x') + "\u00b5" + std::to_string(t) + "-" +
                              std::to_string(i))
                    << active;
    }
}

// The cursor readers give the fields the consuming ones give; the cursor only moves.
TEST(FieldReaders, CursorsGiveTheSameFields) {
    const std::string texts[] = {"a,,b",    "abc",     "",       ",",
                                 "1e999,2", "  a  b ", "x|y||z", "one\r\ntwo\nthree"};
    for (const std::string &text : texts) {
        std::string consumed = text;
        std::string_view cursor = text;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(NextField(cursor), NextField(consumed)) << text;
            EXPECT_EQ(cursor, consumed) << text;
        }
        consumed = text, cursor = text;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(PopWord(cursor), PopWord(consumed)) << text;
            EXPECT_EQ(NextBarField(cursor), NextBarField(consumed)) << text;
            EXPECT_EQ(PopLine(cursor), PopLine(consumed)) << text;
            EXPECT_EQ(cursor, consumed) << text;
        }
    }
    std::string_view numbers = "1e999,2.5";
    EXPECT_THROW(NextDouble(numbers), OverflowError);
    EXPECT_EQ(NextDouble(numbers), 2.5); // the failing field was taken off
}

TEST(FieldReaders, PositionedFields) {
    EXPECT_EQ(FieldN("a,b,c", 3), "c");
    EXPECT_EQ(FieldN("a,b,c", 0), "a");
    EXPECT_EQ(FieldN("a,b", 3), "");
    EXPECT_EQ(GetField(1, "a|b", "|", "d"), "b");
    EXPECT_EQ(GetField(2, "a|b", "|", "d"), "d");
    EXPECT_EQ(GetField(0, "", "|", "d"), "d");
    EXPECT_EQ(GetField(0, "a|b", "", "d"), "a|b");
    EXPECT_EQ(GetField(1, "a|b", "", "d"), "d");
}

TEST(CsvCursor, SeparatorPreference) {
    const char line[] = "1;2,3\r";
    LoadCsvText(line, strlen(line));
    EXPECT_EQ(NextCsvText(), "1;2");
    EXPECT_EQ(NextCsvText(), "3");
    EXPECT_EQ(NextCsvText(), "");
    EXPECT_EQ(CsvPos, 0);
    CsvText = "a;b";
    CsvPos = 1;
    EXPECT_EQ(NextCsvText(), "a");
    EXPECT_EQ(NextCsvText(), "b");
    EXPECT_EQ(CsvPos, 0);
}

TEST(CsvCursor, AShorterMessageKeepsNoBytesOfTheLongerOneBefore) {
    const char longer[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    const char shorter[] = "INIT,42";
    LoadCsvText(longer, strlen(longer));
    while (CsvPos > 0)
        NextCsvText();
    LoadCsvText(shorter, strlen(shorter));
    EXPECT_EQ(NextCsvText(), "INIT");
    EXPECT_EQ(NextCsvText(), "42");
    EXPECT_EQ(CsvPos, 0);
}

TEST(CoordinateTokens, TuplesAndEmptyValues) {
    std::string_view text = "1,2,3 4,5,6";
    int32_t pos = 1;
    bool inTuple = true;
    V got;
    for (int i = 0; i < 3; ++i)
        got.push_back(NextToken(text, pos, inTuple));
    EXPECT_EQ(got, (V{"1", "2", "3"}));
    EXPECT_FALSE(inTuple);
    EXPECT_EQ(pos, 7);
    inTuple = true;
    got.clear();
    while (inTuple)
        got.push_back(NextToken(text, pos, inTuple));
    EXPECT_EQ(got, (V{"4", "5", "6"}));
    EXPECT_EQ(pos, 0);

    pos = 1;
    inTuple = true;
    got.clear();
    while (pos > 0)
        got.push_back(NextToken("1,,3", pos, inTuple));
    EXPECT_EQ(got, (V{"1", "", "3"}));

    // A blank before the "," keeps the tuple going; line ends separate tuples.
    pos = 1;
    inTuple = true;
    EXPECT_EQ(NextToken("\r\n 7 ,8\n9", pos, inTuple), "7");
    EXPECT_TRUE(inTuple);
    EXPECT_EQ(NextToken("\r\n 7 ,8\n9", pos, inTuple), "8");
    EXPECT_FALSE(inTuple);
}

TEST(Marks, BetweenLeftOfAndTails) {
    EXPECT_EQ(Between("x[a]y", "[", "]"), "a");
    EXPECT_EQ(Between("]x[a", "[", "]"), "");
    EXPECT_EQ(Between("abc", "", "c"), "ab");
    EXPECT_EQ(Between("abc", "q", ""), "abc");
    EXPECT_EQ(LeftOf("a=b", "="), "a");
    EXPECT_EQ(LeftOf("ab", "="), "ab");
    EXPECT_EQ(LeftOf("ab", ""), "");
    EXPECT_EQ(TextBeforeDigits("Stage12"), "Stage");
    EXPECT_EQ(TextBeforeDigits("abc"), "abc");
    EXPECT_EQ(TrailingNumber("Stage12"), "12");
    EXPECT_EQ(TrailingNumber("ver1.5"), "1.5");
    EXPECT_EQ(TrailingNumber("abc"), "");
    EXPECT_EQ(TrailingNumber("12"), "12");
    EXPECT_EQ(ToCommaDecimal("1.5,2.5"), "1,5;2,5");
    EXPECT_EQ(ToPointDecimal("1,5;2,5"), "1.5,2.5");
    EXPECT_FALSE(StartsWith("Abc", "ab"));
    EXPECT_TRUE(StartsWith("Abc", ""));
    EXPECT_TRUE(EndsWithNoCase("File.TXT", ".txt"));
    EXPECT_TRUE(EndsWithNoCase("x", ""));
    EXPECT_FALSE(EndsWithNoCase("t", ".txt"));
}

TEST(Tags, XmlAndHeaders) {
    EXPECT_EQ(XmlValue("<a></a><a>b</a>", "a"), "");
    EXPECT_EQ(XmlValue("<a>b</a>", "a"), "b");
    EXPECT_EQ(XmlValue("<a>b", "a"), "");

    std::string_view doc = "<Folder id=1>x</Folder><Folder id=1>y</Folder>";
    int32_t pos = 1;
    EXPECT_EQ(XmlNext(doc, "Folder id=1", pos, false), "x");
    EXPECT_EQ(pos, 15);
    EXPECT_EQ(XmlNext(doc, "Folder id=1", pos, false), "y");
    EXPECT_EQ(XmlNext(doc, "Folder id=1", pos, true), std::string(doc));
    EXPECT_EQ(pos, 0);
    pos = 1;
    EXPECT_EQ(XmlNext(doc, "Folder", pos, false), "");
    EXPECT_EQ(pos, 0);
    EXPECT_THROW(XmlNext(doc, "Folder", pos, false), InvalidArgumentError);

    std::string_view t = "<b>1</b><b>2</b>";
    EXPECT_EQ(XmlValueFrom(t, "b", "d", 1, 0), "2");
    EXPECT_EQ(XmlValueFrom(t, "b", "d", 0, 4), "d");  // closing tag at 5, after the limit
    EXPECT_EQ(XmlValueFrom(t, "b", "d", 0, 5), "1");
    EXPECT_EQ(XmlValueFrom(t, "b", "d", 10, 0), ""); // no opening tag after start

    EXPECT_EQ(HeaderValue("HTTP/1.1 200\r\nContent-Length: 1234\r\n", "Content-Length"), "1234");
    EXPECT_EQ(HeaderValue("X: 5\r\n", "X"), "5");
    EXPECT_EQ(HeaderValue("X: 5", "X"), "");
}

TEST(TextBuilder, AppendHandOverAndBlocks) {
    ResetBuilder();
    EXPECT_EQ(Append("a"), "");
    EXPECT_EQ(Append("b\u00b0"), "");
    EXPECT_EQ(TextLength, 3); // one byte per character
    EXPECT_EQ(Append(""), "ab\u00b0");
    EXPECT_EQ(TextLength, 0);
    EXPECT_EQ(TextCapacity, 4096);
    EXPECT_EQ(Append(""), "");

    EXPECT_EQ(Append(std::string(4097, 'x')), "");
    EXPECT_EQ(TextCapacity, 8192);
    EXPECT_EQ(Append(std::string(8192 - 4097, 'y')), "");
    EXPECT_EQ(TextCapacity, 8192);
    Append("z");
    EXPECT_EQ(TextCapacity, 12288);
    EXPECT_EQ(Append("").size(), 8193u);
    EXPECT_EQ(TextCapacity, 4096);
}

TEST(TextBuilder, ReplaceTouchesOnlyTheUsedBytesAndTheSecondBuilderIsIndependent) {
    ResetBuilder();
    Append("1,5;2,5,");
    TextLength -= 1; // the log recorder drops the row's last separator
    BuilderReplace(',', '.');
    EXPECT_EQ(TextBuffer[7], ',');
    Append2("other");
    EXPECT_EQ(Append("\r\n"), "");
    EXPECT_EQ(Append(""), "1.5;2.5\r\n");
    EXPECT_EQ(Append2(""), "other");
    EXPECT_EQ(Misc.Builder2.capacity, 4096);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

TEST(NumberFields, TruthWordsRoundingAndRanges) {
    std::string t = "Yes,x";
    EXPECT_TRUE(NextBool(t));
    t = " yes";
    EXPECT_FALSE(NextBool(t));
    t = "2,OFF,0";
    EXPECT_TRUE(NextBool(t));
    EXPECT_FALSE(NextBool(t));
    EXPECT_FALSE(NextBool(t));
    t = "2.5,3.5,-2.5,1e10";
    EXPECT_EQ(NextLong(t), 2);
    EXPECT_EQ(NextLong(t), 4);
    EXPECT_EQ(NextLong(t), -2);
    EXPECT_THROW(NextLong(t), OverflowError);
    t = "0.1,1e39";
    EXPECT_EQ(NextSingle(t), 0.1f);
    EXPECT_THROW(NextSingle(t), OverflowError);
    t = "1.5e3|7";
    EXPECT_EQ(NextBarNumber(t), 1500);
    EXPECT_EQ(NextBarNumber(t), 7);
    t = "  12 m";
    EXPECT_EQ(PopWordNumber(t), 12);
    EXPECT_EQ(t, "m");
}

TEST(NumberFields, CsvAndColonNumbers) {
    const char line[] = "DATA,1.5,-3\r";
    LoadCsvText(line, strlen(line));
    EXPECT_EQ(NextCsvText(), "DATA");
    EXPECT_EQ(NextCsvNumber(), 1.5);
    EXPECT_EQ(NextCsvNumber(), -3);
    EXPECT_EQ(NextCsvNumber(), 0);
    EXPECT_EQ(CsvPos, 0);

    int32_t pos = 1;
    EXPECT_EQ(NextColonNumber("12:34:56.5", pos), 12);
    EXPECT_EQ(NextColonNumber("12:34:56.5", pos), 34);
    EXPECT_EQ(NextColonNumber("12:34:56.5", pos), 56.5);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(NextColonNumber("12:34:56.5", pos), 0);
}

TEST(NumberFields, NumberFieldTellsWhetherThereWasANumber) {
    struct Case {
        const char *field;
        double want;
        int start;
    } cases[] = {
        {" 12.5 ", 12.5, 1}, {"0", 0, 1},      {"-0.0", 0, 1},  {"abc-12", -12, 4},
        {"abc", 0, 0},       {"", 0, 0},       {".5", 0.5, 1},  {"x.5", 5, 3},
        {"ab+0", 0, 3},      {"a-b0", 0, 4},
    };
    for (const auto &c : cases) {
        std::string text = std::string(c.field) + ",rest", field;
        int32_t start = -9;
        EXPECT_EQ(NextNumberField(text, field, start), c.want) << c.field;
        EXPECT_EQ(start, c.start) << c.field;
        EXPECT_EQ(text, "rest");
    }
}

} // namespace
} // namespace tarvo
