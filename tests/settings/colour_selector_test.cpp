// The colour selector over the real colour walk and named colour table: the rows the walk
// builds, the list metrics and scrolling (keys, wheel codes and the scroll bar through the real
// hook), the component boxes (clamps, hue wrap, drags, and the other set against Python's
// colorsys), applying with the effect steps recorded, the resets with their questions, the font
// dialog of the font rows, and the form a stored mode shows.
#include "../controls/controls_support.h"

#include "common/settings_text.h"
#include "common/value_helpers.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/color_field.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/app_shell.h"
#include "ui/main/window_hooks.h"
#include "ui/settings/colour_effects.h"
#include "ui/settings/colour_selector.h"
#include "ui/main/camera_mouse.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/font_holders.h"
#include "ui/settings/user_fonts.h"

#include <QFile>
#include <QScrollBar>
#include <algorithm>
#include <map>

namespace tarvo {
namespace {

// Stands in for the toolkit's dialogs so that no test waits for a person. MsgBox and FontDialog
// record that they were called and return what the test has preset. InputBox and FileDialog return
// empty results. The fixture hands its address to SetDialogProvider, so it has to be detached
// there before the fixture goes.
class Answers : public DialogProvider {
public:
    int MsgBox(QWidget *, const std::string &prompt, int buttons,
               const std::string &title) override {
        // The question texts accumulate in call order, while title and buttons hold just the
        // latest call. A test that asks three questions can compare all three texts but only the
        // last caption.
        asked.push_back(prompt);
        this->title = title;
        this->buttons = buttons;
        return answer;
    }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    FileDialogResult FileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
        ++fontDialogs;
        return font;
    }
    std::vector<std::string> asked;
    std::string title;
    // The preset answer is Cancel, so a test that wants a reset to go ahead must set ResultOk
    // first.
    int buttons = 0, answer = ResultCancel, fontDialogs = 0;
    // Left empty, this makes FontDialog behave as a cancelled dialog. A test assigns a FontChoice
    // to play the part of a user who confirms.
    std::optional<FontChoice> font;
};

// The modifier state that ModifierKeysSource reports to the code under test. It is separate from
// the modifiers carried by a Qt key event, so a Shift+key test has to set both and clear this one
// afterwards.
int32_t shiftHeld = 0;

// Every entry's variable or text, to compare before and after.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> s;
    // Numeric entries are kept as decimal text and text entries as they stand, so both kinds fit
    // one map. An entry with neither a variable nor a text is left out, and a change to it would
    // not show in a comparison.
    for (const ColorEntry &e : NamedColourTable()) {
        if (e.variable)
            s[e.key] = std::to_string(*e.variable);
        else if (e.text)
            s[e.key] = *e.text;
    }
    return s;
}

