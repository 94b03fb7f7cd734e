// What the settings file needs of the windows, as a registry of named entries: each window's
// placement and visibility, the check marks and toggle states that the [Window] and [Render]
// keys carry (Panels menu items, toggle buttons, menu items, Options check boxes) and the four
// fonts.
//
// A window's issue binds its entries' hooks once it exists; until then an entry holds its state
// itself, so the settings read and write the same text headless. Names are the Parts' window,
// control and menu names: windows "Main", "Setup", "Model2" ...; checks "mnPanelsSetup",
// "Setup.ShowOverview", "Main.Maximized", "Options.SnapPanels" ...; fonts "PanelsFont",
// "ViewerFont", "ReportFont", "ModelFont".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class FontControl;

struct WindowEntry {
    std::string name;
    // Placement text: "left,top,width,height" of the normal rectangle in screen pixels, or
    // "left,top" for a window that stores only its position.
    std::function<std::string()> placementText;              // PlacementToText / PositionToText
    std::function<void(const std::string &)> applyPlacement; // TextToPlacement / TextToPosition
    std::function<bool()> visible;

    std::string heldPlacement; // used while no hook is bound
    bool heldVisible = false;

    std::string Placement() const { return placementText ? placementText() : heldPlacement; }
    // Empty text does nothing.
    void ApplyPlacement(const std::string &text);
    bool Visible() const { return visible ? visible() : heldVisible; }
};

struct CheckEntry {
    std::string name;
    bool design = false; // the check mark or state the window's design gives
    std::function<bool()> get;
    std::function<void(bool)> set;

    bool held = false;

    bool Checked() const { return get ? get() : held; }
    void SetChecked(bool value);
};

struct FontEntry {
    std::string name;
    // FontToText of the holder: name, size as it is, bold 1/0, italic 1/0, "&H…&" colour.
    std::function<std::string()> toText;
    // The holder's font, set from the settings text (SetControlFont).
    FontControl *control = nullptr;

    std::string heldText;

    std::string Text() const { return toText ? toText() : heldText; }
};

// The entries, created on first use (checks start at their design value, which DesignCheck
// registers; an unregistered check starts false).
WindowEntry &Window(const std::string &name);
CheckEntry &Check(const std::string &name);
FontEntry &Font(const std::string &name);
// Checked state of a Panels menu item ("mnPanelsSetup"), for start-up's panel step.
bool PanelChecked(const std::string &menuItem);

// Drops every entry (tests start from the design state).
void ResetWindowModel();

} // namespace tarvo
