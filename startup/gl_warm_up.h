// The GL driver loaded on a thread of its own while the catalogues load: loading the driver's
// libraries is the larger part of making the main view's first context. The thread opens an X
// connection of its own and asks it for the GL extensions, which loads the driver; it touches
// nothing of the program.
#pragma once

#include "common/hook_entries.h"

#include <functional>
#include <vector>

namespace tarvo {

// Work for the main view's first context that needs no GL (reading the body pictures), started
// before the catalogues load and ended, what its user did not take dropped, once the context is
// made. The binder fills it; empty does nothing.
struct GlWarmUpWork {
    std::function<void()> Start;
    std::function<void()> End;
    // Starts, before the driver loads, the threads the windows would start while it loads (a
    // new thread waits for the loader lock, which the driver's loading holds).
    std::function<void()> BeforeDriver;
    // Runs on the thread before it loads the driver: other libraries the windows would load on
    // the main thread while the driver holds the loader lock.
    std::function<void()> OnThread;
};
extern GlWarmUpWork GlWarmUpTasks;
std::vector<HookEntry> HookEntries(const GlWarmUpWork &t);

// Starts the work (again, when it was started before).
void StartGlWarmUpWork();
// Starts the thread; nothing without an X server or libGL.
void StartGlWarmUp();
// Waits for the thread: before the program's first GL call.
void AwaitGlWarmUp();
// Closes the thread's connection: after the main view has its context, which then holds the
// driver (closed earlier, the connection would take the driver with it). Ends the work too.
void EndGlWarmUp();

} // namespace tarvo
