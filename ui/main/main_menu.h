// The main window's one menu: a hidden tree shown only as a popup (a right click on the main
// view, the menu key, the toolbar's menu buttons), holding the program's commands. The tree and
// every item's click are here; the lists, captions, ticks and enabled states that follow the
// program's state are filled by the builders (menu_builders.cpp) right before a showing.
//
// Items are found by their names ("mnPause", "mnPanelsData"), submenus by theirs ("mnPanels"),
// item arrays by theirs ("mnFollowObject"); an array's index is the code it passes on. Captions
// carry their key hint after a tab; no item registers a shortcut. Names taken from data have
// their "&" doubled.
#pragma once

#include "platform/toolkit/menu.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace tarvo {

class Form;

// The single ellipsis character of the "…" captions.
inline const std::string Ellipsis = "\xE2\x80\xA6";

class MainMenu {
public:
    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu &) = delete;
    MainMenu &operator=(const MainMenu &) = delete;

    Menu mnMenu{"Menu"};

    MenuItem &Item(const std::string &name) const;   // ItemNotFoundError when missing
    Menu &Submenu(const std::string &name) const;    // likewise
    MenuArray &Array(const std::string &name) const; // likewise
    bool HasItem(const std::string &name) const { return items_.count(name) != 0; }

    // The builders, in the order of the main window's operations.
    void SetPathMenu();
    void SetPresetMenu();
    void SetSwitchMenu();
    void ShowSwitchMenu();
    void SetLinksMenu();
    void SetPanelsMenu();
    void SetFollowMenu();
    void SetLookAtMenu();
    void SetRelativeToMenu();
    void SetCameraMenu();
    void ShowMainMenu();
    // ShowMainMenu with the popup at a control's anchor (PopupAnchor's right and below).
    void ShowMainMenuAt(QWidget *control, int32_t right, int32_t below);
    // Runs the builder of that name and gives its submenu: the six of the toolbar's menu
    // buttons ("SetFollowMenu" … "SetPanelsMenu") and "SetLinksMenu" (the web browser's links
    // icon); nullptr for any other name.
    Menu *BuildSubmenu(const std::string &builder);

    // Shows a menu as a popup (control nullptr: at the pointer); tests replace it.
    std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)> Popup;

    // The click of an item array's element, as the window system would run it.
    void ClickArray(const std::string &array, int index);

    // The Panels items whose check marks the settings keep, by window-model name.
    static const std::vector<std::pair<std::string, std::string>> &PanelChecks();

private:
    MenuItem &Add(Menu &menu, const std::string &name, const std::string &caption,
                  std::function<void()> click = {});
    void Separator(Menu &menu, const std::string &name = {});
    Menu &Sub(Menu &menu, const std::string &name, const std::string &caption);
    MenuArray &Arr(Menu &menu, const std::string &name, std::function<void(int)> click);
    // An array of fixed coded items, one of them ticked (-1: none).
    MenuArray &Coded(Menu &menu, const std::string &name, std::function<void(int)> click,
                     std::initializer_list<std::pair<int, const char *>> items, int ticked);
    void BuildTop();
    void BuildPanels(Menu &panels);
    void BuildCameras();
    void BuildPaths(Menu &paths);
    void BuildPresets(Menu &presets);
    void BuildWindow(Menu &window);
    void PlanetNames(MenuArray &planets);
    void BindPanelChecks();

    std::map<std::string, MenuItem *> items_;
    std::map<std::string, Menu *> menus_;
    std::map<std::string, MenuArray *> arrays_;
};

// The "&" of a caption taken from data shown as itself, and the name back from such a caption.
std::string UnescapeMnemonic(const std::string &caption);

// The click algorithms, each on the live program state.
// A frame-size caption "640 x 480": restores the main window and gives it that client size;
// anything without two positive numbers does nothing.
void SizeMainWindow(Form &main, const std::string &caption);
// The default field of view: the selected sensor's while following Onboard with a sensor, else
// 45 degrees.
double DefaultFieldOfView();
// The address of a local folder ("file:///data/a%20b%23c").
std::string FolderAddress(const std::string &folder);
// The Reload files captions in menu order, and the loader of one (false for an unknown one).
const std::vector<std::string> &ReloadCaptions();
bool ReloadFile(const std::string &caption);

} // namespace tarvo
