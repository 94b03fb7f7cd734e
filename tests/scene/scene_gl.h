// A shown GL window for the scene tests and a capture of what a drawer sends to GL, read back
// through GL's feedback mode: line segments, points and polygons with their colours, in the
// coordinates the drawer gave (an orthographic projection of known size is undone).
#pragma once

#include "../platform/qt_app.h"
#include "computation/gl_context.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glx.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::test {

constexpr int kWindowSize = 256;

// One window and context for all scene tests; Use() makes it current again, since other tests
// of the program make their own contexts current.
class SceneWindow {
public:
    static SceneWindow &Get() {
        static SceneWindow *w = new SceneWindow;
        return *w;
    }
    bool Use() {
        if (!context_ ||
            !glXMakeCurrent(dc_.display, dc_.drawable, static_cast<GLXContext>(context_)))
            return false;
        // A clear obeys the write masks: masks an earlier case left off would keep this case's
        // clear from clearing.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return true;
    }
    GlSurface &Surface() { return *surface_; }
    void Swap() { surface_->SwapBuffers(); }

private:
    SceneWindow() {
        App();
        surface_ = std::make_unique<GlSurface>();
        surface_->resize(kWindowSize, kWindowSize);
        surface_->show();
        QElapsedTimer clock;
        clock.start();
        while (!(surface_->windowHandle() && surface_->windowHandle()->isExposed()) &&
               clock.elapsed() < 20000)
            DoEvents();
        dc_ = surface_->DeviceContext();
        if (!dc_.display)
            return;
        context_ = InitGL(&dc_, nullptr, 0);
        if (context_)
            surface_->UseDrawable(dc_);
    }
    std::unique_ptr<GlSurface> surface_;
    GLDeviceContext dc_{};
    void *context_ = nullptr;
};

struct FeedbackVertex {
    double x, y, z;
    std::array<float, 4> rgba;
};

struct Primitive {
    enum Kind { Line, Point, Polygon } kind;
    bool reset; // a line that begins a new strip
    std::vector<FeedbackVertex> v;
};

// Sets the viewport to the window, the projection to the cube of half size `half` (in the
// drawer's units) and the modelview to identity, with depth test, lighting and texturing off.
inline void SetOrthoScene(double half) {
    glViewport(0, 0, kWindowSize, kWindowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -half, half);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
}

// What `draw` sends to GL under SetOrthoScene(half).
inline std::vector<Primitive> Capture(double half, const std::function<void()> &draw) {
    SetOrthoScene(half);
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    if (n < 0)
        ADD_FAILURE() << "feedback buffer too small";
    std::vector<Primitive> out;
    auto vertex = [&](GLint &i) {
        FeedbackVertex v;
        v.x = (2.0 * buffer[i] / kWindowSize - 1) * half;
        v.y = (2.0 * buffer[i + 1] / kWindowSize - 1) * half;
        v.z = -(2.0 * buffer[i + 2] - 1) * half;
        v.rgba = {buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < n;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            Primitive p{Primitive::Line, token == GL_LINE_RESET_TOKEN, {}};
            p.v.push_back(vertex(i));
            p.v.push_back(vertex(i));
            out.push_back(p);
        } else if (token == GL_POINT_TOKEN) {
            Primitive p{Primitive::Point, false, {}};
            p.v.push_back(vertex(i));
            out.push_back(p);
        } else if (token == GL_POLYGON_TOKEN) {
            const auto count = static_cast<GLint>(buffer[i++]);
            Primitive p{Primitive::Polygon, false, {}};
            for (GLint k = 0; k < count; ++k)
                p.v.push_back(vertex(i));
            out.push_back(p);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            vertex(i);
        } else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    return out;
}

// Line segments joined into strips: a segment that does not start where the previous one ended
// (or is marked as a reset) begins a new strip.
inline std::vector<std::vector<FeedbackVertex>> Strips(const std::vector<Primitive> &prims,
                                                       double tolerance) {
    std::vector<std::vector<FeedbackVertex>> strips;
    for (const Primitive &p : prims) {
        if (p.kind != Primitive::Line)
            continue;
        const bool joins = !strips.empty() && !p.reset &&
                           std::hypot(strips.back().back().x - p.v[0].x,
                                      strips.back().back().y - p.v[0].y) <= tolerance &&
                           std::abs(strips.back().back().z - p.v[0].z) <= tolerance;
        if (!joins)
            strips.push_back({p.v[0]});
        strips.back().push_back(p.v[1]);
    }
    return strips;
}

// The colour Long (bytes red, green, blue, alpha from the lowest) as feedback reports it.
inline std::array<float, 4> Rgba(int32_t colour) {
    const auto u = static_cast<uint32_t>(colour);
    return {(u & 0xFF) / 255.0f, (u >> 8 & 0xFF) / 255.0f, (u >> 16 & 0xFF) / 255.0f,
            (u >> 24) / 255.0f};
}

inline bool SameColour(const std::array<float, 4> &a, const std::array<float, 4> &b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 0.01f)
            return false;
    return true;
}

// The current modelview matrix, column order as GL keeps it.
inline std::array<double, 16> Modelview() {
    std::array<double, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// A perspective camera at the eye looking at the centre, +z up (+y when looking along z), a
// 40-degree field.
inline void LookAt(double ex, double ey, double ez, double cx, double cy, double cz,
                   double nearPlane, double farPlane) {
    glViewport(0, 0, kWindowSize, kWindowSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double h = nearPlane * std::tan(20 * 3.14159265358979323846 / 180);
    glFrustum(-h, h, -h, h, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    double f[3] = {cx - ex, cy - ey, cz - ez};
    const double len = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double &v : f)
        v /= len;
    double up[3] = {0, 0, 1};
    if (std::abs(f[2]) > 0.99)
        up[1] = 1, up[2] = 0;
    double r[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                   f[0] * up[1] - f[1] * up[0]};
    const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    for (double &v : r)
        v /= rl;
    const double u[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2],
                         r[0] * f[1] - r[1] * f[0]};
    const double m[16] = {r[0], u[0], -f[0], 0, r[1], u[1], -f[1], 0,
                          r[2], u[2], -f[2], 0, 0,    0,    0,     1};
    glLoadMatrixd(m);
    glTranslated(-ex, -ey, -ez);
}

// Window position of a point under the current modelview, projection and viewport (what
// gluProject gives).
inline std::array<double, 2> Project(double x, double y, double z) {
    double m[16], p[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, vp);
    double e[4], c[4];
    for (int i = 0; i < 4; ++i)
        e[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
    for (int i = 0; i < 4; ++i)
        c[i] = p[i] * e[0] + p[4 + i] * e[1] + p[8 + i] * e[2] + p[12 + i] * e[3];
    return {vp[0] + (c[0] / c[3] + 1) * vp[2] / 2, vp[1] + (c[1] / c[3] + 1) * vp[3] / 2};
}

// Pixel (x, y) of the back buffer, from the bottom left, as red, green, blue.
inline std::array<int, 3> BackPixel(int x, int y) {
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

} // namespace tarvo::test

// At the start of a GL test: skips it when there is no display with GL.
#define SCENE_GL_OR_SKIP()                                                                         \
    do {                                                                                           \
        if (!::tarvo::test::SceneWindow::Get().Use())                                              \
            FAIL() << "needs an X display with GL (xcb platform)";                                 \
    } while (0)
