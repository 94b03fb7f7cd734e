/*
 * Draws small figures in immediate mode: a colour is set, then vertices go straight to GL in the
 * caller's frame or in one pushed and popped around the figure. Circles and bands loop over whole
 * degrees, with shared helpers that clamp the step, convert to radians and narrow to float at the
 * last moment. Figures lying in the main plane are turned there by GL rotations, while the
 * projection onto that plane does the same geometry by hand in doubles. The last three operations
 * bypass GL and draw in window pixels on GdiSurface, returning at once while it is null.
 */
#include "scene/primitives.h"

#include "common/vector_math.h"
#include "platform/toolkit/picture_box.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "scene/body_frames.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "startup/names.h"
#include "state/simulation.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace tarvo {

PictureBox *GdiSurface = nullptr;

namespace {

constexpr double kRadiansPerDegree = 0.0174532925199433;

void Colour(int32_t colour) {
    // GL reads the four bytes in memory order, so red is the lowest byte only on a little-endian
    // machine; there 0xFF0000FF is opaque red.
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
}

void Vertex(double x, double y, double z) {
    // A float keeps about seven significant digits, so sums and differences of large coordinates
    // belong before this call, while they are still doubles.
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// The turn from the x-y plane into the main plane: node about z, then tilt about x.
void RotateIntoMainPlane() {
    // Each call multiplies on the right, so a vertex gets the tilt first and the node turn second.
    // Swapped, the plane would tilt about the scene's x axis instead of its own line of nodes.
    glRotatef(static_cast<float>(PlaneNode), 0, 0, 1);
    glRotatef(static_cast<float>(PlaneTilt), 1, 0, 0);
}

double Sin(int32_t degrees) {
    return std::sin(degrees * kRadiansPerDegree);
}
double Cos(int32_t degrees) {
    return std::cos(degrees * kRadiansPerDegree);
}

// Degree steps below 1 would never end a loop; they are drawn as 1.
int32_t Step(int32_t step) {
    return std::max<int32_t>(step, 1);
}

// The strip (r sin a, r cos a, 0), a = 0 to 360 by the step.
void CircleStrip(double radius, int32_t step) {
    step = Step(step);
    glBegin(GL_LINE_STRIP);
    for (int32_t a = 0; a <= 360; a += step)
        Vertex(radius * Sin(a), radius * Cos(a), 0);
    glEnd();
}

void RingStrip(double inner, double outer, int32_t step, int32_t innerColour, int32_t outerColour) {
    step = Step(step);
    glBegin(GL_QUAD_STRIP);
    for (int32_t a = 0; a <= 360; a += step) {
        const double s = Sin(a), c = Cos(a);
        // GL attaches the current colour to a vertex when the vertex is sent, so each colour must
        // precede its own vertex; the blend across the band comes from the two differing.
        Colour(outerColour);
        Vertex(outer * s, outer * c, 0);
        Colour(innerColour);
        Vertex(inner * s, inner * c, 0);
    }
    glEnd();
}

// Text at a scene point with a pixel offset in the main GL font; mode as DrawText3D's.
void DrawLabel(const std::string &text, double x, double y, double z, int32_t dx, int32_t dy,
               int32_t mode = -1) {
    DrawText3D(text, x, y, z, dx, dy, 0, mode);
}

// Window pixel of a scene point in the fallback frame.
double PixelX(double x) {
    return CameraTarget.x + FrameDistance * x;
}
double PixelY(double y) {
    // Window y grows downwards, hence the minus: with a scale of 0.001 and the origin at pixel
    // 300, y = 5000 lands on 295.
    return CameraTarget.y - FrameDistance * y;
}

} // namespace

void SetLight(double x, double y, double z, double ambient, double diffuse) {
    const GLfloat a[4] = {static_cast<float>(ambient), static_cast<float>(ambient),
                          static_cast<float>(ambient), 1};
    const GLfloat d[4] = {static_cast<float>(diffuse), static_cast<float>(diffuse),
                          static_cast<float>(diffuse), 1};
    // The final 1 makes this a position rather than a direction. GL transforms it by the modelview
    // matrix current at the glLightfv call, so the camera transform must be in place before.
    const GLfloat p[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, a);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, d);
    glLightfv(GL_LIGHT0, GL_POSITION, p);
    glEnable(GL_LIGHT0);
}

void SetAmbientLight(double ambient) {
    const GLfloat a[4] = {static_cast<float>(ambient), static_cast<float>(ambient),
                          static_cast<float>(ambient), 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, a);
}

void DrawLine(double x, double y, double z, double x2, double y2, double z2, int32_t colour,
              bool relative) {
    if (relative) {
        x2 += x;
        y2 += y;
        z2 += z;
    }
    Colour(colour);
    glBegin(GL_LINE_STRIP);
    Vertex(x, y, z);
    Vertex(x2, y2, z2);
    glEnd();
}

