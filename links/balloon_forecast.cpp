/*
 * Fetches a balloon trajectory for the mission's launch place and time, stores it as a KML file
 * named after the preset and loads it as the current track. DownloadBalloonTrajectory runs the
 * whole sequence; the functions before it choose the analysis time, build the request and cut the
 * document out of the answer. The status note shows progress and also serves as the stop control,
 * so it has to be shown before the request starts.
 */
#include "links/balloon_forecast.h"

#include "common/busy_flag.h"
#include "common/calendar.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "links/http_get.h"
#include "links/path_commands.h"
#include "links/tracking_ends.h"
#include "platform/download/text_request.h"
#include "startup/link_settings.h"
#include "startup/presets.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <cmath>

namespace tarvo {

int32_t BalloonForecastLimitMs = kBalloonForecastSeconds * 1000;

namespace {

constexpr double kPeriod = 21600; // the analyses' 6 hours

bool Downloading = false;

std::string HostOf(const std::string &url) {
    std::string host, path;
    SplitHostPath(url, host, path);
    return host;
}

} // namespace

// A setup time still ahead today is taken as yesterday's. The result is the period before the one
// holding that time, so it lies at least 6 and less than 12 hours back. With today at 43200 and
// 14:00 (50400 s), t is 93600 if that has passed; 93600 / 21600 rounds down to 4, less one is 3,
// giving 64800.
double BalloonAnalysisTime(double todayJ2000, double nowJ2000, const std::string &setupTime) {
    int32_t flag = 0;
    double t = todayJ2000 + ParseTimeOfDay(setupTime, false, flag);
    if (t > nowJ2000)
        t -= 86400;
    return (std::floor(t / kPeriod) - 1) * kPeriod;
}

std::string BalloonRequestPath(double analysisJ2000, const std::string &lat,
                               const std::string &lon, const std::string &alt) {
    double top = ParseLength(alt);
    // Written as a negation so that a NaN falls back to 32000 as well as zero and negative
    // heights.
    if (!(top > 0))
        top = 32000;
    return "/cgi-bin/balloon_traj/?TIME=" + FormatDateCompact(analysisJ2000, 1) +
           "&FCST=Analysis&LAT=" + NumberText(ParseAngle(lat, true)) +
           "&LON=" + NumberText(ParseAngle(lon, true)) + "&TOP=" + NumberText(top) +
           "&OUTPUT=kml";
}

// Keeps the text from the XML declaration to the end of the line holding the closing tag, dropping
// what surrounds it. If either mark is missing the result is empty, which the caller takes as a
// failed download.
std::string BalloonKmlDocument(std::string_view answer) {
    const size_t start = answer.find("<?xml");
    if (start == std::string_view::npos)
        return "";
    const size_t close = answer.find("</kml>", start);
    if (close == std::string_view::npos)
        return "";
    const size_t lf = answer.find('\n', close);
    const std::string_view doc =
        answer.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf + 1 - start);
    std::string out;
    out.reserve(doc.size() + doc.size() / 16);
    for (size_t i = 0; i < doc.size(); ++i) {
        // Each line end comes out as CR LF: "a\nb\r\n" becomes "a\r\nb\r\n". A CR without a LF
        // after it is copied unchanged.
        if (doc[i] == '\r' && i + 1 < doc.size() && doc[i + 1] == '\n')
            continue; // the LF that follows writes the pair
        if (doc[i] == '\n')
            out += '\r';
        out += doc[i];
    }
    return out;
}

bool DownloadBalloonTrajectory() {
    if (Note().Active || Downloading)
        return false;
    BusyFlag busy(Downloading);
    std::string server = WithScheme(BalloonServer, "https://");
    // The request path begins with a slash, so trailing ones are removed to avoid a double slash
    // in the address.
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    const std::string host = HostOf(server);
    ShowStatus("Connecting to server: " + host + " \u2026", 0, 0);

    const LaunchFields &f = MissionFields;
    const double analysis = BalloonAnalysisTime(TodayJ2000(), NowJ2000(false), f.Text("Time"));
    const std::string url =
        server + BalloonRequestPath(analysis, f.Text("Lat"), f.Text("Lon"), f.Text("Alt"));

    ShowStatus("Downloading trajectory, please wait \u2026", 0, -1);
    TextRequestEnd how = TextRequestEnd::Failed;
    TextRequestOptions o =
        LinkRequestOptions(BalloonForecastLimitMs, kBalloonForecastSizeLimit, "");
    // The stop action exists only where the note could show it (not over the intro).
    const bool stoppable = Note().Active;
    // A note that was showing and is no longer active means the user stopped the download.
    o.Cancelled = [stoppable] { return stoppable && !Note().Active; };
    o.End = &how;
    const std::string answer = RequestText(url, o);

    std::string message = "Connection error";
    bool done = false;
    if (how == TextRequestEnd::Cancelled) {
        message = "Download aborted";
    } else if (how == TextRequestEnd::OverLimit) {
        message = "Error downloading file";
    } else if (how == TextRequestEnd::Complete) {
        // Stays the message unless a later step replaces it, so a failed check, write or load
        // needs no branch of its own.
        message = "Error downloading file";
        const std::string kml = BalloonKmlDocument(answer);
        const std::string preset = f.Text("Preset");
        const std::string path = PresetsFolder + preset + ".kml";
        // The raw answer is searched first, so a busy reply is named as such even without a KML
        // document. In the next condition the name check comes before the file steps, so a refused
        // name touches no file.
        if (answer.find("the server is too busy") != std::string::npos) {
            message = "Server is too busy";
        } else if (!kml.empty() && IsSafePresetName(preset) && MoveAsideWithStamp(path) &&
                   WriteAllBytes(path, kml + "\r\n")) {
            std::string loaded = path;
            // A stored file that is no readable track leaves the old one: nothing moves.
            const bool read = LoadPath(loaded, false);
            if (read && TrackCount > 0 && !LoadedTrack.empty()) {
                size_t index = static_cast<size_t>(TrackLast);
                if (BalloonTrajectory) {
                    TrackIndex = 1;
                    index = 0;
                }
                // The index is limited to the last point: with TrackLast 120 and 100 points, point
                // 99 is used. A negative TrackLast becomes a huge size_t and also ends at the last
                // point. The emptiness test above keeps the subtraction from wrapping.
                const TrackPoint p = LoadedTrack.at(std::min(index, LoadedTrack.size() - 1));
                double lat = p.Latitude, lon = p.Longitude, alt = p.Altitude;
                SetSetupPosition(lat, lon, alt, false, true, "0.000000");
                ReplayAltitude = p.Altitude;
            }
            if (read) {
                message = "Download completed";
                done = true;
            }
        }
    }
    ShowStatus(message, 2000);
    return done;
}

} // namespace tarvo
