/*
 * Turns a view record into one drawn frame. DrawView copies the record into the Frame globals, and
 * the helpers read the follow mode, scale and distance from there, so the copies have to be
 * complete before a helper runs. The target and the heading are settled first, the camera is then
 * built from them in the modelview matrix, and the eye position and marker sizes are taken from
 * the result before the passes draw. The record is an output too: clamped angles, offsets and the
 * auto-zoom distance go back into it and carry over to the next frame.
 */
#include "frame/camera.h"

#include "common/errors.h"
#include "engine/catalogue_refs.h"
#include "frame/globe_pass.h"
#include "frame/later_passes.h"
#include "frame/redraw.h"
#include "platform/toolkit/colour.h"
#include "render/eye_depth.h"
#include "render/fonts.h"
#include "render/gl_state.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "render/view_windows.h"
#include "scene/body_frames.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

bool IsOnboard() {
    return FrameFollow == FollowOnboard;
}

double Degrees(double radians) {
    return radians * kDegrees;
}

// Multiplies the modelview by a matrix stored by rows.
void MultRowMatrix(const Matrix4 &m) {
    // OpenGL expects column order, so the element in row r and column k goes to c[k * 4 + r]:
    // m[3], the x translation, lands in c[12].
    GLdouble c[16];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c[k * 4 + r] = m[static_cast<size_t>(r * 4 + k)];
    glMultMatrixd(c);
}

void SetPoint(ScenePoint &p, double x, double y, double z) {
    p = ScenePoint{x, y, z};
}

// The camera target of step 7 (not flat).
void ChooseCameraTarget(const ViewData &view, const BodyRecord &body) {
    const ScenePoint offset{view.OffsetX, view.OffsetY, view.OffsetZ};
    const bool free = FrameFree != 0;
    // A selected planet is followed like a body from here on. Only the frame's copy changes, so
    // the record still says FollowObject.
    if (FrameFollow == FollowObject && LastSelected.Kind == ObjectPlanet)
        FrameFollow = LastSelected.Index;
    switch (FrameFollow) {
    case FollowSimul:
    case FollowOnboard:
        CameraTarget = {};
        return;
    // Free offsets in this mode are arc lengths over the surface, not a position. TacticCamera
    // turns them into one later.
    case FollowTactic:
        CameraTarget = free ? offset : ScenePoint{};
        return;
    case FollowShip:
        if (free)
            SetPoint(CameraTarget, offset.x + body.X, offset.y + body.Y, offset.z + body.Z);
        else
            CameraTarget = {};
        return;
    case FollowObject:
        if (free) {
            CameraTarget = offset;
        } else {
            CameraTarget = {};
            GetObjectPosition(LastSelected, CameraTarget.x, CameraTarget.y, CameraTarget.z);
        }
        return;
    default:
        if (free) {
            SetPoint(CameraTarget, offset.x + body.X, offset.y + body.Y, offset.z + body.Z);
        } else {
            const BodyRecord &b = BodyByCode(FrameFollow);
            SetPoint(CameraTarget, b.X, b.Y, b.Z);
        }
    }
}

// Sets the plane that OrbitCamera levels the picture to. The Moon's elements are advanced by days:
// a LaunchTime of 864000 s gives d = 10. With both angles 0 the plane turns in OrbitCamera cancel
// out and only the yaw is left.
void MainPlaneAngles() {
    switch (MainPlane) {
    case 1:
        PlaneTilt = Degrees(Earth.TiltX != 0 ? Earth.TiltX : Earth.TiltY);
        PlaneNode = 0;
        break;
    case 2: {
        const double d = LaunchTime / 86400;
        PlaneTilt = Degrees(Moon.Inclination + Moon.InclinationRate * d);
        PlaneNode = Degrees(Moon.Node + Moon.NodeRate * d);
        break;
    }
    default:
        PlaneTilt = PlaneNode = 0;
    }
}

// e and a of the heading-aligned cameras, degrees.
void HeadingAngles(double &e, double &a) {
    // The angle e runs from -180 (heading along +z) through -90 (level) to 0 (along -z), and a is
    // -90 for a heading along +x.
    const ScenePoint &h = ViewHeading;
    e = Degrees(std::atan2(-std::sqrt(h.x * h.x + h.y * h.y), -h.z));
    a = Degrees(std::atan2(-h.x, -h.y));
}

