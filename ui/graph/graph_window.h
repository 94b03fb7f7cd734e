// The Graph panel: a strip chart of the flight record (or of the loaded track before the start)
// painted into a picture box that fills the window, its popup menu of lines, scale and exports,
// the keys and the mouse that move its cursor and view, and the legend's row tooltips. A user
// close hides the window.
#pragma once

#include "ui/main/windows.h"

#include <memory>

namespace tarvo {

class Menu;
class MenuItem;
class PictureBox;
class PictureCanvas;

class GraphWindow : public PanelForm {
public:
    explicit GraphWindow(Form *owner);
    ~GraphWindow() override;

    // Hides a shown panel, shows (and repaints) a hidden one; nothing while the main window is
    // minimised.
    void Activate(const ActivateArgs &args) override;
    // Sets the check marks from GraphLines and pops the menu up at the cursor.
    void ShowGraphMenu();
    void SetMenuChecks();
    // The tooltip of the legend row under (x, y) of the picture box, hidden outside the legend.
    void GraphTooltip(double x, double y);
    void KeyDownHandler(int &keyCode, int &shift);

    PictureBox *Pic;
    std::unique_ptr<Menu> mnMenu;
    MenuItem *mnViewThrust, *mnViewAccel, *mnViewDrag, *mnViewTemp, *mnViewLinks;
    MenuItem *mnViewAltitude, *mnViewHSpeed, *mnViewATemp, *mnViewHumidity;
    MenuItem *mnTimeScale, *mnTimeLabels, *mnDataScale, *mnDataLabels;
    MenuItem *mnScaleUp, *mnScaleDown, *mnCopyImage, *mnCopyData, *mnSaveData, *mnHide;

private:
    void BuildMenu();
    void Closing(bool &cancel, int mode);
    void FormResize();
    void MouseMove(int button, int shift, double x, double y);
    std::unique_ptr<PictureCanvas> canvas_;
    bool hooked_ = false;
};

// The loaded Graph window, nullptr before its load.
GraphWindow *Graph();
// The values at the cursor to the clipboard.
void CopyGraphData();
// UpdateGraphPanel(0, 1): the picture again, nothing moved.
void RepaintGraphPanel();

} // namespace tarvo
