#include "look_support.h"

#include "platform/toolkit/dialogs.h"
#include "startup/settings_file.h"
#include "startup/window_model.h"
#include "ui/main/services.h"
#include "ui/settings/user_fonts.h"

namespace tarvo::test {
namespace {

// The size is in points and may be a fraction, as sizes such as 8.25 are compared exactly.
QFont Face(const char *family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Answers the font dialog: records what it was opened on and gives the prepared answer (none:
// the dialog is cancelled; an answer without a face: OK on what it was opened on).
class FontAnswer : public DialogProvider {
public:
    int MsgBox(QWidget *, const std::string &, int, const std::string &) override { return 0; }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    FileDialogResult FileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &initial) override {
        // Recorded before the answer is looked at, so a cancelled dialog also leaves what it was
        // opened on.
        opened = initial;
        if (!answer)
            return std::nullopt;
        // An empty face returns the font the dialog was opened on, colour and size included, like
        // pressing OK without a change.
        return answer->face.empty() ? initial : *answer;
    }
    FontChoice opened;
    std::optional<FontChoice> answer;
};

// Sets up the Setup and Main windows that the font code reads from, a scripted font dialog and a
// fixed system font. The pointers are only views of windows and controls made by AddWindow and
// AddControl.
class UserFonts : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        SetDialogProvider(&dialogs_);
        savedSystem_ = SystemFontSource;
        // Differs from the Setup font in family, size and weight, so each of them shows whether
        // the system font was taken.
        SystemFontSource = [] { return Face("DejaVu Serif", 11, true); };
        setup_ = &AddWindow("Setup");
        // The qualified call goes straight to Form's own setter, past any override in LookWindow.
        setup_->Form::TrySetFont(Face("Tahoma", 8.25));
        setup_->Form::TrySetForeColor(0x112233);
        main_ = &AddWindow("Main");
        symbol_ = &AddControl(*main_, "Symbol");
        symbol_->font_ = Face("Marlett", 9.75);
        model_ = &AddControl(*main_, "ModelFont");
        model_->font_ = Face("Arial", 11.25, true);
    }
    void TearDown() override {
        SystemFontSource = savedSystem_;
        SetDialogProvider(nullptr);
        // Unticked here because the notepad case ticks it and leaves it so.
        Check("Notepad.FixedFont").SetChecked(false);
        LookTest::TearDown();
    }
    QFont SetupFont() const { return *setup_->FontProperty(); }

