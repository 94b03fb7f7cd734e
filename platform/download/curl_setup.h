// The rules every request of the download layer keeps, in one place: the schemes, TLS always
// verified, and which redirects may be followed; and libcurl itself, opened at the first
// request instead of being linked (linked, it and its two dozen dependencies were mapped at every
// start of the program). Used only inside platform/download.
#pragma once

// The entries are called through pointers, which the type-checking macros of curl.h would hide.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include <string>

namespace tarvo {

#define TARVO_CURL_ENTRIES(X)                                                                      \
    X(curl_global_init)                                                                            \
    X(curl_easy_init)                                                                              \
    X(curl_easy_cleanup)                                                                           \
    X(curl_easy_setopt)                                                                            \
    X(curl_easy_getinfo)                                                                           \
    X(curl_easy_strerror)                                                                          \
    X(curl_free)                                                                                   \
    X(curl_multi_init)                                                                             \
    X(curl_multi_cleanup)                                                                          \
    X(curl_multi_add_handle)                                                                       \
    X(curl_multi_remove_handle)                                                                    \
    X(curl_multi_perform)                                                                          \
    X(curl_multi_poll)                                                                             \
    X(curl_multi_info_read)                                                                        \
    X(curl_slist_append)                                                                           \
    X(curl_slist_free_all)                                                                         \
    X(curl_url)                                                                                    \
    X(curl_url_set)                                                                                \
    X(curl_url_get)                                                                                \
    X(curl_url_cleanup)

struct CurlLibrary {
#define TARVO_CURL_POINTER(entry) decltype(&::entry) entry = nullptr;
    TARVO_CURL_ENTRIES(TARVO_CURL_POINTER)
#undef TARVO_CURL_POINTER
};

// libcurl, opened and started on the first call; nullptr when it cannot be loaded or started,
// with why in error. Safe from any thread.
const CurlLibrary *Curl(std::string *error = nullptr);
// The lower-case scheme of an absolute URL with a host; "" when curl's parser refuses it.
std::string SchemeOf(const std::string &url);
// http or https.
bool AllowedScheme(const std::string &url);
// A redirect target may be followed: http or https, and never back to plain http once a hop
// was https.
bool AllowedRedirect(const std::string &next, bool secureSoFar);
// The options of one hop: the URL, http and https only, no redirect followed by curl (each hop
// is checked here), no signals, peer and host name verified against caFile or the system's
// store. False when curl refuses one of them.
bool SetHopOptions(CURL *easy, const std::string &url, const std::string &caFile);

} // namespace tarvo
