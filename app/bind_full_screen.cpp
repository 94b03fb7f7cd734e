#include "app/bind_areas.h"

#include "ui/main/window_sets.h"
#include "video/windows/onboard_window.h"
#include "video/windows/video_window.h"

namespace tarvo {

// The viewer toggle's full screen of a Video or Onboard window: each kind has its own.
void BindFullScreen() {
    WindowSetHooks.FullScreen = [](Form &window) {
        if (auto *video = dynamic_cast<VideoWindow *>(&window)) {
            video->FullScreen();
            return;
        }
        if (auto *camera = dynamic_cast<OnboardWindow *>(&window))
            camera->FullScreen();
    };
}

} // namespace tarvo
