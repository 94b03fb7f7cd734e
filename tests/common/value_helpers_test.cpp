#include "common/errors.h"
#include "common/settings_text.h"
#include "common/value_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

TEST(Choosers, MinMaxAndMagnitudes) {
    EXPECT_EQ(std::get<std::string>(IIfVariant(false, 1.0, std::string("b"))), "b");
    EXPECT_EQ(IIfText(false, "x"), "");
    EXPECT_EQ(IIfLong(true, 1, 2), 1);
    EXPECT_EQ(FlagIf(true, 0x40) | FlagIf(false, 0x8), 0x40);
    EXPECT_EQ(MaxLong(-3, 2), 2);
    EXPECT_EQ(MinLong(-3, 2), -3);
    EXPECT_TRUE(std::signbit(MinDouble(0.0, -0.0))); // b when equal
    EXPECT_EQ(LargestMagnitude(-3, 3, 1), -3);
    EXPECT_EQ(LargestMagnitude(1, -4, 4), -4);
}

TEST(Rounding, HalvesUpStepsAndDigits) {
    EXPECT_EQ(RoundHalfUp(-2.5), -2);
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.6), -3);
    EXPECT_EQ(RoundToLong(0.5), 1);
    EXPECT_EQ(RoundToLong(1.5), 2);
    EXPECT_EQ(RoundToLong(2.5), 3);
    EXPECT_THROW(RoundToLong(3e9), OverflowError);
    EXPECT_THROW(RoundToLong(NAN), OverflowError);
    EXPECT_EQ(RoundToStep(7, 5), 5);
    EXPECT_EQ(RoundToStep(7.5, 5), 10);
    EXPECT_THROW(RoundToStep(7, 0), DivisionByZeroError);
    EXPECT_EQ(RoundToDigits(1234.5, 2), 1200);
    EXPECT_EQ(RoundToDigits(-1234.5, 2), -1200);
    EXPECT_EQ(RoundToDigits(0, 3), 0);
    EXPECT_NEAR(RoundToDigits(0.012345, 3), 0.0123, 1e-15);
    EXPECT_EQ(FloorToStep(-7, 5), -5);
    EXPECT_EQ(FloorToStep(17, 5), 15);
    EXPECT_THROW(FloorToStep(7, 0), DivisionByZeroError);
    struct Case {
        int32_t n, want;
    } powers[] = {{1, 1}, {5, 8}, {8, 8}, {0, 0}, {-4, 0}, {1000, 1024}, {1 << 30, 1 << 30}};
    for (const auto &c : powers)
        EXPECT_EQ(NextPowerOfTwo(c.n), c.want) << c.n;
    EXPECT_THROW(NextPowerOfTwo((1 << 30) + 1), OverflowError);
}

TEST(Clamps, BoundsWrapsAndSigns) {
    EXPECT_EQ(ClampLong(5, 10, 0), 10);
    EXPECT_EQ(ClampDouble(-1, 0, 1), 0);
    EXPECT_TRUE(InRangeLong(10, 0, 10));
    EXPECT_FALSE(InRangeDouble(10.5, 0, 10));
    EXPECT_EQ(WrapLong(11, 0, 10), 0);
    EXPECT_EQ(WrapLong(-1, 0, 10), 10);
    EXPECT_EQ(ToByte(-1), 0);
    EXPECT_EQ(ToByte(300), 255);
    EXPECT_EQ(ToByte(127.5), 128);
    EXPECT_EQ(ToByte(NAN), 0);
    int32_t v = -3;
    WithSignOf(v, 7);
    EXPECT_EQ(v, -7);
    v = 0;
    WithSignOf(v, 7);
    EXPECT_EQ(v, 7);
    v = 5;
    EXPECT_EQ(ForceSign(v, true), -5);
    v = -5;
    EXPECT_EQ(ForceSign(v, true), -5);
    EXPECT_EQ(ForceSign(v, false), 5);
    EXPECT_EQ(SignedSquare(-3), -9);
}

TEST(Bits, CountsAndNthBits) {
    EXPECT_EQ(BitCount(0), 0);
    EXPECT_EQ(BitCount(-1), 32);
    EXPECT_EQ(BitCount(-2), 31);
    EXPECT_EQ(NthSetBit(0, 0), -1);
    EXPECT_EQ(NthSetBit(1, 0b1010), 3);
    EXPECT_EQ(NthSetBit(2, 0b1010), -1);
    EXPECT_EQ(NthSetBit(-5, 0b1010), 1);
    EXPECT_EQ(NthSetBit(0, INT32_MIN), 31);
    EXPECT_EQ(NthSetBitOfTwo(2, 0b11, 0b100, 21), 23);
    EXPECT_EQ(NthSetBitOfTwo(1, 0b11, 0b100, 21), 1);
    EXPECT_EQ(NthSetBitOfTwo(3, 0b11, 0b100, 21), -1);
    EXPECT_EQ(SetBitLong(0b1000, true, 0b11), 0b1011);
    int32_t f = 0b1011;
    SetFlag(f, false, 0b1);
    EXPECT_EQ(f, 0b1010);
    uint8_t b = 0x0F;
    SetFlagByte(b, true, 0x100);
    EXPECT_EQ(b, 0x0F);
    SetFlagByte(b, false, 0x101);
    EXPECT_EQ(b, 0x0E);
}

