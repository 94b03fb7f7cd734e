/*
 * Lets the user pick a named colour from a scrolling list and edit it below with a palette, an
 * alpha strip, number boxes and a sample. The colour walk fills the list through AddRow and
 * EndWalk; selecting a row loads its colour into the boxes. RGB and HSL boxes hold the same colour
 * and follow each other, whichever set is visible. ApplyColor reads the RGB set, hands the result
 * to ApplyEntryColour and shows what was stored. List rows count from 1 and match the named colour
 * table, which counts from 0, so walk and table must keep one order.
 */
#include "ui/settings/colour_selector.h"

#include "common/errors.h"
#include "common/quantity_parse.h"
#include "common/value_helpers.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "platform/toolkit/font_measure.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/color_field.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/app_shell.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/docking.h"
#include "ui/main/key_map.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/view_window.h"
#include "ui/main/window_hooks.h"
#include "ui/settings/colour_effects.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/settings_look.h"
#include "ui/settings/user_fonts.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

// Qt clears this pointer when the window is destroyed, so ColourSelector then returns null instead
// of a dangling address.
QPointer<ColorsWindow> coloursWindow;

// The window's size in cells, passed to SnapToCells when the form is resized.
constexpr double Columns = 9, Rows = 25.75;
// The client size in pixels that the constructor starts from.
constexpr int32_t DesignWidth = 214, DesignHeight = 420;

// The built-in palette and alpha strip, as 0xRRGGBB.
constexpr uint32_t PaletteRows[8][5] = {
    {0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xFFFFFF},
    {0x800000, 0xC00000, 0xFF0000, 0xFF8080, 0xFFC0C0},
    {0x804000, 0xC04000, 0xFF8000, 0xFFC080, 0xFFE0C0},
    {0x808000, 0xC0C000, 0xFFFF00, 0xFFFF80, 0xFFFFC0},
    {0x008000, 0x00C000, 0x00FF00, 0x80FF80, 0xC0FFC0},
    {0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF},
    {0x000080, 0x0000C0, 0x0000FF, 0x8080FF, 0xC0C0FF},
    {0x800080, 0xC000C0, 0xFF00FF, 0xFF80FF, 0xFFC0FF},
};

// Rows of 14-pixel swatches with a grey border on a 17-pixel pitch over a light background.
QImage SwatchPicture(int width, int height, int rows) {
    // The callers' sizes come from the 17-pixel pitch plus one closing pixel: 5 columns give 86, 8
    // rows give 137 and one row gives 18. rows must not exceed the 8 rows of the table. With one
    // row the picture holds the greys from black to white, which is what makes it an alpha strip.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 5; ++c) {
            const QRect swatch(c * 17 + 1, r * 17 + 1, 14, 14);
            p.fillRect(swatch, QColor::fromRgb(PaletteRows[r][c]));
            p.setPen(QColor(128, 128, 128));
            // drawRect paints one pixel beyond the rectangle's width and height, so the rectangle
            // is shrunk by one to keep the border inside the 14-pixel swatch.
            p.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
    return image;
}

// Its own keys before the panels' rule: the scroll codes, the row moves with Ctrl (or more),
// and plain Enter, which applies.
const PanelKeyRule &ColorsKeys() {
    // Built once, on the first key. KeyDownHandler acts on the codes listed here as KeyPass::Own,
    // so a new case in its switch also needs an entry in this rule.
    static const PanelKeyRule rule = [] {
        PanelKeyRule own;
        for (int code : {1, 2, 270, 271, 272, 273, 275})
            own.push_back({KeyClass::Other, AnyShift, TestMode::Any, KeyPass::Own, code});
        for (int code : {33, 34, 35, 36, 38, 40})
            own.push_back({KeyClass::Other, CtrlOrAlt, TestMode::Any, KeyPass::Own, code});
        own.push_back({KeyClass::Enter, NoShift, TestMode::Any, KeyPass::Own});
        return WithRows(own, PanelKeys());
    }();
    return rule;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// The cast drops a fraction, so callers round beforehand. A text the box refuses is skipped, and
// the box keeps what it had.
void SetBoxText(Edit &edit, double v) {
    SkipOnError([&] { edit.SetText(std::to_string(static_cast<long long>(v))); });
}

// A press starts afresh: a drag the views left marked would swallow this click's release (the
// release after a double click is swallowed still: its press comes as the double click).
void PressOnPicture(int, int, double, double) {
    HideShownTip();
    Dragging = false;
}

// The step of Up and Down in a box: 10 with a modifier held.
double BoxStep() {
    return ModifierKeys() != 0 ? 10 : 1;
}

} // namespace

ColorsWindow *ColourSelector() {
    return coloursWindow.data();
}

// The window is looked up at each call, not when the hooks are bound. Binding can therefore come
// before the window exists, and the hooks do nothing once it is gone.
void BindColourWalk() {
    ColourRowSink = [](const ColourRow &row, bool rebuild) {
        if (ColorsWindow *w = ColourSelector())
            w->AddRow(row, rebuild);
    };
    ColourWalkEnd = [] {
        if (ColorsWindow *w = ColourSelector())
            w->EndWalk();
    };
    SettingsHooks.ColorsSetPalette = [](int32_t mode) {
        if (ColorsWindow *w = ColourSelector())
            w->SetPalette(mode);
    };
}

