/*
 * Owns the main menu and offers it to the rest of the program through MainServices. The menu
 * entries test the pointer at each call, because the services stay bound after the menu is
 * deleted. BindCommands then fills in operations the menu needs that are still unbound.
 */
#include "app/bind_areas.h"

#include "startup/info_sources.h"
#include "ui/main/main_menu.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "world/bodies.h"

#if __has_include("frame/camera_controls.h")
#include "frame/camera_controls.h"
// Set only when the header is found, so that BindCommands leaves out calls it could not compile.
#define TARVO_HAS_CAMERA_CONTROLS 1
#endif
#if __has_include("render/view_windows.h")
#include "render/view_windows.h"
#define TARVO_HAS_VIEW_WINDOWS 1
#endif
#if __has_include("render/models.h")
#include "render/models.h"
#define TARVO_HAS_MODELS 1
#endif


namespace tarvo {
namespace {

// Deleted with the main window (never at program exit, after the window model is gone).
MainMenu *mainMenu = nullptr;

// Keeps an entry that is already bound, so an area with its own version has to bind it before
// BindMenus runs. A plain assignment made later still replaces the fallback.
template <class F, class G> void BindIfEmpty(F &entry, G call) {
    if (!entry)
        entry = call;
}

// The operations of other areas the menu calls, unless an area bound them before.
void BindCommands() {
    auto &s = MainServices;
    BindIfEmpty(s.LoadPlanets, [](int16_t reset) { LoadPlanets(reset); });
    BindIfEmpty(s.LoadInfo, [] { LoadInfo(); });
#ifdef TARVO_HAS_CAMERA_CONTROLS
    BindIfEmpty(s.SetLookAt, [](ViewData &v, int32_t code) { SetLookAt(v, code); });
    BindIfEmpty(s.SetTargetPlanet, [](ViewData &v, int32_t code) { SetTargetPlanet(v, code); });
#endif
#ifdef TARVO_HAS_VIEW_WINDOWS
    BindIfEmpty(s.ResizeView, [](ViewData &v) { ResizeView(v); });
#endif
#ifdef TARVO_HAS_MODELS
    BindIfEmpty(s.LoadModels, [](bool redraw, bool drop) { LoadModels(redraw, drop); });
#endif
}

} // namespace

// Null before BindMenus and after the main window is destroyed, so callers have to test it.
MainMenu *BoundMainMenu() { return mainMenu; }

void BindMenus(MainWindow &main) {
    delete mainMenu;
    mainMenu = new MainMenu;
    // The menu made by this call is remembered by value. If a later BindMenus has replaced it, the
    // pointers differ and the newer menu is left alone.
    QObject::connect(&main, &QObject::destroyed, [menu = mainMenu] {
        if (mainMenu == menu) {
            delete mainMenu;
            mainMenu = nullptr;
        }
    });
    auto &s = MainServices;
    s.ShowMainMenu = [] {
        if (mainMenu)
            mainMenu->ShowMainMenu();
    };
    s.ShowSwitchMenu = [] {
        if (mainMenu)
            mainMenu->ShowSwitchMenu();
    };
    s.ShowMainMenuAt = [](QWidget *control, int32_t right, int32_t below) {
        if (mainMenu)
            mainMenu->ShowMainMenuAt(control, right, below);
    };
    s.BuildSubmenu = [](const std::string &builder) -> Menu * {
        return mainMenu ? mainMenu->BuildSubmenu(builder) : nullptr;
    };
    BindCommands();
}

} // namespace tarvo
