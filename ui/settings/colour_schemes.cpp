/*
 * Turns a theme number into the global scheme colours and spreads them over the loaded windows.
 * ApplyColors either writes a theme's values or reads the two text colours back from Setup and
 * Main, then walks a table whose rows name a window, its colours and a rule for its controls. The
 * table holds pointers to the colour globals, so these must be set before the walk starts.
 * SetPanelsStyle changes the skin and reuses the same walk. The helpers at the end switch one
 * label button between its two looks and read its state back.
 */
#include "ui/settings/colour_schemes.h"

#include "common/errors.h"
#include "frame/aux_views.h"
#include "frame/redraw.h"
#include "platform/toolkit/form.h"
#include "propulsion/propulsion_hooks.h"
#include "render/fonts.h"
#include "render/render_hooks.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "state/settings.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"
#include "ui/settings/look_walk.h"

#include <QWidget>
#include <array>
#include <vector>

namespace tarvo {
namespace {

// A literal with the top bit set, such as 0x8000000F, does not fit a signed 32-bit value, and the
// braces of the theme table would reject the narrowing. The cast keeps the bits and gives a
// negative number.
constexpr int32_t Sys(uint32_t v) { return static_cast<int32_t>(v); }

// The index of a row is the theme number, so reordering rows changes what a given ColorTheme
// means.
struct ThemeRow {
    int32_t background, buttons, fore, viewer;
};
// ColorPanelsBackground, ColorPanelsButtons, SchemeForeColor, ColorViewerWindow.
constexpr std::array<ThemeRow, 6> Themes = {{
    {Sys(0x8000000F), Sys(0x80000005), Sys(0x80000012), 0}, // System
    {0x303030, 0x202020, 0xFFFFFF, 0},                      // Black
    {0xFFFFFF, 0xF0F0F0, 0, 0xFFFFFF},                      // White
    {0xF0F0F0, 0xFFFFFF, 0, 0},                             // Vista
    {0xD8E9EC, 0xFFFFFF, 0, 0},                             // Win XP
    {0xC8CCD0, 0xFFFFFF, 0, 0},                             // Win 98
}};
constexpr int32_t LabelBackground = Sys(0x80202020); // alpha 128 over grey 32
constexpr int32_t ModelLabelBackground = Sys(0x80FFFFFF);

// The toolbar's glyph colours, fixed for a walk.
int32_t moverText = 0x808080;
int32_t captionGlyphText = 0x808080;

// --- Control rules ---------------------------------------------------------------------------

using ControlRule = void (*)(const WalkedControl &, Form &window);

void StandardRule(const WalkedControl &c, Form &) {
    SetBack(c.target, ColorPanelsButtons);
    SetFore(c.target, SchemeForeColor);
    SetLabel(c.target, ColorPanelsBackground);
}

void ButtonsAndTextRule(const WalkedControl &c, Form &) {
    SetBack(c.target, ColorPanelsButtons);
    SetFore(c.target, SchemeForeColor);
}

// A name that begins with "Tab" takes the panels background instead of the button colour; rfind
// from position 0 tests the prefix alone.
void OptionsRule(const WalkedControl &c, Form &) {
    SetFore(c.target, SchemeForeColor);
    SetLabel(c.target, ColorPanelsBackground);
    SetBack(c.target, c.name.rfind("Tab", 0) == 0 ? ColorPanelsBackground : ColorPanelsButtons);
}

// The controls on the window itself and in its list take the panels background.
void ColorsRule(const WalkedControl &c, Form &window) {
    SetFore(c.target, SchemeForeColor);
    SetLabel(c.target, ColorPanelsBackground);
    // The selector's Sel box shows the colour being edited as its own back colour. Leaving here
    // keeps a walk from painting over that sample.
    if (c.name == "Sel")
        return;
    // The selector's rows sit deeper, inside Pic, so they fall to the button colour.
    const bool onPanel = c.container == window.Client() || c.container->objectName() == "List";
    SetBack(c.target, onPanel ? ColorPanelsBackground : ColorPanelsButtons);
}

void BurnRule(const WalkedControl &c, Form &) {
    SetFore(c.target, SchemeForeColor);
    // Txt and the names that begin with "Pic" count as panel surfaces in this window.
    const bool panel = c.name == "Txt" || c.name.rfind("Pic", 0) == 0;
    SetBack(c.target, panel ? ColorPanelsBackground : ColorPanelsButtons);
    SetLabel(c.target, ColorPanelsBackground);
}

void MapRule(const WalkedControl &c, Form &) {
    SetBack(c.target, ColorPanelsBackground);
    SetFore(c.target, SchemeForeColor);
    SetLabel(c.target, ColorPanelsBackground);
}

// --- The walk's table ------------------------------------------------------------------------

struct PartColours {
    const char *name;
    const int32_t *back; // nullptr: left as it is
    const int32_t *text;
};

using AfterStep = void (*)(Form &);

// One step of the walk. The colours are pointers, so a table built once still gives the values
// current at each walk. The back pointer of a row is read without a test and must not be null.
struct ColourWalkRow {
    const char *window;
    WindowPick pick;
    const int32_t *back;
    const int32_t *text; // nullptr: left as it is
    std::vector<PartColours> parts;
    ControlRule rule = nullptr; // nullptr: the controls are not coloured
    // Set where the control rule would overwrite a part's own colour: ButtonsAndTextRule gives the
    // toolbar's Mover the scheme text colour, and the part entry then puts its grey back.
    bool partsAfterControls = false;
    AfterStep after = nullptr;
};

void ToolBarLayout(Form &window) {
    if (auto *bar = dynamic_cast<ToolBar *>(&window))
        bar->Resize(-1, true, false);
}

void OptionsReselectTab(Form &) {
    if (SettingsHooks.OptionsSelectTab)
        SettingsHooks.OptionsSelectTab(std::string());
}

// Built on the first call and kept, which works because the pointers refer to variables that live
// as long as the program.
const std::vector<ColourWalkRow> &ColourWalk() {
    using P = WindowPick;
    const int32_t *bg = &ColorPanelsBackground, *bt = &ColorPanelsButtons,
                  *fore = &SchemeForeColor, *report = &SchemeReportColor;
    // Row order is walk order, and one window name may have two rows. The first Graph3D window
    // takes the model window colour and the further ones the button colour; a theme makes the two
    // equal, so they differ once the model colour is changed by itself.
    static const std::vector<ColourWalkRow> rows = {
        {"Main", P::All, &ColorViewerWindow, report, {}},
        {"View", P::First, &ColorViewerWindow, report, {}},
        {"Model", P::All, &ColorModelWindow, report, {}},
        {"Model2", P::All, &ColorModelWindow, report, {}},
        {"Graph3D", P::First, &ColorModelWindow, report, {}},
        {"View", P::Further, &ColorViewerWindow, report, {}},
        {"Graph3D", P::Further, bt, report, {}},
        {"ToolBar", P::All, bg, fore,
         {{"Mover", nullptr, &moverText},
          {"Quit", nullptr, &captionGlyphText},
          {"Mini", nullptr, &captionGlyphText},
          {"Maxi", nullptr, &captionGlyphText}},
         ButtonsAndTextRule, true, ToolBarLayout},
        {"Setup", P::All, bg, fore, {}, StandardRule},
        {"Stages", P::All, bg, fore, {}, StandardRule},
        {"Help", P::All, bt, fore, {{"Txt", bt, fore}}},
        {"Data", P::All, bg, fore, {{"Pic", bg, fore}}},
        {"Log", P::All, bg, fore, {{"Txt", bg, fore}}},
        {"Graph", P::All, bg, fore, {{"Pic", bg, fore}}},
        {"Editor", P::All, bg, fore, {{"List", bt, fore}}, StandardRule},
        {"Link", P::All, bg, fore, {{"Txt", bt, fore}}, StandardRule},
        {"Options", P::All, bg, fore, {}, OptionsRule, false, OptionsReselectTab},
        {"Colors", P::All, bg, fore, {}, ColorsRule},
        {"Preset", P::All, bg, fore, {}, ButtonsAndTextRule},
        {"Search", P::All, bg, fore, {}, StandardRule},
        {"Axes", P::All, bg, fore, {}, StandardRule},
        {"Calc", P::All, bg, fore, {}, StandardRule},
        {"Burn", P::All, bg, fore, {}, BurnRule},
        {"InputBox", P::All, bg, fore, {}, StandardRule},
        {"Notepad", P::All, bg, fore, {{"Txt", bg, fore}}},
        {"Map", P::All, bt, fore,
         {{"Pic", bt, fore},
          {"Locations", nullptr, &ColorPanelsIcons},
          {"ShowWeb", nullptr, &ColorPanelsIcons},
          {"Quit", nullptr, &ColorPanelsIcons}},
         MapRule, true},
        {"Graph2", P::All, bg, fore, {{"Pic", bg, fore}}},
        {"Browser", P::All, bg, nullptr, {{"Address", bg, nullptr}, {"URL", bg, fore}}},
    };
    return rows;
}

void ColourParts(Form &window, const std::vector<PartColours> &parts) {
    for (const PartColours &p : parts) {
        StyleTarget *t = NamedPart(window, p.name);
        if (p.back)
            SetBack(t, *p.back);
        if (p.text)
            SetFore(t, *p.text);
    }
}

// The window's own colours go first, then parts and controls in the order the row asks for, and
// the after step last, when the colours are in place. An error in the after step is skipped so
// that the walk goes on to the next window.
void ColourWindow(Form &window, const ColourWalkRow &row) {
    SetBack(&window, *row.back);
    if (row.text)
        SetFore(&window, *row.text);
    if (!row.partsAfterControls)
        ColourParts(window, row.parts);
    if (row.rule)
        for (const WalkedControl &c : WindowControls(window))
            row.rule(c, window);
    if (row.partsAfterControls)
        ColourParts(window, row.parts);
    if (row.after)
        SkipOnError([&] { row.after(window); });
}

StyleTarget *MainPart(const char *name) {
    Form *main = LoadedWindow("Main");
    return main ? NamedPart(*main, name) : nullptr;
}

// Indexes the theme table unchecked, so the caller must pass 0 to 5, as ApplyColors does. It
// changes globals and two text colours of Main; the windows follow in the walk.
void SetTheme(int32_t theme) {
    const ThemeRow &t = Themes[static_cast<size_t>(theme)];
    ColorPanelsBackground = t.background;
    ColorPanelsButtons = t.buttons;
    SchemeForeColor = t.fore;
    ColorViewerWindow = t.viewer;
    ColorTheme = theme;
    SchemeReportColor = 0xFFFFFF;
    SetFore(MainPart("Report"), 0xFFFFFF);
    ColorViewerBackground = LabelBackground;
    ColorReportBackground = LabelBackground;
    // Copies the button colour set above, so it must stay after that assignment.
    ColorModelWindow = ColorPanelsButtons;
    SetFore(MainPart("ModelFont"), 0);
    ColorModelBackground = ModelLabelBackground;
    // The OR puts a floor of 0x40 under each channel, so icons stay visible as dark grey where the
    // text is black: 0 becomes 0x404040, while 0xFFFFFF stays as it is.
    ColorPanelsIcons = SysColor(SchemeForeColor) | 0x404040;
    // Style 2 is the user's flat look and survives a change of theme. Otherwise theme 1 takes skin
    // 1 and the other themes skin 0.
    if (PanelsStyle != 2)
        PanelsStyle = ColorTheme == 1 ? 1 : 0;
}

// Takes a text colour set directly on Setup or Main into the scheme, so the following walk spreads
// it instead of overwriting it. A window that is not loaded leaves its global unchanged.
void RereadSchemeColours() {
    if (Form *main = LoadedWindow("Main"))
        SchemeReportColor = ForeOf(main, SchemeReportColor);
    if (Form *setup = LoadedWindow("Setup"))
        SchemeForeColor = ForeOf(setup, SchemeForeColor);
}

// Turns a setter's false, or a property that is absent, into an exception for the caller.
void Require(bool done) {
    if (!done)
        throw Error(438, "Object doesn't support this property or method");
}

// A StyleTarget need not be a widget; one that is not has nothing to repaint here.
void Refresh(StyleTarget &control) {
    if (auto *w = dynamic_cast<QWidget *>(&control))
        w->update();
}

// The colour walk over every window, or only over the one named by only.
void WalkWindowColours(const std::string *only) {
    // The toolbar row points at these two variables, so they are set before the first window is
    // coloured. Theme 1 gets lighter caption glyphs to stand out on its dark background.
    moverText = 0x808080;
    captionGlyphText = ColorTheme == 1 ? 0xE0E0E0 : 0x808080;
    for (const ColourWalkRow &row : ColourWalk())
        if (!only || *only == row.window)
            for (Form *w : PickWindows(row.window, row.pick))
                ColourWindow(*w, row);
}

} // namespace

// Uses the globals as they stand: nothing is read back from Setup or Main, and no view is redrawn.
void ApplyColorsTo(const std::string &window) {
    WalkWindowColours(&window);
}

// The globals are settled first, by theme or by reading back, because the walk copies them into
// the windows.
void ApplyColors(int32_t theme, bool apply) {
    const bool themeSet = theme >= 0 && theme <= 5;
    if (themeSet)
        SetTheme(theme);
    else
        RereadSchemeColours();
    WalkWindowColours(nullptr);
    if (themeSet)
        SkipOnError([] { ColorsUpdate(0); });
    if (!apply)
        return;
    // Each redraw has its own guard, so a failure in one does not stop those after it.
    SkipOnError([] { ReloadFonts(false, false); });
    SkipOnError([] { DrawModelWindows(); });
    SkipOnError([] { DrawGraph3DWindows(); });
    SkipOnError([] { RedrawViews(-2); });
    SkipOnError([] { RedrawColored(true); });
    if (RenderHooks.UpdateOptionsScreen)
        SkipOnError([] { RenderHooks.UpdateOptionsScreen(false); });
}

// With style -1, style 1 goes to 2, and the next call goes back to 1 under theme 1 or to 0 under
// another theme.
void SetPanelsStyle(int32_t style, bool apply) {
    if (style >= 0 && style <= 2)
        PanelsStyle = style;
    else if (PanelsStyle != 2)
        PanelsStyle = 2;
    else
        PanelsStyle = ColorTheme == 1 ? 1 : 0;
    if (!apply)
        return;
    // Passing -1 keeps the theme code from running, which could replace the style just chosen.
    // Passing false leaves the redraws to the calls below, whose errors reach the caller.
    ApplyColors(-1, false);
    RedrawColored(true);
    if (RenderHooks.UpdateOptionsScreen)
        RenderHooks.UpdateOptionsScreen(false);
}

void RedrawColored(bool apply) {
    if (!apply)
        return;
    CallService(MainServices.RefreshDataPanel);
    CallService(PanelSizeHooks.UpdateGraphPanel, 0, 1);
    CallService(PanelSizeHooks.DrawInputGraph, 0, 0);
    CallService(PropulsionHooks.UpdateEditor);
    CallService(MainServices.BurnUpdate, -2, 0, true, false);
    CallService(MainServices.MapUpdate);
}

void SetHighlightColors(StyleTarget &control) {
    Require(control.TrySetBackColor(HighlightColour));
    Require(control.TrySetForeColor(HighlightTextColour));
    Refresh(control);
}

// Reads the scheme colours at the time of the call, so the button returns to the current theme and
// not to the look it had before the highlight.
void SetNormalColors(StyleTarget &control) {
    Require(control.TrySetForeColor(SchemeForeColor));
    Require(control.TrySetBackColor(ColorPanelsButtons));
    Refresh(control);
}

// Compares the stored reference, not the colour it paints as. A control without a back colour
// throws instead of reading as not highlighted.
bool IsHighlighted(const StyleTarget &control) {
    const std::optional<int32_t> back = control.BackColorProperty();
    Require(back.has_value());
    return *back == HighlightColour;
}

} // namespace tarvo
