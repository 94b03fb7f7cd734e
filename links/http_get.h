// The small GET client of the links: one request, its whole raw answer as text.
//
// HttpGet(url, endMarker): "" at once while another HttpGet runs (input is delivered while one
// waits, so a window event can ask again), when the URL has no host or no file part (ends in
// "/", or no "/" after the host), or when the request fails. Otherwise it fetches
// scheme://host/folder/file (http when the URL names no scheme; a port in the host is used)
// through the download layer's text request (platform/download/text_request.h): at most
// kHttpGetSeconds in all and kHttpGetSizeLimit bytes, TLS verified, ended early once endMarker
// has arrived. The answer holds the status line, the headers and the body (a chunked body
// decoded); callers search it.
#pragma once

#include "platform/download/text_request.h"

#include <cstdint>
#include <string>

namespace tarvo {

constexpr int32_t kHttpGetSeconds = 5;
constexpr int64_t kHttpGetSizeLimit = 1 << 20;

// The trust store HttpGet verifies servers with instead of the system's ("" the system's).
extern std::string HttpGetCaFile;

std::string HttpGet(const std::string &url, const std::string &endMarker);

// The text request of the links' web calls: the limits given, HttpGetCaFile as the trust store
// and input delivered while it waits.
TextRequestOptions LinkRequestOptions(int32_t timeLimitMs, int64_t sizeLimit,
                                      const std::string &endMarker);

// host: the text after "//" (from the start without one) up to the next "/"; folder: between
// that "/" and the last "/"; file: after the last "/" (query included). For
// "http://h/maps/api/geocode/xml?address=x": "h", "maps/api/geocode", "xml?address=x".
void SplitUrl(const std::string &url, std::string &host, std::string &folder, std::string &file);
// host as above; path: from the "/" after the host to the end ("" without one).
void SplitHostPath(const std::string &url, std::string &host, std::string &path);
// The URL as it is when it names a scheme ("://"), else scheme + url ("https://").
std::string WithScheme(const std::string &url, const char *scheme);

} // namespace tarvo
