#include "scene/orbits.h"

#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "common/vector_math.h"
#include "engine/state.h"
#include "render/fonts.h"
#include "render/frame.h"
#include "render/labels.h"
#include "render/render_state.h"
#include "render/selection.h"
#include "scene/places.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "startup/names.h"
#include "startup/settings_state.h"
#include "world/bodies.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double kPiD = std::numbers::pi;
constexpr double kToDegrees = 180 / kPiD;

} // namespace

double SolveKepler(double M, double e) {
    double E = M, previous = 0.05;
    for (int i = 0; i < 1000; ++i) {
        const double f = E - e * std::sin(E) - M;
        if (std::fabs(f) < 1e-10 || f == previous)
            break;
        previous = f;
        E -= f / (1 - e * std::cos(E));
    }
    return E;
}

std::array<double, 3> OrbitPosition(const BodyRecord &b, double t) {
    const double i = b.Inclination + b.InclinationRate * t;
    const double node = b.Node + b.NodeRate * t;
    const double w = b.Periapsis + b.PeriapsisRate * t;
    const double a = b.SemiMajorAxis + b.SemiMajorAxisRate * t;
    const double L = b.MeanLongitude + b.MeanLongitudeRate * t;
    const double e = b.Eccentricity + b.EccentricityRate * t;
    const double E = SolveKepler(L - w, e);
    double nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
    if (nu < 0)
        nu += 2 * kPiD;
    const double r = (1 - e * e) * a / (1 + e * std::cos(nu));
    const double u = nu + w - node;
    return {r * (std::cos(u) * std::cos(node) - std::sin(u) * std::sin(node) * std::cos(i)),
            r * (std::sin(u) * std::cos(node) * std::cos(i) + std::cos(u) * std::sin(node)),
            r * std::sin(u) * std::sin(i)};
}

GlowBands AtmosphereGlowBands(double a, double d, double &limit) {
    if (!(d > 0.99 * a && d < 10 * a))
        return {-1, 0, 0};
    const double theta = std::max(ArcCos(a / d), 0.000174532925199433);
    const auto alpha = static_cast<int32_t>(std::lround((1 - d / (10 * a)) * 255));
    if (d - a < limit)
        limit = std::sin(theta) * a / 35.59;
    return {alpha, limit, theta};
}

void DrawAtmosphereGlow(BodyRecord &body, const ViewData &view, double thickness, double &limit,
                        int32_t groundColour, int32_t airColour) {
    const double ex = view.EyeX - body.X, ey = view.EyeY - body.Y, ez = view.EyeZ - body.Z;
    const double a = body.EquatorialRadius;
    const GlowBands g = AtmosphereGlowBands(a, std::hypot(ex, ey, ez), limit);
    if (g.alpha < 0)
        return;
    const auto faded = static_cast<int32_t>(
        static_cast<uint32_t>(groundColour) | (static_cast<uint32_t>(g.alpha) << 24));
    if (view.Ortho && view.Follow != FollowOnboard) {
        DrawGlowRing(body.X, body.Y, body.Z, a - g.depth, a, 1, groundColour, faded, true);
        DrawGlowRing(body.X, body.Y, body.Z, a, a + thickness, 1, faded, airColour, true);
        return;
    }
    const double flattening = a > 0 ? body.PolarRadius / a : 1;
    DrawLimbRing(body.X, body.Y, body.Z, body.TiltX, body.TiltY, flattening, ex, ey, ez, g.angle,
                 a - g.depth, a, 1, groundColour, faded);
    DrawLimbRing(body.X, body.Y, body.Z, body.TiltX, body.TiltY, flattening, ex, ey, ez, g.angle,
                 a, a + thickness, 1, faded, airColour);
}

void DrawOrbit(BodyRecord &body, BodyRecord &central, bool selectedPass) {
    const bool selected = Selected.Kind == ObjectPlanet && Selected.Index == body.Code;
    if (selected != selectedPass || body.Kind == KindStar)
        return;
    const int32_t colour = selected ? ColorPlanetOrbitSelected : ColorPlanetOrbit;
    if (body.Kind == KindMoon) {
        DrawPlaneCircle(central.X, central.Y, central.Z, body.SunDistance, 1, colour);
        return;
    }
    const double n = body.MeanLongitudeRate;
    if (!(n > 0))
        return;
    const double now = (SimTime + LaunchTime) / 86400;
    glPushMatrix();
    glTranslated(central.X, central.Y, central.Z);
    SetColour(colour);
    glBegin(GL_LINE_STRIP);
    for (int32_t k = 0; k <= 360; ++k) {
        const std::array<double, 3> p = OrbitPosition(body, now + (k - 180) * (kPiD / 180) / n);
        glVertex3d(p[0], p[1], p[2]);
    }
    glEnd();
    glPopMatrix();
}

void DrawOrbitalPlane(double latitude, double longitude, double azimuth, double radius,
                      double radius2, int32_t step, int32_t colour, int32_t colour2) {
    step = std::max(step, 1);
    glPushMatrix();
    glTranslated(Earth.X, Earth.Y, Earth.Z);
    glRotated(Earth.TiltX * kToDegrees, 1, 0, 0);
    glRotated(Earth.TiltY * kToDegrees, 0, 1, 0);
    glRotated(LaunchRotation * kToDegrees, 0, 0, 1);
    glRotated(longitude * kToDegrees, 0, 0, 1);
    glRotated(latitude * kToDegrees, 1, 0, 0);
    glRotated(90 - azimuth * kToDegrees, 0, 1, 0);
    for (auto [r, c] : {std::pair{radius, colour}, std::pair{radius2, colour2}}) {
        if (!(r > 0))
            continue;
        SetColour(c);
        glBegin(GL_LINE_STRIP);
        for (int32_t f = 0; f <= 360; f += step)
            glVertex3d(r * std::sin(f / kToDegrees), r * std::cos(f / kToDegrees), 0);
        glEnd();
    }
    glPopMatrix();
}

