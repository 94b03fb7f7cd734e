/*
 * Turns two kinds of web answer into a tracking end's fix: an XML reply with four tags, and a
 * comma-separated log of which the last line counts. Each query builds its URL from the port row
 * the end names, waits for one GET and hands the text to its parser. The parsers write into the
 * caller's end as they go, so after false it can hold a mix of old and new values. One busy flag
 * per kind refuses a second query of that kind while the first still waits.
 */
#include "links/web_positions.h"

#include "common/busy_flag.h"
#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/quantity_parse.h"
#include "links/http_get.h"
#include "links/tracking_ends.h"
#include "platform/download/text_request.h"
#include "startup/link_settings.h"
#include "startup/startup.h"

#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kJ2000Unix = 9.46728e8; // 2000-01-01 12:00 UTC in seconds since 1970

bool AprsBusy = false, ServerBusy = false;

std::string Get(const std::string &url, const std::string &endMarker) {
    return RequestText(
        url, LinkRequestOptions(kWebPositionSeconds * 1000, kWebPositionSizeLimit, endMarker));
}

std::string_view Trimmed(std::string_view line) {
    // Takes off at most one control character, which is the CR of a line ending in CR LF. The cast
    // matters where char is signed: bytes from 0x80 up would be negative there and count as
    // control characters.
    if (!line.empty() && static_cast<unsigned char>(line.back()) < ' ')
        line.remove_suffix(1);
    return line;
}

// The next blank-separated word from pos (leading blanks skipped); pos moves past it.
std::string_view NextWord(std::string_view text, size_t &pos) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) {
        pos = text.size();
        return {};
    }
    const size_t end = std::min(text.find(' ', start), text.size());
    pos = end;
    return text.substr(start, end - start);
}

} // namespace

std::string PercentEncode(std::string_view text) {
    static const char *const hex = "0123456789ABCDEF";
    std::string out;
    // The byte is unsigned so that both hex digits index within 0 to 15: 0xC3 gives hex[12] and
    // hex[3], so "%C3".
    for (const unsigned char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string AprsQueryUrl(const std::string &user, const std::string &key) {
    std::string host = WithScheme(AprsHost, "https://");
    // The path appended below starts with its own slash, so a host set with trailing ones would
    // otherwise yield a double slash.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/api/get?name=" + PercentEncode(user) +
           "&what=loc&apikey=" + PercentEncode(key) + "&format=xml";
}

std::string TrackingServerUrl(const std::string &ip) {
    const std::string url = ip.empty() || ip == "localhost" ? TrackingServer : ip;
    std::string host, path;
    SplitHostPath(url, host, path);
    if (host.empty() || path.empty())
        return "";
    return WithScheme(url, "http://");
}

bool ReadAprsAnswer(std::string_view answer, TrackingEnd &end) {
    // Targets and tags are paired by index, and the index also picks the conversion: 0 and 1 go
    // from degrees to radians, 2 stays as it is, 3 moves from the 1970 epoch to J2000. A lasttime
    // of 946728060 is stored as 60.
    double *const targets[] = {&end.Latitude, &end.Longitude, &end.Altitude, &end.FixTime};
    const char *const tags[] = {"lat", "lng", "altitude", "lasttime"};
    for (int i = 0; i < 4; ++i) {
        const std::string text = XmlValue(answer, tags[i]);
        if (text.empty())
            return false;
        double value = 0;
        try {
            value = LeadingNumber(text);
        } catch (const OverflowError &) {
            return false; // a number beyond a double: no position to trust
        }
        *targets[i] = i < 2 ? value * kDegree : i == 3 ? value - kJ2000Unix : value;
    }
    return true;
}

namespace {

bool ReadFixLine(std::string_view body, TrackingEnd &end) {
    // The last line that is not empty, looking back over at most three empty ones.
    std::vector<std::string_view> lines;
    // The bound is <= so that an empty body, or one ending in LF, still adds a last empty line.
    // The list therefore has at least one entry and size() - 1 below cannot wrap.
    for (size_t start = 0; start <= body.size();) {
        const size_t lf = body.find('\n', start);
        lines.push_back(Trimmed(body.substr(
            start, lf == std::string_view::npos ? std::string_view::npos : lf - start)));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    size_t last = lines.size() - 1;
    for (int steps = 0; steps < 3 && last > 0 && lines[last].empty(); ++steps)
        --last;
    const std::string_view line = lines[last];
    if (line.find(',') == std::string_view::npos)
        return false;

    size_t pos = 0;
    const std::string_view date = NextWord(line, pos);
    const std::string_view time = NextWord(line, pos);
    int32_t flag = 0;
    const double day = ParseDate(date, false, 1, flag);
    const double seconds = ParseTimeOfDay(time, false, flag);
    // A date or time outside its range was clamped: no fix to trust.
    const bool readable = flag == 0 && !date.empty() && !time.empty();
    // 0 marks an unreadable time and makes the final test fail, though the position below is still
    // parsed and stored.
    end.FixTime = readable ? day + seconds : 0;

    // The search starts behind the time, so whatever stands before the first comma is skipped: in
    // "... 10:00:00 7,48.5,11.2,300" the fields are 48.5, 11.2 and 300.
    const size_t comma = line.find(',', pos);
    std::vector<std::string> fields;
    for (size_t start = comma == std::string_view::npos ? line.size() : comma + 1;
         start < line.size();) {
        const size_t next = std::min(line.find(',', start), line.size());
        fields.emplace_back(line.substr(start, next - start));
        start = next + 1;
    }
    // A short line is padded with empty fields so that the three reads below stay in range;
    // surplus fields are ignored.
    fields.resize(std::max<size_t>(fields.size(), 3));
    end.Latitude = LeadingNumber(fields[0]) * kDegree;
    end.Longitude = LeadingNumber(fields[1]) * kDegree;
    end.Altitude = LeadingNumber(fields[2]);
    return end.FixTime > 0;
}

} // namespace

bool ReadFixLog(std::string_view body, TrackingEnd &end) {
    try {
        return ReadFixLine(body, end);
    } catch (const OverflowError &) {
        return false; // a field beyond a double refuses the fix like an unreadable one
    }
}

bool QueryAprs(TrackingEnd &end) {
    if (AprsBusy)
        return false;
    BusyFlag busy(AprsBusy);
    const LinkRow &row = LinkRows.at(static_cast<size_t>(end.Row));
    const std::string answer = Get(AprsQueryUrl(row.User, row.Pass), "</xml>");
    return !answer.empty() && ReadAprsAnswer(answer, end);
}

bool QueryTrackingServer(TrackingEnd &end) {
    if (ServerBusy)
        return false;
    BusyFlag busy(ServerBusy);
    const std::string url = TrackingServerUrl(LinkRows.at(static_cast<size_t>(end.Row)).IP);
    if (url.empty())
        return false;
    const std::string answer = Get(url, "");
    // This answer still carries its HTTP head. The log starts after the first blank line, four
    // bytes past the match, and an answer without one, such as an empty string, is refused.
    const size_t head = answer.find("\r\n\r\n");
    if (head == std::string::npos)
        return false;
    return ReadFixLog(std::string_view(answer).substr(head + 4), end);
}

} // namespace tarvo
