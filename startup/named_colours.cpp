#include "startup/named_colours.h"

namespace tarvo {
namespace {

constexpr int32_t Hex(uint32_t v) {
    return static_cast<int32_t>(v);
}

} // namespace

int32_t ColorPanelsBackground = Hex(0x8000000F);
int32_t ColorPanelsButtons = Hex(0x80000005);
int32_t ColorPanelsIcons = 0x404040;
int32_t ColorViewerWindow = Hex(0x00000000);
int32_t ColorModelWindow = Hex(0x80000005);
int32_t ColorViewerBackground = Hex(0x80202020);
int32_t ColorModelBackground = Hex(0x80FFFFFF);
int32_t ColorReportBackground = Hex(0x80202020);
int32_t ColorShipModel = Hex(0xFFFFFFFF);
int32_t ColorRoverModel = Hex(0xFF60C0C0);
int32_t ColorShipEngineInside = Hex(0xFFFFFFFF);
int32_t ColorShipEngineMiddle = Hex(0xC00080FF);
int32_t ColorShipEngineOutside = Hex(0x000000FF);
int32_t ColorGreenDot = Hex(0x0000A000);
int32_t ColorRedDot = Hex(0x000000A0);
int32_t ColorSmallGreenDot = Hex(0x00008000);
int32_t ColorSmallRedDot = Hex(0x000000A0);
int32_t ColorWhiteDot = Hex(0x00FFFFFF);
int32_t ColorRulerLine = Hex(0x80A0A0FF);
int32_t ColorInfoBack = Hex(0x80808080);
int32_t ColorInfoLineOuter = Hex(0xFF808080);
int32_t ColorInfoLineInner = Hex(0x80808080);
int32_t ColorColorScale = Hex(0xFFFFFFFF);
int32_t ColorAirspaces = Hex(0x60000000);
int32_t ColorAirspacesLine = Hex(0x40000000);
int32_t ColorAirspacesLineGround = Hex(0x80000000);
int32_t ColorAirwaysLower = Hex(0xFF40FF40);
int32_t ColorAirwaysUpper = Hex(0xFFFF0000);
int32_t ColorAltimeterLine = Hex(0xFF608080);
int32_t ColorDistancesLine = Hex(0x00FFFFFF);
int32_t ColorDistancesCross = Hex(0x40FFFFFF);
int32_t ColorAsteroidPoint = Hex(0xFF00C000);
int32_t ColorAsteroidLine = Hex(0xC00000FF);
int32_t ColorAtmosphereTempN50 = Hex(0xE0FF00FF);
int32_t ColorAtmosphereTempN30 = Hex(0xE0FF0000);
int32_t ColorAtmosphereTempN15 = Hex(0x80FFFF00);
int32_t ColorAtmosphereTempP0 = Hex(0x00000000);
int32_t ColorAtmosphereTempP15 = Hex(0x8000FFFF);
int32_t ColorAtmosphereTempP30 = Hex(0xE00000FF);
int32_t ColorAtmosphereWind5 = Hex(0x00E0E0E0);
int32_t ColorAtmosphereWind15 = Hex(0x6080FF80);
int32_t ColorAtmosphereWind25 = Hex(0xC080FFFF);
int32_t ColorAtmosphereWind50 = Hex(0xE04040FF);
int32_t ColorAtmosphereWind75 = Hex(0xE0FF40FF);
int32_t ColorAtmosphereWind100 = Hex(0xE0FF4040);
int32_t ColorAtmosphereWind125 = Hex(0xE0FFFFFF);
int32_t ColorGlowEarthAir = Hex(0x00FF4000);
int32_t ColorGlowEarthGround = Hex(0x00FFD090);
int32_t ColorGlowMarsAir = Hex(0x000080FF);
int32_t ColorGlowMarsGround = Hex(0x00A0D0E0);
int32_t ColorGlowSunNear = Hex(0xA0C0F0FF);
int32_t ColorGlowSunMiddle = Hex(0x50C0F0FF);
int32_t ColorGlowSunFar = Hex(0x00C0F0FF);
int32_t ColorAxesLine = Hex(0xFF000080);
int32_t ColorAxesPlanet = Hex(0xFF00C000);
int32_t ColorAxesShip = Hex(0xFF00C000);
int32_t ColorAxesModel = Hex(0xFF00C000);
int32_t ColorAreasLine = Hex(0xFF0000FF);
int32_t ColorLandLine = Hex(0xFFFFFFFF);
int32_t ColorLandLineDark = Hex(0xFF404040);
int32_t ColorSeaLine = Hex(0xFFFFC080);
int32_t ColorCompassCircle = Hex(0xFFC0C0C0);
int32_t ColorCompassCross = Hex(0x80C0C0C0);
int32_t ColorCompassDiskCenter = Hex(0x20C0C0C0);
int32_t ColorCompassDiskOuter = Hex(0x40C0C0C0);
int32_t ColorCompassGrid = Hex(0x80C0C0C0);
int32_t ColorGravityDiskInner100 = Hex(0x80FF0080);
int32_t ColorGravityDiskOuter50 = Hex(0x48FF0080);
int32_t ColorGravityDiskInner50 = Hex(0x40FF0080);
int32_t ColorGravityDiskOuter10 = Hex(0x28FF0080);
int32_t ColorGravityDiskInner10 = Hex(0x20FF0080);
int32_t ColorGravityDiskOuter1 = Hex(0x18FF0080);
int32_t ColorGravityZone10m = Hex(0xFFFFFFFF);
int32_t ColorGravityZone1m = Hex(0xC0FF00FF);
int32_t ColorGravityZone100mm = Hex(0x80FF0000);
int32_t ColorGravityZone10mm = Hex(0x00000000);
int32_t ColorGravityGrid = Hex(0x80D0A0B0);
int32_t ColorGravityVectorPoint = Hex(0xFFD0A0B0);
int32_t ColorGravityVectorTail = Hex(0x00D0A0B0);
int32_t ColorPlanetGrid = Hex(0x80808080);
int32_t ColorPlanetGridDivisor = Hex(0xFF808080);
int32_t ColorPlanetGridGreenwich = Hex(0x8080FF80);
int32_t ColorPlanetGridEquator = Hex(0x8080FFFF);
int32_t ColorMagneticVectorsN = Hex(0xFF00FF00);
int32_t ColorMagneticVectorsS = Hex(0xFF0000FF);
int32_t ColorPathBehind = Hex(0xFF006060);
int32_t ColorPathAhead = Hex(0x80006060);
int32_t ColorPathFlatBehind = Hex(0x80C0C0C0);
int32_t ColorPathFlatAhead = Hex(0xFFA0C0C0);
int32_t ColorPathStationAvailable = Hex(0xFF208020);
int32_t ColorPathStationUnavailable = Hex(0xFF202060);
int32_t ColorPathKML = Hex(0xFFC040C0);
int32_t ColorPathKMLLine = Hex(0xFF80B0B0);
int32_t ColorPathKMLPlane = Hex(0x6080A0A0);
int32_t ColorPathTrack = Hex(0xFF80FFFF);
std::string ColorPathTrackKML = "7f00ffff";
int32_t ColorPathStation = Hex(0xFF80FF80);
std::string ColorPathStationKML = "7f00ff00";
int32_t ColorTrackSphere = Hex(0x4000FFFF);
int32_t ColorTrackLine = Hex(0x80FFFFFF);
int32_t ColorPlanetSun = Hex(0xFFD0FFFF);
int32_t ColorPlanetEarth = Hex(0xFF503000);
int32_t ColorPlanetMoon = Hex(0xFF808080);
int32_t ColorPlanetMercury = Hex(0xFF808080);
int32_t ColorPlanetVenus = Hex(0xFF6090A0);
int32_t ColorPlanetMars = Hex(0xFF406080);
int32_t ColorPlanetJupiter = Hex(0xFF80A0A0);
int32_t ColorPlanetSaturn = Hex(0xFF90A0A0);
int32_t ColorPlanetUranus = Hex(0xFFA0A080);
int32_t ColorPlanetNeptune = Hex(0xFFA08040);
int32_t ColorPlanetPluto = Hex(0xFF507080);
int32_t ColorPlanetIo = Hex(0xFF80D0D0);
int32_t ColorPlanetEuropa = Hex(0xFFC0D0D0);
int32_t ColorPlanetGanymede = Hex(0xFF608080);
int32_t ColorPlanetCallisto = Hex(0xFF90B0C0);
int32_t ColorPlanetTitan = Hex(0xFF60A0C0);
int32_t ColorPlanetTriton = Hex(0xFFC0C0C0);
int32_t ColorPlanetCeres = Hex(0xFFB0B0B0);
int32_t ColorSatellitePoint = Hex(0xFF00C000);
int32_t ColorSatelliteLine = Hex(0xC00000FF);
int32_t ColorStars = Hex(0xFF808080);
int32_t ColorStationLine = Hex(0x80C000C0);
int32_t ColorStationTarget = Hex(0xFFFF8040);
int32_t ColorTrajectory = Hex(0xFF8080FF);
int32_t ColorAltitudeCircle = Hex(0xFF808080);
int32_t ColorAtmosphereInner = Hex(0x60FF8000);
int32_t ColorAtmosphereOuter = Hex(0x40FF8000);
int32_t ColorIonosphereInner = Hex(0x30FF8000);
int32_t ColorIonosphereOuter = Hex(0x20FF8000);
int32_t ColorApoapsis = Hex(0xFF000080);
int32_t ColorPeriapsis = Hex(0xFF000080);
int32_t ColorBrakingInner = Hex(0x600000FF);
int32_t ColorBrakingOuter = Hex(0x400000FF);
int32_t ColorOrbitalPlaneEarth = Hex(0xFF00A0A0);
int32_t ColorOrbitalPlaneMoon = Hex(0xFF006060);
int32_t ColorAsteroidOrbit = Hex(0x80808080);
int32_t ColorAsteroidOrbitSelected = Hex(0xFF60A0A0);
int32_t ColorSatelliteOrbit = Hex(0x80808080);
int32_t ColorSatelliteOrbitSelected = Hex(0xFF60A0A0);
int32_t ColorPlanetOrbit = Hex(0x80808080);
int32_t ColorPlanetOrbitSelected = Hex(0xFF60A0A0);
int32_t ColorAirDrag = Hex(0xFF0000FF);
int32_t ColorAirLift = Hex(0xFF00FF00);
int32_t ColorAltitudePlane = Hex(0xFF606060);
int32_t ColorAltitudeProjection = Hex(0xFF606060);
int32_t ColorSpeedGround = Hex(0xFF606000);
int32_t ColorMagneticCompassN = Hex(0xFF00FF00);
int32_t ColorMagneticCompassS = Hex(0xFF0000FF);
int32_t ColorNetGravity = Hex(0xFF8080FF);
int32_t ColorSpeedCenter = Hex(0xFF006000);
int32_t ColorSpeedVertical = Hex(0xFFFF8080);
int32_t ColorDeviationLine = Hex(0x0080FFFF);
int32_t ColorDeviationBackNear = Hex(0x80C06020);
int32_t ColorDeviationBackFar = Hex(0x00C06020);
int32_t ColorDeviationCenter = Hex(0x60808080);
int32_t ColorSensorFOVLineNear = Hex(0x80C0FFFF);
int32_t ColorSensorFOVLineFar = Hex(0x40C0FFFF);
int32_t ColorSensorFOVPlaneNear = Hex(0x40FFFFC0);
int32_t ColorSensorFOVPlaneFar = Hex(0x40FFFFC0);
int32_t ColorTraceLine = Hex(0x0080FFFF);
int32_t ColorTraceCursor = Hex(0x60808080);
int32_t ColorTraceCenter = Hex(0x80808080);
int32_t ColorGraph3DFaceBlue = Hex(0xFFFFE0C0);
int32_t ColorGraph3DFaceRed = Hex(0xFFC0D0FF);
int32_t ColorGraph3DFaceGreen = Hex(0xFFA0FFB0);
int32_t ColorGraph3DFaceYellow = Hex(0xFFA0FFFF);
int32_t ColorGraph3DFaceGray = Hex(0xFFE0E0E0);
int32_t ColorGraph3DFaceWhite = Hex(0xFFFFFFFF);
int32_t ColorGraph3DLineBlue = Hex(0xFFFF8040);
int32_t ColorGraph3DLineRed = Hex(0xFF6060FF);
int32_t ColorGraph3DLineGreen = Hex(0xFF40C040);
int32_t ColorGraph3DLineGray = Hex(0xFFA0A0A0);
int32_t ColorGraph3DLineBlack = Hex(0xFF404040);
int32_t ColorGraph3DAxes = Hex(0xFF00C000);
int32_t ColorGraph3DPlane = Hex(0x80808080);
int32_t ColorGraph3DMaximum = Hex(0xC08080FF);
int32_t ColorGraph3DSelected = Hex(0xC080FF80);
int32_t ColorGraphLine = Hex(0x00A0A0A0);
int32_t ColorGraphThrust = Hex(0x00FF8080);
int32_t ColorGraphAccel = Hex(0x0040C040);
int32_t ColorGraphDrag = Hex(0x004040C0);
int32_t ColorGraphTemp = Hex(0x0040C0C0);
int32_t ColorGraphAltitude = Hex(0x0040C040);
int32_t ColorGraphSpeed = Hex(0x004040C0);
int32_t ColorGraphHumidity = Hex(0x00FF8080);
int32_t ColorGraphLink = Hex(0x00907090);
int32_t ColorGraphAirspace = Hex(0x00C0C0C0);
int32_t ColorGraphLinkAirspace = Hex(0x00605060);
int32_t ColorInputGraph1 = Hex(0x004040C0);
int32_t ColorInputGraph2 = Hex(0x00FF8080);
int32_t ColorInputGraph3 = Hex(0x0040C040);
int32_t ColorInputGraph4 = Hex(0x0040C0C0);
int32_t ColorInputGraph5 = Hex(0x00C040C0);
int32_t ColorInputGraph6 = Hex(0x00C0C060);
int32_t ColorInputGraph7 = Hex(0x000080FF);
int32_t ColorInputGraph8 = Hex(0x00C08000);
int32_t ColorBurnThrust = Hex(0x000000A0);
int32_t ColorBurnPressure = Hex(0x00008000);
int32_t ColorBurnRate = Hex(0x000080E0);
int32_t ColorBurnRatio = Hex(0x00C06040);
int32_t ColorBurnThroatClass = Hex(0x00004080);
int32_t ColorBurnThroatIsp = Hex(0x00800080);
int32_t ColorBurnThroatThrust = Hex(0x00008080);
int32_t ColorBurnThroatPressure = Hex(0x00008000);
int32_t ColorBurnExitClass = Hex(0x000080E0);
int32_t ColorBurnExitIsp = Hex(0x00C06040);
int32_t ColorBurnExitThrust = Hex(0x000000A0);
int32_t ColorBurnExitPressure = Hex(0x00C0C000);
int32_t ColorShipModel2D = Hex(0x00FFFFFF);
int32_t ColorShipEngineInside2D = Hex(0x0000E0E0);
int32_t ColorShipEngineOutside2D = Hex(0x002020C0);
int32_t ColorAltitudeCircle2D = Hex(0x00404040);
int32_t ColorPlanetOrbit2D = Hex(0x00404040);
int32_t ColorAtmosphere2D = Hex(0x00808000);
int32_t ColorIonosphere2D = Hex(0x00404000);
int32_t ColorApoapsis2D = Hex(0x00000060);
int32_t ColorPeriapsis2D = Hex(0x00000060);
int32_t ColorBraking2D = Hex(0x00000060);
int32_t ColorPath2D = Hex(0x00006060);
int32_t ColorSnapLabel2D = Hex(0x00A0A0A0);
int32_t ColorSnapPoint2D = Hex(0x0000C000);
int32_t ColorSpeedCenter2D = Hex(0x00006000);
int32_t ColorSpeedGround2D = Hex(0x00606000);
int32_t ColorAltimeterLine2D = Hex(0x0080C0C0);
int32_t ColorPlanetSun2D = Hex(0x00D0FFFF);
int32_t ColorPlanetEarth2D = Hex(0x00800000);
int32_t ColorPlanetMoon2D = Hex(0x00808080);
int32_t ColorPlanetMercury2D = Hex(0x00808080);
int32_t ColorPlanetVenus2D = Hex(0x006090A0);
int32_t ColorPlanetMars2D = Hex(0x00406080);
int32_t ColorPlanetJupiter2D = Hex(0x0080A0A0);
int32_t ColorPlanetSaturn2D = Hex(0x0090A0A0);
int32_t ColorPlanetUranus2D = Hex(0x00A0A080);
int32_t ColorPlanetNeptune2D = Hex(0x00A08040);
int32_t ColorPlanetPluto2D = Hex(0x00507080);

namespace {

constexpr ColorEntry Group(const char *title, const char *description) {
    return {ColourEntryKind::Group,
            "",
            nullptr,
            nullptr,
            0,
            "",
            ColourFlagElsewhere | ColourFlagNoSwatch,
            title,
            description};
}

constexpr ColorEntry Font(const char *key, int32_t def, const char *title,
                          const char *description) {
    return {ColourEntryKind::Colour,
            key,
            nullptr,
            nullptr,
            def,
            "",
            ColourFlagFont | ColourFlagSystem | ColourFlagElsewhere,
            title,
            description};
}

constexpr ColorEntry Colour(const char *key, int32_t *variable, int32_t def, int32_t flags,
                            const char *title, const char *description) {
    return {ColourEntryKind::Colour, key, variable, nullptr, def, "", flags, title, description};
}

ColorEntry Text(const char *key, std::string *variable, const char *def, const char *title,
                const char *description) {
    return {ColourEntryKind::Text, key, nullptr, variable, 0, def, 0, title, description};
}

const ColorEntry Table[] = {
    Font("ColorPanelsText", Hex(0x80000012), "Panels text", "Text of the panels"),
    Font("ColorViewerText", Hex(0x00FFFFFF), "3D viewer text",
         "Text of the labels in the 3D viewer"),
    Font("ColorModelText", Hex(0x00000000), "3D model text",
         "Text of the labels in the 3D models and the 3D graph"),
    Font("ColorReportText", Hex(0x00FFFFFF), "Report text",
         "Text of the Report tool in the 3D viewer"),
    Colour("ColorPanelsBackground", &ColorPanelsBackground, Hex(0x8000000F), 16,
           "Panels background", "Background of the panels"),
    Colour("ColorPanelsButtons", &ColorPanelsButtons, Hex(0x80000005), 16, "Panels text boxes",
           "Background of the text boxes and the flat buttons in the panels"),
    Colour("ColorPanelsIcons", &ColorPanelsIcons, 0, 0, "Panels icons",
           "Text of the buttons with icons in the panels"),
    Group("Viewer background", "Background of the 3D viewer windows"),
    Colour("ColorViewerWindow", &ColorViewerWindow, Hex(0x00000000), 16, "3D viewer background",
           "Background of the 3D viewer"),
    Colour("ColorModelWindow", &ColorModelWindow, Hex(0x80000005), 16, "3D model background",
           "Background of the 3D models and the 3D graph"),
    Colour("ColorViewerBackground", &ColorViewerBackground, Hex(0x80202020), 0,
           "3D viewer text background", "Background of the labels in the 3D viewer"),
    Colour("ColorModelBackground", &ColorModelBackground, Hex(0x80FFFFFF), 0,
           "3D model text background",
           "Background of the labels in the 3D models and the 3D graph"),
    Colour("ColorReportBackground", &ColorReportBackground, Hex(0x80202020), 0,
           "Report text background", "Background of the text used in the Report tool"),
    Group("Spacecraft model", "Spacecraft and rover 3D models"),
    Colour("ColorShipModel", &ColorShipModel, Hex(0xFFFFFFFF), 0, "Spacecraft default",
           "Default spacecraft 3D model when no custom model is defined"),
    Colour("ColorRoverModel", &ColorRoverModel, Hex(0xFF60C0C0), 0, "Rover default",
           "Default rover 3D model when no custom model is defined"),
    Colour("ColorShipEngineInside", &ColorShipEngineInside, Hex(0xFFFFFFFF), 0,
           "Engine glow inside", "Glow inside of the spacecraft engine"),
    Colour("ColorShipEngineMiddle", &ColorShipEngineMiddle, Hex(0xC00080FF), 0,
           "Engine glow middle", "Glow middle of the spacecraft engine"),
    Colour("ColorShipEngineOutside", &ColorShipEngineOutside, Hex(0x000000FF), 0,
           "Engine glow outside", "Glow outside of the spacecraft engine"),
    Group("Icon points", "Icon points used for the objects and snapshots"),
    Colour("ColorGreenDot", &ColorGreenDot, Hex(0x0000A000), 0, "Active object point",
           "Icon point used for the path points, locations, satellites and active ground stations"),
    Colour("ColorRedDot", &ColorRedDot, Hex(0x000000A0), 0, "Inactive object point",
           "Icon point used for the inactive tracking objects and ground stations"),
    Colour("ColorSmallGreenDot", &ColorSmallGreenDot, Hex(0x00008000), 0, "Small object point",
           "Small icon point used for the path time points, planets, asteroids and 3D graph "
           "selected point"),
    Colour("ColorSmallRedDot", &ColorSmallRedDot, Hex(0x000000A0), 0, "Secondary object point",
           "Small icon point used for the 3D graph maximum Z value"),
    Colour("ColorWhiteDot", &ColorWhiteDot, Hex(0x00FFFFFF), 0, "Tracking object point",
           "Icon point used for the spacecraft, empty stages, tracking object and ground station"),
    Group("Ruler and overlay", "Selection tool and information overlay"),
    Colour("ColorRulerLine", &ColorRulerLine, Hex(0x80A0A0FF), 0, "Selection ruler lines",
           "Lines connecting the selected objects used in the Selection tool"),
    Colour("ColorInfoBack", &ColorInfoBack, Hex(0x80808080), 0, "Overlay background",
           "Background of the information overlay in the 3D viewer"),
    Colour("ColorInfoLineOuter", &ColorInfoLineOuter, Hex(0xFF808080), 0, "Overlay outer lines",
           "Lines of the information overlay box in the 3D viewer"),
    Colour("ColorInfoLineInner", &ColorInfoLineInner, Hex(0x80808080), 0, "Overlay inner lines",
           "Center line of the information overlay in the 3D viewer"),
    Colour("ColorColorScale", &ColorColorScale, Hex(0xFFFFFFFF), 0, "Color scale lines",
           "Lines of the color scale in the overlay"),
    Group("Airways tool", "Airways and airspaces"),
    Colour("ColorAirspaces", &ColorAirspaces, Hex(0x60000000), 0, "Airspace zones",
           "Transparency of the airspace zones"),
    Colour("ColorAirspacesLine", &ColorAirspacesLine, Hex(0x40000000), 0, "Airspace lines",
           "Transparency of the airspace lines when the altitude is used"),
    Colour("ColorAirspacesLineGround", &ColorAirspacesLineGround, Hex(0x80000000), 0,
           "Airspace ground lines",
           "Transparency of the airspace lines when the altitude is not used"),
    Colour("ColorAirwaysLower", &ColorAirwaysLower, Hex(0xFF40FF40), 0, "Lower airways",
           "Lines of the lower airways"),
    Colour("ColorAirwaysUpper", &ColorAirwaysUpper, Hex(0xFFFF0000), 0, "RNAV routes",
           "Lines of the RNAV routes"),
    Group("Altimeter tool", "Altimeter and distances"),
    Colour("ColorAltimeterLine", &ColorAltimeterLine, Hex(0xFF608080), 0, "Altimeter line",
           "Line of the Altimeter tool"),
    Colour("ColorDistancesLine", &ColorDistancesLine, Hex(0x00FFFFFF), 0, "Distances circles",
           "Circles of the Distances tool"),
    Colour("ColorDistancesCross", &ColorDistancesCross, Hex(0x40FFFFFF), 0, "Distances cross",
           "Crossed lines of the Distances tool"),
    Group("Asteroids", "Icon points and lines used for the asteroids, comets and moons"),
    Colour("ColorAsteroidPoint", &ColorAsteroidPoint, Hex(0xFF00C000), 0, "Asteroids point",
           "Small point used for the asteroids, comets and moons when labels and orbits are "
           "deactivated"),
    Colour("ColorAsteroidLine", &ColorAsteroidLine, Hex(0xC00000FF), 0, "Asteroids proximity line",
           "Lines used for the proximity detection of the asteroids, comets and moons"),
    Group("Atmosphere tool", "Atmosphere temperature, wind speed and glow effect"),
    Colour("ColorAtmosphereTempN50", &ColorAtmosphereTempN50, Hex(0xE0FF00FF), 0,
           "Air temperature at -50ºC",
           "Gradient used for the atmosphere temperature layer at -50ºC"),
    Colour("ColorAtmosphereTempN30", &ColorAtmosphereTempN30, Hex(0xE0FF0000), 0,
           "Air temperature at -30ºC",
           "Gradient used for the atmosphere temperature layer at -30ºC"),
    Colour("ColorAtmosphereTempN15", &ColorAtmosphereTempN15, Hex(0x80FFFF00), 0,
           "Air temperature at -15ºC",
           "Gradient used for the atmosphere temperature layer at -15ºC"),
    Colour("ColorAtmosphereTempP0", &ColorAtmosphereTempP0, Hex(0x00000000), 0,
           "Air temperature at 0ºC", "Gradient used for the atmosphere temperature layer at 0ºC"),
    Colour("ColorAtmosphereTempP15", &ColorAtmosphereTempP15, Hex(0x8000FFFF), 0,
           "Air temperature at 15ºC", "Gradient used for the atmosphere temperature layer at 15ºC"),
    Colour("ColorAtmosphereTempP30", &ColorAtmosphereTempP30, Hex(0xE00000FF), 0,
           "Air temperature at 30ºC", "Gradient used for the atmosphere temperature layer at 30ºC"),
    Colour("ColorAtmosphereWind5", &ColorAtmosphereWind5, Hex(0x00E0E0E0), 0, "Wind speed at 5 m/s",
           "Gradient used for the wind speed layer at 5 m/s"),
    Colour("ColorAtmosphereWind15", &ColorAtmosphereWind15, Hex(0x6080FF80), 0,
           "Wind speed at 15 m/s", "Gradient used for the wind speed layer at 15 m/s"),
    Colour("ColorAtmosphereWind25", &ColorAtmosphereWind25, Hex(0xC080FFFF), 0,
           "Wind speed at 25 m/s", "Gradient used for the wind speed layer at 25 m/s"),
    Colour("ColorAtmosphereWind50", &ColorAtmosphereWind50, Hex(0xE04040FF), 0,
           "Wind speed at 50 m/s", "Gradient used for the wind speed layer at 50 m/s"),
    Colour("ColorAtmosphereWind75", &ColorAtmosphereWind75, Hex(0xE0FF40FF), 0,
           "Wind speed at 75 m/s", "Gradient used for the wind speed layer at 75 m/s"),
    Colour("ColorAtmosphereWind100", &ColorAtmosphereWind100, Hex(0xE0FF4040), 0,
           "Wind speed at 100 m/s", "Gradient used for the wind speed layer at 100 m/s"),
    Colour("ColorAtmosphereWind125", &ColorAtmosphereWind125, Hex(0xE0FFFFFF), 0,
           "Wind speed at 125 m/s", "Gradient used for the wind speed layer at 125 m/s"),
    Colour("ColorGlowEarthAir", &ColorGlowEarthAir, Hex(0x00FF4000), 0, "Earth atmosphere glow",
           "Earth atmosphere glow at upper atmosphere"),
    Colour("ColorGlowEarthGround", &ColorGlowEarthGround, Hex(0x00FFD090), 0, "Earth ground glow",
           "Earth atmosphere glow at ground level"),
    Colour("ColorGlowMarsAir", &ColorGlowMarsAir, Hex(0x000080FF), 0, "Mars atmosphere glow",
           "Mars atmosphere glow at upper atmosphere"),
    Colour("ColorGlowMarsGround", &ColorGlowMarsGround, Hex(0x00A0D0E0), 0, "Mars ground glow",
           "Mars atmosphere glow at ground level"),
    Colour("ColorGlowSunNear", &ColorGlowSunNear, Hex(0xA0C0F0FF), 0, "Sun glow near",
           "Sun glow at near distance"),
    Colour("ColorGlowSunMiddle", &ColorGlowSunMiddle, Hex(0x50C0F0FF), 0, "Sun glow middle",
           "Sun glow at middle distance"),
    Colour("ColorGlowSunFar", &ColorGlowSunFar, Hex(0x00C0F0FF), 0, "Sun glow far",
           "Sun glow at far distance"),
    Group("Axes tool", "Spacecraft, rover and planets axes"),
    Colour("ColorAxesLine", &ColorAxesLine, Hex(0xFF000080), 0, "Reference axes",
           "Lines of the axes aligned with the reference plane"),
    Colour("ColorAxesPlanet", &ColorAxesPlanet, Hex(0xFF00C000), 0, "Planet axes",
           "Lines of the planets axes"),
    Colour("ColorAxesShip", &ColorAxesShip, Hex(0xFF00C000), 0, "Spacecraft axes",
           "Lines of the spacecraft axes"),
    Colour("ColorAxesModel", &ColorAxesModel, Hex(0xFF00C000), 0, "3D model axes",
           "Lines of the axes in the Stages and Rover 3D model views"),
    Group("Boundaries tool", "Land and water boundaries and populated areas"),
    Colour("ColorAreasLine", &ColorAreasLine, Hex(0xFF0000FF), 0, "Populated areas",
           "Lines of the highly populated areas"),
    Colour("ColorLandLine", &ColorLandLine, Hex(0xFFFFFFFF), 0, "Land boundaries",
           "Lines of the land boundaries of the countries"),
    Colour("ColorLandLineDark", &ColorLandLineDark, Hex(0xFF404040), 0, "Land boundaries dark",
           "Lines of the land boundaries of the countries used for bright textures"),
    Colour("ColorSeaLine", &ColorSeaLine, Hex(0xFFFFC080), 0, "Water boundaries",
           "Lines of the water boundaries at 200 nautical miles"),
    Group("Compass tool", "Compass and background grid"),
    Colour("ColorCompassCircle", &ColorCompassCircle, Hex(0xFFC0C0C0), 0, "Compass circle",
           "Circle of the Compass tool"),
    Colour("ColorCompassCross", &ColorCompassCross, Hex(0x80C0C0C0), 0, "Compass cross",
           "Crossed lines of the Compass tool"),
    Colour("ColorCompassDiskCenter", &ColorCompassDiskCenter, Hex(0x20C0C0C0), 0,
           "Compass center disk", "Center disk of the Compass tool"),
    Colour("ColorCompassDiskOuter", &ColorCompassDiskOuter, Hex(0x40C0C0C0), 0,
           "Compass outer disk", "Outer disk of the Compass tool"),
    Colour("ColorCompassGrid", &ColorCompassGrid, Hex(0x80C0C0C0), 0, "Background grid",
           "Lines of the grid projected in the starfield background"),
    Group("Gravity field", "Gravity field disk, grid and vectors"),
    Colour("ColorGravityDiskInner100", &ColorGravityDiskInner100, Hex(0x80FF0080), 0,
           "Gravity inner disk at 100%",
           "Inner disk of the Gravity field tool at 100% of the planet surface gravity"),
    Colour("ColorGravityDiskOuter50", &ColorGravityDiskOuter50, Hex(0x48FF0080), 0,
           "Gravity outer disk at 50%",
           "Outer disk of the Gravity field tool at 50% of the planet surface gravity"),
    Colour("ColorGravityDiskInner50", &ColorGravityDiskInner50, Hex(0x40FF0080), 0,
           "Gravity inner disk at 50%",
           "Inner disk of the Gravity field tool at 50% of the planet surface gravity"),
    Colour("ColorGravityDiskOuter10", &ColorGravityDiskOuter10, Hex(0x28FF0080), 0,
           "Gravity outer disk at 10%",
           "Outer disk of the Gravity field tool at 10% of the planet surface gravity"),
    Colour("ColorGravityDiskInner10", &ColorGravityDiskInner10, Hex(0x20FF0080), 0,
           "Gravity inner disk at 10%",
           "Inner disk of the Gravity field tool at 10% of the planet surface gravity"),
    Colour("ColorGravityDiskOuter1", &ColorGravityDiskOuter1, Hex(0x18FF0080), 0,
           "Gravity outer disk at 1%",
           "Outer disk of the Gravity field tool at 1% of the planet surface gravity"),
    Colour("ColorGravityZone10m", &ColorGravityZone10m, Hex(0xFFFFFFFF), 0,
           "Gravity zone at 10 m/s²",
           "Gradient used for the zone in the Gravity field tool at 10 m/s²"),
    Colour("ColorGravityZone1m", &ColorGravityZone1m, Hex(0xC0FF00FF), 0, "Gravity zone at 1 m/s²",
           "Gradient used for the zone in the Gravity field tool at 1 m/s²"),
    Colour("ColorGravityZone100mm", &ColorGravityZone100mm, Hex(0x80FF0000), 0,
           "Gravity zone at 0.1 m/s²",
           "Gradient used for the zone in the Gravity field tool at 0.1 m/s²"),
    Colour("ColorGravityZone10mm", &ColorGravityZone10mm, Hex(0x00000000), 0,
           "Gravity zone at 0.01 m/s²",
           "Gradient used for the zone in the Gravity field tool at 0.01 m/s²"),
    Colour("ColorGravityGrid", &ColorGravityGrid, Hex(0x80D0A0B0), 0, "Gravity grid",
           "Lines of the grid used in the Gravity field tool"),
    Colour("ColorGravityVectorPoint", &ColorGravityVectorPoint, Hex(0xFFD0A0B0), 0,
           "Gravity vector point", "Start point of the vectors used in the Gravity field tool"),
    Colour("ColorGravityVectorTail", &ColorGravityVectorTail, Hex(0x00D0A0B0), 0,
           "Gravity vector tail", "Tail of the vectors used in the Gravity field tool"),
    Group("Planet grid", "Planet meridians and parallels"),
    Colour("ColorPlanetGrid", &ColorPlanetGrid, Hex(0x80808080), 0, "Planet grid line",
           "Lines used in the meridians and parallels of the planet Grid tool"),
    Colour("ColorPlanetGridDivisor", &ColorPlanetGridDivisor, Hex(0xFF808080), 0,
           "Planet grid divisor",
           "Lines placed at 10º interval of latitude and longitude used in the planet Grid tool"),
    Colour("ColorPlanetGridGreenwich", &ColorPlanetGridGreenwich, Hex(0x8080FF80), 0,
           "Planet grid Greenwich", "Line of the Greenwich meridian used in the planet Grid tool"),
    Colour("ColorPlanetGridEquator", &ColorPlanetGridEquator, Hex(0x8080FFFF), 0,
           "Planet grid Equator", "Line of the Equator parallel used in the planet Grid tool"),
    Group("Magnetic field", "Magnetic field vectors"),
    Colour("ColorMagneticVectorsN", &ColorMagneticVectorsN, Hex(0xFF00FF00), 0,
           "Magnetic field vectors N",
           "Part of the vectors aligned with the North Pole used in the Magnetic field tool"),
    Colour("ColorMagneticVectorsS", &ColorMagneticVectorsS, Hex(0xFF0000FF), 0,
           "Magnetic field vectors S",
           "Part of the vectors aligned with the South Pole used in the Magnetic field tool"),
    Group("Spacecraft path", "Path of the spacecraft"),
    Colour("ColorPathBehind", &ColorPathBehind, Hex(0xFF006060), 0, "Spacecraft path",
           "Line of the spacecraft path before the current time position"),
    Colour("ColorPathAhead", &ColorPathAhead, Hex(0x80006060), 0, "Spacecraft path ahead",
           "Line of the spacecraft path after the current time position"),
    Colour("ColorPathFlatBehind", &ColorPathFlatBehind, Hex(0x80C0C0C0), 0, "Spacecraft path flat",
           "Line of the spacecraft path before the current time position in flat view"),
    Colour("ColorPathFlatAhead", &ColorPathFlatAhead, Hex(0xFFA0C0C0), 0,
           "Spacecraft path flat ahead",
           "Line of the spacecraft path after the current time position in flat view"),
    Colour("ColorPathStationAvailable", &ColorPathStationAvailable, Hex(0xFF208020), 0,
           "Spacecraft path available", "Line of the spacecraft path when a station is available"),
    Colour("ColorPathStationUnavailable", &ColorPathStationUnavailable, Hex(0xFF202060), 0,
           "Spacecraft path unavailable",
           "Line of the spacecraft path when a station is unavailable"),
    Colour("ColorPathKML", &ColorPathKML, Hex(0xFFC040C0), 0, "KML path default",
           "Line of the KML path loaded in memory"),
    Colour("ColorPathKMLLine", &ColorPathKMLLine, Hex(0xFF80B0B0), 0, "KML altitude lines",
           "Lines projected on ground used for the KML path and the tracking paths"),
    Colour("ColorPathKMLPlane", &ColorPathKMLPlane, Hex(0x6080A0A0), 0, "KML altitude planes",
           "Planes projected on ground used for the KML path and the tracking paths"),
    Colour("ColorPathTrack", &ColorPathTrack, Hex(0xFF80FFFF), 0, "Tracking object path",
           "Line of the tracking object path"),
    Text("ColorPathTrackKML", &ColorPathTrackKML, "7f00ffff", "Tracking object path KML",
         "Line of the tracking object path when saved to a KML file"),
    Colour("ColorPathStation", &ColorPathStation, Hex(0xFF80FF80), 0, "Ground station path",
           "Line of the ground station path"),
    Text("ColorPathStationKML", &ColorPathStationKML, "7f00ff00", "Ground station path KML",
         "Line of the ground station path when saved to a KML file"),
    Colour(
        "ColorTrackSphere", &ColorTrackSphere, Hex(0x4000FFFF), 0, "Tracking object distance",
        "Translucent sphere showing the distance between the spacecraft and the tracking object"),
    Colour("ColorTrackLine", &ColorTrackLine, Hex(0x80FFFFFF), 0, "Tracking object line",
           "Line connecting the ground station and the tracking object"),
    Group("Planets", "3D models of the planets when no textures are used"),
    Colour("ColorPlanetSun", &ColorPlanetSun, Hex(0xFFD0FFFF), 0, "3D model Sun",
           "3D model of the Sun when no textures are used"),
    Colour("ColorPlanetEarth", &ColorPlanetEarth, Hex(0xFF503000), 0, "3D model Earth",
           "3D model of the Earth when no textures are used"),
    Colour("ColorPlanetMoon", &ColorPlanetMoon, Hex(0xFF808080), 0, "3D model Moon",
           "3D model of the Moon when no textures are used"),
    Colour("ColorPlanetMercury", &ColorPlanetMercury, Hex(0xFF808080), 0, "3D model Mercury",
           "3D model of Mercury when no textures are used"),
    Colour("ColorPlanetVenus", &ColorPlanetVenus, Hex(0xFF6090A0), 0, "3D model Venus",
           "3D model of Venus when no textures are used"),
    Colour("ColorPlanetMars", &ColorPlanetMars, Hex(0xFF406080), 0, "3D model Mars",
           "3D model of Mars when no textures are used"),
    Colour("ColorPlanetJupiter", &ColorPlanetJupiter, Hex(0xFF80A0A0), 0, "3D model Jupiter",
           "3D model of Jupiter when no textures are used"),
    Colour("ColorPlanetSaturn", &ColorPlanetSaturn, Hex(0xFF90A0A0), 0, "3D model Saturn",
           "3D model of Saturn when no textures are used"),
    Colour("ColorPlanetUranus", &ColorPlanetUranus, Hex(0xFFA0A080), 0, "3D model Uranus",
           "3D model of Uranus when no textures are used"),
    Colour("ColorPlanetNeptune", &ColorPlanetNeptune, Hex(0xFFA08040), 0, "3D model Neptune",
           "3D model of Neptune when no textures are used"),
    Colour("ColorPlanetPluto", &ColorPlanetPluto, Hex(0xFF507080), 0, "3D model Pluto",
           "3D model of Pluto when no textures are used"),
    Colour("ColorPlanetIo", &ColorPlanetIo, Hex(0xFF80D0D0), 0, "3D model Io",
           "3D model of Io when no textures are used"),
    Colour("ColorPlanetEuropa", &ColorPlanetEuropa, Hex(0xFFC0D0D0), 0, "3D model Europa",
           "3D model of Europa when no textures are used"),
    Colour("ColorPlanetGanymede", &ColorPlanetGanymede, Hex(0xFF608080), 0, "3D model Ganymede",
           "3D model of Ganymede when no textures are used"),
    Colour("ColorPlanetCallisto", &ColorPlanetCallisto, Hex(0xFF90B0C0), 0, "3D model Callisto",
           "3D model of Callisto when no textures are used"),
    Colour("ColorPlanetTitan", &ColorPlanetTitan, Hex(0xFF60A0C0), 0, "3D model Titan",
           "3D model of Titan when no textures are used"),
    Colour("ColorPlanetTriton", &ColorPlanetTriton, Hex(0xFFC0C0C0), 0, "3D model Triton",
           "3D model of Triton when no textures are used"),
    Colour("ColorPlanetCeres", &ColorPlanetCeres, Hex(0xFFB0B0B0), 0, "3D model Ceres",
           "3D model of Ceres when no textures are used"),
    Group("Satellites", "Icon points and lines used for the satellites"),
    Colour("ColorSatellitePoint", &ColorSatellitePoint, Hex(0xFF00C000), 0, "Satellite point",
           "Small point used for the satellites when labels and orbits are deactivated"),
    Colour("ColorSatelliteLine", &ColorSatelliteLine, Hex(0xC00000FF), 0,
           "Satellite proximity line", "Lines used for the proximity detection of the satellites"),
    Group("Stars", "Starfield background, ground stations and trajectory prediction"),
    Colour("ColorStars", &ColorStars, Hex(0xFF808080), 0, "Stars point",
           "Point used for every star in the starfield background"),
    Group("Stations", "Starfield background, ground stations and trajectory prediction"),
    Colour("ColorStationLine", &ColorStationLine, Hex(0x80C000C0), 0, "Station available line",
           "Lines connecting the spacecraft and the available ground stations"),
    Colour("ColorStationTarget", &ColorStationTarget, Hex(0xFFFF8040), 0, "Station target line",
           "Line connecting the spacecraft and the ground station used as target"),
    Group("Trajectory tool", "Starfield background, ground stations and trajectory prediction"),
    Colour("ColorTrajectory", &ColorTrajectory, Hex(0xFF8080FF), 0, "Trajectory prediction line",
           "Line of the path used for the Trajectory prediction tool"),
    Group("Ranges tools", "Distances projected on the main plane"),
    Colour(
        "ColorAltitudeCircle", &ColorAltitudeCircle, Hex(0xFF808080), 0,
        "Spacecraft altitude range",
        "Circle of the spacecraft distance to the nearest planet projected on the reference plane"),
    Colour("ColorAtmosphereInner", &ColorAtmosphereInner, Hex(0x60FF8000), 0,
           "Atmosphere inner disk", "Earth atmosphere inner disk aligned with the reference plane"),
    Colour("ColorAtmosphereOuter", &ColorAtmosphereOuter, Hex(0x40FF8000), 0,
           "Atmosphere outer disk", "Earth atmosphere outer disk aligned with the reference plane"),
    Colour("ColorIonosphereInner", &ColorIonosphereInner, Hex(0x30FF8000), 0,
           "Ionosphere inner disk", "Earth ionosphere inner disk aligned with the reference plane"),
    Colour("ColorIonosphereOuter", &ColorIonosphereOuter, Hex(0x20FF8000), 0,
           "Ionosphere outer disk", "Earth ionosphere outer disk aligned with the reference plane"),
    Colour(
        "ColorApoapsis", &ColorApoapsis, Hex(0xFF000080), 0, "Spacecraft apoapsis",
        "Circle of the maximum spacecraft distance to the planet projected on the reference plane"),
    Colour(
        "ColorPeriapsis", &ColorPeriapsis, Hex(0xFF000080), 0, "Spacecraft periapsis",
        "Circle of the minimum spacecraft distance to the planet projected on the reference plane"),
    Colour("ColorBrakingInner", &ColorBrakingInner, Hex(0x600000FF), 0,
           "Braking distance inner disk",
           "Inner disk of the spacecraft braking distance aligned with the reference plane"),
    Colour("ColorBrakingOuter", &ColorBrakingOuter, Hex(0x400000FF), 0,
           "Braking distance outer disk",
           "Outer disk of the spacecraft braking distance aligned with the reference plane"),
    Colour("ColorOrbitalPlaneEarth", &ColorOrbitalPlaneEarth, Hex(0xFF00A0A0), 0,
           "Orbital plane at Earth",
           "Circle of the spacecraft orbital plane projected on Earth surface"),
    Colour("ColorOrbitalPlaneMoon", &ColorOrbitalPlaneMoon, Hex(0xFF006060), 0,
           "Orbital plane at Moon",
           "Circle of the spacecraft orbital plane located at the Moon distance"),
    Colour("ColorAsteroidOrbit", &ColorAsteroidOrbit, Hex(0x80808080), 0, "Asteroids orbit",
           "Orbit of the asteroids, comets and moons"),
    Colour("ColorAsteroidOrbitSelected", &ColorAsteroidOrbitSelected, Hex(0xFF60A0A0), 0,
           "Asteroids selected orbit", "Orbit of the selected asteroid, comet or moon"),
    Colour("ColorSatelliteOrbit", &ColorSatelliteOrbit, Hex(0x80808080), 0, "Satellites orbit",
           "Orbit of the satellites"),
    Colour("ColorSatelliteOrbitSelected", &ColorSatelliteOrbitSelected, Hex(0xFF60A0A0), 0,
           "Satellites selected orbit", "Orbit of the selected satellite"),
    Colour("ColorPlanetOrbit", &ColorPlanetOrbit, Hex(0x80808080), 0, "Planets orbit",
           "Orbit of the planets"),
    Colour("ColorPlanetOrbitSelected", &ColorPlanetOrbitSelected, Hex(0xFF60A0A0), 0,
           "Planets selected orbit", "Orbit of the selected planet"),
    Group("Vectors tools", "Distances and force vectors"),
    Colour("ColorAirDrag", &ColorAirDrag, Hex(0xFF0000FF), 0, "Air drag deceleration",
           "Vector of the spacecraft deceleration due to the atmosphere drag"),
    Colour("ColorAirLift", &ColorAirLift, Hex(0xFF00FF00), 0, "Air lift acceleration",
           "Vector of the spacecraft acceleration due to the atmosphere lift"),
    Colour("ColorAltitudePlane", &ColorAltitudePlane, Hex(0xFF606060), 0,
           "Altitude to reference plane",
           "Line of the spacecraft altitude projected on the reference plane"),
    Colour("ColorAltitudeProjection", &ColorAltitudeProjection, Hex(0xFF606060), 0,
           "Ground projection", "Line of the spacecraft altitude projected on the ground"),
    Colour("ColorSpeedGround", &ColorSpeedGround, Hex(0xFF606000), 0, "Speed relative to ground",
           "Vector of the spacecraft speed relative to the nearest planet ground"),
    Colour("ColorMagneticCompassN", &ColorMagneticCompassN, Hex(0xFF00FF00), 0,
           "Magnetic field vector N",
           "Part of the magnetic field vector aligned with the North Pole"),
    Colour("ColorMagneticCompassS", &ColorMagneticCompassS, Hex(0xFF0000FF), 0,
           "Magnetic field vector S",
           "Part of the magnetic field vector aligned with the South Pole"),
    Colour("ColorNetGravity", &ColorNetGravity, Hex(0xFF8080FF), 0, "Net gravity force",
           "Vector of the gravity force felt by the spacecraft minus the centripetal acceleration"),
    Colour("ColorSpeedCenter", &ColorSpeedCenter, Hex(0xFF006000), 0, "Speed relative to planet",
           "Vector of the spacecraft speed relative to the nearest planet center"),
    Colour("ColorSpeedVertical", &ColorSpeedVertical, Hex(0xFFFF8080), 0, "Vertical speed",
           "Vector of the spacecraft vertical speed relative to the nearest planet"),
    Colour("ColorDeviationLine", &ColorDeviationLine, Hex(0x0080FFFF), 0, "Deviation line",
           "Lines showing the attitude control force used in the Deviation tool"),
    Colour("ColorDeviationBackNear", &ColorDeviationBackNear, Hex(0x80C06020), 0,
           "Deviation background near",
           "Background of the Deviation tool near the current time position"),
    Colour("ColorDeviationBackFar", &ColorDeviationBackFar, Hex(0x00C06020), 0,
           "Deviation background far",
           "Background of the Deviation tool far from the current time position"),
    Colour("ColorDeviationCenter", &ColorDeviationCenter, Hex(0x60808080), 0,
           "Deviation center line", "Center line in the background of the Deviation tool"),
    Group("Onboard sensor", "Onboard sensor tools"),
    Colour("ColorSensorFOVLineNear", &ColorSensorFOVLineNear, Hex(0x80C0FFFF), 0,
           "Sensor FOV lines near",
           "Lines used in the sensor FOV projection tool near the spacecraft"),
    Colour("ColorSensorFOVLineFar", &ColorSensorFOVLineFar, Hex(0x40C0FFFF), 0,
           "Sensor FOV lines far",
           " Lines used in the sensor FOV projection tool far from the spacecraft"),
    Colour("ColorSensorFOVPlaneNear", &ColorSensorFOVPlaneNear, Hex(0x40FFFFC0), 0,
           "Sensor FOV planes near",
           "Planes used in the sensor FOV projection tool near the spacecraft"),
    Colour("ColorSensorFOVPlaneFar", &ColorSensorFOVPlaneFar, Hex(0x40FFFFC0), 0,
           "Sensor FOV planes far",
           "Planes used in the sensor FOV projection tool far from the spacecraft"),
    Colour("ColorTraceLine", &ColorTraceLine, Hex(0x0080FFFF), 0, "Trace line",
           "Line following the current target used in the Trace tool"),
    Colour("ColorTraceCursor", &ColorTraceCursor, Hex(0x60808080), 0, "Trace target cross",
           "Crossed lines following the current target used in the Trace tool"),
    Colour("ColorTraceCenter", &ColorTraceCenter, Hex(0x80808080), 0, "Trace center cross",
           "Crossed lines centered on the onboard sensor view used in the Trace tool"),
    Group("3D graph", "3D graph model and lines"),
    Colour("ColorGraph3DFaceBlue", &ColorGraph3DFaceBlue, Hex(0xFFFFE0C0), 0, "3D graph faces blue",
           "Blue option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DFaceRed", &ColorGraph3DFaceRed, Hex(0xFFC0D0FF), 0, "3D graph faces red",
           "Red option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DFaceGreen", &ColorGraph3DFaceGreen, Hex(0xFFA0FFB0), 0,
           "3D graph faces green", "Green option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DFaceYellow", &ColorGraph3DFaceYellow, Hex(0xFFA0FFFF), 0,
           "3D graph faces yellow", "Yellow option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DFaceGray", &ColorGraph3DFaceGray, Hex(0xFFE0E0E0), 0, "3D graph faces gray",
           "Gray option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DFaceWhite", &ColorGraph3DFaceWhite, Hex(0xFFFFFFFF), 0,
           "3D graph faces white", "White option for the graph color used in the 3D graph"),
    Colour("ColorGraph3DLineBlue", &ColorGraph3DLineBlue, Hex(0xFFFF8040), 0, "3D graph lines blue",
           "Blue option for the line color used in the 3D graph"),
    Colour("ColorGraph3DLineRed", &ColorGraph3DLineRed, Hex(0xFF6060FF), 0, "3D graph lines red",
           "Red option for the line color used in the 3D graph"),
    Colour("ColorGraph3DLineGreen", &ColorGraph3DLineGreen, Hex(0xFF40C040), 0,
           "3D graph lines green", "Green option for the line color used in the 3D graph"),
    Colour("ColorGraph3DLineGray", &ColorGraph3DLineGray, Hex(0xFFA0A0A0), 0, "3D graph lines gray",
           "Gray option for the line color used in the 3D graph"),
    Colour("ColorGraph3DLineBlack", &ColorGraph3DLineBlack, Hex(0xFF404040), 0,
           "3D graph lines black", "Black option for the line color used in the 3D graph"),
    Colour("ColorGraph3DAxes", &ColorGraph3DAxes, Hex(0xFF00C000), 0, "3D graph axes lines",
           "Lines of the axes used in the 3D graph"),
    Colour("ColorGraph3DPlane", &ColorGraph3DPlane, Hex(0x80808080), 0, "3D graph projection",
           "Lines projected on the reference plane used in the 3D graph"),
    Colour("ColorGraph3DMaximum", &ColorGraph3DMaximum, Hex(0xC08080FF), 0,
           "3D graph maximum value", "Line of the maximum value used in the 3D graph"),
    Colour("ColorGraph3DSelected", &ColorGraph3DSelected, Hex(0xC080FF80), 0,
           "3D graph selected value", "Line of the selected point used in the 3D graph"),
    Group("Graph panel", "Graph panel lines"),
    Colour("ColorGraphLine", &ColorGraphLine, Hex(0x00A0A0A0), 0, "Graph reference lines",
           "Reference lines used in the Graph panel and the Input graph"),
    Colour("ColorGraphThrust", &ColorGraphThrust, Hex(0x00FF8080), 0, "Graph mass line",
           "Line of the spacecraft mass used in the Graph panel"),
    Colour("ColorGraphAccel", &ColorGraphAccel, Hex(0x0040C040), 0, "Graph acceleration line",
           "Line of the spacecraft acceleration used in the Graph panel"),
    Colour("ColorGraphDrag", &ColorGraphDrag, Hex(0x004040C0), 0, "Graph drag line",
           "Line of the atmosphere drag used in the Graph panel"),
    Colour("ColorGraphTemp", &ColorGraphTemp, Hex(0x0040C0C0), 0, "Graph temperature line",
           "Line of the spacecraft temperature used in the Graph panel"),
    Colour("ColorGraphAltitude", &ColorGraphAltitude, Hex(0x0040C040), 0, "Graph altitude line",
           "Line of the spacecraft altitude used in the Graph panel"),
    Colour("ColorGraphSpeed", &ColorGraphSpeed, Hex(0x004040C0), 0, "Graph speed line",
           "Line of the speed used in the Graph panel"),
    Colour("ColorGraphHumidity", &ColorGraphHumidity, Hex(0x00FF8080), 0, "Graph air humidity line",
           "Line of the atmosphere humidity used in the Graph panel"),
    Colour("ColorGraphLink", &ColorGraphLink, Hex(0x00907090), 0, "Graph station background",
           "Background used in the Graph panel when ground stations are available"),
    Colour("ColorGraphAirspace", &ColorGraphAirspace, Hex(0x00C0C0C0), 0,
           "Graph airspace background",
           "Background used in the Graph panel when airspaces are detected"),
    Colour("ColorGraphLinkAirspace", &ColorGraphLinkAirspace, Hex(0x00605060), 0,
           "Graph all background",
           "Background used in the Graph panel when both ground stations are available and "
           "airspaces are detected"),
    Group("Input graph", "Input graph lines"),
    Colour("ColorInputGraph1", &ColorInputGraph1, Hex(0x004040C0), 0, "Input graph data line 1",
           "Line of the input data 1 used in the Input graph"),
    Colour("ColorInputGraph2", &ColorInputGraph2, Hex(0x00FF8080), 0, "Input graph data line 2",
           "Line of the input data 2 used in the Input graph"),
    Colour("ColorInputGraph3", &ColorInputGraph3, Hex(0x0040C040), 0, "Input graph data line 3",
           "Line of the input data 3 used in the Input graph"),
    Colour("ColorInputGraph4", &ColorInputGraph4, Hex(0x0040C0C0), 0, "Input graph data line 4",
           "Line of the input data 4 used in the Input graph"),
    Colour("ColorInputGraph5", &ColorInputGraph5, Hex(0x00C040C0), 0, "Input graph data line 5",
           "Line of the input data 5 used in the Input graph"),
    Colour("ColorInputGraph6", &ColorInputGraph6, Hex(0x00C0C060), 0, "Input graph data line 6",
           "Line of the input data 6 used in the Input graph"),
    Colour("ColorInputGraph7", &ColorInputGraph7, Hex(0x000080FF), 0, "Input graph data line 7",
           "Line of the input data 7 used in the Input graph"),
    Colour("ColorInputGraph8", &ColorInputGraph8, Hex(0x00C08000), 0, "Input graph data line 8",
           "Line of the input data 8 used in the Input graph"),
    Group("Burn editor graph", "Burn editor graph lines"),
    Colour("ColorBurnThrust", &ColorBurnThrust, Hex(0x000000A0), 0, "Burn editor thrust",
           "Line of the engine thrust used in the burn graph of the Burn editor"),
    Colour("ColorBurnPressure", &ColorBurnPressure, Hex(0x00008000), 0, "Burn editor pressure",
           "Line of the combustion chamber pressure used in the burn graph of the Burn editor"),
    Colour("ColorBurnRate", &ColorBurnRate, Hex(0x000080E0), 0, "Burn editor burn rate",
           "Line of the propellant burn rate used in the burn graph of the Burn editor"),
    Colour("ColorBurnRatio", &ColorBurnRatio, Hex(0x00C06040), 0, "Burn editor expansion ratio",
           "Line of the nozzle expansion ratio used in the burn graph of the Burn editor"),
    Colour("ColorBurnThroatClass", &ColorBurnThroatClass, Hex(0x00004080), 0,
           "Burn editor throat class",
           "Line of the total impulse used in the nozzle throat graph of the Burn editor"),
    Colour("ColorBurnThroatIsp", &ColorBurnThroatIsp, Hex(0x00800080), 0, "Burn editor throat Isp",
           "Line of the specific impulse used in the nozzle throat graph of the Burn editor"),
    Colour("ColorBurnThroatThrust", &ColorBurnThroatThrust, Hex(0x00008080), 0,
           "Burn editor throat thrust",
           "Line of the maximum engine thrust used in the nozzle throat graph of the Burn editor"),
    Colour("ColorBurnThroatPressure", &ColorBurnThroatPressure, Hex(0x00008000), 0,
           "Burn editor throat pressure",
           "Line of the maximum combustion chamber pressure used in the nozzle throat graph of the "
           "Burn editor"),
    Colour("ColorBurnExitClass", &ColorBurnExitClass, Hex(0x000080E0), 0, "Burn editor exit class",
           "Line of the total impulse used in the nozzle exit graph of the Burn editor"),
    Colour("ColorBurnExitIsp", &ColorBurnExitIsp, Hex(0x00C06040), 0, "Burn editor exit Isp",
           "Line of the specific impulse used in the nozzle exit graph of the Burn editor"),
    Colour("ColorBurnExitThrust", &ColorBurnExitThrust, Hex(0x000000A0), 0,
           "Burn editor exit thrust",
           "Line of the maximum engine thrust used in the nozzle exit graph of the Burn editor"),
    Colour("ColorBurnExitPressure", &ColorBurnExitPressure, Hex(0x00C0C000), 0,
           "Burn editor exit pressure",
           "Line of the maximum combustion chamber pressure used in the nozzle exit graph of the "
           "Burn editor"),
    Group("2D viewer spacecraft", "2D viewer spacecraft model"),
    Colour("ColorShipModel2D", &ColorShipModel2D, Hex(0x00FFFFFF), 0, "2D spacecraft model",
           "Model of the spacecraft used in 2D render mode"),
    Colour("ColorShipEngineInside2D", &ColorShipEngineInside2D, Hex(0x0000E0E0), 0,
           "2D engine glow inside", "Glow inside of the spacecraft engine used in 2D render mode"),
    Colour("ColorShipEngineOutside2D", &ColorShipEngineOutside2D, Hex(0x002020C0), 0,
           "2D engine glow outside",
           "Glow outside of the spacecraft engine used in 2D render mode"),
    Group("2D viewer tools", "2D viewer ranges and vectors"),
    Colour("ColorAltitudeCircle2D", &ColorAltitudeCircle2D, Hex(0x00404040), 0,
           "2D altitude circle",
           "Circle of the spacecraft distance to the nearest planet used in 2D render mode"),
    Colour("ColorPlanetOrbit2D", &ColorPlanetOrbit2D, Hex(0x00404040), 0, "2D planets orbit",
           "Orbit of planets used in 2D render mode"),
    Colour("ColorAtmosphere2D", &ColorAtmosphere2D, Hex(0x00808000), 0, "2D atmosphere circle",
           "Circle of the Earth atmosphere used in 2D render mode"),
    Colour("ColorIonosphere2D", &ColorIonosphere2D, Hex(0x00404000), 0, "2D ionosphere circle",
           "Circle of the Earth ionosphere used in 2D render mode"),
    Colour("ColorApoapsis2D", &ColorApoapsis2D, Hex(0x00000060), 0, "2D spacecraft apoapsis",
           "Circle of the maximum spacecraft distance to the planet used in 2D render mode"),
    Colour("ColorPeriapsis2D", &ColorPeriapsis2D, Hex(0x00000060), 0, "2D spacecraft periapsis",
           "Circle of the minimum spacecraft distance to the planet used in 2D render mode"),
    Colour("ColorBraking2D", &ColorBraking2D, Hex(0x00000060), 0, "2D braking distance",
           "Circle of the spacecraft braking distance used in 2D render mode"),
    Colour("ColorPath2D", &ColorPath2D, Hex(0x00006060), 0, "2D spacecraft path",
           "Line of the spacecraft path used in 2D render mode"),
    Colour("ColorSnapLabel2D", &ColorSnapLabel2D, Hex(0x00A0A0A0), 0, "2D snapshot labels",
           "Labels of the snapshots used in 2D render mode"),
    Colour("ColorSnapPoint2D", &ColorSnapPoint2D, Hex(0x0000C000), 0, "2D snapshot point",
           "Small point for the snapshots used in 2D render mode"),
    Colour("ColorSpeedCenter2D", &ColorSpeedCenter2D, Hex(0x00006000), 0,
           "2D speed relative to planet",
           "Vector of the spacecraft speed relative to the planet center used in 2D render mode"),
    Colour("ColorSpeedGround2D", &ColorSpeedGround2D, Hex(0x00606000), 0,
           "2D speed relative to ground",
           "Vector of the spacecraft speed relative to the planet ground used in 2D render mode"),
    Colour("ColorAltimeterLine2D", &ColorAltimeterLine2D, Hex(0x0080C0C0), 0, "2D altimeter line",
           "Line of the Altimeter tool used in 2D render mode"),
    Group("2D viewer planets", "2D viewer planets models"),
    Colour("ColorPlanetSun2D", &ColorPlanetSun2D, Hex(0x00D0FFFF), 0, "2D model Sun",
           "Model of the Sun used in 2D render mode"),
    Colour("ColorPlanetEarth2D", &ColorPlanetEarth2D, Hex(0x00800000), 0, "2D model Earth",
           "Model of the Earth used in 2D render mode"),
    Colour("ColorPlanetMoon2D", &ColorPlanetMoon2D, Hex(0x00808080), 0, "2D model Moon",
           "Model of the Moon used in 2D render mode"),
    Colour("ColorPlanetMercury2D", &ColorPlanetMercury2D, Hex(0x00808080), 0, "2D model Mercury",
           "Model of Mercury used in 2D render mode"),
    Colour("ColorPlanetVenus2D", &ColorPlanetVenus2D, Hex(0x006090A0), 0, "2D model Venus",
           "Model of Venus used in 2D render mode"),
    Colour("ColorPlanetMars2D", &ColorPlanetMars2D, Hex(0x00406080), 0, "2D model Mars",
           "Model of Mars used in 2D render mode"),
    Colour("ColorPlanetJupiter2D", &ColorPlanetJupiter2D, Hex(0x0080A0A0), 0, "2D model Jupiter",
           "Model of Jupiter used in 2D render mode"),
    Colour("ColorPlanetSaturn2D", &ColorPlanetSaturn2D, Hex(0x0090A0A0), 0, "2D model Saturn",
           "Model of Saturn used in 2D render mode"),
    Colour("ColorPlanetUranus2D", &ColorPlanetUranus2D, Hex(0x00A0A080), 0, "2D model Uranus",
           "Model of Uranus used in 2D render mode"),
    Colour("ColorPlanetNeptune2D", &ColorPlanetNeptune2D, Hex(0x00A08040), 0, "2D model Neptune",
           "Model of Neptune used in 2D render mode"),
    Colour("ColorPlanetPluto2D", &ColorPlanetPluto2D, Hex(0x00507080), 0, "2D model Pluto",
           "Model of Pluto used in 2D render mode"),
};

} // namespace

std::span<const ColorEntry> NamedColourTable() {
    return Table;
}

const ColorEntry *FindNamedColour(const std::string &key) {
    if (key.empty())
        return nullptr;
    for (const ColorEntry &e : Table)
        if (key == e.key)
            return &e;
    return nullptr;
}

} // namespace tarvo
