// The loaded windows by name. A panel is a Form whose Activate toggles it: a hidden panel is
// shown, a shown one hidden (each panel's issue overrides it with its own rule). The main
// window's key map and start-up reach the panels only through this registry, so a window that
// is not built yet is simply missing and its keys do nothing.
#pragma once

#include "platform/toolkit/form.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// What the callers pass to Activate: the Options window's tab name, the video player's
// UseURL and Add, the camera window's Add.
struct ActivateArgs {
    std::string tab;
    bool useUrl = false;
    bool add = false;
};

class PanelForm : public Form {
public:
    explicit PanelForm(Form *owner, bool noActivate = false) : Form(owner, noActivate) {}
    virtual void Activate(const ActivateArgs &args);

protected:
    // A panel's own toggle: nothing while the main window is minimised, else hides or shows
    // the panel and rearranges the panels when they snap. True when it showed the panel.
    bool TogglePanel();
    // A close from the control menu only hides the panel (cancel set, true); any other close
    // goes on (false).
    bool CloseHides(bool &cancel, int mode);
};

// Registers the window under its name (replacing another of that name); nullptr removes it.
void RegisterWindow(const std::string &name, PanelForm *window);
PanelForm *FindWindow(const std::string &name);
// The window of that name, built now when it is deferred and not built yet (its first use);
// nullptr when it is neither loaded nor pending.
PanelForm *BuildWindow(const std::string &name);
// Activate on the window of that name, built first when it is deferred; false when it is not
// loaded.
bool ActivateWindow(const std::string &name, const ActivateArgs &args = {});
// The name a window is registered under ("" none).
std::string WindowName(const QWidget *window);
// The names in the order they were registered.
std::vector<std::string> LoadedWindows();

// The settings entry (Window(name)) of a window that exists while form gives it: placement and
// visibility through the form, held in the entry before it exists.
void BindEntry(const std::string &name, std::function<Form *()> form);

// The one binding of a tool window: its start-up row (FindStartupWindow(name)) makes it at load
// and deletes it at unload; while it exists it is registered under name, its settings entry
// reads it, and its Panels menu check (menuItem, "" none) follows its visibility. A name with no
// start-up row binds nothing (false).
//
// A deferred binding is not built by start-up's load step but on its first use (BuildWindow, or
// its own accessor). Built so, after the settings were read, it first takes their fonts and
// colours and then handOver (what start-up would have given it since it was passed over); built
// after start-up it is sized as the first layout sizes a panel without a placement.
struct WindowBinding {
    std::string name;     // "Setup": the window, its start-up row and its settings entry
    std::string menuItem; // "mnPanelsSetup"
    std::function<PanelForm *()> make;
    std::function<void(PanelForm &)> unload; // before the registry drops it (hooks off); optional
    bool deferred = false;
    std::function<void(PanelForm &)> handOver; // optional
};
// The fonts and colours a window built late takes (bound by the program; unbound: none).
extern std::function<void(const std::string &name)> LateWindowLook;
bool BindWindow(const WindowBinding &binding);
// Builds the sized panels put off to their first use that hold no place from the settings.
void BuildUnplacedPanels();
// The window a binding made, nullptr before its load and after its unload.
PanelForm *BoundWindow(const std::string &name);

} // namespace tarvo
