/*
 * Switches the link between its modes and opens and closes what each one needs. SetLinkMode closes
 * the old mode, stores the new one and opens it, except that Control waits for the run loop.
 * StartLink and StopLink open and close connections without changing LinkMode, so a stopped link
 * can start again in the same mode. Row 0's port text chooses the transport for Control and
 * Terminal or Graph: a serial port, or "Network" for UDP in Control and TCP in the others.
 * BindLinkModes hands these functions to the settings, start-up and engine code.
 */
#include "links/link_modes.h"

#include "common/text.h"
#include "engine/control_link.h"
#include "engine/frontend.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_serial.h"
#include "links/link_sockets.h"
#include "links/terminal.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"
#include "startup/settings_file.h"
#include "startup/startup.h"

namespace tarvo {

namespace {

constexpr int32_t kTerminalPollMs = 10;

bool Is(LinkType type) { return LinkMode == static_cast<int32_t>(type); }

// Reads the edited fields first, so a port just typed counts. The result refers into LinkRows; the
// callers copy it before they open anything.
const std::string &Row0Port() {
    CallLinkHook(LinkHooks.ReadRows);
    return LinkRows[0].LinkPort;
}

void StopRoverTimer() {
    const LinkTimerHook &t = LinkHooks.RoverTimer;
    if (CallLinkHook(t.Enabled))
        CallLinkHook(t.SetEnabled, false);
}

} // namespace

const char *LinkTypeCaption(int32_t mode) {
    static const char *const captions[] = {"Disabled", "Tracking", "Rover",
                                           "Control",  "Terminal", "Graph"};
    return mode >= 0 && mode <= 5 ? captions[mode] : captions[0];
}

// Clearing bit 0x20 makes the letters upper case ('c' 0x63 becomes 'C' 0x43), so "com3" and "COM3"
// both pass. A shorter text fails the size test before any letter is read.
bool PortOpensSerial(const std::string &linkPort) {
    const std::string prefix = linkPort.substr(0, 3);
    return (prefix.size() == 3 && (prefix[0] & ~0x20) == 'C' && (prefix[1] & ~0x20) == 'O' &&
            (prefix[2] & ~0x20) == 'M') ||
           IsSerialPortName(linkPort);
}

void SetLinkMode(int32_t mode, bool sendWaypoints) {
    if (mode == LinkMode)
        return;
    switch (static_cast<LinkType>(LinkMode)) {
    case LinkType::Tracking: CallLinkHook(LinkHooks.StopTracking); break;
    case LinkType::Rover: CallLinkHook(LinkHooks.StopRover, true); break;
    case LinkType::Control: CloseControlLink(); break;
    case LinkType::Terminal: CloseTerminalLink(false); break;
    case LinkType::Graph: CloseTerminalLink(true); break;
    default: break;
    }
    // Must stand between the two switches: CloseTerminalLink asks whether the mode is Graph to
    // quiet the old graph, and OpenTerminalLink asks the same to set up the new one.
    LinkMode = mode;
    CallLinkHook(LinkHooks.SetModeText, std::string(LinkTypeCaption(mode)));
    switch (static_cast<LinkType>(mode)) {
    case LinkType::Tracking: CallLinkHook(LinkHooks.StartTracking); break;
    case LinkType::Rover: CallLinkHook(LinkHooks.StartRover, sendWaypoints, true); break;
    case LinkType::Terminal:
    case LinkType::Graph: OpenTerminalLink(); break;
    default: break; // Control opens at the run loop's first step
    }
}

void StartLink() {
    // Start on a row whose port is None would otherwise do nothing without a word.
    const bool rover = Is(LinkType::Rover);
    if (rover || Is(LinkType::Control) || Is(LinkType::Terminal) || Is(LinkType::Graph)) {
        CallLinkHook(LinkHooks.ReadRows);
        // The rover's port is in row 2, that of the other modes tested here in row 0.
        const std::string &port = LinkRows[rover ? 2 : 0].LinkPort;
        if (port.empty() || UCase(port) == "NONE") {
            LinkLog("No port is set for " + std::string(LinkTypeCaption(LinkMode)));
            return;
        }
    }
    switch (static_cast<LinkType>(LinkMode)) {
    case LinkType::Rover: CallLinkHook(LinkHooks.StartRover, true, false); break;
    case LinkType::Control: OpenControlLink(); break;
    case LinkType::Terminal:
    case LinkType::Graph: OpenTerminalLink(); break;
    default: break;
    }
}

// Closes every transport whatever the mode is. Tracking has its own stop, which StopLink does not
// call.
void StopLink() {
    EndControlLinkFailures();
    CloseTerminalLink(false);
    CallLinkHook(LinkHooks.StopRover, false);
    CloseComPort(false);
    CloseUdp();
    CloseTcp();
}

bool OpenControlLink() {
    const std::string port = Row0Port();
    if (PortOpensSerial(port))
        return OpenLinkComPort(0, false);
    // The word is compared exactly, case included; any other text opens nothing and gives false.
    return port == "Network" && OpenUdp(0);
}

void CloseControlLink() {
    EndControlLinkFailures();
    CloseComPort(false);
    CloseUdp();
}

bool OpenTerminalLink() {
    if (Is(LinkType::Graph)) {
        CallLinkHook(LinkHooks.ResetInputGraph, true);
        TerminalText.clear();
        TcpPendingText.clear();
        // Graph2Activate toggles the window, so without the visibility test it would hide one
        // already on show.
        if (CallLinkHook(LinkHooks.MainVisible) && !CallLinkHook(LinkHooks.Graph2Visible))
            CallLinkHook(LinkHooks.Graph2Activate);
    }
    const std::string port = Row0Port();
    const bool open = PortOpensSerial(port) ? OpenLinkComPort(0, true)
                                            : port == "Network" && OpenTcp(0, true);
    // The timer runs only for a connection that opened, with its interval set before it is
    // enabled.
    if (open) {
        CallLinkHook(LinkHooks.RoverTimer.SetInterval, kTerminalPollMs);
        CallLinkHook(LinkHooks.RoverTimer.SetEnabled, true);
    }
    return open;
}

void CloseTerminalLink(bool hideGraph) {
    if (Is(LinkType::Graph)) {
        CallLinkHook(LinkHooks.SetInputGraphAutoScroll, false);
        if (hideGraph && CallLinkHook(LinkHooks.Graph2Visible))
            CallLinkHook(LinkHooks.Graph2Activate);
    }
    // Stopped before the port and socket close, so that no later tick polls a closed connection.
    StopRoverTimer();
    CloseComPort(false);
    CloseTcp();
}

void PollLink() {
    switch (static_cast<LinkType>(LinkMode)) {
    case LinkType::Rover: CallLinkHook(LinkHooks.PollRover); break;
    case LinkType::Terminal:
    case LinkType::Graph: CallLinkHook(LinkHooks.PollTerminal); break;
    default: break;
    }
}

void BindLinkModes() {
    SettingsHooks.SetLinkMode = SetLinkMode;
    // Tracking is stopped separately here because StopLink leaves it running.
    SettingsHooks.StopLinks = [] {
        CallLinkHook(LinkHooks.StopTracking);
        StopLink();
    };
    StartupHooks.StopLink = StopLink;
    EngineFrontend.ComPortOpen = [] { return ComHandle != -1; };
    // UDP counts as open only when both its sockets are.
    EngineFrontend.UdpOpen = [] { return UdpReceiveSocket != -1 && UdpSendSocket != -1; };
    EngineFrontend.OpenControlLink = OpenControlLink;
    EngineFrontend.CloseComPort = CloseComPort;
    EngineFrontend.LinkLog = LinkLog;
}

} // namespace tarvo