void DrawLabelledLine(const std::string &text, double x, double y, double z, double x2, double y2,
                      double z2, int32_t colour, bool relative) {
    DrawLine(x, y, z, x2, y2, z2, colour, relative);
    if (text.empty())
        return;
    // DrawLine made its end point absolute in its own copies only, so the sum is repeated here to
    // place the text.
    if (relative) {
        x2 += x;
        y2 += y;
        z2 += z;
    }
    DrawLabel(text, x2, y2, z2, 0, -3);
}

void DrawAxes(double x, double y, double z, double length, int32_t colour) {
    const double l = std::max(length, 3 * MarkerSize);
    DrawLabelledLine("X", x, y, z, l, 0, 0, colour, true);
    DrawLabelledLine("Y", x, y, z, 0, l, 0, colour, true);
    DrawLabelledLine("Z", x, y, z, 0, 0, l, colour, true);
}

void DrawBodyAxes(const BodyRecord &body, bool poleLabels) {
    const double d = body.Diameter;
    glPushMatrix();
    glTranslatef(static_cast<float>(body.X), static_cast<float>(body.Y),
                 static_cast<float>(body.Z));
    DrawAxes(0, 0, 0, d, ColorAxesLine);
    glPopMatrix();
    // Returning here also skips the pole labels, whatever poleLabels says.
    if (body.EquatorialRadius * 100 < FrameDistance)
        return;
    glPushMatrix();
    ApplyBodyFrame(body);
    DrawLine(0, 0, 0, 0, 0, d, ColorAxesPlanet, true);
    DrawLine(0, 0, 0, 0, 0, -d, ColorAxesPlanet, true);
    DrawLine(0, 0, 0, 0, d, 0, ColorAxesPlanet, true);
    glPopMatrix();
    if (poleLabels)
        DrawPoleLabels(body);
}

void DrawPlaneProjection(double x, double y, double z, double cx, double cy, double cz,
                         int32_t colour) {
    const double a = PlaneTilt * kRadiansPerDegree, b = PlaneNode * kRadiansPerDegree;
    const double dx = x - cx, dy = y - cy;
    // t is the offset along the line of nodes and u the offset along the plane's second axis; the
    // part along the normal is dropped. With node 0 and tilt 90 degrees, t is dx and u is z - cz,
    // so the foot is (x, cy, z).
    const double t = dx * std::cos(b) + dy * std::sin(b);
    const double u = (dy * std::cos(b) - dx * std::sin(b)) * std::cos(a) + (z - cz) * std::sin(a);
    Colour(colour);
    glBegin(GL_LINES);
    Vertex(x, y, z);
    Vertex(cx + t * std::cos(b) - u * std::cos(a) * std::sin(b),
           cy + u * std::cos(a) * std::cos(b) + t * std::sin(b), cz + u * std::sin(a));
    glEnd();
}

void DrawPlaneCircle(double x, double y, double z, double radius, int32_t step, int32_t colour) {
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    RotateIntoMainPlane();
    Colour(colour);
    CircleStrip(radius, step);
    glPopMatrix();
}

void DrawCircle(double radius, int32_t step, int32_t colour) {
    Colour(colour);
    CircleStrip(radius, step);
}

void DrawTickCircle(double radius, int32_t step, double &innerRadius, int32_t tickStep,
                    int32_t colour) {
    Colour(colour);
    step = Step(step);
    glBegin(GL_LINE_STRIP);
    for (int32_t a = 0; a <= 360; a += step)
        Vertex(radius * Cos(a), radius * Sin(a), 0);
    glEnd();
    if (tickStep == 0)
        return;
    // Reached only with a tick step other than 0, so without ticks the caller's 0 stays 0. A
    // negative step still gets the default written back, for example 950 for a radius of 1000, but
    // draws no ticks.
    if (innerRadius == 0)
        innerRadius = 0.95 * radius;
    if (tickStep < 0)
        return; // counts up only
    glBegin(GL_LINES);
    for (int32_t a = 0; a <= 359; a += tickStep) {
        Vertex(radius * Cos(a), radius * Sin(a), 0);
        Vertex(innerRadius * Cos(a), innerRadius * Sin(a), 0);
    }
    glEnd();
}

void DrawDegreeLabels(double radius, int32_t step, int32_t, bool hidden) {
    step = Step(step);
    // Nothing else is drawn between the labels: one batch, one read of the depth buffer.
    const LabelBatch batch;
    // Stopping at 359 keeps a label for 360 from landing on the one for 0: a step of 45 gives
    // eight labels, 0 to 315.
    for (int32_t a = 0; a <= 359; a += step)
        DrawLabel(std::to_string(a) + "\xC2\xBA", radius * Cos(a), radius * Sin(a), 0, 7, -3,
                  hidden ? 1 : -1);
}

