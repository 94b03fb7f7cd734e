// A GLX context made directly on the toolkit's GL surface: clear to a colour, read it back.
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "../platform/qt_app.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarvo {
namespace {

// Checks that a GLX context made straight on the toolkit surface's X window draws and shows what
// was asked. ConfigForVisual looks for the framebuffer config whose visual the window already has,
// since GLX raises a match error when context and window disagree; it gives null when none fits.
// The first test shows the surface, makes the context current and reads the colour twice, from the
// back buffer and, after the swap, from the X window. The second only checks that a child surface
// has an X window apart from its parent's.
GLXFBConfig ConfigForVisual(Display *dpy, unsigned long visual) {
    const int attrs[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                         GLX_DOUBLEBUFFER, True, 0};
    int n = 0;
    GLXFBConfig *configs = glXChooseFBConfig(dpy, DefaultScreen(dpy), attrs, &n);
    GLXFBConfig found = nullptr;
    for (int i = 0; i < n && !found; ++i) {
        int id = 0;
        glXGetFBConfigAttrib(dpy, configs[i], GLX_VISUAL_ID, &id);
        if (static_cast<unsigned long>(id) == visual)
            found = configs[i];
    }
    if (configs)
        XFree(configs);
    return found;
}

TEST(GlSurface, ClearedColourReadsBack) {
    test::App();
    GlSurface surface;
    surface.resize(64, 48);
    surface.show();
    QElapsedTimer clock;
    clock.start();
    // Exposure arrives as an event, so the loop keeps pumping; after 20 seconds it gives up and
    // the checks below decide.
    while (!(surface.windowHandle() && surface.windowHandle()->isExposed()) &&
           clock.elapsed() < 20000)
        DoEvents();
    const GlWindowHandle h = surface.Handle();
    ASSERT_NE(h.display, nullptr) << "needs the xcb platform";
    ASSERT_NE(h.window, 0u);
    const GLXFBConfig config = ConfigForVisual(h.display, surface.VisualId());
    ASSERT_NE(config, nullptr);
    GLXContext ctx = glXCreateNewContext(h.display, config, GLX_RGBA_TYPE, nullptr, True);
    ASSERT_NE(ctx, nullptr);
    ASSERT_TRUE(glXMakeContextCurrent(h.display, h.window, h.window, ctx));

    glViewport(0, 0, 64, 48);
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    // 0.5 * 255 is 127.5, which may become 127 or 128; 0 and 1 convert exactly.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 255);

    // After the swap the window itself shows the frame.
    surface.SwapBuffers();
    glXWaitGL();
    // XGetImage must not run before the server has handled the swap.
    XSync(h.display, False);
    XImage *shown = XGetImage(h.display, h.window, 40, 30, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    const unsigned long pixel = XGetPixel(shown, 0, 0);
    XDestroyImage(shown);
    EXPECT_EQ((pixel >> 16) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 128, 1);
    EXPECT_EQ(pixel & 0xFF, 255u);

    // A context that is still current is not destroyed until it is released.
    glXMakeContextCurrent(h.display, 0, 0, nullptr);
    glXDestroyContext(h.display, ctx);
}

TEST(GlSurface, ChildSurfaceHasItsOwnWindow) {
    test::App();
    QWidget parent;
    parent.resize(200, 100);
    auto *view = new GlSurface(&parent);
    view->setGeometry(10, 10, 80, 60);
    parent.show();
    DoEvents();
    const GlWindowHandle h = view->Handle();
    ASSERT_NE(h.display, nullptr);
    EXPECT_NE(h.window, static_cast<unsigned long>(parent.winId()));
    EXPECT_NE(view->VisualId(), 0u);
}

} // namespace
} // namespace tarvo
