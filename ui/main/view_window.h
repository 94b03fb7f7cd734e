// The View windows: further 3D views of the simulation, each showing one record of Views with
// its own camera. The mouse steers the camera as on the main window, a few keys act on this
// view and every other key goes on to the main window's keyboard map, and a right click opens
// the window's own menu.
#pragma once

#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"
#include "ui/main/camera_mouse.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class GlSurface;
struct ViewData;

// The next resize event is one the program made: the window's resize handler skips it once.
extern bool IgnoreResize;

class View : public Form {
public:
    // n: the index of the window's record in Views.
    View(Form *owner, int32_t n);
    ~View() override;

    int32_t N;
    GlSurface *Surface;

    // The record, or null when Views no longer holds index N.
    ViewData *Record() const;

    void Form_Resize();
    // Fills and ticks the menu, pops it up at the pointer, then redraws while stopped.
    void ShowViewMenu();
    // The filling and ticking alone (the first call creates the generated lists).
    void FillViewMenu();

    // The key-down handler: this view's keys act, every other key is forwarded to the main
    // window with the same code and shift and the code is cleared.
    void ViewKeyDown(int &keyCode, int &shift);

    Menu mnMenu{"Menu"};
    Menu *mnFollow, *mnLookAt, *mnRelativeTo, *mnFOVX, *mnShipScaleX, *mnClone, *mnSizeX;
    MenuArray *mnFollowObject, *mnFollowPlanet, *mnLookAtObject, *mnLookAtPlanet,
        *mnRelativeToObject, *mnRelativeToPlanet, *mnFOV, *mnShipScale, *mnSize;
    MenuItem *mnFollowSelection, *mnLookAtSelection, *mnFlat, *mnOrtho, *mnAutoZoom;

private:
    void BuildMenu();
    void ChooseFieldOfView(int index);
    void ChooseShipScale(int index);
    void ChooseSize(int index);

    std::unique_ptr<CameraMouse> mouse_;
};

// The look of the 3D tool windows: caption, black with white text, "Tahoma" 8.25, no minimise
// button, key preview, a GlSurface filling the client. Returns the surface.
GlSurface *SetUpViewForm(Form &form, const std::string &caption);

// Main.Form_KeyDown with the code and shift, then the code cleared.
void ForwardKeyDown(int &keyCode, int shift);
// The key-up handler of the 3D tool windows: Print Screen goes to Main.Form_KeyUp (the
// screenshot); other releases are ignored.
void PrintScreenKeyUp(int &keyCode, int &shift);

// The window of a View record: made with the main window as owner, hidden.
View *MakeViewWindowFor(ViewData &view);
// The View window of a record, null when it has none.
View *ViewWindowOf(const ViewData &view);

} // namespace tarvo