// The build steps come first because the layout touches the list, the palette, the boxes and the
// buttons. The event filter goes on after them for the same reason: a resize of the client runs
// the layout at once.
ColorsWindow::ColorsWindow(Form *owner) : PanelForm(owner) {
    coloursWindow = this;
    SetCaption("Color selector");
    setObjectName("Colors");
    SetSettingsLook(*this);

    BuildList();
    BuildPalette();
    BuildBoxes();
    BuildMenu();

    KeyDown = [this](int &k, int &s) { KeyDownHandler(k, s); };
    KeyUp = PrintScreenKeyUp;
    Resize = [this] { Form_Resize(); };
    QueryUnload = [this](bool &cancel, int mode) { Closing(cancel, mode); };
    Client()->installEventFilter(this);

    // Load: no rows placed, the cursor on the first; the list's bar hooked.
    N = 0;
    Pos = 1;
    HookColors(List, true);
    ResizeClient(*this, DesignWidth, DesignHeight, false);
    // The client of a window not yet shown does not follow the form's size, so it is sized
    // directly before the first layout.
    Client()->resize(DesignWidth, DesignHeight);
    LayoutColors();
}

// Covers a window destroyed without passing through Closing.
ColorsWindow::~ColorsWindow() {
    HookColors(List, false);
}

// List is the visible frame and Pic a taller page inside it that carries the rows. Scrolling moves
// Pic up and down, so Pic's y is zero or negative.
void ColorsWindow::BuildList() {
    List = new PictureBox(Client());
    List->setObjectName("List");
    List->SetScaleMode(ScalePixels);
    Pic = new PictureBox(List);
    Pic->setObjectName("Pic");
    Pic->SetScaleMode(ScalePixels);
    Pic->setFocusPolicy(Qt::ClickFocus);
    Pic->keys.KeyDown = [this](int &k, int &s) {
        if ((k >= 33 && k <= 36) || k == 38 || k == 40) {
            // The key rule takes the row keys with Ctrl or Alt. With the focus in the list the
            // plain keys should move the cursor too, so they are passed on as if Ctrl were held.
            int ctrl = CtrlMask;
            KeyDownHandler(k, ctrl);
            // Marks the key as used, also when the handler above returned early.
            k = 0;
        }
        (void)s;
    };
    Bar = new QScrollBar(Qt::Vertical, List);
    Bar->setObjectName("Bar");
    Bar->hide();
    // The array calls MakeRow when an index is first loaded; AddRow reuses the rows that already
    // exist.
    Value = std::make_unique<ControlArray<Color>>([this](int i) { return &MakeRow(i); });
    Value->Load(1).SetCaption("Text");
}

// The row belongs to Pic, its Qt parent. The position set here is provisional, since AddRow places
// the row again on each walk.
Color &ColorsWindow::MakeRow(int index) {
    auto *row = new Color(Pic, "Value", index);
    row->SetFont(Pic->font());
    row->setGeometry(RowLeft, 1 + (index - 1) * RowHeight, RowWidth, RowHeight);
    WireRow(*row, index);
    row->show();
    return *row;
}

// The index is captured by value and remains right because a row keeps its place in the array.
// Menu and font clicks select the row first, as the actions they open work on the cursor row.
void ColorsWindow::WireRow(Color &row, int index) {
    auto select = [this, index] {
        // Gives the list the focus, so that the plain arrow and page keys work after a click.
        Pic->setFocus();
        SelectRow(index, false);
    };
    row.Click = select;
    row.ClickColor = select;
    row.ClickMenu = [this, select] {
        select();
        ShowColorMenu();
    };
    row.ClickFont = [this, select] {
        select();
        EditFont();
    };
}

// The positions and sizes set here are inputs of LayoutColors, which derives the panel's height
// and the left edge of the boxes from PalA and PalC.
void ColorsWindow::BuildPalette() {
    Pal = new PictureBox(Client());
    Pal->setObjectName("Pal");
    Pal->SetScaleMode(ScalePixels);
    Sep = new LineControl(Pal);
    Sep->setObjectName("Sep");
    Sep->SetBorderColor(0x808080);
    PalA = new PictureBox(Pal);
    PalA->setObjectName("PalA");
    PalA->SetScaleMode(ScalePixels);
    PalA->setGeometry(5, 10, 86, 18);
    PalC = new PictureBox(Pal);
    PalC->setObjectName("PalC");
    PalC->SetScaleMode(ScalePixels);
    PalC->setGeometry(5, 35, 86, 137);
    DrawBuiltInPictures();
    WirePicker(*PalC, false);
    WirePicker(*PalA, true);

    Sel = new PictureBox(Pal);
    Sel->setObjectName("Sel");
    Sel->SetScaleMode(ScalePixels);
    Sel->mouse.MouseDown = PressOnPicture;
    Sel->mouse.MouseMove = [this](int button, int, double, double) {
        // With the left button held the sample works as a screen picker: the pixel under the
        // pointer is taken, also outside this window.
        if (button & LeftButton) {
            ShowPickedColor(ScreenPixelAtCursor());
            Pal->update();
        }
    };
    Sel->mouse.MouseUp = [this](int button, int, double, double) {
        if (Dragging)
            Dragging = false;
        else if (button == RightButton)
            ShowColorMenu();
    };
    Sel->mouse.DblClick = [this] {
        // Set before the reset so that the release which ends the double click is swallowed and
        // does nothing more.
        Dragging = true;
        ResetColor();
    };
}

void ColorsWindow::DrawBuiltInPictures() {
    PalC->SetPicture(SwatchPicture(86, 137, 8));
    PalA->SetPicture(SwatchPicture(86, 18, 1));
}

