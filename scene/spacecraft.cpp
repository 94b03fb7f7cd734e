/*
 * Draws the vehicle, its released stages and balloon, both tracking ends and tracks, either around
 * the globe or on a flat map whose x, y and z are longitude, latitude and altitude. The globe
 * scene has the vehicle at its origin, so positions relative to the Earth's centre are shifted by
 * Earth.X, Earth.Y and Earth.Z. A model gets its size from SpacecraftIconSize or ObjectIconSize,
 * then a place, a turn and a scale, and is called as a display list through Marker. Frame values,
 * settings and list names are shared globals that must be set before these calls. Pushed matrices
 * are popped again, but the colour and raster position stay changed.
 */
#include "scene/spacecraft.h"

#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/quantity_format.h"
#include "common/vector_math.h"
#include "engine/stages.h"
#include "render/eye_depth.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/labels.h"
#include "render/models.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scene/body_frames.h"
#include "scene/flight_paths.h"
#include "scene/places.h"
#include "scene/primitives.h"
#include "scene/selection_overlay.h"
#include "scene/stars.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double kHalfTurn = std::numbers::pi;
constexpr double kDegrees = 180 / kHalfTurn;

bool Icon(int32_t bit) {
    return (ShowIcons & bit) != 0;
}

// A list number of 0 means there is no list, so nothing is drawn.
void Marker(int32_t list) {
    if (list != 0)
        glCallList(static_cast<GLuint>(list));
}

int32_t SourceMarker(const TrackingEndState &end) {
    return end.SourceKind != 0 ? WhiteDotMarker : RedDotMarker;
}

// The scene position of a tracking end's fix on the turning Earth.
void FixPosition(const TrackingEndState &end, double &x, double &y, double &z) {
    double axis = 0;
    GeodeticToCartesian(Earth, end.Latitude, end.Longitude, end.Altitude, x, y, z, axis, false,
                        true, true);
}

// The glow grows with the throttle: at 1 the rings end at 2 and 5 times size, at 0.5 at 1.5 and
// 3.75 times. Both rings share the radius 2 * g and the middle colour, so one blends into the
// other without a seam.
void Glow(double size, double throttle) {
    const double g = (throttle / 2 + 0.5) * size;
    DrawGlowRing(0, 0, 0, 0, 2 * g, 5, ColorShipEngineInside, ColorShipEngineMiddle, true);
    DrawGlowRing(0, 0, 0, 2 * g, 5 * g, 5, ColorShipEngineMiddle, ColorShipEngineOutside, true);
}

// Divides by FrameSide, so the caller has to rule out 0 first, as ObjectIconSize does.
double IconFactor() {
    return FrameShipScale * 1500 / 11 / FrameSide;
}

} // namespace

// The result is 0 when FrameSide is not positive, and DrawSpacecraft takes that as the sign to
// draw a dot in place of a model.
double SpacecraftIconSize() {
    return FrameSide > 0 ? FrameShipScale * MarkerSize * 1500 / 11 / FrameSide : 0;
}

double ObjectIconSize(double x, double y, double z) {
    if (FrameSide <= 0)
        return 0;
    double depth = FrameDistance;
    const float d = GetRasterDistance(x, y, z);
    // The distance counts as usable only below -1000: -5000 gives a depth of 5000, while -800
    // keeps FrameDistance. The size grows in proportion to the depth, which cancels the shrinking
    // of a perspective view.
    if (!FrameOrtho && d < -1000)
        depth = -d;
    return FrameScale * depth / 60 * IconFactor();
}

void PointModelAlong(double dx, double dy, double dz) {
    // GL applies the later call to the model first: it is tilted about y, then swung round z to
    // its compass direction. Swapping the two lines would tilt it about the wrong axis.
    glRotated(270 - Atan2(dx, dy) * kDegrees, 0, 0, 1);
    glRotated(180 + Elevation(dx, dy, dz) * kDegrees, 0, 1, 0);
}