// The surface camera of Tactic and Object follow: rotations about the place, then the body's
// inverse rotation.
void SurfaceCamera(ViewData &view, const BodyRecord &body, double latitude, double longitude) {
    // DrawView has already limited Pitch to -180 to 0, so this leaves -180 to -90. The limited
    // value is stored in the record.
    view.Pitch = std::min(view.Pitch, -90.0);
    glRotated(view.Pitch, 1, 0, 0);
    glRotated(180 - view.Yaw, 0, 1, 0);
    glRotated(180 - Degrees(latitude), 1, 0, 0);
    glRotated(-Degrees(longitude), 0, 0, 1);
    ApplyBodyRotation(body, false, true);
    FrameOnSurface = 255;
}

// A free surface camera's offset read as a place: x and y are longitude and latitude scaled by
// radius / Scale; a latitude past a pole is held there and written back into OffsetY.
void FreeSurfacePlace(ViewData &view, double radius, double &latitude, double &longitude,
                      double &altitude) {
    // Offsets convert to angles by k: with radius 6378000 and scale 1, a y of 3189000 is a
    // latitude of 0.5 radians. The k > 0 tests keep a zero radius from causing a division by zero.
    const double k = radius / (FrameScale > 0 ? FrameScale : 1);
    longitude = k > 0 ? CameraTarget.x / k : 0;
    latitude = k > 0 ? CameraTarget.y / k : 0;
    const double limit = std::numbers::pi / 2;
    if (latitude > limit || latitude < -limit) {
        latitude = std::clamp(latitude, -limit, limit);
        // Without this, panning past the pole would pile up in OffsetY and have to be undone
        // before the camera moved back.
        view.OffsetY = k * latitude;
    }
    altitude = CameraTarget.z;
}

void TacticCamera(ViewData &view, BodyRecord &body) {
    double latitude = 0, longitude = 0, altitude = 0;
    int32_t end = -1;
    double fix[2][3] = {};
    bool hasFix[2] = {false, false};
    if (LinkMode == 1 && RenderHooks.TrackingFix) {
        for (int32_t role = 0; role < 2; ++role)
            hasFix[role] = RenderHooks.TrackingFix(role, fix[role][0], fix[role][1], fix[role][2]);
        end = TrackingEndChoice(TrackFollow, TrackSync, hasFix[0], hasFix[1]);
    }
    double x = 0, y = 0, z = 0, axis = 0;
    // A tracking fix wins over the free offsets and is placed on Earth, whatever body the frame is
    // drawn for.
    if (end >= 0) {
        latitude = fix[end][0], longitude = fix[end][1], altitude = fix[end][2];
        GeodeticToCartesian(Earth, latitude, longitude, altitude, x, y, z, axis, false, true, true);
        SetPoint(CameraTarget, x, y, z);
        SurfaceCamera(view, Earth, latitude, longitude);
        return;
    }
    if (FrameFree) {
        FreeSurfacePlace(view, body.EquatorialRadius, latitude, longitude, altitude);
        GeodeticToCartesian(body, latitude, longitude, altitude, x, y, z, axis, false, true, true);
        SetPoint(CameraTarget, x, y, z);
    } else {
        CartesianToGeodetic(body, latitude, longitude, altitude, 0, 0, 0, true);
        CameraTarget = {};
    }
    SurfaceCamera(view, body, latitude, longitude);
}

// Object follow of an object on a body; false when it lies on none.
bool ObjectSurfaceCamera(ViewData &view) {
    int32_t code = 0;
    if (!GetObjectBody(LastSelected, code))
        return false;
    double latitude = 0, longitude = 0, altitude = 0;
    if (FrameFree) {
        FreeSurfacePlace(view, BodyRadius(code), latitude, longitude, altitude);
        double x = 0, y = 0, z = 0, axis = 0;
        BodyGeoToXYZ(code, latitude, longitude, altitude, x, y, z, axis, false, true, true);
        SetPoint(CameraTarget, x, y, z);
    } else {
        // ChooseCameraTarget has already put the object's position into CameraTarget; only its
        // latitude and longitude are still needed for the turns.
        BodyXYZToGeo(code, latitude, longitude, altitude, CameraTarget.x, CameraTarget.y,
                     CameraTarget.z, true);
    }
    view.Pitch = std::min(view.Pitch, -90.0);
    glRotated(view.Pitch, 1, 0, 0);
    glRotated(180 - view.Yaw, 0, 1, 0);
    glRotated(180 - Degrees(latitude), 1, 0, 0);
    glRotated(-Degrees(longitude), 0, 0, 1);
    ApplyBodyRotationByCode(code, false, true);
    FrameOnSurface = 255;
    return true;
}

