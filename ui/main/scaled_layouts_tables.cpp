/*
 * Holds the places and sizes of the tool windows' controls as constant data, with no code that
 * runs. The tables are built from the bottom up: Row, Column and IndexedRows entries refer to
 * arrays of Ctl, Group entries gather these with arrays of Rect, and the spans at the end hand the
 * groups out. A span takes its length from its array, so an added entry needs no count changed,
 * but an array must be declared before the table that refers to it. In a column the place follows
 * from the index, so inserting an entry moves those after it down by 20 units.
 */
#include "ui/main/scaled_layouts_tables.h"

namespace tarvo::layout_tables {
namespace {

// --- Setup (523 or 193 x 143) ---------------------------------------------------------------

constexpr Ctl setupRow5[] = {
    {"Preset", 5, 115},       {"SelPreset", 121, 15},    {"ShowCalc", 141, 15},
    {"ShowStages", 158, 15},  {"ShowOverview", 175, 15}, {"TimeStep", 200, 78},
    {"ShowTargets", 280, 15}, {"LblTargets", 305, 140},  {"MoveUp", 452, 15},
    {"MoveDown", 469, 15},    {"DelTarget", 486, 15},    {"AddTarget", 503, 15},
};
constexpr Ctl setupRow25[] = {
    {"Date", 5, 94},      {"SelDate", 100, 15},   {"Time", 120, 54},
    {"SelTime", 175, 15}, {"EarthPark", 200, 95},
};
constexpr Ctl setupRow45[] = {
    {"Location", 5, 69}, {"SelLocation", 75, 15}, {"Lat", 100, 90}, {"MoonPark", 200, 95}};
// The narrow window, 193 wide, ends in the gap from 190 to 200 that runs through these rows.
// ShowOverview, SelTime and Lat end at 190, while TimeStep, EarthPark and MoonPark start at 200. A
// control needed in the narrow form must end by 190.
constexpr Row setupRows[] = {{5, 15, setupRow5}, {25, 15, setupRow25}, {45, 15, setupRow45}};
constexpr Ctl setupCol1[] = {{"Heading"}, {"Angle"}, {"StartAngle"}, {"EndAngle"}};
constexpr Ctl setupCol2[] = {{"Lon"}, {"Alt"}, {"StartAlt"}, {"EndAlt"}};
constexpr Ctl setupCol3[] = {{"ThrustLimit"}, {"LiftLimit"}, {"Speed"}, {"Brake"}};
// The four entries of a column stand at 65, 85, 105 and 125, which continues the pitch of the rows
// at 5, 25 and 45. The last ends at 140, so a fifth, at 145, would start below the window's height
// of 143.
constexpr Column setupColumns[] = {
    {5, 65, 85, setupCol1}, {100, 65, 90, setupCol2}, {200, 65, 95, setupCol3}};
// The rectangles overlap: both end at 520 and 140, but Targets starts 20 lower. That leaves the
// strip at 5 free for LblTargets and the controls to its right in the first row.
constexpr Rect setupRects[] = {{"Overview", 300, 5, 220, 135}, {"Targets", 300, 25, 220, 115}};
constexpr Group setup[] = {{"", setupRects, setupRows, setupColumns}};

// --- Stages (523 or 333 x 20 (n + 3) + 3) ---------------------------------------------------

constexpr Ctl stagesHeading[] = {
    {"LblDry", 115, 40},   {"LblThrust", 160, 45}, {"LblDelay", 210, 30},   {"LblType", 245, 34},
    {"DelStage", 281, 15}, {"AddStage", 298, 15},  {"ShowEditor", 315, 15},
};
// The parameter column: the sets of rows 1 to 7 share one rectangle.
constexpr Ctl stagesParams5[] = {{"Area", 345, 85, 0, 1, 7}, {"Battery", 440, 80, 0, 1, 7}};
constexpr Ctl stagesParams25[] = {{"Length", 345, 85, 0, 1, 7}, {"Imax", 440, 80, 0, 1, 7}};
constexpr Ctl stagesParams45[] = {{"Control", 345, 85, 0, 1, 7}, {"Vmax", 440, 80, 0, 1, 7}};
// The first three entries split the 85 units that Area fills in one piece: 345 to 386, 388 to 408
// and 410 to 430, with gaps of 2. The rows at 125 and 145 use the same split, so change the three
// together to keep the columns aligned.
constexpr Ctl stagesParams65[] = {{"ControlP", 345, 41, 0, 1, 7},
                                  {"ControlI", 388, 20, 0, 1, 7},
                                  {"ControlD", 410, 20, 0, 1, 7},
                                  {"Power", 440, 80, 0, 1, 7}};
constexpr Ctl stagesParams85[] = {
    {"LiftToDrag", 345, 85, 0, 1, 7}, {"Tmin", 440, 43, 0, 1, 7}, {"Tmax", 485, 35, 0, 1, 7}};
// SelDragCf has no element range, so a single control stands beside the seven DragCf elements.
// DragCf is cut to 69 units and ends at 414 to make room for it at 415. SelModel in the row at 145
// follows the same pattern.
constexpr Ctl stagesParams105[] = {
    {"DragCf", 345, 69, 0, 1, 7}, {"SelDragCf", 415, 15}, {"Emissivity", 440, 80, 0, 1, 7}};
constexpr Ctl stagesParams125[] = {{"InertiaX", 345, 41, 0, 1, 7},
                                   {"InertiaY", 388, 20, 0, 1, 7},
                                   {"InertiaZ", 410, 20, 0, 1, 7},
                                   {"IspS", 440, 48, 0, 1, 7},
                                   {"IspV", 490, 30, 0, 1, 7}};
constexpr Ctl stagesParams145[] = {{"CenterX", 345, 41, 0, 1, 7},
                                   {"CenterY", 388, 20, 0, 1, 7},
                                   {"CenterZ", 410, 20, 0, 1, 7},
                                   {"Model", 440, 64, 0, 1, 7},
                                   {"SelModel", 505, 15}};
// Two rows have the top 5. The headings end at 330 and the first parameter row starts at 345, so
// they share the line without touching.
constexpr Row stagesRows[] = {
    {5, 15, stagesHeading},     {5, 15, stagesParams5},     {25, 15, stagesParams25},
    {45, 15, stagesParams45},   {65, 15, stagesParams65},   {85, 15, stagesParams85},
    {105, 15, stagesParams105}, {125, 15, stagesParams125}, {145, 15, stagesParams145},
};
// Sep starts at 338, beyond the narrow width of 333, so both the separator and the parameter
// column fall outside the narrow window.
constexpr Rect stagesRects[] = {{"Sep", 338, 2, 3, 160}};
constexpr Group stages[] = {{"", stagesRects, stagesRows}};
// Dry, Thrust and Delay repeat the lefts and widths of LblDry, LblThrust and LblDelay in
// stagesHeading, so a change to one array must be made in the other. The space from 65 to 115
// stays empty in this table.
constexpr Ctl stageRow[] = {
    {"Stage", 5, 60, 0, 1, 6},   {"Dry", 115, 40, 0, 1, 6},  {"Thrust", 160, 45, 0, 1, 6},
    {"Delay", 210, 30, 0, 1, 6}, {"Fuel", 245, 69, 0, 1, 6}, {"SelFuel", 315, 15, 0, 1, 6},
};
// Jettison ends at 255 + 60 = 315, exactly where ShowParameters starts, so it can't be widened
// without covering that control. ShowParameters stands under ShowEditor and SelFuel, from 315 to
// 330.
constexpr Ctl stagesBottom[] = {
    {"CalcStages", 5, 15}, {"Parachute", 115, 85},      {"Abort", 205, 45},
    {"Jettison", 255, 60}, {"ShowParameters", 315, 15},
};

// --- Preset (903 x 423) ---------------------------------------------------------------------

constexpr Ctl presetStageTable[] = {
    {"StgActive", 225, 15, 0, 1, 6}, // rows 1 to 6 only
    {"pStg", 243, 45},
    {"StgMass", 285, 40},
    {"StgWetMass", 327, 40},
    {"StgDryMass", 369, 40},
    {"StgDiameter", 411, 40},
    {"StgLength", 453, 40},
    {"StgLiftToDrag", 495, 40},
    {"StgDragCoeff", 537, 69},
    {"pDragCoeff", 607, 15},
    {"StgInertiaX", 627, 28},
    {"StgInertiaY", 657, 28},
    {"StgInertiaZ", 687, 28},
    {"StgCenterX", 721, 28},
    {"StgCenterY", 751, 28},
    {"StgCenterZ", 781, 28},
    {"StgModel", 815, 64},
    {"cModel", 880, 15},
};
// These go into the table with top 199 and step 16. Element 1 stands at 199 + 16 = 215, where the
// headings of the row at 200 end, and element 7 at 311, ending at 326 above the row at 335. The
// table's top is that of an element 0 that doesn't exist, so it is one step above the first row
// seen.
constexpr Ctl presetSubsystemTable[] = {
    {"StgThrust", 228, 40},   {"StgPropellant", 270, 64}, {"StgFuel", 335, 15},
    {"StgForce", 368, 30},    {"StgP", 400, 20},          {"StgI", 422, 20},
    {"StgD", 444, 20},        {"StgEmmisivity", 490, 35}, {"StgMinTemp", 527, 30},
    {"StgMaxTemp", 559, 30},  {"StgBattery", 612, 46},    {"StgImax", 660, 30},
    {"StgVmax", 692, 30},     {"StgPower", 724, 40},      {"StgDelay", 786, 30},
    {"StgJettison", 831, 15}, {"StgAbort", 863, 15},
};
// The element range of each column is its own (StgActive 1..6); the table's range is 1..7.
constexpr IndexedRows presetTables[] = {
    {24, 16, 1, 7, presetStageTable},
    {199, 16, 1, 7, presetSubsystemTable},
};
// pBasicDesign has its own height of 13 in place of the row's 15, so it ends at 23, two units
// above the headings at 25. Those end at 40, which is where element 1 of presetStageTable stands
// (24 + 16).
constexpr Ctl presetRow10[] = {{"pBasicDesign", 245, 374, 13},
                               {"pStageMomentOfInertia", 627, 95},
                               {"pStageCenterOfMass", 726, 80}};
constexpr Ctl presetRow25[] = {
    {"pStageMass", 285, 29},      {"pStageWetMass", 315, 49}, {"pStageDryMass", 365, 49},
    {"pStageDiameter", 415, 49},  {"pStageLength", 465, 36},  {"pStageLiftToDrag", 505, 20},
    {"pStageDragCoeff", 538, 80}, {"pStageMoIX", 637, 15},    {"pStageMoIY", 667, 15},
    {"pStageMoIZ", 697, 15},      {"pStageCMX", 731, 15},     {"pStageCMY", 761, 15},
    {"pStageCMZ", 791, 15},       {"pStageModel", 820, 55},
};
// TotalMass, TotalDiameter and TotalLength repeat the lefts and widths of StgMass, StgDiameter and
// StgLength, so they stand under those columns. The top of 156 clears the seventh stage row, which
// stands at 24 + 7 * 16 = 136 and ends at 151.
constexpr Ctl presetRow156[] = {{"pTotalMass", 243, 50},
                                {"TotalMass", 285, 40},
                                {"TotalDiameter", 411, 40},
                                {"TotalLength", 453, 40}};
// Each entry fits a section bounded by Sep4 to Sep7 at 355, 480, 605 and 775; pPowerSubsystem, for
// instance, runs from 610 to 766. The row's height of 13 ends it at 198, before the headings at
// 200.
constexpr Ctl presetRow185[] = {
    {"pThrustSubsystem", 230, 118},   {"pAttitudeSubsystem", 360, 113},
    {"pThermalSubsystem", 485, 113},  {"pPowerSubsystem", 610, 156},
    {"pJettisonSubsystem", 780, 112},
};
constexpr Ctl presetRow200[] = {
    {"pStageThrust", 230, 37},     {"pStagePropellant", 275, 51},  {"pStageForce", 370, 28},
    {"pStageP", 407, 10},          {"pStageI", 430, 10},           {"lStageD", 451, 10},
    {"pStageEmissivity", 490, 49}, {"pStageTemperature", 546, 33}, {"pStageBattery", 612, 49},
    {"pStageImax", 660, 25},       {"pStageVmax", 692, 25},        {"pStagePower", 725, 39},
    {"pStageDelay", 786, 33},      {"pStageJettison", 820, 41},    {"pStageAbort", 863, 30},
};
// These end at 210, left of Sep2 at 215, while the subsystem table starts at 228. The row can
// therefore overlap the height of that table's first row, 215 to 230, without meeting it.
constexpr Ctl presetRow220[] = {{"cLoad", 5, 65}, {"cSave", 75, 65}, {"cApply", 145, 65}};
// The three take the row's height of 80 and so end at 415, level with the separators between them
// (180 + 235).
constexpr Ctl presetRow335[] = {
    {"Waypoints", 370, 99}, {"ThermalNodes", 490, 105}, {"Charges", 615, 150}};
constexpr Row presetRows[] = {
    {10, 15, presetRow10},   {25, 15, presetRow25},   {156, 15, presetRow156},
    {185, 13, presetRow185}, {200, 15, presetRow200}, {220, 17, presetRow220},
    {335, 80, presetRow335},
};
constexpr Rect presetRects[] = {
    {"pPresetName", 9, 11, 49, 15},
    {"PresetName", 55, 11, 141, 15},
    {"PresetOverview", 9, 35, 203, 175},
    {"Sep1", 5, 245, 206, 3},
    {"pCommunicationsSubsystem", 5, 255, 164, 15},
    {"GroundStations", 5, 275, 200, 140},
    {"Sep2", 215, 5, 3, 410},
    {"Sep3", 225, 175, 661, 3},
    {"Sep4", 355, 180, 3, 235},
    {"Sep5", 480, 180, 3, 235},
    {"Sep6", 605, 180, 3, 235},
    {"Sep7", 775, 180, 3, 235},
};
// The empty braces hold the place of the columns, which this window doesn't use. Members are
// initialised by position, so without them presetTables would land on the columns member and fail
// to compile.
constexpr Group preset[] = {{"", presetRects, presetRows, {}, presetTables}};

// --- Options (343 x 518): the page buttons, the five pages and their controls ----------------

constexpr Ctl optionsButtons[] = {
    {"BtnTools", 5, 55},    {"BtnSimulation", 65, 75}, {"BtnEvents", 145, 60},
    {"BtnScreen", 210, 60}, {"BtnOptions", 275, 60},
};
constexpr Row optionsRows[] = {{5, 17, optionsButtons}};
// The five pages share one rectangle and cover one another. They start at 25, below the buttons
// that end at 22, and end at 518, the window's height. The names must agree with the container
// names in the options groups, which hold the contents of the pages.
constexpr Rect optionsRects[] = {
    {"TabTools", 0, 25, 343, 493},   {"TabSimulation", 0, 25, 343, 493},
    {"TabEvents", 0, 25, 343, 493},  {"TabScreen", 0, 25, 343, 493},
    {"TabOptions", 0, 25, 343, 493},
};

// From here on the positions are relative to the page, not to the window: BarTools, with top 5,
// lies at 25 + 5 = 30 in the window.
constexpr Rect toolsRects[] = {{"BarTools", 150, 5, 3, 475}, {"ToolsAll", 5, 5, 135, 15}};
// The column for these has width 0, so there is no width to fall back on and an entry here must
// give its own. The 23 entries run from 25 to 465, and the last ends at 480, level with the end of
// BarTools.
constexpr Ctl toolsLeft[] = {
    {"Airways", 0, 125},       {"Altimeter", 0, 125},  {"Asteroids", 0, 125},
    {"Atmosphere", 0, 125},    {"Axes", 0, 70},        {"Boundaries", 0, 95},
    {"Comets", 0, 125},        {"Compass", 0, 125},    {"GravityField", 0, 100},
    {"Grid", 0, 70},           {"Launch", 0, 100},     {"Locations", 0, 125},
    {"MagneticField", 0, 100}, {"Moons", 0, 125},      {"Path", 0, 125},
    {"Planets", 0, 125},       {"Report", 0, 80},      {"Satellites", 0, 125},
    {"StageInfo", 0, 95},      {"Stars", 0, 125},      {"Stations", 0, 125},
    {"Terrain", 0, 85},        {"Trajectory", 0, 125},
};
constexpr Ctl toolsRanges[] = {
    {"Altitude", 0, 85},         {"Ionosphere", 0, 170},   {"Apsis", 0, 170},
    {"BrakingDistance", 0, 150}, {"OrbitalPlane", 0, 120}, {"ObjectsOrbits", 0, 125},
    {"PlanetsOrbits", 0, 125},
};
constexpr Ctl toolsVectors[] = {
    {"AirDragLift", 0, 135}, {"AltitudeReference", 0, 170}, {"GroundProjection", 0, 150},
    {"GroundSpeed", 0, 130}, {"MagneticVector", 0, 160},    {"NetGravity", 0, 145},
    {"Speed", 0, 90},        {"VerticalSpeed", 0, 125},
};
constexpr Ctl toolsSensors[] = {
    {"Crosshair", 0, 105}, {"Deviation", 0, 105}, {"FOV", 0, 160},
    {"Labels", 0, 160},    {"Trace", 0, 85},
};
constexpr Ctl toolsHeadRanges[] = {{"Ranges"}};
constexpr Ctl toolsHeadVectors[] = {{"Vectors"}};
constexpr Ctl toolsHeadSensors[] = {{"Sensors"}};
// The right side stacks three headings, each with its list 20 lower and 10 further in. The tops
// are fixed numbers and don't follow the length of the lists. An eighth entry in toolsRanges would
// stand at 165 and run into the Vectors heading at 175, so the blocks below must be moved when a
// list grows.
constexpr Column toolsColumns[] = {
    {15, 25, 0, toolsLeft},      {160, 5, 85, toolsHeadRanges},
    {170, 25, 0, toolsRanges},   {160, 175, 85, toolsHeadVectors},
    {170, 195, 0, toolsVectors}, {160, 365, 85, toolsHeadSensors},
    {170, 385, 0, toolsSensors},
};

constexpr Rect simulationRects[] = {
    {"BarSimulation", 175, 5, 3, 435},
    {"SimulationAll", 5, 5, 110, 15},
    {"LogToFile", 185, 85, 100, 15},
};
constexpr Ctl simulationLeft[] = {
    {"Gravity", 0, 150},           {"TerrainModel", 0, 150},      {"AtmosphericModel", 0, 150},
    {"AdaptiveStep", 0, 145},      {"AirspaceDetection", 0, 145}, {"AreaDetection", 0, 130},
    {"AsteroidAlert", 0, 145},     {"AtmosphereDrag", 0, 140},    {"AtmosphereLift", 0, 130},
    {"BalloonTrajectory", 0, 140}, {"EmptyStages", 0, 125},       {"StationVisibility", 0, 150},
    {"HiDefDetection", 0, 150},    {"IspSeaLevel", 0, 130},       {"PlanetCollision", 0, 125},
    {"PlanetShadow", 0, 125},      {"RealTime", 0, 130},          {"SatelliteAlert", 0, 140},
    {"SolarWind", 0, 150},         {"Statistics", 0, 100},        {"Wind", 0, 110},
};
constexpr Ctl simulationModes[] = {
    {"LaunchTrajectory", 0, 140}, {"LandingManeuver", 0, 140}, {"SatelliteControl", 0, 130}};
constexpr Ctl simulationLog[] = {
    {"LogDate", 0, 120},      {"LogTime", 0, 110},        {"LogCoordinates", 0, 135},
    {"LogAltitude", 0, 135},  {"LogDistance", 0, 135},    {"LogSpeed", 0, 135},
    {"LogAirSpeed", 0, 135},  {"LogThrust", 0, 80},       {"LogAcceleration", 0, 135},
    {"LogInertial", 0, 135},  {"LogAirDrag", 0, 135},     {"LogGravity", 0, 135},
    {"LogMass", 0, 70},       {"LogTemperature", 0, 115}, {"LogStations", 0, 130},
    {"LogAirspaces", 0, 130},
};
// LogToFile, a Rect at 85, lies between the last two columns. The three modes end at 70 and the
// log entries start at 105, ten units further in than LogToFile. A fourth mode would stand at 75
// and overlap LogToFile.
constexpr Column simulationColumns[] = {
    {15, 25, 0, simulationLeft}, {195, 15, 0, simulationModes}, {195, 105, 0, simulationLog}};

// The two labels end where the columns below them end: 70 + 100 = 170 matches 5 + 165, and 240 +
// 100 = 340 matches 190 + 150. At 2 + 15 = 17 they clear the first entries at 20.
constexpr Rect eventsRects[] = {
    {"BarEvents", 180, 5, 3, 480},
    {"LabelEvents1", 70, 2, 100, 15},
    {"LabelEvents2", 240, 2, 100, 15},
};
constexpr Ctl eventsAll[] = {{"EventsAll"}};
constexpr Ctl eventsFlight[] = {
    {"LiftOff"},           {"StageEnginesOn"},  {"StageEnginesOff"},
    {"HoverEnginesOn"},    {"HoverEnginesOff"}, {"LastStageEnginesOff"},
    {"SatelliteDeployed"}, {"MoonTransfer"},    {"StageAbort"},
};
constexpr Ctl eventsSpeeds[] = {
    {"EarthSoundSpeed"}, {"EarthOrbitalSpeed"}, {"EarthEscapeSpeed"}, {"MoonOrbitalSpeed"},
    {"MoonEscapeSpeed"}, {"MarsOrbitalSpeed"},  {"MarsEscapeSpeed"},
};
constexpr Ctl eventsStations[] = {
    {"StationAvailable"}, {"StationUnAvailable"}, {"EnterAirspace"},
    {"ExitAirspace"},     {"LinkError"},
};
constexpr Ctl eventsApsides[] = {{"Apogee"},     {"Perigee"},  {"Aposelene"},
                                 {"Periselene"}, {"Apoapsis"}, {"Periapsis"}};
constexpr Ctl eventsLayers[] = {
    {"ExitAtmosphere"}, {"EnterAtmosphere"}, {"ExitIonosphere"}, {"EnterIonosphere"}};
constexpr Ctl eventsDistances[] = {
    {"EquidistantPoint"}, {"L1LagrangePoint"}, {"MoonDistance"},  {"PlanetDistance"},
    {"PlanetApproach"},   {"PlanetProximity"}, {"PlanetFaraway"}, {"BrakingAltitude"},
};
constexpr Ctl eventsObjects[] = {
    {"SatelliteProximity"}, {"SatelliteFaraway"}, {"AsteroidProximity"}, {"AsteroidFaraway"}};
// Within each side, a block's top is the previous top plus 20 for each entry plus 10. The nine
// flight events from 50 give 50 + 180 + 10 = 240 for the speeds, and the seven speeds give 390 for
// the stations. Adding an event means moving the blocks below it by 20. Both sides end at 485,
// level with BarEvents.
constexpr Column eventsColumns[] = {
    {5, 20, 165, eventsAll},          {5, 50, 165, eventsFlight},     {5, 240, 165, eventsSpeeds},
    {5, 390, 165, eventsStations},    {190, 20, 150, eventsApsides},  {190, 150, 150, eventsLayers},
    {190, 240, 150, eventsDistances}, {190, 410, 150, eventsObjects},
};

// ShowColor and VideoSettings stand beside the ColorTheme and VideoFPS entries of the left column,
// one unit higher than them. VideoFPS has index 7 and so stands at 5 + 7 * 20 = 145, which gives
// VideoSettings its 144. If entries before VideoFPS are added or removed, this top must be changed
// by hand.
constexpr Rect screenRects[] = {
    {"BarScreen", 170, 5, 3, 435},
    {"ShowColor", 5, 4, 17, 16},
    {"VideoSettings", 5, 144, 17, 16},
};
// A left other than 0 is a place on the page, not an offset from the column. ColorTheme and
// VideoFPS at 26 end at 160, the same right edge as the full entries from 5 with width 155, and
// leave 5 to 22 for the two small rectangles.
constexpr Ctl screenLeft[] = {
    {"ColorTheme", 26, 134},    {"PanelsStyle", 0, 155},  {"SnapPanels", 0, 155},
    {"MainBorder", 0, 150},     {"UseOpenGL", 0, 110},    {"VerticalSync", 0, 115},
    {"Antialiasing", 0, 155},   {"VideoFPS", 26, 134},    {"VideoMode", 0, 155},
    {"CaptureMouse", 0, 125},   {"TileTextures", 0, 155}, {"EarthTexture", 0, 155},
    {"PlanetTextures", 0, 150}, {"TextTextures", 0, 140}, {"SmoothLines", 0, 115},
    {"HiddenPoints", 0, 120},   {"HiddenLines", 0, 115},  {"PathPoints", 0, 145},
    {"TimePoints", 0, 110},     {"InfoLabel", 0, 140},    {"ShowErrors", 0, 135},
    {"HideCursor", 0, 155},
};
constexpr Ctl screenRight[] = {
    {"ViewerMode"},
    {"MainPlane"},
    {"Units"},
    {"Coordinates"},
    {"AbsoulteTemp"},
    {"RelativeSpeed", 0, 130},
    {"RelativeTime", 0, 115},
    {"GeoidAltitude", 0, 120},
    {"MagneticMoment", 0, 145},
    {"AtmPressure", 0, 145},
    {"LogSeparator"},
    {"CameraMove"},
    {"CameraRotate"},
    {"CameraZoom"},
    {"ToolTipDelay"},
    {"SunShadow"},
    {"ShipScale"},
    {"ShowIcons"},
};
// The left column has width 0 because its entries give their own, while the right one supplies 160
// to those that give none. The 22 entries on the left end at 440, level with BarScreen.
constexpr Column screenColumns[] = {{5, 5, 0, screenLeft}, {180, 5, 160, screenRight}};

constexpr Rect optionsPageRects[] = {{"BarOptions", 170, 5, 3, 475}};
constexpr Ctl optionsLeft[] = {
    {"SnapTime"},
    {"PathTime"},
    {"GraphTime"},
    {"TerrainQuality"},
    {"TerrainScale"},
    {"GridStep"},
    {"Layer"},
    {"LayerTemp"},
    {"LayerHumidity", 0, 130},
    {"LayerClouds", 0, 145},
    {"LayerWind", 0, 145},
    {"LayerWindVector"},
    {"AirspaceZone"},
    {"AirspaceGroup"},
    {"Airspaces"},
    {"Airports"},
    {"LowerAirways"},
    {"RNAVRoutes"},
    {"Seaports"},
    {"LandLimits", 0, 135},
    {"SeaLimits", 0, 140},
    {"PopulatedAreas", 0, 135},
    {"Cities"},
    {"Places"},
};
constexpr Ctl optionsRight[] = {
    {"Station"},
    {"StationAngle"},
    {"Sensor"},
    {"Lens"},
    {"Satellite"},
    {"SatelliteDist"},
    {"Asteroid"},
    {"AsteroidDist"},
    {"AsteroidDensity"},
    {"ObjectVisibility"},
    {"StarDensity"},
    {"GravityDisk", 0, 140},
    {"GravityZone", 0, 145},
    {"GravityGrid", 0, 140},
    {"GravityVector", 0, 145},
    {"MagneticLines", 0, 150},
    {"MagneticPlanes"},
    {"MagneticVectors"},
    {"FieldDistance"},
    {"FieldDensity"},
    {"FieldScale"},
    {"LabelsDensity"},
    {"LinesDefinition"},
    {"AirwaysAltitude"},
};
// Both lists have 24 entries, the last at 5 + 23 * 20 = 465 and ending at 480. The page is 493
// high, so a 25th entry, at 485, would be cut off at the bottom.
constexpr Column optionsPageColumns[] = {{5, 5, 155, optionsLeft}, {180, 5, 160, optionsRight}};

constexpr Group options[] = {
    {"", optionsRects, optionsRows},
    {"TabTools", toolsRects, {}, toolsColumns},
    {"TabSimulation", simulationRects, {}, simulationColumns},
    {"TabEvents", eventsRects, {}, eventsColumns},
    {"TabScreen", screenRects, {}, screenColumns},
    {"TabOptions", optionsPageRects, {}, optionsPageColumns},
};

// --- Editor (443 x 263) ---------------------------------------------------------------------

constexpr Ctl editorComponents[] = {
    {"Active", 5, 16, 0, 1, 6}, {"Mix", 22, 35, 0, 1, 6}, {"Component", 60, 150, 0, 1, 6}};
// The negative top puts element 1 at -15 + 20 = 5. Element 6 stands at 105 and ends at 120, just
// above List at 125.
constexpr IndexedRows editorTables[] = {{-15, 20, 1, 6, editorComponents}};
// ShowBurn, CalcGraph and CalcMix are 16 high and start one unit above the 15 high rectangle to
// their left: ShowBurn at 138 beside Curve at 139, the other two at 24 beside Definition at 25.
constexpr Rect editorRects[] = {
    {"List", 5, 125, 205, 135},     {"Fuel", 215, 2, 130, 133},   {"Curve", 215, 139, 110, 15},
    {"ShowBurn", 327, 138, 17, 16}, {"Pic", 215, 159, 130, 100},  {"Definition", 350, 25, 52, 15},
    {"CalcGraph", 404, 24, 17, 16}, {"CalcMix", 423, 24, 17, 16},
};
constexpr Ctl editorRow4[] = {{"DelProp", 350, 18}, {"AddProp", 370, 18}, {"CalcProp", 390, 50}};
constexpr Row editorRows[] = {{4, 17, editorRow4}};
constexpr Ctl editorValues[] = {
    {"Chamber"}, {"Nozzle"},     {"Ratio"},  {"Temp"},  {"Density"}, {"Cost"},
    {"Class"},   {"Hypergolic"}, {"Volume"}, {"IspSL"}, {"IspV"},
};
// The eleven values end at 45 + 10 * 20 + 15 = 260 in a window 263 high, so there is no room for a
// twelfth.
constexpr Column editorColumns[] = {{350, 45, 90, editorValues}};
constexpr Group editor[] = {{"", editorRects, editorRows, editorColumns, editorTables}};

// --- Burn (653 or 493 x 283) ----------------------------------------------------------------

constexpr Ctl burnRow5[] = {
    {"File", 5, 102}, {"Mol", 155, 105}, {"Chamber", 270, 90}, {"Class", 370, 120}};
// Kmix with K2ph, and NSeg with Exposed, divide the width that Mol and Class take whole in the row
// above. They keep the same outer edges, 155 to 260 and 370 to 490.
constexpr Ctl burnRow25[] = {{"Propellant", 5, 140}, {"Kmix", 155, 63}, {"K2ph", 220, 40},
                             {"Length", 270, 90},    {"NSeg", 370, 15}, {"Exposed", 390, 100}};
constexpr Ctl burnRow45[] = {{"BurnRate", 5, 98},
                             {"BurnExp", 105, 40},
                             {"Density", 155, 105},
                             {"Diameter", 270, 90},
                             {"CoreLength", 370, 120}};
constexpr Ctl burnRow65[] = {
    {"Burst", 5, 140}, {"Temp", 155, 105}, {"NozzleThroat", 270, 90}, {"CoreDiameter", 370, 120}};
constexpr Ctl burnRow85[] = {{"Pressure", 5, 140},
                             {"Efficiency", 155, 105},
                             {"NozzleExit", 270, 90},
                             {"NFin", 370, 15},
                             {"FinDepth", 390, 100}};
constexpr Ctl burnRow105[] = {{"EndPressure", 5, 140},
                              {"DryMass", 155, 105},
                              {"Thickness", 270, 90},
                              {"FinWidth", 370, 100},
                              {"ShowLog", 475, 15}};
constexpr Row burnRows[] = {{5, 15, burnRow5},   {25, 15, burnRow25}, {45, 15, burnRow45},
                            {65, 15, burnRow65}, {85, 15, burnRow85}, {105, 15, burnRow105}};
// CalcNozzle and CalcCurve use the gap that the first row leaves between File, ending at 107, and
// Mol at 155. Txt starts at 500, beyond the narrow width of 493, so it belongs to the wide window;
// the other rectangles end by 490.
constexpr Rect burnRects[] = {
    {"CalcNozzle", 109, 4, 17, 16}, {"CalcCurve", 128, 4, 17, 16}, {"Sep", 5, 125, 485, 3},
    {"Pic", 5, 130, 320, 150},      {"PicH", 335, 135, 85, 85},    {"PicV", 425, 135, 60, 85},
    {"PicD", 335, 222, 155, 58},    {"Txt", 500, 1, 150, 280},
};
// The place is relative to Pic, which itself stands at 5, 130, so iWarning lies at 10, 135 in the
// window.
constexpr Rect burnPicRects[] = {{"iWarning", 5, 5, 16, 16}};
constexpr Group burn[] = {{"", burnRects, burnRows}, {"Pic", burnPicRects}};

// --- Link (383 x 263) -----------------------------------------------------------------------

constexpr Ctl linkRow5[] = {
    {"Mode", 5, 69}, {"StartLink", 76, 15}, {"StopLink", 93, 15}, {"ClearLog", 110, 15}};
constexpr Ctl linkRow245[] = {
    {"PrevPoint", 5, 14},   {"Num", 20, 19},          {"NextPoint", 40, 14},
    {"PosX", 65, 82},       {"PosY", 157, 82},        {"AddPoint", 246, 15},
    {"DelPoint", 263, 15},  {"ShowControl", 280, 15}, {"ShowCamera", 297, 15},
    {"ShowModel", 314, 15}, {"ShowMap", 331, 15},     {"ShowGraph", 348, 15},
    {"ShowCmd", 365, 15},
};
constexpr Row linkRows[] = {{5, 15, linkRow5}, {245, 15, linkRow245}};
constexpr Ctl linkPorts[] = {{"LinkPort", 5, 120, 0, 0, 2}};
// The elements count from 0 here, so the top is that of the first row itself, unlike in the preset
// and editor tables. The ports stand at 25, 45 and 65, and the last ends at 80, above the settings
// column at 85.
constexpr IndexedRows linkTables[] = {{25, 20, 0, 2, linkPorts}};
// The settings of the three ports share one rectangle each.
constexpr Ctl linkSettings[] = {
    {"Speed", 0, 0, 0, 0, 2}, {"Settings", 0, 0, 0, 0, 2}, {"TimeOut", 0, 0, 0, 0, 2},
    {"User", 0, 0, 0, 0, 2},  {"Pass", 0, 0, 0, 0, 2},     {"IP", 0, 0, 0, 0, 2},
    {"Port", 0, 0, 0, 0, 2},  {"Ping", 0, 0, 0, 0, 2},
};
// The settings give zeros for left, width and height just to reach the element range that follows
// them, so they take 5 and 120 from this column. The eight entries run from 85 to 225 and end at
// 240, before the row at 245.
constexpr Column linkColumns[] = {{5, 85, 120, linkSettings}};
constexpr Rect linkRects[] = {{"Txt", 130, 1, 253, 200}, {"Cmd", 130, 205, 253, 35}};
constexpr Group link[] = {{"", linkRects, linkRows, linkColumns, linkTables}};

// --- Axes (143 x 263): the Rover and UAV sets lie one over the other --------------------------

constexpr Ctl axesRow45[] = {
    {"RSteering", 5, 110}, {"RSteeringR", 123, 18}, {"URoll", 5, 110}, {"URollR", 123, 18}};
constexpr Ctl axesRow65[] = {
    {"RThrust", 5, 110}, {"RThrustR", 123, 18}, {"UPitch", 5, 110}, {"UPitchR", 123, 18}};
// This row and the one at 105 hold controls of the U set alone: the R set has two rows, the U set
// four.
constexpr Ctl axesRow85[] = {{"UYaw", 5, 110}, {"UYawR", 123, 18}};
constexpr Ctl axesRow105[] = {{"UThrust", 5, 110}, {"UThrustR", 123, 18}};
constexpr Ctl axesRow140[] = {{"LblInputAxes", 5, 70}, {"LblInvert", 95, 45}};
constexpr Ctl axesRow160[] = {{"XAxis", 5, 110}, {"XAxisR", 123, 18}};
constexpr Ctl axesRow180[] = {{"YAxis", 5, 110}, {"YAxisR", 123, 18}};
constexpr Ctl axesRow200[] = {{"ZAxis", 5, 110}, {"ZAxisR", 123, 18}};
constexpr Row axesRows[] = {
    {45, 15, axesRow45},   {65, 15, axesRow65},   {85, 15, axesRow85},   {105, 15, axesRow105},
    {140, 15, axesRow140}, {160, 15, axesRow160}, {180, 15, axesRow180}, {200, 15, axesRow200},
};
// Control starts at 235, exactly where NormalizeVector ends. It can't go higher, because
// NormalizeVector reaches 125 across and Control starts at 115. AlignAxes ends at 85, so the two
// stand side by side.
constexpr Rect axesRects[] = {
    {"Mode", 5, 5, 135, 15},
    {"Device", 5, 25, 135, 15},
    {"Sep", 5, 130, 132, 3},
    {"NormalizeVector", 5, 220, 120, 15},
    {"AlignAxes", 5, 240, 80, 15},
    {"Control", 115, 235, 20, 20}, // its image ControlPic stays where it is
};
constexpr Group axes[] = {{"", axesRects, axesRows}};

// --- Calc (123 x 143) -----------------------------------------------------------------------

constexpr Ctl calcColumn[] = {{"Mode"}, {"Mission"}, {"Orbit"}, {"Burst"}, {"Ascent"}, {"Descent"}};
// The sixth entry stands at 105 and ends at 120, four units above Calc. A seventh, at 125, would
// lie over it.
constexpr Column calcColumns[] = {{5, 5, 115, calcColumn}};
constexpr Rect calcRects[] = {{"Calc", 30, 124, 60, 17}};
constexpr Group calc[] = {{"", calcRects, {}, calcColumns}};

} // namespace

// A const object at namespace scope has internal linkage by default; the extern declarations in
// the included header make these spans visible to other files. With constinit they are set before
// any dynamic initialisation, so start-up code elsewhere can read them. They don't own the arrays,
// which have static storage and outlast their users.
constinit const std::span<const Group> SetupGroups{setup};
constinit const std::span<const Group> PresetGroups{preset};
constinit const std::span<const Group> OptionsGroups{options};
constinit const std::span<const Group> EditorGroups{editor};
constinit const std::span<const Group> BurnGroups{burn};
constinit const std::span<const Group> LinkGroups{link};
constinit const std::span<const Group> AxesGroups{axes};
constinit const std::span<const Group> CalcGroups{calc};
// These three are separate because just the first is complete with tops. The stage row and the
// bottom row are bare lists of controls, to which the caller must add a top.
constinit const std::span<const Group> StagesFixedGroups{stages};
constinit const std::span<const Ctl> StageRowControls{stageRow};
constinit const std::span<const Ctl> StagesBottomRow{stagesBottom};

} // namespace tarvo::layout_tables
