#include "platform/download/curl_setup.h"

#include <curl/curl.h>

#include <cctype>

namespace tarvo {

void InitCurl() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

std::string SchemeOf(const std::string &url) {
    CURLU *u = curl_url();
    char *scheme = nullptr, *host = nullptr;
    std::string result;
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host)
        result = scheme;
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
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
    return scheme == "https" || (scheme == "http" && !secureSoFar);
}

bool SetHopOptions(CURL *e, const std::string &url, const std::string &caFile) {
    bool ok = true;
    const auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!caFile.empty())
        set(curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str()));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "Tarvo"));
    return ok;
}

} // namespace tarvo