void DrawSpacecraft(double hx, double hy, double hz, double thrust, double throttle) {
    // DrawnObject names the spacecraft only while its raster point is tested, and only when
    // nothing is selected. It is cleared right after, so that the drawing below is not taken for
    // the spacecraft.
    if (Selected.Kind == ObjectNone)
        DrawnObject = {ObjectSpacecraft, 0};
    glRasterPos3f(0, 0, 0);
    IsRasterVisible();
    DrawnObject.Kind = ObjectNone;

    const double s = SpacecraftIconSize();
    // The glow is drawn before any turn is applied. Depth testing is switched on just for it and
    // is off afterwards, whatever it was before.
    if (thrust != 0 && throttle != 0 && Icon(1) && s > 0) {
        glEnable(GL_DEPTH_TEST);
        Glow(s, throttle);
        glDisable(GL_DEPTH_TEST);
    }
    // This outer matrix holds the attitude, which the sensor frustum, the model and the axes
    // share. The inner one adds the icon scale and is popped before the axes, so they turn with
    // the vehicle but keep their own size.
    glPushMatrix();
    if (HeadingMode == 2)
        glMultMatrixd(Attitude.data());
    else
        PointModelAlong(hx, hy, hz);
    if (ToolExt(ToolFlagsExt::FOV))
        DrawSensorFrustum();

    // The model never gets more than 0.5 ambient light. With airspeed the factor falls from 1 at
    // altitude 0 towards 0.5 high up: full SunShadow at altitude 200000 gives 0.5 * 0.75 = 0.375.
    // Without airspeed the factor is 0.5.
    double ambient = std::min(SunShadow, 0.5);
    const double altitude = BodyByCode(ReferenceBody).Altitude;
    ambient *= Airspeed > 0 ? 0.5 / (altitude / 200000 + 1) + 0.5 : 0.5;
    SetAmbientLight(ambient);
    SetColour(ColorShipModel);
    glPushMatrix();
    const TrackingEndState &station = TrackingEndStates[1];
    // While the simulation time is 0 and no track is shown, a station with a fix takes the
    // vehicle's place at the origin, as its model or as the dot for its source.
    if (!TrackSync && station.HasFix && TrackShown == 0 && LoadedTrackIndex() <= 1 &&
        SimTime == 0) {
        if (s > 0 && Icon(2)) {
            const double beta = RelativeAngles ? station.Heading : station.Azimuth;
            glRotated(270 - beta * kDegrees, 0, 0, 1);
            glScaled(s, s, s);
            Marker(StationModelList);
        } else {
            Marker(SourceMarker(station));
        }
    } else if (s > 0 && Icon(1)) {
        glScaled(s, s, s);
        Marker(VehicleModelList);
    } else {
        Marker(WhiteDotMarker);
    }
    // Puts the scene's ambient light back, since the value above was meant for the model alone.
    SetAmbientLight(SunShadow);
    glPopMatrix();
    if (Tool(ToolFlags::Axes))
        DrawAxes(0, 0, 0, 0, ColorAxesShip);
    glPopMatrix();
}

double FlatCourse(double fromLatitude, double fromLongitude, double latitude, double longitude) {
    double dl = longitude - fromLongitude;
    if (dl > kHalfTurn / 2)
        dl -= 2 * kHalfTurn;
    else if (dl < -kHalfTurn / 2)
        dl += 2 * kHalfTurn;
    return -Atan2(dl, latitude - fromLatitude) - kHalfTurn / 2;
}

