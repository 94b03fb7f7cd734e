// State of the 3D views that lives below the renderer: the render option words and the view
// records (their settings text is startup/view_text.h). No GL and no toolkit here, so that the settings reader and
// writer build and test headless; the GL and window handles in a view are opaque pointers that
// only render/ interprets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// --- Render option words -------------------------------------------------------------------
// Each word is a program-wide Long named after its settings key; the settings file stores it
// as colour text ("&H…&"). The bits are named after their Options controls.

struct ToolFlags { // RenderTools
    static constexpr int32_t Path = 0x1;
    static constexpr int32_t PathSnapshots = 0x2; // Path box 2
    static constexpr int32_t TimePoints = 0x4;
    static constexpr int32_t PathPoints = 0x8;
    static constexpr int32_t StageInfo = 0x10;
    static constexpr int32_t InfoLabel = 0x20;
    static constexpr int32_t Launch = 0x40;
    static constexpr int32_t Ranges = 0x80;
    static constexpr int32_t Vectors = 0x100;
    static constexpr int32_t Sensors = 0x200;
    static constexpr int32_t Trajectory = 0x400;
    static constexpr int32_t Altimeter = 0x800;
    static constexpr int32_t GravityField = 0x1000;
    static constexpr int32_t Atmosphere = 0x2000; // layers
    static constexpr int32_t Terrain = 0x4000;
    static constexpr int32_t Grid = 0x8000;
    static constexpr int32_t Locations = 0x10000;
    static constexpr int32_t Stations = 0x20000;
    static constexpr int32_t Planets = 0x40000;
    static constexpr int32_t Stars = 0x80000;
    static constexpr int32_t HiddenLines = 0x100000;
    static constexpr int32_t HiddenPoints = 0x200000;
    static constexpr int32_t SmoothLines = 0x400000;
    static constexpr int32_t Axes = 0x800000;
    static constexpr int32_t PlanetTextures = 0x1000000;
    static constexpr int32_t Report = 0x2000000;
    static constexpr int32_t Airways = 0x4000000;
    static constexpr int32_t Asteroids = 0x8000000;
    static constexpr int32_t Comets = 0x10000000;
    static constexpr int32_t MagneticField = 0x20000000;
    static constexpr int32_t Moons = 0x40000000;
    static constexpr int32_t Satellites = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t ScreenPageMask = 0x0170002C;
    static constexpr int32_t ToolsPageMask = static_cast<int32_t>(0xFE8FFFD3u);
};

struct ToolFlagsExt { // RenderToolsExt
    static constexpr int32_t Altitude = 0x1;
    static constexpr int32_t Ionosphere = 0x2;
    static constexpr int32_t Apsis = 0x4;
    static constexpr int32_t BrakingDistance = 0x8;
    static constexpr int32_t PlanetsOrbits = 0x10;
    static constexpr int32_t ObjectsOrbits = 0x20;
    static constexpr int32_t AirDragLift = 0x40;
    static constexpr int32_t GroundProjection = 0x80;
    static constexpr int32_t AltitudeReference = 0x100;
    static constexpr int32_t GroundSpeed = 0x200;
    static constexpr int32_t NetGravity = 0x400;
    static constexpr int32_t Speed = 0x800;
    static constexpr int32_t VerticalSpeed = 0x1000;
    static constexpr int32_t Crosshair = 0x2000;
    static constexpr int32_t FOV = 0x4000;
    static constexpr int32_t Labels = 0x8000;
    static constexpr int32_t OrbitalPlane = 0x10000;
    static constexpr int32_t MagneticVector = 0x20000;
    static constexpr int32_t Deviation = 0x40000;
    static constexpr int32_t Trace = 0x80000;
    static constexpr int32_t Compass = 0x100000;
    static constexpr int32_t CompassGrid = 0x200000;       // Compass box 2
    static constexpr int32_t AtmosphereGlow = 0x400000;    // Atmosphere box 2
    static constexpr int32_t TrajectoryPlanets = 0x800000; // Trajectory box 2
    static constexpr int32_t AltimeterCircles = 0x1000000; // Altimeter box 2
    static constexpr int32_t Boundaries = 0x2000000;
    static constexpr int32_t FOVArea = 0x4000000;   // FOV box 2
    static constexpr int32_t TimeStamp = 0x8000000; // Labels box 2
};

