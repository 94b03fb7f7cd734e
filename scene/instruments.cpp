/*
 * Draws the measuring instruments of the globe view. Most routines push the matrix, move the
 * origin to the camera target, draw there and pop again, while the altimeter works directly in
 * scene coordinates. Scale lengths are chosen in display units and turned back into metres for
 * drawing. The compass disk and grid are compiled into display lists on first use, but their
 * labels are drawn anew on every call.
 */
#include "scene/instruments.h"

#include "common/computation_library.h"
#include "common/display_settings.h"
#include "common/quantity_format.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/models.h"
#include "scene/body_frames.h"
#include "scene/places.h"
#include "scene/point_labels.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace tarvo {

std::function<int32_t(WMMQuery *query)> MagneticElements = [](WMMQuery *query) {
    return libtarvo::WMMGetElements(query);
};

namespace {

constexpr double kDegrees = 180 / std::numbers::pi;

} // namespace

// Takes the power of ten p above x and picks p/5, p/2 or p, the first that exceeds x. 1500 gives p
// 10000 and q 0.15, so 2000 with marks every 500; 3000 gives 5000 with marks every 1000; 7000
// gives 10000 with marks every 2500.
NiceScale MakeNiceScale(double x) {
    x = std::fabs(x);
    if (!(x > 0) || !std::isfinite(x))
        return {200, 0.25};
    const double p = std::pow(10.0, std::floor(std::log10(x)) + 1);
    const double q = x / p;
    NiceScale s{};
    if (q < 0.2)
        s = {static_cast<int64_t>(std::floor(p / 5 + 0.5)), 0.25};
    else if (q >= 0.5)
        s = {static_cast<int64_t>(std::floor(p + 0.5)), 0.25};
    else
        s = {static_cast<int64_t>(std::floor(p / 2 + 0.5)), 0.2};
    // For x 30 the choice is 50, raised here to 200; a tiny x whose length rounds to 0 is caught
    // too.
    if (s.length <= 200)
        s = {200, 0.25};
    return s;
}

double DisplayUnitFactor() {
    return EnglishUnits != 0 ? 0.3048 : 1;
}

int32_t RangeCircleColour(double k) {
    // Circles fade outwards: k 0.25 gives alpha 0x6F, k 1 gives 0x3F. The mask keeps the product's
    // lower bits out of the colour bytes.
    const auto alpha = static_cast<uint32_t>(std::llround((1 - k / 2) * 2130706432.0));
    return static_cast<int32_t>(static_cast<uint32_t>(ColorDistancesLine) | (alpha & 0xFF000000u));
}

