#include "look_support.h"

#include "common/errors.h"
#include "platform/toolkit/picture_box.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/edit_field.h"
#include "ui/settings/colour_schemes.h"

namespace tarvo::test {
namespace {

// Colours are held as int32_t, but a literal with the top bit set is unsigned and would be a
// narrowing error inside braces. The cast keeps the bit pattern: 0x80000012 becomes -2147483630.
constexpr int32_t Sys(uint32_t v) { return static_cast<int32_t>(v); }

using ColourSchemes = LookTest;

struct ThemeCase {
    int32_t theme, background, buttons, fore, viewer, icons;
};

TEST_F(ColourSchemes, EachThemeWritesItsRowAndAPlainIconColour) {
    // The System theme's colours come from the injected palette (button face 0xF0F0F0, window
    // 0xFFFFFF, button text 0x102030): the colour selector's walk at the end of a theme change
    // resolves the named colours; the panels text colour stays a reference.
    const ThemeCase cases[] = {
        {0, 0xF0F0F0, 0xFFFFFF, Sys(0x80000012), 0, 0x506070},
        {1, 0x303030, 0x202020, 0xFFFFFF, 0, 0xFFFFFF},
        {2, 0xFFFFFF, 0xF0F0F0, 0, 0xFFFFFF, 0x404040},
        {3, 0xF0F0F0, 0xFFFFFF, 0, 0, 0x404040},
        {4, 0xD8E9EC, 0xFFFFFF, 0, 0, 0x404040},
        {5, 0xC8CCD0, 0xFFFFFF, 0, 0, 0x404040},
    };
    // The themes run one after another on the same globals, so each pass also shows that the
    // values of the theme before it are replaced.
    for (const ThemeCase &c : cases) {
        SCOPED_TRACE(c.theme);
        ApplyColors(c.theme, false);
        EXPECT_EQ(ColorTheme, c.theme);
        EXPECT_EQ(ColorPanelsBackground, c.background);
        EXPECT_EQ(ColorPanelsButtons, c.buttons);
        EXPECT_EQ(SchemeForeColor, c.fore);
        EXPECT_EQ(ColorViewerWindow, c.viewer);
        EXPECT_EQ(ColorPanelsIcons, c.icons);
        // The model window has no column of its own because a theme change gives it the button
        // colour: theme 1 expects 0x202020 in both variables.
        EXPECT_EQ(ColorModelWindow, c.buttons);
    }
}

TEST_F(ColourSchemes, ThemeSetsTheCommonValuesAndTheHolders) {
    LookWindow &main = AddWindow("Main");
    LookControl &report = AddControl(main, "Report");
    LookControl &model = AddControl(main, "ModelFont");
    ApplyColors(4, false);
    EXPECT_EQ(SchemeReportColor, 0xFFFFFF);
    EXPECT_EQ(report.fore, 0xFFFFFF);
    EXPECT_EQ(model.fore, 0);
    EXPECT_EQ(ColorViewerBackground, Sys(0x80202020));
    EXPECT_EQ(ColorReportBackground, Sys(0x80202020));
    EXPECT_EQ(ColorModelBackground, Sys(0x80FFFFFF));
    // The walk wrote the scheme colours into Main.
    EXPECT_EQ(main.ForeColorProperty(), 0xFFFFFF);
    // Main's back colour is the viewer window colour, which is 0 in theme 4, and not the panels
    // background 0xD8E9EC.
    EXPECT_EQ(main.BackColorProperty(), 0);
}

TEST_F(ColourSchemes, ThemeChoosesTheSkinUnlessTheStyleIsFlat) {
    // Style 2 is the flat one and survives any theme change here. Otherwise theme 1 brings skin 1
    // and the other themes tried bring skin 0, so going from theme 1 to theme 3 turns 1 into 0.
    const struct {
        int32_t theme, before, after;
    } cases[] = {{1, 0, 1}, {3, 1, 0}, {2, 2, 2}, {1, 2, 2}, {0, 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.theme * 10 + c.before);
        PanelsStyle = c.before;
        ApplyColors(c.theme, false);
        EXPECT_EQ(PanelsStyle, c.after);
    }
}

TEST_F(ColourSchemes, StyleCyclesBetweenFlatAndTheThemesSkin) {
    // Both -1 and the out-of-range 7 toggle: from 0 or 1 to flat, and from flat to the theme's
    // skin, which is 1 for theme 1 and 0 for themes 0 and 3. A valid style is taken as given, so 0
    // is kept even under theme 1.
    const struct {
        int32_t style, theme, before, after;
    } cases[] = {
        {-1, 3, 0, 2}, {-1, 1, 1, 2}, {-1, 1, 2, 1}, {-1, 3, 2, 0},
        {7, 0, 2, 0},  {7, 4, 1, 2},  {0, 1, 2, 0},  {2, 0, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.before));
        ColorTheme = c.theme;
        PanelsStyle = c.before;
        SetPanelsStyle(c.style, false);
        EXPECT_EQ(PanelsStyle, c.after);
    }
}

TEST_F(ColourSchemes, StyleWithoutApplyOnlySetsTheVariableAndWithApplyWalks) {
    LookWindow &setup = AddWindow("Setup");
    AddControl(setup, "Mass");
    SetPanelsStyle(1, false);
    EXPECT_EQ(PanelsStyle, 1);
    EXPECT_TRUE(LookLog().empty());
    // The toggle starts from the style 1 set above, hence the flat 2 expected next.
    SetPanelsStyle(-1, true);
    EXPECT_EQ(PanelsStyle, 2);
    EXPECT_FALSE(CallsOf("Setup.Mass").empty());
}

TEST_F(ColourSchemes, ReapplyKeepsThemeStyleAndColoursAndRereadsTheSchemeColours) {
    ApplyColors(2, false);
    PanelsStyle = 2;
    // It has to differ from theme 2's button colour 0xF0F0F0; otherwise a reapply that wrongly
    // reset the model window would go unnoticed.
    ColorModelWindow = 0x123456; // edited in the colour selector
    LookWindow &main = AddWindow("Main");
    LookWindow &setup = AddWindow("Setup");
    // The qualified call runs Form's own setter and bypasses any override in LookWindow. Main's
    // text colour is the source of SchemeReportColor and Setup's that of SchemeForeColor, so the
    // two get different values.
    main.Form::TrySetForeColor(0x00FF00);
    setup.Form::TrySetForeColor(0x0000FF);
    // Both numbers lie outside 0 to 5, one on each side, and mean "keep the current theme".
    for (int32_t theme : {-1, 6}) {
        SCOPED_TRACE(theme);
        ApplyColors(theme, false);
        EXPECT_EQ(ColorTheme, 2);
        EXPECT_EQ(PanelsStyle, 2);
        EXPECT_EQ(ColorPanelsBackground, 0xFFFFFF);
        EXPECT_EQ(ColorPanelsButtons, 0xF0F0F0);
        EXPECT_EQ(ColorModelWindow, 0x123456);
        EXPECT_EQ(SchemeReportColor, 0x00FF00);
        EXPECT_EQ(SchemeForeColor, 0x0000FF);
    }
}

TEST_F(ColourSchemes, WindowsAreColouredInTheWalksOrder) {
    // Registered in another order than the walk's; the untouched windows are loaded too.
    for (const char *n : {"Tip", "Burn", "Note", "Graph3D", "Setup", "View", "Main", "Intro",
                          "Graph3D", "View", "Model"})
        AddWindow(n);
    ApplyColors(4, false);
    // Only BackColor entries are kept, in log order, because the walk sets other properties on the
    // same windows too.
    std::vector<std::string> backs;
    for (const SetCall &c : LookLog())
        if (c.property == "BackColor")
            backs.push_back(c.owner + "=" + std::to_string(c.value));
    const std::vector<std::string> expected = {
        "Main=0",                 // viewer
        "View=0",                 // first View
        "Model=16777215",         // model window: the theme's buttons
        "Graph3D=16777215",       // first 3D graph
        "View=0",                 // further View
        "Graph3D=16777215",       // further 3D graph: ColorPanelsButtons
        "Setup=" + std::to_string(0xD8E9EC),
        "Burn=" + std::to_string(0xD8E9EC),
    };
    EXPECT_EQ(backs, expected);
    for (const char *untouched : {"Tip", "Note", "Intro"})
        EXPECT_TRUE(CallsOf(untouched).empty()) << untouched;
}

TEST_F(ColourSchemes, FurtherGraphWindowsFollowTheButtonsNotTheModelBackground) {
    AddWindow("Graph3D");
    AddWindow("Graph3D");
    ApplyColors(3, false);
    // Theme 3 gives the model window and the buttons the same 0xFFFFFF. Changing one of them lets
    // the log tell which colour each graph window took.
    ColorModelWindow = 0x445566;
    // Drops the entries of the first walk, so that the comparison covers the reapply alone.
    LookLog().clear();
    ApplyColors(-1, false);
    const std::vector<SetCall> expected = {{"Graph3D", "BackColor", 0x445566},
                                           {"Graph3D", "ForeColor", 0xFFFFFF},
                                           {"Graph3D", "BackColor", 0xFFFFFF},
                                           {"Graph3D", "ForeColor", 0xFFFFFF}};
    EXPECT_EQ(LookLog(), expected);
}

TEST_F(ColourSchemes, StandardRuleSetsBackTextLabelAndPassesOverMissingProperties) {
    LookWindow &setup = AddWindow("Setup");
    // The flags stand for back, text and label colour in that order. A missing property leaves no
    // log entry and does not stop the others from being set.
    AddControl(setup, "NoLabel", Has{true, true, false});
    AddControl(setup, "NoBack", Has{false, true, true});
    ApplyColors(4, false);
    const std::vector<SetCall> noLabel = {{"Setup.NoLabel", "BackColor", 0xFFFFFF},
                                          {"Setup.NoLabel", "ForeColor", 0}};
    const std::vector<SetCall> noBack = {{"Setup.NoBack", "ForeColor", 0},
                                         {"Setup.NoBack", "LabelColor", 0xD8E9EC}};
    EXPECT_EQ(CallsOf("Setup.NoLabel"), noLabel);
    EXPECT_EQ(CallsOf("Setup.NoBack"), noBack);
}

TEST_F(ColourSchemes, PerWindowRulesPickTheBackColour) {
    // Theme 4's panels background and button colour, the two candidates for each control's back
    // colour.
    constexpr int32_t bg = 0xD8E9EC, bt = 0xFFFFFF;
    LookWindow &options = AddWindow("Options");
    AddControl(options, "Tab(2)");
    AddControl(options, "Grid");
    LookWindow &colors = AddWindow("Colors");
    AddControl(colors, "Sel");
    AddControl(colors, "Apply");
    // List and Palette are containers. Their children are logged under the window's name, as
    // Colors.Row and Colors.Swatch, yet get different back colours depending on which container
    // holds them.
    LookControl &list = AddControl(colors, "List", Has{.holds = true});
    AddControl(list, "Colors", "Row");
    LookControl &box = AddControl(colors, "Palette", Has{.holds = true});
    AddControl(box, "Colors", "Swatch");
    LookWindow &burn = AddWindow("Burn");
    AddControl(burn, "Txt");
    AddControl(burn, "PicGrain");
    AddControl(burn, "Thrust");
    ApplyColors(4, false);

    // Gives the first back colour logged for the owner, or -1 if there was none; -1 equals neither
    // bg nor bt.
    const auto back = [](const std::string &owner) -> int64_t {
        for (const SetCall &c : CallsOf(owner))
            if (c.property == "BackColor")
                return c.value;
        return -1;
    };
    EXPECT_EQ(back("Options.Tab(2)"), bg);
    EXPECT_EQ(back("Options.Grid"), bt);
    EXPECT_EQ(back("Colors.Sel"), -1); // keeps its colour
    EXPECT_EQ(CallsOf("Colors.Sel").size(), 2u); // text and label still set
    EXPECT_EQ(back("Colors.Apply"), bg);
    EXPECT_EQ(back("Colors.Row"), bg);
    EXPECT_EQ(back("Colors.Swatch"), bt);
    EXPECT_EQ(back("Burn.Txt"), bg);
    EXPECT_EQ(back("Burn.PicGrain"), bg);
    EXPECT_EQ(back("Burn.Thrust"), bt);
}

TEST_F(ColourSchemes, MapGlyphLabelsTakeTheIconColourAfterTheControls) {
    LookWindow &map = AddWindow("Map");
    AddControl(map, "Quit");
    AddControl(map, "Zoom");
    ApplyColors(1, false);
    // The first three entries are the standard rule, the fourth is the later glyph pass. In theme
    // 1 text and icons are both 0xFFFFFF, so the extra entry is the evidence, not its value.
    const std::vector<SetCall> quit = {{"Map.Quit", "BackColor", 0x303030},
                                       {"Map.Quit", "ForeColor", 0xFFFFFF},
                                       {"Map.Quit", "LabelColor", 0x303030},
                                       {"Map.Quit", "ForeColor", ColorPanelsIcons}};
    EXPECT_EQ(CallsOf("Map.Quit"), quit);
    // Zoom was added after Quit, so a pass over the controls alone would end with Zoom.
    EXPECT_EQ(LookLog().back().owner, "Map.Quit"); // after every control
}

TEST_F(ColourSchemes, TheProgramsControlsInAPictureBoxTakeTheSchemeAndSkin) {
    LookWindow &setup = AddWindow("Setup");
    auto *box = new PictureBox(setup.Client());
    // The check box sits inside the picture box, not directly in the window, so the walk has to
    // descend into the box to reach it.
    auto *check = new Check(box, "Option");
    auto *edit = new Edit(setup.Client(), "Mass");
    ApplyColors(5, false);
    EXPECT_EQ(box->BackColor(), 0xFFFFFF);
    EXPECT_EQ(check->LabelColor(), 0xC8CCD0);
    EXPECT_EQ(check->ForeColor(), 0);
    EXPECT_EQ(edit->BackColor(), 0xFFFFFF);
    EXPECT_EQ(edit->LabelColor(), 0xC8CCD0);
}

TEST_F(ColourSchemes, HighlightIsTheSystemReferenceOnly) {
    LookWindow &w = AddWindow("Link");
    LookControl &button = AddControl(w, "Btn");
    SetHighlightColors(button);
    EXPECT_EQ(button.back, HighlightColour);
    EXPECT_EQ(button.fore, HighlightTextColour);
    EXPECT_TRUE(IsHighlighted(button));
    // IsHighlighted compares the stored number, so a control that looks the same but holds the
    // resolved colour does not count as highlighted.
    button.TrySetBackColor(SysColor(HighlightColour)); // the same colour, resolved
    EXPECT_FALSE(IsHighlighted(button));
    // Two values that no theme uses show that SetNormalColors reads the current globals, text from
    // one and back from the other.
    SchemeForeColor = 0x010203;
    ColorPanelsButtons = 0x040506;
    SetNormalColors(button);
    EXPECT_EQ(button.fore, 0x010203);
    EXPECT_EQ(button.back, 0x040506);
    EXPECT_FALSE(IsHighlighted(button));
    LookControl &bare = AddControl(w, "Bare", Has{false, false, false});
    // Unlike the walk, which passes over missing properties, setting the highlight on a control
    // without them throws.
    EXPECT_THROW(SetHighlightColors(bare), Error);
}

} // namespace
} // namespace tarvo::test
