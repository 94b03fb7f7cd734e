/*
 * Finds loaded windows by name, flattens a window's control tree into a list, and reads or sets
 * colours and fonts through StyleTarget. A caller picks a window, walks it with WindowControls or
 * NamedPart, then hands the resulting targets to the setters. The lists hold plain pointers, so
 * they are good only while the windows and controls live.
 */
#include "ui/settings/look_walk.h"

#include "common/errors.h"
#include "platform/toolkit/form.h"
#include "ui/main/window_sets.h"

#include <QWidget>

namespace tarvo {
namespace {

// Cuts an indexed object name at its bracket, so "Box(2)" gives "Box" and elements of one array
// share a name.
std::string BaseName(const QWidget &w) {
    std::string n = w.objectName().toStdString();
    const auto bracket = n.find('(');
    return bracket == std::string::npos ? n : n.substr(0, bracket);
}

void Collect(QWidget &parent, QWidget &container, std::vector<WalkedControl> &out) {
    for (QObject *o : parent.children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Child windows are left out with everything inside them.
        if (!w || w->isWindow())
            continue;
        auto *t = dynamic_cast<StyleTarget *>(w);
        if (!t) {
            Collect(*w, container, out); // a plain holder of controls (a layout's widget)
            continue;
        }
        // A control precedes its own children, and container is the nearest enclosing control that
        // holds others, or the client.
        out.push_back({w, t, &container, BaseName(*w)});
        if (t->HoldsControls())
            Collect(*w, *w, out);
    }
}

// Fully resolved, so that a window's later font does not reach into the control's.
QFont Resolved(QFont font) {
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

} // namespace

std::vector<Form *> PickWindows(const std::string &name, WindowPick pick) {
    std::vector<Form *> out;
    int n = 0;
    for (const ListedWindow &w : LoadedWindowList()) {
        // Entries without a form are passed over before counting, so they can't use up the first
        // place.
        if (w.name != name || !w.form)
            continue;
        const bool first = n++ == 0;
        // With three matches, First takes match 0; a pick that is neither All nor First takes 1
        // and 2.
        if (pick == WindowPick::All || (pick == WindowPick::First) == first)
            out.push_back(w.form);
    }
    return out;
}

Form *LoadedWindow(const std::string &name) {
    std::vector<Form *> w = PickWindows(name, WindowPick::First);
    return w.empty() ? nullptr : w.front();
}

std::vector<WalkedControl> WindowControls(Form &window) {
    std::vector<WalkedControl> out;
    if (QWidget *client = window.Client())
        Collect(*client, *client, out);
    return out;
}

// Returns the first match in walk order; a name containing "(" never matches.
StyleTarget *NamedPart(Form &window, const std::string &name) {
    for (const WalkedControl &c : WindowControls(window))
        if (c.name == name)
            return c.target;
    return nullptr;
}

void SetBack(StyleTarget *target, int32_t colour) {
    if (target)
        SkipOnError([&] { target->TrySetBackColor(colour); });
}

void SetFore(StyleTarget *target, int32_t colour) {
    if (target)
        SkipOnError([&] { target->TrySetForeColor(colour); });
}

void SetLabel(StyleTarget *target, int32_t colour) {
    if (target)
        SkipOnError([&] { target->TrySetLabelColor(colour); });
}

void SetFontOf(StyleTarget *target, const QFont &font) {
    if (target)
        SkipOnError([&] { target->TrySetFont(Resolved(font)); });
}

void SetSymbolFontOf(StyleTarget *target, const QFont &font) {
    if (target)
        SkipOnError([&] { target->TrySetSymbolFont(Resolved(font)); });
}

// Falls back from the target's own font to the widget's, then to Qt's default.
QFont FontOfTarget(const StyleTarget *target, const QWidget *widget) {
    if (target)
        if (std::optional<QFont> f = target->FontProperty())
            return *f;
    return widget ? widget->font() : QFont();
}

int32_t ForeOf(const StyleTarget *target, int32_t fallback) {
    if (target)
        if (std::optional<int32_t> c = target->ForeColorProperty())
            return *c;
    return fallback;
}

} // namespace tarvo
