/*
 * Turns recorded path points and snapshots into scene positions and sends them to OpenGL as line
 * strips and labels, with the vehicle at the origin. A recorded offset is applied to the present
 * position of its body, and the Earth-fixed forms also add the turn since recording. The globe
 * views share one drawing routine that takes the position function as a parameter, while the
 * single-body and flat views open and close strips as they go. Drawing the globe or body paths
 * also stores CurrentPoint in the saved paths, and the saved-path labels read it, so the paths
 * have to be drawn first for a given SimTime.
 */
#include "scene/flight_paths.h"

#include "common/timespan_format.h"
#include "common/vector_math.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/render_hooks.h"
#include "scene/places.h"
#include "scene/point_labels.h"
#include "scene/selection_overlay.h"
#include "startup/named_colours.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/geodesy.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Half of pi, so the longitudes compared with it are in radians.
constexpr double kQuarterTurn = 1.5707963267949;

using PointPosition = void (*)(const PathPoint &, double &, double &, double &);

void Colour(int32_t colour) {
    // OpenGL reads the integer as four bytes in memory order: red, green, blue, alpha. On a
    // little-endian machine the lowest byte is red, so 0x800000FF gives full red at about half
    // opacity.
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
}

void Vertex(double x, double y, double z) {
    // Positions are worked out in double and narrowed here at the last step. Subtracting large
    // body coordinates in float would lose the small differences that matter near the vehicle.
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Colour of a flown point: by its station flag with Stations on, else the given colour.
void FlownColour(const PathPoint &point, int32_t plain) {
    // Called between glBegin and glEnd, where a colour change applies to the vertices sent after
    // it, so the line shades from one point's colour to the next.
    if (Tool(ToolFlags::Stations))
        Colour(point.StationCount != 0 ? ColorPathStationAvailable : ColorPathStationUnavailable);
    else
        Colour(plain);
}

// The current path's bounds, clamped to the recorded points.
int32_t PathEnd() {
    // With PathIndex this keeps 0 <= index <= end <= number of points, so the loops need no
    // further checks. For 100 recorded points, an end of 120 and an index of 110 both become 100,
    // which leaves nothing ahead.
    return std::clamp<int32_t>(SavedPathEnd, 0, static_cast<int32_t>(SavedPathPoints.size()));
}
int32_t PathIndex() {
    return std::clamp<int32_t>(SavedPathIndex, 0, PathEnd());
}
int32_t PointCount(const SavedPath &path) {
    return std::clamp<int32_t>(path.PointCount, 0, static_cast<int32_t>(path.Points.size()));
}
int32_t PathCount() {
    return std::clamp<int32_t>(SavedPathCount, 0, static_cast<int32_t>(SavedPaths.size()));
}
bool IsSelected(int32_t i) {
    // CurrentSavedPath counts as a selection only while SavedPathSelected is set; otherwise its
    // value is ignored and no saved path is skipped.
    return SavedPathSelected && i == CurrentSavedPath;
}

// The Earth-relative vector v turned about the Earth's tilted axis by theta.
void TurnWithEarth(double theta, double &x, double &y, double &z) {
    // The spin is about z, so the tilt is taken out first and put back last. Without these two
    // outer steps the point would turn about the scene's z axis instead of the Earth's own axis.
    Rotate2D(-Earth.TiltX, y, z);
    Rotate2D(theta, x, y);
    Rotate2D(Earth.TiltX, y, z);
}

// Sets each saved path's point at the current time (the selected one's to -1) and draws the
// others whole in the ahead colour.
void DrawSavedPathsGlobe(PointPosition position) {
    for (int32_t i = 0; i < PathCount(); ++i) {
        SavedPath &path = SavedPaths[i];
        // -1 means no point found yet. The selected path keeps it, since the loop moves on before
        // searching.
        path.CurrentPoint = -1;
        if (IsSelected(i))
            continue;
        const int32_t count = PointCount(path);
        Colour(ColorPathAhead);
        glBegin(GL_LINE_STRIP);
        for (int32_t k = 0; k < count; ++k) {
            double x, y, z;
            position(path.Points[k], x, y, z);
            Vertex(x, y, z);
            // Takes the first point at or after the present time. With times 0, 10 and 20 and
            // SimTime 12 this is point 2, so the vehicle lies between points 1 and 2.
            if (path.CurrentPoint == -1 && path.Points[k].Time >= SimTime)
                path.CurrentPoint = k;
        }
        glEnd();
        // The whole path lies in the past, so its last point stands for the present. An empty path
        // gets -1 again, which SavedPathLabelPosition handles by its own count check.
        if (path.CurrentPoint == -1)
            path.CurrentPoint = count - 1;
    }
}

// Draws two strips that meet at the origin, where the vehicle is. At index 0 the first strip holds
// one vertex, and at index == end the second does, and a strip of one vertex draws nothing.
void DrawPathsGlobe(PointPosition position) {
    DrawSavedPathsGlobe(position);
    const int32_t index = PathIndex(), end = PathEnd();
    double x, y, z;
    Colour(ColorPathBehind);
    glBegin(GL_LINE_STRIP);
    for (int32_t k = 0; k < index; ++k) {
        FlownColour(SavedPathPoints[k], ColorPathBehind);
        position(SavedPathPoints[k], x, y, z);
        Vertex(x, y, z);
    }
    // Joins the last flown point to the vehicle. With Stations on this vertex keeps the colour of
    // that last point, as no new colour is set for it.
    Vertex(0, 0, 0);
    glEnd();
    Colour(ColorPathAhead);
    glBegin(GL_LINE_STRIP);
    Vertex(0, 0, 0);
    for (int32_t k = index; k < end; ++k) {
        position(SavedPathPoints[k], x, y, z);
        Vertex(x, y, z);
    }
    glEnd();
}

// The Earth-fixed scene position of the vehicle relative to the Earth then (v), recorded at
// the Earth's rotation angle `angle`.
void EarthFixedPosition(double vx, double vy, double vz, double angle, double &x, double &y,
                        double &z) {
    // Only the rotation since recording is applied. A point recorded at angle 1.0 is turned by 0.3
    // when the Earth now stands at 1.3, which keeps it over the same ground.
    TurnWithEarth(Earth.RotationAngle - angle, vx, vy, vz);
    x = Earth.X + vx;
    y = Earth.Y + vy;
    z = Earth.Z + vz;
}

double previousFlatLongitude = 0; // of the last flat path vertex, across calls and frames

} // namespace