// Shared by both pictures: the palette replaces the colour and leaves alpha alone, the strip
// replaces alpha and leaves the colour alone.
void ColorsWindow::WirePicker(PictureBox &picture, bool alpha) {
    PictureBox *box = &picture;
    auto pick = [this, alpha](int32_t pixel) {
        if (alpha)
            PickAlpha(pixel);
        else
            ShowPickedColor(pixel);
        Pal->update();
    };
    picture.mouse.MouseDown = PressOnPicture;
    picture.mouse.MouseMove = [box, pick](int button, int, double x, double y) {
        if (button == 0) {
            // The capture is what lets the picture see the pointer leave it.
            const bool outside = x < 0 || x >= box->width() || y < 0 || y >= box->height();
            if (outside) {
                if (CapturedBy() == box)
                    ReleasePointer();
                // The hand pointer goes on with the capture and comes off here, when the pointer
                // has left the picture.
                SetHandPointer(*box, false);
            } else if (!CapturedBy()) {
                // Reached when nobody holds the capture, so a capture held by another control is
                // not taken away.
                CapturePointer(*box);
                SetHandPointer(*box, true);
            }
        } else if (button & LeftButton) {
            pick(ScreenPixelAtCursor());
        }
    };
    picture.mouse.MouseUp = [this, pick](int button, int, double, double) {
        if (Dragging) {
            Dragging = false;
            return;
        }
        // A plain click picks on release; a drag has already been picking on the way.
        if (button == LeftButton)
            pick(ScreenPixelAtCursor());
        else if (button == RightButton)
            ShowColorMenu();
    };
    // The first click of the pair has already picked the colour on its release, so the double
    // click just applies it.
    picture.mouse.DblClick = [this] {
        Dragging = true;
        ApplyColor();
    };
}

void ColorsWindow::BuildBoxes() {
    // The reference to the member pointer lets the loop below create the box and store it in the
    // window's own field.
    struct BoxRow {
        Edit *&edit;
        const char *name, *caption, *text, *tip;
        bool hidden;
    };
    // Both sets are created at once. Opacity carries the caption "Alpha" too, because it is the
    // same quantity in percent.
    const BoxRow rows[] = {
        {Alpha, "Alpha", "Alpha", "255",
         "Alpha component of the selected color (0=Transparent, 255=Opaque)", false},
        {Red, "Red", "Red", "255", "Red component of the selected color", false},
        {Green, "Green", "Green", "255", "Green component of the selected color", false},
        {Blue, "Blue", "Blue", "255", "Blue component of the selected color", false},
        {Opacity, "Opacity", "Alpha", "100",
         "Alpha component of the selected color (0=Transparent, 100=Opaque)", true},
        {Hue, "Hue", "Hue", "360",
         "Hue component of the selected color (0=Red, 60=Yellow, 120=Green, 180=Cyan, "
         "Blue=240, Magenta=300)",
         true},
        {Saturation, "Saturation", "Sat", "100",
         "Saturation component of the selected color (0=Gray, 100=Color)", true},
        {Lightness, "Lightness", "Lum", "100",
         "Luminance component of the selected color (0=Dark, 100=Bright)", true},
    };
    for (const BoxRow &r : rows) {
        auto *e = new Edit(Pal, r.name);
        e->SetCaption(r.caption);
        e->SetText(r.text);
        e->SetToolTip(r.tip);
        e->SetNumeric(true);
        e->SetAlignment(AlignRight);
        e->setVisible(!r.hidden);
        r.edit = e;
        Edit *box = e;
        // A step of 0 changes nothing by itself but puts the typed number in range and updates the
        // other boxes.
        e->Accept = [this, box] {
            StepBox(*box, 0);
        };
        // While typing, the partner boxes follow but the typed box is not rewritten, so a
        // half-finished number stays as the user left it.
        e->KeyUp = [this, box](int16_t &, int16_t &) { BoxFollows(*box); };
        e->Up = [this, box] { StepBox(*box, BoxStep()); };
        e->Down = [this, box] { StepBox(*box, -BoxStep()); };
    }
    Button **drags[] = {&SelA, &SelR, &SelG, &SelB};
    const char *names[] = {"SelA", "SelR", "SelG", "SelB"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new Button(Pal, names[i]);
        b->SetStyle(5);
        b->SetCaption("v");
        b->SetForeColor(0x000000);
        *drags[i] = b;
        WireDragButton(*b, i);
    }
    Apply = new Button(Pal, "Apply");
    Apply->SetCaption("Apply");
    Apply->SetToolTip("Apply the selected color");
    Apply->Click = [this] { ApplyColor(); };
}

void ColorsWindow::WireDragButton(Button &button, int row) {
    // The box is looked up when the event comes, because one button serves the RGB box and the HSL
    // box of its row.
    button.MouseDown = [this, row](int16_t &, int16_t &) { RowBox(row).SetFocus(); };
    // The button reports the movement divided by the twips per pixel; a pixel is the step.
    button.MouseMove = [this, row](int16_t &b, int16_t &, float &, float &dy) {
        // Moving up gives a negative dy, and the minus turns that into an increase. At 15 twips
        // per pixel, 3 pixels up arrive as -0.2, which times 15 is -3, so the box grows by 3.
        if (b & LeftButton)
            StepBox(RowBox(row), -std::round(dy * TwipsPerPixelY()));
    };
}

// row runs from 0 to 3 and is not checked. The order of both arrays matches that of the drag
// buttons.
Edit &ColorsWindow::RowBox(int row) const {
    Edit *rgb[] = {Alpha, Red, Green, Blue};
    Edit *hsl[] = {Opacity, Hue, Saturation, Lightness};
    return *(HslForm() ? hsl : rgb)[row];
}

