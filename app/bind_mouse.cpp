/*
 * Gives the main view its mouse control and connects the main window's timers and resize event to
 * their handlers. ZoomView and ResetViewAngles are bound only if still empty, while the other
 * services are assigned outright. Timer ticks look up their service when they fire, so the polls
 * may be bound later.
 */
#include "app/bind_areas.h"
#include "common/value_helpers.h"
#include "engine/frontend.h"
#include "frame/camera_controls.h"
#include "platform/toolkit/gl_surface.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/sync_mode.h"
#include "ui/main/window_hooks.h"

#include <memory>

namespace tarvo {

namespace {

std::unique_ptr<CameraMouse> mainMouse;

// The callers of the one-argument entry pass no modifier: the jumps take the shift keys held
// at the call (the toolbar's click), and the demos' enter starts the clock.
void SyncService(int32_t command) {
    SyncCommand(command, static_cast<int16_t>(ModifierKeys()), command == 2);
}

} // namespace

void BindMouseHooksSync(MainWindow &main) {
    auto &s = MainServices;
    s.HookMain = HookMain;
    s.SyncCommand = SyncService;
    s.SetAutoPan = SetAutoPan;
    EngineFrontend.SyncCommand = SyncService;
    if (!s.ZoomView)
        s.ZoomView = [](ViewData &v, double amount, bool refresh, bool relative) {
            ZoomView(v, amount, refresh, relative);
        };
    if (!s.ResetViewAngles)
        s.ResetViewAngles = [](ViewData &v) { ResetViewAngles(v); };

    // A second binding replaces the earlier mouse object. The view is given as a function, so it
    // is asked for when needed.
    mainMouse = std::make_unique<CameraMouse>(*main.View, [] { return &MainView; });
    mainMouse->HoverHints = true;
    mainMouse->RightClick = [] { CallService(MainServices.ShowMainMenu); };
    mainMouse->Attach(main.View->mouse);

    // The earlier handler is copied before Resize is replaced; calling main.Resize from inside the
    // new one would recurse without end. It runs first, then the panels are arranged.
    auto resize = main.Resize;
    main.Resize = [resize] {
        if (resize)
            resize();
        CallService(MainServices.ArrangePanels);
    };

    SetSyncTimer(&main.Sync);
    main.Sync.Tick = SyncTick;
    main.Track.Tick = [] { CallService(MainServices.PollTrackingEnds); };
    main.Rover.Tick = [] { CallService(MainServices.PollLink); };
    main.Cursor.Tick = [&main] {
        main.Cursor.SetEnabled(false); // once per start
        CallService(MainServices.HideSelectionCursor);
        // With the clock stopped a redraw is requested here to show the change; during a run none
        // is added.
        if (RunState == 0)
            CallService(MainServices.RedrawViews, -2);
    };
}

} // namespace tarvo
