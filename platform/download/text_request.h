// A small request held in memory: one GET of an http or https URL whose whole answer (status
// line, headers, blank line and body) comes back as one text, for callers that search the raw
// answer. Same rules as the file downloads (curl_setup.h): http and https only, TLS always
// verified, redirects followed up to Download::kMaxRedirects and never back to plain http; a
// redirect's own answer is not part of the text. A chunked body comes back decoded.
//
// The request runs on the calling thread and returns when:
// - the answer is complete: the text;
// - the end marker (when given) is in the text and nothing more was waiting to be read at that
//   moment, so that the whole of a burst is taken first: the text so far;
// - the time limit has passed: the text so far ("" when nothing came);
// - it failed (no connection, TLS refused, a cut-off answer, a redirect that may not be
//   followed) or the text would grow beyond the size limit: "", nothing kept beyond the limit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace tarvo {

// How a request ended, for callers that tell the cases apart.
enum class TextRequestEnd { Complete, EndMarker, TimedOut, OverLimit, Cancelled, Failed };

struct TextRequestOptions {
    int32_t TimeLimitMs = 5000;      // the whole request, connection included
    int64_t SizeLimit = 1 << 20;     // bytes of the whole text
    std::string EndMarker;           // "" waits for the end of the answer
    std::string CaFile;              // the trust store instead of the system's (tests)
    std::function<void()> DoEvents;  // lets the window system deliver input while it waits
    std::function<bool()> Cancelled; // asked after each wait; true gives up at once ("")
    TextRequestEnd *End = nullptr;   // where the request tells how it ended
};

// Finds the end marker in an answer whose head and body grow at their ends: each search reads
// only what came since the last one (and the marker's length before it), so that a long answer
// arriving in many pieces is not read again at every wait.
class EndMarkerSearch {
public:
    explicit EndMarkerSearch(std::string marker = {}) : marker_(std::move(marker)) {}
    // Whether the marker is in head + body; false for an empty marker.
    bool Found(const std::string &head, const std::string &body);
    // The head and body start again (a new response).
    void Reset() { headSearched_ = bodySearched_ = 0; }

private:
    std::string marker_;
    size_t headSearched_ = 0, bodySearched_ = 0;
};

std::string RequestText(const std::string &url, const TextRequestOptions &options);

} // namespace tarvo
