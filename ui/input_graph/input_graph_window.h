// The input graph window (Graph2): the channels received over the telemetry link drawn into a
// picture box that fills it, a popup menu with the display flags, the histogram density, the
// copies, the CSV export and a reset; keys and the mouse move the cursor and scroll. A user close
// hides the window.
#pragma once

#include "ui/panels/picture_panel.h"

#include <memory>

namespace tarvo {

class Menu;
class MenuArray;
class MenuItem;

class InputGraphWindow : public PicturePanel {
public:
    explicit InputGraphWindow(Form *owner);
    ~InputGraphWindow() override;

    // Hides a shown window, shows (and draws) a hidden one; nothing while the main window is
    // minimised.
    void Activate(const ActivateArgs &args) override;
    // Brings the menu up to date (SetMenuState) and pops it up at the pointer.
    void ShowGraph2Menu();
    void SetMenuState();
    void KeyDownHandler(int &keyCode, int &shift);

    std::unique_ptr<Menu> mnMenu;
    MenuArray *mnData;
    MenuItem *mnSS2;
    MenuItem *mnTimeScale, *mnTimeLabels, *mnDataScale, *mnDataLabels, *mnAutoScroll;
    MenuItem *mnHistogram;
    Menu *mnDensity;
    MenuArray *mnStep;
    MenuItem *mnCopyImage, *mnCopyData, *mnSaveData, *mnClearGraph, *mnHide;

private:
    void BuildMenu();
};

// The loaded window, nullptr before its load.
InputGraphWindow *Graph2();
// The cursor readout to the clipboard (nothing when there is none).
void CopyInputGraphData();
// Draws with DrawInputGraph and shows the result at once.
void DrawInputGraphNow(int32_t amount, int32_t mode, float x = 0, float y = 0);

} // namespace tarvo