void PathPointEarth(const PathPoint &p, double &x, double &y, double &z) {
    // EarthX is the Earth's place as seen from the vehicle, so subtracting it gives the vehicle's
    // place as seen from the Earth. With EarthX 70 and the Earth now at 100, the point lies at 30.
    x = Earth.X - p.EarthX;
    y = Earth.Y - p.EarthY;
    z = Earth.Z - p.EarthZ;
}

void PathPointSun(const PathPoint &p, double &x, double &y, double &z) {
    x = Sun.X - p.SunX;
    y = Sun.Y - p.SunY;
    z = Sun.Z - p.SunZ;
}

void PathPointEarthFixed(const PathPoint &p, double &x, double &y, double &z) {
    // The recorded offsets are negated because EarthFixedPosition expects the vehicle relative to
    // the Earth, the opposite direction.
    EarthFixedPosition(-p.EarthX, -p.EarthY, -p.EarthZ, p.EarthRotation, x, y, z);
}

bool PathPointBody(const BodyRecord &body, const PathPoint &p, double &x, double &y, double &z) {
    if (p.BodyCode != body.Code)
        return false;
    x = body.X - p.BodyX;
    y = body.Y - p.BodyY;
    z = body.Z - p.BodyZ;
    return true;
}

void DrawPathPointEarth(const PathPoint &point) {
    double x, y, z;
    PathPointEarth(point, x, y, z);
    Vertex(x, y, z);
}

void DrawPathPointSun(const PathPoint &point) {
    double x, y, z;
    PathPointSun(point, x, y, z);
    Vertex(x, y, z);
}

void DrawPathPointEarthFixed(const PathPoint &point) {
    double x, y, z;
    PathPointEarthFixed(point, x, y, z);
    Vertex(x, y, z);
}

// For a body with code 6 and points coded 5, 6, 6, 5, the strip opens at the second point and
// closes at the fourth. The starting lastCode must differ from body.Code, or vertices would be
// sent with no strip open. After the last point the caller has to call glEnd itself if lastCode
// still equals body.Code.
void DrawPathPointBody(const BodyRecord &body, const PathPoint &point, int32_t &lastCode) {
    double x, y, z;
    if (PathPointBody(body, point, x, y, z)) {
        if (lastCode != body.Code)
            glBegin(GL_LINE_STRIP);
        Vertex(x, y, z);
    } else if (lastCode == body.Code) {
        glEnd();
    }
    // Stored for points of other bodies too, as the next call decides from it whether a strip is
    // open.
    lastCode = point.BodyCode;
}

