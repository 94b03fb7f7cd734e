// The main view on a shown GlSurface with OpenGL started through StartOpenGL (the context from
// the linked computation library), and the matrices GL holds, for the render tests.
#pragma once

#include "../platform/qt_app.h"
#include "computation/gl_context.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/render_hooks.h"
#include "render/view_windows.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>

#include <array>
#include <functional>
#include <memory>

namespace tarvo::test {

inline void WaitFor(const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) // a bound for a loaded machine, not a wait
        DoEvents();
}

inline void ShowSurface(GlSurface &surface, int width, int height) {
    surface.resize(width, height);
    surface.show();
    WaitFor([&] {
        return surface.windowHandle() && surface.windowHandle()->isExposed() &&
               surface.width() == width && surface.height() == height;
    });
}

// Starts OpenGL on a main surface of the size; stops it and puts the view records and hooks
// back when it goes.
class MainViewGL {
public:
    MainViewGL(int width = 320, int height = 240) {
        App();
        SetDefaultViews();
        RenderHooks = RenderHookTable{};
        surface_ = std::make_unique<GlSurface>();
        ShowSurface(*surface_, width, height);
        MainWindowSurface = surface_.get();
        InitGLOverride = &::InitGL;
        StartOpenGL(true);
    }
    ~MainViewGL() {
        StopOpenGL();
        UnloadForms();
        CloseViews();
        CloseGraph3Ds();
        MainWindowSurface = nullptr;
        InitGLOverride = nullptr;
        SetDefaultViews();
        RenderHooks = RenderHookTable{};
    }
    bool ok() const { return MainView.GLContext != nullptr; }
    GlSurface &surface() { return *surface_; }

private:
    std::unique_ptr<GlSurface> surface_;
};

inline std::array<double, 16> GlMatrix(GLenum which) {
    std::array<double, 16> m{};
    glGetDoublev(which, m.data());
    return m;
}

// Column-major m times (x, y, z, w).
inline std::array<double, 4> Apply(const std::array<double, 16> &m, double x, double y, double z,
                                   double w = 1) {
    std::array<double, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
    return r;
}

// Window coordinates of a scene point under the current GL matrices and viewport.
inline std::array<double, 3> ProjectPoint(double x, double y, double z) {
    const auto eye = Apply(GlMatrix(GL_MODELVIEW_MATRIX), x, y, z);
    const auto clip = Apply(GlMatrix(GL_PROJECTION_MATRIX), eye[0], eye[1], eye[2], eye[3]);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    return {vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2],
            vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3], clip[3]};
}

} // namespace tarvo::test

#define MAIN_VIEW_GL_OR_FAIL(gl)                                                                   \
    do {                                                                                           \
        if (!(gl).ok())                                                                            \
            FAIL() << "needs an X display with GL (xcb platform)";                                 \
    } while (0)