void DrawWireSphere(double radius, int32_t step, int32_t gridStep, int32_t colour) {
    Colour(colour);
    step = Step(step);
    gridStep = Step(gridStep);
    auto vertex = [radius](int32_t latitude, int32_t longitude) {
        const double c = Cos(latitude);
        // Longitude 0 lies on +y, the same axis that DrawBodyAxes uses for the meridian, and grows
        // towards +x.
        Vertex(radius * c * Sin(longitude), radius * c * Cos(longitude), radius * Sin(latitude));
    };
    // A grid step of 30 gives parallels from -60 to 60 and, below, meridians from 0 to 330, so
    // that 0 is not drawn twice. Above 90 no parallel is left.
    for (int32_t lat = gridStep - 90; lat <= 90 - gridStep; lat += gridStep) {
        glBegin(GL_LINE_STRIP);
        for (int32_t lon = 0; lon <= 360; lon += step)
            vertex(lat, lon);
        glEnd();
    }
    for (int32_t lon = 0; lon <= 360 - gridStep; lon += gridStep) {
        glBegin(GL_LINE_STRIP);
        for (int32_t lat = -90; lat <= 90; lat += step)
            vertex(lat, lon);
        glEnd();
    }
}

void DrawGlowRing(double x, double y, double z, double inner, double outer, int32_t step,
                  int32_t innerColour, int32_t outerColour, bool facing) {
    if (inner >= outer)
        return;
    glPushMatrix();
    // The translation comes before the turn so that the band turns about its own centre; the other
    // way round, the centre itself would be swung about the scene origin.
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (facing)
        BeginBillboard();
    else
        RotateIntoMainPlane();
    RingStrip(inner, outer, step, innerColour, outerColour);
    glPopMatrix();
}

void DrawRing(double inner, double outer, int32_t step, int32_t innerColour, int32_t outerColour) {
    if (inner >= outer)
        return;
    RingStrip(inner, outer, step, innerColour, outerColour);
}

void DrawLimbRing(double x, double y, double z, double tiltX, double tiltY, double flattening,
                  double dx, double dy, double dz, double halfAngle, double inner, double outer,
                  int32_t step, int32_t innerColour, int32_t outerColour) {
    if (inner >= outer)
        return;
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (TerrainMode != 0) {
        const auto tx = static_cast<float>(tiltX / kRadiansPerDegree);
        const auto ty = static_cast<float>(tiltY / kRadiansPerDegree);
        glRotatef(tx, 1, 0, 0);
        glRotatef(ty, 0, 1, 0);
        glScalef(1, 1, static_cast<float>(flattening));
        glRotatef(-tx, 1, 0, 0);
        glRotatef(-ty, 0, 1, 0);
    }
    // The band is built around the local z axis. The turn about y, written second, acts first and
    // tips that axis; the turn about z then swings it round to its bearing.
    glRotatef(static_cast<float>(270 - Atan2(dx, dy) / kRadiansPerDegree), 0, 0, 1);
    glRotatef(static_cast<float>(180 + Elevation(dx, dy, dz) / kRadiansPerDegree), 0, 1, 0);
    const double s = std::sin(halfAngle), c = std::cos(halfAngle);
    step = Step(step);
    glBegin(GL_QUAD_STRIP);
    for (int32_t a = 0; a <= 360; a += step) {
        const double sa = Sin(a), ca = Cos(a);
        Colour(outerColour);
        // inner and outer are distances from the apex along the cone's side, not along its axis: a
        // half-angle of 30 degrees and an outer of 10 give a rim of radius 5 at height 8.66.
        Vertex(outer * s * sa, outer * s * ca, outer * c);
        Colour(innerColour);
        Vertex(inner * s * sa, inner * s * ca, inner * c);
    }
    glEnd();
    glPopMatrix();
}

void DrawBodyGDI(const BodyRecord &body, int32_t fillColour, int32_t borderColour) {
    if (!GdiSurface)
        return;
    GdiSurface->SetFillColor(fillColour);
    // Goes to the next whole pixel, even from a whole number: 6.4 and 6 both become 7.
    const double radius = std::max(1.0, std::floor(FrameDistance * body.EquatorialRadius + 1));
    GdiSurface->Circle(PixelX(body.X), PixelY(body.Y), radius,
                       borderColour < 0 ? GdiSurface->ForeColor() : borderColour);
    // Print is given no position and relies on the one left by Circle, so nothing that moves it
    // may come between the two.
    GdiSurface->Print(BodyName(body.Code));
}

void DrawSurfaceMarkGDI(const BodyRecord &body, const std::string &text, double size, double angle,
                        double altitude) {
    if (!GdiSurface)
        return;
    // Measured from +y towards +x, so the minus signs make rotation and angle run
    // counter-clockwise: with no rotation, an angle of a quarter turn puts the mark on the -x
    // side.
    const double theta = -body.RotationAngle - angle;
    const double rho = body.EquatorialRadius + altitude;
    GdiSurface->Circle(PixelX(body.X + rho * std::sin(theta)),
                       PixelY(body.Y + rho * std::cos(theta)), size);
    if (!text.empty())
        GdiSurface->Print(text);
}

void DrawCircleGDI(double x, double y, double radius, int32_t colour) {
    if (!GdiSurface)
        return;
    // Rounded down with no minimum, unlike the disc of DrawBodyGDI: 6.9 pixels become 6, and 0.9
    // becomes 0.
    GdiSurface->Circle(PixelX(x), PixelY(y), std::floor(FrameDistance * radius), colour);
}

} // namespace tarvo
