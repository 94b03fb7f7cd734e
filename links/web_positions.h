// The web position sources of the tracking ends: the APRS position service (the last known
// position of a station name) and a tracking server's CSV log of fixes, of which the last line
// counts. Each query is one GET of at most kWebPositionSeconds and kWebPositionSizeLimit bytes
// (TLS verified, with HttpGetCaFile as the trust store when set) and writes what it read into
// the end: radians, metres and J2000 seconds. Neither logs anything; the poll reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct TrackingEnd;

constexpr int32_t kWebPositionSeconds = 10;
constexpr int64_t kWebPositionSizeLimit = 1 << 20;

// RFC 3986: every byte but the unreserved letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

// AprsHost (https:// when it names no scheme) + "/api/get?name=" + user + "&what=loc&apikey="
// + key + "&format=xml", user and key percent-encoded.
std::string AprsQueryUrl(const std::string &user, const std::string &key);
// The row's IP, or TrackingServer when that is empty or "localhost"; http:// when it names no
// scheme. "" when neither names a host and a path.
std::string TrackingServerUrl(const std::string &ip);

// Reads "lat", "lng", "altitude" and "lasttime" of an APRS answer in this order, storing each as
// it is read and stopping at the first that is missing or empty. True when all four were read.
bool ReadAprsAnswer(std::string_view answer, TrackingEnd &end);
// The last fix of a fix log body ("day-month-year hh:mm:ss field,lat,lon,alt", trailing empty
// lines skipped): True when the date and time read and give a time after the J2000 epoch.
bool ReadFixLog(std::string_view body, TrackingEnd &end);

// The queries for the end's port row (User and Pass, or IP). False at once while the same
// kind of query is still running (input is delivered while one waits).
bool QueryAprs(TrackingEnd &end);
bool QueryTrackingServer(TrackingEnd &end);

} // namespace tarvo
