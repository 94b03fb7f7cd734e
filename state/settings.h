// Program-wide settings and data folders owned by start-up and the settings reader, and the
// settings variables of windows and subsystems that are not built yet (each named as its
// owner's Part names it, for that owner to adopt).
//
// Every variable has its built-in default here; the settings reader replaces it from the settings
// file (a missing key keeps the default) and the settings writer saves it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Data folders, each ending in "/" (AppDir and LogsFolder are with the file helpers,
// common/files.h). Start-up sets them; until then they are relative to the current folder (the
// program folder).
extern std::string PlanetsFolder;    // body files: PlanetsFolder + name + ".ini"
extern std::string AtmosphereFolder; // weather-model grids

// Vertical terrain exaggeration ("TerrainScale").
extern double TerrainScale;

// Simulation switches, 255 on and 0 off (packed with others in one settings key).
extern uint8_t AdaptiveStep;
extern uint8_t PlanetCollision;
extern uint8_t PlanetShadow;
extern uint8_t Wind;
extern uint8_t LandingManeuverOption;

// Minimum elevation of a ground station's view of the vehicle, radians ("StationAngle" holds
// degrees).
extern double StationAngle;

// --- Renderer and viewer options ([Render]) ---
extern int32_t Antialiasing;   // multisample count asked of the GL start: 0, 2, 4, 8, 16
extern int32_t ColorTheme;     // 0..5
extern int32_t PanelsStyle;    // 0 "White 3D", 1 "Black 3D", 2 "Basic 2D"
extern int32_t GridStep;       // planet grid step, degrees
extern int32_t TerrainQuality; // 0 Low, 1 Medium, 2 High
extern double GravityScale;
extern int32_t AtmosphereLayer; // layer of the gridded atmosphere drawn, -1 none
extern int32_t AirspaceZone;    // -1 all
extern int32_t AirspaceGroup;   // -1 all
extern double StarsDensity;
extern double SunShadow;
extern double ShipSize;
extern int32_t ShowIcons; // icon bits of the 3D viewer
extern bool FontTextures;
extern bool HideCursor;
extern double ToolTipDelay; // seconds
extern bool ShowErrors;
extern int32_t InvertMovement; // bits
extern int32_t InvertRotation; // bits
extern bool InvertZoom;

// --- Simulation options ([Simulation]) that no engine Part holds ---
extern int32_t MainPlane; // reference plane of the 3D viewer: 0 Ecliptic, 1 Equatorial, 2 Orbital
extern int16_t RelativeSpeed; // true: speeds NOT relative to the atmosphere (the key's negation)
extern int16_t RelativeTime;
extern int32_t StationsGroup; // selected ground-station network
extern int32_t SatelliteGroup;
extern double SatelliteDistance; // proximity distance for satellite alerts, m
extern int32_t AsteroidGroup;
extern double AsteroidDistance; // proximity distance for asteroid alerts, m
extern int32_t AsteroidDensity; // 0 Low .. 4 All
extern double ObjectVisibility; // camera distance from which object labels show, m (0 always)
extern int32_t LogToFile;       // the log-file flag word