void PathPointGeo(const PathPoint &point, double &latitude, double &longitude, double &altitude,
                  bool now) {
    // The vehicle is at the scene origin, so for `now` the zeros are already its position and the
    // point is not read.
    double x = 0, y = 0, z = 0;
    if (!now)
        PathPointEarthFixed(point, x, y, z);
    // The conversion uses the Earth as it stands now. That is why the point was first turned to
    // the present rotation: it then gets the longitude it was recorded over.
    CartesianToGeodetic(Earth, latitude, longitude, altitude, x, y, z, true);
}

void DrawPathPointFlat(const PathPoint &point, int32_t index) {
    double latitude, longitude, altitude;
    PathPointGeo(point, latitude, longitude, altitude, index < 0);
    // Going from longitude 3.1 to -3.1 is a jump of 6.2, so the strip is cut instead of running a
    // line across the map. Index 0 directly follows glBegin and is not compared, since the stored
    // longitude then belongs to the end of an earlier drawing. The split calls glEnd, so a strip
    // must already be open.
    if (index != 0 && std::abs(longitude - previousFlatLongitude) > kQuarterTurn) {
        glEnd();
        glBegin(GL_LINE_STRIP);
    }
    previousFlatLongitude = longitude;
    Vertex(longitude, latitude, altitude);
}

void DrawPathsEarth() {
    DrawPathsGlobe(PathPointEarth);
}

void DrawPathsSun() {
    DrawPathsGlobe(PathPointSun);
}

void DrawPathsEarthFixed() {
    DrawPathsGlobe(PathPointEarthFixed);
}

// Works as DrawSavedPathsGlobe and DrawPathsGlobe do, but leaves opening and closing the strips to
// DrawPathPointBody. CurrentPoint is searched over the points of other bodies as well, so it
// follows time and not the visible stretches.
void DrawPathsBody(const BodyRecord &body) {
    for (int32_t i = 0; i < PathCount(); ++i) {
        SavedPath &path = SavedPaths[i];
        path.CurrentPoint = -1;
        if (IsSelected(i))
            continue;
        const int32_t count = PointCount(path);
        Colour(ColorPathAhead);
        int32_t last = 0;
        for (int32_t k = 0; k < count; ++k) {
            DrawPathPointBody(body, path.Points[k], last);
            if (path.CurrentPoint == -1 && path.Points[k].Time >= SimTime)
                path.CurrentPoint = k;
        }
        // A strip is still open only if the path's last point belongs to the body. A glEnd without
        // an open strip is an OpenGL error.
        if (last == body.Code)
            glEnd();
        if (path.CurrentPoint == -1)
            path.CurrentPoint = count - 1;
    }

    const int32_t index = PathIndex(), end = PathEnd();
    int32_t last = 0;
    Colour(ColorPathBehind);
    for (int32_t k = 0; k < index; ++k) {
        FlownColour(SavedPathPoints[k], ColorPathBehind);
        DrawPathPointBody(body, SavedPathPoints[k], last);
    }
    // The vehicle is joined on only when the last flown point belongs to this body, as the strip
    // is then still open and can take one more vertex.
    if (last == body.Code) {
        Vertex(0, 0, 0);
        glEnd();
    }
    last = 0;
    Colour(ColorPathAhead);
    // The strip ahead starts at the vehicle, so it has to be opened before its first recorded
    // point. Setting last to body.Code tells DrawPathPointBody that this was done; otherwise it
    // would call glBegin a second time inside the strip.
    if (index < end && SavedPathPoints[index].BodyCode == body.Code) {
        glBegin(GL_LINE_STRIP);
        Vertex(0, 0, 0);
        last = body.Code;
    }
    for (int32_t k = index; k < end; ++k)
        DrawPathPointBody(body, SavedPathPoints[k], last);
    if (last == body.Code)
        glEnd();
}

