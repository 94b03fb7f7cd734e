// The Setup window's target list as an edit of MissionFields.Targets: the radio stations (kind
// 7) and locations (kind 8) the mission aims at, in order, each name at most once per kind. The
// window keeps the selection; these take it as a TargetSelection and give it back moved.
//
// The edits that add or remove rows (add, paste, drop, delete) then reset the simulation when
// the radio stations are shown (bit 0x20000 of RenderTools) and the simulation stands stopped at
// time 0; a move never resets. Names that are neither a station nor a location are refused
// without a word.
#pragma once

#include "engine/launch_fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The drag data of object names, one per line (the Search window offers it, the list takes it;
// plain text with the same lines is taken too).
constexpr const char *TargetNamesMimeType = "application/x-tarvo-object-names";

struct TargetSelection {
    std::vector<bool> selected; // one per row
    int32_t current = -1;       // the list's current row, -1 none
    int32_t newIndex = -1;      // the row added last, -1 none (after a delete)

    int32_t Count() const;
    bool Any() const;
};

// The list's AddItem: kind -1 asks PresetHooks.TargetKind (unbound: refused). Returns the index
// of an equal row already there (nothing added), else -1. An added row becomes sel's newIndex
// and gets its selection slot.
int32_t AddTargetItem(LaunchFields &fields, TargetSelection &sel, const std::string &name,
                      int32_t kind);
// Each name through AddTargetItem(name, -1), then the reset when stations are shown.
void AddTargetNames(LaunchFields &fields, TargetSelection &sel,
                    const std::vector<std::string> &names);
// The lines of pasted text up to the first empty one (CR LF or LF ends a line).
std::vector<std::string> PastedTargetNames(const std::string &text);
// The names of dropped text: one per line, empty lines skipped.
std::vector<std::string> DroppedTargetNames(const std::string &text);
// The selected rows' names from the top, each followed by CR LF; "" when none is selected.
std::string CopiedTargetText(const LaunchFields &fields, const TargetSelection &sel);
// Removes the selected rows (when there are rows), then the reset when stations are shown.
void DeleteSelectedTargets(LaunchFields &fields, TargetSelection &sel);
// Move up (up) or down: one selected row or none moves the current row one place, several
// move together unless the first (last) row is among them or there are only two rows. The
// selection moves with the rows. True when a row moved.
bool MoveTargets(LaunchFields &fields, TargetSelection &sel, bool up);
// The reset: stations shown, SimTime 0 and RunState 0. True when it ran.
bool ResetWhenStationsShown();

// The display of locations and radio stations (bits 0x10000 and 0x20000 of RenderTools) as the
// list is shown and hidden: showing it with both clear turns both on and remembers them; hiding
// it turns off only those the showing turned on and that are still on. Returns the bits to
// toggle (for SetTools(bits, 1)); 0 for none.
constexpr int32_t TargetDisplayBits = 0x30000;
int32_t TargetDisplayToggle(bool showing, int32_t renderTools, int32_t &setByShowing);

} // namespace tarvo
