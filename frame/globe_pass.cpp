/*
 * Draws the first half of a globe frame by walking the table kSteps from top to bottom, testing a
 * row's gate just before running its drawer. The rows reach OpenGL and the scene code largely
 * through GlobeDrawerTable, whose entries can be replaced without touching the table. Row order
 * matters, because depth testing, depth writing and culling set by one row stay in force for the
 * rows below it. GlobePassState carries the frame's body and the terrain decision down the table,
 * and the Onboard row uses it to shut off the rows after it and to choose the continuation handed
 * back to the caller.
 */
#include "frame/globe_pass.h"

#include "common/errors.h"
#include "engine/catalogue_refs.h"
#include "engine/events.h"
#include "frame/redraw.h"
#include "render/body_textures.h"
#include "render/eye_depth.h"
#include "render/images.h"
#include "render/raster.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/atmosphere_layers.h"
#include "scene/body_drawing.h"
#include "scene/flight_paths.h"
#include "scene/gravity_field.h"
#include "scene/magnetic_field.h"
#include "scene/map_layers.h"
#include "scene/orbits.h"
#include "scene/primitives.h"
#include "scene/spacecraft.h"
#include "scene/stars.h"
#include "scene/terrain.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <array>

namespace tarvo {

namespace {

// The grid steps of the bodies every globe frame draws, in degrees.
constexpr int32_t kSunStep = 5, kEarthStep = 1, kMoonStep = 2;

// The six named moons and Ceres, in the order the pass draws them.
constexpr int32_t kCeres = 6;
// minor runs from 0 to 6 and is not checked. The order here must match kMinorColours, and Ceres
// must stay at position kCeres, since the same number also chooses between the moon and the
// asteroid catalogue.
MinorBodyTexture &MinorTexture(int32_t minor) {
    static MinorBodyTexture *const records[] = {&IoTexture,       &EuropaTexture, &GanymedeTexture,
                                                &CallistoTexture, &TitanTexture,  &TritonTexture,
                                                &CeresTexture};
    return *records[minor];
}

// The scene position of the mission target the onboard camera is pointed at; the Earth's when
// there is none or it cannot be placed.
void OnboardTargetPosition(double &x, double &y, double &z) {
    bool placed = false;
    // A negative MissionTarget is a list row with its sign turned. With -3 the row is 3: if
    // TargetCount is at least 3, TargetList[3] is used, so that list is read from 1; otherwise the
    // fallback is Stations[2], which is read from 0.
    if (MissionTarget < 0) {
        const int32_t row = -MissionTarget;
        if (TargetCount >= 1 && row <= TargetCount &&
            static_cast<size_t>(row) < TargetList.size()) {
            // The vector's size is tested as well as TargetCount because the row itself is the
            // subscript, so a count of 3 needs four elements before row 3 can be read.
            const TargetEntry &t = TargetList[static_cast<size_t>(row)];
            placed = GetObjectPosition({t.Kind, t.Index}, x, y, z);
        } else if (row - 1 >= 0 && row - 1 < StationCount &&
                   static_cast<size_t>(row - 1) < Stations.size()) {
            GeodeticToEarthXYZ(Stations[static_cast<size_t>(row - 1)], x, y, z);
            placed = true;
        }
    } else if (MissionTarget >= CodeEarth && MissionTarget <= CodePluto) {
        const BodyRecord &b = BodyByCode(MissionTarget);
        x = b.X, y = b.Y, z = b.Z;
        placed = true;
    } else if (MissionTarget == 17 && Selected.Kind != ObjectSpacecraft) {
        // Code 17 follows the current selection, except when the vehicle itself is selected, in
        // which case the Earth fallback below applies.
        placed = GetObjectPosition(Selected, x, y, z);
    }
    // The three assignments form one comma expression, so the condition governs all of them. They
    // also replace anything a failed GetObjectPosition may have left in x, y and z.
    if (!placed)
        x = Earth.X, y = Earth.Y, z = Earth.Z;
}

} // namespace

// The initialiser only stores lambdas without captures and reads no other global, so it does not
// depend on other source files having had their globals initialised first.
GlobeDrawers GlobeDrawerTable = DefaultGlobeDrawers();

// The list is kept by hand: a drawer added to GlobeDrawers needs a line here too, or the walk over
// the entries will not see it.
std::vector<HookEntry> HookEntries(const GlobeDrawers &t) {
    // clang-format off
    return {
        TARVO_HOOK(DrawStars),
        TARVO_HOOK(DrawTrackerStars),
        TARVO_HOOK(SetLight),
        TARVO_HOOK(DrawFlare),
        TARVO_HOOK(DrawGlowRing),
        TARVO_HOOK(DrawBody),
        TARVO_HOOK(DrawTerrain),
        TARVO_HOOK(DrawMinorBody),
        TARVO_HOOK(DrawBodyGrid),
        TARVO_HOOK(DrawAtmosphereGlow),
        TARVO_HOOK(PlaceOnboardTarget),
        TARVO_HOOK(DrawPaths),
        TARVO_HOOK(DrawOrbit),
        TARVO_HOOK(DrawOrbitalPlane),
        TARVO_HOOK(DrawPlaneCircle),
        TARVO_HOOK(DrawPlaneProjection),
        TARVO_HOOK(DrawAtmosphereLayers),
        TARVO_HOOK(DrawMagneticField),
        TARVO_HOOK(DrawGravityField),
        TARVO_HOOK(DrawBoundaries),
        TARVO_HOOK(DrawAirspaces),
        TARVO_HOOK(DrawTrack),
        TARVO_HOOK(DrawTrajectoryPrediction),
    };
    // clang-format on
}

// Inside the lambdas the plain names are the free functions of the namespace, not the table's
// members, so a default entry never calls back into the table. Most entries only forward; those
// for the flare, minor bodies, atmosphere glow, onboard target, paths and tracks first pick or
// work out their data.
GlobeDrawers DefaultGlobeDrawers() {
    GlobeDrawers d;
    d.DrawStars = [] { DrawStars(); };
    d.DrawTrackerStars = [] { DrawTrackerStars(); };
    d.SetLight = [](double x, double y, double z, double ambient, double diffuse) {
        SetLight(x, y, z, ambient, diffuse);
    };
    // Zero is never a valid display list name in OpenGL, so nothing is drawn until the image has a
    // list.
    d.DrawFlare = [] {
        if (FlareImage.List != 0)
            glCallList(static_cast<GLuint>(FlareImage.List));
    };
    d.DrawGlowRing = [](double x, double y, double z, double inner, double outer, int32_t step,
                        int32_t innerColour, int32_t outerColour, bool facing) {
        DrawGlowRing(x, y, z, inner, outer, step, innerColour, outerColour, facing);
    };
    d.DrawBody = [](BodyRecord &body, int32_t step, int32_t colour, bool lit) {
        DrawBody(body, step, colour, lit);
    };
    d.DrawTerrain = [](BodyRecord &body, int32_t colour) { DrawTerrain(body, colour); };
    // minor selects the texture and which catalogue to read, while index is the position in that
    // catalogue. A negative index becomes a huge size_t, so at() throws for it just as for one
    // past the end.
    d.DrawMinorBody = [](int32_t minor, int32_t index, int32_t colour) {
        MinorBodyTexture &t = MinorTexture(minor);
        const std::vector<SmallBodyRecord> &list = minor == kCeres ? Asteroids : Moons;
        DrawMinorBody(t, list.at(static_cast<size_t>(index)), colour);
    };
    d.DrawBodyGrid = [](BodyRecord &body) { DrawBodyGrid(body); };
    d.DrawAtmosphereGlow = [](BodyRecord &body, double thickness, double limit, int32_t ground,
                              int32_t air) {
        // The eye of the view being drawn, from the camera's modelview.
        double m[16];
        // OpenGL stores the matrix by columns, so m[12] to m[14] hold the translation t and the
        // upper 3x3 block is the rotation R. The eye is minus the transpose of R times t, which
        // holds only while the modelview has no scaling or shear. With no rotation and t = (0, 0,
        // -10) the eye comes out at (0, 0, 10).
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        // A fresh ViewData is filled with just the eye and two frame settings; its other fields
        // keep their initial values, so the glow drawer must not be made to rely on them without
        // filling them here.
        ViewData eye;
        eye.EyeX = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
        eye.EyeY = -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]);
        eye.EyeZ = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
        eye.Ortho = FrameOrtho;
        eye.Follow = FrameFollow;
        DrawAtmosphereGlow(body, eye, thickness, limit, ground, air);
    };
    // The raster position has to be set before GetRasterOffset is called, which then fills
    // TargetOffset. OnboardBranch clears element 2 of the same array when no target is placed.
    d.PlaceOnboardTarget = [] {
        double x = 0, y = 0, z = 0;
        OnboardTargetPosition(x, y, z);
        glRasterPos3d(x, y, z);
        GetRasterOffset(TargetOffset, true);
    };
    // body matters only in the default case; the Sun and both Earth codes have path drawers of
    // their own. CodeEarthAlias selects the Earth-fixed paths, the same choice the trajectory
    // prediction row makes.
    d.DrawPaths = [](int32_t frameBody, const BodyRecord &body) {
        switch (frameBody) {
        case CodeEarth:
            DrawPathsEarth();
            break;
        case CodeSun:
            DrawPathsSun();
            break;
        case CodeEarthAlias:
            DrawPathsEarthFixed();
            break;
        default:
            DrawPathsBody(body);
        }
    };
    d.DrawOrbit = [](BodyRecord &body, BodyRecord &central, bool selected) {
        DrawOrbit(body, central, selected);
    };
    d.DrawOrbitalPlane = [](double latitude, double longitude, double azimuth, double radius,
                            double radius2, int32_t step, int32_t colour, int32_t colour2) {
        DrawOrbitalPlane(latitude, longitude, azimuth, radius, radius2, step, colour, colour2);
    };
    d.DrawPlaneCircle = [](double x, double y, double z, double radius, int32_t step,
                           int32_t colour) { DrawPlaneCircle(x, y, z, radius, step, colour); };
    d.DrawPlaneProjection = [](double x, double y, double z, double cx, double cy, double cz,
                               int32_t colour) {
        DrawPlaneProjection(x, y, z, cx, cy, cz, colour);
    };
    d.DrawAtmosphereLayers = [] { DrawAtmosphereLayers(); };
    d.DrawMagneticField = [] { DrawMagneticField(); };
    d.DrawGravityField = [](double e, double x, double y, double z) {
        DrawGravityField(e, x, y, z);
    };
    d.DrawBoundaries = [] { DrawBoundaries(); };
    d.DrawAirspaces = [] { DrawAirspaces(); };
    // A negative track means the loaded track, and 0 or above picks an entry of TrackingEndStates,
    // where at() throws if there is no such entry.
    d.DrawTrack = [](int32_t track, int32_t pointCount, bool curtain) {
        const std::vector<TrackPoint> &points =
            track < 0 ? LoadedTrack : TrackingEndStates.at(static_cast<size_t>(track)).Points;
        DrawTrack(points, pointCount, curtain);
    };
    d.DrawTrajectoryPrediction = [](BodyRecord &body, double step, bool earthFixed) {
        DrawTrajectoryPrediction(body, step, earthFixed);
    };
    return d;
}

