#include "world/weather_grib.h"

#include "common/computation_library.h"
#include "common/errors.h"
#include "state/settings.h"
#include "world/weather_grid.h"
#include "world/weather_host.h"
#include "world/weather_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct Named {
    int code;
    const char *name;
};

// The parameter abbreviations of the NCEP GRIB 1 parameter table that model files use.
constexpr Named kParameters[] = {
    {1, "PRES"},    {2, "PRMSL"},   {5, "ICAHT"},   {7, "HGT"},     {10, "TOZNE"},  {11, "TMP"},
    {13, "POT"},    {27, "GPA"},    {33, "UGRD"},   {34, "VGRD"},   {39, "VVEL"},   {41, "ABSV"},
    {51, "SPFH"},   {52, "RH"},     {54, "PWAT"},   {65, "WEASD"},  {71, "TCDC"},   {76, "CWAT"},
    {81, "LAND"},   {91, "ICEC"},   {130, "MSLET"}, {131, "LFTX"},  {132, "4LFTX"}, {136, "VWSH"},
    {141, "PLPL"},  {144, "SOILW"}, {153, "CLWMR"}, {154, "O3MR"},  {156, "CIN"},   {157, "CAPE"},
    {180, "GUST"},  {190, "HLCY"},  {191, "SUNSD"}, {196, "USTM"},  {197, "VSTM"},  {219, "WILT"},
    {220, "FLDCP"}, {221, "HPBL"},  {222, "5WAVH"}, {230, "5WAVA"}, {240, "RETOP"}, {241, "LRGHR"},
    {250, "SWHR"},
};

// Level types whose LEVEL is "0".
constexpr Named kPlainLevels[] = {
    {1, "SFC"},    {4, "0DEG"},   {6, "MWSL"},    {7, "TRO"},   {102, "MSL"},
    {200, "EATM"}, {204, "HTFL"}, {220, "PBLRI"}, {244, "CCY"},
};

std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

void DescribeLevel(int type, int o1, int o2, GribHeader &header) {
    const int v = (o1 & 128) ? -((o1 & 127) * 256 + o2) : o1 * 256 + o2;
    const std::string sv = std::to_string(v);
    for (const Named &n : kPlainLevels) {
        if (n.code == type) {
            header.LevelType = n.name;
            header.Level = "0";
            return;
        }
    }
    switch (type) {
    case 100:
        header.LevelType = "ISBL";
        header.Level = sv + "mb";
        return;
    case 103:
        header.LevelType = "GPML";
        header.Level = sv + "m";
        return;
    case 105:
        header.LevelType = "HTGL";
        header.Level = sv + "m";
        return;
    case 106:
        header.LevelType = "HTGY";
        header.Level = std::to_string(o1 * 100) + "-" + std::to_string(o2 * 100) + "m";
        return;
    case 107:
        header.LevelType = "SIGL";
        header.Level = Fixed(v / 10000.0, 4);
        return;
    case 108:
        header.LevelType = "SIGY";
        header.Level = Fixed(o1 / 100.0, 2) + "-" + Fixed(o2 / 100.0, 2);
        return;
    case 112:
        header.LevelType = "DBLY";
        header.Level = std::to_string(o1) + "-" + std::to_string(o2) + "cm";
        return;
    case 116:
        header.LevelType = "SPDY";
        header.Level = std::to_string(o1) + "-" + std::to_string(o2) + "mb";
        return;
    case 117:
        header.LevelType = "PVL";
        header.Level = sv + "pv";
        return;
    default:
        header.LevelType = "#" + std::to_string(type);
        header.Level = std::to_string(o1) + "|" + std::to_string(o2);
    }
}

// The open model file of a load.
std::FILE *modelFile = nullptr;

// Position just after key where it opens a line of the index; npos when missing.
size_t KeyEnd(const std::string &index, const std::string &key) {
    for (size_t at = index.find(key); at != std::string::npos; at = index.find(key, at + 1)) {
        if (at == 0 || index[at - 1] == '\n')
            return at + key.size();
    }
    return std::string::npos;
}

bool ReadNumber(const std::string &text, size_t &pos, char end, int64_t &value) {
    const char *first = text.data() + pos;
    const char *last = text.data() + text.size();
    const auto [p, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || p == first || value < 0 || (p != last && *p != end))
        return false;
    pos = static_cast<size_t>(p - text.data()) + 1;
    return true;
}

