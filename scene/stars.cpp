#include "scene/stars.h"

#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/label_batch.h"
#include "render/labels.h"
#include "render/models.h"
#include "render/selection.h"
#include "scene/body_frames.h"
#include "scene/places.h"
#include "startup/named_colours.h"
#include "startup/sensors.h"
#include "startup/stars.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

namespace {

constexpr double kRadians = 0.0174532925199433;

template <typename T> int32_t Usable(const std::vector<T> &list, int32_t count) {
    return std::clamp<int32_t>(count, 0, static_cast<int32_t>(list.size()));
}

// Builds the list with draw when it is 0 and calls it; false when GL gave no list name.
template <typename F> bool CallOrBuild(int32_t &list, F draw) {
    if (list == 0) {
        const GLuint name = glGenLists(1);
        if (name == 0)
            return false;
        glNewList(name, GL_COMPILE);
        draw();
        glEndList();
        list = static_cast<int32_t>(name);
    }
    glCallList(static_cast<GLuint>(list));
    return true;
}

// The current projection with its near and far planes moved to 0.5 and 2 (a perspective one),
// or a perspective of the view's field of view (an orthographic one).
std::array<GLfloat, 16> SkyProjection() {
    std::array<GLfloat, 16> p{};
    glGetFloatv(GL_PROJECTION_MATRIX, p.data());
    constexpr float n = 0.5f, f = 2.0f;
    if (p[11] == 0) {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        const double t = std::tan(22.5 * kRadians) * (FrameScale > 0 ? FrameScale : 1);
        const double aspect = vp[3] > 0 ? static_cast<double>(vp[2]) / vp[3] : 1;
        p = {};
        p[0] = static_cast<GLfloat>(1 / (t * aspect));
        p[5] = static_cast<GLfloat>(1 / t);
        p[11] = -1;
    }
    p[10] = -(f + n) / (f - n);
    p[14] = -2 * f * n / (f - n);
    return p;
}

} // namespace

float StarPointSize(float magnitude) {
    return static_cast<float>(std::sqrt(1 / (magnitude + 3.0)) * 3);
}

int32_t GridStepInUse() {
    return std::clamp<int32_t>(GridStep, 1, 90);
}

int32_t GridLineColour(int32_t value, int32_t step, bool meridian) {
    if (step >= 10)
        return ColorPlanetGrid;
    if (value == 0)
        return meridian ? ColorPlanetGridGreenwich : ColorPlanetGridEquator;
    return value % 10 == 0 ? ColorPlanetGridDivisor : ColorPlanetGrid;
}