namespace {

using State = GlobePassState;
// The table is looked up again at each call, so an entry replaced at run time takes effect at the
// next draw.
GlobeDrawers &D() {
    return GlobeDrawerTable;
}

bool Always(const State &) {
    return true;
}
bool Onboard() {
    return FrameFollow == FollowOnboard;
}
bool SelectedIs(int32_t kind, int32_t index) {
    return Selected.Kind == kind && Selected.Index == index;
}
// With the Planets tool off, a selected planet is still drawn, alone among the planets that use
// this gate.
bool PlanetGate(int32_t code) {
    return Tool(ToolFlags::Planets) || SelectedIs(ObjectPlanet, code);
}
bool GlowBox() {
    return ToolExt(ToolFlagsExt::AtmosphereGlow);
}

// The light's diffuse factor for the night side's ambient level.
double DiffuseFor(double sunShadow) {
    // The lower the night side's ambient level, the stronger the direct light: 0.3 gives 2, 0.1
    // gives 2.5, and a negative level gives 3. The tests must stay in descending order, since the
    // second would also accept 0.3.
    if (sunShadow >= 0.3)
        return 2;
    if (sunShadow >= 0)
        return 2.5;
    return 3;
}

// DrawFlare is handed no position, so its list draws with whatever GL state is current when it is
// called. The rings that follow carry the Sun's coordinates themselves.
void SunGlow(State &) {
    const float d = GetRasterDistance(Sun.X, Sun.Y, Sun.Z);
    D().DrawFlare();
    const double r = Sun.EquatorialRadius;
    // The raster distance is negative in front of the eye, hence the sign change. From 1.5e11
    // outwards one ring from 1 to 1.8 radii is enough; nearer, two rings meet at 1.2 radii and
    // share ColorGlowSunMiddle there, so the colour runs on without a step.
    if (-d >= 1.5e11) {
        D().DrawGlowRing(Sun.X, Sun.Y, Sun.Z, r, 1.8 * r, 5, ColorGlowSunNear, ColorGlowSunFar,
                         true);
    } else {
        D().DrawGlowRing(Sun.X, Sun.Y, Sun.Z, 0.9 * r, 1.2 * r, 5, ColorGlowSunNear,
                         ColorGlowSunMiddle, true);
        D().DrawGlowRing(Sun.X, Sun.Y, Sun.Z, 1.2 * r, 2 * r, 5, ColorGlowSunMiddle,
                         ColorGlowSunFar, true);
    }
}

// A body with terrain relief when allowed and the camera is within a quarter radius.
void BodyOrTerrain(const State &s, BodyRecord &body, int32_t step, int32_t colour) {
    // The vehicle's altitude and the camera's distance are added up: for a radius of 6,400,000 the
    // limit is 1,600,000, so an altitude of 400,000 with a camera distance of 1,000,000 gives
    // relief, and 1,300,000 gives the plain body. The step argument counts only for the plain
    // body.
    if (s.terrainAllowed && body.Altitude + FrameDistance < body.EquatorialRadius / 4)
        D().DrawTerrain(body, colour);
    else
        D().DrawBody(body, step, colour, true);
}

// The planets drawn plainly: body, step, colour.
struct PlainPlanet {
    BodyRecord *body;
    int32_t code;
    // A pointer rather than a value, so that a colour changed while the program runs is picked up
    // at the next draw.
    int32_t *colour;
};
// The order is used by position: the step 5 rows draw entries 0 and 1 before Mars and the rest
// after it. A planet inserted at the front would shift that split.
const std::array<PlainPlanet, 6> kPlainPlanets = {{
    {&Mercury, CodeMercury, &ColorPlanetMercury},
    {&Venus, CodeVenus, &ColorPlanetVenus},
    {&Jupiter, CodeJupiter, &ColorPlanetJupiter},
    {&Saturn, CodeSaturn, &ColorPlanetSaturn},
    {&Uranus, CodeUranus, &ColorPlanetUranus},
    {&Neptune, CodeNeptune, &ColorPlanetNeptune},
}};

// The catalogue entry of a named minor body, -1 while its texture record has none (not loaded,
// or the name is not in the catalogue).
int32_t MinorCatalogueIndex(int32_t minor) {
    const MinorBodyTexture &t = MinorTexture(minor);
    const int32_t count = minor == kCeres ? AsteroidCount : MoonCount;
    const int32_t kind = minor == kCeres ? ObjectAsteroid : ObjectMoon;
    // The kind is checked along with the range because the index is only meaningful in the
    // catalogue it came from. The caller then subscripts that catalogue without another check.
    return t.Kind == kind && t.Index >= 0 && t.Index < count ? t.Index : -1;
}
// Same order as MinorTexture; both are subscripted with the same number in MinorBodies.
const std::array<int32_t *, 7> kMinorColours = {
    &ColorPlanetIo,    &ColorPlanetEuropa, &ColorPlanetGanymede, &ColorPlanetCallisto,
    &ColorPlanetTitan, &ColorPlanetTriton, &ColorPlanetCeres};

void MinorBodies(State &) {
    for (int32_t m = 0; m < 7; ++m) {
        const int32_t index = MinorCatalogueIndex(m);
        if (index < 0)
            continue;
        // For Ceres the group filter applies on top of the tool or selection test: with
        // AsteroidGroup 2 and Ceres in class 1 it stays hidden even when selected. Group 0 means
        // no filter. The moons have no such filter.
        const bool shown =
            m == kCeres ? (Tool(ToolFlags::Asteroids) || SelectedIs(ObjectAsteroid, index)) &&
                              (AsteroidGroup == 0 ||
                               Asteroids[static_cast<size_t>(index)].Class == AsteroidGroup)
                        : Tool(ToolFlags::Moons) || SelectedIs(ObjectMoon, index);
        if (shown)
            SkipOnError([&] { D().DrawMinorBody(m, index, *kMinorColours[m]); });
    }
}

bool GridGate() {
    return Tool(ToolFlags::Grid) && !Onboard();
}
// A body gets its grid if it is the reference body, the body the camera follows, or the body of
// the frame's location; any one is enough.
bool GridOf(int32_t code) {
    return ReferenceBody == code || FrameFollow == code || FrameLocationBody == code;
}

// Setting stopped is what ends the pass for the onboard camera: all step 11 gates start from
// Environment, directly or through Ranges, and fail from here on. A new row below this one must do
// the same or it will be drawn over the onboard view.
void OnboardBranch(State &s) {
    if (FlightPhase == 4)
        D().PlaceOnboardTarget();
    else
        TargetOffset[2] = 0;
    s.stopped = true;
    // The order of the tests gives the priority. Without Sensors the other two tools are ignored;
    // with it, Labels wins over Crosshair when both are on.
    if (!Tool(ToolFlags::Sensors))
        s.next = GlobeContinuation::Overlay;
    else if (ToolExt(ToolFlagsExt::Labels))
        s.next = GlobeContinuation::OnboardLabels;
    else if (ToolExt(ToolFlagsExt::Crosshair))
        s.next = GlobeContinuation::OnboardSensorOverlays;
    else
        s.next = GlobeContinuation::Overlay;
}

bool Environment(const State &s) {
    return !s.stopped;
}
bool Ranges(const State &s) {
    return Environment(s) && Tool(ToolFlags::Ranges);
}
// Planet orbits appear beyond a camera distance of 3e9 and the Moon's orbit below 1.5e11, so the
// two overlap: at 1e10 both are drawn.
bool PlanetOrbits(const State &s) {
    return Ranges(s) && ToolExt(ToolFlagsExt::PlanetsOrbits) && FrameDistance > 3e9;
}

void PlanetOrbitRows(State &) {
    if (Tool(ToolFlags::Planets)) {
        for (BodyRecord *b : {&Mercury, &Venus, &Mars, &Jupiter, &Saturn, &Uranus, &Neptune})
            SkipOnError([&] { D().DrawOrbit(*b, Sun, false); });
        // Pluto's orbit is left out while the Asteroids tool is on, under the same condition that
        // keeps its body out of step 5.
        if (!Tool(ToolFlags::Asteroids))
            SkipOnError([&] { D().DrawOrbit(Pluto, Sun, false); });
    }
    // The Earth's orbit is drawn even when the Planets tool is off, when it is the only one this
    // row draws.
    D().DrawOrbit(Earth, Sun, false);
}

// The reference circles around the frame's body: apsis circles (Earth and Moon), the altitude
// circle through the vehicle and the projection onto the main plane.
struct ApsisSource {
    BodyRecord *body;
    // Pointers to the lowest and highest recorded altitudes above the surface, not distances from
    // the centre; the radius is added when the circle is drawn.
    double *minAltitude, *maxAltitude;
    bool periapsisWaits; // the periapsis waits for the first recorded value
    bool apoapsisWaits;
};

// Apsis circles exist only for the Earth, under either of its codes, and the Moon. For any other
// frame body s.body is used, and only the altitude circle and the projection can appear.
void ReferenceCircles(State &s) {
    const bool earth = FrameBody == CodeEarth || FrameBody == CodeEarthAlias;
    const bool moon = FrameBody == CodeMoon;
    BodyRecord &b = earth ? Earth : moon ? Moon : s.body;
    if (earth || moon) {
        const ApsisSource a =
            earth ? ApsisSource{&Earth, &MinAltitudeEarth, &MaxAltitudeEarth, true, false}
                  : ApsisSource{&Moon, &MinAltitudeMoon, &MaxAltitudeMoon, false, true};
        if (ToolExt(ToolFlagsExt::Apsis)) {
            // Stippling is a GL state that outlasts the circles, so the enable and disable must
            // stay paired around both of them, or later lines would be dashed too.
            glEnable(GL_LINE_STIPPLE);
            const double r = a.body->EquatorialRadius;
            // A circle needs a positive recorded value that differs from the present altitude. For
            // the Earth this one also waits while FirstApogee is nonzero; the Moon's does not
            // wait. With a radius of 6,378,000 and a minimum of 200,000 the circle's radius is
            // 6,578,000.
            if (*a.minAltitude > 0 && *a.minAltitude != a.body->Altitude &&
                !(a.periapsisWaits && RangePending(earth)))
                SkipOnError([&] {
                    D().DrawPlaneCircle(a.body->X, a.body->Y, a.body->Z, r + *a.minAltitude, 1,
                                        ColorPeriapsis);
                });
            // The waiting is the other way round here: the Moon's apoapsis is held back while
            // FirstPeriselene is nonzero, and the Earth's is drawn without waiting.
            if (*a.maxAltitude > 0 && *a.maxAltitude != a.body->Altitude &&
                !(a.apoapsisWaits && RangePending(earth)))
                SkipOnError([&] {
                    D().DrawPlaneCircle(a.body->X, a.body->Y, a.body->Z, r + *a.maxAltitude, 1,
                                        ColorApoapsis);
                });
            glDisable(GL_LINE_STIPPLE);
        }
    }
    // Near the Earth and the Moon the projection is dropped at altitudes up to 100,000; other
    // bodies have no such limit.
    const bool projection = earth || moon
                                ? ToolExt(ToolFlagsExt::AltitudeReference) && b.Altitude > 100000
                                : ToolExt(ToolFlagsExt::AltitudeReference);
    if (ToolExt(ToolFlagsExt::Altitude))
        SkipOnError(
            [&] { D().DrawPlaneCircle(b.X, b.Y, b.Z, b.Distance, 1, ColorAltitudeCircle); });
    // The first three zeros are the vehicle, which sits at the scene's origin; the body's position
    // is the centre of the plane.
    if (projection)
        SkipOnError([&] { D().DrawPlaneProjection(0, 0, 0, b.X, b.Y, b.Z, ColorAltitudePlane); });
}

// The two rings meet at 100,000 above the surface, so the outer one starts exactly where the
// atmosphere ring ends and reaches 500,000.
void Ionosphere(State &) {
    const double r = Earth.EquatorialRadius;
    D().DrawGlowRing(Earth.X, Earth.Y, Earth.Z, r, r + 100000, 1, ColorAtmosphereInner,
                     ColorAtmosphereOuter, false);
    D().DrawGlowRing(Earth.X, Earth.Y, Earth.Z, r + 100000, r + 500000, 1, ColorIonosphereInner,
                     ColorIonosphereOuter, false);
}

void BrakingRing(State &) {
    // The Moon comes first: if both surface speeds are positive, only the Moon gets the ring. Mars
    // counts only with the Planets tool on, and with neither nothing is drawn.
    BodyRecord *b = Moon.SurfSpeed > 0                               ? &Moon
                    : Tool(ToolFlags::Planets) && Mars.SurfSpeed > 0 ? &Mars
                                                                     : nullptr;
    if (!b)
        return;
    const double r = b->EquatorialRadius;
    D().DrawGlowRing(b->X, b->Y, b->Z, r, r + AbsoluteBrakingDistance(), 1, ColorBrakingInner,
                     ColorBrakingOuter, false);
}

void Tracks(State &) {
    // The hooks may be unset. A missing TrackCount counts as no loaded track, and a missing
    // TrackingFix ends the function after the loaded track.
    const int32_t count = RenderHooks.TrackCount ? RenderHooks.TrackCount() : 0;
    if (count != 0)
        SkipOnError([&] { D().DrawTrack(-1, count, ToolExt(ToolFlagsExt::GroundProjection)); });
    if (!RenderHooks.TrackingFix)
        return;
    for (int32_t role = 0; role < 2; ++role) {
        double lat = 0, lon = 0, alt = 0;
        // The fix is asked for only to learn whether the role has one; its latitude, longitude and
        // altitude are not used here.
        if (!RenderHooks.TrackingFix(role, lat, lon, alt))
            continue;
        // The hook gives the index of the last point, while DrawTrack wants a count, hence the +
        // 1: last index 9 means 10 points. Without the hook the count is 1.
        const int32_t last = RenderHooks.TrackLastIndex ? RenderHooks.TrackLastIndex(role) : 0;
        SkipOnError([&] { D().DrawTrack(role, last + 1, TrackAltitude); });
    }
}

// Rows run in the order written; the number only groups them, and several rows may share one. An
// optional item inside a row that draws several bodies has its own test in the drawer, as the
// row's gate is tested just once.
const std::vector<GlobeStep> kSteps = {
    {1, "stars", [](const State &) { return Tool(ToolFlags::Stars); },
     [](State &) { D().DrawStars(); }},
    {1, "tracker stars",
     [](const State &) {
         return (RenderToolsLabels & LabelFlags::Stars) && Tool(ToolFlags::Planets);
     },
     [](State &) { D().DrawTrackerStars(); }},
    {2, "light", Always,
     [](State &) { D().SetLight(Sun.X, Sun.Y, Sun.Z, SunShadow, DiffuseFor(SunShadow)); }},
    {3, "sun glow", [](const State &) { return GlowBox(); }, SunGlow},
    {4, "depth on", Always,
     [](State &) {
         // The bodies must be drawn with both testing and writing on, so that they hide one
         // another and leave depths for the grids and lines drawn later.
         glEnable(GL_DEPTH_TEST);
         glDepthMask(GL_TRUE);
     }},
    {5, "sun", Always, [](State &) { D().DrawBody(Sun, kSunStep, ColorPlanetSun, false); }},
    {5, "earth", Always, [](State &s) { BodyOrTerrain(s, Earth, kEarthStep, ColorPlanetEarth); }},
    {5, "moon", Always, [](State &s) { BodyOrTerrain(s, Moon, kMoonStep, ColorPlanetMoon); }},
    {5, "mercury, venus", Always,
     [](State &) {
         for (size_t i = 0; i < 2; ++i)
             if (PlanetGate(kPlainPlanets[i].code))
                 SkipOnError([&] {
                     D().DrawBody(*kPlainPlanets[i].body, 5, *kPlainPlanets[i].colour, true);
                 });
     }},
    {5, "mars", [](const State &) { return PlanetGate(CodeMars); },
     [](State &s) { BodyOrTerrain(s, Mars, 2, ColorPlanetMars); }},
    {5, "outer planets", Always,
     [](State &) {
         for (size_t i = 2; i < kPlainPlanets.size(); ++i)
             if (PlanetGate(kPlainPlanets[i].code))
                 SkipOnError([&] {
                     D().DrawBody(*kPlainPlanets[i].body, 5, *kPlainPlanets[i].colour, true);
                 });
     }},
    {5, "pluto", [](const State &) { return PlanetGate(CodePluto) && !Tool(ToolFlags::Asteroids); },
     [](State &) { D().DrawBody(Pluto, 5, ColorPlanetPluto, true); }},
    {5, "moons and ceres", Always, MinorBodies},
    {6, "depth writing off", Always, [](State &) { glDepthMask(GL_FALSE); }},
    {7, "earth grid",
     [](const State &) {
         // The Earth's grid is also shown when the Moon is the reference body, which is why this
         // row does not simply use GridOf.
         return GridGate() && (ReferenceBody == CodeEarth || ReferenceBody == CodeMoon ||
                               FrameFollow == CodeEarth || FrameLocationBody == CodeEarth);
     },
     [](State &) { D().DrawBodyGrid(Earth); }},
    {7, "moon grid", [](const State &) { return GridGate() && GridOf(CodeMoon); },
     [](State &) { D().DrawBodyGrid(Moon); }},
    {7, "inner planet grids", [](const State &) { return GridGate() && Tool(ToolFlags::Planets); },
     [](State &) {
         for (auto [body, code] : {std::pair{&Mercury, CodeMercury}, std::pair{&Venus, CodeVenus},
                                   std::pair{&Mars, CodeMars}})
             if (GridOf(code))
                 SkipOnError([&] { D().DrawBodyGrid(*body); });
     }},
    {8, "culling and depth off", Always,
     [](State &) {
         // Switching the depth test off lets the glows be drawn over the bodies, and with culling
         // off both sides of a surface are drawn. The first row of step 11 turns the test back on
         // unless the HiddenLines tool asks for lines to show through.
         glDisable(GL_CULL_FACE);
         glDisable(GL_DEPTH_TEST);
     }},
    {9, "earth glow",
     [](const State &) {
         // In the onboard view the glow is left out until the altitude above the Earth exceeds
         // 5,000; other views only need the camera distance to be below 5e7.
         return GlowBox() && FrameDistance < 5e7 && (Earth.Altitude > 5000 || !Onboard());
     },
     [](State &) {
         D().DrawAtmosphereGlow(Earth, 100000, 10000, ColorGlowEarthGround, ColorGlowEarthAir);
     }},
    {9, "mars glow",
     [](const State &) {
         return GlowBox() && FrameDistance < 5e7 && (Earth.Altitude > 5000 || !Onboard()) &&
                Tool(ToolFlags::Planets);
     },
     [](State &) {
         D().DrawAtmosphereGlow(Mars, 50000, 5000, ColorGlowMarsGround, ColorGlowMarsAir);
     }},
    {10, "onboard target", [](const State &) { return Onboard(); }, OnboardBranch},
    {11, "depth test for lines",
     [](const State &s) { return Environment(s) && !Tool(ToolFlags::HiddenLines); },
     [](State &) { glEnable(GL_DEPTH_TEST); }},
    {11, "paths", [](const State &s) { return Environment(s) && Tool(ToolFlags::Path); },
     [](State &s) { D().DrawPaths(FrameBody, s.body); }},
    {11, "planet orbits", PlanetOrbits, PlanetOrbitRows},
    {11, "moon orbit",
     [](const State &s) {
         return Ranges(s) && ToolExt(ToolFlagsExt::PlanetsOrbits) && FrameDistance < 1.5e11;
     },
     [](State &) { D().DrawOrbit(Moon, Earth, false); }},
    {11, "orbital plane",
     [](const State &s) { return Ranges(s) && ToolExt(ToolFlagsExt::OrbitalPlane); },
     [](State &) {
         D().DrawOrbitalPlane(LaunchLatitude, LaunchLongitude, LaunchAzimuth,
                              LiftUnit / 50 + Earth.EquatorialRadius, Moon.SunDistance, 1,
                              ColorOrbitalPlaneEarth, ColorOrbitalPlaneMoon);
     }},
    {11, "reference circles",
     [](const State &s) { return Ranges(s) && FrameFollow != FollowTactic; }, ReferenceCircles},
    {11, "ionosphere",
     [](const State &s) {
         return Ranges(s) && FrameFollow != FollowTactic && ToolExt(ToolFlagsExt::Ionosphere);
     },
     Ionosphere},
    {11, "braking distance",
     [](const State &s) {
         return Ranges(s) && ToolExt(ToolFlagsExt::BrakingDistance) && FlightPhase == 5;
     },
     BrakingRing},
    {11, "atmosphere layers",
     [](const State &s) {
         return Environment(s) && Tool(ToolFlags::Atmosphere) && FrameDistance < 1e9;
     },
     [](State &) { D().DrawAtmosphereLayers(); }},
    {11, "magnetic field",
     [](const State &s) { return Environment(s) && Tool(ToolFlags::MagneticField); },
     [](State &) { D().DrawMagneticField(); }},
    {11, "gravity field",
     [](const State &s) { return Environment(s) && Tool(ToolFlags::GravityField); },
     [](State &) {
         // The field's extent follows the view: doubling FrameDistance at the same FrameScale
         // doubles it, and it is centred on the point the camera looks at.
         D().DrawGravityField(FrameDistance * FrameScale * 0.6, CameraTarget.x, CameraTarget.y,
                              CameraTarget.z);
     }},
    {11, "boundaries",
     [](const State &s) { return Environment(s) && ToolExt(ToolFlagsExt::Boundaries); },
     [](State &) { D().DrawBoundaries(); }},
    {11, "airspaces", [](const State &s) { return Environment(s) && Tool(ToolFlags::Airways); },
     [](State &) { D().DrawAirspaces(); }},
    {11, "tracks", [](const State &s) { return Environment(s) && Tool(ToolFlags::Path); }, Tracks},
    {11, "trajectory prediction",
     [](const State &s) { return Environment(s) && Tool(ToolFlags::Trajectory); },
     [](State &s) {
         // A gas giant gets a prediction step of 1.0, twice the 0.5 used for other bodies. The
         // last argument is true only in the Earth-fixed frame.
         D().DrawTrajectoryPrediction(s.body, s.body.Kind == KindGasGiant ? 1.0 : 0.5,
                                      FrameBody == CodeEarthAlias);
     }},
};

} // namespace

