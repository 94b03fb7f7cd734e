/*
 * URLs are cut up by plain text search, put together again and passed to the download layer as one
 * blocking request. While that request waits it delivers input through the DoEvents hook, so a
 * window event can call HttpGet again; a flag turns that nested call away with an empty answer.
 */
#include "links/http_get.h"

#include "platform/download/text_request.h"
#include "startup/startup.h"
#include "world/weather_run.h"

namespace tarvo {

std::string HttpGetCaFile;

namespace {

bool Requesting = false; // in place of the one HttpSocket slot

// Where the host starts: after "//", or at the start.
size_t HostStart(const std::string &url) {
    const size_t slashes = url.find("//");
    return slashes == std::string::npos ? 0 : slashes + 2;
}

} // namespace

void SplitHostPath(const std::string &url, std::string &host, std::string &path) {
    const size_t start = HostStart(url);
    const size_t slash = url.find('/', start);
    host = url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    path = slash == std::string::npos ? "" : url.substr(slash);
}

std::string WithScheme(const std::string &url, const char *scheme) {
    return url.find("://") == std::string::npos ? scheme + url : url;
}

void SplitUrl(const std::string &url, std::string &host, std::string &folder, std::string &file) {
    std::string path;
    SplitHostPath(url, host, path);
    const size_t last = path.rfind('/');
    // "/maps/api/xml" has its last slash at 9, so 8 characters from 1 give "maps/api". For "/xml"
    // the slash is at 0 and there is no folder.
    folder = path.empty() || last == 0 ? "" : path.substr(1, last - 1);
    file = path.empty() ? "" : UrlFileName(path);
}

std::string HttpGet(const std::string &url, const std::string &endMarker) {
    if (Requesting)
        return "";
    std::string host, folder, file;
    SplitUrl(url, host, folder, file);
    if (host.empty() || file.empty())
        return "";
    const size_t slashes = url.find("//");
    // Keeps the colon, as in "https:"; the slashes are added back below.
    const std::string scheme = slashes == std::string::npos ? "http:" : url.substr(0, slashes);
    const std::string target =
        scheme + "//" + host + "/" + (folder.empty() ? file : folder + "/" + file);

    // The destructor clears the flag on every way out, an exception included; a flag left set
    // would block all later calls.
    struct InFlight {
        InFlight() { Requesting = true; }
        ~InFlight() { Requesting = false; }
    } inFlight;
    return RequestText(target, LinkRequestOptions(kHttpGetSeconds * 1000, kHttpGetSizeLimit,
                                                  endMarker));
}

TextRequestOptions LinkRequestOptions(int32_t timeLimitMs, int64_t sizeLimit,
                                      const std::string &endMarker) {
    TextRequestOptions options;
    options.TimeLimitMs = timeLimitMs;
    options.SizeLimit = sizeLimit;
    options.EndMarker = endMarker;
    options.CaFile = HttpGetCaFile;
    options.DoEvents = StartupHooks.DoEvents;
    return options;
}

} // namespace tarvo