// Ship, bodies, Object away from bodies, Simul with a body look-at: yaw towards the look-at.
void OrbitCamera(const ViewData &view) {
    double a = view.Yaw;
    bool aim = false;
    double px = 0, py = 0, pz = 0;
    const int32_t look = FrameLookAt;
    const bool shipFollow =
        FrameFollow == FollowSimul || FrameFollow == FollowTactic || FrameFollow == FollowShip;
    if ((look == 1 || look == 2 || look == 4) && !shipFollow) {
        aim = true;
    } else if (look == FollowObject && FrameFollow != FollowObject) {
        aim = GetObjectPosition(LastSelected, px, py, pz);
    } else if (look >= 5 && look <= 16 && look != FrameFollow &&
               !(look == CodePluto && (RenderTools & ToolFlags::Asteroids))) {
        const BodyRecord &b = BodyByCode(look);
        px = b.X, py = b.Y, pz = b.Z;
        aim = true;
    }
    // The angle is measured from +y towards +x: a look-at straight along +x from the target gives
    // 90. If the object lookup failed, aim is false and the view's own yaw stays.
    if (aim)
        a = Degrees(std::atan2(px - CameraTarget.x, py - CameraTarget.y));
    glRotated(view.Pitch, 1, 0, 0);
    glRotated(view.Roll, 0, 1, 0);
    glRotated(a + PlaneNode, 0, 0, 1);
    glRotated(-PlaneTilt, 1, 0, 0);
    glRotated(-PlaneNode, 0, 0, 1);
}

void FlatCamera(ViewData &view) {
    view.Pitch = std::min(view.Pitch, -90.0);
    const double r = Earth.EquatorialRadius;
    glTranslated(0, 0, -FrameDistance);
    glRotated(view.Pitch - 90, 1, 0, 0);
    glRotated(-view.Yaw - 180, 0, 0, 1);
    glTranslated(CameraTarget.x, -CameraTarget.y, CameraTarget.z);
    glScaled(-r, r, -1);
}

void GlobeCamera(ViewData &view, BodyRecord &body) {
    if (!IsOnboard())
        glTranslated(0, 0, -FrameDistance);
    MainPlaneAngles();
    double e = 0, a = 0;
    if (FrameFollow == FollowSimul && FrameLookAt < 5) {
        HeadingAngles(e, a);
        // The last two turns bring the heading onto +z, whatever it was. With Yaw 0, Pitch 0 then
        // points it up the screen, and Pitch -90 points it away from the eye, so the view is from
        // behind.
        glRotated(view.Pitch - 90, 1, 0, 0);
        glRotated(view.Roll, 0, 0, 1);
        glRotated(-view.Yaw, 0, 1, 0);
        glRotated(e + 180, 1, 0, 0);
        glRotated(a + 180, 0, 0, 1);
    } else if (FrameFollow == FollowOnboard) {
        if (HeadingMode == 2) {
            glRotated(180, 0, 1, 0);
            MultRowMatrix(Attitude);
        } else {
            HeadingAngles(e, a);
            // Here e without the added 180 brings the heading onto -z, the direction the eye looks
            // in.
            glRotated(90, 0, 0, 1);
            glRotated(e, 1, 0, 0);
            glRotated(a + 180, 0, 0, 1);
        }
    } else if (FrameFollow == FollowTactic) {
        TacticCamera(view, body);
    } else if (!(FrameFollow == FollowObject && ObjectSurfaceCamera(view))) {
        OrbitCamera(view);
    }
}