struct LabelFlags { // RenderToolsLabels: the label box of each family
    static constexpr int32_t Airways = 0x1;
    static constexpr int32_t Asteroids = 0x2;
    static constexpr int32_t Comets = 0x4;
    static constexpr int32_t Moons = 0x8;
    static constexpr int32_t Planets = 0x10;
    static constexpr int32_t Satellites = 0x20;
    static constexpr int32_t Stars = 0x40;
    static constexpr int32_t Stations = 0x80;
    static constexpr int32_t Locations = 0x100;
    static constexpr int32_t All = 447;
};

struct DataRowFlags { // DataTools (Row…) and DataToolsExt (Ext…): rows of the Data panel
    static constexpr int32_t RowStage = 0x1;
    static constexpr int32_t RowTime = 0x2;
    static constexpr int32_t RowDate = 0x4;
    static constexpr int32_t RowEarthSpeed = 0x8;
    static constexpr int32_t RowTargetSpeed = 0x10;
    static constexpr int32_t RowVerticalSpeed = 0x20;
    static constexpr int32_t RowOrbitalSpeed = 0x40;
    static constexpr int32_t RowEscapeSpeed = 0x80;
    static constexpr int32_t RowOrbitalApsis = 0x100;
    static constexpr int32_t RowOrbitalPeriod = 0x200;
    static constexpr int32_t RowOrbitalAngles = 0x400;
    static constexpr int32_t RowEarthAltitude = 0x800;
    static constexpr int32_t RowTargetAltitude = 0x1000;
    static constexpr int32_t RowEarthGravity = 0x2000;
    static constexpr int32_t RowTargetGravity = 0x4000;
    static constexpr int32_t RowTotalAcceleration = 0x8000;
    static constexpr int32_t RowInertialAcceleration = 0x10000;
    static constexpr int32_t RowAirDrag = 0x20000;
    static constexpr int32_t RowAirLift = 0x40000;
    static constexpr int32_t RowAngles = 0x80000;
    static constexpr int32_t RowMagneticField = 0x100000;
    static constexpr int32_t ExtAirPressure = 0x1;
    static constexpr int32_t ExtAirTemperature = 0x2;
    static constexpr int32_t ExtAirSpeed = 0x4;
    static constexpr int32_t ExtBurnRate = 0x8;
    static constexpr int32_t ExtThrust = 0x10;
    static constexpr int32_t ExtMass = 0x20;
    static constexpr int32_t ExtSpeedRange = 0x40;
    static constexpr int32_t ExtEarthAltitudeRange = 0x80;
    static constexpr int32_t ExtMoonAltitudeRange = 0x100;
    static constexpr int32_t ExtMaxGForce = 0x200;
    static constexpr int32_t ExtImpulse = 0x400;
    static constexpr int32_t ExtThrustDragDeltaV = 0x800;
    static constexpr int32_t ExtGravityLiftDeltaV = 0x1000;
    static constexpr int32_t ExtAccelDecelTime = 0x2000;
    static constexpr int32_t ExtProximityProbability = 0x4000;
    static constexpr int32_t ExtCoordinates = 0x8000;
    static constexpr int32_t ExtAltitude = 0x10000;
    static constexpr int32_t ExtGroundAltitude = 0x20000;
    static constexpr int32_t ExtCamera = 0x40000;
};

