// The main window: the main 3D view of the simulation, the owner of every panel and the one
// keyboard map. Loading it runs the start-up; its accepted close request runs the shutdown.
#pragma once

#include "common/value_helpers.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/timer.h"

#include <string>

namespace tarvo {

class GlSurface;
class PictureBox;

// The main window holds the 3D viewer font: its font is the window's, its text colour
// MainForeColor, from which MainGLFont is built.
class MainWindow : public Form {
public:
    MainWindow();
    // The main view's record no longer names a window that is gone.
    ~MainWindow() override;

    bool TrySetForeColor(int32_t colour) override;
    std::optional<int32_t> ForeColorProperty() const override;

    GlSurface *View; // the client area, MainView's surface; black until the renderer draws
    // Hidden font and image holders.
    PictureBox *Pic, *ModelFont, *Symbol, *Fnt, *Report;
    Timer Cursor{2000, false}, Rover{100, false}, Track{1000, false}, Sync{10, false};

    // The load: StartUp, then the window hook unless DebugMode.
    void Load();
    // The close request: false when it was refused (the window stays open).
    bool RequestClose();
};

// The main window's close request with the restart wording (run command 6). On OK the shutdown
// has run and RestartPending is set: main re-executes the program once its event loop has
// ended. A declined prompt clears Restarting and changes nothing.
void RestartProgram();
extern bool RestartPending;

} // namespace tarvo
