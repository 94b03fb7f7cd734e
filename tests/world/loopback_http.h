// A small HTTP server on 127.0.0.1 for download tests: it answers each path with a scripted
// reply and runs on its own thread until destroyed. Header-only, so that every test group that
// downloads can use it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarvo::testing {

struct Reply {
    std::string head; // status line and headers, without the blank line
    std::string body;
    bool close_early = false; // drop the connection without an answer
    // With hold_at > 0: send that many bytes of the body, then wait until the client hangs up
    // (or hold_ms passes) before the rest.
    size_t hold_at = 0;
    int hold_ms = 0;
};

// Keeps a proxy of the environment out of the way to the loopback servers.
inline void BypassProxyForLoopback() {
    const char *old = std::getenv("no_proxy");
    const std::string list = old && *old ? std::string(old) + ",127.0.0.1" : "127.0.0.1";
    ::setenv("no_proxy", list.c_str(), 1);
}

class LoopbackHttp {
public:
    LoopbackHttp() {
        BypassProxyForLoopback();
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            ::listen(listener_, 8) != 0)
            throw std::runtime_error("loopback server cannot listen");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackHttp() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    LoopbackHttp(const LoopbackHttp &) = delete;
    LoopbackHttp &operator=(const LoopbackHttp &) = delete;

    void Serve(const std::string &path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::string Url(const std::string &path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }
    int Requests() const { return requests_; }
    // Held replies whose client hung up before the rest was sent.
    int HangUps() const { return hangups_; }
    // The request line and headers of the last request.
    std::string LastRequest() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }

    static Reply Ok(const std::string &body) {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()), body};
    }
    // No length: the body ends when the connection closes.
    static Reply Unsized(const std::string &body) {
        return {"HTTP/1.1 200 OK\r\nConnection: close", body};
    }
    static Reply Chunked(const std::string &body) {
        std::string chunks;
        for (size_t i = 0; i < body.size(); i += 1000) {
            const std::string part = body.substr(i, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx", part.size());
            chunks += std::string(size) + ";ext=1\r\n" + part + "\r\n";
        }
        chunks += "0\r\n\r\n";
        return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", chunks};
    }
    static Reply Status(const std::string &statusLine) {
        return {"HTTP/1.1 " + statusLine + "\r\nContent-Length: 9", "not found"};
    }
    static Reply NotFound() { return Status("404 Not Found"); }
    static Reply Redirect(const std::string &location, int code = 302) {
        const std::string body = "moved to " + location;
        return {"HTTP/1.1 " + std::to_string(code) + " Moved\r\nLocation: " + location +
                    "\r\nContent-Length: " + std::to_string(body.size()),
                body};
    }
    // Content-Length beyond what is sent.
    static Reply Truncated(const std::string &body) {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size() * 2), body};
    }
    static Reply Dropped() {
        Reply r;
        r.close_early = true;
        return r;
    }
    // Chunked without its last chunk.
    static Reply ChunkedCut(const std::string &body) {
        Reply r = Chunked(body);
        r.body.resize(r.body.size() - 5);
        return r;
    }
    // Half the body at once, the rest only after a long pause.
    static Reply Slow(const std::string &body, int holdMs = 5000) {
        Reply r = Ok(body);
        r.hold_at = body.size() / 2;
        r.hold_ms = holdMs;
        return r;
    }

private:
    static bool SendAll(int s, const std::string &out) {
        for (size_t sent = 0; sent < out.size();) {
            const ssize_t n = ::send(s, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Waits until the peer closes, the time passes or the server stops.
    void Hold(int s, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char c;
                if (::recv(s, &c, 1, MSG_PEEK) <= 0) {
                    ++hangups_;
                    return;
                }
            }
        }
    }

    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int s = ::accept(listener_, nullptr, nullptr);
            if (s < 0)
                continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const size_t a = request.find(' '), b = request.find(' ', a + 1);
            const std::string path = a == std::string::npos || b == std::string::npos
                                         ? ""
                                         : request.substr(a + 1, b - a - 1);
            Reply reply = NotFound();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                last_ = request;
                const auto it = replies_.find(path);
                if (it != replies_.end())
                    reply = it->second;
            }
            ++requests_;
            if (!reply.close_early) {
                const std::string out = reply.head + "\r\n\r\n" + reply.body;
                const size_t at = reply.head.size() + 4 + reply.hold_at;
                if (reply.hold_at > 0 && SendAll(s, out.substr(0, at))) {
                    Hold(s, reply.hold_ms);
                    SendAll(s, out.substr(at));
                } else if (reply.hold_at == 0) {
                    SendAll(s, out);
                }
            }
            ::close(s);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::string last_;
    std::atomic<int> requests_{0}, hangups_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tarvo::testing
