/*
 * Turns the flight samples or the loaded track into CSV text for a file and into label and value
 * lines for the clipboard. Each CSV line is joined with commas first and, when semicolons are
 * wanted, converted as a whole; a placemark name is added after that, so the conversion cannot
 * touch it. The builders just read the shared records, and SaveGraphData asks for the path before
 * it has the text built.
 */
#include "panels/graph_export.h"

#include "common/calendar.h"
#include "common/field_readers.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/misc.h"
#include "common/number_format.h"
#include "engine/log_file.h"
#include "panels/graph_values.h"
#include "panels/graph_view.h"
#include "startup/status_note.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/tracks.h"

#include <algorithm>
#include <string_view>

namespace tarvo {

namespace {

constexpr const char *kEnd = "\r\n";
// Radians in a degree: the track holds its angles in radians, and 0.785398 / kDegree gives 45.
constexpr double kDegree = 0.0174532925199433;

// One data line: the fields joined by ",", or by ";" with decimal commas.
std::string DataLine(const std::string &commaLine, bool semicolon) {
    return semicolon ? ToCommaDecimal(commaLine) : commaLine;
}

std::string Header(std::string header, bool semicolon) {
    if (semicolon)
        std::replace(header.begin(), header.end(), ',', ';');
    return header + kEnd;
}

// RFC 4180: a field holding the separator, a quote or a line break goes in quotes, its quotes
// doubled.
std::string CsvField(const std::string &text, char separator) {
    // The separator in use decides: Pad, north stays bare in a semicolon file and is quoted in a
    // comma file. Pad "A" becomes "Pad ""A""" in both.
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return text;
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    return out + "\"";
}

// The first field must not be empty, as the comma depends on the line having text already. Both
// CSV builders start with the index.
void Append(std::string &line, const std::string &field) {
    if (!line.empty())
        line += ',';
    line += field;
}

// Exact comparison of doubles: a placemark matches when it holds the very values of the point, not
// rounded or recomputed ones.
bool SamePlace(const Placemark &m, const TrackPoint &p) {
    return m.Time == p.Time && m.Latitude == p.Latitude && m.Longitude == p.Longitude &&
           m.Altitude == p.Altitude;
}

bool Semicolon() { return (LogToFile & kLogSemicolon) != 0; }

} // namespace

std::string GraphFlightCsv(bool semicolon) {
    std::string out = Header("#, Time[s], Altitude[m], Airspeed[m/s], Speed[m/s], Mass[kg], "
                             "Thrust[N], Acceleration[m/s\xC2\xB2], Gravity[m/s\xC2\xB2], "
                             "Drag[m/s\xC2\xB2], Temperature[K], Stations, Airspaces",
                             semicolon);
    // Keeps the loop inside GraphSamples even when GraphIndex is negative or larger than the
    // vector.
    const int32_t count = std::clamp<int32_t>(GraphIndex, 0, int32_t(GraphSamples.size()));
    for (int32_t k = 0; k < count; ++k) {
        const GraphSample &s = GraphSamples[size_t(k)];
        std::string line;
        Append(line, std::to_string(k));
        // The index again, as the time in seconds: one sample stands for one second.
        Append(line, std::to_string(k));
        for (double v : {s.Altitude, s.Airspeed, s.Speed, s.Mass, s.Thrust, s.Acceleration,
                         s.Gravity, s.Drag, s.Temperature})
            Append(line, NumberText(v));
        Append(line, std::to_string(s.Stations));
        Append(line, std::to_string(s.Airspaces));
        out += DataLine(line, semicolon) + kEnd;
    }
    return out;
}

std::string GraphTrackCsv(bool semicolon) {
    std::string out = Header(
        "#, ElapsedTime[s], Julian2000Seconds[s], DateUTC[YYYY-MM-DD], TimeUTC[HH:MM:SS], "
        "Latitude[deg], Longitude[deg], Altitude[m], HorizontalSpeed[m/s], VerticalSpeed[m/s], "
        "Density[kg/m\xC2\xB3], Pressure[Pa], Temperature[K], RelativeHumidity[%], "
        "CloudWater[kg/kg], WindSpeedX[m/s), WindSpeedY[m/s), WindSpeedZ[m/s), Name",
        semicolon);
    const int32_t count = GraphTrackCount();
    // Leaves before LoadedTrack[0] is read; an empty track gives the header line alone.
    if (count == 0)
        return out;
    const double t0 = LoadedTrack[0].Time;
    const size_t marks = std::min<size_t>(size_t(std::max(PlacemarkCount, 0)), Placemarks.size());
    size_t j = 0;
    const char separator = semicolon ? ';' : ',';
    for (int32_t i = 0; i < count; ++i) {
        const TrackPoint &p = LoadedTrack[size_t(i)];
        std::string line;
        Append(line, std::to_string(i));
        Append(line, NumberText(p.Time - t0));
        Append(line, NumberText(p.Time));
        Append(line, FormatDateISO(p.Time));
        Append(line, FormatTimeOfDay(p.Time, false));
        for (double v : {p.Latitude / kDegree, p.Longitude / kDegree, p.Altitude,
                         p.HorizontalSpeed, p.VerticalSpeed, p.Density, p.Pressure,
                         p.Temperature, p.RelativeHumidity, p.CloudWater, p.WindSpeedX,
                         p.WindSpeedY, p.WindSpeedZ})
            Append(line, NumberText(v));
        line = DataLine(line, semicolon);
        // Only the next placemark is compared: they are found in track order.
        if (j < marks && SamePlace(Placemarks[j], p))
            line += separator + CsvField(Placemarks[j++].Name, separator);
        out += line + kEnd;
    }
    return out;
}

std::string GraphDataCsv() {
    return GraphTrackData() ? GraphTrackCsv(Semicolon()) : GraphFlightCsv(Semicolon());
}

std::string GraphDataText() {
    auto line = [](const char *label, const std::string &value) {
        return std::string(label) + "\t" + value + kEnd;
    };
    std::string out;
    if (GraphTrackData()) {
        // Relies on GraphTrackData() holding just for a track with points: with none the upper
        // bound would be -1 and LoadedTrack[0] would not exist.
        const int32_t shown = std::clamp<int32_t>(TrackShown, 0, GraphTrackCount() - 1);
        const auto v = GraphTrackValues(LoadedTrack[size_t(shown)], LoadedTrack[0].Time);
        const char *labels[] = {"Time", "",     "Lat",   "Lon",  "Alt", "Speed",
                                "",     "Density", "Press", "Temp", "RH",  "Water"};
        // Labels and values pair by position, so both lists must keep the same length and order.
        for (size_t r = 0; r < v.size(); ++r)
            out += line(labels[r], v[r]);
        return out;
    }
    const int32_t last = int32_t(GraphSamples.size()) - 1;
    // Without samples last is -1; the inner max keeps the clamp's bounds in order, and a default
    // GraphSample supplies the values, so the lines appear all the same.
    const int32_t cursor = std::clamp<int32_t>(GraphCursor, 0, std::max(last, 0));
    const GraphSample s = last >= 0 ? GraphSamples[size_t(cursor)] : GraphSample{};
    const auto v = GraphFlightValues(s, cursor);
    const char *labels[] = {"Time", "Speed", "",     "Altitude", "Mass", "Gravity", "Thrust",
                            "",     "Accel", "Drag", "Temp",     "Links", "Areas"};
    for (size_t r = 0; r < v.size(); ++r)
        out += line(labels[r], v[r]);
    return out;
}

void SaveGraphData() {
    // Without a dialog host the proposed name is just ".csv".
    const std::string preset = DialogHost ? DialogHost->PresetName() : std::string();
    const std::string path =
        SaveFileDialog(Misc.GraphDialog, preset + ".csv", 8, "csv", LogsFolder);
    // An empty path ends the command with nothing written or reported. The text is built after
    // this point, from the data as it is once the dialog has closed.
    if (path.empty())
        return;
    if (!WriteAllText(path, GraphDataCsv()))
        ShowStatus("Could not save the graph data to " + path, 5000);
}

} // namespace tarvo