void DrawSpacecraftFlat(double thrust, double throttle) {
    glPushMatrix();
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(Earth, lat, lon, alt, 0, 0, 0, true);
    // The vehicle is the scene origin, so the geodetic place of 0, 0, 0 is its own. From here on
    // the flat map's origin is at the vehicle, and a line of -alt along z ends at altitude 0.
    glTranslated(lon, lat, alt);
    if (Tool(ToolFlags::StageInfo))
        DrawSpacecraftLabel(Earth, true, "0.00", -1);
    if (Tool(ToolFlags::Ranges) && ToolExt(ToolFlagsExt::GroundProjection))
        DrawLine(0, 0, 0, 0, 0, -alt, ColorAltitudeProjection, true);
    if (Selected.Kind == ObjectNone)
        DrawnObject = {ObjectSpacecraft, 0};
    glRasterPos3f(0, 0, 0);
    if (Picking)
        RecordPickPoint();
    DrawnObject.Kind = ObjectNone;
    if (FrameShipScale > 0 && Icon(1)) {
        const double r = Earth.EquatorialRadius;
        // Map x and y are in radians but z is a length, so lengths along the ground are divided by
        // the radius: 0.01 r becomes 0.01 radian. Without this the model would be hugely stretched
        // across the map.
        glScaled(1 / r, 1 / r, 1);
        const double s = SpacecraftIconSize();
        if (thrust != 0 && throttle != 0)
            Glow(s, throttle);
        if (SunShadow > 0.5)
            SetAmbientLight(0.5);
        SetColour(ColorShipModel);
        double psi = kHalfTurn / 2 - LaunchAzimuth;
        // The launch azimuth stands unless the saved path has a point before the current index.
        // With 5 points the indices 1 to 5 qualify; 0 or 6 keeps the launch azimuth.
        if (SavedPathIndex != 0 && SavedPathIndex - 1 >= 0 &&
            static_cast<size_t>(SavedPathIndex - 1) < SavedPathPoints.size()) {
            double pLat = 0, pLon = 0, pAlt = 0, nLat = 0, nLon = 0, nAlt = 0;
            const PathPoint &previous = SavedPathPoints[static_cast<size_t>(SavedPathIndex - 1)];
            PathPointGeo(previous, pLat, pLon, pAlt, false);
            PathPointGeo(previous, nLat, nLon, nAlt, true);
            psi = FlatCourse(pLat, pLon, nLat, nLon);
        }
        glRotated(psi * kDegrees, 0, 0, 1);
        // Earth.X, Earth.Y and Earth.Z lead from the vehicle to the Earth's centre. The angle
        // between the reversed heading and that downward vector equals the one between the heading
        // and straight up, so a vertical climb gives 0.
        double hx = -ViewHeading.x, hy = -ViewHeading.y, hz = -ViewHeading.z;
        double ux = Earth.X, uy = Earth.Y, uz = Earth.Z;
        glRotated(VectorAngle(hx, hy, hz, ux, uy, uz, true, true) * kDegrees, 0, 1, 0);
        glScaled(s, s, s);
        Marker(VehicleModelList);
        SetAmbientLight(SunShadow);
    } else {
        Marker(WhiteDotMarker);
    }
    glPopMatrix();
}

std::string ReleasedObjectLabel(int32_t index) {
    return index != 0 ? "Stage " + std::to_string(index) : "Balloon";
}

void DrawReleasedObject(const ReleasedObject &object, int32_t index) {
    const double px = Earth.X + object.X, py = Earth.Y + object.Y, pz = Earth.Z + object.Z;
    const bool stage = index != 0;
    glRasterPos3d(px, py, pz);
    // A point out of view drops both label and model, so an object is never drawn partly from
    // beyond the edge.
    if (!IsRasterVisible())
        return;
    DrawText3D(ReleasedObjectLabel(index), px, py, pz, 7, -3, 0, 0);
    if (FrameShipScale > 0 && Icon(1)) {
        const double s = ObjectIconSize(px, py, pz);
        glPushMatrix();
        glTranslated(px, py, pz);
        // A stage is aligned with its velocity, whereas the balloon is aligned with the line from
        // the Earth's centre, so it stands upright whatever its drift.
        if (stage)
            PointModelAlong(object.VelocityX, object.VelocityY, object.VelocityZ);
        else
            PointModelAlong(object.X, object.Y, object.Z);
        glColor4ub(255, 255, 255, 255);
        glScaled(s, s, s);
        // The empty stage lists are numbered in a row from this base, and stages beyond the fifth
        // reuse the fifth model: index 7 picks base + 5.
        Marker(stage ? EmptyStageModelLists + std::min(index, 5) : TrackingModelList);
        glPopMatrix();
    } else {
        Marker(WhiteDotMarker);
    }
}

