/*
 * Registers the two video players with the window binder and hands the playback functions to the
 * startup and engine tables. Registering creates no window: the make functions run later, build
 * the window for the main window and prepare its first position before returning it. Stopping and
 * synchronising playback go through the hook tables.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "startup/startup.h"
#include "ui/main/docking.h"
#include "ui/main/main_window.h"
#include "ui/main/windows.h"
#include "video/windows/video360_window.h"
#include "video/windows/video_window.h"

namespace tarvo {

void BindPlayers(MainWindow &main) {
    // The players are not docked: each first opens where it covers the fewest panels.
    // Both are built on first use.
    BindWindow({.name = "Video",
                .menuItem = "mnPanelsVideoPlayer",
                .make =
                    [&main] {
                        auto *w = new VideoWindow(&main, true);
                        KeepOffPanelsWhenFirstShown(*w);
                        return w;
                    },
                .unload =
                    [](PanelForm &) {
                        // The added windows go with the first.
                        for (VideoWindow *w : LoadedVideoWindows())
                            if (!w->First)
                                delete w;
                    },
                .deferred = true});
    // Unlike the Video entry, this one sets no unload function, so that member keeps its default.
    BindWindow({.name = "Video360",
                .menuItem = "mnPanels360Player",
                .make =
                    [&main] {
                        auto *w = new Video360Window(&main);
                        KeepOffPanelsWhenFirstShown(*w);
                        return w;
                    },
                .deferred = true});
    StartupHooks.VideoStopAll = [] {
        // Swallows every exception, so a player that fails to stop cannot break off the caller's
        // work.
        try {
            VideoWindow::StopAll();
        } catch (...) {
        }
    };
    EngineFrontend.VideoSyncPlay = VideoSyncPlay;
    EngineFrontend.VideoSyncShift = VideoSyncShift;
    BindFullScreen();
}

} // namespace tarvo
