// IPv4 TCP and UDP over POSIX sockets, in place of Windows Sockets 1.1. A socket is a plain file
// descriptor, so the links keep it in their Long handles (-1 closed). Every descriptor is made
// close-on-exec, and no send can raise SIGPIPE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// An IPv4 address in network byte order (as ResolveHost gives it) and a port in host order.
struct NetAddress {
    uint32_t Address = 0;
    uint16_t Port = 0;
    bool operator==(const NetAddress &) const = default;
};

// A TCP connect gives up after this long, so that an unreachable host never holds the one
// thread for the kernel's minutes.
constexpr int32_t kTcpConnectTimeoutMs = 5000;

// ---- UDP

// A new datagram socket; -1 when none can be made.
int32_t OpenUdpSocket();
// Receive time-out (SO_RCVTIMEO) in ms, at least 1: a 0 would make receives wait forever.
bool SetReceiveTimeout(int32_t socket, int32_t ms);
// SO_REUSEADDR.
bool SetReuseAddress(int32_t socket, bool on);
// Binds to every local IPv4 address at the port (1 to 65535).
bool BindAnyAddress(int32_t socket, uint16_t port);
// Sends the bytes as one datagram: the count sent, -1 on an error.
int32_t SendDatagram(int32_t socket, std::string_view bytes, const NetAddress &to);

// Connects a datagram socket to one peer: from then on the system drops every datagram that
// comes from another address or port, and sends without an address go there.
bool AcceptFromOnly(int32_t socket, const NetAddress &peer);

struct ReceivedDatagram {
    // The count of bytes in the buffer; -1 when nothing came within the receive time-out
    // (TimedOut) or on an error.
    int32_t Length = -1;
    bool Truncated = false; // longer than the buffer: the rest was dropped
    bool TimedOut = false;
    NetAddress From;
};
// Waits for one datagram up to the receive time-out (at once on a non-blocking socket).
ReceivedDatagram ReceiveDatagram(int32_t socket, char *buffer, int32_t capacity);

// ---- TCP

// A new stream socket; -1 when none can be made.
int32_t OpenTcpSocket();
// Connects within timeoutMs (a non-blocking connect and poll); false when refused, unreachable
// or not answered in time, with the system's error number in *error when given (ETIMEDOUT for
// the time limit). The socket is blocking afterwards.
bool ConnectWithin(int32_t socket, const NetAddress &to, int32_t timeoutMs, int *error = nullptr);
bool SetNonBlocking(int32_t socket, bool on);

// Why TcpConnect gave -1: the stage that failed and the reason in words.
struct TcpConnectFailure {
    enum Kind { None, Address, Socket, Connect } Stage = None;
    std::string Reason;
};
// The host (dotted address or name, ResolveHost) and port connected within
// kTcpConnectTimeoutMs, then non-blocking when asked; -1 on any failure, nothing left open,
// and *failure filled when given.
int32_t TcpConnect(std::string_view host, int32_t port, bool nonBlocking,
                   TcpConnectFailure *failure = nullptr);
// Sends the bytes with one send call: the count the system reports, -1 on an error.
int32_t SendBytes(int32_t socket, std::string_view bytes);
// The text and CR LF with one send call; an empty text sends nothing and gives 0.
int32_t SendLine(int32_t socket, std::string_view text);
// One receive of up to capacity bytes: the count, 0 when the peer has closed, -1 when nothing is
// there on a non-blocking socket or on an error.
int32_t ReceiveBytes(int32_t socket, char *buffer, int32_t capacity);

// The error number of the last failed call on this thread, and its text ("Connection refused").
int LastNetError();
std::string NetErrorText(int error);

// Closes a socket of either kind; -1 does nothing.
void CloseSocket(int32_t socket);

} // namespace tarvo
