// The balloon trajectory forecast: the web service BalloonServer (link settings) forecasts a
// free balloon launched at the Setup window's site at the 6-hourly weather analysis before the
// launch time of day, rising to the Setup altitude; its KML answer becomes the preset's KML file
// and the loaded track, and the launch site moves onto the track.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

constexpr int32_t kBalloonForecastSeconds = 60;
constexpr int64_t kBalloonForecastSizeLimit = 8 << 20;
// The whole download's limit in ms (kBalloonForecastSeconds; tests shorten it).
extern int32_t BalloonForecastLimitMs;

// The analysis time (J2000 s, at 00, 06, 12 or 18 UTC): the setup time of day on the given day
// (yesterday when that lies after now), then the start of the 6-hour period before the one
// that holds it.
double BalloonAnalysisTime(double todayJ2000, double nowJ2000, const std::string &setupTime);
// "/cgi-bin/balloon_traj/?TIME=YYYYMMDDHH&FCST=Analysis&LAT=…&LON=…&TOP=…&OUTPUT=kml" for the
// Setup texts; TOP=32000 when the altitude reads 0 or less.
std::string BalloonRequestPath(double analysisJ2000, const std::string &lat,
                               const std::string &lon, const std::string &alt);
// From the first "<?xml" to the LF after the first "</kml>" that follows it, every line end made
// CR LF; "" when either is missing.
std::string BalloonKmlDocument(std::string_view answer);

// The main window's "Download balloon trajectory". Refused (false, nothing shown) while another
// long operation holds the status note or a download runs. The result is shown on the status
// note for 2000 ms; true when a trajectory was stored and loaded.
bool DownloadBalloonTrajectory();

} // namespace tarvo
