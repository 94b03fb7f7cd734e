// A bare GlSurface as the main window's surface shows the Earth after StartOpenGL and one
// RedrawViews: the disc at the centre of the window, the sky around it, as the window shows it.
#include "render_gl.h"
#include "scene_fixture.h"

#include "frame/redraw.h"
#include "startup/named_colours.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarvo {
namespace {

std::array<int, 3> ShownPixel(GlSurface &surface, int x, int y) {
    Display *d = surface.Handle().display;
    glXWaitGL();
    XSync(d, False);
    XImage *image = XGetImage(d, surface.Drawable(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
            static_cast<int>(p & 0xFF)};
}

TEST(MainViewEarth, BareSurfaceShowsTheEarth) {
    test::MainViewGL gl(240, 180);
    MAIN_VIEW_GL_OR_FAIL(gl);
    test::SceneFixture scene;
    scene.Load();
    const int32_t savedSky = ColorViewerWindow;
    ColorViewerWindow = 0; // black sky
    MainView.Follow = CodeEarth;
    MainView.Distance = 2.5e7; // the disc spans about 60 % of the width
    MainView.Pitch = -90;
    ResizeView(MainView);
    RedrawViews(-2);
    const auto centre = ShownPixel(gl.surface(), 120, 90);
    const auto corner = ShownPixel(gl.surface(), 3, 3);
    EXPECT_EQ(corner, (std::array<int, 3>{0, 0, 0}));
    EXPECT_GT(centre[0] + centre[1] + centre[2], 30)
        << centre[0] << " " << centre[1] << " " << centre[2];
    ColorViewerWindow = savedSky;
}

} // namespace
} // namespace tarvo