// Hue wraps around, the percent boxes stop at 0 and 100, the byte boxes at 0 and 255. The box is
// corrected before the others follow, so they are computed from the corrected number.
void ColorsWindow::StepBox(Edit &box, double step) {
    if (&box == Hue)
        SetHueEdit(box, step, true);
    else if (&box == Opacity || &box == Saturation || &box == Lightness)
        SetPercentEdit(box, step, true);
    else
        SetByteEdit(box, step, true);
    BoxFollows(box);
}

// Alpha and opacity form a pair of their own; the remaining boxes convert between RGB and HSL. The
// edited box is not written here, which avoids a rounding round trip.
void ColorsWindow::BoxFollows(Edit &box) {
    if (&box == Alpha)
        AlphaToOpacity();
    else if (&box == Opacity)
        OpacityToAlpha();
    else if (&box == Red || &box == Green || &box == Blue)
        SyncHslFromRgb(true);
    else
        SyncRgbFromHsl(true);
}

void ColorsWindow::BuildMenu() {
    mnMenu = std::make_unique<Menu>("Menu", this);
    Menu &m = *mnMenu;
    // A separator keeping its "-" text is drawn as a titled section by some styles.
    const auto separator = [&m] { m.AddItem("-").Action()->setText(QString()); };
    mnResetColor = &m.AddItem("Reset color", [this] { ResetColor(); });
    mnResetColors = &m.AddItem("Reset all colors", [this] { ConfirmReset(true, false); });
    mnResetFonts = &m.AddItem("Reset all fonts", [this] { ConfirmReset(false, true); });
    separator();
    mnPalette = &m.AddItem("Palette", [this] { SetPalette(0); });
    mnGradient = &m.AddItem("Gradient", [this] { SetPalette(1); });
    separator();
    // Changing the mode needs no conversion, since both sets of boxes are kept up to date while
    // one is hidden.
    mnRGBMode = &m.AddItem("RGB mode", [this] {
        ColorSelectorMode = 0;
        LayoutColors();
    });
    mnHSLMode = &m.AddItem("HSL mode", [this] {
        ColorSelectorMode = 1;
        LayoutColors();
    });
    separator();
    // Activate toggles the panel, and this menu opens from the panel while it is shown, so the
    // toggle hides it.
    mnHide = &m.AddItem("Hide", [this] { Activate({}); });
}

bool ColorsWindow::HslForm() {
    return ColorSelectorMode == 1;
}

// A value that is not finite counts as 0, so the arithmetic on the boxes starts from a usable
// number.
double ColorsWindow::BoxValue(const Edit &edit) {
    const double v = LeadingNumber(edit.Text());
    return std::isfinite(v) ? v : 0;
}

// --- Window ----------------------------------------------------------------------------------

void ColorsWindow::Activate(const ActivateArgs &) {
    TogglePanel();
}

// The layout is handed to SnapToCells and run here when that returns false. The scroll by 0 brings
// the list position and the bar's range back within the new height.
void ColorsWindow::Form_Resize() {
    const auto layout = [this] {
        LayoutColors();
        ScrollList(0, true, true);
    };
    if (!SnapToCells(*this, resizing_, Columns, Rows, layout))
        layout();
}

bool ColorsWindow::eventFilter(QObject *watched, QEvent *e) {
    // A hidden window's client takes its size only when shown: the layout follows the client.
    if (watched == Client() && e->type() == QEvent::Resize && !resizing_)
        Form_Resize();
    return PanelForm::eventFilter(watched, e);
}

// When the close merely hides the window the hook stays, as the list will be used again.
void ColorsWindow::Closing(bool &cancel, int mode) {
    if (!CloseHides(cancel, mode))
        HookColors(List, false);
}

// A negative mode keeps the stored choice and just loads its pictures again.
void ColorsWindow::SetPalette(int32_t mode) {
    if (mode >= 0)
        ColorSelectorPalette = mode;
    const bool gradient = ColorSelectorPalette != 0;
    // When LoadPalettePicture returns false, the Palette choice falls back to the drawn swatches,
    // while Gradient leaves the picture as it was.
    const auto load = [gradient](PictureBox &box, const char *file, const QImage &builtIn) {
        if (LoadPalettePicture(box, file))
            box.SetPicture(QImage(box.Image())); // kept through the colour walk's Cls
        else if (!gradient)
            box.SetPicture(builtIn); // the Palette choice, not what Gradient left
    };
    load(*PalA, gradient ? "Alpha2.bmp" : "Alpha.bmp", SwatchPicture(86, 18, 1));
    load(*PalC, gradient ? "Colors2.bmp" : "Colors.bmp", SwatchPicture(86, 137, 8));
}

// Runs before each popup, because the mode, the palette and the cursor row may have changed since.
// MarkCursorRow hides Pal on a row without a tag, and there the single reset has nothing to act
// on.
void ColorsWindow::PrepareMenu() {
    mnResetColor->SetVisible(!Pal->isHidden());
    mnPalette->SetChecked(ColorSelectorPalette == 0);
    mnGradient->SetChecked(ColorSelectorPalette == 1);
    // Any stored mode but 1 reads as RGB.
    mnRGBMode->SetChecked(!HslForm());
    mnHSLMode->SetChecked(HslForm());
}

void ColorsWindow::ShowColorMenu() {
    HideShownTip();
    PrepareMenu();
    PopupMenu(*mnMenu, QCursor::pos());
}

// --- The walk --------------------------------------------------------------------------------