struct FieldFlags { // GravityField
    static constexpr int32_t GravityDisk = 0x1;
    static constexpr int32_t GravityZone = 0x2;
    static constexpr int32_t GravityGrid = 0x4;
    static constexpr int32_t GravityVector = 0x8;
    static constexpr int32_t MagneticVectors = 0x10;
    static constexpr int32_t MagneticLines = 0x20;
    static constexpr int32_t MagneticPlanes = 0x40;
    static constexpr int32_t FieldDistance = 0x100; // "Far"
    static constexpr int32_t FieldDensity = 0x200;  // "High"
};

struct LayerFlags { // AtmosphereStyle
    static constexpr int32_t LayerTemp = 0x1;
    static constexpr int32_t LayerHumidity = 0x2;
    static constexpr int32_t LayerClouds = 0x4;
    static constexpr int32_t LayerWind = 0x8;
    static constexpr int32_t LayerWindVector = 0x10;
    static constexpr int32_t LayerWindVectorLabels = 0x1000; // LayerWindVector box 2
};

struct MapFlags { // Layers
    static constexpr int32_t LowerAirways = 0x1;
    static constexpr int32_t RNAVRoutes = 0x2;
    static constexpr int32_t Airspaces = 0x4;
    static constexpr int32_t Airports = 0x8;
    static constexpr int32_t Seaports = 0x10;
    static constexpr int32_t Cities = 0x20;
    static constexpr int32_t Places = 0x40;
    static constexpr int32_t PopulatedAreas = 0x80;
    static constexpr int32_t LandLimits = 0x100;
    static constexpr int32_t SeaLimits = 0x200;
    static constexpr int32_t LowerAirwaysLabels = 0x1000;
    static constexpr int32_t RNAVRoutesLabels = 0x2000;
    static constexpr int32_t AirspacesLabels = 0x4000;
    static constexpr int32_t AirportsLabels = 0x8000;
    static constexpr int32_t SeaportsLabels = 0x10000;
    static constexpr int32_t CitiesLabels = 0x20000;
    static constexpr int32_t PlacesLabels = 0x40000;
    static constexpr int32_t AirwaysAltitude = 0x100000;
    static constexpr int32_t LabelsDensity = 0x200000;   // "High"
    static constexpr int32_t LinesDefinition = 0x400000; // "High"
};

constexpr int32_t DefaultRenderTools = 0x014883F7;
constexpr int32_t DefaultRenderToolsExt = 0x0C40EBFF;
constexpr int32_t DefaultRenderToolsLabels = 447;
constexpr int32_t DefaultDataTools = 981247;
constexpr int32_t DefaultDataToolsExt = 241209;
constexpr int32_t DefaultGravityField = 33;
constexpr int32_t DefaultAtmosphereStyle = 2;
constexpr int32_t DefaultLayers = 520515;

extern int32_t RenderTools;       // ToolFlags
extern int32_t RenderToolsExt;    // ToolFlagsExt
extern int32_t RenderToolsLabels; // LabelFlags
extern int32_t DataTools;         // DataRowFlags Row…
extern int32_t DataToolsExt;      // DataRowFlags Ext…
extern int32_t GravityField;      // FieldFlags
extern int32_t AtmosphereStyle;   // LayerFlags
extern int32_t Layers;            // MapFlags

// Whether a bit of an option word is set; the drawers' gates read them.
inline bool Tool(int32_t bit) { return (RenderTools & bit) != 0; }
inline bool ToolExt(int32_t bit) { return (RenderToolsExt & bit) != 0; }
inline bool LabelBox(int32_t bit) { return (RenderToolsLabels & bit) != 0; }
inline bool Layer(int32_t bit) { return (Layers & bit) != 0; }

// Off-axis shift of the main view's projection ("AsymmetricRender", default 0).
extern double AsymmetricRender;

// --- View records -------------------------------------------------------------------------

// ViewKind
enum ViewKinds : int32_t {
    ViewMain = 0,
    ViewWindow = 1,
    ViewModel = 2,
    ViewModel2 = 3,
    ViewGraph3D = 4,
};

