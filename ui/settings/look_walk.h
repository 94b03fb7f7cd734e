// What the colour walk and the font walk share: the loaded windows picked by a row of their
// tables, every control of a window (those inside its picture boxes included), its named parts,
// and the property setters that pass a control over when it lacks the property.
#pragma once

#include "platform/toolkit/style_target.h"

#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace tarvo {

class Form;

// Which windows of a name a row takes: every one, the first only, or all but the first (the
// further View and 3D graph windows).
enum class WindowPick { All, First, Further };

// The loaded windows of that name in the order of LoadedWindowList.
std::vector<Form *> PickWindows(const std::string &name, WindowPick pick);
// The first loaded window of that name; nullptr when none is loaded.
Form *LoadedWindow(const std::string &name);

struct WalkedControl {
    QWidget *widget = nullptr;
    StyleTarget *target = nullptr;
    QWidget *container = nullptr; // the window's client or the picture box that holds it
    std::string name;             // the control's name without an array index ("Tab", "Pic")
};
// Every control of the window in the order of its widgets, depth first: a picture box and then
// the controls it holds. The parts inside the program's own controls are not controls.
std::vector<WalkedControl> WindowControls(Form &window);
// The window's control of that name (an element of an array by its base name); nullptr when
// there is none.
StyleTarget *NamedPart(Form &window, const std::string &name);

// The setters a walk uses: nothing for a missing target or property, nor when the setter
// raises an error.
void SetBack(StyleTarget *target, int32_t colour);
void SetFore(StyleTarget *target, int32_t colour);
void SetLabel(StyleTarget *target, int32_t colour);
void SetFontOf(StyleTarget *target, const QFont &font);
void SetSymbolFontOf(StyleTarget *target, const QFont &font);

// The target's font, or the widget's own when the target gives none.
QFont FontOfTarget(const StyleTarget *target, const QWidget *widget);
// The target's text colour, or the fallback.
int32_t ForeOf(const StyleTarget *target, int32_t fallback);

} // namespace tarvo