void ColorsWindow::AddRow(const ColourRow &row, bool rebuild) {
    // Row 1 starts a new walk: counting and placing begin again, and the metrics are taken first
    // because the row height is needed to place this row.
    if (row.row == 1) {
        N = 0;
        NextRowTop = 1;
        ListMetrics();
    }
    const int n = ++N;
    // Rows are created the first time they are needed and kept for later walks.
    if (!Value->Exists(n))
        Value->Load(n).SetToolTip("");
    Color &r = (*Value)[n];
    r.setGeometry(RowLeft, NextRowTop, RowWidth, RowHeight);
    NextRowTop += RowHeight;
    r.SetColor(row.color);
    // The window's first walk sets its rows up whole, also one that only updates the colours:
    // a window built after the table was made fills its list so.
    if (rebuild || !filled_) {
        r.DefaultColor = row.defaultValue;
        r.SetStyle(row.flags);
        r.Tag = row.tag;
        r.SetCaption(row.caption);
        r.SetToolTip(row.toolTip);
        r.show();
    }
}

// Leaves one pixel below the last row, gives Pic the height of the rows and then updates layout
// and scroll range, which depend on that height. The final relative move by 0 keeps the cursor
// where it is and loads its new colour into the boxes.
void ColorsWindow::EndWalk() {
    filled_ = true;
    NextRowTop += 1;
    Pic->resize(Pic->width(), NextRowTop);
    LayoutColors();
    ScrollList(0, true, true);
    SelectRow(0, true);
}

// --- Metrics, layout, scrolling ---------------------------------------------------------------

void ColorsWindow::ListMetrics() {
    LineHeight = static_cast<int32_t>(std::nearbyint(CurrentFontMeasure().LineHeight(font())));
    // A quarter more than the text line, rounded half up: a line of 16 gives a row of 20.
    RowHeight = static_cast<int32_t>(std::floor(1.25 * LineHeight + 0.5));
    RowLeft = 1;
    // Whole rows that fit, and at least 1, so the page keys still move in a very low list. The
    // inner max avoids a division by zero.
    VisibleRows = std::max(1, List->height() / std::max(RowHeight, 1));
    // The bar lies over the list's right edge, so its width is taken off while it is shown.
    const int inner = List->width() - (barShown_ ? Bar->width() : 0);
    RowWidth = std::max(1, inner - RowLeft);
}

// Measures again first, because the width depends on whether the bar is shown. Heights are left as
// AddRow set them.
void ColorsWindow::SetRowWidths() {
    ListMetrics();
    if (N <= 0)
        return;
    for (int i = 1; i <= N; ++i)
        if (Value->Exists(i))
            (*Value)[i].resize(RowWidth, (*Value)[i].height());
}

// Places the editor at the bottom and gives the list what is left above it. The list must have its
// new width before the row widths are set, and the palette panel its height before the sample is
// fitted.
void ColorsWindow::LayoutColors() {
    ListMetrics();
    const double T = LineHeight;
    // The taller of two needs wins: the pictures with their gaps, or the boxes and Apply in text
    // lines. With the built-in pictures the first is 137 + 18 + 23 = 178; a line height of 16
    // needs 11 * 16 + 11 = 187.
    const int H = Round(std::max(PalC->height() + PalA->height() + 23.0, 11 * T + PalA->y() + 1));
    const int w = Client()->width(), h = Client()->height();
    Pal->setGeometry(0, h - H, w, H);
    const int inner = Pal->width();
    const int sepWidth = inner > 4 ? inner - 4 : 5;
    Sep->SetPoints(2, 0, 2 + sepWidth - 1, 0);
    List->setGeometry(0, 0, w, std::max(Pal->y(), 5));
    Pic->resize(List->width(), Pic->height());
    Bar->setGeometry(List->width() - Bar->sizeHint().width(), 0, Bar->sizeHint().width(),
                     List->height());
    Bar->setVisible(barShown_);
    Bar->raise();
    SetRowWidths();
    if (N > 0)
        MarkCursorRow();

    const double X = PalA->x() + PalA->width() + 10;
    // The boxes take the width beside the pictures, but not less than 85 percent of the strip. At
    // a width of 214, X is 101 and W is 103.
    const double W = std::max(inner - X - 10, 0.85 * PalA->width());
    const double B = T + 2, E = W - B;
    const bool hsl = HslForm();
    const double top = PalA->y() + 1;
    // The larger first step, 1.8 lines against 1.4, sets alpha apart from the three colour boxes.
    const double tops[4] = {top, top + 1.8 * T, top + 3.2 * T, top + 4.6 * T};
    Edit *rgb[] = {Alpha, Red, Green, Blue};
    Edit *hslBoxes[] = {Opacity, Hue, Saturation, Lightness};
    Button *drags[] = {SelA, SelR, SelG, SelB};
    for (int i = 0; i < 4; ++i) {
        // Both sets get the same places, and the mode decides which one is visible.
        for (Edit *e : {rgb[i], hslBoxes[i]})
            e->setGeometry(Round(X), Round(tops[i]), Round(E - 2), Round(T));
        rgb[i]->setVisible(!hsl);
        hslBoxes[i]->setVisible(hsl);
        drags[i]->setGeometry(Round(X + E), Round(tops[i] - 1), Round(B), Round(B));
    }
    const double applyTop = H - 1.4 * T - 10;
    Apply->setGeometry(Round(X + T / 2), Round(applyTop), Round(W - T), Round(1.4 * T));
    const double blueBottom = tops[3] + Round(T);
    // The sample is a square in the gap between the last box and Apply, with 7.5 pixels above and
    // below. With a line height of 13 and the panel 178 high, the gap from 83.8 to 149.8 leaves
    // 51. Too little room gives 0, not a negative size.
    const double S = std::max(applyTop - blueBottom - 15, 0.0);
    Sel->setGeometry(Round(X + (W - S) / 2), Round(blueBottom + 7.5), Round(S), Round(S));
}

