// The loaded windows by name. A panel is a Form whose Activate toggles it: a hidden panel is
// shown, a shown one hidden (each panel's issue overrides it with its own rule). The main
// window's key map and start-up reach the panels only through this registry, so a window that
// is not built yet is simply missing and its keys do nothing.
#pragma once

#include "platform/toolkit/form.h"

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
};

// Registers the window under its name (replacing another of that name); nullptr removes it.
void RegisterWindow(const std::string &name, PanelForm *window);
PanelForm *FindWindow(const std::string &name);
// Activate on the window of that name; false when it is not loaded.
bool ActivateWindow(const std::string &name, const ActivateArgs &args = {});
// The names in the order they were registered.
std::vector<std::string> LoadedWindows();

} // namespace tarvo
