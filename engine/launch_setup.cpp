/*
 * Copies the mission's texts between MissionFields, which the panels show, and Launch, which the
 * stage build and the limit reader parse. StoreSetup takes the whole mission, StoreSetupLimits
 * only the limit and control texts, and RestoreSetup goes the other way. Both store functions
 * first fill an empty model with the Default mission. Texts are paired with their control names by
 * position, so the slot tables and the name arrays must keep the same order.
 */
#include "engine/launch_setup.h"

#include "engine/launch_fields.h"
#include "engine/setup_hooks.h"
#include "state/simulation.h"

namespace tarvo {

LaunchSetup Launch;

namespace {

// The 29 row texts of a LaunchStageRow in StageFieldNames order.
std::string *RowSlot(LaunchStageRow &row, int k) {
    // The pointers aim into the caller's row, so a slot is good only while that row stays in
    // place; k must be 0 to 28.
    std::string *slots[29] = {
        &row.Mass,    &row.Dry,        &row.Thrust,   &row.Delay,    &row.Fuel,     &row.Area,
        &row.Length,  &row.Control,    &row.ControlP, &row.ControlI, &row.ControlD, &row.LiftToDrag,
        &row.DragCf,  &row.InertiaX,   &row.InertiaY, &row.InertiaZ, &row.CenterX,  &row.CenterY,
        &row.CenterZ, &row.Battery,    &row.Imax,     &row.Vmax,     &row.Power,    &row.Tmin,
        &row.Tmax,    &row.Emissivity, &row.IspS,     &row.IspV,     &row.Model};
    return slots[k];
}

// Slot 0 is Preset, which RestoreSetup treats apart by starting its loop at 1.
std::string *SetupSlot(LaunchSetup &s, int k) {
    std::string *slots[20] = {&s.Preset,    &s.TimeStep, &s.Date,      &s.Time,
                              &s.Location,  &s.Lat,      &s.Lon,       &s.Alt,
                              &s.Speed,     &s.Angle,    &s.Heading,   &s.StartAngle,
                              &s.EndAngle,  &s.StartAlt, &s.EndAlt,    &s.ThrustLimit,
                              &s.LiftLimit, &s.Brake,    &s.EarthPark, &s.MoonPark};
    return slots[k];
}

// Dry, Thrust, Delay and Fuel (indices 1..4) exist on the stage and hover rows only.
bool RowHasField(int row, int k) {
    // For the payload row 7, k 0 (Mass) and k 5 (Area) pass while k 1 to 4 do not; rows up to 6
    // have all 29.
    return row <= HoverRow || k == 0 || k > 4;
}

// The notice goes out after the assignment, so observers that read the model in it find the new
// mission.
void EnsureFields() {
    if (MissionFields.Empty()) {
        MissionFields = DefaultMissionFields();
        NotifyFieldsReplaced();
    }
}

} // namespace

void StoreSetup() {
    EnsureFields();
    const LaunchFields &f = MissionFields;
    for (int k = 0; k < 20; ++k)
        *SetupSlot(Launch, k) = f.Text(SetupFieldNames[k]);
    Launch.Parachute = f.Text("Parachute");
    Launch.Abort = f.Text("Abort");
    Launch.Jettison = f.Checked("Jettison") ? -1 : 0;
    Launch.Mass = f.RowText("Mass", 0);
    // Fresh rows leave no text of an earlier mission behind; the size of 8 lets rows be indexed by
    // their own numbers, 1 to 7.
    Launch.StageRows.assign(PayloadRow + 1, LaunchStageRow());
    for (int r = 1; r <= PayloadRow; ++r) {
        LaunchStageRow &row = Launch.StageRows[r];
        row.Stage = (r <= HoverRow && f.StageChecked(r)) ? 1 : 0;
        for (int k = 0; k < 29; ++k)
            if (RowHasField(r, k))
                *RowSlot(row, k) = f.RowText(StageFieldNames[k], r);
    }
    // The blank entry at index 0 keeps the list counted from 1: two target rows give a size of 3.
    Launch.Targets.assign(1, LaunchTarget());
    Launch.Targets.insert(Launch.Targets.end(), f.Targets.begin(), f.Targets.end());
}

// Texts not copied here, such as Mass or Fuel, stay in Launch as the last full store left them.
void StoreSetupLimits() {
    EnsureFields();
    const LaunchFields &f = MissionFields;
    Launch.EarthPark = f.Text("EarthPark");
    Launch.MoonPark = f.Text("MoonPark");
    Launch.ThrustLimit = f.Text("ThrustLimit");
    Launch.LiftLimit = f.Text("LiftLimit");
    Launch.Brake = f.Text("Brake");
    Launch.Parachute = f.Text("Parachute");
    // The loop writes up to index 7, so the rows must exist first; unlike the assign in
    // StoreSetup, growing keeps the texts already held.
    if (Launch.StageRows.size() < PayloadRow + 1)
        Launch.StageRows.resize(PayloadRow + 1);
    for (int r = 1; r <= PayloadRow; ++r) {
        LaunchStageRow &row = Launch.StageRows[r];
        row.Control = f.RowText("Control", r);
        row.ControlP = f.RowText("ControlP", r);
        row.ControlI = f.RowText("ControlI", r);
        row.ControlD = f.RowText("ControlD", r);
        row.Power = f.RowText("Power", r);
        row.Emissivity = f.RowText("Emissivity", r);
        if (r <= HoverRow)
            row.Delay = f.RowText("Delay", r);
    }
}

void RestoreSetup() {
    LaunchFields &f = MissionFields;
    // An empty preset name in Launch leaves the field's own name standing, and the hook below is
    // given the field's text for that reason.
    if (!Launch.Preset.empty())
        f.SetText("Preset", Launch.Preset);
    if (SetupHooks.ShowPresetName)
        SetupHooks.ShowPresetName(f.Text("Preset"));
    for (int k = 1; k < 20; ++k)
        f.SetText(SetupFieldNames[k], *SetupSlot(Launch, k));
    SetupLoading = true;
    f.SetText("Abort", Launch.Abort);
    f.SetText("Parachute", Launch.Parachute);
    f.SetChecked("Jettison", Launch.Jettison != 0);
    f.SetRowText("Mass", 0, Launch.Mass);
    // A shorter StageRows ends the loop early, and the panel rows beyond it keep their texts.
    for (int r = 1; r <= PayloadRow && r < static_cast<int>(Launch.StageRows.size()); ++r) {
        LaunchStageRow &row = Launch.StageRows[r];
        if (r <= HoverRow)
            f.SetStageChecked(r, row.Stage != 0);
        for (int k = 0; k < 29; ++k)
            if (RowHasField(r, k))
                f.SetRowText(StageFieldNames[k], r, *RowSlot(row, k));
    }
    SetupLoading = false;
    // Skips the blank entry at index 0; with one entry or none the range is empty and the target
    // list is cleared.
    f.Targets.assign(Launch.Targets.size() > 1 ? Launch.Targets.begin() + 1 : Launch.Targets.end(),
                     Launch.Targets.end());
}

} // namespace tarvo