// y is the wanted top of Pic, or a change to it when relative; a positive change moves towards the
// first row. setRange also refreshes the bar, which is needed after the height of Pic or List has
// changed.
void ColorsWindow::ScrollList(double y, bool relative, bool setRange) {
    if (relative)
        y = Pic->y() + y;
    // The order of the limits matters for a short list. With List 200 high and Pic 120 the lower
    // limit is 80, and the final min brings it back to 0, so the rows stay at the top. With Pic
    // 500 high, y ends between -300 and 0.
    y = std::min(std::max(y, static_cast<double>(List->height() - Pic->height())), 0.0);
    Pic->move(Pic->x(), Round(y));
    List->update();
    // The bar is only being told the new position here; its signals are held back so that they do
    // not start another scroll.
    const QSignalBlocker quiet(Bar);
    if (setRange) {
        Bar->setRange(0, std::max(0, Pic->height() - List->height()));
        Bar->setPageStep(List->height());
        Bar->setSingleStep(RowHeight);
        const bool shown = Pic->height() > List->height();
        const bool changed = shown != barShown_;
        barShown_ = shown;
        Bar->setVisible(shown);
        // Showing or hiding the bar changes the usable width, so the rows are resized when that
        // state flips.
        if (changed)
            SetRowWidths();
    }
    // Also the slider's own position: the bar applies it after the hook's code was handled.
    Bar->setSliderPosition(-Pic->y());
    Bar->setValue(-Pic->y());
}

// Last is the row drawn as active and Pos the row that should be. Moving the mark in this one
// place keeps a single row active.
void ColorsWindow::MarkCursorRow() {
    // A shorter walk may have left Last beyond the end.
    Last = std::clamp(Last, 0, std::max(N, 0));
    if (Pos <= 0)
        Pos = 1;
    // Comes after the lower limit, so an empty list ends with Pos 0, which the tests below treat
    // as no row.
    if (Pos > N)
        Pos = N;
    if (Last != Pos) {
        if (Last > 0 && Value->Exists(Last))
            (*Value)[Last].Active(0);
        if (Pos > 0 && Value->Exists(Pos))
            (*Value)[Pos].Active(-1);
        Last = Pos;
    }
    // A row without a tag has no colour to edit, so the whole editor disappears while the cursor
    // is on it.
    Pal->setVisible(Pos > 0 && Value->Exists(Pos) && !(*Value)[Pos].Tag.empty());
}

// Without relative, a row of 0 or less leaves the cursor where it is. The position may run past
// either end here: ScrollList limits the scroll and MarkCursorRow then limits Pos.
void ColorsWindow::SelectRow(int32_t row, bool relative) {
    if (relative)
        Pos += row;
    else if (row > 0)
        Pos = row;
    // The top of the row as seen in List; a negative value means it lies above the visible part.
    const int t = Pic->y() + (Pos - 1) * RowHeight;
    if (t < 0) {
        ScrollList(-t, true, true);
    } else {
        // How far the row sticks out below, with 2 pixels for the margins at both ends of the
        // page. A row height of 16, a top of 144 and a list 150 high give 12, so the page moves up
        // by 12.
        const int d = t + RowHeight + 2 - List->height();
        if (d > 0)
            ScrollList(-d, true, true);
    }
    MarkCursorRow();
    // Loads the row's stored colour, which replaces edits in the boxes that were not applied.
    if (Pos > 0 && Value->Exists(Pos))
        ShowColor((*Value)[Pos].ColorValue());
}

// --- Keys ------------------------------------------------------------------------------------

void ColorsWindow::KeyDownHandler(int &keyCode, int &shift) {
    if (PanelKeyDown(ColorsKeys(), keyCode, shift) != KeyPass::Own)
        return;
    // Scrolling works in pixels and leaves the cursor alone; the row keys move the cursor and
    // scroll just as far as needed.
    const double row = RowHeight, page = VisibleRows * RowHeight;
    switch (keyCode) {
    case 1:
    case 2:
        ScrollList(keyCode == 1 ? 5 * row : -5 * row, true, true);
        return;
    case 270:
    case 271:
        ScrollList(keyCode == 270 ? row : -row, true, true);
        break;
    case 272:
    case 273:
        ScrollList(keyCode == 272 ? page : -page, true, true);
        break;
    case 275:
        // The bar counts down from the top as a positive number, while Pic's y is negative, hence
        // the minus and the absolute move.
        ScrollList(-ColorsBarY, false, true);
        return;
    case 36:
        SelectRow(1, false);
        break;
    case 35:
        SelectRow(N, false);
        break;
    case 38:
    case 40:
        SelectRow(keyCode == 38 ? -1 : 1, true);
        break;
    case 33:
    case 34:
        SelectRow(keyCode == 33 ? -VisibleRows : VisibleRows, true);
        break;
    case 13:
        ApplyColor();
        break;
    default:
        return;
    }
    // Tells the caller that the key was used. The cases that return directly leave the code
    // unchanged.
    keyCode = 0;
}

// --- Showing and editing a colour -------------------------------------------------------------

