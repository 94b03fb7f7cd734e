#include "scene/orbits.h"

#include "common/quantity_format.h"
#include "common/timespan_format.h"
#include "common/vector_math.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/places.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "startup/names.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/kepler.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double kPiD = std::numbers::pi;
constexpr double kToDegrees = 180 / kPiD;

} // namespace

std::array<double, 3> OrbitPosition(const BodyRecord &b, double t) {
    const double i = b.Inclination + b.InclinationRate * t;
    const double node = b.Node + b.NodeRate * t;
    const double w = b.Periapsis + b.PeriapsisRate * t;
    const double a = b.SemiMajorAxis + b.SemiMajorAxisRate * t;
    const double L = b.MeanLongitude + b.MeanLongitudeRate * t;
    // The rate may take a nearly circular orbit just below 0 at far-off dates.
    const double e = std::max(0.0, b.Eccentricity + b.EccentricityRate * t);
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

namespace {

// Takes no vertex: the prediction alone.
struct NoScreen {
    void Vertex(const std::array<double, 3> &, bool) {}
};

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// Thins the strip as its vertices come (see ThinForScreen). The anchor is the last vertex
// kept; the candidate the latest whose chord from the anchor passes within the tolerance of
// every vertex between them; the sleeve the directions from the anchor that do, between lo
// (clockwise edge) and hi, kept narrower than a half turn so cross products order its edges.
class ScreenThinner {
public:
    ScreenThinner(const std::array<double, 16> &m, double width, double height, double tolerance,
                  ScreenStrip &out)
        : out_(out), width_(width), height_(height),
          // A vertex within half the tolerance of the last one weighed adds nothing the
          // sleeve needs: it lies that close to any chord passing near that one. The sleeve
          // takes the other half.
          sampling2_(tolerance * tolerance / 4), t2_(tolerance * tolerance / 4),
          t_(tolerance / 2) {
        std::copy(m.begin(), m.end(), m_);
        out_.xyz.clear();
        out_.labelVertex.clear();
    }

    // must: a vertex that stays (the ends and the label points). Most vertices of a far view
    // end at the sampling test: that part is kept small enough to go inline in the loop.
    void Vertex(const std::array<double, 3> &q, bool must) {
        const double hx = m_[0] * q[0] + m_[4] * q[1] + m_[8] * q[2] + m_[12];
        const double hy = m_[1] * q[0] + m_[5] * q[1] + m_[9] * q[2] + m_[13];
        const double hw = m_[3] * q[0] + m_[7] * q[1] + m_[11] * q[2] + m_[15];
        // Pixels from the viewport's centre; only meaningful in front of the eye.
        const bool onScreen = hw > 0;
        const double s = onScreen ? 0.5 / hw : 0;
        const double x = hx * s * width_, y = hy * s * height_;
        if (!must && onScreen && anchorOnScreen_ && !first_) {
            const double ex = x - wx_, ey = y - wy_;
            if (ex * ex + ey * ey < sampling2_)
                return;
        }
        Weigh(q, x, y, onScreen, must);
    }
    // The index in the strip of the vertex just given, when it stayed.
    size_t LastKept() const { return out_.xyz.size() / 3 - 1; }

private:
    void Weigh(const std::array<double, 3> &q, double x, double y, bool onScreen, bool must) {
        if (first_) {
            first_ = false;
            AnchorAt(q, x, y, onScreen);
            return;
        }
        must = must || !onScreen || !anchorOnScreen_;
        wx_ = x, wy_ = y;
        double dx = x - ax_, dy = y - ay_, d2 = dx * dx + dy * dy;
        // The chord anchor -> this vertex would serve: it lies inside the sleeve and no
        // earlier vertex reached farther out (the line doubling back).
        bool fits = onScreen && anchorOnScreen_ && d2 >= farthest_ &&
                    (open_ || (Cross(loX_, loY_, dx, dy) >= 0 && Cross(dx, dy, hiX_, hiY_) >= 0));
        if (!fits && hasCandidate_) {
            AnchorAt(candidate_, cx_, cy_, candidateOnScreen_);
            // This vertex again, from the new anchor: the chord to it always serves.
            dx = x - ax_, dy = y - ay_, d2 = dx * dx + dy * dy;
            fits = onScreen && anchorOnScreen_;
        }
        if (!fits || must) {
            AnchorAt(q, x, y, onScreen);
            return;
        }
        candidate_ = q, cx_ = x, cy_ = y, candidateOnScreen_ = onScreen, hasCandidate_ = true;
        farthest_ = d2;
        if (d2 <= t2_)
            return; // within the tolerance of the anchor itself: no narrowing
        // This vertex's own cone, its direction turned either way by asin(t / d), as vectors
        // of length d: the sine and cosine times d are t and k.
        const double k = std::sqrt(d2 - t2_);
        const double loX = dx * k + dy * t_, loY = dy * k - dx * t_;
        const double hiX = dx * k - dy * t_, hiY = dy * k + dx * t_;
        if (open_) {
            loX_ = loX, loY_ = loY, hiX_ = hiX, hiY_ = hiY, open_ = false;
            return;
        }
        if (Cross(loX_, loY_, loX, loY) > 0)
            loX_ = loX, loY_ = loY;
        if (Cross(hiX, hiY, hiX_, hiY_) > 0)
            hiX_ = hiX, hiY_ = hiY;
    }

    void AnchorAt(const std::array<double, 3> &q, double x, double y, bool onScreen) {
        for (int k = 0; k < 3; ++k)
            out_.xyz.push_back(static_cast<float>(q[k]));
        ax_ = wx_ = x, ay_ = wy_ = y, anchorOnScreen_ = onScreen;
        hasCandidate_ = false, farthest_ = 0, open_ = true;
    }

    ScreenStrip &out_;
    double m_[16];
    const double width_, height_, sampling2_, t2_, t_;
    bool first_ = true;
    double ax_ = 0, ay_ = 0, wx_ = 0, wy_ = 0, farthest_ = 0;
    bool anchorOnScreen_ = false;
    std::array<double, 3> candidate_{};
    double cx_ = 0, cy_ = 0;
    bool candidateOnScreen_ = false, hasCandidate_ = false;
    double loX_ = 0, loY_ = 0, hiX_ = 0, hiY_ = 0;
    bool open_ = true;
};

// The prediction, each vertex also handed to the screen once it is known whether a label
// stands at it (one behind, so the last one is known too). Instantiated here alone.
template <class Screen>
void Integrate(const BodyRecord &b, double baseStep, bool earthFixed, Prediction &out,
               Screen &screen) {
    constexpr size_t kMaxPoints = 100001;
    out.labels.clear();
    // Written in place and cut to length after: no call on the loop's path, so its state
    // stays in registers.
    out.vertices.resize(kMaxPoints);
    std::array<double, 3> *vertex = out.vertices.data();
    // Labels are rare; their texts are built once the loop is done.
    struct Apsis {
        size_t vertex;
        double altitude, elapsed;
        bool periapsis;
    };
    static thread_local std::vector<Apsis> apsides;
    apsides.clear();
    std::array<double, 3> r{-b.X, -b.Y, -b.Z};
    std::array<double, 3> v{b.RelVX, b.RelVY, b.RelVZ};
    const double a = b.EquatorialRadius;
    const double stepPerMetre = baseStep / a;
    // Above the surface dt grows with d, so GM / d^3 * dt is GM * stepPerMetre / d^2: the
    // division need not wait for the square root, which shortens the loop's dependency chain.
    const double gmPerMetre = b.GM * stepPerMetre;
    double theta = 0, elapsed = 0;
    int crossings = 0;
    const double r0 = Ratio(r);
    bool previousSide = Ratio(r) >= r0;
    const bool statistics = Statistics != 0;
    double change = statistics ? b.Distance - b.PreviousDistance : 0;
    double distance = statistics ? b.Distance : 0;
    size_t count = 0;
    bool crashed = false, labelled = false;
    for (int32_t j = 0; j < static_cast<int32_t>(kMaxPoints); ++j) {
        if (count != 0)
            screen.Vertex(vertex[count - 1], labelled);
        labelled = false;
        vertex[count++] = earthFixed ? EarthFixed(b, r, theta) : r;
        const double previousChange = change, previousDistance = distance;
        const double d2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        const double d = std::sqrt(d2);
        if (!(d <= 1e30) || d == 0)
            break;
        double dt = baseStep, w;
        if (d > a) {
            dt = stepPerMetre * d;
            w = gmPerMetre / d2;
        } else if (PlanetCollision != 0) {
            crashed = previousDistance != 0 && previousChange != 0;
            break;
        } else {
            w = b.GM / (d2 * d) * dt;
        }
        if (statistics) {
            change = d - previousDistance;
            distance = d;
            if (change != 0 && previousChange != 0 && (change >= 0) != (previousChange >= 0)) {
                apsides.push_back({count - 1, d - a, elapsed, change >= 0});
                labelled = true;
            }
        }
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
    screen.Vertex(vertex[count - 1], true);
    out.vertices.resize(count);
    for (const Apsis &x : apsides)
        out.labels.push_back({x.vertex,
                              (x.periapsis ? PeriapsisName(b.Code) : ApoapsisName(b.Code)) + " " +
                                  FormatLength(x.altitude, "0.000", false) +
                                  LabelSuffix(x.elapsed),
                              false});
    if (crashed)
        out.labels.push_back(
            {count - 1, "Crashed on " + BodyName(b.Code) + LabelSuffix(elapsed), true});
}

} // namespace

Prediction PredictTrajectory(const BodyRecord &b, double baseStep, bool earthFixed) {
    Prediction out;
    PredictTrajectory(b, baseStep, earthFixed, out);
    return out;
}

void PredictTrajectory(const BodyRecord &b, double baseStep, bool earthFixed, Prediction &out) {
    NoScreen none;
    Integrate(b, baseStep, earthFixed, out, none);
}

void ThinForScreen(const Prediction &p, const std::array<double, 16> &m, double width,
                   double height, double tolerance, ScreenStrip &out) {
    ScreenThinner thinner(m, width, height, tolerance, out);
    size_t label = 0;
    for (size_t i = 0; i < p.vertices.size(); ++i) {
        const bool labelled = label < p.labels.size() && p.labels[label].vertex == i;
        thinner.Vertex(p.vertices[i], labelled || i + 1 == p.vertices.size());
        for (; label < p.labels.size() && p.labels[label].vertex == i; ++label)
            out.labelVertex.push_back(thinner.LastKept());
    }
}

void DrawTrajectoryPrediction(BodyRecord &body, double baseStep, bool earthFixed) {
    // Kept from frame to frame: the prediction runs every frame and its storage would
    // otherwise be found and faulted in again each time.
    static Prediction p;
    static ScreenStrip strip;
    // What the frame has drawn so far goes to the rasteriser now, to be drawn while the
    // prediction is computed rather than when the labels first read the depth buffer.
    glFlush();
    const bool hiddenLines = (RenderTools & ToolFlags::HiddenLines) != 0;
    glPushMatrix();
    glTranslated(body.X, body.Y, body.Z);
    SetColour(ColorTrajectory);
    // A far view puts thousands of points in one pixel and the rasteriser's cost is per
    // segment: the strip is thinned for the screen as the prediction runs.
    std::array<double, 16> modelview{}, projection{}, clip{};
    GLint viewport[4] = {0, 0, 1, 1};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                clip[c * 4 + r] += projection[k * 4 + r] * modelview[c * 4 + k];
    ScreenThinner thinner(clip, viewport[2], viewport[3], 0.5, strip);
    Integrate(body, baseStep, earthFixed, p, thinner);
    // The labels' depth tests come first, against the scene as it stands: read between pieces
    // of the strip, each would make the rasteriser finish and wait. The strip then goes in one
    // draw, the labels on top of it.
    static std::vector<char> visible;
    visible.assign(p.labels.size(), 0);
    for (size_t l = 0; l < p.labels.size(); ++l) {
        const std::array<double, 3> &q = p.vertices[p.labels[l].vertex];
        glRasterPos3f(static_cast<float>(q[0]), static_cast<float>(q[1]),
                      static_cast<float>(q[2]));
        visible[l] = IsRasterVisible();
    }
    // Singles for GL, relative to the body: metres to well within a pixel.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, strip.xyz.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(strip.xyz.size() / 3));
    if (!p.labels.empty()) {
        glDisable(GL_DEPTH_TEST);
        for (size_t l = 0; l < p.labels.size(); ++l) {
            if (!visible[l])
                continue;
            const PredictionLabel &label = p.labels[l];
            const std::array<double, 3> &q = p.vertices[label.vertex];
            DrawText3D(label.text, q[0], q[1], q[2], 7, -3,
                       label.crash ? RedDotMarker : GreenDotMarker, 2);
        }
        if (!hiddenLines)
            glEnable(GL_DEPTH_TEST);
        SetColour(ColorTrajectory);
    }
    glPopClientAttrib();
    glPopMatrix();
}

} // namespace tarvo