void DrawPathFlat() {
    const int32_t index = PathIndex(), end = PathEnd();
    // A filler argument: with index -1 the vehicle's own position is used and the point's contents
    // are ignored.
    const PathPoint none{};
    Colour(ColorPathFlatBehind);
    glBegin(GL_LINE_STRIP);
    for (int32_t k = 0; k < index; ++k) {
        FlownColour(SavedPathPoints[k], ColorPathFlatBehind);
        DrawPathPointFlat(SavedPathPoints[k], k);
    }
    DrawPathPointFlat(none, -1);
    glEnd();
    Colour(ColorPathFlatAhead);
    glBegin(GL_LINE_STRIP);
    // Repeats the vehicle's vertex that ended the flown strip, so the two parts meet. It also
    // leaves the vehicle's longitude as the one the next point is compared with.
    DrawPathPointFlat(none, -1);
    for (int32_t k = index; k < end; ++k)
        DrawPathPointFlat(SavedPathPoints[k], k);
    glEnd();
}

// For points at times 10 and 20 and SimTime 12 the weights are 0.8 and 0.2. Two points with equal
// times are caught by the first two branches, so the division does not meet a zero interval.
void SavedPathWeights(const PathPoint &point, const PathPoint &nextPoint, double &weight,
                      double &nextWeight) {
    const double t = SimTime;
    if (t <= point.Time) {
        weight = 1;
        nextWeight = 0;
    } else if (t >= nextPoint.Time) {
        weight = 0;
        nextWeight = 1;
    } else {
        nextWeight = (t - point.Time) / (nextPoint.Time - point.Time);
        weight = 1 - nextWeight;
    }
}

namespace {

// The weighted place between two saved-path points in the frame of frameBody.
bool PairPosition(int32_t frameBody, const PathPoint &p, const PathPoint &q, double &x, double &y,
                  double &z) {
    double w1, w2;
    SavedPathWeights(p, q, w1, w2);
    // Each point has its own recorded rotation angle, so both are turned to the present before
    // they are blended. Blending the raw offsets first would leave no single angle to turn them
    // by.
    if (frameBody == CodeEarthAlias) {
        double x1, y1, z1, x2, y2, z2;
        PathPointEarthFixed(p, x1, y1, z1);
        PathPointEarthFixed(q, x2, y2, z2);
        x = w1 * x1 + w2 * x2;
        y = w1 * y1 + w2 * y2;
        z = w1 * z1 + w2 * z2;
        return true;
    }
    if (frameBody == CodeEarth) {
        x = Earth.X - (w1 * p.EarthX + w2 * q.EarthX);
        y = Earth.Y - (w1 * p.EarthY + w2 * q.EarthY);
        z = Earth.Z - (w1 * p.EarthZ + w2 * q.EarthZ);
        return true;
    }
    const BodyRecord &body = BodyByCode(frameBody);
    // Compared by address, so whatever code BodyByCode resolves to the Sun uses the Sun offsets,
    // which do not depend on the point's BodyCode.
    if (&body == &Sun) {
        x = Sun.X - (w1 * p.SunX + w2 * q.SunX);
        y = Sun.Y - (w1 * p.SunY + w2 * q.SunY);
        z = Sun.Z - (w1 * p.SunZ + w2 * q.SunZ);
        return true;
    }
    // BodyX to BodyZ refer to the body named by BodyCode. Offsets from two different bodies cannot
    // be blended, so a pair that spans a change of body has no place here and gets no label.
    if (p.BodyCode != body.Code || q.BodyCode != body.Code)
        return false;
    x = body.X - (w1 * p.BodyX + w2 * q.BodyX);
    y = body.Y - (w1 * p.BodyY + w2 * q.BodyY);
    z = body.Z - (w1 * p.BodyZ + w2 * q.BodyZ);
    return true;
}

void DrawSavedPathLabel(int32_t frameBody, const std::string &name, const PathPoint &point,
                        const PathPoint &nextPoint) {
    double x, y, z;
    if (PairPosition(frameBody, point, nextPoint, x, y, z))
        DrawPointLabel(name, x, y, z, WhiteDotMarker, true);
}

} // namespace

bool SavedPathLabelPosition(int32_t frameBody, const SavedPath &path, double &x, double &y,
                            double &z) {
    const int32_t count = PointCount(path);
    if (count == 0)
        return false;
    const int32_t k = std::clamp<int32_t>(path.CurrentPoint, 0, count - 1);
    // CurrentPoint is the first point not before the present time, so it and the point before it
    // enclose SimTime. At k = 0 both are the same point and the weights, (1, 0) or (0, 1), give
    // that point itself. Past the end of the path the weights become (0, 1) and the label rests on
    // the last point.
    return PairPosition(frameBody, path.Points[std::max(k - 1, 0)], path.Points[k], x, y, z);
}

