/*
 * Places satellites with SatellitePosition at one shared time and draws them for the globe or the
 * flat map. The list drawers walk SatellitesToDraw, set DrawnObject.Index and hand each record to
 * a single-satellite drawer; the globe without labels and orbits fills one vertex array instead. A
 * single satellite takes the distance test first, then gets its path, the line to the vehicle and
 * the marker or label. DepthTest blocks bound the depth state of these steps and must open before
 * glBegin.
 */
#include "scene/satellites_draw.h"

#include "common/quantity_format.h"
#include "common/vector_math.h"
#include "engine/catalogue_refs.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "startup/satellites.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kFullPi = 3.14159265358979323846;
// One revolution centred on now, in 361 samples of a degree of mean anomaly.
constexpr int32_t kOrbitSamples = 361;

double Now() {
    return SimTime + LaunchTime;
}


// Depth testing switched on for one drawing, or left as found when `on` is false; the labels
// collected so far go first.
class DepthTest {
public:
    explicit DepthTest(bool on) : was_(glIsEnabled(GL_DEPTH_TEST)) {
        DrawBetweenLabels();
        if (on)
            glEnable(GL_DEPTH_TEST);
    }
    // Sets the state both ways, so a test that was on before the block is on after it; was_ is
    // read before DrawBetweenLabels runs.
    ~DepthTest() {
        if (was_)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }

private:
    GLboolean was_;
};

void Point(double x, double y, double z) {
    DepthTest depth(!Tool(ToolFlags::HiddenPoints));
    SetColour(ColorSatellitePoint);
    glPointSize(3);
    glBegin(GL_POINTS);
    glVertex3d(x, y, z);
    glEnd();
    glPointSize(1);
}

// The time of orbit sample k.
double SampleTime(const SatelliteRecord &s, double t, int32_t k) {
    // k = 0 gives half a period before t, k = 180 gives t and k = 360 half a period after. It
    // divides by MeanMotion, so callers check that it is above 0 first.
    return t - kFullPi / s.MeanMotion + k * (kFullPi / 180) / s.MeanMotion;
}

// Where the satellite's point at time m stands relative to the Earth turning by then.
void EarthFixed(double m, double t, double &x, double &y, double &z) {
    // The turn is about the Earth's own axis, so the point is taken relative to the centre and the
    // tilt undone first, then both are put back. At m = t the turn is zero, so the path still
    // meets the satellite's current position.
    x -= Earth.X, y -= Earth.Y, z -= Earth.Z;
    Rotate2D(-Earth.TiltX, y, z);
    Rotate2D(-(m - t) * Earth.RotationRate, x, y);
    Rotate2D(Earth.TiltX, y, z);
    x += Earth.X, y += Earth.Y, z += Earth.Z;
}

void FlatOf(double x, double y, double z, double &lon, double &lat, double &alt) {
    CartesianToGeodetic(Earth, lat, lon, alt, x, y, z, true);
}

void Label(const SatelliteRecord &s, bool labels, double x, double y, double z, double r,
           double d) {
    if (!labels)
        CallMarker(GreenDotMarker);
    else
        DrawText3D(SatelliteLabelText(s, r, d), x, y, z, 7, -3, GreenDotMarker, 0);
}

// The limit itself is not far: with ObjectVisibility 1000, a distance of 1000 is still drawn in
// detail. The globe measures from CameraTarget, the flat view from the origin.
bool Far(bool selected, double distance) {
    return ObjectVisibility > 0 && !selected && distance > ObjectVisibility;
}

// Clamps the group to the usable records. With a count of 0 the last index is -1, below the first,
// so the callers' loops do not run.
std::pair<int32_t, int32_t> GroupSpan() {
    const int32_t count = UsableCount(Satellites, SatelliteCount);
    return {std::max(SatelliteFirst, 0), std::min(SatelliteLast, count - 1)};
}

} // namespace

std::string SatelliteLabelText(const SatelliteRecord &s, double r, double d) {
    const bool near = d <= SatelliteDistance;
    if (!InfoLabelOn())
        return s.Name;
    // The altitude is above a sphere of the equatorial radius, not above the ellipsoid: r = 7000
    // with a radius of 6378 gives 622.
    std::string text =
        s.Name + kLabelJoiner + FormatLength(r - Earth.EquatorialRadius, "0.00", false);
    if (near)
        text += kLabelJoiner + FormatLength(d, "0.00", false);
    return text;
}

std::vector<int32_t> SatellitesToDraw() {
    const auto [first, last] = GroupSpan();
    std::vector<int32_t> out;
    for (int32_t i = last; i >= first; --i)
        if (!IsSelected(ObjectSatellite, i))
            out.push_back(i);
    return out;
}

