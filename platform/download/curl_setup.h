// The rules every request of the download layer keeps, in one place: the schemes, TLS always
// verified, and which redirects may be followed. Used only inside platform/download.
#pragma once

#include <string>

typedef void CURL;

namespace tarvo {

// Starts libcurl once per process.
void InitCurl();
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
