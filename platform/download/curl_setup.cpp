/*
 * Finds libcurl at run time, decides which addresses may be requested and puts the shared options
 * on a transfer. Calls to curl go through the table that Curl returns, so a failed load shows up
 * as an empty scheme or a false result. Both address checks rest on SchemeOf, so first addresses
 * and redirect targets are judged by the same parser.
 */
#include "platform/download/curl_setup.h"

#include "common/library_binder.h"

#include <cctype>

namespace tarvo {

namespace {

SystemEntries<CurlLibrary> OpenCurl() {
    SystemEntries<CurlLibrary> o;
    // The major version of the library's file name has stayed 4 since the present interface.
    const std::string what = "the download library libcurl.so.4";
    void *handle = OpenSystemLibrary("libcurl.so.4", what, o.error);
    if (!handle)
        return o;
#define TARVO_CURL_FIND(entry) FindSystemEntry(handle, #entry, o.entries.entry, what, o.error);
    // Each name in the list fills the member of the same name, so a new entry is added to the list
    // alone.
    TARVO_CURL_ENTRIES(TARVO_CURL_FIND)
#undef TARVO_CURL_FIND
    if (o.error.empty() && o.entries.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        o.error = "the download library could not start";
    return o;
}

} // namespace

const CurlLibrary *Curl(std::string *error) {
    // Runs once even when threads meet here; a failed load is kept as well and not tried again.
    static const SystemEntries<CurlLibrary> opened = OpenCurl();
    return opened.Usable(error);
}

std::string SchemeOf(const std::string &url) {
    const CurlLibrary *curl = Curl();
    if (!curl)
        return "";
    CURLU *u = curl->curl_url();
    char *scheme = nullptr, *host = nullptr;
    std::string result;
    // An address without a scheme or a host leaves result empty, so the two checks below refuse
    // it.
    if (u && curl->curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl->curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl->curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host)
        result = scheme;
    curl->curl_free(scheme);
    curl->curl_free(host);
    curl->curl_url_cleanup(u);
    for (char &c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool AllowedScheme(const std::string &url) {
    const std::string scheme = SchemeOf(url);
    return scheme == "http" || scheme == "https";
}

bool AllowedRedirect(const std::string &next, bool secureSoFar) {
    const std::string scheme = SchemeOf(next);
    // Once secureSoFar is true an http target is refused, even if it would lead back to https.
    return scheme == "https" || (scheme == "http" && !secureSoFar);
}

bool SetHopOptions(CURL *e, const std::string &url, const std::string &caFile) {
    const CurlLibrary *curl = Curl();
    bool ok = curl != nullptr;
    // One refused option makes ok false for good; later successes do not restore it.
    const auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    if (!ok)
        return false;
    set(curl->curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl->curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl->curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl->curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl->curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!caFile.empty())
        set(curl->curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str()));
    set(curl->curl_easy_setopt(e, CURLOPT_USERAGENT, "Tarvo"));
    return ok;
}

} // namespace tarvo
