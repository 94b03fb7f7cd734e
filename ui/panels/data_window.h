// The Data window: the flight's numbers painted into a picture box that fills it, a popup menu
// that chooses the rows, the layout and the presets, tooltips that explain a line, and the
// numbers copied as text. A user close hides the window.
#pragma once

#include "ui/panels/picture_panel.h"

#include <memory>

namespace tarvo {

class Menu;
class MenuItem;
class PictureBox;

class DataWindow : public PicturePanel {
public:
    explicit DataWindow(Form *owner);
    ~DataWindow() override;

    // Hides a shown window, shows (and paints) a hidden one; nothing while the main window is
    // minimised.
    void Activate(const ActivateArgs &args) override;
    // Sets the check marks (only where they differ) and pops the menu up at the cursor.
    void ShowDataMenu();
    // Only the check marks, as the menu shows them.
    void SetMenuChecks();
    // The tooltip of the line under (x, y) of the picture box.
    void DataTooltip(double x, double y);
    void KeyDownHandler(int &keyCode, int &shift);

    std::unique_ptr<Menu> mnMenu;
    MenuItem *mnViewAll, *mnViewBasic, *mnViewDefault;
    MenuItem *mnRows[40];
    MenuItem *mnCopyData, *mnClearStats, *mnCompact, *mnWide, *mnLarge, *mnHide;

private:
    void BuildMenu();
    void FormResize();
};

// The loaded Data window, nullptr before its load.
DataWindow *Data();
// The data text to the clipboard, and a picture box's drawing as a bitmap.
void CopyDataPanel();
void CopyImage(PictureBox &box);

} // namespace tarvo
