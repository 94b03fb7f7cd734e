#include "app/bind_areas.h"

#include "startup/startup.h"
#include "ui/main/main_window.h"
#include "ui/main/windows.h"
#include "video/camera_devices.h"
#include "video/windows/onboard_window.h"

namespace tarvo {

void BindOnboard(MainWindow &main) {
    // Built on first use.
    BindWindow({.name = "Onboard",
                .menuItem = "mnPanelsPayload",
                .make = [&main] { return new OnboardWindow(&main, true); },
                .unload =
                    [](PanelForm &) {
                        // The added windows go with the first, once the calls that may be
                        // delivering input inside them have returned.
                        for (OnboardWindow *w : LoadedOnboardWindows())
                            if (!w->First)
                                w->deleteLater();
                    },
                .deferred = true});
    StartupHooks.OnboardStopAll = [] {
        try {
            CameraStream::StopAll();
        } catch (...) {
        }
    };
}

} // namespace tarvo
