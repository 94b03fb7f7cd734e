#include "links/link_sockets.h"

#include "common/host.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/link_serial.h"
#include "startup/link_settings.h"

#include <algorithm>

namespace tarvo {

NetAddress UdpSendAddress;
int32_t UdpPingMs = 0;

namespace {

const LinkRow &Row(int32_t row) {
    CallLinkHook(LinkHooks.ReadRows);
    return LinkRows[row >= 0 && row <= 2 ? row : 0];
}

// The row's port, or 0 after logging the refusal.
uint16_t RowPort(const LinkRow &r, const char *kind) {
    const uint16_t port = ParsePortNumber(r.Port);
    if (port == 0)
        LinkLog(std::string("Invalid ") + kind + " port " + r.Port);
    return port;
}

} // namespace

uint16_t ParsePortNumber(const std::string &text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    int32_t port = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        port = std::min(port * 10 + (text[i] - '0'), 65536);
    }
    return digits && port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : 0;
}

bool OpenUdp(int32_t row) {
    CloseUdp();
    LinkLog("Initializing UDP socket");
    const LinkRow &r = Row(row);
    const uint16_t port = RowPort(r, "UDP");
    if (port == 0)
        return false;
    UdpReceiveSocket = OpenUdpSocket();
    UdpSendSocket = OpenUdpSocket();
    if (UdpReceiveSocket < 0 || UdpSendSocket < 0) {
        LinkLog("Open UDP socket error");
        CloseUdp();
        return false;
    }
    UdpPingMs = std::max(ParseTimeoutMs(r.Ping), 1);
    const int32_t address = ResolveHost(r.IP);
    if (address == -1) {
        // The all-ones address would take every datagram nowhere, without a word.
        LinkLog("Unknown UDP host " + r.IP);
        CloseUdp();
        return false;
    }
    UdpSendAddress = {static_cast<uint32_t>(address), port};
    SetReceiveTimeout(UdpReceiveSocket, UdpPingMs);
    SetReuseAddress(UdpReceiveSocket, true);
    if (!BindAnyAddress(UdpReceiveSocket, port)) {
        LinkLog("Bind UDP port error");
        CloseUdp();
        return false;
    }
    // Only the partner's datagrams reach the receive socket. With the partner on this host at
    // the same port the program's own messages would otherwise come back at once, and each
    // wait would end at once in place of the Ping time-out.
    if (!AcceptFromOnly(UdpReceiveSocket, UdpSendAddress)) {
        LinkLog("Bind UDP port error: " + NetErrorText(LastNetError()));
        CloseUdp();
        return false;
    }
    LinkLog("UDP socket opened");
    return true;
}

void CloseUdp() {
    if (UdpReceiveSocket == -1 && UdpSendSocket == -1)
        return;
    CloseSocket(UdpReceiveSocket);
    CloseSocket(UdpSendSocket);
    UdpReceiveSocket = UdpSendSocket = -1;
    LinkLog("UDP socket closed");
}

bool OpenTcp(int32_t row, bool nonBlocking) {
    CloseTcp();
    LinkLog("Initializing TCP socket");
    const LinkRow &r = Row(row);
    const uint16_t port = RowPort(r, "TCP");
    if (port == 0)
        return false;
    TcpConnectFailure failure;
    TcpSocket = TcpConnect(r.IP, port, nonBlocking, &failure);
    if (TcpSocket < 0) {
        TcpSocket = -1;
        if (failure.Stage == TcpConnectFailure::Socket) {
            LinkLog("Open TCP socket error");
            return false;
        }
        LinkLog("Connect TCP port error: " + failure.Reason);
        LinkLog("TCP socket closed"); // the socket TcpConnect made and closed
        return false;
    }
    LinkLog("TCP socket opened");
    return true;
}

void CloseTcp() {
    if (TcpSocket == -1)
        return;
    CloseSocket(TcpSocket);
    TcpSocket = -1;
    LinkLog("TCP socket closed");
}

} // namespace tarvo