std::string TrackedObjectReadout(const TrackingEndState &end) {
    const std::string next = "\x08\r\x08";
    std::string text = "Lat " + FormatLatitude(end.Latitude, "0.000000", Degrees) + next +
                       "Lon " + FormatLongitude(end.Longitude, "0.000000", Degrees) + next +
                       "Alt " + FormatLength(end.Altitude, "0.00", false);
    // Range and angles need both ends, so they appear only for role 1 once end 0 has a fix. With
    // RelativeAngles the heading is taken off: azimuth 1.5 and heading 0.5 radians show as 1.0
    // radian, in degrees.
    if (end.Role == 1 && TrackingEndStates[0].HasFix)
        text += " " + FormatDistance(end.Range, "0.0") + next + "Hdg " +
                FormatAngle(end.Azimuth - (RelativeAngles ? end.Heading : 0),
                            "000.0\xC2\xBA", true) +
                " " + FormatAngle(end.Elevation, "00.0\xC2\xBA", false);
    return text;
}

// Called once for each end, yet the tracked object's model is drawn only once. Role 0 draws it
// while the station has no fix; otherwise the station's call draws it at end 0, along with the
// line between them. The readout stays at the end's own fix.
void DrawTrackedObject(const TrackingEndState &end) {
    double px = 0, py = 0, pz = 0;
    FixPosition(end, px, py, pz);
    bool model = false;
    double mx = px, my = py, mz = pz;
    if (end.Role == 0) {
        // The distance from the scene origin serves as the radius, so the sphere around the fix
        // passes through the vehicle. A fix within 1 unit of the origin gets no sphere.
        const double r = std::sqrt(px * px + py * py + pz * pz);
        if (end.FirstFixTime > 0 && r > 1)
            DrawPlainSphere(px, py, pz, r, ColorTrackSphere);
        model = !TrackingEndStates[1].HasFix;
    } else if (end.Role == 1 && TrackingEndStates[0].HasFix) {
        FixPosition(TrackingEndStates[0], mx, my, mz);
        SetColour(ColorTrackLine);
        glBegin(GL_LINE_STRIP);
        glVertex3d(px, py, pz);
        glVertex3d(mx, my, mz);
        glEnd();
        model = true;
    }
    glColor4ub(255, 255, 255, 255);
    if (model && FrameShipScale > 0 && Icon(4)) {
        const double s = ObjectIconSize(mx, my, mz);
        glPushMatrix();
        glTranslated(mx, my, mz);
        PointModelAlong(mx - Earth.X, my - Earth.Y, mz - Earth.Z);
        glScaled(s, s, s);
        Marker(TrackingModelList);
        glPopMatrix();
    }
    DrawText3D(TrackedObjectReadout(end), px, py, pz, 8, 12, SourceMarker(end), -1);
}

void DrawTrackedObjectFlat(const TrackingEndState &end) {
    const double x = end.Longitude, y = end.Latitude, h = end.Altitude;
    if (FrameShipScale > 0 && ((end.Role == 0 && Icon(4)) || (end.Role == 1 && Icon(2)))) {
        glPushMatrix();
        glTranslated(x, y, h);
        const double f = SpacecraftIconSize(), r = Earth.EquatorialRadius;
        // As for the flat spacecraft, x and y are radians and need the division by the radius,
        // while z stays a length.
        glScaled(f / r, f / r, f);
        Marker(end.Role == 0 ? TrackingModelList : StationModelList);
        glPopMatrix();
    }
    DrawText3D(end.Name + "\r" + FormatLength(h, "0.00", false), x, y, h, 7, -3,
               SourceMarker(end), -1);
    DrawLine(x, y, h, 0, 0, -h, ColorAltitudeProjection, true);
}

