#include "scene/small_bodies.h"

#include "common/quantity_format.h"
#include "engine/catalogue_refs.h"
#include "render/fonts.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/selection.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvo {

namespace {


// Depth testing for points and lines unless the option shows hidden ones; the labels collected
// so far go first.
class DepthUnless {
public:
    explicit DepthUnless(int32_t bit) : on_(!Tool(bit)) {
        DrawBetweenLabels();
        if (on_)
            glEnable(GL_DEPTH_TEST);
    }
    ~DepthUnless() {
        if (on_)
            glDisable(GL_DEPTH_TEST);
    }

private:
    bool on_;
};

bool Finite(double x, double y, double z) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

struct Family {
    const std::vector<SmallBodyRecord> *list;
    const int32_t *count;
    int32_t kind;
    int32_t pointThreshold;
    bool classFilter;
};

// The ellipse's axes in the scene frame (P toward periapsis scaled by a, Q 90° ahead scaled by
// a √(1 - e²)), kept with the elements they were made from so that a changed or replaced
// record is seen.
struct OrbitAxes {
    double inclination = NAN, node = NAN, periapsis = NAN, a = NAN, e = NAN;
    double P[3] = {}, Q[3] = {};
};

void Refresh(OrbitAxes &o, const SmallBodyRecord &b) {
    if (o.inclination == b.Inclination && o.node == b.Node && o.periapsis == b.Periapsis &&
        o.a == b.SemiMajorAxis && o.e == b.Eccentricity)
        return;
    o.inclination = b.Inclination, o.node = b.Node, o.periapsis = b.Periapsis;
    o.a = b.SemiMajorAxis, o.e = b.Eccentricity;
    const double cn = std::cos(b.Node), sn = std::sin(b.Node);
    const double cw = std::cos(b.Periapsis), sw = std::sin(b.Periapsis);
    const double ci = std::cos(b.Inclination), si = std::sin(b.Inclination);
    const double a = b.SemiMajorAxis, q = a * std::sqrt(1 - b.Eccentricity * b.Eccentricity);
    o.P[0] = a * (cn * cw - sn * sw * ci);
    o.P[1] = a * (sn * cw + cn * sw * ci);
    o.P[2] = a * sw * si;
    o.Q[0] = q * (-cn * sw - sn * cw * ci);
    o.Q[1] = q * (cn * cw * ci - sn * sw);
    o.Q[2] = q * cw * si;
}

// sin and cos of M + d from those of M by the sum formulas: d's own by their series while
// |d| <= 0.25 (the first term left out is below 1e-17), which costs less than a sine and a
// cosine; beyond, directly. Multiplied by the reciprocals: a division each would cost what the
// series saves.
void ShiftedSinCos(double M, double sinM, double cosM, double d, double &s, double &c) {
    if (std::fabs(d) > 0.25) {
        s = std::sin(M + d), c = std::cos(M + d);
        return;
    }
    constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880,
                     s11 = -1.0 / 39916800;
    constexpr double c2 = -1.0 / 2, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320,
                     c10 = -1.0 / 3628800, c12 = 1.0 / 479001600;
    const double h = d * d;
    const double sinD = d * (1 + h * (s3 + h * (s5 + h * (s7 + h * (s9 + h * s11)))));
    const double cosD = 1 + h * (c2 + h * (c4 + h * (c6 + h * (c8 + h * (c10 + h * c12)))));
    s = sinM * cosD + cosM * sinD;
    c = cosM * cosD - sinM * sinD;
}

// KeplerPositionAtTime for a record orbiting the Sun, from its cached axes. Point mode places up
// to 100,000 bodies a frame, so up to e = 0.8 it keeps its own Newton iteration on d = E - M:
// started from the second-order step, E's sine and cosine from M's (ShiftedSinCos), no sine or
// cosine per pass for the usual asteroid, to the same 1e-12 rad as SolveKepler (three passes for
// e up to 0.2). Above e = 0.8 it takes SolveKepler and its start.
void CachedPosition(const SmallBodyRecord &b, const OrbitAxes &o, double t, double &x, double &y,
                    double &z) {
    const double M = b.MeanMotion * t + b.MeanAnomaly, e = b.Eccentricity;
    double sinE, cosE;
    if (!(e >= 0 && e <= 0.8)) { // and a bad eccentricity: no position, as in detail mode
        const double E = SolveKepler(M, e);
        sinE = std::sin(E), cosE = std::cos(E);
    } else {
        const double sinM = std::sin(M), cosM = std::cos(M);
        double d = e * sinM * (1 + e * cosM);
        ShiftedSinCos(M, sinM, cosM, d, sinE, cosE);
        for (int pass = 0; pass < 30; ++pass) {
            const double step = (d - e * sinE) / (1 - e * cosE);
            d -= step;
            if (std::fabs(step) < 1e-12) { // to first order: the term left out is below 1e-24
                const double s = sinE;
                sinE -= step * cosE;
                cosE += step * s;
                break;
            }
            ShiftedSinCos(M, sinM, cosM, d, sinE, cosE);
        }
    }
    const double c = cosE - e, s = sinE;
    x = Sun.X + o.P[0] * c + o.Q[0] * s;
    y = Sun.Y + o.P[1] * c + o.Q[1] * s;
    z = Sun.Z + o.P[2] * c + o.Q[2] * s;
}

bool Passes(const Family &f, const SmallBodyRecord &b) {
    return !f.classFilter || AsteroidGroup == 0 || b.Class == AsteroidGroup;
}

// Threads placing the points of a family: one per 10,000 records, at most one per core and 8.
// Fewer records are placed on the drawing thread alone: a thread costs more than they do.
int32_t PointWorkers(int32_t count) {
    constexpr int32_t kPerWorker = 10000;
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(std::min(count / kPerWorker, std::min(cores, 8)), 1, 8);
}

void DrawFamily(const Family &f, bool labels, bool orbits) {
    const double t = SimTime + LaunchTime;
    const int32_t count =
        std::min<int32_t>(*f.count, static_cast<int32_t>(f.list->size()));
    if (labels || orbits || count <= f.pointThreshold) {
        const LabelBatch batch;
        for (int32_t i = count - 1; i >= 0; --i) {
            DrawnObject.Index = i;
            const SmallBodyRecord &b = (*f.list)[static_cast<size_t>(i)];
            if (Passes(f, b) && !(Selected.Kind == f.kind && Selected.Index == i))
                DrawSmallBody(b, t, labels, orbits, false);
        }
        return;
    }
    // What the frame has drawn so far goes to the rasteriser now, to be drawn while the
    // positions are computed.
    glFlush();
    static std::array<std::vector<OrbitAxes>, 3> axes; // by family: moons, comets, asteroids
    std::vector<OrbitAxes> &cache = axes[static_cast<size_t>(std::clamp(f.kind - 2, 0, 2))];
    cache.resize(static_cast<size_t>(count));
    // Each piece places its own run of records, from the top index down, into its own list
    // (kept between frames: no allocation per frame); the pieces are drawn in the same order,
    // so the points go to GL as one pass from the top index down would send them.
    static std::vector<std::vector<GLfloat>> pieces;
    const int32_t workers = PointWorkers(count);
    pieces.resize(static_cast<size_t>(std::max<int32_t>(workers, int32_t(pieces.size()))));
    const auto place = [&](int32_t piece) {
        std::vector<GLfloat> &points = pieces[static_cast<size_t>(piece)];
        points.clear();
        const int32_t top = count - int32_t(int64_t(count) * piece / workers);
        const int32_t bottom = count - int32_t(int64_t(count) * (piece + 1) / workers);
        for (int32_t i = top - 1; i >= bottom; --i) {
            const SmallBodyRecord &b = (*f.list)[static_cast<size_t>(i)];
            if (!Passes(f, b))
                continue;
            double x = 0, y = 0, z = 0, r = 0;
            if (b.Class >= 0) {
                OrbitAxes &o = cache[static_cast<size_t>(i)];
                Refresh(o, b);
                CachedPosition(b, o, t, x, y, z);
            } else { // about a planet's equator
                KeplerPositionAtTime(b, t, x, y, z, r);
            }
            if (Finite(x, y, z))
                points.insert(points.end(), {static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                                             static_cast<GLfloat>(z)});
        }
    };
    // A helper's failure (out of memory) goes to the caller as the drawing thread's would.
    std::vector<std::exception_ptr> failed(static_cast<size_t>(workers));
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<size_t>(workers - 1));
        for (int32_t piece = 1; piece < workers; ++piece) {
            const auto guarded = [&place, &failed, piece] {
                try {
                    place(piece);
                } catch (...) {
                    failed[static_cast<size_t>(piece)] = std::current_exception();
                }
            };
            try {
                helpers.emplace_back(guarded);
            } catch (const std::system_error &) { // no thread to be had: placed here
                guarded();
            }
        }
        place(0);
    } // the helpers are joined here
    for (const std::exception_ptr &e : failed)
        if (e)
            std::rethrow_exception(e);
    DepthUnless depth(ToolFlags::HiddenPoints);
    SetColour(ColorAsteroidPoint);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int32_t piece = 0; piece < workers; ++piece) {
        const std::vector<GLfloat> &points = pieces[static_cast<size_t>(piece)];
        if (points.empty())
            continue;
        glVertexPointer(3, GL_FLOAT, 0, points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 3));
    }
    glPopClientAttrib();
}

} // namespace

