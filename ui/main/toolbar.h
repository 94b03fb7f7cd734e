// The toolbar: a frameless tool window of the main window with a row of 29 icon buttons in four
// groups, the caption glyphs (minimise, maximise, exit) and a grip at its right end. Three sizes,
// the panel style of the colour scheme, hover, pressed and activated looks, auto-repeat while
// held, dragging, and a customize mode in which the user picks the buttons shown.
//
// Pixels throughout (client and controls); the window's position and outer size go through the
// form in twips. Button states are IconState values (toolbar_icon.h).
#pragma once

#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/timer.h"
#include "ui/main/toolbar_icon.h"
#include "ui/main/windows.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// --- The button table and the layout arithmetic --------------------------------------------

struct ToolbarButtonRow {
    const char *icon;   // image name of the first icon
    const char *second; // image of the second icon (Pause, Stop), or nullptr
    const char *tip;
    int32_t factor; // width factor
    bool menu, repeat, hidden, gap;
};
constexpr int32_t ToolbarButtonCount = 29;
const std::array<ToolbarButtonRow, ToolbarButtonCount> &ToolbarButtons();
// The default visible set: every button the table does not hide (268386269).
int32_t DefaultToolbarButtons();

// The size a layout takes: Size 0..2, negative for the size held in the low bits of mode, or
// added to that size when relative; wrapped round the three sizes (3 is Small).
int32_t ToolbarSizeFor(int32_t mode, int32_t size, bool relative);

struct ToolbarSlot {
    int32_t factor = 1;
    bool gap = false; // a separator gap follows
    bool visible = true;
};
struct ToolbarGlyphSizes {
    int32_t mini, maxi, quit, moverWidth, moverHeight;
};
struct ToolbarLayout {
    int32_t buttonHeight = 0;
    std::vector<int32_t> lefts, widths; // every button's rectangle at top 3 (hidden ones too)
    int32_t end = 0;                  // x after the buttons and gaps
    int32_t miniLeft = 0, maxiLeft = 0, quitLeft = 0, moverLeft = 0, moverTop = 0;
    int32_t width = 0, height = 0; // the bar's client size
};
ToolbarLayout LayoutToolbar(const std::vector<ToolbarSlot> &buttons, int32_t size,
                            const ToolbarGlyphSizes &glyphs);

// --- The window ----------------------------------------------------------------------------

class ToolbarSurface;

class ToolBar : public PanelForm {
public:
    explicit ToolBar(Form *owner);
    ~ToolBar() override;

    static constexpr int32_t Play = 3;   // the Play/Pause button
    static constexpr int32_t Record = 8; // the Record/Stop button
    IconEx *Last = nullptr;              // the icon shown in the focus state

    ControlArray<Label> Bt;   // transparent labels that take the pointer
    ControlArray<IconEx> Ic;  // the buttons' pictures, same rectangles
    Timer Tm{50, false};      // hover and auto-repeat
    Label *Mini, *Maxi, *Quit, *Mover;
    Menu mnMenu{"Menu"};
    MenuItem *mnSizeSmall, *mnSizeNormal, *mnSizeLarge, *mnCustomize, *mnHide;

    // Toggles the bar (nothing while the main window is minimised), then the docking layout
    // when panels snap to the border.
    void Activate(const ActivateArgs &args) override;
    void ClickButton(int16_t index, int16_t shift);
    void InitButtons();
    void Resize(int32_t size, bool update, bool relative = false);
    void Customize();
    bool Customizing() const { return customizing_; }
    // icon 1 the first icon, 2 the second; an index that is no button does nothing.
    void SetIcon(int32_t index, int32_t icon);
    // The visible set, bit i for button i; in customize mode the chosen (pressed) set.
    int32_t GetButtons() const;
    // Shows exactly the buttons of the set (in customize mode: marks them chosen); the caller
    // lays the bar out afterwards.
    void SetButtons(int32_t buttons);
    bool IsPressedButton(int32_t n) const;
    bool IsActiveButton(int32_t n) const;
    void ActivateButton(int32_t n, bool activate);
    void ShowToolBarMenu();

    // The background drawn at the last layout (without the border).
    const QImage &Background() const;
    int32_t BackColor = 0xC0C0C0; // the bar's back colour (panel style 2), set by the scheme
    bool TrySetBackColor(int32_t colour) override {
        BackColor = colour;
        return true;
    }
    std::optional<int32_t> BackColorProperty() const override { return BackColor; }

    // The window under the pointer is the bar (its disabled pictures count); tests replace it.
    std::function<bool()> PointerOverBar;
    // The pointer on the screen now: drags follow it in absolute positions, since the window
    // system may not have moved the window yet when the next event comes. Tests replace it.
    std::function<QPoint()> PointerPos;
    // Opens a popup menu at a screen point; tests replace it.
    std::function<void(Menu &menu, QPoint at)> OpenMenu;

private:
    void AddButton(const char *icon, const char *icon2, const std::string &tip, int32_t scale,
                   bool menu, int32_t *index, bool hidden, bool repeat);
    void HoverButton(int32_t i);
    void PressButton(int32_t i);
    void ReleaseButton(int32_t i);
    void ToggleButtonChoice(int32_t i);
    void TimerTick();
    void BindLabel(Label &label, int32_t i);
    void BindSurface();
    void BindGlyph(Label &glyph, const char *code, const char *tag, double points,
                   std::function<void()> action);
    void PaintBackground(int32_t width, int32_t height);
    void StartDrag(QPoint global);
    void DragTo(QPoint global);
    bool ButtonVisible(int32_t i) const;

    ToolbarSurface *surface_;
    bool customizing_ = false;
    bool Moving = false, PendingCustomize = false;
    QPoint pressGlobal_, pressOrigin_; // pointer and window at the press that may start a drag
    int16_t RepeatIndex = 0;
    int32_t RepeatDelay = 0;
    int32_t ButtonCount = 0;
    bool repeatPress_ = false; // the held press already clicked (an auto-repeat button)
    IconHandle arrow_;
};

} // namespace tarvo
