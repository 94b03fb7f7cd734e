// Calls from the engine up into the windows above it: views, panels, toolbar, recorder, control
// link transport, input pump, restart and the status note. Start-up fills the table once; an
// empty entry does nothing and answers false, 0 or "" (CallFrontend), so the engine runs
// headless in tests.
#pragma once

#include "common/hook_entries.h"
#include "engine/control_link.h"
#include "world/environment.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tarvo {

struct BodyRecord;

struct EngineFrontendTable {
    // ---- Status note and Log panel.
    // Shows the text on the status note for the interval (ms); "" hides it.
    std::function<void(const std::string &text, int32_t milliseconds)> ShowStatus;
    // Appends text at the end of the Log panel's text box, whatever the user had selected.
    std::function<void(const std::string &text)> AppendLogText;
    // Replaces the Log panel's whole text and puts the caret at its start.
    std::function<void(const std::string &text)> SetLogText;

    // ---- Views and panels, once per frame.
    // Renders every view with a GL context (first the given one; -2 or less: none first), then
    // swaps them all.
    std::function<void(int32_t first)> RedrawViews;
    std::function<void()> RefreshDataPanel;
    // Repaints the Graph panel's table from GraphSamples; (0, 0, 0) repaints only.
    std::function<void(int32_t amount, int32_t mode, int32_t y)> UpdateGraphPanel;
    // Delivers all pending input (the platform's message pump); handlers may call Run again.
    std::function<void()> DoEvents;

    // ---- Main window, toolbar, Options window.
    // True while the main window is closing.
    std::function<bool()> Closing;
    // Run command 6: unloads the main window (confirmation with the restart wording and the
    // whole shutdown) and loads it again (the whole start-up). Does nothing when cancelled.
    std::function<void()> RestartProgram;
    // Posts a run command to the main window's key handler (handled after the current input).
    std::function<void(int32_t command)> PostRunCommand;
    // Sets the image state of a toolbar button ("Play": 2 running, 1 stopped).
    std::function<void(const std::string &button, int32_t state)> ToolBarSetIcon;
    // Real-time sync mode of the launch time; 5 leaves it.
    std::function<void(int32_t command)> SyncCommand;
    // Refreshes the Events tab (also when hidden with force) and the simulation page.
    std::function<void(bool force)> OptionsUpdateEvents;
    std::function<void()> OptionsUpdateSimulation;

    // ---- View records.
    // Clears the auto-zoom flag of the main view and of the first View window's record.
    std::function<void()> ClearAutoZoom;
    // The main view's target planet: 0 automatic, above 4 a body code.
    std::function<int32_t()> MainViewTargetPlanet;
    // View -1 is the main view, 0 and up the View windows.
    std::function<int32_t(int32_t view)> ViewFollowMode;
    std::function<int32_t(int32_t view)> ViewLookAt; // body code the view looks at
    std::function<bool(int32_t view)> ViewHasGlContext;
    std::function<bool(int32_t view)> ViewVisible;
    // Opens (or, unless keepOpen, closes) the window of the view.
    std::function<void(int32_t view, bool snap, bool keepOpen)> ToggleView;
    // Brings the View window to the front.
    std::function<void()> ViewZOrder;
    // Position of a scene object relative to the vehicle; false when it has none.
    std::function<bool(int32_t kind, int32_t index, double &x, double &y, double &z)>
        GetObjectPosition;
    // The selected object (kind 0 = none).
    std::function<void(int32_t &kind, int32_t &index)> SelectedObject;
    // The Data panel's row word (DataTools); bit 0x10000 wants the felt acceleration.
    std::function<int32_t()> DataTools;

    // ---- Setup panel.
    std::function<void(double latitude, double longitude, double altitude)> SetSetupPosition;
    std::function<void(double j2000)> SetLaunchTime;

    // ---- Video recorder and players.
    // -1 while an AVI recording runs.
    std::function<int32_t()> VideoState;
    // 2 starts a recording under the name (stopping one first), 7 adds a frame, 3 stops.
    std::function<void(int32_t command, const std::string &name)> VideoRecord;
    // When the Video window holds a media item (the engine asks only with VideoSync on): play
    // (true) or pause the player, or move its position by a change of simulation time.
    std::function<void(bool play)> VideoSyncPlay;
    std::function<void(double seconds)> VideoSyncShift;

    // ---- Loaded tracks (track files).
    // Points of the loaded track (0 = none) and the replay position (0 = no replay, 1 to the last
    // point while one is under way or paused).
    std::function<int32_t()> TrackCount;
    std::function<int32_t()> TrackIndex;
    // The replayed track point: its time (J2000 s), the time of the track's first point, its
    // speed and vertical speed (m/s).
    std::function<void(double &time, double &startTime, double &speed, double &verticalSpeed)>
        CurrentTrackPoint;

    // ---- Control link transport (link mode Control).
    std::function<bool()> ComPortOpen;
    std::function<bool()> UdpOpen;
    // Opens the transport of row 0 of the Link window; false when it could not be opened.
    std::function<bool()> OpenControlLink;
    std::function<void()> BuildInitMessage;
    std::function<void(const BodyRecord &body)> BuildDataMessage;
    // Each answers true on an error.
    std::function<bool()> UdpSendInit;
    std::function<bool()> UdpSendData;
    std::function<bool()> UdpReadReply;
    std::function<bool()> ComSendInit;
    std::function<bool()> ComSendData;
    // Bytes read (> 0), 0 when nothing came in time, -1 on an error.
    std::function<int32_t()> ComReadReply;
    std::function<void(bool keepOpen)> CloseComPort;
    // The bytes of the last reply read (text, or 48 / 28 binary bytes).
    std::function<std::string_view()> ReceivedReply;
    // Appends the time of day, two spaces and the text to the Link panel's log.
    std::function<void(const std::string &text)> LinkLog;
    // The link options of the Link and Remote control windows, read once per frame.
    std::function<ControlLinkConfig()> ControlLinkSettings;
    // Hands the decoded reply to the links (their LinkReply) and writes it to the link log when
    // input logging is on.
    std::function<void(const DecodedReply &reply)> LogControlReply;
};

// The situations the run loop hands the track replay (engine/track_replay.h).
enum TrackReplaySituations : int32_t {
    ReplayPlay = 3,               // command 3 while stopped: continue a paused replay
    ReplayStepWhileRunning = 7,   // command 7 during a running replay: skip to the end
    ReplayStepWhileStopped = 8,   // command 7 while a replay is paused: skip to the end
    ReplayResetInPlace = 5,       // command 5 while stopped: place the site on the track
    ReplayStartFromBeginning = 1, // with BalloonTrajectory: start the replay from point 0
};

extern EngineFrontendTable EngineFrontend;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const EngineFrontendTable &t);

// Calls a frontend entry that only answers from the frontend's own state (whether the log is
// open, how many track points are loaded) and shows nothing; an empty one gives the neutral
// answer of its type.
template <class R, class... A, class... P>
R AskFrontend(const std::function<R(A...)> &hook, P &&...args) {
    if (hook)
        return hook(std::forward<P>(args)...);
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// Calls a frontend entry; an empty one gives the neutral answer of its type. The entry may show
// what the last step's update left to be worked out, so that is worked out first.
template <class R, class... A, class... P>
R CallFrontend(const std::function<R(A...)> &hook, P &&...args) {
    CompleteEnvironment();
    return AskFrontend(hook, std::forward<P>(args)...);
}

} // namespace tarvo
