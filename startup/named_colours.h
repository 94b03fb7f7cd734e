// The named colours: one program-wide variable per entry of the colour table, named after its
// settings key in the [Colors] section, and the table itself in its fixed order (the order of the
// colour selector's rows and of the section's lines).
//
// Colour values are 0xAABBGGRR (red in the low byte, alpha in the high byte; alpha 255 opaque).
// Entries flagged ColourFlagSystem may hold a system colour reference 0x800000nn until a walk
// resolves it; for every other entry the top bit is just the top bit of alpha.
//
// The variables start at their built-in defaults, so the drawing code sees the built-in look
// before the settings are read; the first walk over the table assigns the defaults again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvo {

// Entry flags (stored into the selector row's style).
constexpr int32_t ColourFlagFont = 1;       // the row shows a font sample (a font's text colour)
constexpr int32_t ColourFlagNoSwatch = 8;   // headers
constexpr int32_t ColourFlagSystem = 16;    // value and default may be system colours
constexpr int32_t ColourFlagElsewhere = 32; // lives elsewhere: never reset, read or written

enum class ColourEntryKind : uint8_t { Group, Colour, Text };

// One row of the named colour table. A group header has no key and no variable; the four font
// entries (flags 49) have a key but no variable: they show the text colour of a font.
struct ColorEntry {
    ColourEntryKind kind;
    const char *key;         // "" for a header
    int32_t *variable;       // colour entries; nullptr for headers and font entries
    std::string *text;       // text colour entries (KML colours "aabbggrr")
    int32_t defaultValue;    // colour entries; computed at each walk for ColorPanelsIcons
    const char *defaultText; // text colour entries
    int32_t flags;
    const char *title;       // selector caption (headers get a bullet in front)
    const char *description; // selector tooltip
};

// The 269 rows in table order; row n of the selector is NamedColourTable()[n - 1].
std::span<const ColorEntry> NamedColourTable();

// The entry with this key (exact, case-sensitive), or nullptr.
const ColorEntry *FindNamedColour(const std::string &key);