void ColorsWindow::ShowColor(int32_t value) {
    int32_t r, g, b, a;
    SplitRGBA(value, r, g, b, a);
    // The alpha byte is cut off because a colour with 0x80 on top, such as 0x80202020, has the
    // mark of a system colour reference.
    Sel->SetBackColor(value & 0xFFFFFF);
    SetBoxText(*Red, r);
    SetBoxText(*Green, g);
    SetBoxText(*Blue, b);
    SetBoxText(*Alpha, a);
    // 255 / 2.55 gives 100, and 128 gives 50.2, shown as 50.
    SetBoxText(*Opacity, RoundHalfUp(a / 2.55));
    double h, s, l;
    RgbToHsl(r, g, b, h, s, l, true, true);
    SetBoxText(*Hue, RoundHalfUp(h));
    SetBoxText(*Saturation, RoundHalfUp(s));
    SetBoxText(*Lightness, RoundHalfUp(l));
}

void ColorsWindow::ShowPickedColor(int32_t pixel) {
    if (pixel < 0)
        return; // the screen could not be read
    // The picked pixel has no alpha of its own, so ShowColor would write 0 into both boxes. The
    // old texts are kept and put back, exactly as they were typed.
    const std::string alpha = Alpha->Text(), opacity = Opacity->Text();
    ShowColor(pixel & 0xFFFFFF);
    SkipOnError([&] { Alpha->SetText(alpha); });
    SkipOnError([&] { Opacity->SetText(opacity); });
}

void ColorsWindow::PickAlpha(int32_t pixel) {
    if (pixel < 0)
        return;
    // The mean of the three channels. The strip's grey 0x404040 gives 64, or 25 percent; a
    // coloured pixel works as well, pure red giving 85.
    const int32_t a = ((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF)) / 3;
    SetBoxText(*Alpha, a);
    SetBoxText(*Opacity, RoundHalfUp(a / 2.55));
}

// Reads the RGB boxes and Alpha, so in HSL mode they must be brought up to date beforehand. An
// exception in the conversion gives 0.
int32_t ColorsWindow::ColorFromEdits() const {
    try {
        return RGBA(ToByte(BoxValue(*Red)), ToByte(BoxValue(*Green)), ToByte(BoxValue(*Blue)),
                    ToByte(BoxValue(*Alpha)));
    } catch (...) {
        return 0;
    }
}

// The colour for the sample, with alpha 0 to keep the top byte clear. An exception gives black.
int32_t ColorsWindow::SampleFromEdits() const {
    try {
        return RGBA(ToByte(BoxValue(*Red)), ToByte(BoxValue(*Green)), ToByte(BoxValue(*Blue)), 0);
    } catch (...) {
        return 0;
    }
}

namespace {

// Clamped to 0..top and rounded half up; written only when it differs.
void SetClampedEdit(Edit &edit, double v, bool relative, double top) {
    if (relative)
        v += ColorsWindow::BoxValue(edit);
    // Written as a negated test so that a value that is not a number also ends at 0. For a byte
    // box at 250, a step of 10 gives 260 and stops at 255.
    v = !(v >= 0) ? 0 : v > top ? top : std::floor(v + 0.5);
    // Compares numbers, not texts, so a box whose text already reads as the right value is not
    // rewritten under the user's hands.
    if (ColorsWindow::BoxValue(edit) != v)
        SetBoxText(edit, v);
}

} // namespace

void ColorsWindow::SetByteEdit(Edit &edit, double value, bool relative) {
    SetClampedEdit(edit, value, relative, 255);
}

void ColorsWindow::SetPercentEdit(Edit &edit, double value, bool relative) {
    SetClampedEdit(edit, value, relative, 100);
}

// Steps run round the circle: 355 plus 10 gives 5, and 0 minus 10 gives 350. Rounding comes before
// the remainder, so 359.6 becomes 360 and then 0.
void ColorsWindow::SetHueEdit(Edit &edit, double value, bool relative) {
    if (relative)
        value += BoxValue(edit);
    if (!std::isfinite(value))
        value = 0;
    // fmod keeps a long typed number exact; the hue is always 0 to 359.
    value = std::fmod(RoundHalfUp(value), 360.0);
    if (value < 0)
        value += 360;
    if (BoxValue(edit) != value)
        SetBoxText(edit, value);
}

// Not exactly reversible: alpha 101 is 39.6 percent and shows as 40, and 40 percent would give
// 102. An edit therefore writes just the partner box.
void ColorsWindow::AlphaToOpacity() {
    SetPercentEdit(*Opacity, RoundHalfUp(BoxValue(*Alpha) / 2.55), false);
}

void ColorsWindow::OpacityToAlpha() {
    SetByteEdit(*Alpha, RoundHalfUp(BoxValue(*Opacity) * 2.55), false);
}

// Used after an RGB edit. The RGB boxes are read and not written, so rounded HSL values do not
// creep back into the colour.
void ColorsWindow::SyncHslFromRgb(bool showSample) {
    double h, s, l;
    RgbToHsl(BoxValue(*Red), BoxValue(*Green), BoxValue(*Blue), h, s, l, true, true);
    SetHueEdit(*Hue, h, false);
    SetPercentEdit(*Saturation, s, false);
    SetPercentEdit(*Lightness, l, false);
    if (showSample)
        Sel->SetBackColor(SampleFromEdits());
}