class ColourSelectorTest : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        DebugMode = false; // the list's scroll bar is hooked
        savedRun_ = RunState;
        RunState = RunStateStopped;
        savedMode_ = ColorSelectorMode;
        savedPalette_ = ColorSelectorPalette;
        savedTheme_ = ColorTheme;
        savedHooks_ = SettingsHooks;
        ColorSelectorMode = 0;
        savedSnap_ = Check("Options.SnapPanels").Checked();
        Check("Options.SnapPanels").SetChecked(false);
        main_ = std::make_unique<Form>(nullptr);
        // Keys that the colour window passes on arrive here as code and shift pairs, so a test can
        // check what was forwarded and in which order.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        for (const char *name : {"Report", "ModelFont"}) {
            // The raw pointer does not leak: the form's client area is the Qt parent and deletes
            // the box with itself.
            auto *holder = new PictureBox(main_->Client());
            holder->setObjectName(name);
        }
        SetMainForm(main_.get());
        setup_ = std::make_unique<SetupStandIn>(main_.get());
        RegisterWindow("Setup", setup_.get());
        w_ = std::make_unique<ColorsWindow>(main_.get());
        RegisterWindow("Colors", w_.get());
        BindColourWalk();
        // The current hook is copied before it is replaced. The lambda calls this copy, because
        // calling ColourWalkEnd by name would call the lambda itself and recurse without end.
        // Wrapping after BindColourWalk puts the counter around the hook in force once binding is
        // done.
        const auto end = ColourWalkEnd;
        ColourWalkEnd = [this, end] {
            ++walkEnds_;
            end();
        };
        // Replaces the effects with a log of step and key. Steps that concern no single entry come
        // with a null entry and are logged under an empty key, which is why some tests look for
        // "".
        ColourStepRunner = [this](ColourStep step, const ColorEntry *e, int32_t) {
            steps_.push_back({step, e ? e->key : ""});
        };
        // Reads gl_ through the fixture at each call, so a test can switch the GL context on or
        // off halfway through.
        ColourGLPresent = [this] { return gl_; };
        SetDialogProvider(&answers_);
        ModifierKeysSource = [] { return shiftHeld; };
        ResetNamedColourWalk();
        // The pixel figures in the tests rest on this size. With a 178 pixel palette area, a
        // client height of 420 leaves 242 for the list, which is 15 whole rows of 16.
        w_->Client()->resize(214, 420);
        w_->LayoutColors();
        ColorsUpdate(ColorsRebuild);
        // The rebuild above may log steps of its own. Clearing them lets a test claim that its own
        // actions caused what it finds, or that nothing ran at all.
        steps_.clear();
    }
    void TearDown() override {
        // Runs while the windows and the recording runner are still in place, so the walk has its
        // targets and its steps go to the log.
        ColorsUpdate(ColorsRebuild); // every entry back to its default
        SetDialogProvider(nullptr);
        ModifierKeysSource = nullptr;
        shiftHeld = 0;
        ColourStepRunner = nullptr;
        ColourGLPresent = nullptr;
        ColourRowSink = nullptr;
        ColourWalkEnd = nullptr;
        // The names are unregistered before the windows are destroyed, so the registry is not left
        // with pointers to freed objects.
        RegisterWindow("Colors", nullptr);
        RegisterWindow("Setup", nullptr);
        // The windows were constructed on main_, so they go first. The member order gives the same
        // sequence if the fixture is destroyed without this step.
        w_.reset();
        setup_.reset();
        SetMainForm(nullptr);
        main_.reset();
        SettingsHooks = savedHooks_;
        RunState = savedRun_;
        ColorSelectorMode = savedMode_;
        ColorSelectorPalette = savedPalette_;
        ColorTheme = savedTheme_;
        Check("Options.SnapPanels").SetChecked(savedSnap_);
        DebugMode = false;
        ControlsTest::TearDown();
    }

    // Rows count from 1, one ahead of the index in NamedColourTable: row 1 shows table[0].
    Color &Row(int i) { return (*w_->Value)[i]; }
    int RowOf(const std::string &key) {
        const auto t = NamedColourTable();
        for (size_t i = 0; i < t.size(); ++i)
            if (key == t[i].key)
                return static_cast<int>(i) + 1;
        // An unknown key fails the test but still yields a valid row, so the rest of the test runs
        // without indexing out of range.
        ADD_FAILURE() << key;
        return 1;
    }
    // Writes the text of the RGB set and alpha alone. A test that goes on to check hue, saturation
    // and lightness calls SyncHslFromRgb first.
    void Boxes(int r, int g, int b, int a) {
        w_->Red->SetText(std::to_string(r));
        w_->Green->SetText(std::to_string(g));
        w_->Blue->SetText(std::to_string(b));
        w_->Alpha->SetText(std::to_string(a));
    }
    std::vector<std::string> Texts(std::initializer_list<Edit *> boxes) {
        std::vector<std::string> t;
        for (Edit *e : boxes)
            t.push_back(e->Text());
        return t;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Sends the key to the inner editor of the Red box, where a typing user has the focus, so
        // the box's key handling is tested along with the window's.
        QWidget *editor = w_->Red->EditBox->Editor();
        test::Key(*editor, key, mods);
    }
    bool Recorded(ColourStep step, const std::string &key) const {
        return std::any_of(steps_.begin(), steps_.end(),
                           [&](const auto &s) { return s.first == step && s.second == key; });
    }
    void Drag(Button &b, float pixelsUp) {
        int16_t button = LeftButton, shift = 0;
        // Upward movement is negative in y. The division by TwipsPerPixelY puts the distance in
        // the unit the handler expects, so that pixelsUp = 20 changes the box by 20.
        float dx = 0, dy = static_cast<float>(-pixelsUp / TwipsPerPixelY());
        b.MouseMove(button, shift, dx, dy);
    }

    // Declared before the two windows that are built on it, so it is destroyed after them.
    std::unique_ptr<Form> main_;
    std::unique_ptr<SetupStandIn> setup_;
    std::unique_ptr<ColorsWindow> w_;
    std::vector<std::pair<int, int>> forwarded_;
    std::vector<std::pair<ColourStep, std::string>> steps_;
    Answers answers_;
    bool gl_ = false, savedSnap_ = false;
    int walkEnds_ = 0;
    int32_t savedRun_ = 0, savedMode_ = 0, savedPalette_ = 0, savedTheme_ = 0;
    SettingsHookTable savedHooks_;
};

// --- The rows and the metrics ----------------------------------------------------------------

