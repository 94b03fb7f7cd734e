// Waits on what a test is not told of by an event loop: a result another thread makes, a child
// that quits, bytes that cross a pipe or a socket. The bounds are for what never happens; a
// loaded machine may take seconds for what is usually at once.
#pragma once

#include <poll.h>

#include <chrono>
#include <thread>

namespace tarvo::test {

// Polls cond until it holds; false when it still does not after bound.
template <class Cond>
bool PollUntil(Cond cond, std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= end)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until the descriptor reports one of events (errors and hang-ups always count); false
// when nothing came within ms.
inline bool WaitFd(int fd, short events, int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left > 0 ? int(left) : 0);
        if (n > 0)
            return true;
        if (n == 0 || left <= 0)
            return false;
        // EINTR: again with what is left
    }
}

} // namespace tarvo::test
