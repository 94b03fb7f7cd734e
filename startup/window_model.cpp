/*
 * Keeps named window, check and font entries in three maps, creating each on first request. An
 * entry works through its hook when one is bound and through its held value otherwise, so settings
 * code need not know whether the window exists.
 */
#include "startup/window_model.h"

#include <map>

namespace tarvo {
namespace {

// Design check marks and states that are not false.
struct Design {
    const char *name;
    bool checked;
};
constexpr Design DesignChecks[] = {
    {"mnPanelsSetup", true},        {"mnPanelsStages", true},     {"mnPanelsData", true},
    {"mnPanelsLog", true},          {"mnPanelsToolBar", true},    {"Main.Maximized", true},
    {"Main.Border", true},          {"Options.SnapPanels", true}, {"Options.UseOpenGL", true},
    {"Options.VerticalSync", true},
};

bool DesignOf(const std::string &name) {
    for (const Design &d : DesignChecks)
        if (name == d.name)
            return d.checked;
    return false;
}

// std::map keeps references stable across insertions.
std::map<std::string, WindowEntry> windows;
std::map<std::string, CheckEntry> checks;
std::map<std::string, FontEntry> fonts;

} // namespace

void WindowEntry::ApplyPlacement(const std::string &text) {
    if (text.empty())
        return;
    // The held text is not updated once a hook is bound, nor handed on when one is bound later.
    if (applyPlacement)
        applyPlacement(text);
    else
        heldPlacement = text;
}

void CheckEntry::SetChecked(bool value) {
    if (set)
        set(value);
    else
        held = value;
}

WindowEntry &Window(const std::string &name) {
    auto [it, added] = windows.try_emplace(name);
    if (added)
        it->second.name = name;
    return it->second;
}

CheckEntry &Check(const std::string &name) {
    auto [it, added] = checks.try_emplace(name);
    if (added) {
        it->second.name = name;
        it->second.design = DesignOf(name);
        // The held state starts at the design value, so a check reads correctly before any hook or
        // setting supplies one.
        it->second.held = it->second.design;
    }
    return it->second;
}

FontEntry &Font(const std::string &name) {
    auto [it, added] = fonts.try_emplace(name);
    if (added)
        it->second.name = name;
    return it->second;
}

bool PanelChecked(const std::string &menuItem) {
    return Check(menuItem).Checked();
}

// References obtained earlier from Window, Check or Font dangle after this.
void ResetWindowModel() {
    windows.clear();
    checks.clear();
    fonts.clear();
}

} // namespace tarvo
