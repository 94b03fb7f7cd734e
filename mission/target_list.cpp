/*
 * Edits the target rows of a LaunchFields together with a TargetSelection that runs parallel to
 * them, one slot per row. The editing functions call FitSelection before they index the slots and
 * then change both vectors in step. Adding a list of names and deleting end in
 * ResetWhenStationsShown; AddTargetItem by itself and MoveTargets leave the simulation alone.
 * Pasted and dropped text go through one splitter and differ in how an empty line is treated.
 */
#include "mission/target_list.h"

#include "engine/reset.h"
#include "startup/preset_hooks.h"
#include "state/simulation.h"
#include "state/views.h"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

constexpr int32_t StationsShownBit = 0x20000;

void SwapTargets(LaunchFields &fields, TargetSelection &sel, int32_t a, int32_t b) {
    std::swap(fields.Targets[static_cast<size_t>(a)], fields.Targets[static_cast<size_t>(b)]);
    // vector<bool> hands out proxy objects for its bits, not references, so the old value is kept
    // in a plain bool.
    const bool selectedA = sel.selected[static_cast<size_t>(a)];
    sel.selected[static_cast<size_t>(a)] = sel.selected[static_cast<size_t>(b)];
    sel.selected[static_cast<size_t>(b)] = selectedA;
}

// The selection slots follow the rows, whatever the caller handed in.
void FitSelection(const LaunchFields &fields, TargetSelection &sel) {
    sel.selected.resize(fields.Targets.size(), false);
    if (sel.current >= static_cast<int32_t>(fields.Targets.size()))
        sel.current = -1;
}

std::vector<std::string> Lines(const std::string &text, bool stopAtEmpty) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line that held just CR is empty by now. The lines A, B, an empty one and C give A and
        // B when pasted, but A, B and C when dropped.
        if (line.empty()) {
            if (stopAtEmpty)
                break;
        } else {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

int32_t TargetSelection::Count() const {
    return static_cast<int32_t>(std::count(selected.begin(), selected.end(), true));
}

bool TargetSelection::Any() const { return Count() > 0; }

int32_t AddTargetItem(LaunchFields &fields, TargetSelection &sel, const std::string &name,
                      int32_t kind) {
    if (name.empty())
        return -1;
    if (kind == -1)
        kind = PresetHooks.TargetKind ? PresetHooks.TargetKind(name) : 0;
    FitSelection(fields, sel);
    // The row count shows whether a row was added. The return value of AddTarget cannot, as -1
    // covers both an added and a refused name.
    const size_t before = fields.Targets.size();
    const int32_t found = fields.AddTarget(name, kind);
    if (fields.Targets.size() > before) {
        sel.selected.push_back(false);
        sel.newIndex = static_cast<int32_t>(before);
    }
    return found;
}

void AddTargetNames(LaunchFields &fields, TargetSelection &sel,
                    const std::vector<std::string> &names) {
    for (const std::string &name : names)
        AddTargetItem(fields, sel, name, -1);
    ResetWhenStationsShown();
}

std::vector<std::string> PastedTargetNames(const std::string &text) { return Lines(text, true); }

std::vector<std::string> DroppedTargetNames(const std::string &text) {
    return Lines(text, false);
}

std::string CopiedTargetText(const LaunchFields &fields, const TargetSelection &sel) {
    std::string text;
    for (size_t i = 0; i < fields.Targets.size() && i < sel.selected.size(); ++i)
        if (sel.selected[i])
            text += fields.Targets[i].Text + "\r\n";
    return text;
}

void DeleteSelectedTargets(LaunchFields &fields, TargetSelection &sel) {
    FitSelection(fields, sel);
    if (!fields.Targets.empty()) {
        // Goes from the end, so that an erase shifts only rows already visited.
        for (size_t i = fields.Targets.size(); i-- > 0;)
            if (sel.selected[i]) {
                fields.Targets.erase(fields.Targets.begin() + static_cast<std::ptrdiff_t>(i));
                sel.selected.erase(sel.selected.begin() + static_cast<std::ptrdiff_t>(i));
            }
        // The current row keeps its index unless the list has become too short for it; an emptied
        // list gives -1.
        sel.current = std::min(sel.current, static_cast<int32_t>(fields.Targets.size()) - 1);
        sel.newIndex = -1;
    }
    ResetWhenStationsShown();
}

bool MoveTargets(LaunchFields &fields, TargetSelection &sel, bool up) {
    FitSelection(fields, sel);
    const int32_t count = static_cast<int32_t>(fields.Targets.size());
    if (count <= 1)
        return false;
    const int32_t step = up ? -1 : 1;
    if (sel.Count() <= 1) {
        const int32_t i = sel.current;
        if (i < 0 || i >= count || i + step < 0 || i + step >= count)
            return false;
        SwapTargets(fields, sel, i, i + step);
        sel.current = i + step;
        return true;
    }
    const int32_t edge = up ? 0 : count - 1;
    if (sel.selected[static_cast<size_t>(edge)] || count <= 2)
        return false;
    bool moved = false;
    // Starts next to the edge the rows move towards. Rows A, B, C with B and C selected and moving
    // up become B, A, C and then B, C, A; starting at the far end would swap the selected rows
    // with each other.
    for (int32_t i = up ? 1 : count - 2; up ? i < count : i >= 0; i -= step)
        if (sel.selected[static_cast<size_t>(i)]) {
            SwapTargets(fields, sel, i, i + step);
            moved = true;
        }
    return moved;
}

bool ResetWhenStationsShown() {
    if (!(RenderTools & StationsShownBit) || SimTime != 0 || RunState != 0)
        return false;
    ResetSimulationFull();
    return true;
}

int32_t TargetDisplayToggle(bool showing, int32_t renderTools, int32_t &setByShowing) {
    if (showing) {
        // Bits already on are the user's: an older memory must not take them off later.
        if (renderTools & TargetDisplayBits) {
            setByShowing = 0;
            return 0;
        }
        setByShowing = TargetDisplayBits;
        return TargetDisplayBits;
    }
    // Showing with both bits clear remembers 0x30000. If the user then turns 0x20000 off, hiding
    // returns 0x10000 alone, so the toggle does not turn the other bit on again.
    const int32_t off = setByShowing & renderTools;
    setByShowing = 0;
    return off;
}

} // namespace tarvo
