/*
 * Loads the GL driver early by asking for the GLX extensions on a separate thread, and runs the
 * bound tasks around that. The thread leaves its connection in the shared WarmUp state, which the
 * other functions read only after joining it. StartGlWarmUp comes first, AwaitGlWarmUp before the
 * first GL call, and EndGlWarmUp once the main context exists.
 */
#include "startup/gl_warm_up.h"

#include <dlfcn.h>
#include <thread>

namespace tarvo {

GlWarmUpWork GlWarmUpTasks;

std::vector<HookEntry> HookEntries(const GlWarmUpWork &t) {
    // clang-format off
    return {
        TARVO_HOOK(Start),
        TARVO_HOOK(End),
        TARVO_HOOK(BeforeDriver),
        TARVO_HOOK(OnThread),
    };
    // clang-format on
}

namespace {

// Xlib and GLX are found at run time: the start-up links neither.
struct WarmUp {
    std::jthread thread;
    void *display = nullptr;
    int (*close)(void *) = nullptr;
};

// Constructed at first use; if nobody joined the thread before, the jthread joins it at program
// exit.
WarmUp &State() {
    static WarmUp state;
    return state;
}

void *Library(const char *name, const char *fallback = nullptr) {
    void *lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    return lib || !fallback ? lib : dlopen(fallback, RTLD_NOW | RTLD_LOCAL);
}

void CloseWarmUpDisplay() {
    // The join has to come first, because the thread may still be writing display.
    AwaitGlWarmUp();
    WarmUp &w = State();
    if (w.display)
        w.close(w.display);
    w.display = nullptr;
}

} // namespace

void StartGlWarmUpWork() {
    // Ending before starting drops the results of an earlier start.
    if (GlWarmUpTasks.End)
        GlWarmUpTasks.End();
    if (GlWarmUpTasks.Start)
        GlWarmUpTasks.Start();
}

void StartGlWarmUp() {
    // Closes an earlier connection while w.close still belongs to it, and leaves no thread running
    // when a new one is assigned.
    CloseWarmUpDisplay();
    if (GlWarmUpTasks.BeforeDriver)
        GlWarmUpTasks.BeforeDriver();
    void *x11 = Library("libX11.so.6");
    void *glx = Library("libGLX.so.0", "libGL.so.1");
    if (!x11 || !glx)
        return;
    auto open = reinterpret_cast<void *(*)(const char *)>(dlsym(x11, "XOpenDisplay"));
    auto screen = reinterpret_cast<int (*)(void *)>(dlsym(x11, "XDefaultScreen"));
    auto extensions =
        reinterpret_cast<const char *(*)(void *, int)>(dlsym(glx, "glXQueryExtensionsString"));
    WarmUp &w = State();
    w.close = reinterpret_cast<int (*)(void *)>(dlsym(x11, "XCloseDisplay"));
    if (!open || !screen || !extensions || !w.close)
        return;
    // OnThread is copied into the lambda, so the thread does not read the shared table.
    w.thread = std::jthread([&w, open, screen, extensions, first = GlWarmUpTasks.OnThread] {
        if (first)
            first();
        // A null name makes Xlib use the DISPLAY variable; without a server display stays null and
        // there is nothing to close.
        if (void *display = open(nullptr)) {
            extensions(display, screen(display));
            w.display = display;
        }
    });
}

void AwaitGlWarmUp() {
    WarmUp &w = State();
    if (w.thread.joinable())
        w.thread.join();
}

void EndGlWarmUp() {
    CloseWarmUpDisplay();
    if (GlWarmUpTasks.End)
        GlWarmUpTasks.End();
}

} // namespace tarvo
