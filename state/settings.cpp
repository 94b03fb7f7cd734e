/*
 * Gives the settings and window state their storage and built-in values, which stay in force for
 * each key the settings file lacks. There is no logic here. The strings and Graph3DPlots may be
 * constructed at run time, so static initialisers in other source files must not rely on them.
 */
#include "state/settings.h"

namespace tarvo {

// File names are appended directly, so a replacement value must keep the closing slash.
std::string PlanetsFolder = "Planets/";
std::string AtmosphereFolder = "Atmosphere/";

double TerrainScale = 1;

// 255 sets all eight bits, so a bitwise complement stored back in a byte gives 0.
uint8_t AdaptiveStep = 255;
uint8_t PlanetCollision = 255;
uint8_t PlanetShadow = 0;
uint8_t Wind = 255;
uint8_t LandingManeuverOption = 255;

// 5 degrees, about 0.0873 rad.
double StationAngle = 5 * 0.0174532925199433;

int32_t Antialiasing = 0;
int32_t ColorTheme = 0;
int32_t PanelsStyle = 0;
int32_t GridStep = 10;
int32_t TerrainQuality = 0;
double GravityScale = 1;
// -1 draws no layer here, while for the two airspace filters below it selects all.
int32_t AtmosphereLayer = -1;
int32_t AirspaceZone = -1;
int32_t AirspaceGroup = -1;
double StarsDensity = 5.8;
double SunShadow = 0.3;
double ShipSize = 1;
int32_t ShowIcons = 7;
bool FontTextures = false;
bool HideCursor = false;
double ToolTipDelay = 1;
bool ShowErrors = true;
int32_t InvertMovement = 0;
int32_t InvertRotation = 0;
bool InvertZoom = false;

int32_t MainPlane = 2;
int16_t RelativeSpeed = 0;
int16_t RelativeTime = 0;
int32_t StationsGroup = 16;
int32_t SatelliteGroup = 35;
double SatelliteDistance = 1000;
int32_t AsteroidGroup = 0;
double AsteroidDistance = 1000000;
int32_t AsteroidDensity = 0;
double ObjectVisibility = 0;
int32_t LogToFile = 130012;

int32_t DataMode = 2;
int32_t LogExtended = 0;
int32_t PropellantPrecision = 0;
int32_t PropellantData = 0;
bool PropellantHidden = false;
double PropellantRangeH = 20, PropellantRangeV = 20, PropellantStepH = 1, PropellantStepV = 1;
int32_t BurnMode = 2;
double BurnQuality = 0.0001;
double BurnPreview = 0.3;
int32_t BurnGraph = 0;
// Bits 16, 17 and 18 set: show info, follow mode and download tiles are on, with map 0 and overlay
// 0.
int32_t MapMode = 0x70000;
int32_t MapZoom = 2;
int32_t InputGraphLines = 15;
bool InputGraphHistogram = false;
int32_t InputGraphSteps = 20;
int32_t InputGraphCount = 0;
int32_t InputGraphChannels = 0;
double GraphScale = 1;
int32_t GraphLines = 409479;
std::string OptionsTab;
int32_t ColorSelectorPalette = 0;
int32_t ColorSelectorMode = 0;
bool BrowserBar = true;
bool VideoSync = false;
bool VideoControls = false;
int32_t VideoSize = 100;
std::string StreamAddress = "127.0.0.1";
std::string StreamUser;
std::string StreamPassword;
int32_t SearchType = -1;
int32_t SearchItems = 50;
int32_t SearchSort = 0;
int32_t TrajectoryMode = 0;
int32_t ToolbarMode = 1;
bool LogoVisible = false;
int32_t VideoMode = 0;
int32_t VideoFPS = 30;
bool CaptureMouse = false;
AviCompressOptions AviOptions;
// The inner braces create one default plot, so slot 0 exists for the first window; empty braces
// would give an empty vector.
std::vector<PlotData> Graph3DPlots{PlotData{}};

int32_t AirspaceItem = -1;
double AutoPanRate = 0.1;
bool CalcRunning = false;
BurnEditorState BurnState;
int32_t SchemeForeColor = 0;
int32_t SchemeReportColor = 0xFFFFFF;

} // namespace tarvo
