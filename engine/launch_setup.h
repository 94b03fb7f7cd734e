// The launch setup: a copy, as texts, of every field of the Setup and Stages panels, taken at
// every reset. The stage build and the limit reader parse this copy, never the panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One row of the Setup target list: its text and its list item data.
struct LaunchTarget {
    std::string Text;
    int32_t Data = 0;
};

// One row of the Stages panel. Stage is 1 when the row's box is checked (always 0 for the
// payload row 7, which has no Dry, Thrust, Delay or Fuel texts).
struct LaunchStageRow {
    int32_t Stage = 0;
    std::string Mass, Dry, Thrust, Delay, Fuel, Area, Length, Control, ControlP, ControlI, ControlD,
        LiftToDrag, DragCf, InertiaX, InertiaY, InertiaZ, CenterX, CenterY, CenterZ, Battery, Imax,
        Vmax, Power, Tmin, Tmax, Emissivity, IspS, IspV, Model;
};

// Row numbers of LaunchSetup::StageRows: 1..5 the stages, then the hover and the payload.
inline constexpr int HoverRow = 6;
inline constexpr int PayloadRow = 7;

struct LaunchSetup {
    std::string Preset, TimeStep, Date, Time, Location, Lat, Lon, Alt, Speed, Angle, Heading,
        StartAngle, EndAngle, StartAlt, EndAlt, ThrustLimit, LiftLimit, Brake, EarthPark, MoonPark;
    std::string Abort;
    std::string Mass; // total mass (Stages Mass item 0)
    std::string Parachute;
    int32_t Jettison = 0; // -1 checked, 0 not
    // Index 0 unused; 1..n the target list rows in order.
    std::vector<LaunchTarget> Targets = std::vector<LaunchTarget>(1);
    // Indices 1..7 (index 0 unused).
    std::vector<LaunchStageRow> StageRows = std::vector<LaunchStageRow>(8);
};

extern LaunchSetup Launch;

// Panels (the mission fields, engine/launch_fields.h) -> Launch. First step of every reset.
void StoreSetup();
// Only the limit texts and every row's control texts -> Launch (the limit reader's first step).
void StoreSetupLimits();
// Launch -> panels, with SetupLoading set while the Stages fields are filled.
void RestoreSetup();

} // namespace tarvo
