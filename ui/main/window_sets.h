// The program's windows as a set: the titles the "Switch to" menu lists them under, bringing one
// forward, the panel sets of the Panels menu and the full-screen toggle of the first viewer.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class Form;

// The title of a window name (compared exactly); a name without one of its own is its title.
std::string WindowTitle(const std::string &name);

// The loaded windows in load order, hidden ones included.
struct ListedWindow {
    std::string name;
    Form *form = nullptr;
};
// The main window, the start-up registry in load order, the model windows, then every View
// and 3D graph window.
std::vector<ListedWindow> LoadedWindowList();
// Replaces LoadedWindowList's source (tests); empty goes back to the real windows.
extern std::function<std::vector<ListedWindow>()> LoadedWindowSource;

// Operations of windows built elsewhere that the panel sets and the viewer toggle call.
struct WindowSetHookTable {
    std::function<void(bool shown)> SetupSetOverview;
    std::function<void(bool shown, bool resize)> StagesSetParameters;
    std::function<void(Form &window)> FullScreen; // the video player's and camera's own
    // Brings a window to the top and gives it the focus; empty: the window system's.
    std::function<void(Form &window)> BringForward;
};
extern WindowSetHookTable WindowSetHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const WindowSetHookTable &t);

// Raises and focuses the n-th visible window of a switch entry ("View:2"); errors ignored,
// nothing when there is no such window.
void SwitchToWindow(const std::string &entry);
// 0 closes every panel, 1 opens the default set, 2 the basic set; others act as 0. Windows
// outside the set get a posted close request, except InputBox, Intro, Main and Note.
void ShowPanelSet(int32_t set);
// Calls the window's Activate when its visibility differs from visible; a window without one is
// left alone.
void ActivateForm(Form *window, bool visible);
// Full screen of the first visible viewer window.
void ToggleViewerFullScreen();

} // namespace tarvo