namespace {

// The marks of a scale: k = s, 2s ... up to 1, counted so that rounding cannot drop the last.
template <typename F> void ForMarks(const NiceScale &scale, F f) {
    const int32_t n = static_cast<int32_t>(std::floor(1 / scale.fraction + 1e-9));
    for (int32_t i = 1; i <= n; ++i)
        f(i * scale.fraction);
}

// The local horizontal plane at the camera target on the body; false when the camera is too
// far from the body for it to matter (nothing is drawn then).
bool PlaceOnSurfacePlane(BodyRecord &body) {
    // The zero test comes first, so the division is never by 0. At a Distance of 6.4e6 a
    // FrameDistance below 640 answers false, before the matrix is touched.
    if (body.Distance == 0 || FrameDistance / body.Distance < 0.0001)
        return false;
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(body, lat, lon, alt, CameraTarget.x, CameraTarget.y, CameraTarget.z,
                        true);
    double x = 0, y = 0, z = 0;
    // The point is worked out again from latitude, longitude and height because the translation
    // below happens inside the body's frame, not the scene's.
    GeodeticToCartesian2(body, lat, lon, alt, x, y, z);
    ApplyBodyFrame(body);
    glTranslated(x, y, z);
    // Together the three turns make local x point north, y east and z down, with longitude 0 along
    // the body's +y axis.
    glRotated(lon * kDegrees + 90, 0, 0, 1);
    glRotated(90 - lat * kDegrees, 0, 1, 0);
    glRotated(180, 0, 1, 0);
    return true;
}

// DrawCompass undoes these three steps in reverse order, so a change here needs the same change
// there.
void PlaceOnMainPlane() {
    glTranslated(CameraTarget.x, CameraTarget.y, CameraTarget.z);
    glRotated(PlaneNode, 0, 0, 1);
    glRotated(PlaneTilt, 1, 0, 0);
}

// Calls the list, building it first with draw when it is 0; without a list name from GL the
// shape is drawn directly.
template <typename F> void CallCached(int32_t &list, F draw) {
    // A built list is replayed as compiled: new colours show only after the list variable is set
    // back to 0.
    if (list == 0) {
        const GLuint name = glGenLists(1);
        if (name != 0) {
            glNewList(name, GL_COMPILE);
            draw();
            glEndList();
            list = static_cast<int32_t>(name);
        }
    }
    if (list != 0)
        glCallList(static_cast<GLuint>(list));
    else
        draw();
}

void CompassDisk();

// The compass disk from its list at the current origin, FrameScale x FrameDistance / 8 across,
// with its degree labels.
void CompassDiskHere(int32_t &list) {
    const double size = FrameScale * FrameDistance / 8;
    // The disk is compiled at unit size, its cross running from -1 to 1, so one list serves every
    // zoom. The scaling stays in the matrix, and callers must pop it.
    glScaled(size, size, size);
    CallCached(list, CompassDisk);
    DrawDegreeLabels(1, 45, ColorCompassCircle);
}

void CompassDisk() {
    DrawRing(0, 1, 2, ColorCompassDiskCenter, ColorCompassDiskOuter);
    DrawLine(-1, 0, 0, 1, 0, 0, ColorCompassCross, false);
    DrawLine(0, -1, 0, 0, 1, 0, ColorCompassCross, false);
    double inner = 0;
    DrawTickCircle(1, 2, inner, 10, ColorCompassCircle);
}

} // namespace

void DrawAltimeter(BodyRecord &body) {
    const double u = DisplayUnitFactor();
    // Keeps the scale in proportion to the view at low altitude: in metric units a FrameDistance
    // of 30000 gives at least 3000, hence a 5000 scale.
    const double minimum = FrameDistance / (EnglishUnits != 0 ? 2 : 10);
    const NiceScale scale = MakeNiceScale(std::max(body.Altitude / u, minimum));
    const double d = body.Distance;
    if (!(d > 0))
        return;
    // Back to metres: a scale of 2000 with EnglishUnits is 609.6 long.
    const double length = static_cast<double>(scale.length) * u;
    // The point at Altitude from the scene origin towards the body's centre is the foot of the
    // scale. The marks climb from there back through the origin, so at altitude 1500 the origin
    // lies on the 1500 mark.
    const double g = body.Altitude / d;
    const double gx = body.X * g, gy = body.Y * g, gz = body.Z * g;
    DrawLine(gx, gy, gz, -body.X * length / d, -body.Y * length / d, -body.Z * length / d,
             ColorAltimeterLine, true);
    ForMarks(scale, [&](double k) {
        const double h = k * length;
        DrawPointLabel(FormatLength(h, "", false), gx - body.X * h / d, gy - body.Y * h / d,
                       gz - body.Z * h / d, GreenDotMarker, false);
    });
}

void DrawAltimeterCircles(BodyRecord &body) {
    glPushMatrix();
    if (FrameOnSurface) {
        // The matrix was already pushed, so the early return has to pop it as well.
        if (!PlaceOnSurfacePlane(body)) {
            glPopMatrix();
            return;
        }
    } else {
        PlaceOnMainPlane();
    }
    const double u = DisplayUnitFactor();
    const NiceScale scale = MakeNiceScale(FrameScale * FrameDistance / 4 / u);
    const double length = static_cast<double>(scale.length) * u;
    // The cross spans the outermost circle in either unit system.
    DrawLine(0, -length, 0, 0, length, 0, ColorDistancesCross, false);
    DrawLine(-length, 0, 0, length, 0, 0, ColorDistancesCross, false);
    ForMarks(scale, [&](double k) {
        const double r = k * length;
        DrawCircle(r, 2, RangeCircleColour(k));
        DrawText3D(FormatLength(r, "", false), 0, r, 0, 7, -3, 0, -1);
    });
    glPopMatrix();
}