void DrawSavedPathLabelEarth(const std::string &name, const PathPoint &point,
                             const PathPoint &nextPoint, double &weight, double &nextWeight) {
    // These weights are handed back to the caller; the label does not use them, as PairPosition
    // works them out again from SimTime.
    SavedPathWeights(point, nextPoint, weight, nextWeight);
    DrawSavedPathLabel(CodeEarth, name, point, nextPoint);
}

void DrawSavedPathLabelSun(const std::string &name, const PathPoint &point,
                           const PathPoint &nextPoint, double &weight, double &nextWeight) {
    SavedPathWeights(point, nextPoint, weight, nextWeight);
    DrawSavedPathLabel(CodeSun, name, point, nextPoint);
}

void DrawSavedPathLabelBody(const BodyRecord &body, const std::string &name, const PathPoint &point,
                            const PathPoint &nextPoint, double &weight, double &nextWeight) {
    SavedPathWeights(point, nextPoint, weight, nextWeight);
    DrawSavedPathLabel(body.Code, name, point, nextPoint);
}

void DrawSavedPathLabelEarthFixed(const std::string &name, const PathPoint &point,
                                  const PathPoint &nextPoint) {
    DrawSavedPathLabel(CodeEarthAlias, name, point, nextPoint);
}

void DrawSavedPathLabels(int32_t frameBody) {
    for (int32_t i = PathCount() - 1; i >= 0; --i) {
        const SavedPath &path = SavedPaths[i];
        double x, y, z;
        // The position depends on the CurrentPoint last stored by the path drawing. An old value
        // would pick a pair that no longer encloses SimTime, and the label would stop at one end
        // of it.
        if (!IsSelected(i) && SavedPathLabelPosition(frameBody, path, x, y, z))
            DrawPointLabel(path.Setup.Preset, x, y, z, WhiteDotMarker, true);
    }
}

namespace {

// Which stored body state of a snapshot belongs to which frame body.
struct SnapshotBody {
    // The member pointer selects the body's state inside any snapshot, so one table serves both
    // the body's position now and its position then.
    int32_t frameBody;
    BodyRecord *body;
    BodyState Snapshot::*state;
};

const SnapshotBody kSnapshotBodies[] = {
    {CodeEarth, &Earth, &Snapshot::Earth},       {CodeMoon, &Moon, &Snapshot::Moon},
    {CodeEarthAlias, &Earth, &Snapshot::Earth},  {CodeMercury, &Mercury, &Snapshot::Mercury},
    {CodeVenus, &Venus, &Snapshot::Venus},       {CodeMars, &Mars, &Snapshot::Mars},
    {CodeJupiter, &Jupiter, &Snapshot::Jupiter}, {CodeSaturn, &Saturn, &Snapshot::Saturn},
    {CodeUranus, &Uranus, &Snapshot::Uranus},    {CodeNeptune, &Neptune, &Snapshot::Neptune},
    {CodePluto, &Pluto, &Snapshot::Pluto},
};
const SnapshotBody kSnapshotSun{CodeSun, &Sun, &Snapshot::Sun};

// Codes not in the table, CodeSun among them, fall through to the Sun, so the result is a valid
// entry for whatever code is passed.
const SnapshotBody &SnapshotBodyOf(int32_t frameBody) {
    for (const SnapshotBody &b : kSnapshotBodies)
        if (b.frameBody == frameBody)
            return b;
    return kSnapshotSun;
}

bool UnnamedShown() {
    return Tool(ToolFlags::Path) && Tool(ToolFlags::TimePoints);
}

} // namespace

void SnapshotPosition(int32_t frameBody, const Snapshot &s, double &x, double &y, double &z) {
    const SnapshotBody &b = SnapshotBodyOf(frameBody);
    const BodyState &stored = s.*(b.state);
    // Both positions come from the same snapshot, so their difference is the offset at that
    // moment. A vehicle at 150 by a body at 100 gives 50, drawn at 450 once the body has moved to
    // 400.
    const double vx = s.Vehicle.X - stored.X, vy = s.Vehicle.Y - stored.Y,
                 vz = s.Vehicle.Z - stored.Z;
    if (frameBody == CodeEarthAlias) {
        EarthFixedPosition(vx, vy, vz, s.Earth.RotationAngle, x, y, z);
        return;
    }
    x = b.body->X + vx;
    y = b.body->Y + vy;
    z = b.body->Z + vz;
}

