/*
 * Fetches one URL as text by driving libcurl's multi interface in a loop on the calling thread.
 * Two callbacks collect header lines and body pieces in one Answer; after each transfer step the
 * loop lets input in, then checks for the end, a cancel, the marker and the deadline, in that
 * order. A redirect starts a further hop with a new easy handle and an emptied Answer, while the
 * multi handle, the deadline and the https rule carry over.
 */
#include "platform/download/text_request.h"

#include "common/errors.h"
#include "platform/download/curl_setup.h"
#include "platform/download/download.h"

#include <time.h>

#include <algorithm>

namespace tarvo {

namespace {

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// One hop's answer as it arrives.
struct Answer {
    int64_t limit = 0;
    std::string head, body;
    bool overLimit = false;
    bool redirect = false; // the current response is a 3xx: its body is not kept

    // Asked before the append, so the buffers never pass the limit. With a limit of 100 and 90
    // bytes held, 10 more fit and 11 set overLimit.
    bool Fits(size_t n) {
        overLimit = static_cast<int64_t>(head.size() + body.size() + n) > limit;
        return !overLimit;
    }
    std::string Text() const { return head + body; }

    EndMarkerSearch search;
};

// libcurl passes one header line per call, the blank line at the end included. A return other than
// n makes it abort the transfer.
size_t OnHeader(char *data, size_t size, size_t count, void *self) {
    auto &a = *static_cast<Answer *>(self);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") { // a new response (after a 100 or a proxy's CONNECT)
        a.head.clear();
        a.body.clear();
        a.search.Reset();
        const size_t blank = line.find(' ');
        a.redirect = blank != std::string_view::npos && line.substr(blank + 1, 1) == "3";
    }
    if (!a.Fits(n))
        return 0;
    a.head.append(line);
    return n;
}

// A redirect's body is reported as taken, so the transfer runs on without counting it against the
// limit.
size_t OnBody(char *data, size_t size, size_t count, void *self) {
    auto &a = *static_cast<Answer *>(self);
    const size_t n = size * count;
    if (a.redirect)
        return n;
    if (!a.Fits(n))
        return 0;
    a.body.append(data, n);
    return n;
}

struct Hop {
    CURLM *multi = Curl()->curl_multi_init();
    CURL *easy = nullptr;
    ~Hop() {
        Drop();
        if (multi)
            Curl()->curl_multi_cleanup(multi);
    }
    void Drop() {
        if (easy) {
            Curl()->curl_multi_remove_handle(multi, easy);
            Curl()->curl_easy_cleanup(easy);
            easy = nullptr;
        }
    }
};

} // namespace

bool EndMarkerSearch::Found(const std::string &head, const std::string &body) {
    if (marker_.empty())
        return false;
    // A marker cut by the old end has at most its length minus one there. For a marker of 3 and 10
    // characters searched, the search resumes at 8.
    const size_t back = marker_.size() - 1;
    const auto findNew = [&](const std::string &part, size_t &searched) {
        const size_t from = searched > back ? searched - back : 0;
        searched = part.size();
        return part.find(marker_, from) != std::string::npos;
    };
    if (findNew(head, headSearched_) || findNew(body, bodySearched_))
        return true;
    // The marker may run from the end of the head into the body.
    const std::string seam = head.substr(head.size() - std::min(head.size(), back)) +
                             body.substr(0, std::min(body.size(), back));
    // Both halves are shorter than the marker, so a match here must cross the seam.
    return seam.find(marker_) != std::string::npos;
}

std::string RequestText(const std::string &url, const TextRequestOptions &o) {
    TextRequestEnd ignored;
    TextRequestEnd &how = o.End ? *o.End : ignored;
    // Set first, so that the early returns below report a failure.
    how = TextRequestEnd::Failed;
    if (!Curl() || !AllowedScheme(url))
        return "";
    const int64_t end = NowMs() + std::max(o.TimeLimitMs, 0);
    Hop hop;
    Answer answer;
    std::string next = url;
    bool secure = false;
    for (int redirects = 0; hop.multi; ++redirects) {
        hop.Drop();
        hop.easy = Curl()->curl_easy_init();
        if (!hop.easy)
            return "";
        CURL *e = hop.easy;
        secure = secure || SchemeOf(next) == "https";
        answer = Answer();
        answer.limit = o.SizeLimit;
        answer.search = EndMarkerSearch(o.EndMarker);
        bool ok = SetHopOptions(e, next, o.CaFile);
        const auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        set(Curl()->curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader));
        set(Curl()->curl_easy_setopt(e, CURLOPT_HEADERDATA, &answer));
        set(Curl()->curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
        set(Curl()->curl_easy_setopt(e, CURLOPT_WRITEDATA, &answer));
        set(Curl()->curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                                     static_cast<long>(std::max<int64_t>(end - NowMs(), 1))));
        if (!ok || Curl()->curl_multi_add_handle(hop.multi, e) != CURLM_OK)
            return "";

        int result = -1;
        while (result < 0) {
            // Waits 20 ms at most, so that input and a cancel are served while the server is
            // silent.
            Curl()->curl_multi_poll(hop.multi, nullptr, 0,
                                    static_cast<int>(std::clamp<int64_t>(end - NowMs(), 0, 20)),
                                    nullptr);
            const size_t before = answer.head.size() + answer.body.size();
            int running = 0;
            Curl()->curl_multi_perform(hop.multi, &running);
            int left = 0;
            while (CURLMsg *msg = Curl()->curl_multi_info_read(hop.multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == e)
                    result = msg->data.result;
            if (o.DoEvents)
                SkipOnError([&] { o.DoEvents(); });
            // A finished transfer wins over a cancel or time-out in the same round.
            if (result >= 0)
                break;
            if (o.Cancelled && o.Cancelled()) {
                how = TextRequestEnd::Cancelled;
                return "";
            }
            const bool quiet = answer.head.size() + answer.body.size() == before;
            if (quiet && !answer.redirect && !o.EndMarker.empty() &&
                answer.search.Found(answer.head, answer.body)) {
                how = TextRequestEnd::EndMarker;
                return answer.Text();
            }
            if (NowMs() >= end) {
                how = TextRequestEnd::TimedOut;
                return answer.redirect ? "" : answer.Text();
            }
        }
        // libcurl reports the callbacks' refusal as a plain write error; the flag tells the size
        // limit apart.
        if (answer.overLimit)
            how = TextRequestEnd::OverLimit;
        if (result != CURLE_OK || answer.overLimit)
            return "";
        // Any status but a 3xx counts as complete, a 404 page included.
        if (!answer.redirect) {
            how = TextRequestEnd::Complete;
            return answer.Text();
        }
        char *location = nullptr;
        // A 3xx that names no location, such as a 304, ends as a failure. The count starts at 0,
        // so with a maximum of 5 the sixth redirect is refused.
        if (Curl()->curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
            !location || redirects >= Download::kMaxRedirects || !AllowedRedirect(location, secure))
            return "";
        // Copied because the string belongs to the easy handle, which Drop frees at the start of
        // the next hop.
        next = location;
    }
    return "";
}

} // namespace tarvo
