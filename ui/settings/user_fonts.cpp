/*
 * Sets the font of one window or control and spreads the fonts derived from it over the loaded
 * windows. ChooseFontFor and SetFont change their holder only; ApplyFonts or ApplyFontsTo must
 * follow for other windows to take the font. Both of these gather the fonts into one WalkFonts and
 * go down the FontWalk table in order, where a row names the windows, the font they take and the
 * rule for their controls. A row's partStep may change the shared WalkFonts, and the rule behind
 * it then works with the changed fonts.
 */
#include "ui/settings/user_fonts.h"

#include "common/errors.h"
#include "common/value_helpers.h"
#include "frame/aux_views.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/form.h"
#include "startup/colour_values.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/settings/look_walk.h"

#include <QWidget>
#include <cmath>
#include <vector>

namespace tarvo {

std::function<QFont()> SystemFontSource = [] { return SystemFont(); };

namespace {

// The value does not fit a signed 32-bit literal, hence the cast.
constexpr int32_t ButtonText = static_cast<int32_t>(0x80000012);

// The fonts of one walk: panels, symbol, 3D model, and the Preset window's bold label font.
struct WalkFonts {
    // Kept beside the fonts for steps that copy from the holder itself, as NotepadText does.
    StyleTarget *source = nullptr;
    QFont panels, symbol, model, presetBold;
};

// Tells symbol controls from text controls by the face they have now, so a rule must ask before it
// sets a new font.
bool IsSymbolFace(const QFont &f) {
    return f.family().compare("Marlett", Qt::CaseInsensitive) == 0;
}

// A font sized in pixels has no positive point size, so its size is converted with the holder's
// vertical dpi, or 96 without a holder: 11 pixels at 96 dpi give 11 * 72 / 96 = 8.25. The result
// is 0 when neither size is known, and SetFont then leaves the size alone.
double PointSize(const QFont &f, const QWidget *holder) {
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    const double dpi = holder ? holder->logicalDpiY() : 96;
    return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / dpi : 0;
}

StyleTarget *SetupHolder() {
    return LoadedWindow("Setup");
}

StyleTarget *MainPart(const char *name) {
    Form *main = LoadedWindow("Main");
    return main ? NamedPart(*main, name) : nullptr;
}

// Form is tried first, so that a window goes through Move in its own units and only other widgets
// are resized in pixels. The cast drops any fraction of the height.
void SetHeight(StyleTarget *holder, float height) {
    if (auto *form = dynamic_cast<Form *>(holder))
        form->Move(form->Left(), form->Top(), form->Width(), static_cast<int>(height));
    else if (auto *w = dynamic_cast<QWidget *>(holder))
        w->resize(w->width(), static_cast<int>(height));
}

// --- Control rules ---------------------------------------------------------------------------

using FontRule = void (*)(const WalkedControl &, const WalkFonts &);

// A control already in the symbol face takes the symbol font whole. Any other control takes the
// panels font for its text and gets the symbol font separately.
void GlyphRule(const WalkedControl &c, const WalkFonts &f) {
    if (IsSymbolFace(FontOfTarget(c.target, c.widget))) {
        SetFontOf(c.target, f.symbol);
        return;
    }
    SetFontOf(c.target, f.panels);
    SetSymbolFontOf(c.target, f.symbol);
}

// The control named "Quit" keeps the font it has.
void MapGlyphRule(const WalkedControl &c, const WalkFonts &f) {
    if (c.name != "Quit")
        GlyphRule(c, f);
}

// Does not look at the present face, unlike GlyphRule: a control whose own font is "Marlett" would
// end up in the panels font, so such a window needs one of the other rules.
void SymbolRule(const WalkedControl &c, const WalkFonts &f) {
    SetFontOf(c.target, f.panels);
    SetSymbolFontOf(c.target, f.symbol);
}

// The control's present font picks the new one, and bold is tested before the symbol face.
// PresetBoldLabel must have filled presetBold by then.
void PresetRule(const WalkedControl &c, const WalkFonts &f) {
    const QFont own = FontOfTarget(c.target, c.widget);
    SetFontOf(c.target, own.bold() ? f.presetBold : IsSymbolFace(own) ? f.symbol : f.panels);
}

// --- Named parts with a step of their own ----------------------------------------------------

using PartStep = void (*)(Form &, WalkFonts &);

// The label "Basic Parameters Design" takes a bold copy of the window's font, which the bold
// controls then share.
void PresetBoldLabel(Form &window, WalkFonts &f) {
    // Filled before anything can stop the step, so the bold controls still get a bold panels font
    // when the label is missing.
    f.presetBold = f.panels;
    f.presetBold.setBold(true);
    StyleTarget *label = NamedPart(window, "pBasicDesign");
    if (!label)
        return;
    CopyFont(*label, window, std::string());
    QFont bold = FontOfTarget(label, dynamic_cast<QWidget *>(label));
    bold.setBold(true);
    SetFontOf(label, bold);
    // Read back from the label, so the controls share the font it really holds.
    f.presetBold = FontOfTarget(label, dynamic_cast<QWidget *>(label));
}

// The notepad's text keeps a copy of its own, in the fixed face while "Fixed font" is checked.
void NotepadText(Form &window, WalkFonts &f) {
    StyleTarget *txt = NamedPart(window, "Txt");
    if (!txt || !f.source)
        return;
    CopyFont(*txt, *f.source,
             Check("Notepad.FixedFont").Checked() ? "Lucida Console" : std::string());
}

void MapInfoSize(Form &, WalkFonts &) {
    CallService(MainServices.MapInfoSize);
}

// --- The walk's table ------------------------------------------------------------------------

enum class WindowFont { None, Panels, Model };

// One stop of the walk. FontWindow handles the members in the order they are declared, from font
// to after.
struct FontWalkRow {
    const char *window;
    WindowPick pick;
    WindowFont font;
    std::vector<const char *> parts; // given the panels font
    PartStep partStep = nullptr;     // after the parts, before the controls
    FontRule rule = nullptr;         // nullptr: the controls keep their fonts
    PartStep after = nullptr;
};

const std::vector<FontWalkRow> &FontWalk() {
    using P = WindowPick;
    using F = WindowFont;
    // "Map" stands here twice: the first row sets the window's font, the second leaves that alone,
    // sets the controls and ends with MapInfoSize. ApplyFontsTo matches by name and so runs both.
    static const std::vector<FontWalkRow> rows = {
        {"View", P::First, F::Panels, {}},
        {"Model", P::All, F::Model, {}},
        {"Model2", P::All, F::Model, {}},
        {"Graph3D", P::First, F::Model, {}},
        {"View", P::Further, F::Panels, {}},
        {"Graph3D", P::Further, F::Panels, {}},
        {"Setup", P::All, F::Panels, {}, nullptr, GlyphRule},
        {"Stages", P::All, F::Panels, {}, nullptr, GlyphRule},
        {"Help", P::All, F::Panels, {"Txt"}},
        {"Data", P::All, F::Panels, {"Pic"}},
        {"Log", P::All, F::Panels, {"Txt"}},
        {"Graph", P::All, F::Panels, {"Pic"}},
        {"Editor", P::All, F::Panels, {}, nullptr, GlyphRule},
        {"Link", P::All, F::Panels, {"Txt"}, nullptr, GlyphRule},
        {"Options", P::All, F::Panels, {}, nullptr, GlyphRule},
        {"Colors", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"Preset", P::All, F::Panels, {}, PresetBoldLabel, PresetRule},
        {"Search", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"Axes", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"Calc", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"Burn", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"InputBox", P::All, F::Panels, {}, nullptr, SymbolRule},
        {"Notepad", P::All, F::Panels, {}, NotepadText},
        {"Note", P::All, F::Panels, {"Txt"}},
        {"Map", P::All, F::Panels, {}},
        {"Graph2", P::All, F::Panels, {"Pic"}},
        {"Map", P::All, F::None, {}, nullptr, MapGlyphRule, MapInfoSize},
        {"Browser", P::All, F::Panels, {"URL"}},
        {"Tip", P::All, F::Panels, {}},
    };
    return rows;
}

void FontWindow(Form &window, const FontWalkRow &row, WalkFonts &f) {
    if (row.font != WindowFont::None)
        SetFontOf(&window, row.font == WindowFont::Model ? f.model : f.panels);
    for (const char *part : row.parts)
        SetFontOf(NamedPart(window, part), f.panels);
    // Must come before the rule, since PresetRule reads the presetBold set here. An error in this
    // step does not keep the controls from their fonts.
    if (row.partStep)
        SkipOnError([&] { row.partStep(window, f); });
    if (row.rule)
        for (const WalkedControl &c : WindowControls(window))
            row.rule(c, f);
    if (row.after)
        SkipOnError([&] { row.after(window, f); });
}

// The panels are sized for their new text, in this order.
void ResizeForFonts() {
    // Each step is guarded by itself, so an error in one panel does not keep the others from being
    // sized.
    if (SettingsHooks.HelpResize)
        SkipOnError([] { SettingsHooks.HelpResize(false); });
    SkipOnError([] { SizeAllPanels(); });
    SkipOnError([] { SetNote("", 0, 1, 1, false); });
    SkipOnError([] { ColorsUpdate(0); });
    CallService(MainServices.BrowserActivateBar, 1);
    SkipOnError([] { ArrangePanels(); });
    SkipOnError([] { DrawModelWindows(); });
    SkipOnError([] { DrawGraph3DWindows(); });
}

} // namespace

// A panels size of 8.25 gives 10.25 and so 10, while 8.5 gives 10.5 and so 11.
double SymbolFontSize(double panelsSize) {
    return RoundHalfUp(panelsSize + 2);
}

bool ChooseFontFor(StyleTarget *holder) {
    if (!holder)
        holder = SetupHolder();
    if (!holder)
        return false;
    auto *widget = dynamic_cast<QWidget *>(holder);
    QFont font = FontOfTarget(holder, widget);
    // Kept for the comparison after the dialog: while the user leaves the colour as offered, the
    // holder keeps its own text colour.
    const int32_t buttonText = SysColor(ButtonText);
    FontChoice initial;
    initial.face = font.family().toStdString();
    initial.size = PointSize(font, widget); // the exact size: an unchanged OK keeps it
    initial.weight = font.bold() ? 700 : 400;
    initial.italic = font.italic();
    initial.colour = buttonText;
    std::optional<FontChoice> chosen = ChooseFont(initial, LoadedWindow("Colors"));
    if (!chosen)
        return false;
    font.setFamily(QString::fromStdString(chosen->face));
    if (chosen->size > 0)
        font.setPointSizeF(chosen->size);
    font.setBold(chosen->weight > 500);
    font.setItalic(chosen->italic);
    SetFontOf(holder, font);
    // The mask keeps the 24 colour bits and drops the top byte.
    if (chosen->colour != buttonText)
        SetFore(holder, chosen->colour & 0xFFFFFF);
    return true;
}

void SetFont(StyleTarget *holder, const std::string &name, float size, bool bold, bool italic,
             float height) {
    if (!holder)
        holder = SetupHolder();
    if (!holder)
        return;
    auto *widget = dynamic_cast<QWidget *>(holder);
    QFont f = FontOfTarget(holder, widget);
    std::string lower = name;
    // Without the cast to unsigned char a negative char, as in a non-ASCII name, would be
    // undefined behaviour in tolower.
    for (char &ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The desktop is asked only when its font is wanted. The plain QFont made otherwise goes
    // unused, as the condition below tests the name again.
    const QFont system = (lower == "default" || name.empty()) ? SystemFontSource() : QFont();
    if ((lower == "default" || name.empty()) && !system.family().isEmpty()) {
        f.setFamily(system.family());
        const double points = PointSize(system, widget);
        if (points > 0)
            f.setPointSizeF(points);
        f.setBold(system.weight() > QFont::Normal);
        f.setItalic(system.italic());
    } else {
        f.setFamily(QString::fromStdString(name));
        if (size > 0)
            f.setPointSizeF(size);
        f.setBold(bold);
        f.setItalic(italic);
    }
    SetFontOf(holder, f);
    if (height >= 0)
        SetHeight(holder, height);
}

void CopyFont(StyleTarget &target, const StyleTarget &source, const std::string &name) {
    const QFont from = FontOfTarget(&source, dynamic_cast<const QWidget *>(&source));
    // Starting from the target's own font keeps the properties that are not copied below.
    QFont to = FontOfTarget(&target, dynamic_cast<QWidget *>(&target));
    to.setFamily(name.empty() ? from.family() : QString::fromStdString(name));
    // A source sized in pixels reports no point size, and the target then keeps its own.
    if (from.pointSizeF() > 0)
        to.setPointSizeF(from.pointSizeF());
    to.setBold(from.bold());
    to.setItalic(from.italic());
    to.setStrikeOut(from.strikeOut());
    to.setUnderline(from.underline());
    // Comes after setBold, which knows only normal and bold and would overwrite a weight between
    // them, such as demi-bold.
    to.setWeight(from.weight());
    SetFontOf(&target, to);
}

namespace {

// The font walk over every window, or only over the one named by only.
void WalkWindowFonts(StyleTarget *source, const std::string *only) {
    WalkFonts f;
    f.source = source ? source : SetupHolder();
    if (!f.source)
        return;
    // A copy, so the walk can set fonts on the source window too without changing what later rows
    // receive.
    f.panels = FontOfTarget(f.source, dynamic_cast<QWidget *>(f.source));
    StyleTarget *setup = SetupHolder();
    // The symbol size follows the Setup window even when another source gives the panels font. The
    // panels font stands in only when Setup is not loaded.
    const double setupSize =
        PointSize(setup ? FontOfTarget(setup, dynamic_cast<QWidget *>(setup)) : f.panels, nullptr);
    StyleTarget *symbol = MainPart("Symbol");
    f.symbol = FontOfTarget(symbol, nullptr);
    f.symbol.setFamily("Marlett");
    f.symbol.setPointSizeF(SymbolFontSize(setupSize));
    // Main's "Symbol" is the holder of this font, so it is kept equal to what the controls
    // receive.
    SetFontOf(symbol, f.symbol);
    StyleTarget *model = MainPart("ModelFont");
    f.model = model ? FontOfTarget(model, nullptr) : f.panels;
    for (const FontWalkRow &row : FontWalk())
        if (!only || *only == row.window)
            for (Form *w : PickWindows(row.window, row.pick))
                FontWindow(*w, row, f);
}

} // namespace

void ApplyFonts(StyleTarget *source, bool resize) {
    // Without any holder the panels are not resized either.
    if (!(source ? source : SetupHolder()))
        return;
    WalkWindowFonts(source, nullptr);
    if (resize)
        ResizeForFonts();
    else
        // The Data panel's size is its rows' in its font: a size saved with another font would
        // leave a blank band or cut rows off.
        SkipOnError([] { SizeDataPanel(0); });
}

// With no source given, the fonts come from Setup. No panel is resized here, so a caller that
// needs new sizes must see to them.
void ApplyFontsTo(const std::string &window) {
    WalkWindowFonts(nullptr, &window);
}

} // namespace tarvo