// The reverse direction, after an HSL edit: the RGB boxes take the rounded result, and that is
// what ColorFromEdits later reads.
void ColorsWindow::SyncRgbFromHsl(bool showSample) {
    double r, g, b;
    HslToRgb(BoxValue(*Hue), BoxValue(*Saturation), BoxValue(*Lightness), r, g, b, true, true);
    SetByteEdit(*Red, r, false);
    SetByteEdit(*Green, g, false);
    SetByteEdit(*Blue, b, false);
    if (showSample)
        Sel->SetBackColor(SampleFromEdits());
}

// --- Applying and resetting -------------------------------------------------------------------

void ColorsWindow::ApplyColor() {
    if (HslForm())
        SyncRgbFromHsl(true);
    else
        SyncHslFromRgb(true);
    if (Pos < 1 || Pos > N || !Value->Exists(Pos))
        return;
    // Pos counts from 1 and the table from 0, so the check above also protects this index.
    const ColorEntry &entry = NamedColourTable()[static_cast<size_t>(Pos - 1)];
    if (std::string(entry.key).empty())
        return; // a header has no entry
    // The stored form can differ from the boxes, for example with the alpha removed, so the row
    // and the boxes are set from the returned value.
    const int32_t shown = ApplyEntryColour(entry, ColorFromEdits());
    (*Value)[Pos].SetColor(shown);
    ShowColor(shown);
}

// Loads the default into the boxes and applies it like an edited colour, so storing and redrawing
// take the same path.
void ColorsWindow::ResetColor() {
    if (Pos < 1 || Pos > N || !Value->Exists(Pos))
        return;
    ShowColor((*Value)[Pos].DefaultColor);
    ApplyColor();
}

// Asks once for whichever resets are requested; an answer other than OK changes nothing.
void ColorsWindow::ConfirmReset(bool colors, bool fonts) {
    std::string text = "All the ";
    if (colors)
        text += "colors ";
    if (colors && fonts)
        text += "and ";
    if (fonts)
        text += "fonts ";
    text += "will be reset to defaults, continue?";
    if (MsgBox(text, MbOkCancel | MbQuestion, AppTitle(), this) != ResultOk)
        return;
    if (colors)
        ResetColors();
    if (fonts)
        ResetFonts();
}

// The update with ColorsRebuild comes first, because the text colours below are read from the
// rows' DefaultColor. The steps get no entry unless they concern a particular row.
void ColorsWindow::ResetColors() {
    ColorsUpdate(ColorsRebuild);
    RunColourStep(ColourStep::PanelsFonts, nullptr, 0);
    const auto table = NamedColourTable();
    // Table rows 2 and 3 are list rows 3 and 4. The mask drops the alpha byte, as a text colour
    // has none.
    for (size_t row : {2u, 3u}) // the 3D model and Report texts
        if (Value->Exists(static_cast<int>(row + 1)))
            RunColourStep(ColourStep::FontColour, &table[row],
                          (*Value)[static_cast<int>(row + 1)].DefaultColor & 0xFFFFFF);
    // Sets theme 0 and colours the windows; false leaves out its redraws, since the steps below do
    // that work.
    ApplyColors(0, false);
    RunColourStep(ColourStep::OptionsScreen, nullptr, 0);
    RunColourStep(ColourStep::ColoursRebuilt, nullptr, 0);
    RunColourStep(ColourStep::RedrawColoured, nullptr, 0);
}

// Sets the fonts first and then runs the steps that spread and rebuild them. A null target stands
// for the panels font.
void ColorsWindow::ResetFonts() {
    Form *main = MainForm();
    SetFont(nullptr, "", 8, false, false, -1);
    if (main)
        SetFont(main, "", 8, false, false, -1);
    // A holder that is not loaded comes back null and must be skipped, or the call would change
    // the panels font.
    if (StyleTarget *report = ColourFontHolder("ColorReportText"))
        SetFont(report, "Arial", 14, true, false, -1);
    if (StyleTarget *model = ColourFontHolder("ColorModelText"))
        SetFont(model, "Arial", 11, true, false, -1);
    RunColourStep(ColourStep::PanelsFonts, nullptr, 0);
    RunColourStep(ColourStep::FontsRebuilt, nullptr, 0);
    // A running simulation draws its views again by itself, so these redraws are needed just while
    // it is stopped.
    if (RunState == RunStateStopped) {
        RunColourStep(ColourStep::Views, nullptr, 0);
        RunColourStep(ColourStep::DataPanel, nullptr, 0);
        RunColourStep(ColourStep::GraphPanel, nullptr, 0);
    }
}

// The first four rows stand for fonts, row 1 for the panels font, which has no holder. The other
// font rows run the steps of their colour except FontColour: the value passed is 0, which would
// set the text to black.
void ColorsWindow::EditFont() {
    if (Pos < 1 || Pos > 4 || Pos > N)
        return;
    const ColorEntry &entry = NamedColourTable()[static_cast<size_t>(Pos - 1)];
    // Without its own holder a font row would edit the panels' font instead.
    auto *holder = ColourFontHolder(entry.key);
    // The holder is tested first, so no font dialog opens for a row that has none. A false result
    // from the dialog ends here with nothing rebuilt.
    if ((Pos > 1 && !holder) || !ChooseFontFor(holder))
        return;
    // The panels font has to be spread over the windows before the row's colour is applied again
    // and the list updated.
    if (Pos == 1) {
        RunColourStep(ColourStep::PanelsFonts, nullptr, 0);
        ApplyColor();
        ColorsUpdate(0);
        return;
    }
    ColorsUpdate(0);
    // What applying the font's colour rebuilds, without setting the colour.
    for (ColourStep step : StepsToRun(entry))
        if (step != ColourStep::FontColour)
            RunColourStep(step, &entry, 0);
}

} // namespace tarvo