void DrawSatellites(bool labels, bool orbits) {
    if (labels || orbits) {
        const LabelBatch batch;
        for (int32_t i : SatellitesToDraw()) {
            DrawnObject.Index = i;
            DrawSatellite(Satellites[size_t(i)], labels, orbits, false);
        }
        return;
    }
    const auto [first, last] = GroupSpan();
    const double t = Now();
    // Thousands of points: one array, one draw.
    static std::vector<float> points;
    // Keeps its storage between frames. The loop below includes the selected satellite and applies
    // no distance limit.
    points.clear();
    for (int32_t i = first; i <= last; ++i) {
        double x = 0, y = 0, z = 0, r = 0;
        SatellitePosition(Earth, Satellites[size_t(i)], t, x, y, z, r);
        points.insert(points.end(), {float(x), float(y), float(z)});
    }
    if (points.empty())
        return;
    DepthTest depth(!Tool(ToolFlags::HiddenPoints));
    SetColour(ColorSatellitePoint);
    glPointSize(3);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // glDrawArrays reads every enabled array, so one left on by earlier drawing would be read
    // through its old pointer. The pop below restores these switches and the vertex pointer.
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(points.size() / 3));
    glPopClientAttrib();
    glPointSize(1);
}

void DrawSatellite(const SatelliteRecord &s, bool labels, bool orbit, bool selected) {
    const double t = Now();
    double x = 0, y = 0, z = 0, r = 0;
    SatellitePosition(Earth, s, t, x, y, z, r);
    if (Far(selected, std::hypot(x - CameraTarget.x, y - CameraTarget.y, z - CameraTarget.z))) {
        Point(x, y, z);
        return;
    }
    if (orbit && s.MeanMotion > 0) {
        DepthTest depth(!Tool(ToolFlags::HiddenLines));
        SetColour(selected ? ColorSatelliteOrbitSelected : ColorSatelliteOrbit);
        glBegin(GL_LINE_STRIP);
        for (int32_t k = 0; k < kOrbitSamples; ++k) {
            const double m = SampleTime(s, t, k);
            double px = 0, py = 0, pz = 0, pr = 0;
            SatellitePosition(Earth, s, m, px, py, pz, pr);
            // In this frame the orbit is drawn as a path over the turning Earth; otherwise the
            // samples stay where they were computed.
            if (FrameBody == CodeEarthAlias)
                EarthFixed(m, t, px, py, pz);
            glVertex3d(px, py, pz);
        }
        glEnd();
    }
    const double d = std::hypot(x, y, z);
    if (d <= SatelliteDistance) {
        DepthTest depth(true);
        SetColour(ColorSatelliteLine);
        glBegin(GL_LINE_STRIP);
        glVertex3d(x, y, z);
        glVertex3d(0, 0, 0);
        glEnd();
    }
    glRasterPos3f(float(x), float(y), float(z));
    if (IsRasterVisible())
        Label(s, labels, x, y, z, r, d);
}

void DrawSatellitesFlat(bool labels, bool tracks) {
    for (int32_t i : SatellitesToDraw()) {
        DrawnObject.Index = i;
        DrawSatelliteFlat(Satellites[size_t(i)], labels, tracks, false);
    }
}

void DrawSatelliteFlat(const SatelliteRecord &s, bool labels, bool track, bool selected) {
    const double t = Now();
    double x = 0, y = 0, z = 0, r = 0;
    SatellitePosition(Earth, s, t, x, y, z, r);
    const double d = std::hypot(x, y, z);
    double lon = 0, lat = 0, alt = 0;
    FlatOf(x, y, z, lon, lat, alt);
    if (Far(selected, d)) {
        Point(lon, lat, alt);
        return;
    }
    if (track && s.MeanMotion > 0) {
        DepthTest depth(true);
        SetColour(selected ? ColorSatelliteOrbitSelected : ColorSatelliteOrbit);
        glBegin(GL_LINE_STRIP);
        double previous = 0;
        for (int32_t k = 0; k < kOrbitSamples; ++k) {
            const double m = SampleTime(s, t, k);
            double px = 0, py = 0, pz = 0, pr = 0, plon = 0, plat = 0, palt = 0;
            SatellitePosition(Earth, s, m, px, py, pz, pr);
            FlatOf(px, py, pz, plon, plat, palt);
            // Takes off the Earth's turn since t and wraps to [-pi, pi): 3.5 becomes -2.783, and
            // an exact pi becomes -pi in the next step.
            plon = std::remainder(plon - (m - t) * Earth.RotationRate, 2 * kFullPi);
            if (plon >= kFullPi)
                plon -= 2 * kFullPi;
            // A step of a quarter turn or more, such as 3.1 to -3.1 at the map's edge, would draw
            // a line across the map. The strip ends there, and the new one starts with the sample
            // after the jump.
            const bool jump = k > 0 && std::abs(plon - previous) >= kFullPi / 2;
            previous = plon;
            if (jump) {
                glEnd();
                glBegin(GL_LINE_STRIP);
                continue;
            }
            glVertex3d(plon, plat, palt);
        }
        glEnd();
    }
    if (d <= SatelliteDistance) {
        double vlon = 0, vlat = 0, valt = 0;
        // On the map the vehicle is not at the origin, as it is on the globe, so its place is
        // fetched.
        VehicleFlatPosition(vlon, vlat, valt);
        DepthTest depth(true);
        SetColour(ColorSatelliteLine);
        glBegin(GL_LINES);
        glVertex3d(lon, lat, alt);
        glVertex3d(vlon, vlat, valt);
        glEnd();
    }
    glRasterPos3f(float(lon), float(lat), float(alt));
    Label(s, labels, lon, lat, alt, r, d);
    if (Picking)
        RecordPickPoint();
}

} // namespace tarvo