// --- Panels and tool windows ([Window]) ---
extern int32_t DataMode;    // Data panel mode
extern int32_t LogExtended; // Log panel display mode
// Propellant editor.
extern int32_t PropellantPrecision; // definition level 0 None .. 3 High
extern int32_t PropellantData;      // plotted quantity
extern bool PropellantHidden;       // "Show hidden lines"
extern double PropellantRangeH, PropellantRangeV, PropellantStepH, PropellantStepV;
// Burn editor.
extern int32_t BurnMode;   // 1 Thrust curve, 2 Custom engine
extern double BurnQuality; // graph step
extern double BurnPreview; // 0.3 on, 0 off; 0..1
extern int32_t BurnGraph;  // plotted quantity
// Map window: bits 0-7 map, 8-15 overlay, 16 "Show info", 17 "Follow mode", 18 "Download tiles".
extern int32_t MapMode;
extern int32_t MapZoom; // zoom level, 2 at start
// Input graph.
extern int32_t InputGraphLines; // bits
extern bool InputGraphHistogram;
extern int32_t InputGraphSteps;    // 5 to 1000
extern int32_t InputGraphCount;    // samples held
extern int32_t InputGraphChannels; // highest channel seen
// Graph panel.
extern double GraphScale;
extern int32_t GraphLines; // bits
// Options window and colour selector.
extern std::string OptionsTab;       // "Tools", "Simulation", "Events", "Screen", "Options"
extern int32_t ColorSelectorPalette; // 0 palette, 1 gradient
extern int32_t ColorSelectorMode;    // 0 RGB, 1 HSL
// Web browser, video player, search, trajectory editor, toolbar.
extern bool BrowserBar;
extern bool VideoSync; // video player synchronised with the simulation
extern bool VideoControls;
extern int32_t VideoSize;
// Network video streams: the address they listen on and the user and password a viewer must give
// (any address but a loopback one needs both). The password is stored sealed.
extern std::string StreamAddress;
extern std::string StreamUser;
extern std::string StreamPassword;
extern int32_t SearchType; // -1 all
extern int32_t SearchItems;
extern int32_t SearchSort;
extern int32_t TrajectoryMode; // 0 Balloon, 1 LEO, 2 MEO, 3 Moon
extern int32_t ToolbarMode;
extern bool LogoVisible;
// Video recording.
extern int32_t VideoMode; // capture source 0..3 (3 is not kept across runs)
extern int32_t VideoFPS;
extern bool CaptureMouse;
// The AVI compression options; Quality is held x100.
struct AviCompressOptions {
    int32_t Codec = 0x6376736D; // "msvc" as a little-endian four-character code
    int32_t KeyFrames = 15;
    int32_t Quality = 7500;
    int32_t BytesPerSecond = 0;
    int32_t Flags = 12; // valid, key frames
};
extern AviCompressOptions AviOptions;

// The plot of one 3D graph window. Grid coordinates: a column index x and a row index y address
// one value; after a table is read one index unit is a tenth of the table's unit. Heights are
// values times ValueScale. The settings file keeps PlotStyle, ValueScale and TableName.
struct PlotData {
    int32_t ColumnLimit = 0, RowLimit = 0; // highest indices of Values
    int32_t ColumnStep = 0, RowStep = 0;   // index steps between drawn columns and rows, 1..10
    int32_t HomeColumn = 0, HomeRow = 0;   // the camera's home centre
    double HomeHeight = 0;
    int32_t FirstColumn = 0, FirstRow = 0;
    double MinValue = 0; // scaled; the floor of the plot
    int32_t LastColumn = 0, LastRow = 0;
    double MaxValue = 0; // scaled
    int32_t ColumnSpan = 0, RowSpan = 0;
    double ValueSpan = 0;
    int32_t PeakColumn = 0, PeakRow = 0;
    int32_t CursorColumn = 0, CursorRow = 0; // -1 for none
    double CursorValue = 0;                  // unscaled; 0 for none
    double FirstTick = 0, TickStep = 0;      // scaled
    double HomeDistance = 0;
    int32_t PlotStyle = 1359349; // style bits and colour maps ("Default style")
    double ValueScale = 1;
    int32_t Lists = 0;     // first of two display lists (surface, lines); 0 when none
    std::string TableName; // a .csv of the Graphs folder, without folder and extension
    std::string ColumnTitle, RowTitle, ValueTitle;
    std::vector<std::vector<double>> Values; // [column][row]; 0 means no value
    std::vector<std::string> RowCaptions;

    // The value at (column, row); 0 outside Values.
    double At(int32_t column, int32_t row) const {
        if (column < 0 || row < 0 || static_cast<size_t>(column) >= Values.size())
            return 0;
        const auto &c = Values[static_cast<size_t>(column)];
        return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : 0;
    }
};
// The plots of the 3D graph windows, parallel to Graph3Ds (slot 0 the first window).
extern std::vector<PlotData> Graph3DPlots;

// --- Run-time start values of windows not built yet ---
extern int32_t AirspaceItem;   // -1 all airspaces
extern double AutoPanRate;     // degrees of yaw per Sync tick
extern bool CalcRunning;       // a trajectory calculator reruns the simulation
// Burn editor working state.
struct BurnEditorState {
    int32_t PointCount = 0;
    int32_t Cursor = -1;
    int32_t Mode = 2;
    int32_t Counter1 = 0;
    int32_t Counter2 = 0;
};
extern BurnEditorState BurnState;
// Colour scheme text colours: panels (mirrored in Setup's text colour), 3D windows.
extern int32_t SchemeForeColor;
extern int32_t SchemeReportColor;

} // namespace tarvo