void DrawStars() {
    const int32_t count = Usable(Stars, StarCount);
    if (count <= 0)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const std::array<GLfloat, 16> sky = SkyProjection();
    glLoadMatrixf(sky.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    std::array<GLfloat, 16> turn{};
    glGetFloatv(GL_MODELVIEW_MATRIX, turn.data());
    turn[12] = turn[13] = turn[14] = 0; // the camera's turn, not its place
    glLoadMatrixf(turn.data());
    SetColour(ColorStars);
    glRotatef(-23.4376906116422f, 1, 0, 0);
    CallOrBuild(StarsList, [count] {
        // Stars of one size in a row share one batch of points: the same points in the same
        // order as one batch a star, without thousands of draws a frame.
        const auto density = static_cast<float>(StarsDensity);
        bool open = false;
        float size = 0;
        for (int32_t i = 0; i < count; ++i) {
            const StarRecord &s = Stars[static_cast<size_t>(i)];
            if (!(s.Magnitude <= density))
                continue;
            const float next = StarPointSize(s.Magnitude);
            if (!open || next != size) {
                if (open)
                    glEnd();
                size = next;
                glPointSize(size);
                glBegin(GL_POINTS);
                open = true;
            }
            glVertex3f(s.X, s.Y, s.Z);
        }
        if (open)
            glEnd();
        glPointSize(1);
    });
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DrawPlainSphere(double x, double y, double z, double radius, int32_t colour) {
    glColor4ubv(reinterpret_cast<const GLubyte *>(&colour));
    glPushMatrix();
    glTranslated(x, y, z);
    glScaled(radius, radius, radius);
    CallOrBuild(PlainSphereList, [] {
        for (int32_t phi = -90; phi <= 85; phi += 5) {
            glBegin(GL_QUAD_STRIP);
            for (int32_t alpha = -180; alpha <= 180; alpha += 5)
                for (int32_t p : {phi, phi + 5}) {
                    const double a = alpha * kRadians, f = p * kRadians;
                    glVertex3d(std::sin(a) * std::cos(f), std::cos(a) * std::cos(f),
                               std::sin(f));
                }
            glEnd();
        }
    });
    glPopMatrix();
}

void DrawTrackerStars() {
    const int32_t count = Usable(TrackerStars, TrackerStarCount);
    for (int32_t i = 0; i < count; ++i) {
        const StarTrackerRecord &s = TrackerStars[static_cast<size_t>(i)];
        DrawPlainSphere(Sun.X + s.X, Sun.Y + s.Y, Sun.Z + s.Z, s.Radius, s.Color);
    }
}

namespace {

void StarLabel(int32_t index) {
    const StarTrackerRecord &s = TrackerStars[static_cast<size_t>(index)];
    DrawText3D(s.Name, s.X, s.Y, s.Z, 7, -3, 0, 1);
}

} // namespace

void DrawStarLabels() {
    const LabelBatch batch;
    glPushMatrix();
    glTranslated(Sun.X, Sun.Y, Sun.Z);
    for (int32_t i = Usable(TrackerStars, TrackerStarCount) - 1; i >= 0; --i) {
        DrawnObject.Index = i;
        if (!(Selected.Kind == ObjectStar && Selected.Index == i))
            StarLabel(i);
    }
    glPopMatrix();
}

void DrawStarLabel(int32_t index) {
    if (index < 0 || index >= Usable(TrackerStars, TrackerStarCount))
        return;
    glPushMatrix();
    glTranslated(Sun.X, Sun.Y, Sun.Z);
    StarLabel(index);
    glPopMatrix();
}

void DrawBodyGrid(BodyRecord &body) {
    const double a = body.EquatorialRadius;
    if (a * 47 < FrameDistance || a <= 0)
        return;
    glPushMatrix();
    ApplyBodyFrame(body);
    double s = (LiftUnit / 50 + a) / a;
    if ((RenderTools & ToolFlags::Terrain) != 0 && s < 1.0001)
        s = 1.0001;
    glScaled(s, s, s);
    CallOrBuild(body.GridList, [&body, a] {
        const int32_t c = GridStepInUse();
        const double ratio = TerrainMode == 0 ? 1 : body.PolarRadius / a;
        auto vertex = [&](int32_t latitude, int32_t longitude) {
            double x = 0, y = 0, z = 0;
            LocalVertical(latitude * kRadians, longitude * kRadians, ratio, x, y, z);
            glVertex3d(x * a, y * a, z * a);
        };
        for (int32_t phi = c - 90; phi <= 90 - c; phi += c) {
            SetColour(GridLineColour(phi, c, false));
            glBegin(GL_LINE_STRIP);
            for (int32_t alpha = 0; alpha <= 360; ++alpha)
                vertex(phi, alpha);
            glEnd();
        }
        for (int32_t alpha = 0; alpha <= 360 - c; alpha += c) {
            SetColour(GridLineColour(alpha, c, true));
            glBegin(GL_LINE_STRIP);
            for (int32_t phi = -90; phi <= 90; ++phi)
                vertex(phi, alpha);
            glEnd();
        }
    });
    glPopMatrix();
}

void DrawFlatGrid(BodyRecord &) {
    CallOrBuild(FlatGridList, [] {
        const int32_t c = GridStepInUse();
        for (int32_t f = -90; f <= 90; f += c) {
            SetColour(GridLineColour(f, c, false));
            glBegin(GL_LINE_STRIP);
            for (int32_t i = -180; i <= 180; ++i)
                glVertex3d(-i * kRadians, f * kRadians, 0);
            glEnd();
        }
        for (int32_t f = -180; f <= 180; f += c) {
            SetColour(GridLineColour(f, c, true));
            glBegin(GL_LINE_STRIP);
            for (int32_t i = -90; i <= 90; ++i)
                glVertex3d(-f * kRadians, i * kRadians, 0);
            glEnd();
        }
    });
}

void DrawSensorFrustum() {
    const bool onboard = MainView.Follow == FollowOnboard ||
                         (!Views.empty() && Views[0].Follow == FollowOnboard &&
                          Views[0].GLContext != nullptr);
    if (!onboard || FlightPhase != 4 || CurrentSensor < 0 || Views.empty())
        return;
    const ViewData &v = Views[0];
    const double altitude = BodyByCode(ReferenceBody).Altitude;
    if (!(v.FieldOfView > 0) || v.Width <= 0 || !(altitude > 0))
        return;
    const auto f = static_cast<float>(8 * altitude);
    const auto w = static_cast<float>(f * std::tan(v.FieldOfView * kRadians / 2));
    const auto h = static_cast<float>(w * v.Height / v.Width);
    const std::array<std::array<float, 3>, 5> corners = {
        {{-w, -h, f}, {w, -h, f}, {w, h, f}, {-w, h, f}, {-w, -h, f}}};
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLE_FAN);
    SetColour(ColorSensorFOVPlaneNear);
    glVertex3f(0, 0, 0);
    SetColour(ColorSensorFOVPlaneFar);
    for (const auto &c : corners)
        glVertex3f(c[0], c[1], c[2]);
    glEnd();
    glBegin(GL_LINES);
    for (size_t i = 0; i < 4; ++i) {
        SetColour(ColorSensorFOVLineNear);
        glVertex3f(0, 0, 0);
        SetColour(ColorSensorFOVLineFar);
        glVertex3f(corners[i][0], corners[i][1], corners[i][2]);
    }
    glEnd();
    glDisable(GL_DEPTH_TEST);
}

} // namespace tarvo
