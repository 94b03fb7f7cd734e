/*
 * Turns the stored VideoMode into what depends on it: the state of the button, tool and captions,
 * the rectangle to copy and the base of a file name. Displays and window positions are reached
 * through the VideoHooks functions, which may be unset: a setter is then skipped, and a rectangle
 * query falls through to the next choice. The area functions take the mode as an argument and do
 * not read VideoMode themselves.
 */
#include "video/capture_mode.h"

#include "common/calendar.h"
#include "common/files.h"
#include "engine/launch_fields.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/views.h"
#include "video/video_hooks.h"

namespace tarvo {
namespace {

template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

ScreenRect Rect(const std::function<bool(ScreenRect &)> &hook) {
    ScreenRect r;
    if (hook && hook(r) && r.width > 0 && r.height > 0)
        return r;
    // A hook that failed may have filled part of r, so it is cleared before the root window's size
    // goes in.
    r = {};
    RootWindowSize(r.width, r.height);
    return r;
}

bool WindowRect(const std::function<bool(ScreenRect &)> &hook, ScreenRect &r) {
    return hook && hook(r) && r.width > 0 && r.height > 0;
}

} // namespace

void SetCaptureMode(int32_t mode, bool refresh) {
    if (mode >= 0 && mode <= 3)
        VideoMode = mode;
    // Taken from VideoMode and not from the argument: a call with mode 7 while 3 is stored still
    // brings the displays in line with 3.
    const bool onboard = VideoMode == 3;
    Call(VideoHooks.ActivateRecordButton, onboard);
    Call(VideoHooks.SetTools, ToolFlags::Sensors, onboard ? 0 : -1);
    Call(VideoHooks.SetEventLabels, EventLabelsCaption());
    if (refresh)
        Call(VideoHooks.OptionsUpdateScreen, false);
}

std::string EventLabelsCaption() {
    return std::string(VideoMode == 3 ? "Rec" : "Pause") + " Save Log";
}

bool ViewWindowOpen() {
    return !Views.empty() && Views[0].GLContext != nullptr;
}

ScreenRect ScreenshotArea(int32_t mode) {
    if (mode <= 0)
        return Rect(VideoHooks.PrimaryScreen);
    ScreenRect r;
    if ((mode == 2 || mode == 3) && ViewWindowOpen() && WindowRect(VideoHooks.ViewClientRect, r))
        return r;
    // Reached by modes 1 and above 3 directly, and by 2 and 3 when the View window is closed or
    // gives an empty rectangle.
    if (WindowRect(VideoHooks.MainClientRect, r))
        return r;
    return Rect(VideoHooks.PrimaryScreen);
}

ScreenRect RecordingArea(int32_t mode) {
    ScreenRect r;
    if (mode >= 1 && mode <= 3) {
        if (mode >= 2 && ViewWindowOpen() && WindowRect(VideoHooks.ViewClientRect, r))
            return r;
        if (WindowRect(VideoHooks.MainWindowRect, r))
            return r;
    }
    return Rect(VideoHooks.VirtualScreen);
}

std::string VideoBaseName(const std::string &folder, const std::string &preset,
                          const std::string &stamp) {
    // Without a preset name the stamp alone names the file, which is then not a hidden one.
    const std::string part = FileNamePart(preset);
    return folder + (part.empty() ? stamp : part + "." + stamp);
}

std::string VideoBaseNameNow() {
    return VideoBaseName(VideosFolder, MissionFields.Text("Preset"), NowStamp(true));
}

} // namespace tarvo