void SizeUnits() {
    // In perspective the sizes follow the eye depth of the origin, which is negative in front of
    // the eye. If the origin is behind the eye or nearer than 1000, the camera distance is used. A
    // depth of -6000000 at scale 1 gives a MarkerSize of 100000 and a TinySize of 200.
    double r = FrameDistance;
    if (!FrameOrtho && !FrameFlat) {
        const double depth = GetRasterDistance(0, 0, 0);
        if (depth < -1000)
            r = -depth;
    }
    r *= FrameScale;
    MarkerSize = r / 60;
    TinySize = r / 30000;
    VectorSize = r / 300;
    LiftUnit = FrameDistance / 60 * FrameScale;
    DistanceKm = FrameDistance / 1000;
}

} // namespace

double AutoZoomHeight(double altitudeOverGround) {
    const double h = altitudeOverGround * 10;
    // std::clamp would let a NaN through, hence the separate test. An altitude of 1000 m gives
    // 10000, which is raised to 20000.
    return std::isnan(h) ? 20000 : std::clamp(h, 20000.0, 4e8);
}

double AutoZoomTimeScale(double height, double timeStep) {
    // Rounds the height to a power of ten: 4e8 gives n = 9 and, with a timeStep of 0.1, a scale of
    // 10000. For 20000 n is 4, the quotient is 0.1 and the result is raised to 1.
    const double n = std::floor(std::log10(height) + 0.5);
    return std::max(1.0, std::pow(10.0, n) / 1e6 / timeStep);
}

int32_t TrackingEndChoice(int32_t trackFollow, bool trackSync, bool trackedHasFix,
                          bool stationHasFix) {
    // A forced end without a fix gives -1 rather than the other end. With both fixes in Auto,
    // trackSync picks the object, otherwise the station is taken.
    switch (trackFollow) {
    case 1:
        return stationHasFix ? 1 : -1;
    case 2:
        return trackedHasFix ? 0 : -1;
    default:
        if (trackedHasFix && (!stationHasFix || trackSync))
            return 0;
        return stationHasFix ? 1 : -1;
    }
}

void UpdateViewHeading(const BodyRecord &body, int32_t frameBody) {
    double x = 0, y = 0, z = 0;
    if (HeadingMode != 0) {
        x = HeadingX, y = HeadingY, z = HeadingZ;
    } else if ((body.SurfSpeed > 0 && frameBody == CodeEarthAlias) ||
               (frameBody == CodeMoon && Moon.Altitude < 100000)) {
        x = body.SurfVX, y = body.SurfVY, z = body.SurfVZ;
    } else {
        x = body.RelVX, y = body.RelVY, z = body.RelVZ;
    }
    double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0) || !std::isfinite(length)) {
        // No direction this frame: keep the last one, at first the vehicle axis.
        const ScenePoint &h = ViewHeading;
        if (h.x != 0 || h.y != 0 || h.z != 0)
            return;
        x = HeadingX, y = HeadingY, z = HeadingZ;
        length = std::sqrt(x * x + y * y + z * z);
        if (!(length > 0) || !std::isfinite(length))
            x = 0, y = 1, z = 0, length = 1;
    }
    ViewHeading = ScenePoint{x / length, y / length, z / length};
}

namespace {
// Set only during DrawMainViewUnseen, so that DrawView goes on although the window is hidden.
bool drawingUnseen = false;
} // namespace