namespace {

// A longitude jump of more than π from the point before: the track crosses the ±180° meridian.
bool CrossesDateLine(const std::vector<TrackPoint> &points, int32_t i) {
    // The first point has no predecessor to compare with. Longitudes 3.1 and -3.1 differ by 6.2
    // and count as a crossing; 0.1 and -0.1 do not.
    return i > 0 && std::fabs(points[static_cast<size_t>(i)].Longitude -
                              points[static_cast<size_t>(i - 1)].Longitude) > kHalfTurn;
}

// The points of a track as vertices; a coloured point starts a new strip in its colour, and
// with breaksAtDateLine so does a crossing of the date line.
template <typename Vertex>
void TrackLine(const std::vector<TrackPoint> &points, int32_t count, bool breaksAtDateLine,
               Vertex vertex) {
    SetColour(ColorPathKML);
    glBegin(GL_LINE_STRIP);
    for (int32_t i = 0; i < count; ++i) {
        const TrackPoint &p = points[static_cast<size_t>(i)];
        const bool jump = breaksAtDateLine && CrossesDateLine(points, i);
        // The new strip does not repeat the point before, so no segment joins the two: with a
        // colour on point 2 of 0 to 3, the strips are 0-1 and 2-3. At the date line this avoids a
        // stroke across the whole map.
        if (i > 0 && (p.Colour != 0 || jump)) {
            glEnd();
            glBegin(GL_LINE_STRIP);
        }
        // Colour 0 means no change, so a colour holds until a later point brings another.
        if (p.Colour != 0)
            SetColour(p.Colour);
        vertex(p, p.Altitude);
    }
    glEnd();
}

// Each point gives a pair of vertices, one at its altitude and one at altitude 0, and neighbouring
// pairs form the wall. The pairs must stay in this order for the quads not to twist.
template <typename Vertex>
void TrackCurtain(const std::vector<TrackPoint> &points, int32_t count, bool breaksAtDateLine,
                  Vertex vertex) {
    SetColour(ColorPathKMLPlane);
    glBegin(GL_QUAD_STRIP);
    for (int32_t i = 0; i < count; ++i) {
        const TrackPoint &p = points[static_cast<size_t>(i)];
        if (breaksAtDateLine && CrossesDateLine(points, i)) {
            glEnd();
            glBegin(GL_QUAD_STRIP);
        }
        vertex(p, p.Altitude);
        vertex(p, 0.0);
    }
    glEnd();
    // The upright edges are separate lines at single points, so they need no break at the date
    // line.
    SetColour(ColorPathKMLLine);
    glBegin(GL_LINES);
    for (int32_t i = 0; i < count; ++i) {
        vertex(points[static_cast<size_t>(i)], points[static_cast<size_t>(i)].Altitude);
        vertex(points[static_cast<size_t>(i)], 0.0);
    }
    glEnd();
}

} // namespace

void DrawTrack(const std::vector<TrackPoint> &points, int32_t count, bool curtain) {
    count = std::min<int32_t>(count, static_cast<int32_t>(points.size()));
    if (count < 1)
        return;
    glPushMatrix();
    // Places the vertices in the Earth's own frame, so the track turns with the globe. Breaks at
    // the date line are off here because points on either side of it are neighbours on a sphere.
    ApplyBodyFrame(Earth);
    auto vertex = [](const TrackPoint &p, double altitude) {
        double x = 0, y = 0, z = 0;
        BodyGeoVertex(Earth, p.Latitude, p.Longitude, altitude, x, y, z);
    };
    // The curtain goes first so that the track line is drawn over it.
    if (curtain)
        TrackCurtain(points, count, false, vertex);
    TrackLine(points, count, false, vertex);
    glPopMatrix();
}

void DrawTrackFlat(const std::vector<TrackPoint> &points, int32_t count, bool curtain) {
    count = std::min<int32_t>(count, static_cast<int32_t>(points.size()));
    if (count < 1)
        return;
    auto vertex = [](const TrackPoint &p, double altitude) {
        glVertex3d(p.Longitude, p.Latitude, altitude);
    };
    if (curtain)
        TrackCurtain(points, count, true, vertex);
    TrackLine(points, count, true, vertex);
}

} // namespace tarvo
