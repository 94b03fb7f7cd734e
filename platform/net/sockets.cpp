/*
 * Turns NetAddress values into system addresses and runs the socket calls on them, giving failures
 * back as false or -1. TcpConnect strings the TCP steps together: the host is resolved, the port
 * checked, a socket opened and connected within the time limit, then put into the blocking mode
 * asked for. The reason of a failure stays in errno, so LastNetError has to be read before another
 * system call overwrites it.
 */
#include "platform/net/sockets.h"

#include "common/host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarvo {

namespace {

// The address is copied as it is, already in network order, and only the port is swapped here; a
// caller that swapped it too would reach the wrong port.
sockaddr_in SocketAddress(const NetAddress &a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = a.Address;
    s.sin_port = htons(a.Port);
    return s;
}

// The monotonic clock keeps a time limit right when the wall clock is set meanwhile.
int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

bool SetFlag(int32_t socket, int option, bool on) {
    const int value = on ? 1 : 0;
    return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof value) == 0;
}

} // namespace

int32_t OpenUdpSocket() {
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
}

bool SetReceiveTimeout(int32_t socket, int32_t ms) {
    ms = std::max(ms, 1);
    // 2500 ms become 2 s and 500000 microseconds; the second part has to stay below a million.
    timeval t{ms / 1000, (ms % 1000) * 1000};
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0;
}

bool SetReuseAddress(int32_t socket, bool on) { return SetFlag(socket, SO_REUSEADDR, on); }

bool BindAnyAddress(int32_t socket, uint16_t port) {
    if (port == 0)
        return false; // the system would pick a port the partner does not know
    const sockaddr_in a = SocketAddress({htonl(INADDR_ANY), port});
    return ::bind(socket, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
}

int32_t SendDatagram(int32_t socket, std::string_view bytes, const NetAddress &to) {
    const sockaddr_in a = SocketAddress(to);
    return static_cast<int32_t>(::sendto(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                         reinterpret_cast<const sockaddr *>(&a), sizeof a));
}

ReceivedDatagram ReceiveDatagram(int32_t socket, char *buffer, int32_t capacity) {
    ReceivedDatagram r;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t n;
    // A signal ends the wait with EINTR; the retry then waits the full receive time-out anew.
    do {
        n = ::recvfrom(socket, buffer, static_cast<size_t>(std::max(capacity, 0)), MSG_TRUNC,
                       reinterpret_cast<sockaddr *>(&from), &length);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // An expired time-out and an empty non-blocking socket both give EAGAIN, so TimedOut
        // covers the two.
        r.TimedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        return r;
    }
    // With MSG_TRUNC the system gives the datagram's whole length; only capacity bytes are
    // in the buffer.
    r.Truncated = n > capacity;
    // A 1500-byte datagram with capacity 512 gives n 1500, so Truncated is set and Length is 512.
    r.Length = static_cast<int32_t>(std::min<ssize_t>(n, std::max(capacity, 0)));
    r.From = {from.sin_addr.s_addr, ntohs(from.sin_port)};
    return r;
}

bool AcceptFromOnly(int32_t socket, const NetAddress &peer) {
    const sockaddr_in a = SocketAddress(peer);
    return ::connect(socket, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
}

int32_t OpenTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool SetNonBlocking(int32_t socket, bool on) {
    const int flags = ::fcntl(socket, F_GETFL);
    return flags >= 0 &&
           ::fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

bool ConnectWithin(int32_t socket, const NetAddress &to, int32_t timeoutMs, int *error) {
    int failure = 0;
    auto fail = [&](int e) {
        if (error)
            *error = e;
        return false;
    };
    if (!SetNonBlocking(socket, true))
        return fail(errno);
    const sockaddr_in a = SocketAddress(to);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        // After EINTR the connect goes on in the background just as after EINPROGRESS, so both
        // wait in poll rather than call connect again.
        if (errno != EINPROGRESS && errno != EINTR)
            return fail(errno);
        // The end is fixed once, so signals cannot stretch the limit: 5000 ms interrupted after
        // 2000 polls again for 3000.
        const int64_t end = NowMs() + timeoutMs;
        pollfd p{socket, POLLOUT, 0};
        int r;
        do {
            r = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(end - NowMs(), 0)));
        } while (r < 0 && errno == EINTR);
        if (r < 0)
            return fail(errno);
        if (r == 0)
            return fail(ETIMEDOUT);
        // poll reports a refused connection as ready too; SO_ERROR tells success (0) from failure.
        socklen_t size = sizeof failure;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) != 0)
            return fail(errno);
        if (failure != 0)
            return fail(failure);
    }
    return SetNonBlocking(socket, false) || fail(errno);
}

int32_t TcpConnect(std::string_view host, int32_t port, bool nonBlocking,
                   TcpConnectFailure *failure) {
    auto fail = [&](TcpConnectFailure::Kind stage, std::string reason) {
        if (failure)
            *failure = {stage, std::move(reason)};
        return -1;
    };
    const int32_t address = ResolveHost(host);
    if (address == -1)
        return fail(TcpConnectFailure::Address, "unknown host " + std::string(host));
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (port < 1 || port > 65535)
        return fail(TcpConnectFailure::Address, "invalid port " + std::to_string(port));
    const int32_t s = OpenTcpSocket();
    if (s < 0)
        return fail(TcpConnectFailure::Socket, NetErrorText(errno));
    int error = 0;
    if (!ConnectWithin(s, {static_cast<uint32_t>(address), static_cast<uint16_t>(port)},
                       kTcpConnectTimeoutMs, &error) ||
        !SetNonBlocking(s, nonBlocking)) {
        // error is still 0 when the connect worked and SetNonBlocking failed; errno is then taken
        // before CloseSocket can change it.
        if (error == 0)
            error = errno;
        CloseSocket(s);
        return fail(TcpConnectFailure::Connect, NetErrorText(error));
    }
    return s;
}

// On a stream the count may be less than the size; sending the rest is up to the caller.
int32_t SendBytes(int32_t socket, std::string_view bytes) {
    ssize_t n;
    do {
        n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return static_cast<int32_t>(n);
}

int32_t SendLine(int32_t socket, std::string_view text) {
    if (text.empty())
        return 0;
    // The count given back includes the line end: "abc" gives 5 when all of it went.
    std::string line(text);
    line += "\r\n";
    return SendBytes(socket, line);
}

int32_t ReceiveBytes(int32_t socket, char *buffer, int32_t capacity) {
    ssize_t n;
    do {
        n = ::recv(socket, buffer, static_cast<size_t>(std::max(capacity, 0)), 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<int32_t>(n);
}

int LastNetError() {
    return errno;
}

std::string NetErrorText(int error) {
    // The thread-safe form; the GNU one may return a static text in place of the buffer.
    char buffer[128] = "";
    return ::strerror_r(error, buffer, sizeof buffer);
}

// The caller's handle keeps its number and has to be reset there, since the system may give the
// same number to the next socket.
void CloseSocket(int32_t socket) {
    if (socket >= 0)
        ::close(socket);
}

} // namespace tarvo
