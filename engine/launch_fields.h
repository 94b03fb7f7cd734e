// The mission as the Setup and Stages panels show it: every field's text, keyed by the field's
// control name. Row fields of the Stages panel are keyed "Name(row)" ("Mass(0)" the total mass,
// "Fuel(2)", "Stage(6)" the hover box); check boxes hold "1" or "0". The windows fill this model
// and show it; the reset copies it into the launch setup (StoreSetup), so resets, presets and the
// built-in missions work without widgets.
#pragma once

#include "engine/launch_setup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvo {

class LaunchFields {
public:
    // "" for a field never set.
    std::string Text(const std::string &name) const;
    void SetText(const std::string &name, const std::string &text);
    std::string RowText(const std::string &name, int row) const;
    void SetRowText(const std::string &name, int row, const std::string &text);
    // True before anything was set: the panels have not shown a mission yet.
    bool Empty() const { return texts_.empty(); }
    bool Checked(const std::string &name) const { return Text(name) == "1"; }
    void SetChecked(const std::string &name, bool on) { SetText(name, on ? "1" : "0"); }
    bool StageChecked(int row) const { return RowText("Stage", row) == "1"; }
    void SetStageChecked(int row, bool on) { SetRowText("Stage", row, on ? "1" : "0"); }

    // The Setup target list rows in order (text and item data).
    std::vector<LaunchTarget> Targets;
    // The Setup window's mission overview text.
    std::string Overview;
    // Number of stage rows the Stages panel shows (its Num).
    int32_t StagesShown = 5;

    // Index of the first target row with that text and kind (kind -1: any kind), else -1.
    int32_t FindTarget(const std::string &text, int32_t kind) const;
    // Appends a target row of kind 7 (radio station) or 8 (location). Returns the index of an
    // equal row already there (nothing added), else -1; an empty text or another kind adds
    // nothing and gives -1.
    int32_t AddTarget(const std::string &text, int32_t kind);

private:
    void Store(const std::string &key, const std::string &text, const std::string &name, int row);

    std::map<std::string, std::string> texts_;
};

// The mission the panels show; StoreSetup reads it (filling it with the Default mission while
// it is still empty), RestoreSetup writes it.
extern LaunchFields MissionFields;

// The one observer of MissionFields, which the windows that show it bind: told (name, -1) after
// SetText of a Setup field, (name, row) after SetRowText of a Stages field, and ("", -1) when the
// model was replaced whole (then every field, the targets and the overview may have changed).
// Other LaunchFields tell nothing.
using FieldsObserver = std::function<void(const std::string &name, int row)>;
extern FieldsObserver MissionFieldsObserver;
// The windows' observers, told in the order they were added, after MissionFieldsObserver. Each
// window removes only its own (windows close in any order); the id is never 0.
int AddFieldsObserver(FieldsObserver observer);
void RemoveFieldsObserver(int id);
// The "replaced" notice; the code that assigns MissionFields whole calls it.
void NotifyFieldsReplaced();
// While one lives, the field notices of MissionFields are held back; the outermost sends one
// "replaced" notice at its end (a preset load, a built-in mission).
class FieldsReplacing {
public:
    FieldsReplacing();
    ~FieldsReplacing();
    FieldsReplacing(const FieldsReplacing &) = delete;
    FieldsReplacing &operator=(const FieldsReplacing &) = delete;
};

// Control names of the Setup fields, in the launch setup's order (Preset .. MoonPark).
extern const char *const SetupFieldNames[20];
// Control names of a Stages row's 29 texts (Mass .. Model), in the launch setup's order.
extern const char *const StageFieldNames[29];

// The fields as the panels come up at the first start (the "Default" mission).
LaunchFields DefaultMissionFields();
// Writes a built-in mission over the fields as its menu item does: "LEO", "GEO", anything else
// the Moon mission.
void LoadDemoMission(LaunchFields &fields, const std::string &kind);
// Fills one Stages row: a negative row counts from 8 (-1 payload, -2 hover); not enabled only
// clears the row's box; an empty mass sets the number of stage rows shown to row - 1.
void SetStageRow(LaunchFields &fields, int32_t row, bool enabled,
                 const std::vector<std::string> &texts);

} // namespace tarvo
