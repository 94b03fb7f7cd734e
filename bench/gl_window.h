// A mapped X window of the size with a current GL context from the linked computation library,
// made once per program; false without an X server (run the benchmarks under xvfb-run).
#pragma once

#include "computation/gl_context.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace tarvo::bench {

inline void *StartGLWindow(int width, int height) {
    static void *context = [&]() -> void * {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return nullptr;
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                                  width, height, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        static GLDeviceContext dc{display, window, 0, 0, 0, nullptr};
        return InitGL(&dc, nullptr, 0);
    }();
    return context;
}

} // namespace tarvo::bench
