/*
 * Joins the link, rover and tracking code to the main window's timers, the views and the map. Some
 * hooks are copied from MainServices as they stand, so those services have to be bound before
 * BindLinks runs, while others look their service up at the call.
 */
#include "app/bind_areas.h"

#include "frame/aux_views.h"
#include "frame/render_options.h"
#include "links/audio_modem.h"
#include "links/balloon_forecast.h"
#include "links/control_wire.h"
#include "links/link_hooks.h"
#include "links/link_modes.h"
#include "links/rover.h"
#include "links/tracking_ends.h"
#include "links/tracking_poll.h"
#include "platform/toolkit/timer.h"
#include "render/selection.h"
#include "scene/body_frames.h"
#include "startup/link_settings.h"
#include "startup/startup.h"
#include "state/views.h"
#include "tools/windows/map_window.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"

namespace tarvo {

namespace {

// Wraps a timer as three calls: read its state, switch it, set its interval. The closures hold a
// reference, so the timer has to outlive their last use.
LinkTimerHook TimerOf(Timer &timer) {
    return {[&timer] { return timer.Enabled(); }, [&timer](bool on) { timer.SetEnabled(on); },
            [&timer](int32_t ms) { timer.SetInterval(ms); }};
}

} // namespace

void BindLinks(MainWindow &main) {
    BindLinkModes();
    BindControlLink();
    BindRoverLink();
    BindAudioModem();
    MainServices.PollLink = PollLink;

    LinkHookTable &h = LinkHooks;
    h.RoverTimer = TimerOf(main.Rover);
    h.TrackTimer = TimerOf(main.Track);
    h.MainVisible = [&main] { return main.isVisible(); };
    // RedrawViews and SetFollow are copied here, so a service bound later does not reach the
    // links. UpdateMap below reads its service at the call and needs no such order.
    h.RedrawViews = MainServices.RedrawViews;
    h.SetFollow = MainServices.SetFollow;
    h.SetTools = SetTools;
    h.SetToolsExt = SetToolsExt;

    // The rover's reports: its mark on the local map and the Rover model's attitude.
    h.UpdateMap = [] { CallLinkHook(MainServices.MapUpdate); };
    h.RedrawRoverModel = [] { DrawAuxView(ModelView); };
    // The coordinates are written in either case, and the result tells whether they count: a time
    // of 0 gives true, a time of -1 gives false.
    MapWindowHooks.RoverPosition = [](double &x, double &y) {
        const RoverState &r = RoverStates[0];
        x = r.x;
        y = r.y;
        return r.time >= 0;
    };
    RoverAttitudeSource = [](double &ax, double &ay, double &az) {
        const RoverState &r = RoverStates[0];
        ax = r.upX;
        ay = r.upY;
        az = r.upZ;
        return true;
    };

    BindTracking();
    // Hands the current refresh value back to its setter, which repeats the setter's work with the
    // value unchanged.
    h.RestartTrackingPolls = [] { SetTrackRefresh(TrackRefresh); };
    MainServices.PollTrackingEnds = PollTrackingEnds;
    MainServices.DownloadBalloonTrajectory = [] { DownloadBalloonTrajectory(); };
    StartupHooks.StopTracking = StopTracking;
    h.ObjectBody = [](int32_t kind, int32_t index, int32_t &code) {
        return GetObjectBody(ObjectRef{kind, index}, code);
    };
    h.ObjectOverEarth = [](int32_t kind, int32_t index, double &latitude, double &longitude,
                           double &altitude) {
        double x = 0, y = 0, z = 0;
        // On failure the function returns before the conversion, so latitude, longitude and
        // altitude keep the caller's values.
        if (!GetObjectPosition(ObjectRef{kind, index}, x, y, z))
            return false;
        BodyXYZToGeo(5, latitude, longitude, altitude, x, y, z, true);
        return true;
    };
}

} // namespace tarvo
