// The socket transports of the links, opened from a port row's IP, Port and Ping fields: UDP for
// the Control mode (UdpReceiveSocket, UdpSendSocket) and TCP for the Terminal and Graph modes
// (TcpSocket), with their Link log lines ("Initializing UDP socket", "UDP socket opened", …).
//
// Port is the whole number at the start of the field, 1 to 65535; any other (0, 70000, "abc")
// is refused with "Invalid UDP port …" or "Invalid TCP port …" naming the field, and nothing is
// opened. The same port serves both ends of UDP: the program receives on its own Port and sends
// to the partner's. Ping is a period text, the UDP receive time-out in whole ms (at least 1).
#pragma once

#include "platform/net/sockets.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Where the UDP messages go: the row's IP (ResolveHost; all ones when unresolved, to which
// sends fail) and Port, set by OpenUdp. Replies are taken from this address only.
extern NetAddress UdpSendAddress;
// The receive time-out set by OpenUdp, in ms.
extern int32_t UdpPingMs;

// The Port field's number, 0 when it is not a port from 1 to 65535.
uint16_t ParsePortNumber(const std::string &text);

// Closes both UDP sockets, then opens the receive socket (time-out Ping, address reuse, bound to
// every local IPv4 address at Port) and the send socket. False when one cannot be made or bound.
bool OpenUdp(int32_t row);
// Closes the open UDP sockets; "UDP socket closed" once, nothing when none was open.
void CloseUdp();
// Closes TcpSocket, then connects it to the row's IP and Port within kTcpConnectTimeoutMs, and
// makes it non-blocking when asked. False when it cannot be made or connected.
bool OpenTcp(int32_t row, bool nonBlocking);
// Closes TcpSocket ("TCP socket closed") when it is open.
void CloseTcp();

} // namespace tarvo
