/*
 * Checks the table of named colours, the walk that reads, resets and writes them, and the
 * arithmetic on packed colour values. ColorsUpdate is the centre of the walk tests: its first call
 * builds the colours from defaults and, when reading, from FileText, while later calls work on
 * what was built. That state is global, so a test that needs a fresh read calls
 * ResetNamedColourWalk first. Other tests install hooks for system and font colours and a sink
 * that collects the displayed rows.
 */
#include "settings_test_support.h"

#include "startup/colour_values.h"
#include "startup/named_colours.h"

#include <cmath>
#include <set>
#include <vector>

namespace tarvo::test {
namespace {

TEST(NamedColourTable, RowsKeysAndFlags) {
    auto table = NamedColourTable();
    ASSERT_EQ(table.size(), 269u);
    int groups = 0, colours = 0, texts = 0;
    std::set<std::string> keys;
    for (const ColorEntry &e : table) {
        switch (e.kind) {
        case ColourEntryKind::Group:
            ++groups;
            EXPECT_STREQ(e.key, "");
            EXPECT_EQ(e.flags, 40);
            break;
        case ColourEntryKind::Colour:
            ++colours;
            // insert reports false for a key already present, so this also proves the keys unique.
            EXPECT_TRUE(keys.insert(e.key).second) << e.key;
            // Flags of 49 and a missing variable go together: such a row has no colour of its own
            // to store.
            EXPECT_EQ(e.variable == nullptr, e.flags == 49) << e.key;
            break;
        case ColourEntryKind::Text:
            ++texts;
            EXPECT_TRUE(keys.insert(e.key).second) << e.key;
            break;
        }
    }
    EXPECT_EQ(groups, 30);
    EXPECT_EQ(colours, 237);
    EXPECT_EQ(texts, 2);
    // Rows named by the table: 1, 8 (the first header), 115, 184, 269.
    EXPECT_STREQ(table[0].key, "ColorPanelsText");
    EXPECT_STREQ(table[7].title, "Viewer background");
    EXPECT_STREQ(table[114].key, "ColorPathTrackKML");
    EXPECT_STREQ(table[183].description,
                 " Lines used in the sensor FOV projection tool far from the spacecraft");
    EXPECT_STREQ(table[268].key, "ColorPlanetPluto2D");
    // The literal is split because C is a hex digit and would otherwise be taken into the escape
    // before it.
    EXPECT_STREQ(table[45].title, "Air temperature at -50\xC2\xBA"
                                  "C");
    for (const char *key :
         {"ColorPanelsBackground", "ColorPanelsButtons", "ColorViewerWindow", "ColorModelWindow"})
        EXPECT_EQ(FindNamedColour(key)->flags, ColourFlagSystem) << key;
    EXPECT_EQ(FindNamedColour("colorstars"), nullptr);
}

class ColoursWalk : public SettingsTest {};

TEST_F(ColoursWalk, WriteLinesInTableOrderWithoutFontsAndHeaders) {
    std::string first = ColorsUpdate(ColorsWrite); // the first walk builds and writes nothing
    EXPECT_EQ(first, "");
    std::string lines = ColorsUpdate(ColorsWrite);
    std::vector<std::string> written;
    // Each pass takes the text from pos to the next equals sign as the key, then moves past the
    // line end. For AB=1 the line end is found at 4, so the next key starts at 6.
    for (size_t pos = 0; pos < lines.size();) {
        size_t end = lines.find("\r\n", pos);
        written.push_back(lines.substr(0, lines.find('=', pos)).substr(pos));
        pos = end + 2;
    }
    std::vector<std::string> expected;
    for (const ColorEntry &e : NamedColourTable())
        if (e.kind != ColourEntryKind::Group && !(e.flags & ColourFlagElsewhere))
            expected.push_back(e.key);
    EXPECT_EQ(written, expected);
    // The table's first row, ColorPanelsText, is stored elsewhere, so the second row is the first
    // one written.
    EXPECT_EQ(written.front(), "ColorPanelsBackground");
    // The KML colour is text and is written as bare digits; numeric colours are written as &H...&
    // without leading zeros.
    EXPECT_NE(lines.find("\r\nColorPathTrackKML=7f00ffff\r\n"), std::string::npos);
    EXPECT_NE(lines.find("\r\nColorStars=&HFF808080&\r\n"), std::string::npos);
    EXPECT_NE(lines.find("\r\nColorBurnPressure=&H8000&\r\n"), std::string::npos);
    EXPECT_NE(lines.find("\r\nColorAtmosphereTempP0=&H0&\r\n"), std::string::npos);
}

TEST_F(ColoursWalk, ReadsValuesAsTheSectionDefines) {
    struct Case {
        const char *text;
        int32_t stars;
    };
    // Text that isn't a number reads as 0, but a number too large for 32 bits gives the default,
    // as does a key in the wrong case. Of two lines with the same key the first wins, and eight F
    // digits wrap to -1.
    const Case cases[] = {
        {"ColorStars=&HFF&", 255},
        {"ColorStars=255", 255},
        {"ColorStars= 2.5", 2},
        {"ColorStars=abc", 0},
        {"ColorStars=", 0},
        {"ColorStars=&H1FFFFFFFF&", static_cast<int32_t>(0xFF808080)},
        {"colorstars=&HFF&", static_cast<int32_t>(0xFF808080)},
        {"ColorStars=&H10&\r\nColorStars=&H20&", 16},
        {"ColorStars=&HFFFFFFFF&", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ResetNamedColourWalk();
        // A value that is neither the default nor expected by a case, so a walk that leaves the
        // variable untouched is noticed.
        ColorStars = 7;
        FileText = std::string("\r\n") + c.text + "\r\n";
        ColorsUpdate(ColorsRead);
        EXPECT_EQ(ColorStars, c.stars);
    }
}

TEST_F(ColoursWalk, SystemColoursResolveOnTheNextWalk) {
    // A value with bit 31 set refers to a system colour by index: 0x8000000F means index 15, which
    // this source answers with 0x102030.
    SystemColourSource = [](int32_t index) { return index == 15 ? 0x102030 : 0x405060; };
    ResetNamedColourWalk();
    FileText = "\r\nColorPanelsBackground=&H8000000F&\r\n";
    ColorsUpdate(ColorsRead);
    // The walk that reads the file keeps the reference as it stands; the next walk replaces it
    // with the colour.
    EXPECT_EQ(ColorPanelsBackground, static_cast<int32_t>(0x8000000F));
    ColorsUpdate(0);
    EXPECT_EQ(ColorPanelsBackground, 0x102030);
    // A built-in system default is resolved too.
    EXPECT_EQ(ColorPanelsButtons, 0x405060);
    SystemColourSource = nullptr;
}

TEST_F(ColoursWalk, TextColourIsKeptAsWrittenAndShowsItsDigits) {
    std::vector<ColourRow> rows;
    ColourRowSink = [&](const ColourRow &row, bool) { rows.push_back(row); };
    ResetNamedColourWalk();
    FileText = "\r\nColorPathTrackKML=zz\r\nColorPathStationKML=7f00ff01\r\n";
    ColorsUpdate(ColorsRead);
    EXPECT_EQ(ColorPathTrackKML, "zz");
    ASSERT_EQ(rows.size(), 269u);
    // The text zz holds no hex digits, so the row shows 0 while the variable and the written line
    // keep zz.
    EXPECT_EQ(rows[114].color, 0);
    EXPECT_EQ(rows[114].defaultValue, 0x7f00ffff);
    EXPECT_EQ(rows[116].color, 0x7f00ff01);
    EXPECT_EQ(rows[7].caption, "\xE2\x80\xA2  Viewer background");
    EXPECT_EQ(rows[7].flags, 40);
    std::string lines = ColorsUpdate(ColorsWrite);
    EXPECT_NE(lines.find("\r\nColorPathTrackKML=zz\r\n"), std::string::npos);
}

TEST_F(ColoursWalk, RebuildResetsAndLaterReadsChangeNothing) {
    ColorsUpdate(0);
    ColorStars = 1;
    ColorPathTrackKML = "00000000";
    FileText = "\r\nColorStars=&H5&\r\n";
    ColorsUpdate(ColorsRead); // built already: only refreshes
    EXPECT_EQ(ColorStars, 1);
    // A rebuild goes back to the defaults without reading: the 5 in FileText is ignored here as
    // well.
    ColorsUpdate(ColorsRebuild);
    EXPECT_EQ(ColorStars, static_cast<int32_t>(0xFF808080));
    EXPECT_EQ(ColorPathTrackKML, "7f00ffff");
}

TEST_F(ColoursWalk, PanelIconsDefaultFollowsThePanelsText) {
    std::vector<ColourRow> rows;
    ColourRowSink = [&](const ColourRow &row, bool) { rows.push_back(row); };
    FontTextColour = [](const std::string &font) {
        return font == "PanelsFont" ? 0x000080 : 0x00FF00;
    };
    ColorsUpdate(ColorsRebuild);
    // With the low byte as red, each channel ends 0x40 above the font's colour: red 0x80 becomes
    // 0xC0, green and blue go from 0 to 0x40.
    EXPECT_EQ(ColorPanelsIcons, 0x4040C0);
    EXPECT_EQ(rows[0].color, 0x000080); // the font row shows the font's colour
    EXPECT_EQ(rows[1].color, 0x00FF00);
    EXPECT_EQ(rows[0].flags, 49);
}

TEST(ColourValues, PackingAndSplitting) {
    // Channels are clamped to 0 to 255, so 300 becomes 255 and -5 becomes 0. Alpha is the top
    // byte, then blue, green and red.
    EXPECT_EQ(RGBA(300, -5, 128, 255), static_cast<int32_t>(0xFF8000FF));
    EXPECT_EQ(RGBA(1, 2, 3, 0), 0x030201);
    int32_t r, g, b, a;
    // Splitting takes the top byte as alpha even with bit 31 set, where SysColor would see a
    // reference to a system colour.
    SplitRGBA(static_cast<int32_t>(0x80202020), r, g, b, a);
    EXPECT_EQ(r, 32);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 32);
    EXPECT_EQ(a, 128);
    ColorQuad q;
    ColorToRGBA(static_cast<int32_t>(0x80202020), q);
    EXPECT_EQ(q.red, static_cast<float>(32 / 255.0));
    EXPECT_EQ(q.alpha, static_cast<float>(128 / 255.0));
    EXPECT_NEAR(q.alpha, 0.50196, 1e-5);
}

TEST(ColourValues, SystemColourResolution) {
    SystemColourSource = [](int32_t index) { return index == 15 ? 0x306090 : 0; };
    EXPECT_EQ(SysColor(static_cast<int32_t>(0x8000000F)), 0x306090);
    EXPECT_EQ(SysColor(static_cast<int32_t>(0x80202020)), 0); // unknown index
    EXPECT_EQ(SysColor(static_cast<int32_t>(0xFF000000)), 0); // bit 31: a reference
    EXPECT_EQ(SysColor(0x7F123456), 0x7F123456);
    // The brightness is the mean of the three channels, here (1 + 2 + 3) / 3.
    EXPECT_EQ(Brightness(0x010203), 2);
    EXPECT_EQ(Brightness(0xFFFFFF), 255);
    EXPECT_EQ(Brightness(static_cast<int32_t>(0x8000000F)), (0x90 + 0x60 + 0x30) / 3);
    float red, green, blue;
    // The reference is resolved before the split: 0x306090 has red 0x90 and blue 0x30.
    ColorToFloats(static_cast<int32_t>(0x8000000F), red, green, blue);
    EXPECT_EQ(red, static_cast<float>(0x90 / 255.0));
    EXPECT_EQ(blue, static_cast<float>(0x30 / 255.0));
    SystemColourSource = nullptr;
    // This has to follow the reset above, since an installed source would answer in place of the
    // table.
    EXPECT_EQ(SysColor(static_cast<int32_t>(0x80000005)), 0xFFFFFF); // the built-in table
}

TEST(ColourValues, GradientsInterleaveColoursAndSteps) {
    ColorQuad q[7];
    // Even positions hold the colours and odd ones the difference to the next colour, so 4 colours
    // fill 7 entries. The last step goes from red to opaque green: red -1, green 1, alpha 1.
    GradientSteps3(0x000000, 0x0000FF, 0x0000FF, static_cast<int32_t>(0xFF00FF00), q);
    EXPECT_EQ(q[0].red, 0);
    EXPECT_EQ(q[1].red, 1);  // step 1: red 0 -> 1
    EXPECT_EQ(q[2].red, 1);  // colour 2
    EXPECT_EQ(q[3].red, 0);  // equal colours, zero step
    EXPECT_EQ(q[5].red, -1); // step 3
    EXPECT_EQ(q[5].green, 1);
    EXPECT_EQ(q[5].alpha, 1);
    EXPECT_EQ(q[6].green, 1);
    ColorQuad q7[13];
    // Seven colours give 13 entries. Entry 11 is the last step, 6/255 - 5/255, compared loosely
    // because the subtraction rounds.
    GradientSteps7(0, 1, 2, 3, 4, 5, 6, q7);
    EXPECT_EQ(q7[12].red, static_cast<float>(6 / 255.0));
    EXPECT_FLOAT_EQ(q7[11].red, static_cast<float>(1 / 255.0));
    ColorQuad q5[11];
    // Six colours give 11 entries, and entry 9 is the last step, from 0 to full red.
    GradientSteps5(0, 0, 0, 0, 0, 0xFF, q5);
    EXPECT_EQ(q5[9].red, 1);
}

} // namespace
} // namespace tarvo::test