std::string SnapshotLabelText(const Snapshot &snapshot) {
    if (!snapshot.Name.empty())
        return snapshot.Name;
    // An empty result means no label, and DrawSnapshotList relies on it to skip the snapshot. The
    // choice has to agree with DrawSnapshotPointLabel, or space would be kept for a text other
    // than the one drawn.
    return UnnamedShown() ? FormatDurationShort(snapshot.SimTime, false) : "";
}

void DrawSnapshotPointLabel(const std::string &text, double elapsed, double x, double y, double z,
                            LabelOffset offset) {
    if (!text.empty())
        DrawPointLabel(text, x, y, z, GreenDotMarker, true, offset);
    else if (UnnamedShown())
        DrawPointLabel(FormatDurationShort(elapsed, false), x, y, z, SmallGreenDotMarker, true,
                       offset);
}

void DrawSnapshotPoint(int32_t frameBody, const Snapshot &snapshot) {
    double x, y, z;
    SnapshotPosition(frameBody, snapshot, x, y, z);
    DrawSnapshotPointLabel(snapshot.Name, snapshot.SimTime, x, y, z);
}

namespace {

// The labels of a list of snapshots, placed clear of those placed before them.
void DrawSnapshotList(int32_t frameBody, const std::vector<Snapshot> &snapshots, int32_t count,
                      LabelStack &stack) {
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(snapshots.size()));
    for (int32_t k = 0; k < count; ++k) {
        const Snapshot &s = snapshots[static_cast<size_t>(k)];
        const std::string text = SnapshotLabelText(s);
        // Skipped before stack.Place is called, so a snapshot without a label does not push others
        // aside.
        if (text.empty())
            continue;
        double x, y, z;
        SnapshotPosition(frameBody, s, x, y, z);
        DrawSnapshotPointLabel(s.Name, s.SimTime, x, y, z, stack.Place(text, x, y, z));
    }
}

} // namespace

void DrawSnapshotLabels(int32_t frameBody) {
    LabelStack stack;
    // The frame's own labels by the path: the launch site's before these and the vehicle's
    // after them stay where they are; the snapshot labels keep clear of them.
    if (Tool(ToolFlags::Launch) && FrameDistance < 3e8) {
        double wx = 0, wy = 0;
        LabelOffset offset;
        if (SurfaceLabelPlace(Earth, LaunchLatitude, LaunchLongitude, LaunchAltitude, wx, wy,
                              offset))
            stack.Reserve(LoadedTrackIndex() != 0 ? "Balloon" : "Launch", wx, wy, offset);
    }
    if (Tool(ToolFlags::StageInfo)) {
        double wx = 0, wy = 0;
        // The origin is the vehicle. Nothing is reserved when it has no place in the window.
        if (WindowProjection().At(0, 0, 0, wx, wy))
            stack.Reserve(
                SpacecraftLabelText(BodyByCode(frameBody), SpacecraftLabelAir(frameBody), "0.00"),
                wx, wy, {SpacecraftLabelDx(), SpacecraftLabelDy()});
    }
    // Saved paths come first, so the current snapshots, drawn last, are the ones moved clear of
    // them.
    if (Tool(ToolFlags::PathPoints)) {
        for (int32_t i = 0; i < PathCount(); ++i) {
            if (IsSelected(i))
                continue;
            const SavedPath &path = SavedPaths[i];
            DrawSnapshotList(frameBody, path.Snapshots, path.SnapshotCount, stack);
        }
    }
    DrawSnapshotList(frameBody, Snapshots, SnapshotCount, stack);
}

void DrawSnapshotFlat(const Snapshot &snapshot, LabelOffset offset) {
    double x, y, z;
    // The Earth-fixed form keeps the marker over the ground it was recorded above, in line with
    // the path drawn by DrawPathPointFlat.
    SnapshotPosition(CodeEarthAlias, snapshot, x, y, z);
    const bool info = Tool(ToolFlags::InfoLabel);
    if (!snapshot.Name.empty()) {
        // With InfoLabel off the text is emptied but the call is still made, so the marker does
        // not depend on that switch.
        DrawPointLabelFlat(info ? snapshot.Name : "", x, y, z, GreenDotMarker, true, offset);
    } else if (UnnamedShown()) {
        DrawPointLabelFlat(info ? FormatDurationShort(snapshot.SimTime, false) : "", x, y, z,
                           SmallGreenDotMarker, true, offset);
    }
}

} // namespace tarvo
