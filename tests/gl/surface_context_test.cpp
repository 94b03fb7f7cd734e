// The computation library's GL context on the toolkit's GL surface: the surface's device
// context into InitGL, clearing, swapping and reading the shown pixels back, before and after a
// resize, for the default format and a multisampled one (drawn on InitGL's child window).
#include "../platform/qt_app.h"
#include "computation/gl_context.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace tarvo {
namespace {

void WaitFor(const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) // a bound for a loaded machine, not a wait
        DoEvents();
}

int GlInteger(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

struct Rgb {
    int r, g, b;
};

// Clears to the colour, reads it from the back buffer, swaps and reads the pixel of the
// drawable's top right corner as the window shows it.
void ClearSwapAndCheck(GlSurface &surface, Display *display, Rgb colour) {
    const int w = surface.width(), h = surface.height();
    glViewport(0, 0, w, h);
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(w - 2, h - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], colour.r);
    EXPECT_EQ(px[1], colour.g);
    EXPECT_EQ(px[2], colour.b);

    surface.SwapBuffers();
    glXWaitGL();
    XSync(display, False);
    XImage *shown = XGetImage(display, surface.Drawable(), w - 2, 1, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    const unsigned long pixel = XGetPixel(shown, 0, 0);
    XDestroyImage(shown);
    EXPECT_EQ(static_cast<int>(pixel >> 16 & 0xFF), colour.r);
    EXPECT_EQ(static_cast<int>(pixel >> 8 & 0xFF), colour.g);
    EXPECT_EQ(static_cast<int>(pixel & 0xFF), colour.b);
}

int xErrors = 0;
int CountXError(Display *, XErrorEvent *) {
    ++xErrors;
    return 0;
}

bool WindowExists(Display *display, Window window) {
    XSync(display, False);
    auto *previous = XSetErrorHandler(CountXError);
    const int before = xErrors;
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    XSync(display, False);
    XSetErrorHandler(previous);
    return xErrors == before;
}

void ShowAndWait(GlSurface &surface, int width, int height) {
    surface.resize(width, height);
    surface.show();
    WaitFor([&] { return surface.windowHandle() && surface.windowHandle()->isExposed(); });
}

TEST(SurfaceContext, ClearSwapReadBackAndResize) {
    test::App();
    struct Case {
        int32_t flags;
        int samples; // 0: no multisampling
    };
    for (const Case c : {Case{0, 0}, Case{-4, 4}}) {
        SCOPED_TRACE(c.flags);
        GlSurface surface;
        ShowAndWait(surface, 64, 48);
        GLDeviceContext dc = surface.DeviceContext();
        ASSERT_NE(dc.display, nullptr) << "needs the xcb platform";
        ASSERT_NE(dc.window, 0u);
        EXPECT_EQ(dc.drawable, 0u);
        ASSERT_NE(InitGL(&dc, nullptr, c.flags), nullptr);
        surface.UseDrawable(dc);
        EXPECT_EQ(surface.Drawable(), dc.drawable);
        EXPECT_EQ(GlInteger(GL_SAMPLE_BUFFERS), c.samples ? 1 : 0);
        if (c.samples) {
            EXPECT_EQ(GlInteger(GL_SAMPLES), c.samples);
            EXPECT_NE(dc.drawable, dc.window); // the window's visual has no samples
        }
        ClearSwapAndCheck(surface, dc.display, {0, 128, 255});

        // The drawable follows the surface's size; the new area is drawn and shown.
        int resized = 0;
        surface.Resize = [&] { ++resized; };
        surface.resize(100, 80);
        WaitFor([&] { return surface.width() == 100 && surface.height() == 80; });
        EXPECT_GE(resized, 1);
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(dc.display, surface.Drawable(), &a));
        EXPECT_EQ(a.width, 100);
        EXPECT_EQ(a.height, 80);
        ClearSwapAndCheck(surface, dc.display, {255, 64, 0});
        EXPECT_EQ(CleanupGL(), 1);
    }
}

// A second multisampled context on the same surface brings its own child window; taking it
// destroys the first one.
TEST(SurfaceContext, NewChildReplacesTheOld) {
    test::App();
    GlSurface surface;
    ShowAndWait(surface, 64, 48);
    GLDeviceContext first = surface.DeviceContext();
    ASSERT_NE(first.display, nullptr) << "needs the xcb platform";
    void *firstContext = InitGL(&first, nullptr, -4);
    ASSERT_NE(firstContext, nullptr);
    surface.UseDrawable(first);
    GLDeviceContext second = surface.DeviceContext(firstContext);
    ASSERT_NE(InitGL(&second, nullptr, -4), nullptr);
    glXDestroyContext(first.display, static_cast<GLXContext>(firstContext));
    ASSERT_NE(second.drawable, first.drawable);
    surface.UseDrawable(second);
    EXPECT_FALSE(WindowExists(first.display, first.drawable));
    EXPECT_TRUE(WindowExists(second.display, second.drawable));
    ClearSwapAndCheck(surface, second.display, {0, 255, 0});
    EXPECT_EQ(CleanupGL(), 1);
}

} // namespace
} // namespace tarvo
