// One hour of a 10 Hz GPS log (36,000 fixes, each a GGA, an RMC and a GSA sentence): read into
// the loaded track, and converted into KML beside it; the same hour as a GPS text log converted.
// With gpsd-clients and gpsbabel installed the same bytes also go through gpsdecode and through
// gpsbabel's NMEA-to-KML conversion, so the times can be set side by side.
#include "links/gps_logs.h"
#include "links/track_import.h"
#include "state/tracks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Sentence(const std::string &body) {
    std::string sentence = "$" + body + "*00";
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(tarvo::NmeaChecksum(sentence)));
    sentence.replace(sentence.size() - 2, 2, hex);
    return sentence + "\r\n";
}

// A slow climb north-east: every tenth of a second a new time and position.
std::string HourLog() {
    std::string log;
    log.reserve(36000 * 200);
    char t[16], lat[16], lon[16], alt[16], body[160];
    // Four satellites in the twelve places, then PDOP, HDOP and VDOP.
    const std::string gsa = "GPGSA,A,3,04,05,09,12" + std::string(8, ',') + ",2.5,1.3,2.1";
    for (int i = 0; i < 36000; ++i) {
        const int centis = i * 10;
        std::snprintf(t, sizeof t, "%02d%02d%02d.%02d", 12 + centis / 360000, centis / 6000 % 60,
                      centis / 100 % 60, centis % 100);
        std::snprintf(lat, sizeof lat, "%09.4f", 4807.0 + i * 0.0001);
        std::snprintf(lon, sizeof lon, "%010.4f", 1131.0 + i * 0.0001);
        std::snprintf(alt, sizeof alt, "%.1f", 545.4 + i * 0.5);
        std::snprintf(body, sizeof body, "GPGGA,%s,%s,N,%s,E,1,08,0.9,%s,M,46.9,M,,", t, lat, lon,
                      alt);
        log += Sentence(body);
        std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,N,%s,E,022.4,084.4,050324,003.1,W", t, lat,
                      lon);
        log += Sentence(body);
        log += Sentence(gsa);
    }
    return log;
}

// The same hour as a plain GPS text log, one fix a line; with more fixes the log goes on.
std::string HourTextLog(int fixes = 36000) {
    std::string log;
    log.reserve(size_t(fixes) * 80);
    char line[160];
    for (int i = 0; i < fixes; ++i) {
        const int tenths = i;
        std::snprintf(line, sizeof line,
                      "2024-03-05 %02d:%02d:%02d A,%.6f,%.6f,%.1f,80.6,84.4,x,8,0.9,1.2\r\n",
                      12 + tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, 48.1 + i * 1e-6,
                      11.5 + i * 1e-6, 545.4 + i * 0.5);
        log += line;
    }
    return log;
}

// The log in a private folder, removed with everything written beside it when the program ends.
struct LogFolder {
    fs::path folder = fs::temp_directory_path() / "tarvo_track_files_bench";
    fs::path file = folder / "hour.nmea";
    fs::path textFile = folder / "hour.log";
    LogFolder() {
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << HourLog();
        std::ofstream(textFile, std::ios::binary) << HourTextLog();
    }
    ~LogFolder() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const LogFolder &Logs() {
    static const LogFolder log;
    return log;
}

const fs::path &LogPath() {
    return Logs().file;
}

bool HaveProgram(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

void BM_ImportNmeaHour(benchmark::State &state) {
    const std::string file = LogPath().string();
    for (auto _ : state) {
        std::string path = file;
        if (!tarvo::ImportTrack(path, false))
            state.SkipWithError("the log was not read");
    }
    state.counters["points"] = tarvo::TrackCount;
}
BENCHMARK(BM_ImportNmeaHour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertNmeaHour(benchmark::State &state) {
    const std::string file = LogPath().string();
    for (auto _ : state) {
        std::string path = file;
        tarvo::ImportTrack(path, true);
    }
    if (!fs::exists(fs::path(file).replace_extension("kml")))
        state.SkipWithError("no KML was written");
}
BENCHMARK(BM_ConvertNmeaHour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertGpsTextHour(benchmark::State &state) {
    const std::string file = Logs().textFile.string();
    for (auto _ : state) {
        std::string path = file;
        tarvo::ImportTrack(path, true);
    }
    if (!fs::exists(fs::path(file).replace_extension("kml")))
        state.SkipWithError("no KML was written");
}
BENCHMARK(BM_ConvertGpsTextHour)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text log of 1 and 10 MB (about 14,000 fixes a megabyte). Goal: 10 MB in under 2 s, about
// ten times the 1 MB time.
void BM_ConvertGpsTextMegabytes(benchmark::State &state) {
    const fs::path file = Logs().folder / ("log" + std::to_string(state.range(0)) + ".log");
    const int fixes = int(state.range(0) * (1 << 20) / 73);
    std::ofstream(file, std::ios::binary) << HourTextLog(fixes);
    for (auto _ : state) {
        std::string path = file.string();
        tarvo::ImportTrack(path, true);
    }
    if (!fs::exists(fs::path(file).replace_extension("kml")))
        state.SkipWithError("no KML was written");
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(file)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertGpsTextMegabytes)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

void BM_GpsdecodeHour(benchmark::State &state) {
    if (!HaveProgram("gpsdecode")) {
        state.SkipWithError("gpsdecode is not installed");
        return;
    }
    const std::string command = "gpsdecode < '" + LogPath().string() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gpsdecode failed");
}
BENCHMARK(BM_GpsdecodeHour)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpsbabelKmlHour(benchmark::State &state) {
    if (!HaveProgram("gpsbabel")) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    const fs::path out = LogPath().parent_path() / "gpsbabel.kml";
    const std::string command = "gpsbabel -i nmea -f '" + LogPath().string() + "' -o kml -F '" +
                                out.string() + "' > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gpsbabel failed");
}
BENCHMARK(BM_GpsbabelKmlHour)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