    FontAnswer dialogs_;
    std::function<QFont()> savedSystem_;
    LookWindow *setup_ = nullptr, *main_ = nullptr;
    LookControl *symbol_ = nullptr, *model_ = nullptr;
};

TEST_F(UserFonts, SymbolFontIsTwoPointsLargerRoundedHalfUp) {
    const struct {
        // Two points are added and halves go up: 8.25 gives 10.25 and so 10, 8.5 gives 10.5 and so
        // 11, 9 gives 11. The middle case would fail with rounding to even. The family stays
        // Marlett throughout.
        double panels, symbol;
    } cases[] = {{8.25, 10}, {8.5, 11}, {9, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.panels);
        setup_->Form::TrySetFont(Face("Tahoma", c.panels));
        ApplyFonts(nullptr, false);
        EXPECT_EQ(symbol_->font_.pointSizeF(), c.symbol);
        EXPECT_EQ(symbol_->font_.family(), "Marlett");
    }
}

TEST_F(UserFonts, SetFontTakesTheSystemFontOrTheGivenFace) {
    // The word is matched in any case, and an empty name means the same. The system font is then
    // taken whole: the size 8, the missing bold and the italic passed along are all ignored.
    for (const char *name : {"Default", "default", ""}) {
        SCOPED_TRACE(name);
        setup_->Form::TrySetFont(Face("Tahoma", 8.25));
        SetFont(nullptr, name, 8, false, true, -1);
        EXPECT_EQ(SetupFont().family(), "DejaVu Serif");
        EXPECT_EQ(SetupFont().pointSizeF(), 11); // its own size, not the 8 passed
        EXPECT_TRUE(SetupFont().bold());
        EXPECT_FALSE(SetupFont().italic());
    }
    // The size 0 keeps the 11 points left by the last pass of the loop, while bold and italic now
    // come from the arguments.
    SetFont(nullptr, "Arial", 0, false, true, -1);
    EXPECT_EQ(SetupFont().family(), "Arial");
    EXPECT_EQ(SetupFont().pointSizeF(), 11); // size 0 keeps the size
    EXPECT_FALSE(SetupFont().bold());
    EXPECT_TRUE(SetupFont().italic());

    LookControl &box = AddControl(*main_, "Report");
    // The last argument of SetFont is a height for the control: -1 leaves the 30 as it is, 0 is a
    // real height and is applied.
    box.resize(40, 30);
    SetFont(&box, "Arial", 14, true, false, -1);
    EXPECT_EQ(box.height(), 30);
    SetFont(&box, "Arial", 14, true, false, 0);
    EXPECT_EQ(box.height(), 0);
    EXPECT_EQ(box.font_.pointSizeF(), 14);
}

TEST_F(UserFonts, DialogOpensOnTheExactSizeAndTakesTheAnswer) {
    // The system colour for button text. The dialog opens on it and not on the window's 0x112233,
    // and getting it back means that no colour was chosen.
    const int32_t buttonText = SysColor(static_cast<int32_t>(0x80000012));
    dialogs_.answer = FontChoice{}; // OK without changes
    EXPECT_TRUE(ChooseFontFor(nullptr));
    EXPECT_EQ(dialogs_.opened.size, 8.25);
    EXPECT_EQ(dialogs_.opened.weight, 400);
    EXPECT_EQ(dialogs_.opened.colour, buttonText);
    EXPECT_EQ(SetupFont().pointSizeF(), 8.25);
    EXPECT_EQ(setup_->ForeColorProperty(), 0x112233); // button text left: the colour stays

    // Bold starts at a weight of 600: 500 still gives a normal font.
    const struct {
        int weight;
        bool bold;
    } weights[] = {{600, true}, {500, false}, {700, true}, {400, false}};
    // Each pass opens the dialog on the font the pass before it set, which is why the weights
    // switch between bold and normal.
    for (const auto &w : weights) {
        SCOPED_TRACE(w.weight);
        dialogs_.answer = FontChoice{"Liberation Sans", 12.5, w.weight, true, buttonText};
        EXPECT_TRUE(ChooseFontFor(nullptr));
        EXPECT_EQ(SetupFont().bold(), w.bold);
        EXPECT_EQ(SetupFont().family(), "Liberation Sans");
        EXPECT_EQ(SetupFont().pointSizeF(), 12.5);
        EXPECT_TRUE(SetupFont().italic());
    }
    EXPECT_EQ(dialogs_.opened.weight, 700); // opened on the bold font of the last answer

    // The long name has to come through uncut. Of the colour 0x7F00FF00 only the lower three bytes
    // are kept, giving 0x00FF00.
    dialogs_.answer = FontChoice{"A face name longer than thirty-one characters", 9, 400, false,
                                 static_cast<int32_t>(0x7F00FF00)};
    EXPECT_TRUE(ChooseFontFor(nullptr));
    EXPECT_EQ(SetupFont().family(), "A face name longer than thirty-one characters");
    EXPECT_EQ(setup_->ForeColorProperty(), 0x00FF00);

    // With no answer the dialog counts as cancelled: the result is false, and font and colour stay
    // as they were.
    dialogs_.answer.reset();
    const QFont before = SetupFont();
    EXPECT_FALSE(ChooseFontFor(nullptr));
    EXPECT_EQ(SetupFont(), before);
    EXPECT_EQ(setup_->ForeColorProperty(), 0x00FF00);
}

TEST_F(UserFonts, GlyphRuleGivesTheSymbolFontToGlyphsAndToTheControlsSymbolProperty) {
    LookWindow &stages = AddWindow("Stages");
    LookControl &glyph = AddControl(stages, "Arrow");
    // Its Marlett face is what marks a control as a glyph: it gets the symbol font as its own font
    // and no SymbolFont call.
    glyph.font_ = Face("Marlett", 9.75);
    AddControl(stages, "Mass");
    // A control without the SymbolFont property gets only the panels font.
    AddControl(stages, "Plain", Has{.symbol = false});
    setup_->Form::TrySetFont(Face("Tahoma", 9));
    ApplyFonts(nullptr, false);
    // Sizes are recorded in hundredths of a point: 900 is the panels font of 9, 1100 the symbol
    // font two points larger. The lists are compared in order, so Font has to be set before
    // SymbolFont.
    const std::vector<SetCall> arrow = {{"Stages.Arrow", "Font", 1100}};
    const std::vector<SetCall> mass = {{"Stages.Mass", "Font", 900},
                                       {"Stages.Mass", "SymbolFont", 1100}};
    const std::vector<SetCall> plain = {{"Stages.Plain", "Font", 900}};
    EXPECT_EQ(CallsOf("Stages.Arrow"), arrow);
    EXPECT_EQ(CallsOf("Stages.Mass"), mass);
    EXPECT_EQ(CallsOf("Stages.Plain"), plain);
}

TEST_F(UserFonts, WalkRulesOfPresetMapAndTheGraphWindows) {
    LookWindow &preset = AddWindow("Preset");
    // This label starts without bold and gets it from the walk, while Title below keeps the bold
    // it had. Both end as Tahoma 8.25, so Title loses its Arial 12.
    LookControl &label = AddControl(preset, "pBasicDesign");
    LookControl &boldOne = AddControl(preset, "Title");
    boldOne.font_ = Face("Arial", 12, true);
    LookControl &other = AddControl(preset, "Name");
    LookWindow &map = AddWindow("Map");
    LookControl &quit = AddControl(map, "Quit");
    // Both Map controls are glyphs of the same size, but Quit keeps its 9.75 while ShowWeb gets
    // the symbol font, 8.25 plus 2 rounded to 10.
    quit.font_ = Face("Marlett", 9.75);
    LookControl &web = AddControl(map, "ShowWeb");
    web.font_ = Face("Marlett", 9.75);
    // Two windows share the name: the first gets the model font held by ModelFont, the further one
    // the panels font.
    LookWindow &first = AddWindow("Graph3D");
    LookWindow &further = AddWindow("Graph3D");

    ApplyFonts(nullptr, false);
    EXPECT_TRUE(label.font_.bold());
    EXPECT_EQ(label.font_.family(), "Tahoma");
    EXPECT_EQ(boldOne.font_, label.font_); // the bold copy of the panels font
    EXPECT_EQ(boldOne.font_.pointSizeF(), 8.25);
    EXPECT_FALSE(other.font_.bold());
    for (const SetCall &c : CallsOf("Preset.Name"))
        EXPECT_NE(c.property, "SymbolFont");
    EXPECT_EQ(quit.font_.pointSizeF(), 9.75);  // kept
    EXPECT_EQ(web.font_.pointSizeF(), 10);      // the symbol font
    EXPECT_EQ(first.font().family(), "Arial"); // the 3D model font
    EXPECT_TRUE(first.font().bold());
    EXPECT_EQ(further.font().family(), "Tahoma");
}

TEST_F(UserFonts, NotepadTextKeepsAnIndependentCopy) {
    LookWindow &notepad = AddWindow("Notepad");
    LookControl &txt = AddControl(notepad, "Txt");
    ApplyFonts(nullptr, false);
    EXPECT_EQ(txt.font_.family(), "Tahoma");
    // Changes the panels font only. Had the notepad text shared that font instead of holding a
    // copy, it would turn to Arial here without a walk.
    SetFont(nullptr, "Arial", 12, true, false, -1);
    EXPECT_EQ(txt.font_.family(), "Tahoma"); // reaches it only through the walk
    EXPECT_EQ(txt.font_.pointSizeF(), 8.25);
    // The fixed font changes only the family: the 12 points and the bold come from the panels
    // font.
    Check("Notepad.FixedFont").SetChecked(true);
    ApplyFonts(nullptr, false);
    EXPECT_EQ(txt.font_.family(), "Lucida Console");
    EXPECT_EQ(txt.font_.pointSizeF(), 12);
    EXPECT_TRUE(txt.font_.bold());
}

TEST_F(UserFonts, CopyFontTakesTheExactWeightAfterBold) {
    LookControl &from = AddControl(*main_, "From");
    LookControl &to = AddControl(*main_, "To");
    QFont semi = Face("Arial", 10);
    // DemiBold lies between normal and bold, so a copy made through the bold flag alone would lose
    // it.
    semi.setWeight(QFont::DemiBold);
    semi.setUnderline(true);
    from.font_ = semi;
    // An empty name keeps the family of the source; a given one, as below, replaces it.
    CopyFont(to, from, "");
    EXPECT_EQ(to.font_.weight(), QFont::DemiBold);
    EXPECT_TRUE(to.font_.underline());
    EXPECT_EQ(to.font_.family(), "Arial");
    CopyFont(to, from, "Lucida Console");
    EXPECT_EQ(to.font_.family(), "Lucida Console");
}

TEST_F(UserFonts, ResizeStepsRunInTheirOrder) {
    // A loaded Log panel with a large font: its sizer runs between the help and the browser.
    PanelForm log(nullptr);
    // Small for a font of 20 points, so that the panel's sizer is bound to change the width.
    log.resize(50, 50);
    log.Form::TrySetFont(Face("Tahoma", 20));
    RegisterWindow("Log", &log);
    std::vector<std::string> steps;
    auto savedHelp = SettingsHooks.HelpResize;
    auto savedBar = MainServices.BrowserActivateBar;
    // Read at the moment of each call, so a step's text also tells whether the sizer had already
    // run.
    const auto logSize = [&] { return std::to_string(log.width()); };
    SettingsHooks.HelpResize = [&](bool) { steps.push_back("Help.Resize " + logSize()); };
    MainServices.BrowserActivateBar = [&](int32_t mode) {
        steps.push_back("Browser.ActivateBar " + std::to_string(mode) + " " + logSize());
    };
    const std::string before = logSize();
    // The second argument asks for the resize steps, which the other cases leave out with false.
    ApplyFonts(nullptr, true);
    const std::string after = logSize();
    // The panel and the captured variables are locals, so it is unregistered and both hooks are
    // put back before the case ends.
    RegisterWindow("Log", nullptr);
    SettingsHooks.HelpResize = savedHelp;
    MainServices.BrowserActivateBar = savedBar;
    // If the sizer left the width alone, the order below would prove nothing, so this makes sure
    // that it changed.
    EXPECT_NE(before, after);
    const std::vector<std::string> expected = {"Help.Resize " + before,
                                               "Browser.ActivateBar 1 " + after};
    EXPECT_EQ(steps, expected);
}

} // namespace
} // namespace tarvo::test
