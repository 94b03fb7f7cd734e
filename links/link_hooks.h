// Calls from the links and track files up into the windows above them, and into the link modes
// that later parts of the links fill. Start-up fills the table once; an empty entry does nothing
// and gives the neutral answer (false, ""), so every link operation runs headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace tarvo {

struct ViewData;

// One of the main window's timers.
struct LinkTimerHook {
    std::function<bool()> Enabled;
    std::function<void(bool on)> SetEnabled;
    std::function<void(int32_t ms)> SetInterval;
};

struct LinkHookTable {
    // The program title ("Tarvo2.0"), which names the simulation's KML document.
    std::function<std::string()> AppTitle;
    // Erases the point lists and fixes of both tracking ends; empty until the tracking link
    // fills it.
    std::function<void()> ClearTracking;
    // Opens a file of the program's own in the desktop's program for its kind (the globe
    // viewer for a KML file). False when nothing could open it.
    std::function<bool(const std::string &path)> OpenDocument;

    // ---- The Link window.
    // Appends one whole line (CR LF included) at the end of the log box.
    std::function<void(const std::string &line)> LogAppend;
    // Shows the caption of the mode in the Mode list.
    std::function<void(const std::string &caption)> SetModeText;
    // Copies the row fields the user is editing into LinkRows, before a transport reads them.
    std::function<void()> ReadRows;
    // Restarts the poll time of each open tracking end at Clock(), after the refresh time
    // changed.
    std::function<void()> RestartTrackingPolls;
    // The caption of the 3D model window (Model).
    std::function<void(const std::string &caption)> SetModelCaption;

    // ---- The main window's timers: Rover ticks PollLink, Track PollTrackingEnds.
    LinkTimerHook RoverTimer, TrackTimer;

    // ---- The Input graph window (Graph2) and its data.
    std::function<bool()> Graph2Visible;
    std::function<void()> Graph2Activate; // toggles it
    std::function<void()> DrawInputGraph;
    std::function<void(bool redraw)> ResetInputGraph; // clears it and turns auto-scroll on
    std::function<void(bool on)> SetInputGraphAutoScroll;
    std::function<void(const std::string &line)> AddInputGraphData; // one received line

    // ---- The Remote control window (Axes).
    std::function<bool()> AxesVisible;
    std::function<void()> AxesActivate; // toggles it
    // The Control picture's highlight look, which means "remote control on".
    std::function<bool()> ControlHighlighted;
    std::function<void(bool on)> SetControlHighlighted;
    // True while the rover's serial port (row 2) is open; filled by the Rover link.
    std::function<bool()> RoverPortOpen;

    // ---- The map, the views and the main window.
    std::function<void()> UpdateMap;        // the local map (map 0)
    std::function<void()> RedrawRoverModel; // the Rover model window
    // The render option setters (bits, mode: 1 toggle, 0 clear, other set).
    std::function<void(int32_t bits, int32_t mode)> SetTools, SetToolsExt;
    std::function<void(ViewData &view, int32_t mode)> SetFollow;
    std::function<void(int32_t first)> RedrawViews; // -2: no view first
    std::function<bool()> MainVisible;

    // ---- The modes' own starts, stops and timer ticks, filled by their parts.
    std::function<void(bool sendWaypoints, bool showRemote)> StartRover;
    std::function<void(bool hideRemote)> StopRover;
    std::function<void()> StartTracking, StopTracking;
    std::function<void()> PollRover;    // a Rover timer tick in Rover mode
    std::function<void()> PollTerminal; // a Rover timer tick in Terminal or Graph mode

    // ---- The audio modem as a tracking source, filled by the modem's part.
    std::function<bool()> StartAudioInput;
    std::function<void()> StopAudioInput;
    // Lets the modem decode what has arrived; true with the next line it completed, which is
    // then no longer pending. False when no completed line is waiting.
    std::function<bool(std::string &line)> ReadAudioLine;

    // ---- Scene objects that a Select tracking end follows.
    // The body code of the body the object lies on; false for objects on no body.
    std::function<bool(int32_t kind, int32_t index, int32_t &code)> ObjectBody;
    // The object's position now over the Earth (radians, m); false when it has none.
    std::function<bool(int32_t kind, int32_t index, double &latitude, double &longitude,
                       double &altitude)>
        ObjectOverEarth;
};

extern LinkHookTable LinkHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const LinkHookTable &t);

// Calls an entry; an empty one gives the neutral answer of its type.
template <class R, class... A, class... P>
R CallLinkHook(const std::function<R(A...)> &entry, P &&...args) {
    if (!entry)
        return R();
    return entry(std::forward<P>(args)...);
}

} // namespace tarvo
