/*
 * Turns the loaded track into CSV text with one row per point and a name where a placemark lies
 * exactly on it. WriteTrajectoryCsv first makes sure there is a point, which Rows relies on, and
 * passes the text to Append only when all of it has been built. One bit of LogToFile switches the
 * separator and the decimal sign together.
 */
#include "links/trajectory_csv.h"

#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/number_format.h"
#include "common/text_builder.h"
#include "state/settings.h"
#include "state/tracks.h"

#include <cmath>
#include <exception>
#include <map>
#include <tuple>

namespace tarvo {

namespace {

constexpr double kDegree = 0.0174532925199433;
constexpr int32_t kSemicolonBit = 0x4000000;

// The names must match the order in Rows: the row number, 15 values with date and time set among
// them, and the name make 19 columns. No name may contain a comma of its own, since each comma
// becomes the separator.
const char *const kHeader =
    "#, ElapsedTime[s], Julian2000Seconds[s], DateUTC[YYYY-MM-DD], TimeUTC[HH:MM:SS], "
    "Latitude[deg], Longitude[deg], Altitude[m], HorizontalSpeed[m/s], VerticalSpeed[m/s], "
    "Density[kg/m³], Pressure[Pa], Temperature[K], RelativeHumidity[%], CloudWater[kg/kg], "
    "WindSpeedX[m/s), WindSpeedY[m/s), WindSpeedZ[m/s), Name";

// A point as the placemarks are matched to it: time, latitude, longitude, altitude, exactly.
using PointKey = std::tuple<double, double, double, double>;

PointKey KeyOf(double time, double latitude, double longitude, double altitude) {
    return {time, latitude, longitude, altitude};
}

// Decimal commas go only with the semicolon separator, where 12.5 is written 12,5; between commas
// they would split the number in two.
std::string Number(double x, bool comma) {
    std::string s = NumberText(x);
    if (comma)
        for (char &c : s)
            if (c == '.')
                c = ',';
    return s;
}

std::string Rows() {
    const bool semicolon = (LogToFile & kSemicolonBit) != 0;
    const char separator = semicolon ? ';' : ',';
    // Each placemark names the first row that equals it, wherever it stands in the list.
    std::multimap<PointKey, size_t> names;
    const size_t placemarks = std::min(Placemarks.size(), static_cast<size_t>(PlacemarkCount));
    for (size_t k = 0; k < placemarks; ++k) {
        const Placemark &m = Placemarks[k];
        // One NaN or infinity makes the sum non-finite. Such a key is kept out because NaN has no
        // place in the map's ordering.
        if (!std::isfinite(m.Time + m.Latitude + m.Longitude + m.Altitude))
            continue;
        names.emplace(KeyOf(m.Time, m.Latitude, m.Longitude, m.Altitude), k);
    }
    std::string header = kHeader;
    if (semicolon)
        for (char &c : header)
            if (c == ',')
                c = ';';
    std::string text = header + "\r\n";
    const double t0 = LoadedTrack.front().Time;
    const size_t count = std::min(LoadedTrack.size(), static_cast<size_t>(TrackCount));
    for (size_t j = 0; j < count; ++j) {
        const TrackPoint &p = LoadedTrack[j];
        const double values[] = {p.Time - t0,
                                 p.Time,
                                 p.Latitude / kDegree,
                                 p.Longitude / kDegree,
                                 p.Altitude,
                                 p.HorizontalSpeed,
                                 p.VerticalSpeed,
                                 p.Density,
                                 p.Pressure,
                                 p.Temperature,
                                 p.RelativeHumidity,
                                 p.CloudWater,
                                 p.WindSpeedX,
                                 p.WindSpeedY,
                                 p.WindSpeedZ};
        std::string row = std::to_string(j);
        for (size_t k = 0; k < std::size(values); ++k) {
            row += separator;
            // Date and time go in before the latitude, the value with index 2.
            if (k == 2)
                row += FormatDateISO(p.Time) + separator + FormatTimeOfDay(p.Time, false) +
                       separator;
            row += Number(values[k], semicolon);
        }
        const PointKey key = KeyOf(p.Time, p.Latitude, p.Longitude, p.Altitude);
        const auto named = names.lower_bound(key);
        if (named != names.end() && named->first == key) {
            row += separator + CsvField(Placemarks[named->second].Name, separator);
            // A used placemark is removed, so each names one row at most. Equal keys keep their
            // order in the map: placemarks A and B on the same point name the first equal row A
            // and the second B.
            names.erase(named);
        }
        text += row + "\r\n";
    }
    return text;
}

} // namespace

bool WriteTrajectoryCsv() {
    if (TrackCount <= 0 || LoadedTrack.empty())
        return false;
    std::string text;
    try {
        text = Rows();
    } catch (const std::exception &) {
        // An error while building the rows leaves the output as it was, since nothing has been
        // appended yet.
        return false;
    }
    Append(text);
    return true;
}

} // namespace tarvo