TEST_F(ColourSelectorTest, TheWalkBuildsEveryRowInTableOrderAndLaysThemOutOnce) {
    EXPECT_EQ(walkEnds_, 1);
    ASSERT_EQ(w_->N, 269);
    EXPECT_EQ(w_->Value->Count(), 269);
    const auto table = NamedColourTable();
    for (int i = 1; i <= 269; ++i) {
        const ColorEntry &e = table[static_cast<size_t>(i - 1)];
        ASSERT_EQ(Row(i).Tag, e.key) << i;
        EXPECT_EQ(Row(i).y(), 1 + (i - 1) * 16) << i;
        EXPECT_EQ(Row(i).height(), 16);
    }
    // The three escaped bytes are the UTF-8 form of a bullet. They are written as bytes so the
    // comparison does not depend on the source file's encoding.
    EXPECT_EQ(Row(8).Caption(), "\xE2\x80\xA2  Viewer background");
    EXPECT_EQ(Row(8).Style(), 8);
    EXPECT_EQ(Row(1).Style(), 1); // a font row shows its sample
    EXPECT_EQ(Row(11).DefaultColor, static_cast<int32_t>(0x80202020u));
    // 269 rows of 16 pixels plus one pixel at the top and one at the bottom give 4306.
    EXPECT_EQ(w_->Pic->height(), 269 * 16 + 2);
    EXPECT_TRUE(Row(1).Selected());
    EXPECT_FALSE(w_->Pal->isHidden());
    // A refresh walk re-places and recolours, the cursor row kept.
    w_->SelectRow(20, false);
    ColorViewerWindow = 0x123456;
    // Without ColorsRebuild the walk keeps the value just assigned. With that flag the entry would
    // go back to its default and the next check would fail.
    ColorsUpdate(0);
    EXPECT_EQ(walkEnds_, 2);
    EXPECT_EQ(Row(9).ColorValue(), 0x123456);
    EXPECT_EQ(w_->Pos, 20);
    EXPECT_TRUE(Row(20).Selected());
    EXPECT_FALSE(Row(1).Selected());
}

TEST_F(ColourSelectorTest, RowHeightAndPaletteAreaFollowTheLineHeight) {
    EXPECT_EQ(w_->LineHeight, 13);
    EXPECT_EQ(w_->RowHeight, 16);
    EXPECT_EQ(w_->Pal->height(), 178);
    EXPECT_EQ(w_->Pal->y() + w_->Pal->height(), w_->Client()->height());
    EXPECT_EQ(w_->List->height(), w_->Pal->y());
    FixedFontMeasure taller{7, 14};
    // The measure is a local object handed over by address, so the fixture's own measure has to be
    // set again before this test returns.
    SetFontMeasure(&taller);
    w_->ListMetrics();
    EXPECT_EQ(w_->RowHeight, 18);
    w_->LayoutColors();
    // The taller line changes the row height but not the height of the palette area, which stays
    // at 178.
    EXPECT_EQ(w_->Pal->height(), 178);
    SetFontMeasure(&measure_);
}

// --- Scrolling and keys ----------------------------------------------------------------------

TEST_F(ColourSelectorTest, RowMovesScrollTheCursorRowIntoViewAndStopAtTheEnds) {
    const int list = w_->List->height();
    // The handler sets k to 0 once it has used a key, so k is assigned again before each call. s
    // keeps CtrlMask throughout, which makes the later keys Ctrl combinations too.
    int k = 35, s = CtrlMask; // Ctrl+End
    w_->KeyDownHandler(k, s);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(w_->Pos, 269);
    // The lowest position the list may take: 242 - 4306 = -4064, where the last row touches the
    // bottom edge. The bar shows the same distance as a positive number.
    const int end = list - w_->Pic->height();
    EXPECT_EQ(w_->Pic->y(), end);
    k = 40; // Ctrl+Down on the last row
    w_->KeyDownHandler(k, s);
    EXPECT_EQ(w_->Pos, 269);
    EXPECT_EQ(w_->Pic->y(), end);
    EXPECT_EQ(w_->Bar->value(), -end);

    k = 36;
    w_->KeyDownHandler(k, s);
    EXPECT_EQ(w_->Pos, 1);
    EXPECT_EQ(w_->Pic->y(), 0);
    k = 34; // Page Down
    w_->KeyDownHandler(k, s);
    // Page Down moves by the number of whole visible rows, here 242 / 16 = 15, so the cursor goes
    // from row 1 to row 16. Key 38 then takes it back to row 15.
    EXPECT_EQ(w_->Pos, 1 + w_->VisibleRows);
    EXPECT_EQ(w_->VisibleRows, list / 16);
    k = 38;
    w_->KeyDownHandler(k, s);
    EXPECT_EQ(w_->Pos, w_->VisibleRows);
    EXPECT_TRUE(Row(w_->Pos).Selected());
    EXPECT_FALSE(Row(w_->Pos + 1).Selected());
}

