#include "app/bind_areas.h"

#include "frame/render_options.h"
#include "links/control_wire.h"
#include "links/link_hooks.h"
#include "links/link_modes.h"
#include "platform/toolkit/timer.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"

namespace tarvo {

namespace {

LinkTimerHook TimerOf(Timer &timer) {
    return {[&timer] { return timer.Enabled(); }, [&timer](bool on) { timer.SetEnabled(on); },
            [&timer](int32_t ms) { timer.SetInterval(ms); }};
}

} // namespace

void BindLinks(MainWindow &main) {
    BindLinkModes();
    BindControlLink();
    MainServices.PollLink = PollLink;

    LinkHookTable &h = LinkHooks;
    h.RoverTimer = TimerOf(main.Rover);
    h.TrackTimer = TimerOf(main.Track);
    h.MainVisible = [&main] { return main.isVisible(); };
    h.RedrawViews = MainServices.RedrawViews;
    h.SetFollow = MainServices.SetFollow;
    h.SetTools = SetTools;
    h.SetToolsExt = SetToolsExt;
}

} // namespace tarvo