uint32_t Octets(const uint8_t *p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// The message's grid starts at 90 N 0 E and runs eastward along rows, rows southward: the
// order of the weather grid's cells.
bool GlobalGridOrder(const std::vector<uint8_t> &m) {
    if (m.size() < 11)
        return false;
    const size_t gds = 8 + Octets(&m[8], 3);
    if (!(m[15] & 0x80) || gds + 28 > m.size())
        return false;
    const uint32_t lat1 = Octets(&m[gds + 10], 3);
    const uint32_t lon1 = Octets(&m[gds + 13], 3);
    const uint8_t scan = m[gds + 27];
    return lat1 == 90000 && (lon1 & 0x7FFFFF) == 0 && (scan & 0xE0) == 0;
}

std::vector<std::string> ModelFiles(const std::string &folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type;
        if (it->is_regular_file(type))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string HookText(const std::function<std::string()> &get) {
    return get ? get() : "";
}

struct FieldKey {
    const char *param;
    std::vector<float> WeatherGrid::*field;
    bool required;
};

constexpr FieldKey kLevelFields[] = {
    {"HGT", &WeatherGrid::Hgt, true},      {"TMP", &WeatherGrid::Tmp, true},
    {"RH", &WeatherGrid::Rh, false},       {"VVEL", &WeatherGrid::Vvel, false},
    {"UGRD", &WeatherGrid::Ugrd, false},   {"VGRD", &WeatherGrid::Vgrd, false},
    {"CLWMR", &WeatherGrid::Clwmr, false},
};

struct SurfaceKey {
    const char *key;
    std::vector<float> WeatherGrid::*field;
};

constexpr SurfaceKey kSurfaceFields[] = {
    {":HGT:SFC:0:", &WeatherGrid::Hgt},      {":TMP:SFC:0:", &WeatherGrid::Tmp},
    {":RH:HTGL:2m:", &WeatherGrid::Rh},      {":UGRD:HTGL:10m:", &WeatherGrid::Ugrd},
    {":VGRD:HTGL:10m:", &WeatherGrid::Vgrd}, {":CWAT:EATM:0:", &WeatherGrid::Clwmr},
};

// Reads every field into the sized grid; false when a level lacks a usable height or
// temperature or one of its messages is refused.
bool ReadLevels(const std::string &index) {
    const int n = GridRecordCount;
    for (int i = n; i >= 1; --i) {
        const std::string level = ":ISBL:" + std::to_string(std::lround(Weather.Levels[i])) + "mb:";
        for (const FieldKey &f : kLevelFields) {
            const std::string key = std::string(":") + f.param + level;
            if (f.required && KeyEnd(index, key) == std::string::npos)
                return false;
            float *cells = (Weather.*f.field).data() + GridOffset(i, 0, 0);
            if (ReadGribField(index, key, kGridCells, cells, 0))
                return false;
        }
    }
    for (const SurfaceKey &f : kSurfaceFields) {
        float *cells = (Weather.*f.field).data();
        SkipOnError([&] { ReadGribField(index, f.key, kGridCells, cells, 0); });
    }
    return true;
}

bool LoadChosen(const std::string &name, bool redraw, bool showStatus) {
    if (name == Weather.File && GridRecordCount > 0) {
        if (showStatus)
            WeatherShowStatus("");
        return true;
    }
    if (redraw && WeatherHost.DropLayerLists)
        WeatherHost.DropLayerLists();
    const std::string path = AtmosphereFolder + name;
    const std::string index = IndexGribFile(path);
    if (index.empty())
        return false;
    if (showStatus) {
        WeatherShowStatus("Loading atmospheric model \u2026");
        WeatherDoEvents();
    }
    ClearAtmosphericModel();
    if (!OpenModelFile(path))
        return false;
    if (WeatherHost.ClearLayerItems)
        WeatherHost.ClearLayerItems();
    std::vector<float> levels;
    for (int p = 1500; p >= 0; p -= 5) {
        if (KeyEnd(index, ":HGT:ISBL:" + std::to_string(p) + "mb:") != std::string::npos)
            levels.push_back(static_cast<float>(p));
    }
    // Two levels at least, for the pair around an altitude; LevelIndex holds up to 255.
    if (levels.size() < 2 || levels.size() > 256)
        return false;
    SizeWeatherGrid(levels);
    if (!ReadLevels(index))
        return false;
    BuildLevelIndex();
    CloseModelFile();
    Weather.File = name;
    Weather.Date = HookText(WeatherHost.LaunchDateText);
    Weather.Time = HookText(WeatherHost.LaunchTimeText);
    if (showStatus)
        WeatherShowStatus("");
    return true;
}

int32_t LibraryUnPack(const uint8_t *message, int32_t byteCount, int32_t *count, float *values) {
    return libtarvo::GRIBUnPack(message, byteCount, count, values);
}

void LibraryFill(int32_t flag, float *cell, float value) {
    libtarvo::GRIBFill(flag, cell, value);
}

} // namespace

GribDecoder WeatherGribDecoder = {LibraryUnPack, LibraryFill};

bool ReadGribHeader(GribHeader &header) {
    const uint8_t *b = header.Bytes;
    if (header.ByteCount < 20 || b[0] != 'G' || b[1] != 'R' || b[2] != 'I' || b[3] != 'B' ||
        b[7] != 1)
        return false;
    header.Length = static_cast<int32_t>(Octets(b + 4, 3));
    const int param = b[16];
    header.Param.clear();
    for (const Named &n : kParameters) {
        if (n.code == param)
            header.Param = n.name;
    }
    if (header.Param.empty())
        header.Param = "#" + std::to_string(param);
    DescribeLevel(b[17], b[18], b[19], header);
    return true;
}

std::string IndexGribFile(const std::string &path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return "";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return "";
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "";
    std::string index;
    bool ok = true;
    for (uintmax_t offset = 0; ok && offset < size;) {
        GribHeader header;
        const size_t want = static_cast<size_t>(std::min<uintmax_t>(80, size - offset));
        ok = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
             std::fread(header.Bytes, 1, want, file) == want;
        header.ByteCount = static_cast<int32_t>(want);
        ok = ok && ReadGribHeader(header) && header.Length >= kMinimumGribMessage &&
             static_cast<uintmax_t>(header.Length) <= size - offset;
        if (!ok)
            break;
        index += ":" + header.Param + ":" + header.LevelType + ":" + header.Level + ":" +
                 std::to_string(offset) + ":" + std::to_string(header.Length) + "\r\n";
        offset += static_cast<uintmax_t>(header.Length);
    }
    std::fclose(file);
    return ok ? index : "";
}

bool OpenModelFile(const std::string &path) {
    CloseModelFile();
    modelFile = std::fopen(path.c_str(), "rb");
    return modelFile != nullptr;
}

void CloseModelFile() {
    if (modelFile)
        std::fclose(modelFile);
    modelFile = nullptr;
}

bool ReadGribField(const std::string &index, const std::string &key, int32_t count,
                   float *firstCell, float fillValue) {
    size_t pos = KeyEnd(index, key);
    if (pos == std::string::npos) {
        WeatherGribDecoder.Fill(count, firstCell, fillValue);
        return false;
    }
    int64_t offset = 0, length = 0;
    if (!ReadNumber(index, pos, ':', offset) || !ReadNumber(index, pos, '\r', length) ||
        length < kMinimumGribMessage || length > 0xFFFFFF || !modelFile)
        return true;
    std::vector<uint8_t> message(static_cast<size_t>(length));
    if (std::fseek(modelFile, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(message.data(), 1, message.size(), modelFile) != message.size())
        return true;
    if (!GlobalGridOrder(message))
        return true;
    int32_t n = count;
    if (WeatherGribDecoder.UnPack(message.data(), static_cast<int32_t>(message.size()), &n,
                                  firstCell) != 0)
        return true;
    return n != count; // another grid: nothing was decoded
}

bool LoadAtmosphericModel(bool redraw, bool showStatus) {
    bool loaded = false;
    try {
        const std::string name = ChooseModelFile(ModelFiles(AtmosphereFolder), CurrentModelRun());
        loaded = !name.empty() && LoadChosen(name, redraw, showStatus);
    } catch (const Error &) {
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    if (!loaded) {
        ClearAtmosphericModel();
        CloseModelFile();
        if (showStatus)
            WeatherShowStatus("");
    }
    return loaded;
}

} // namespace tarvo
