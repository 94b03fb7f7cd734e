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
    BindWindow({"Video", "mnPanelsVideoPlayer",
                [&main] {
                    auto *w = new VideoWindow(&main, true);
                    KeepOffPanelsWhenFirstShown(*w);
                    return w;
                },
                [](PanelForm &) {
                    // The added windows go with the first.
                    for (VideoWindow *w : LoadedVideoWindows())
                        if (!w->First)
                            delete w;
                }});
    BindWindow({"Video360",
                "mnPanels360Player",
                [&main] {
                    auto *w = new Video360Window(&main);
                    KeepOffPanelsWhenFirstShown(*w);
                    return w;
                },
                {}});
    StartupHooks.VideoStopAll = [] {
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
