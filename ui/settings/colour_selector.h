// The colour selector, the window "Colors": one scrolling list of the named colours (the four
// fonts at its head, then the groups), and below it, while the cursor row is an entry, the
// editing area: a palette, an alpha strip, the sample of the edited colour, four component boxes
// in RGB or HSL form with drag buttons, and Apply. Applying stores the colour into the entry and
// rebuilds what shows it (colour_effects.h). The menu resets one colour, all colours or all
// fonts, switches the palette and the form, and hides the window.
//
// The rows come from the colour walk (ColorsUpdate, startup/settings_keys.h): row i is Value(i),
// made when a walk first reaches it. The list scrolls by moving Pic inside List; the scroll bar
// and the wheel reach the window's key handler as the codes 270 + request and 1 or 2 through
// the Colors hook (ui/main/window_hooks.h), installed unless in debug mode.
#pragma once

#include "platform/toolkit/form.h"
#include "ui/main/windows.h"

#include <memory>

class QScrollBar;

namespace tarvo {

class Button;
class Color;
class Edit;
class LineControl;
class Menu;
class MenuItem;
class PictureBox;
struct ColourRow;

class ColorsWindow : public PanelForm {
public:
    explicit ColorsWindow(Form *owner);
    ~ColorsWindow() override;

    // Toggles the window; nothing while the main window is minimised.
    void Activate(const ActivateArgs &args) override;
    // The cell snap (9 by 25.75), then the layout, keeping the scroll position where it fits.
    void Form_Resize();
    // 0 Palette, 1 Gradient, -1 keeps the choice; loads that pair of pictures when present.
    void SetPalette(int32_t mode);
    void ShowColorMenu();
    // The menu's items set for the moment (what ShowColorMenu does before it pops it up).
    void PrepareMenu();

    // The walk's steps: one row, and the end after the last.
    void AddRow(const ColourRow &row, bool rebuild);
    void EndWalk();

    void ListMetrics();
    void LayoutColors();
    void ScrollList(double y, bool relative, bool setRange);
    void MarkCursorRow();
    void SelectRow(int32_t row, bool relative);

    void ShowColor(int32_t value);
    void ShowPickedColor(int32_t pixel);
    void PickAlpha(int32_t pixel);
    int32_t ColorFromEdits() const;
    int32_t SampleFromEdits() const;
    void SetByteEdit(Edit &edit, double value, bool relative);
    void SetPercentEdit(Edit &edit, double value, bool relative);
    void SetHueEdit(Edit &edit, double value, bool relative);
    void AlphaToOpacity();
    void OpacityToAlpha();
    void SyncHslFromRgb(bool showSample);
    void SyncRgbFromHsl(bool showSample);

    void ApplyColor();
    void ResetColor();
    void ResetColors();
    void ResetFonts();
    void ConfirmReset(bool colors, bool fonts);
    void EditFont();

    void KeyDownHandler(int &keyCode, int &shift);

    // The HSL form is shown only for a stored mode of 1; any other value is the RGB form.
    static bool HslForm();

    // Controls.
    PictureBox *List, *Pic, *Pal, *PalA, *PalC, *Sel;
    QScrollBar *Bar;
    LineControl *Sep;
    Edit *Alpha, *Red, *Green, *Blue, *Opacity, *Hue, *Saturation, *Lightness;
    Button *SelA, *SelR, *SelG, *SelB, *Apply;
    std::unique_ptr<ControlArray<Color>> Value;
    std::unique_ptr<Menu> mnMenu;
    MenuItem *mnResetColor, *mnResetColors, *mnResetFonts, *mnPalette, *mnGradient, *mnRGBMode,
        *mnHSLMode, *mnHide;

    // State (pixels where a length).
    int32_t N = 0, Pos = 1, Last = 0;
    int32_t LineHeight = 13, RowHeight = 16, RowLeft = 1, RowWidth = 1, VisibleRows = 1;
    int32_t NextRowTop = 1;

    // The value a box shows: the number its text begins with, 0 without one.
    static double BoxValue(const Edit &edit);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void BuildList();
    void BuildPalette();
    void BuildBoxes();
    void BuildMenu();
    Color &MakeRow(int index);
    void WireRow(Color &row, int index);
    // The built-in pictures, shown until a file loads.
    void DrawBuiltInPictures();
    void WirePicker(PictureBox &picture, bool alpha);
    void WireDragButton(Button &button, int row);
    // The box of a drag button's row in the form shown.
    Edit &RowBox(int row) const;
    // The setter and follow-up of a box: step added to its value, then the other set follows.
    void StepBox(Edit &box, double step);
    void BoxFollows(Edit &box);
    void SetRowWidths();
    void Closing(bool &cancel, int mode);

    bool resizing_ = false;
    bool barShown_ = false; // the list is taller than its viewport
    bool filled_ = false;   // a walk has set every row up
};

// The window start-up made, nullptr before and after.
ColorsWindow *ColourSelector();

// Binds the colour walk's row sink and end step to the loaded selector.
void BindColourWalk();

} // namespace tarvo