bool RangePending(bool earth) {
    // Nonzero means the first apogee, or for the Moon the first periselene, is still awaited;
    // ReferenceCircles holds one apsis circle back for that long.
    return (earth ? FirstApogee : FirstPeriselene) != 0;
}

const std::vector<GlobeStep> &GlobePassSteps() {
    return kSteps;
}

// Must pass the same grid steps and colours as the step 5 rows for these three bodies, which is
// why the steps are shared constants.
void BuildGlobeBodyLists() {
    BuildBodyLists(Sun, kSunStep, ColorPlanetSun);
    BuildBodyLists(Earth, kEarthStep, ColorPlanetEarth);
    BuildBodyLists(Moon, kMoonStep, ColorPlanetMoon);
}

GlobeContinuation DrawGlobePass(ViewData &view, BodyRecord &body) {
    GlobePassState state{view, body};
    // Worked out once before the first row, so all bodies in a frame follow the same decision. The
    // range test relies on the numeric order of the Follow codes from FollowSimul to FollowShip,
    // and a free camera rules relief out.
    state.terrainAllowed = TerrainMode > 1 && FrameFollow >= FollowSimul &&
                           FrameFollow <= FollowShip && Tool(ToolFlags::Terrain) && !FrameFree;
    // The gate is tested right before its drawer rather than for all rows up front; otherwise the
    // later rows would not see stopped being set by the Onboard row. Only the drawer runs inside
    // SkipOnError, so a gate should do no more than read state.
    for (const GlobeStep &step : kSteps)
        if (step.gate(state))
            SkipOnError([&] { step.draw(state); });
    // Only the Onboard row changes this value; in other views the caller gets the one
    // GlobePassState starts with.
    return state.next;
}

} // namespace tarvo