// FollowMode
enum FollowModes : int32_t {
    FollowSimul = 1,
    FollowTactic = 2,
    FollowOnboard = 3,
    FollowShip = 4,
    FollowObject = 17, // the last selected object
    // 5 to 7 and 9 to 16: a body by its BodyCode
};

// One camera and the window that shows it. Degrees for angles; Distance in metres (model units
// in the Model, Model2 and Graph3D windows). Flags are 255 (on) or 0. Matrices are column-major
// as GL loads them. A record is a plain value; copying it copies the handles too.
struct ViewData {
    double OffsetX = 0, OffsetY = 0, OffsetZ = 0; // free camera position or pan offset
    double Yaw = 0, Pitch = 0, Roll = 0;
    double Distance = 0;
    int32_t Width = 0, Height = 0;       // drawing size in pixels
    int32_t Side = 0;                    // pixels → scene lengths reference side
    double EyeX = 0, EyeY = 0, EyeZ = 0; // eye in scene coordinates after the camera was set
    double FieldOfView = 0;              // 1/3600 .. 160; 0 takes it from the sensor at resize
    double Scale = 0;                    // tan(FieldOfView / 2) / tan(22.5°)
    double ShipScale = 0;                // 0 the "ShipSize" setting, negative draws size 0
    int32_t Follow = 0;                  // FollowModes or a BodyCode
    int32_t LookAt = 0;                  // 0 Free, 4 Ship, a BodyCode, 17 the selected object
    int32_t RelativeTo = 0;              // below 5 Auto, else a BodyCode (8 Air)
    int32_t Target = 0;                  // below 5 Auto, else a BodyCode
    void *GLContext = nullptr;           // GLX context; null when the view has none
    uint8_t Free = 0, Flat = 0, Ortho = 0, AutoZoom = 0;
    std::array<float, 16> Projection{};
    std::array<float, 16> PixelMatrix{}; // window pixels (y down, origin top left) → clip space
    std::array<float, 16> PixelScale{};  // PixelMatrix without its translation
    void *DC = nullptr;                  // the window's GlSurface (render/ casts it)
    void *Form = nullptr;                // the window that shows the view; null once unloaded
    int32_t Mode = 0;                    // ViewKinds
    uint8_t Index = 0;                   // position in Views or Graph3Ds; 0 for the single records
};

// Built-in defaults (every member not named is 0).
constexpr ViewData DefaultMainView() {
    ViewData v;
    v.Mode = ViewMain;
    v.Follow = FollowSimul;
    v.Distance = 3000000;
    v.FieldOfView = 45;
    return v;
}
constexpr ViewData DefaultModelView() {
    ViewData v;
    v.Mode = ViewModel;
    v.Distance = 10;
    v.FieldOfView = 45;
    v.Yaw = -30;
    v.Pitch = 15;
    return v;
}
constexpr ViewData DefaultModel2View() {
    ViewData v;
    v.Mode = ViewModel2;
    v.Distance = 65;
    v.FieldOfView = 45;
    v.Yaw = -135;
    v.OffsetY = 20;
    return v;
}
constexpr ViewData DefaultViewWindow() {
    ViewData v;
    v.Mode = ViewWindow;
    return v;
}
constexpr ViewData DefaultGraph3DView() {
    ViewData v;
    v.Mode = ViewGraph3D;
    v.FieldOfView = 45;
    v.Yaw = 45;
    v.Pitch = 45;
    v.Distance = 250;
    v.Ortho = 255;
    return v;
}

extern ViewData MainView, ModelView, Model2View;
// View windows and Graph3D windows from element 0 (the window that exists from start-up);
// the counts equal the sizes and are at least 1.
extern std::vector<ViewData> Views;
extern int32_t ViewCount;
extern std::vector<ViewData> Graph3Ds;
extern int32_t Graph3DCount;

// Puts the three single records and the two lists back to their built-in defaults (one
// element each). Start-up runs it before the settings are read; the records already hold these
// values at program start.
void SetDefaultViews();


} // namespace tarvo