TEST(Colours, SplitAndTexts) {
    int32_t r, g, bl, a;
    SplitColor(r, g, bl, a, static_cast<int32_t>(0x80332211), -1);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(bl, 0x33);
    EXPECT_EQ(a, 128);
    SplitColor(r, g, bl, a, 0x80332211, 7);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(ColorText(0), "&H0&");
    EXPECT_EQ(ColorText(255), "&HFF&");
    EXPECT_EQ(ColorText(-1), "&HFFFFFFFF&");
    EXPECT_EQ(HexText(4096, "00"), "1000");
    EXPECT_EQ(HexText(255, "000000"), "0000ff");
    EXPECT_EQ(HexText(255, "#000000"), "#0000ff");
    EXPECT_EQ(HexText(static_cast<int32_t>(0xff00ff00), "00000000"), "ff00ff00");
}

TEST(Colours, HslConversions) {
    double h, s, l;
    RgbToHsl(255, 0, 0, h, s, l, true, true);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 100);
    EXPECT_EQ(l, 50);
    RgbToHsl(0, 255, 255, h, s, l, true, true);
    EXPECT_EQ(h, 180);
    RgbToHsl(128, 128, 128, h, s, l, true, true);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(l, 50.196, 1e-3);
    RgbToHsl(0.25, 0.5, 1, h, s, l, false, false); // fractions in and out
    EXPECT_NEAR(h, 0.6111111, 1e-6);
    EXPECT_NEAR(l, 0.625, 1e-12);

    double r, g, b;
    HslToRgb(120, 100, 50, r, g, b, true, true);
    EXPECT_NEAR(r, 0, 1e-12);
    EXPECT_NEAR(g, 255, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
    double r2, g2, b2;
    HslToRgb(-120, 100, 50, r, g, b, true, true);
    HslToRgb(240, 100, 50, r2, g2, b2, true, true);
    EXPECT_NEAR(r, r2, 1e-12);
    EXPECT_NEAR(g, g2, 1e-12);
    EXPECT_NEAR(b, b2, 1e-12);

    const double colours[][3] = {{12, 200, 77}, {250, 250, 3}, {90, 10, 160}, {1, 2, 3}};
    for (const auto &c : colours) {
        RgbToHsl(c[0], c[1], c[2], h, s, l, true, true);
        HslToRgb(h, s, l, r, g, b, true, true);
        EXPECT_NEAR(r, c[0], 1e-9);
        EXPECT_NEAR(g, c[1], 1e-9);
        EXPECT_NEAR(b, c[2], 1e-9);
    }
}

TEST(ValueLists, StepsAndLookups) {
    ValueList list{1.0, 2.0, 5.0, 10.0};
    EXPECT_EQ(std::get<double>(ItemAbove(3.0, list)), 5);
    EXPECT_EQ(std::get<double>(ItemAbove(20.0, list)), 10);
    EXPECT_EQ(std::get<double>(ItemBelow(3.0, list)), 2);
    EXPECT_EQ(std::get<double>(ItemBelow(0.0, list)), 1);
    EXPECT_EQ(IndexOfItem(5.0, list), 2);
    EXPECT_EQ(IndexOfItem(7.0, list), -1);
    EXPECT_EQ(std::get<double>(ItemOfList(3, list)), 10);
    EXPECT_THROW(ItemOfList(4, list), std::out_of_range);
    EXPECT_THROW(ItemOfList(-1, list), std::out_of_range);
    EXPECT_THROW(ItemAbove(1.0, ValueList{1.0}), std::out_of_range);
    ValueList names{std::string("Low"), std::string("Med"), std::string("High")};
    EXPECT_EQ(IndexOfItem(std::string("High"), names), 2);
}

TEST(ValueLists, SplitToDoublesSkipsWhatItCannotUse) {
    std::vector<double> v{-1, -1, -1};
    SplitToDoubles("1.5;x;3;4", ";", v);
    EXPECT_EQ(v, (std::vector<double>{1.5, 0, 3}));
    v = {-1, -1};
    SplitToDoubles("1e999|2", "|", v); // unreadable: the slot keeps its value
    EXPECT_EQ(v, (std::vector<double>{-1, 2}));
}

