// The projection of a view: sizes, clipping planes and the three matrices, checked against the
// worked sizes and against Mesa GLU's gluPerspective for the same field across the larger side;
// and ResizeView loading them into GL.
#include "render_gl.h"

#include <dlfcn.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

float At(const std::array<float, 16> &m, int row, int column) {
    return m[column * 4 + row];
}

TEST(Projection, WorkedSizes) {
    const ProjectionSetup p = ComputeProjection(640, 480, 45, 3000000, false, false, 0);
    EXPECT_EQ(p.Width, 641);
    EXPECT_EQ(p.Height, 481);
    EXPECT_EQ(p.Side, 641);
    EXPECT_DOUBLE_EQ(p.Scale, 1);
    EXPECT_DOUBLE_EQ(p.NearPlane, 60000);
    EXPECT_DOUBLE_EQ(p.FarPlane, 3e12);
    const double f = 1 / std::tan(22.5 * std::numbers::pi / 180);
    EXPECT_FLOAT_EQ(At(p.Projection, 0, 0), static_cast<float>(f));
    EXPECT_FLOAT_EQ(At(p.Projection, 1, 1), static_cast<float>(f * 641 / 481));
    EXPECT_EQ(At(p.Projection, 3, 2), -1);
    EXPECT_EQ(At(p.Projection, 3, 3), 0);

    // Taller than wide: the field spans the height.
    const ProjectionSetup t = ComputeProjection(300, 800, 45, 3000000, false, false, 0);
    EXPECT_EQ(t.Width, 301);
    EXPECT_EQ(t.Side, 801);
    EXPECT_FLOAT_EQ(At(t.Projection, 1, 1), static_cast<float>(f));
    EXPECT_FLOAT_EQ(At(t.Projection, 0, 0), static_cast<float>(f * 801 / 301));

    // Orthographic: planes from the distance, f divided by it.
    const ProjectionSetup o = ComputeProjection(640, 480, 45, 0.001, true, false, 0);
    EXPECT_DOUBLE_EQ(o.NearPlane, 2e-10);
    EXPECT_DOUBLE_EQ(o.FarPlane, 0.2);
    EXPECT_FLOAT_EQ(At(o.Projection, 0, 0), static_cast<float>(f / 0.001));
    EXPECT_EQ(At(o.Projection, 2, 3), 0);
    EXPECT_EQ(At(o.Projection, 3, 3), 1);
    EXPECT_EQ(At(o.Projection, 3, 2), 0);
}

TEST(Projection, PixelMatrixMapsCornersExactly) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{641, 481}, std::pair{300, 800}}) {
        SCOPED_TRACE(w);
        const ProjectionSetup p = ComputeProjection(w, h, 45, 1000, false, false, 0);
        // Pixel (x, y) with y down from the top left corner.
        auto clip = [&](double x, double y) {
            return std::pair{At(p.PixelMatrix, 0, 0) * x + At(p.PixelMatrix, 0, 3),
                             At(p.PixelMatrix, 1, 1) * y + At(p.PixelMatrix, 1, 3)};
        };
        EXPECT_EQ(clip(0, 0).first, -1.0f);
        EXPECT_EQ(clip(0, 0).second, 1.0f);
        EXPECT_NEAR(clip(p.Width, p.Height).first, 1, 1e-6);
        EXPECT_NEAR(clip(p.Width, p.Height).second, -1, 1e-6);
        EXPECT_EQ(At(p.PixelMatrix, 2, 2), -1);
        EXPECT_EQ(At(p.PixelScale, 0, 3), 0);
        EXPECT_EQ(At(p.PixelScale, 1, 3), 0);
        EXPECT_EQ(At(p.PixelScale, 0, 0), At(p.PixelMatrix, 0, 0));
    }
}

TEST(Projection, AsymmetricShiftOfTheMainView) {
    const ProjectionSetup p = ComputeProjection(640, 480, 45, 1000, false, false, 0.25);
    EXPECT_FLOAT_EQ(At(p.Projection, 0, 2), -0.25f);
    const ProjectionSetup o = ComputeProjection(640, 480, 45, 1000, true, false, 0.25);
    EXPECT_FLOAT_EQ(At(o.Projection, 0, 3), 0.25f);
    // The onboard camera keeps its own axis, and its width always carries the field.
    const ProjectionSetup b = ComputeProjection(300, 800, 45, 1000, true, true, 0.25);
    EXPECT_EQ(At(b.Projection, 0, 2), 0);
    EXPECT_EQ(b.Side, 301);
    EXPECT_DOUBLE_EQ(b.NearPlane, 2000); // 100 km, perspective
}

using GluPerspective = void (*)(double fovy, double aspect, double zNear, double zFar);

TEST(Projection, PerspectiveMatchesGluPerspective) {
    test::MainViewGL gl;
    MAIN_VIEW_GL_OR_FAIL(gl);
    void *glu = dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(glu, nullptr) << "needs Mesa's libGLU";
    auto perspective = reinterpret_cast<GluPerspective>(dlsym(glu, "gluPerspective"));
    ASSERT_NE(perspective, nullptr);
    for (double fov : {45.0, 10.0, 120.0, 1.0 / 3600})
        for (auto [w, h] : {std::pair{640, 480}, std::pair{300, 800}, std::pair{1280, 720}}) {
            SCOPED_TRACE(testing::Message() << fov << " " << w << "x" << h);
            const ProjectionSetup p = ComputeProjection(w, h, fov, 3000000, false, false, 0);
            const double W = p.Width, H = p.Height;
            const double half = fov / 2 * std::numbers::pi / 180;
            // GLU takes the vertical field; ours spans the larger side.
            const double fovy =
                W >= H ? 2 * std::atan(std::tan(half) * H / W) * 180 / std::numbers::pi : fov;
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            perspective(fovy, W / H, p.NearPlane, p.FarPlane);
            const auto g = test::GlMatrix(GL_PROJECTION_MATRIX);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(p.Projection[i], g[i], 1e-5 * std::max(1.0, std::abs(g[i])))
                    << "element " << i;
        }
    glMatrixMode(GL_MODELVIEW);
    dlclose(glu);
}

TEST(Projection, ResizeViewLoadsViewportAndMatrix) {
    test::MainViewGL gl(640, 480);
    MAIN_VIEW_GL_OR_FAIL(gl);
    MainView.FieldOfView = 0; // taken from the sensor, else 45
    ResizeView(MainView);
    EXPECT_EQ(MainView.FieldOfView, 45);
    EXPECT_EQ(MainView.Width, 641);
    EXPECT_EQ(MainView.Height, 481);
    EXPECT_EQ(MainView.Side, 641);
    EXPECT_DOUBLE_EQ(NearPlane, 60000);
    EXPECT_DOUBLE_EQ(FarPlane, 3e12);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 641);
    EXPECT_EQ(vp[3], 481);
    const auto g = test::GlMatrix(GL_PROJECTION_MATRIX);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(g[i]), MainView.Projection[i]);

    // Without a context only the main view is measured: the client size, the smaller side.
    StopOpenGL();
    ResizeView(MainView);
    EXPECT_EQ(MainView.Width, 640);
    EXPECT_EQ(MainView.Height, 480);
    EXPECT_EQ(MainView.Side, 480);
}

} // namespace
} // namespace tarvo
