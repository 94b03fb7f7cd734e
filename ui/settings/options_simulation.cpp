// The Simulation tab: the three model lists, the simulation switches and the log columns, each
// written through its setter or stored as it is; the update copies them all back.
#include "common/value_helpers.h"
#include "engine/model_setters.h"
#include "engine/run_loop.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/main/services.h"
#include "ui/settings/options_rows.h"
#include "ui/settings/options_window.h"
#include "world/environment.h"

namespace tarvo {
namespace {

using A = SwitchAfter;

// Each row points at the program-wide byte it switches, so a click writes the setting directly.
// AirspaceDetection is the exception: its pointer is only read for display, and the setter does
// the storing.
const SwitchRow Switches[] = {
    {"AdaptiveStep", "Adaptive time step", "Increase the time step in deep space zones",
     &AdaptiveStep},
    {"AirspaceDetection", "Airspace detection",
     "Detect the presence of the spacecraft inside a reserved airspace", &AirspaceDetection,
     A::Airspaces},
    {"AreaDetection", "Area detection",
     "Detect the presence of the spacecraft inside the land or water boundaries of a country or "
     "a populated area",
     &AreaDetection},
    {"AsteroidAlert", "Asteroid proximity", "Detect the proximity of asteroids, comets and moons",
     &AsteroidAlert, A::RedrawAndData},
    {"AtmosphereDrag", "Atmosphere drag", "Apply the atmosphere drag force", &AtmosphereDrag},
    {"AtmosphereLift", "Atmosphere lift", "Apply the air lift force using the lift to drag ratio",
     &AtmosphereLift},
    {"BalloonTrajectory", "Balloon trajectory", "Simulate the trajectory of the balloon",
     &BalloonTrajectory, A::ResetAtStart},
    {"EmptyStages", "Empty stages", "Simulate the trajectory of the empty stages", &EmptyStages,
     A::Redraw},
    {"StationVisibility", "Ground station visibility",
     "Detect the visibility of the ground stations or targets", &StationVisibility},
    {"HiDefDetection", "High definition detection",
     "Calculate the object detection every simulation time step instead of every second",
     &HiDefDetection},
    {"IspSeaLevel", "Isp at sea level", "Reduce the thrust due to the atmospheric pressure",
     &IspSeaLevel},
    {"PlanetCollision", "Planet collision", "Detect the collision with the planets ground",
     &PlanetCollision},
    {"PlanetShadow", "Planet shadow",
     "Don't apply the solar heat if the spaceship is obscured by a planet", &PlanetShadow,
     A::EnvironmentRedrawAndData},
    {"RealTime", "Real time speed", "Run the simulation at real time speed", &RealTime, A::StopRun},
    {"SatelliteAlert", "Satellite proximity", "Detect the proximity of the satellites",
     &SatelliteAlert, A::RedrawAndData},
    {"SolarWind", "Solar wind pressure", "Apply the solar wind pressure", &SolarWind},
    {"Statistics", "Statistics",
     "Calculate statistics for the Data panel and some events detection", &Statistics},
    {"Wind", "Wind speed", "Apply the wind speed of the atmospheric model", &Wind},
    {"LaunchTrajectory", "Launch trajectory",
     "Use the attitude control algorithm in the launch trajectory", &LaunchTrajectoryOption},
    {"LandingManeuver", "Landing maneuver",
     "Use the attitude control algorithm in the landing maneuver", &LandingManeuverOption},
    {"SatelliteControl", "Satellite control",
     "Use the attitude control algorithm when the satellite is deployed", &SatelliteControlOption},
};

// The order of the items must match the numbers the setters take: "Earth-Moon" is item 2, so
// picking it calls SetGravityModel(2, true). The design text is only what the list shows until the
// first update.
const ModelRow Models[] = {
    {"Gravity", "Gravity", "Select the gravity forces that affects the spaceship",
     "Disabled|Earth|Earth-Moon|Earth-Moon-Sun|All planets", "Earth-Moon-Sun", ModelKind::Gravity},
    {"TerrainModel", "Terrain model", "Terrain model used for ground detection",
     "Spherical|Ellipsoidal|Matrix", "Spherical", ModelKind::Terrain},
    {"AtmosphericModel", "Atmospheric model",
     "Atmospheric model quality used for the atmospheric parameters", "Off|Low|Med|High", "Off",
     ModelKind::Atmosphere},
};

// The second bits do not follow the row order: LogDistance has 0x100000 but LogSpeed, after it,
// 0x80000. Each bit may appear once only, and 0x4000000 of the same word is taken by the separator
// switch of the Screen tab.
const LogRow Logs[] = {
    {"LogToFile", "Log to file",
     "Log the selected parameters of the simulation to a CSV format file", 0x1},
    {"LogDate", "Date and time", "Log the date and time [UTC]", 0x2},
    {"LogTime", "Mission time", "Log the elapsed time from the start of the mission [s]", 0x4},
    {"LogCoordinates", "Coordinates", "Log the latitude and longitude coordinates [degrees]", 0x8,
     "3D", "Log the cartesian coordinates using a XYZ vector [m]", 0x20000},
    {"LogAltitude", "Altitude", "Log the altitude relative to the sea level [m]", 0x10, "Gnd",
     "Log the altitude relative to the ground level [m]", 0x40000},
    {"LogDistance", "Distance", "Log the distance relative to the planet center [m]", 0x20, "3D",
     "Log the distance relative to the planet center using a XYZ vector [m]", 0x100000},
    {"LogSpeed", "Speed", "Log the speed relative to the nearest planet center [m/s]", 0x40, "3D",
     "Log the speed relative to the nearest planet center using a XYZ vector [m/s]", 0x80000},
    {"LogAirSpeed", "Air speed", "Log the speed relative to the atmosphere [m/s]", 0x80, "3D",
     "Log the speed relative to the atmosphere using a XYZ vector [m/s]", 0x200000},
    {"LogThrust", "Thrust", "Log the thrust of the spacecraft engine [N]", 0x100},
    {"LogAcceleration", "Acceleration",
     "Log the total acceleration (including the gravity) [m/s\u00b2]", 0x200, "3D",
     "Log the total acceleration (including the gravity) using a XYZ vector [m/s\u00b2]", 0x400000},
    {"LogInertial", "Inertial", "Log the inertial acceleration (without the gravity) [m/s\u00b2]",
     0x400, "3D",
     "Log the inertial acceleration (without the gravity) using a XYZ vector [m/s\u00b2]",
     0x1000000},
    {"LogAirDrag", "Air drag", "Log the atmosphere drag deceleration [m/s\u00b2]", 0x800, "3D",
     "Log the atmosphere drag deceleration using a XYZ vector [m/s\u00b2]", 0x2000000},
    {"LogGravity", "Gravity", "Log the gravity of the nearest planet [m/s\u00b2]", 0x1000, "3D",
     "Log the gravity of the nearest planet using a XYZ vector [m/s\u00b2]", 0x800000},
    {"LogMass", "Mass", "Log the total mass [kg]", 0x2000},
    {"LogTemperature", "Temperature", "Log the static temperature [K]", 0x4000},
    {"LogStations", "Ground stations", "Log the number of ground stations or targets available",
     0x8000},
    {"LogAirspaces", "Airspaces", "Log the number airspaces detected", 0x10000},
};

bool Stopped() {
    return RunState == RunStateStopped;
}

// Does not test the run state itself, so callers must check Stopped() first.
void RedrawAndData() {
    RedrawViews(-2);
    CallService(MainServices.RefreshDataPanel);
}

// A switch's change after it is stored (the airspace switch stores through its setter).
void AfterSwitch(const SwitchRow &row, bool on) {
    switch (row.after) {
    case A::None:
        break;
    case A::RedrawAndData:
        if (Stopped())
            RedrawAndData();
        break;
    case A::EnvironmentRedrawAndData:
        if (Stopped()) {
            // The environment comes first, so that the views and the Data panel are drawn from
            // updated values.
            UpdateEnvironment();
            RedrawAndData();
        }
        break;
    case A::Redraw:
        if (Stopped())
            RedrawViews(-2);
        break;
    case A::ResetAtStart:
        // Both conditions are needed: a stopped run that has already advanced is left as it is,
        // and the new setting is only stored.
        if (SimTime == 0 && Stopped())
            Run(5);
        break;
    case A::StopRun:
        // Ends the run by writing the state directly. Switching the option off does not touch the
        // run state, so it neither stops nor starts anything.
        if (on)
            RunState = RunStateStopped;
        break;
    case A::Airspaces:
        SetAirspaceDisplay(on, true);
        break;
    }
}

void SetModel(ModelKind model, int16_t item) {
    // A new ModelKind needs a case here and in ModelValue. Without them a click on its list would
    // do nothing and the update would select item 0, the fallback at the end of ModelValue.
    switch (model) {
    case ModelKind::Gravity:
        SetGravityModel(item, true);
        break;
    case ModelKind::Terrain:
        SetTerrainMode(item, true);
        break;
    case ModelKind::Atmosphere:
        SetAtmosphereModel(item, true, true);
        break;
    }
}

int16_t ModelValue(ModelKind model) {
    switch (model) {
    case ModelKind::Gravity:
        return GravityMode;
    case ModelKind::Terrain:
        return TerrainMode;
    case ModelKind::Atmosphere:
        return AtmosphereMode;
    }
    return 0;
}

} // namespace

// This span and the two below view static tables, so they and references to their rows stay valid
// for the whole program.
std::span<const SwitchRow> SwitchRows() {
    return Switches;
}
std::span<const ModelRow> ModelRows() {
    return Models;
}
std::span<const LogRow> LogRows() {
    return Logs;
}

void OptionsWindow::BuildSimulationTab() {
    PictureBox *page = Page("Simulation");
    Check *all = AddCheck(page, "SimulationAll", "All options",
                          "Select or unselect all the simulation options");
    // Each handler captures the pointer to its own control, which is alive whenever it can be
    // clicked.
    all->Click = [all] { SetAllSimulation(all->Checked(), true); };
    for (const ModelRow &r : Models) {
        DropList *d = AddDropList(page, r.name, r.caption, r.tip);
        d->SetList(r.items);
        d->SetText(r.design);
        d->SetLocked(true);
        // The handler is attached last, so filling the list and setting the design text cannot
        // reach SetModel and change the model in use.
        d->Click = [model = r.model](int16_t &item) { SetModel(model, item); };
    }
    for (const SwitchRow &r : Switches) {
        Check *c = AddCheck(page, r.name, r.caption, r.tip);
        // Holds a reference to the row, which is sound because Switches is static; a row copied
        // into the loop would be gone by the time of the click.
        c->Click = [c, &r] {
            const bool on = c->Checked();
            // The airspace switch is left out here, because SetAirspaceDisplay in AfterSwitch
            // stores it. For the others the value must be stored first, since the redraw,
            // environment update or reset that follows works with the new setting.
            if (r.after != A::Airspaces)
                *r.value = on ? 255 : 0;
            AfterSwitch(r, on);
        };
    }
    for (const LogRow &r : Logs) {
        if (!r.tip2) {
            Check *c = AddCheck(page, r.name, r.caption, r.tip);
            c->Click = [c, bit = r.bit] { SetFlag(LogToFile, c->Checked(), bit); };
            continue;
        }
        // The two boxes of one row write separate bits: for LogAltitude the first sets 0x10 and
        // the second 0x40000. Either can be on without the other.
        Check2 *c = AddCheck2(page, r.name, r.caption, r.tip, r.caption2, r.tip2);
        c->Click = [c, bit = r.bit] { SetFlag(LogToFile, c->Checked(), bit); };
        c->Click2 = [c, bit = r.bit2] { SetFlag(LogToFile, c->Checked2(), bit); };
    }
}

void OptionsWindow::UpdateSimulation(bool force) {
    if (SkipsUpdate(force))
        return;
    // Shows what IsAnySimulation() reports and not the last click on the box, so it can change
    // after single switches were changed. Here and below a control that is not found is skipped.
    if (Check *all = Control<Check>("Simulation", "SimulationAll"))
        all->SetChecked(IsAnySimulation());
    for (const ModelRow &r : Models)
        if (DropList *d = Control<DropList>("Simulation", r.name))
            d->SelectItem(ModelValue(r.model), true, false, false);
    for (const SwitchRow &r : Switches)
        if (Check *c = Control<Check>("Simulation", r.name))
            c->SetChecked(*r.value != 0);
    for (const LogRow &r : Logs) {
        Check *c = Control<Check>("Simulation", r.name);
        if (!c)
            continue;
        c->SetChecked((LogToFile & r.bit) != 0);
        // A row without tip2 was built as a plain Check, so the cast gives null and the second bit
        // is left alone. The test follows the control that was really built and not the table.
        if (auto *c2 = dynamic_cast<Check2 *>(c))
            c2->SetChecked2((LogToFile & r.bit2) != 0);
    }
}

} // namespace tarvo