TEST_F(ColourSelectorTest, WheelCodesScrollFiveRowsAndAShortListNeverScrolls) {
    int k = 2, s = 0;
    w_->KeyDownHandler(k, s);
    // Five rows of 16 pixels. The first code 1 below undoes this, and the second finds the list at
    // the top and must leave it at 0 instead of moving it down.
    EXPECT_EQ(w_->Pic->y(), -80);
    k = 1;
    w_->KeyDownHandler(k, s);
    k = 1;
    w_->KeyDownHandler(k, s);
    EXPECT_EQ(w_->Pic->y(), 0);
    EXPECT_EQ(w_->Pos, 1); // the cursor row stays

    // Makes the content 40 pixels shorter than the list. The lower limit, list height minus
    // content height, becomes positive here, so a plain clamp against it would push the content
    // down.
    w_->Pic->resize(w_->Pic->width(), w_->List->height() - 40);
    for (int code : {2, 271, 273}) {
        k = code;
        w_->KeyDownHandler(k, s);
        EXPECT_EQ(w_->Pic->y(), 0) << code;
    }
    w_->ScrollList(0, true, true);
    EXPECT_TRUE(w_->Bar->isHidden());
}

TEST_F(ColourSelectorTest, TheScrollBarMovesTheListThroughTheHook) {
    ASSERT_FALSE(w_->Bar->isHidden());
    // One step is a row of 16 pixels and a page is 15 rows, or 240 pixels, so the two actions
    // together leave the list at -256.
    w_->Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w_->Pic->y(), -16);
    EXPECT_EQ(w_->Bar->value(), 16);
    w_->Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w_->Pic->y(), -16 - w_->VisibleRows * 16);
    // While the slider is held down, Qt also reports position changes as slider moves, as in a
    // drag with the mouse. The release afterwards must not move the list again.
    w_->Bar->setSliderDown(true);
    w_->Bar->setSliderPosition(300);
    EXPECT_EQ(ColorsBarY, 300);
    EXPECT_EQ(w_->Pic->y(), -300);
    w_->Bar->setSliderDown(false);
    EXPECT_EQ(w_->Pic->y(), -300);
    // Scrolling by the bar leaves the cursor row alone, even when that row is out of view.
    EXPECT_EQ(w_->Pos, 1);
}

TEST_F(ColourSelectorTest, BoxKeysStepMoveTheRowApplyOrGoToTheMainWindow) {
    w_->SelectRow(RowOf("ColorViewerWindow"), false);
    Boxes(10, 20, 30, 255);
    // Shift makes Up step by ten, from 10 to 20. The held state and the event's modifier are both
    // set here, then the held state is cleared so the next key is not taken as a shifted one.
    shiftHeld = 1;
    Key(Qt::Key_Up, Qt::ShiftModifier);
    shiftHeld = 0;
    EXPECT_EQ(w_->Red->Text(), "20");
    const int before = w_->Pos;
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w_->Pos, before - 1);
    EXPECT_EQ(w_->Red->Text(), std::to_string(SysColor(Row(before - 1).ColorValue()) & 0xFF));
    w_->SelectRow(before, false);
    Boxes(1, 2, 3, 255);
    Key(Qt::Key_Return);
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 0x030201. The alpha of 255 adds no high
    // byte for this entry.
    EXPECT_EQ(ColorViewerWindow, 0x030201);

    for (int key : {Qt::Key_F5, Qt::Key_Escape})
        Key(key);
    Key(Qt::Key_T, Qt::ControlModifier);
    // Ctrl+Up and Return were used by the window itself, so just F5, Escape and Ctrl+T reach the
    // main form, with codes 116, 27 and 84.
    ASSERT_EQ(forwarded_.size(), 3u);
    EXPECT_EQ(forwarded_[0].first, 116);
    EXPECT_EQ(forwarded_[1].first, 27);
    EXPECT_EQ(forwarded_[2], std::make_pair(84, CtrlMask));
}