TEST(Rectangles, EdgesAndMargins) {
    std::array<int32_t, 4> r{10, 20, 30, 40};
    EXPECT_TRUE(InRect(10, 20, r, 0));
    EXPECT_FALSE(InRect(40, 30, r, 0));
    EXPECT_TRUE(InRect(39, 59, r, 0));
    EXPECT_FALSE(InRect(39, 60, r, 0));
    EXPECT_TRUE(InRect(8, 30, r, 2));
    EXPECT_FALSE(InRect(7, 30, r, 2));
    EXPECT_TRUE(InRect(41, 30, r, 2));
}

TEST(Bytes, TextToBytesAndBack) {
    std::vector<uint8_t> tag(4, 'z');
    TextToBytes(tag, "ab");
    EXPECT_EQ(tag, (std::vector<uint8_t>{'a', 'b', 'z', 'z'}));
    TextToBytes(tag, "2024-01-15"); // cut at the end of the array
    EXPECT_EQ(tag, (std::vector<uint8_t>{'2', '0', '2', '4'}));
    std::vector<uint8_t> none;
    EXPECT_THROW(TextToBytes(none, "a"), std::out_of_range);
    EXPECT_EQ(AnsiToText({'a', 0, 0xB0}), std::string("a\0\u00b0", 4));
    EXPECT_EQ(ModifierKeys(), 0);
}

class FakeEdit : public TextControl {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string &t) override {
        text = t;
        ++sets;
    }
    std::string text = "5 kg";
    int sets = 0;
};

TEST(Controls, SetEditTextOnlyOnChange) {
    FakeEdit edit;
    EXPECT_FALSE(SetEditText(edit, "5 kg"));
    EXPECT_EQ(edit.sets, 0);
    EXPECT_TRUE(SetEditText(edit, "6 kg"));
    EXPECT_EQ(edit.text, "6 kg");
}

class FakeFont : public FontControl {
public:
    void SetFont(const std::string &n, float s, bool b, bool i) override {
        name = n;
        size = s;
        bold = b;
        italic = i;
        ++fonts;
    }
    void SetTextColor(int32_t c) override { colour = c; }
    std::string name = "unset";
    float size = 0;
    bool bold = false, italic = false;
    int32_t colour = -1;
    int fonts = 0;
};

TEST(Controls, SetControlFontFromSettings) {
    FileText = "PanelsFont=Arial,9.5,1,0,255\r\nReportFont=Mono,10,0,1,0\r\n";
    FakeFont font;
    SetControlFont(&font, "PanelsFont", true);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 9.5f);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.colour, 255);

    FakeFont report;
    SetControlFont(&report, "ReportFont", false);
    EXPECT_TRUE(report.italic);
    EXPECT_EQ(report.colour, -1); // colour 0 leaves the text colour

    FakeFont missing;
    SetControlFont(&missing, "ModelFont", false);
    EXPECT_EQ(missing.fonts, 0);
    SetupFontControl = &missing;
    SetControlFont(nullptr, "ViewerFont", true);
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.size, 8);
    SetupFontControl = nullptr;
    FileText.clear();
}

// The colour as the settings writer gives it: a system colour has the top bit set and must not
// lose the font with an overflow; a colour beyond 32 bits overflows, and nothing changes.
TEST(Controls, SetControlFontReadsTheColourInTheBitsForm) {
    const struct {
        const char *colour;
        int fonts;
        int32_t expected;
    } cases[] = {
        {"&H80000012&", 1, static_cast<int32_t>(0x80000012u)},
        {"&HFFFFFFFF&", 1, -1},
        {"&HFFFFFF&", 1, 0xFFFFFF},
        {"-2147483630", 1, static_cast<int32_t>(0x80000012u)},
        {"&H100000000&", 0, 7},
        {"4294967295", 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colour);
        FileText = std::string("PanelsFont=Sans Serif,9,0,0,") + c.colour + "\r\n";
        FakeFont font;
        font.colour = 7;
        if (c.fonts)
            SetControlFont(&font, "PanelsFont", true);
        else
            EXPECT_THROW(SetControlFont(&font, "PanelsFont", true), OverflowError);
        EXPECT_EQ(font.fonts, c.fonts);
        EXPECT_EQ(font.colour, c.expected);
        if (c.fonts) {
            EXPECT_EQ(font.name, "Sans Serif");
            EXPECT_EQ(font.size, 9.0f);
        }
    }
    FileText.clear();
}

} // namespace
} // namespace tarvo