void DrawView(ViewData &view, BodyRecord &body) {
    if (view.Mode != ViewMain && !view.GLContext)
        return;

    // Done before the record is copied, so that the new distance counts in this frame. It also
    // runs for a hidden main view, so TimeScale goes on following the altitude.
    if (view.AutoZoom) {
        const double h = AutoZoomHeight(BodyAltitude(0) - GroundHeight);
        if (TimeStep > 0)
            TimeScale = AutoZoomTimeScale(h, TimeStep);
        if (view.Follow >= FollowSimul && view.Follow <= FollowShip && view.Scale > 0)
            view.Distance = h / view.Scale;
    }

    FrameFollow = view.Follow;
    FrameFree = view.Free;
    FrameLookAt = view.LookAt;
    FrameScale = view.Scale;
    FrameOnSurface = 0;
    FrameSide = view.Side;
    FrameWidth = view.Width;
    FrameHeight = view.Height;
    if (view.Follow == FollowOnboard && view.GLContext) {
        // The onboard camera is drawn in perspective and never free or flat. Only the frame's
        // copies are overridden, so the record keeps its own settings.
        FrameFree = FrameFlat = FrameOrtho = 0;
        FrameDistance = 1000;
    } else {
        FrameFlat = view.Flat;
        FrameOrtho = view.Ortho;
        FrameDistance = view.Distance;
    }
    FrameShipScale = view.ShipScale == 0 ? ShipSize : view.ShipScale > 0 ? view.ShipScale : 0;
    TargetOffset[2] = TargetOffset[3] = 0;
    FrameLocationBody = 0;
    if (LastSelected.Kind == ObjectLocation && LastSelected.Index >= 0 &&
        LastSelected.Index < LocationCount &&
        static_cast<size_t>(LastSelected.Index) < Locations.size())
        FrameLocationBody = Locations[static_cast<size_t>(LastSelected.Index)].Group;
    view.Pitch = std::clamp(view.Pitch, -180.0, 0.0);
    UpdateViewHeading(body, FrameBody);

    if (FrameFlat) {
        if (!FrameFree) {
            double latitude = 0, longitude = 0, altitude = 0;
            CartesianToGeodetic(Earth, latitude, longitude, altitude, 0, 0, 0, true);
            view.OffsetX = longitude * Earth.EquatorialRadius;
            view.OffsetY = latitude * Earth.EquatorialRadius;
            view.OffsetZ = altitude;
        }
        CameraTarget = ScenePoint{view.OffsetX, view.OffsetY, view.OffsetZ};
    } else {
        ChooseCameraTarget(view, body);
    }

    if (!view.GLContext) {
        DrawViewGDI(view, body);
        return;
    }
    // A frame of a hidden main view would never be seen: it is drawn when the window is shown.
    // A picking pass is drawn as ever.
    if (Picking == 0 && !drawingUnseen && MainViewHidden(view))
        return;

    FramePixelMatrix = view.PixelMatrix;
    MakeViewCurrent(view);
    // An orthographic matrix has element 15 set and a perspective one element 11. If both are 0
    // the record holds no projection yet, and the one in GL is kept.
    if (view.Projection[15] != 0 || view.Projection[11] != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(view.Projection.data());
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // glClear leaves the depth buffer alone while depth writes are off, so they are on just for
    // the clear.
    glDepthMask(GL_TRUE);
    ClearView(IsOnboard() ? 0 : ColorViewerWindow);
    glDepthMask(GL_FALSE);
    if (Antialiasing != 0)
        glEnable(GL_MULTISAMPLE);
    glListBase(static_cast<GLuint>(MainGLFont.ListBase));

    if (FrameFlat)
        FlatCamera(view);
    else
        GlobeCamera(view, body);

    if (FrameFollow == FollowTactic || (FrameFollow >= FollowShip && FrameFollow <= 17))
        glTranslated(-CameraTarget.x, -CameraTarget.y, -CameraTarget.z);
    GetEyePosition(view.EyeX, view.EyeY, view.EyeZ, 0, 0, 0);
    ApplyFrameGlState();
    SizeUnits();

    GlobeContinuation next = GlobeContinuation::Overlay;
    if (FrameFlat) {
        SkipOnError([&] { DrawFlatPass(view); });
    } else {
        next = DrawGlobePass(view, body);
        if (next != GlobeContinuation::Overlay)
            SkipOnError([&] { DrawGlobeObjects(view, body, next); });
    }
    if (view.Mode == ViewMain && !IsOnboard())
        SkipOnError([&] { DrawOverlayPass(view); });
}

void DrawMainViewUnseen() {
    if (!MainView.GLContext || !MainViewHidden(MainView))
        return;
    // DrawView writes the auto-zoom distance, clamps and offsets into the record and may change
    // the time scale and the heading, so all three are saved here and put back afterwards.
    const ViewData view = MainView;
    const double timeScale = TimeScale;
    const ScenePoint heading = ViewHeading;
    drawingUnseen = true;
    RenderView(MainView);
    drawingUnseen = false;
    MainView = view;
    TimeScale = timeScale;
    ViewHeading = heading;
}

} // namespace tarvo