bool HasClosedOrbit(const SmallBodyRecord &body) {
    return body.Eccentricity >= 0 && body.Eccentricity < 1 && body.SemiMajorAxis > 0 &&
           body.MeanMotion > 0;
}

void DrawSmallBody(const SmallBodyRecord &body, double time, bool labels, bool orbit,
                   bool selected) {
    if (body.Class == -CodePluto && Tool(ToolFlags::Asteroids))
        return;
    double x = 0, y = 0, z = 0, r = 0;
    KeplerPositionAtTime(body, time, x, y, z, r);
    if (!Finite(x, y, z))
        return;
    if (ObjectVisibility > 0 && !selected &&
        std::hypot(x - CameraTarget.x, y - CameraTarget.y, z - CameraTarget.z) >
            ObjectVisibility) {
        DepthUnless depth(ToolFlags::HiddenPoints);
        SetColour(ColorAsteroidPoint);
        glBegin(GL_POINTS);
        glVertex3d(x, y, z);
        glEnd();
        return;
    }
    if (orbit && HasClosedOrbit(body)) {
        DepthUnless depth(ToolFlags::HiddenLines);
        SetColour(selected ? ColorAsteroidOrbitSelected : ColorAsteroidOrbit);
        glBegin(GL_LINE_STRIP);
        for (int32_t degree = 0; degree <= 360; ++degree) {
            double ox = 0, oy = 0, oz = 0, or_ = 0;
            KeplerPositionAtAnomaly(body, degree * 0.0174532925199433, ox, oy, oz, or_);
            glVertex3d(ox, oy, oz);
        }
        glEnd();
    }
    const double distance = std::hypot(x, y, z);
    if (distance <= AsteroidDistance) {
        DrawBetweenLabels();
        glEnable(GL_DEPTH_TEST);
        SetColour(ColorAsteroidLine);
        glBegin(GL_LINE_STRIP);
        glVertex3d(x, y, z);
        glVertex3d(0, 0, 0);
        glEnd();
        glDisable(GL_DEPTH_TEST);
    }
    const bool textured = body.Reserved != 0;
    const int32_t marker =
        textured && body.Radius * 1000 >= FrameDistance ? 0 : SmallGreenDotMarker;
    bool visible = false;
    if (textured) {
        const double d = body.Radius;
        visible = IsPointVisible(x - d, y - d, z - d) || IsPointVisible(x + d, y + d, z + d);
    }
    glRasterPos3d(x, y, z);
    visible = IsRasterVisible() || visible;
    if (!visible)
        return;
    if (!labels) {
        DrawMarker(marker);
        return;
    }
    std::string text = body.Name;
    if (distance <= AsteroidDistance)
        text += "\x08\r\x08" + FormatLength(distance, "0.00", false);
    DrawText3D(text, 0, 0, 0, 7, -3, marker, 0);
}

void DrawAsteroids(bool labels, bool orbits) {
    DrawFamily({&Asteroids, &AsteroidCount, ObjectAsteroid, 100, true}, labels, orbits);
}

void DrawComets(bool labels, bool orbits) {
    DrawFamily({&Comets, &CometCount, ObjectComet, 50, false}, labels, orbits);
}

void DrawMoons(bool labels, bool orbits) {
    DrawFamily({&Moons, &MoonCount, ObjectMoon, 100, false}, labels, orbits);
}

} // namespace tarvo
