/*
 * Routes one command line by link mode: Rover mode hands it to a hook, and the other modes write
 * it straight to an open serial port or TCP socket.
 */
#include "links/link_commands.h"

#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_modes.h"
#include "platform/net/sockets.h"
#include "platform/serial/serial_port.h"
#include "startup/link_settings.h"

namespace tarvo {

void SendLinkCommand(const std::string &text) {
    if (text.empty())
        return;
    if (LinkMode == static_cast<int32_t>(LinkType::Rover)) {
        CallLinkHook(LinkHooks.SendRoverCommand, text);
        return;
    }
    if (LinkMode != static_cast<int32_t>(LinkType::Terminal) &&
        LinkMode != static_cast<int32_t>(LinkType::Graph))
        SetLinkMode(static_cast<int32_t>(LinkType::Terminal), true);
    // SetLinkMode above may have opened the connection already, so this mainly serves a mode that
    // was Terminal or Graph with its port closed.
    if (ComHandle < 0 && TcpSocket < 0)
        OpenTerminalLink();
    if (LogOutput)
        LinkLogLines(text);
    const auto size = static_cast<int32_t>(text.size());
    if (ComHandle >= 0) {
        if (SerialWrite(ComHandle, text.data(), size) != size)
            LinkLog("COM write error");
    } else if (TcpSocket >= 0) {
        if (SendBytes(TcpSocket, text) != size)
            LinkLog("TCP write error");
    }
}

} // namespace tarvo
