// Pseudo-terminal pairs for the serial tests: one end is opened by the code under test through
// its path, the other is the test's peer. PtyPair is a kernel pair (openpty); SocatPair is two
// linked pseudo-terminals made by socat, as a user connects a program to a terminal emulator.
#pragma once

#include "tests/common/wait.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

extern char **environ;

namespace tarvo::testing {

// Raw, non-blocking, so that the peer sees the bytes as sent.
inline void MakeRaw(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads until count bytes came or the time ran out.
inline std::string ReadPeer(int fd, size_t count, int timeoutMs = 5000) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[1024];
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

inline void WritePeer(int fd, const std::string &bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 1000); // until the far end has room again
        }
    }
}

// Bytes waiting in a terminal's input, as a read of the tested end would get them.
inline size_t Waiting(int fd) {
    int n = 0;
    return ioctl(fd, TIOCINQ, &n) == 0 && n > 0 ? size_t(n) : 0;
}

// Writes to the peer and waits until the bytes have crossed the pair: watch is a descriptor of
// the tested end (the terminal keeps one input for every open). false when they did not come.
inline bool SendAcross(int peer, int watch, const std::string &bytes, int timeoutMs = 20000) {
    // A terminal holds at most 4095 bytes that nobody reads.
    const size_t want = std::min<size_t>(Waiting(watch) + bytes.size(), 4095);
    WritePeer(peer, bytes);
    return test::PollUntil([&] { return Waiting(watch) >= want; },
                           std::chrono::milliseconds(timeoutMs));
}

class PtyPair {
public:
    PtyPair() {
        char name[256];
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            throw std::runtime_error("no pseudo-terminal");
        path_ = name;
        MakeRaw(master_);
        // The line starts raw, as a real port's would for a program that echoes nothing.
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    ~PtyPair() {
        close(master_);
        close(slave_);
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    const std::string &Path() const { return path_; } // the end under test
    int Peer() const { return master_; }
    int Slave() const { return slave_; } // the test's own descriptor of the tested end
    // Bytes from the peer, there to read at the tested end on return.
    bool Send(const std::string &bytes) const { return SendAcross(master_, slave_, bytes); }

private:
    int master_ = -1, slave_ = -1;
    std::string path_;
};

class SocatPair {
public:
    SocatPair() {
        int err[2];
        if (pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"socat", "-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0", nullptr};
        const int rc =
            posix_spawnp(&pid_, "socat", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
        if (rc != 0) {
            close(err[0]);
            throw std::runtime_error("socat does not start");
        }
        // "… PTY is /dev/pts/N" for each end, then "starting data transfer loop".
        std::string text;
        char c;
        while (text.find("starting data transfer loop") == std::string::npos) {
            if (read(err[0], &c, 1) != 1)
                break;
            text += c;
        }
        close(err[0]);
        for (std::string *end : {&path_, &peerPath_}) {
            const size_t at = text.find("PTY is ");
            if (at == std::string::npos)
                throw std::runtime_error("socat names no terminal");
            const size_t stop = text.find('\n', at);
            *end = text.substr(at + 7, stop - at - 7);
            text.erase(0, stop);
        }
        peer_ = open(peerPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (peer_ < 0)
            throw std::runtime_error("socat's terminal does not open");
        MakeRaw(peer_);
        // Opened before the code under test takes the terminal for itself.
        watch_ = open(path_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (watch_ < 0)
            throw std::runtime_error("socat's tested terminal does not open");
    }
    ~SocatPair() {
        close(watch_);
        close(peer_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    SocatPair(const SocatPair &) = delete;
    SocatPair &operator=(const SocatPair &) = delete;

    const std::string &Path() const { return path_; }
    int Peer() const { return peer_; }
    // Bytes from the peer, there to read at the tested end on return.
    bool Send(const std::string &bytes) const { return SendAcross(peer_, watch_, bytes); }

private:
    pid_t pid_ = -1;
    int peer_ = -1, watch_ = -1;
    std::string path_, peerPath_;
};

} // namespace tarvo::testing