namespace {

// r turned back by the body's accumulated rotation about its polar axis.
std::array<double, 3> EarthFixed(const BodyRecord &b, std::array<double, 3> r, double theta) {
    if (b.TiltX != 0) {
        Rotate2D(-b.TiltX, r[1], r[2]);
        Rotate2D(-theta, r[0], r[1]);
        Rotate2D(b.TiltX, r[1], r[2]);
    } else if (b.TiltY != 0) {
        Rotate2D(-b.TiltY, r[0], r[2]);
        Rotate2D(-theta, r[0], r[1]);
        Rotate2D(b.TiltY, r[0], r[2]);
    } else {
        Rotate2D(-theta, r[0], r[1]);
    }
    return r;
}

std::string LabelSuffix(double elapsed) {
    return RelativeTime != 0 ? " in " + FormatDurationClock(elapsed, false, true, false)
                             : " at " + FormatDurationClock(SimTime + elapsed, false, true, false);
}

// x / y in IEEE arithmetic: ±∞ for y = 0, NaN for 0 / 0 (which compares false).
double Ratio(const std::array<double, 3> &r) {
    return r[0] / r[1];
}

} // namespace

Prediction PredictTrajectory(const BodyRecord &b, double baseStep, bool earthFixed) {
    Prediction out;
    out.vertices.reserve(4096);
    std::array<double, 3> r{-b.X, -b.Y, -b.Z};
    std::array<double, 3> v{b.RelVX, b.RelVY, b.RelVZ};
    const double a = b.EquatorialRadius;
    const double stepPerMetre = baseStep / a;
    double theta = 0, elapsed = 0;
    int crossings = 0;
    const double r0 = Ratio(r);
    bool previousSide = Ratio(r) >= r0;
    const bool statistics = Statistics != 0;
    double change = statistics ? b.Distance - b.PreviousDistance : 0;
    double distance = statistics ? b.Distance : 0;
    for (int32_t j = 0; j <= 100000; ++j) {
        out.vertices.push_back(earthFixed ? EarthFixed(b, r, theta) : r);
        const double previousChange = change, previousDistance = distance;
        const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        if (!(d <= 1e30) || d == 0)
            break;
        double dt = baseStep;
        if (d > a) {
            dt = stepPerMetre * d;
        } else if (PlanetCollision != 0) {
            if (previousDistance != 0 && previousChange != 0)
                out.labels.push_back({out.vertices.size() - 1,
                                      "Crashed on " + BodyName(b.Code) + LabelSuffix(elapsed),
                                      true});
            break;
        }
        if (statistics) {
            change = d - previousDistance;
            distance = d;
            if (change != 0 && previousChange != 0 && (change >= 0) != (previousChange >= 0))
                out.labels.push_back({out.vertices.size() - 1,
                                      (change >= 0 ? PeriapsisName(b.Code)
                                                   : ApoapsisName(b.Code)) +
                                          " " + FormatLength(d - a, "0.000", false) +
                                          LabelSuffix(elapsed),
                                      false});
        }
        const double inverse = 1 / d;
        const double w = b.GM * inverse * inverse * inverse * dt;
        for (int k = 0; k < 3; ++k) {
            v[k] -= r[k] * w;
            r[k] += v[k] * dt;
        }
        theta += dt * b.RotationRate;
        elapsed += dt;
        const bool side = Ratio(r) >= r0;
        if (j > 0 && side != previousSide && ++crossings >= 4)
            break;
        previousSide = side;
    }
    return out;
}

void DrawTrajectoryPrediction(BodyRecord &body, double baseStep, bool earthFixed) {
    const Prediction p = PredictTrajectory(body, baseStep, earthFixed);
    if (p.vertices.empty())
        return;
    const bool hiddenLines = (RenderTools & ToolFlags::HiddenLines) != 0;
    glPushMatrix();
    glTranslated(body.X, body.Y, body.Z);
    SetColour(ColorTrajectory);
    // One vertex array: the strip is drawn in pieces from label to label, each label
    // interrupting it and the next piece starting at the label's point.
    // Singles for GL, relative to the body: metres to well within a pixel.
    static std::vector<GLfloat> vertices;
    vertices.resize(p.vertices.size() * 3);
    for (size_t i = 0; i < p.vertices.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            vertices[i * 3 + k] = static_cast<GLfloat>(p.vertices[i][k]);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    size_t first = 0;
    for (const PredictionLabel &label : p.labels) {
        glDrawArrays(GL_LINE_STRIP, static_cast<GLint>(first),
                     static_cast<GLsizei>(label.vertex - first + 1));
        const std::array<double, 3> &q = p.vertices[label.vertex];
        glDisable(GL_DEPTH_TEST);
        DrawText3D(label.text, q[0], q[1], q[2], 7, -3,
                   label.crash ? RedDotMarker : GreenDotMarker, 1);
        if (!hiddenLines)
            glEnable(GL_DEPTH_TEST);
        SetColour(ColorTrajectory);
        first = label.vertex;
    }
    glDrawArrays(GL_LINE_STRIP, static_cast<GLint>(first),
                 static_cast<GLsizei>(p.vertices.size() - first));
    glPopClientAttrib();
    glPopMatrix();
}

} // namespace tarvo
