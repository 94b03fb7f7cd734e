// A catalogue's reading that needs its file alone, done on a thread of its own while the
// start-up goes on, and taken by the catalogue's loader when its turn comes. The result is kept
// with the path it was read from: a loader of another path, or one with nothing read ahead,
// reads as it always does.
#pragma once

#include <exception>
#include <future>
#include <optional>
#include <string>
#include <system_error>

namespace tarvo {

template <class Result> class ReadAhead {
public:
    // work(path) on a thread; what an earlier start left untaken is dropped (once done).
    template <class Work> void Start(const std::string &path, Work work) {
        Drop();
        try {
            pending_ = std::async(std::launch::async, [path, work] { return work(path); });
            path_ = path;
        } catch (const std::system_error &) {
            // No thread to spare: the loader reads at its turn.
        }
    }
    // What was read ahead from path (waiting for it to be done); nothing when it was not, or
    // failed. Nothing is held afterwards.
    std::optional<Result> Take(const std::string &path) {
        if (!pending_.valid())
            return std::nullopt;
        std::future<Result> pending = std::move(pending_);
        if (path != path_)
            return std::nullopt;
        try {
            return pending.get();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    void Drop() {
        if (pending_.valid())
            pending_.wait();
        pending_ = {};
    }

private:
    std::string path_;
    std::future<Result> pending_;
};

} // namespace tarvo