// Colour variables (233) and KML text colours (2).
extern int32_t ColorPanelsBackground;
extern int32_t ColorPanelsButtons;
extern int32_t ColorPanelsIcons; // default computed from the panels text colour
extern int32_t ColorViewerWindow;
extern int32_t ColorModelWindow;
extern int32_t ColorViewerBackground;
extern int32_t ColorModelBackground;
extern int32_t ColorReportBackground;
extern int32_t ColorShipModel;
extern int32_t ColorRoverModel;
extern int32_t ColorShipEngineInside;
extern int32_t ColorShipEngineMiddle;
extern int32_t ColorShipEngineOutside;
extern int32_t ColorGreenDot;
extern int32_t ColorRedDot;
extern int32_t ColorSmallGreenDot;
extern int32_t ColorSmallRedDot;
extern int32_t ColorWhiteDot;
extern int32_t ColorRulerLine;
extern int32_t ColorInfoBack;
extern int32_t ColorInfoLineOuter;
extern int32_t ColorInfoLineInner;
extern int32_t ColorColorScale;
extern int32_t ColorAirspaces;
extern int32_t ColorAirspacesLine;
extern int32_t ColorAirspacesLineGround;
extern int32_t ColorAirwaysLower;
extern int32_t ColorAirwaysUpper;
extern int32_t ColorAltimeterLine;
extern int32_t ColorDistancesLine;
extern int32_t ColorDistancesCross;
extern int32_t ColorAsteroidPoint;
extern int32_t ColorAsteroidLine;
extern int32_t ColorAtmosphereTempN50;
extern int32_t ColorAtmosphereTempN30;
extern int32_t ColorAtmosphereTempN15;
extern int32_t ColorAtmosphereTempP0;
extern int32_t ColorAtmosphereTempP15;
extern int32_t ColorAtmosphereTempP30;
extern int32_t ColorAtmosphereWind5;
extern int32_t ColorAtmosphereWind15;
extern int32_t ColorAtmosphereWind25;
extern int32_t ColorAtmosphereWind50;
extern int32_t ColorAtmosphereWind75;
extern int32_t ColorAtmosphereWind100;
extern int32_t ColorAtmosphereWind125;
extern int32_t ColorGlowEarthAir;
extern int32_t ColorGlowEarthGround;
extern int32_t ColorGlowMarsAir;
extern int32_t ColorGlowMarsGround;
extern int32_t ColorGlowSunNear;
extern int32_t ColorGlowSunMiddle;
extern int32_t ColorGlowSunFar;
extern int32_t ColorAxesLine;
extern int32_t ColorAxesPlanet;
extern int32_t ColorAxesShip;
extern int32_t ColorAxesModel;
extern int32_t ColorAreasLine;
extern int32_t ColorLandLine;
extern int32_t ColorLandLineDark;
extern int32_t ColorSeaLine;
extern int32_t ColorCompassCircle;
extern int32_t ColorCompassCross;
extern int32_t ColorCompassDiskCenter;
extern int32_t ColorCompassDiskOuter;
extern int32_t ColorCompassGrid;
extern int32_t ColorGravityDiskInner100;
extern int32_t ColorGravityDiskOuter50;
extern int32_t ColorGravityDiskInner50;
extern int32_t ColorGravityDiskOuter10;
extern int32_t ColorGravityDiskInner10;
extern int32_t ColorGravityDiskOuter1;
extern int32_t ColorGravityZone10m;
extern int32_t ColorGravityZone1m;
extern int32_t ColorGravityZone100mm;
extern int32_t ColorGravityZone10mm;
extern int32_t ColorGravityGrid;
extern int32_t ColorGravityVectorPoint;
extern int32_t ColorGravityVectorTail;
extern int32_t ColorPlanetGrid;
extern int32_t ColorPlanetGridDivisor;
extern int32_t ColorPlanetGridGreenwich;
extern int32_t ColorPlanetGridEquator;
extern int32_t ColorMagneticVectorsN;
extern int32_t ColorMagneticVectorsS;
extern int32_t ColorPathBehind;
extern int32_t ColorPathAhead;
extern int32_t ColorPathFlatBehind;
extern int32_t ColorPathFlatAhead;
extern int32_t ColorPathStationAvailable;
extern int32_t ColorPathStationUnavailable;
extern int32_t ColorPathKML;
extern int32_t ColorPathKMLLine;
extern int32_t ColorPathKMLPlane;
extern int32_t ColorPathTrack;
extern std::string ColorPathTrackKML;
extern int32_t ColorPathStation;
extern std::string ColorPathStationKML;
extern int32_t ColorTrackSphere;
extern int32_t ColorTrackLine;
extern int32_t ColorPlanetSun;
extern int32_t ColorPlanetEarth;
extern int32_t ColorPlanetMoon;
extern int32_t ColorPlanetMercury;
extern int32_t ColorPlanetVenus;
extern int32_t ColorPlanetMars;
extern int32_t ColorPlanetJupiter;
extern int32_t ColorPlanetSaturn;
extern int32_t ColorPlanetUranus;
extern int32_t ColorPlanetNeptune;
extern int32_t ColorPlanetPluto;
extern int32_t ColorPlanetIo;
extern int32_t ColorPlanetEuropa;
extern int32_t ColorPlanetGanymede;
extern int32_t ColorPlanetCallisto;
extern int32_t ColorPlanetTitan;
extern int32_t ColorPlanetTriton;
extern int32_t ColorPlanetCeres;
extern int32_t ColorSatellitePoint;
extern int32_t ColorSatelliteLine;
extern int32_t ColorStars;
extern int32_t ColorStationLine;
extern int32_t ColorStationTarget;
extern int32_t ColorTrajectory;
extern int32_t ColorAltitudeCircle;
extern int32_t ColorAtmosphereInner;
extern int32_t ColorAtmosphereOuter;
extern int32_t ColorIonosphereInner;
extern int32_t ColorIonosphereOuter;
extern int32_t ColorApoapsis;
extern int32_t ColorPeriapsis;
extern int32_t ColorBrakingInner;
extern int32_t ColorBrakingOuter;
extern int32_t ColorOrbitalPlaneEarth;
extern int32_t ColorOrbitalPlaneMoon;
extern int32_t ColorAsteroidOrbit;
extern int32_t ColorAsteroidOrbitSelected;
extern int32_t ColorSatelliteOrbit;
extern int32_t ColorSatelliteOrbitSelected;
extern int32_t ColorPlanetOrbit;
extern int32_t ColorPlanetOrbitSelected;
extern int32_t ColorAirDrag;
extern int32_t ColorAirLift;
extern int32_t ColorAltitudePlane;
extern int32_t ColorAltitudeProjection;
extern int32_t ColorSpeedGround;
extern int32_t ColorMagneticCompassN;
extern int32_t ColorMagneticCompassS;
extern int32_t ColorNetGravity;
extern int32_t ColorSpeedCenter;
extern int32_t ColorSpeedVertical;
extern int32_t ColorDeviationLine;
extern int32_t ColorDeviationBackNear;
extern int32_t ColorDeviationBackFar;
extern int32_t ColorDeviationCenter;
extern int32_t ColorSensorFOVLineNear;
extern int32_t ColorSensorFOVLineFar;
extern int32_t ColorSensorFOVPlaneNear;
extern int32_t ColorSensorFOVPlaneFar;
extern int32_t ColorTraceLine;
extern int32_t ColorTraceCursor;
extern int32_t ColorTraceCenter;
extern int32_t ColorGraph3DFaceBlue;
extern int32_t ColorGraph3DFaceRed;
extern int32_t ColorGraph3DFaceGreen;
extern int32_t ColorGraph3DFaceYellow;
extern int32_t ColorGraph3DFaceGray;
extern int32_t ColorGraph3DFaceWhite;
extern int32_t ColorGraph3DLineBlue;
extern int32_t ColorGraph3DLineRed;
extern int32_t ColorGraph3DLineGreen;
extern int32_t ColorGraph3DLineGray;
extern int32_t ColorGraph3DLineBlack;
extern int32_t ColorGraph3DAxes;
extern int32_t ColorGraph3DPlane;
extern int32_t ColorGraph3DMaximum;
extern int32_t ColorGraph3DSelected;
extern int32_t ColorGraphLine;
extern int32_t ColorGraphThrust;
extern int32_t ColorGraphAccel;
extern int32_t ColorGraphDrag;
extern int32_t ColorGraphTemp;
extern int32_t ColorGraphAltitude;
extern int32_t ColorGraphSpeed;
extern int32_t ColorGraphHumidity;
extern int32_t ColorGraphLink;
extern int32_t ColorGraphAirspace;
extern int32_t ColorGraphLinkAirspace;
extern int32_t ColorInputGraph1;
extern int32_t ColorInputGraph2;
extern int32_t ColorInputGraph3;
extern int32_t ColorInputGraph4;
extern int32_t ColorInputGraph5;
extern int32_t ColorInputGraph6;
extern int32_t ColorInputGraph7;
extern int32_t ColorInputGraph8;
extern int32_t ColorBurnThrust;
extern int32_t ColorBurnPressure;
extern int32_t ColorBurnRate;
extern int32_t ColorBurnRatio;
extern int32_t ColorBurnThroatClass;
extern int32_t ColorBurnThroatIsp;
extern int32_t ColorBurnThroatThrust;
extern int32_t ColorBurnThroatPressure;
extern int32_t ColorBurnExitClass;
extern int32_t ColorBurnExitIsp;
extern int32_t ColorBurnExitThrust;
extern int32_t ColorBurnExitPressure;
extern int32_t ColorShipModel2D;
extern int32_t ColorShipEngineInside2D;
extern int32_t ColorShipEngineOutside2D;
extern int32_t ColorAltitudeCircle2D;
extern int32_t ColorPlanetOrbit2D;
extern int32_t ColorAtmosphere2D;
extern int32_t ColorIonosphere2D;
extern int32_t ColorApoapsis2D;
extern int32_t ColorPeriapsis2D;
extern int32_t ColorBraking2D;
extern int32_t ColorPath2D;
extern int32_t ColorSnapLabel2D;
extern int32_t ColorSnapPoint2D;
extern int32_t ColorSpeedCenter2D;
extern int32_t ColorSpeedGround2D;
extern int32_t ColorAltimeterLine2D;
extern int32_t ColorPlanetSun2D;
extern int32_t ColorPlanetEarth2D;
extern int32_t ColorPlanetMoon2D;
extern int32_t ColorPlanetMercury2D;
extern int32_t ColorPlanetVenus2D;
extern int32_t ColorPlanetMars2D;
extern int32_t ColorPlanetJupiter2D;
extern int32_t ColorPlanetSaturn2D;
extern int32_t ColorPlanetUranus2D;
extern int32_t ColorPlanetNeptune2D;
extern int32_t ColorPlanetPluto2D;

} // namespace tarvo