TEST_F(ColourSelectorTest, AHeaderHidesTheEditingAreaAndAppliesNothing) {
    w_->SelectRow(8, false);
    EXPECT_TRUE(w_->Pal->isHidden());
    w_->PrepareMenu();
    EXPECT_FALSE(w_->mnResetColor->Visible());
    const auto before = Snapshot();
    int k = 13, s = 0;
    w_->KeyDownHandler(k, s);
    // The key counts as used even though a header has nothing to apply, so it does not travel on
    // to another handler.
    EXPECT_EQ(k, 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(steps_.empty());
    w_->SelectRow(9, false);
    w_->PrepareMenu();
    EXPECT_TRUE(w_->mnResetColor->Visible());
    EXPECT_TRUE(w_->mnPalette->Checked());
    EXPECT_TRUE(w_->mnRGBMode->Checked());
    EXPECT_FALSE(w_->mnHSLMode->Checked());
}

// --- The component boxes ---------------------------------------------------------------------

TEST_F(ColourSelectorTest, BoxesClampWrapTheHueAndKeepTheOtherSetInStep) {
    struct Case {
        Edit *box;
        const char *typed;
        const char *value;
        Edit *other;
        const char *otherValue;
    };
    // Alpha runs from 0 to 255 and opacity from 0 to 100, and accepting one rewrites the other:
    // 128 / 255 is 50.2 percent, shown as 50. Out of range values are clamped, except the hue,
    // which wraps: 370 gives 10 and -10 gives 350. The huge hue does not fit a 64-bit integer.
    const Case cases[] = {
        {w_->Alpha, "300", "255", w_->Opacity, "100"},
        {w_->Alpha, "-5", "0", w_->Opacity, "0"},
        {w_->Alpha, "128", "128", w_->Opacity, "50"},
        {w_->Opacity, "150", "100", w_->Alpha, "255"},
        {w_->Hue, "370", "10", nullptr, nullptr},
        {w_->Hue, "-10", "350", nullptr, nullptr},
        {w_->Hue, "100000000000000000000", "280", nullptr, nullptr}, // 10^20 mod 360, exactly
        {w_->Saturation, "250", "100", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        c.box->SetText(c.typed);
        c.box->Accept();
        EXPECT_EQ(c.box->Text(), c.value) << c.typed;
        if (c.other) {
            EXPECT_EQ(c.other->Text(), c.otherValue) << c.typed;
        }
    }
    w_->Hue->SetText("0");
    w_->Hue->Down();
    EXPECT_EQ(w_->Hue->Text(), "359");
}

TEST_F(ColourSelectorTest, DragButtonsStepTheirRowsBoxByPixelsUp) {
    Boxes(100, 100, 100, 255);
    w_->SyncHslFromRgb(true);
    Drag(*w_->SelG, 20);
    EXPECT_EQ(w_->Green->Text(), "120");
    // For 100, 120, 100 the largest channel is green, so the hue is 120. Lightness is 110 / 255,
    // or 43 percent, and saturation is 20 / 220, or 9 percent.
    EXPECT_EQ(Texts({w_->Hue, w_->Saturation, w_->Lightness}),
              (std::vector<std::string>{"120", "9", "43"}));
    EXPECT_EQ(w_->Sel->BackColor(), RGBA(100, 120, 100, 0));
    // 120 + 200 would be 320, so the box stops at 255.
    Drag(*w_->SelG, 200);
    EXPECT_EQ(w_->Green->Text(), "255");

    ColorSelectorMode = 1;
    w_->LayoutColors();
    EXPECT_FALSE(w_->Hue->isHidden());
    w_->Hue->SetText("355");
    // In HSL mode the same button drives the hue box, and the drag wraps as typing does: 355 + 10
    // = 365, which becomes 5.
    Drag(*w_->SelR, 10);
    EXPECT_EQ(w_->Hue->Text(), "5");
}

TEST_F(ColourSelectorTest, TheOtherSetFollowsAsColorsysComputesIt) {
    QFile file(QString(TARVO_SOURCE_DIR) + "/tests/settings/data/hsl_boxes_colorsys.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skips the heading line. In the other lines field 0 names the direction, fields 1 to 3 are
    // the input and fields 4 to 6 the expected result.
    file.readLine();
    int rows = 0;
    while (!file.atEnd()) {
        const QStringList f = QString(file.readLine()).trimmed().split(',');
        ASSERT_EQ(f.size(), 7);
        const bool rgb = f[0] == "rgb";
        Edit *in[] = {w_->Red, w_->Green, w_->Blue};
        Edit *out[] = {w_->Hue, w_->Saturation, w_->Lightness};
        if (!rgb)
            std::swap(in, out);
        for (int i = 0; i < 3; ++i)
            in[i]->SetText(f[i + 1].toStdString());
        if (rgb)
            w_->SyncHslFromRgb(true);
        else
            w_->SyncRgbFromHsl(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i]->Text(), f[i + 4].toStdString()) << f.join(',').toStdString();
        ++rows;
    }
    // A file cut down to a few lines would otherwise pass with almost nothing compared.
    EXPECT_GT(rows, 20);
}

// --- Applying --------------------------------------------------------------------------------

TEST_F(ColourSelectorTest, ApplyingStoresEachEntryInItsFormAndRunsItsSteps) {
    gl_ = true;
    w_->SelectRow(RowOf("ColorAirspaces"), false);
    Boxes(255, 0, 0, 96);
    w_->ApplyColor();
    // This entry stores its alpha alone: 96 is 0x60 in the top byte and the typed red is dropped.
    // The boxes are then refilled from the stored value, so red reads 0.
    EXPECT_EQ(ColorAirspaces, 0x60000000);
    EXPECT_TRUE(Recorded(ColourStep::AirspaceLists, "ColorAirspaces"));
    EXPECT_EQ(Texts({w_->Red, w_->Green, w_->Blue, w_->Alpha}),
              (std::vector<std::string>{"0", "0", "0", "96"}));

    w_->SelectRow(RowOf("ColorGraphThrust"), false);
    Boxes(10, 20, 30, 128);
    w_->ApplyColor();
    // Here it is the alpha that is dropped: 30, 20 and 10 become 0x1E, 0x14 and 0x0A, and the
    // alpha box falls from 128 to 0.
    EXPECT_EQ(ColorGraphThrust, 0x1E140A);
    EXPECT_EQ(w_->Alpha->Text(), "0");
    EXPECT_TRUE(Recorded(ColourStep::GraphPanel, "ColorGraphThrust"));

    steps_.clear();
    w_->SelectRow(RowOf("ColorPlanetMars"), false);
    Boxes(200, 100, 50, 0);
    w_->ApplyColor();
    // The body colour is stored opaque whatever was typed: alpha 0 becomes 0xFF in the top byte,
    // above 50, 100 and 200 as 0x32, 0x64 and 0xC8.
    EXPECT_EQ(ColorPlanetMars, static_cast<int32_t>(0xFF3264C8u));
    EXPECT_TRUE(Recorded(ColourStep::BodyGL, "ColorPlanetMars"));

    w_->SelectRow(RowOf("ColorPathTrackKML"), false);
    Boxes(255, 255, 0, 127);
    w_->ApplyColor();
    // The text form runs alpha, blue, green, red in lower-case hex, so 127, 0, 255, 255 becomes
    // 7f, 00, ff, ff. The row holds the same digits as a number.
    EXPECT_EQ(ColorPathTrackKML, "7f00ffff");
    EXPECT_EQ(Row(RowOf("ColorPathTrackKML")).ColorValue(), 0x7F00FFFF);

    gl_ = false; // the GL steps wait for a context
    steps_.clear();
    w_->SelectRow(RowOf("ColorAirspaces"), false);
    w_->ApplyColor();
    EXPECT_FALSE(Recorded(ColourStep::AirspaceLists, "ColorAirspaces"));
    EXPECT_TRUE(Recorded(ColourStep::Views, "ColorAirspaces"));
}

TEST_F(ColourSelectorTest, ResetColorAppliesTheDefaultAsTheFormShowsIt) {
    const int row = RowOf("ColorViewerBackground");
    struct Case {
        int32_t mode;
        uint32_t applied;
    };
    // Resetting goes through the visible boxes, so HSL mode rounds. A grey of 32 is 12.5 percent
    // lightness, shown as 13, and 13 percent of 255 is 33, or 0x21. Modes 0 and 7 use the RGB
    // boxes and return the exact 0x20.
    for (const Case &c : {Case{1, 0x80212121u}, Case{0, 0x80202020u}, Case{7, 0x80202020u}}) {
        ColorSelectorMode = c.mode;
        ColorViewerBackground = 0x123456;
        w_->SelectRow(row, false);
        w_->ResetColor();
        EXPECT_EQ(ColorViewerBackground, static_cast<int32_t>(c.applied)) << c.mode;
    }
    EXPECT_TRUE(Recorded(ColourStep::ReloadFonts, "ColorViewerBackground"));
}

TEST_F(ColourSelectorTest, EveryEntryAppliesOnceAndReadsBackThroughTheColorsSection) {
    RunState = RunStateRunning;
    gl_ = true;
    const auto table = NamedColourTable();
    for (int i = 1; i <= 269; ++i) {
        // Rows without a key are not applied, as they have no setting of their own to store.
        if (std::string(table[static_cast<size_t>(i - 1)].key).empty())
            continue;
        w_->SelectRow(i, false);
        // The factors give most rows four different values, so swapped channels would show up. Row
        // 100, for example, gets 100, 188, 20 and 44.
        Boxes(i % 256, (i * 7) % 256, (i * 13) % 256, (i * 3) % 256);
        EXPECT_NO_THROW(w_->ApplyColor()) << i;
    }
    EXPECT_FALSE(Recorded(ColourStep::Views, "ColorRulerLine"));
    // While the simulation runs, applying a colour asks for no redraw of the views. The stopped
    // case at the end of this test shows the opposite.
    EXPECT_TRUE(std::none_of(steps_.begin(), steps_.end(),
                             [](const auto &s) { return s.first == ColourStep::Views; }));
    const auto applied = Snapshot();
    const std::string lines = ColorsUpdate(ColorsWrite);
    ColorsUpdate(ColorsRebuild);
    // Proves that the rebuild really discarded the applied values. Without this check, the
    // read-back below could succeed simply because nothing had been reset.
    EXPECT_NE(Snapshot(), applied);
    const std::string savedText = FileText;
    // The written lines carry no section heading, so one is put in front before they serve as the
    // settings text. FileText is global and is put back straight after the read.
    FileText = "[Colors]\r\n\r\n" + lines;
    ColorsUpdate(ColorsRebuild | ColorsRead);
    FileText = savedText;
    auto readBack = Snapshot();
    EXPECT_EQ(readBack, applied);

    RunState = RunStateStopped;
    steps_.clear();
    w_->SelectRow(RowOf("ColorRulerLine"), false);
    w_->ApplyColor();
    ASSERT_EQ(steps_.size(), 1u); // the common rule: only a redraw
    EXPECT_EQ(steps_[0].first, ColourStep::Views);
}

// --- Resets and fonts ------------------------------------------------------------------------

TEST_F(ColourSelectorTest, ResetsAskFirstAndCancelChangesNothing) {
    ColorViewerWindow = 0x111111;
    ColorTheme = 1;
    w_->ConfirmReset(true, false);
    w_->ConfirmReset(false, true);
    w_->ConfirmReset(true, true);
    EXPECT_EQ(answers_.asked,
              (std::vector<std::string>{
                  "All the colors will be reset to defaults, continue?",
                  "All the fonts will be reset to defaults, continue?",
                  "All the colors and fonts will be reset to defaults, continue?"}));
    EXPECT_EQ(answers_.title, AppTitle());
    // The low three bits of the button value hold the button set. The mask removes icon and
    // default button flags, so those may differ without failing the test.
    EXPECT_EQ(answers_.buttons & 7, MbOkCancel);
    EXPECT_EQ(ColorViewerWindow, 0x111111);
    EXPECT_EQ(ColorTheme, 1);
    EXPECT_TRUE(steps_.empty());

    answers_.answer = ResultOk;
    // A value that is not the default, to show that the fonts reset leaves colours alone and that
    // the colours reset afterwards does restore it.
    ColorGraphLine = 0x222222;
    w_->ConfirmReset(false, true); // the fonts only
    EXPECT_EQ(ColorGraphLine, 0x222222);
    EXPECT_TRUE(Recorded(ColourStep::FontsRebuilt, ""));
    EXPECT_TRUE(Recorded(ColourStep::Views, ""));
    w_->ConfirmReset(true, false);
    EXPECT_EQ(ColorGraphLine, FindNamedColour("ColorGraphLine")->defaultValue);
    // The colours reset also returns the theme to 0, which the cancelled questions had left at 1.
    EXPECT_EQ(ColorTheme, 0);
    EXPECT_TRUE(Recorded(ColourStep::ColoursRebuilt, ""));
}

TEST_F(ColourSelectorTest, TheFirstFontSampleOpensTheDialogAndSpreadsThePanelsFont) {
    test::Click(*Row(5).Fnt); // a colour row: selected, but no font dialog
    EXPECT_EQ(w_->Pos, 5);
    EXPECT_EQ(answers_.fontDialogs, 0);

    const QFont before = setup_->font();
    // No font is preset yet, so the dialog returns nothing. The row still becomes the current one,
    // but the Setup font stays as it was and no step runs.
    test::Click(*Row(1).Fnt); // cancelled
    EXPECT_EQ(answers_.fontDialogs, 1);
    EXPECT_EQ(w_->Pos, 1);
    EXPECT_EQ(setup_->font(), before);
    EXPECT_TRUE(steps_.empty());

    answers_.font = FontChoice{"DejaVu Serif", 12, 700, false, 0};
    test::Click(*Row(1).Fnt);
    EXPECT_EQ(setup_->font().family(), "DejaVu Serif");
    EXPECT_EQ(setup_->font().pointSizeF(), 12);
    EXPECT_TRUE(Recorded(ColourStep::PanelsFonts, ""));
    // The panels text colour is applied from the boxes, which showed row 1's colour.
    EXPECT_TRUE(Recorded(ColourStep::FontColour, "ColorPanelsText"));
}

TEST_F(ColourSelectorTest, AStoredModeOtherThanOneShowsTheRgbBoxes) {
    // Only the value 1 selects the HSL boxes. Other stored numbers, including a negative one, fall
    // back to RGB in both the layout and the menu marks.
    for (int32_t mode : {7, -1, 0}) {
        ColorSelectorMode = mode;
        w_->LayoutColors();
        EXPECT_FALSE(w_->Red->isHidden()) << mode;
        EXPECT_FALSE(w_->Alpha->isHidden()) << mode;
        EXPECT_TRUE(w_->Hue->isHidden()) << mode;
        w_->PrepareMenu();
        EXPECT_TRUE(w_->mnRGBMode->Checked()) << mode;
        EXPECT_FALSE(w_->mnHSLMode->Checked()) << mode;
    }
    ColorSelectorMode = 1;
    w_->LayoutColors();
    EXPECT_TRUE(w_->Red->isHidden());
    EXPECT_FALSE(w_->Lightness->isHidden());
}

TEST_F(ColourSelectorTest, APressOnAPictureClearsADragTheViewsLeftAndTheDoubleClickReleaseIsSwallowed) {
    w_->SelectRow(RowOf("ColorViewerWindow"), false);
    Dragging = true; // as a drag over a view leaves it
    w_->PalC->mouse.MouseDown(LeftButton, 0, 5, 5);
    EXPECT_FALSE(Dragging);
    // A double click sets the flag so that the release which ends it is recognised. MouseUp then
    // clears the flag and picks no colour, leaving the boxes at 9.
    w_->PalC->mouse.DblClick();
    EXPECT_TRUE(Dragging);
    Boxes(9, 9, 9, 255);
    w_->PalC->mouse.MouseUp(LeftButton, 0, 5, 5);
    EXPECT_FALSE(Dragging);
    EXPECT_EQ(w_->Red->Text(), "9"); // that release picked nothing
}

TEST_F(ColourSelectorTest, TheScrollBarStaysThroughTheLookWalks) {
    ApplyColors(-1, false);
    ApplyFonts(nullptr, true);
    w_->Form_Resize();
    EXPECT_FALSE(w_->Bar->isHidden());
    // Rows stop one pixel short of the bar. If a look walk had hidden it or changed its width, the
    // rows and the bar would no longer fit the list together.
    EXPECT_EQ(Row(1).width(), w_->List->width() - w_->Bar->width() - 1);
}

TEST_F(ColourSelectorTest, PicturesPickColourAndAlphaAndTheBuiltInPaletteHoldsTheTable) {
    const QImage palette = w_->PalC->Picture();
    // Cells are 17 pixels apart with a closing line: 5 columns give 5 * 17 + 1 = 86 and 8 rows
    // give 8 * 17 + 1 = 137. An offset of 7 samples inside a cell, while offset 0 lands on the
    // grey grid line.
    ASSERT_EQ(palette.size(), QSize(86, 137));
    EXPECT_EQ(palette.pixelColor(1 + 2 * 17 + 7, 1 + 1 * 17 + 7), QColor(0xFF, 0, 0));
    EXPECT_EQ(palette.pixelColor(1 + 4 * 17 + 7, 1 + 7 * 17 + 7), QColor(0xFF, 0xC0, 0xFF));
    EXPECT_EQ(palette.pixelColor(1 + 2 * 17, 1 + 17), QColor(128, 128, 128));
    // Gradient from the program's Images folder, then back to the built-in palette.
    const std::string images = ImagesFolder;
    ImagesFolder = std::string(TARVO_SOURCE_DIR) + "/data/Images/";
    w_->SetPalette(1);
    // The folder is global, so it is put back as soon as the gradient has been loaded.
    ImagesFolder = images;
    EXPECT_EQ(ColorSelectorPalette, 1);
    w_->PalC->SetBackColor(0x123456); // as the colour walk sets it
    // Checks what the control displays as well as its stored picture, because setting the back
    // colour must not bring the old red cell back into view.
    EXPECT_NE(w_->PalC->Image().pixelColor(1 + 2 * 17 + 7, 1 + 17 + 7).rgb(), QColor(0xFF, 0, 0).rgb());
    EXPECT_NE(w_->PalC->Picture(), palette);
    w_->SetPalette(0);
    EXPECT_EQ(w_->PalC->Picture(), palette);
    Boxes(1, 2, 3, 77);
    w_->ShowPickedColor(0x0000FF); // red, as the screen gives it
    // Picking a colour replaces red, green and blue but keeps the alpha of 77, since the palette
    // says nothing about alpha.
    EXPECT_EQ(Texts({w_->Red, w_->Green, w_->Blue, w_->Alpha}),
              (std::vector<std::string>{"255", "0", "0", "77"}));
    EXPECT_EQ(w_->Sel->BackColor(), 0x0000FF);
    // The grey level becomes the alpha: 0xC0 is 192, and 192 / 255 is 75.3 percent, shown as 75 in
    // the opacity box.
    w_->PickAlpha(0xC0C0C0);
    EXPECT_EQ(w_->Alpha->Text(), "192");
    EXPECT_EQ(w_->Opacity->Text(), "75");
    // A screen that cannot be read gives no colour: the boxes keep theirs.
    w_->ShowPickedColor(-1);
    w_->PickAlpha(-1);
    EXPECT_EQ(Texts({w_->Red, w_->Green, w_->Blue, w_->Alpha}),
              (std::vector<std::string>{"255", "0", "0", "192"}));
}

} // namespace
} // namespace tarvo