void DrawCompass(BodyRecord &body) {
    glPushMatrix();
    PlaceOnMainPlane();
    if (RenderToolsExt & ToolFlagsExt::CompassGrid) {
        CallCached(CompassGridList, [] {
            // The depth test is switched inside the list, so each replay of the grid leaves it
            // off, whatever it was before.
            glEnable(GL_DEPTH_TEST);
            // The radius is so large that camera movement does not visibly shift the grid.
            DrawWireSphere(1e30, 2, 10, ColorCompassGrid);
            double inner = 0;
            DrawTickCircle(1e30, 2, inner, 0, ColorCompassCircle);
            glDisable(GL_DEPTH_TEST);
        });
        // The grid's lines are drawn with the depth test: its labels hide behind a body too.
        const LabelBatch batch;
        DrawDegreeLabels(1e30, 10, ColorCompassCircle, true);
        DrawText3D("N", 0, 0, 1e30, 7, -3, 0, 1);
        DrawText3D("S", 0, 0, -1e30, 7, -3, 0, 1);
    }
    if (RenderToolsExt & ToolFlagsExt::Compass) {
        bool placed = true;
        if (FrameOnSurface) {
            // PlaceOnSurfacePlane starts from the scene frame, so the main plane's turns and shift
            // are taken back first, last one first.
            glRotated(-PlaneTilt, 1, 0, 0);
            glRotated(-PlaneNode, 0, 0, 1);
            glTranslated(-CameraTarget.x, -CameraTarget.y, -CameraTarget.z);
            placed = PlaceOnSurfacePlane(body);
        }
        if (placed)
            CompassDiskHere(CompassList);
    }
    glPopMatrix();
}

void DrawCompassFlat() {
    glPushMatrix();
    const double a = Earth.EquatorialRadius;
    // Two negative factors make a half turn about y, not a mirror. With the translation below, the
    // disk's centre lands at (x / a, y / a, z) of the camera target.
    glScaled(-1 / a, 1 / a, -1);
    glTranslated(-CameraTarget.x, CameraTarget.y, -CameraTarget.z);
    glRotated(90, 0, 0, 1);
    CompassDiskHere(CompassFlatList);
    glPopMatrix();
}

void DrawMagneticVector() {
    double lat = 0, lon = 0, alt = 0;
    CartesianToGeodetic(Earth, lat, lon, alt, 0, 0, 0, true);
    WMMQuery q{};
    q.Longitude = lon * kDegrees;
    q.Latitude = lat * kDegrees;
    // Kilometres above a sphere of the equatorial radius; the alt found above is not used.
    q.Height = (Earth.Distance - Earth.EquatorialRadius) / 1000;
    q.DecimalYear = (SimTime + LaunchTime) / 365.256366 / 86400 + 2000;
    // Leaves before the push, so the matrix stack stays balanced.
    if (MagneticElements(&q) == 0)
        return;
    glPushMatrix();
    glRotated(Earth.TiltX * kDegrees, 1, 0, 0);
    glRotated(std::fmod(Earth.RotationAngle, 2 * std::numbers::pi) * kDegrees, 0, 0, 1);
    const double f = VectorSize * GravityScale / 2000;
    // After these two turns local x points west, y up and z north. The field's X is north, Y east
    // and Z down, hence the vertex (-Y, -Z, X) for the N end and its opposite for the S end.
    glRotated(q.Longitude, 0, 0, 1);
    glRotated(q.Latitude, 1, 0, 0);
    glBegin(GL_LINES);
    SetColour(ColorMagneticCompassN);
    glVertex3d(-q.Y * f, -q.Z * f, q.X * f);
    SetColour(ColorMagneticCompassS);
    glVertex3d(q.Y * f, q.Z * f, -q.X * f);
    glEnd();
    glPopMatrix();
}

} // namespace tarvo
