// Test devices, records and peers for the capture library's tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/exports.h"

namespace tarvo::vidcap::test {

// Makes the library list exactly these test devices (see capture/devices.h).
inline void UseTestDevices(const std::string &entries) {
    ::setenv("VIDCAP_TEST_DEVICES", entries.c_str(), 1);
}

// A record that stops itself.
struct Record {
    DSState state{};
    ~Record() { DSStopStream(&state); }
    bool Empty() const {
        for (int i = 0; i < DSObjectSlots; ++i)
            if ((&state.GraphBuilder)[i])
                return false;
        return true;
    }
    std::string Message() const { return state.Message ? state.Message : ""; }
};

// A TCP listener of the test's own on a free loopback port.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0) {
            socklen_t n = sizeof a;
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &n);
            port_ = ntohs(a.sin_port);
        }
    }
    ~Listener() { Close(); }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// A port that was free a moment ago.
inline int FreePort() { return Listener().Port(); }

// A listener of the test's own on `port` of 127.0.0.1 while it lives, bound as a server binds
// (address reuse on); Held() is false when another program has the port.
class PortHolder {
public:
    explicit PortHolder(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        held_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                ::listen(fd_, 1) == 0;
    }
    ~PortHolder() { ::close(fd_); }
    PortHolder(const PortHolder &) = delete;
    PortHolder &operator=(const PortHolder &) = delete;
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Whether a server could listen on `port` of 127.0.0.1 now.
inline bool PortFree(int port) { return PortHolder(port).Held(); }

// The standard output of a command, with its exit status.
struct Output {
    int status = -1;
    std::string text;
};

inline Output RunCommand(const std::string &command) {
    Output out;
    FILE *pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.text.append(buffer.data(), n);
    out.status = ::pclose(pipe);
    return out;
}

// ffprobe's streams of an RTSP address over TCP, as "codec_name,codec_type,width,height" lines;
// bounded by a time-out of its own.
inline Output ProbeStream(const std::string &url) {
    return RunCommand("timeout 30 ffprobe -v error -rtsp_transport tcp -timeout 10000000 -show_entries "
               "stream=codec_type,codec_name,width,height -of csv=p=0 '" + url + "'");
}

} // namespace tarvo::vidcap::test
