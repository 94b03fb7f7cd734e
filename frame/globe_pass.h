// The globe pass of a frame: the space scene around the vehicle in scene coordinates. Its fixed
// order is one table of steps (step number, gate, drawer), read top to bottom; the drawers are
// entries of GlobeDrawers, so that a drawer can be replaced (tests record the calls). An entry
// whose drawer is not built yet does nothing.
#pragma once

#include "common/hook_entries.h"
#include "state/views.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

struct BodyRecord;

// How the frame goes on after the first half of the globe pass.
enum class GlobeContinuation {
    SecondHalf,            // the objects, labels, vectors and the vehicle
    OnboardLabels,         // Onboard with Sensors and Labels: from the small bodies and labels
    OnboardSensorOverlays, // Onboard with Sensors and Crosshair, no Labels
    Overlay,               // straight to the 2D overlay pass
};

// The drawers the first half calls, in the drawers' own argument order.
struct GlobeDrawers {
    std::function<void()> DrawStars;
    std::function<void()> DrawTrackerStars;
    std::function<void(double x, double y, double z, double ambient, double diffuse)> SetLight;
    // The flare picture at the current raster position.
    std::function<void()> DrawFlare;
    std::function<void(double x, double y, double z, double inner, double outer, int32_t step,
                       int32_t innerColour, int32_t outerColour, bool facing)>
        DrawGlowRing;
    std::function<void(BodyRecord &body, int32_t step, int32_t colour, bool lit)> DrawBody;
    // DrawEarthTerrain, DrawMoonTerrain, DrawMarsTerrain by the body.
    std::function<void(BodyRecord &body, int32_t colour)> DrawTerrain;
    // minor: 0..5 Io, Europa, Ganymede, Callisto, Titan, Triton, 6 Ceres; catalogueIndex its
    // entry in Moons (Asteroids for Ceres).
    std::function<void(int32_t minor, int32_t catalogueIndex, int32_t colour)> DrawMinorBody;
    std::function<void(BodyRecord &body)> DrawBodyGrid;
    std::function<void(BodyRecord &body, double thickness, double maximum, int32_t groundColour,
                       int32_t airColour)>
        DrawAtmosphereGlow;
    // The mission target's offset from the view centre for the onboard camera.
    std::function<void()> PlaceOnboardTarget;
    // DrawPathsEarth (5), DrawPathsSun (7), DrawPathsEarthFixed (8), else DrawPathsBody.
    std::function<void(int32_t frameBody, const BodyRecord &body)> DrawPaths;
    std::function<void(BodyRecord &body, BodyRecord &centre, bool selectedPass)> DrawOrbit;
    std::function<void(double latitude, double longitude, double azimuth, double radius,
                       double radius2, int32_t step, int32_t colour, int32_t colour2)>
        DrawOrbitalPlane;
    std::function<void(double x, double y, double z, double radius, int32_t step, int32_t colour)>
        DrawPlaneCircle;
    std::function<void(double x, double y, double z, double cx, double cy, double cz,
                       int32_t colour)>
        DrawPlaneProjection;
    std::function<void()> DrawAtmosphereLayers;
    std::function<void()> DrawMagneticField;
    std::function<void(double size, double cx, double cy, double cz)> DrawGravityField;
    std::function<void()> DrawBoundaries;
    std::function<void()> DrawAirspaces;
    // track: -1 the loaded track, 0 the tracked object, 1 the station.
    std::function<void(int32_t track, int32_t pointCount, bool curtain)> DrawTrack;
    std::function<void(BodyRecord &body, double step, bool earthFixed)> DrawTrajectoryPrediction;
};

// The drawers the pass calls; start from DefaultGlobeDrawers().
extern GlobeDrawers GlobeDrawerTable;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const GlobeDrawers &t);
GlobeDrawers DefaultGlobeDrawers();

// What a step sees.
struct GlobePassState {
    ViewData &view;
    BodyRecord &body; // the frame's body
    GlobeContinuation next = GlobeContinuation::SecondHalf;
    bool terrainAllowed = false;
    bool stopped = false; // the Onboard branch ended the first half
};

struct GlobeStep {
    int32_t step; // number in the fixed order (several rows may share one)
    const char *what;
    bool (*gate)(const GlobePassState &state);
    void (*draw)(GlobePassState &state);
};

// The first half, steps 1 to 12.
const std::vector<GlobeStep> &GlobePassSteps();

// Runs the table for the view and its frame's body; a failing drawer costs only its row.
GlobeContinuation DrawGlobePass(ViewData &view, BodyRecord &body);
// The sphere lists of the bodies every globe frame draws (the Sun, the Earth and the Moon), as
// their first frame would build them: the Earth's fine grid is the largest list of a frame.
void BuildGlobeBodyLists();

// Whether the run loop has yet to record the lowest altitude above the Earth (earth) or the
// highest above the Moon: from a reset until the first apogee, respectively periselene, the
// values are the start of the climb or the fall and no apsis.
bool RangePending(bool earth);

} // namespace tarvo
