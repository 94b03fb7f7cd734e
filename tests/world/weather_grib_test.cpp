// The weather model loader on files written by ecCodes (make_weather_grib.sh) from the field
// table fixtures/weather_fields.txt.
#include "common/errors.h"
#include "common/library_binder.h"
#include "computation/grib.h"
#include "state/settings.h"
#include "weather_test_support.h"
#include "world/weather_grib.h"
#include "world/weather_grid.h"
#include "world/weather_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

struct Field {
    int param, type, level;
    double a, b, c;
    double At(int r, int col) const { return a + b * r + c * col; }
};

std::vector<Field> FieldTable() {
    std::ifstream in(TARVO_SOURCE_DIR "/tests/world/fixtures/weather_fields.txt");
    std::vector<Field> fields;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        Field f{};
        s >> f.param >> f.type >> f.level >> f.a >> f.b >> f.c;
        fields.push_back(f);
    }
    return fields;
}

class WeatherModelFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("tarvo_grib_" + std::to_string(::getpid()));
        fs::remove_all(root);
        const std::string command = "bash '" TARVO_SOURCE_DIR
                                    "/tests/world/make_weather_grib.sh' '" +
                                    (root / "ec").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ecCodes could not write the model";
        model = ReadFile(root / "ec" / "model.grb");
        coarse = ReadFile(root / "ec" / "coarse.grb");
        flipped = ReadFile(root / "ec" / "flipped.grb");
        index = IndexGribFile((root / "ec" / "model.grb").string());
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        saved = WeatherHost;
        savedDecoder = WeatherGribDecoder;
        // The library's decoder, linked in (the program binds the same code by name).
        WeatherGribDecoder = {GRIBUnPack, GRIBFill};
        savedFolder = AtmosphereFolder;
        WeatherHost.LaunchDateText = [] { return std::string("2024-03-15"); };
        WeatherHost.LaunchTimeText = [] { return std::string("18:00:00"); };
        ClearAtmosphericModel();
    }
    void TearDown() override {
        WeatherHost = saved;
        WeatherGribDecoder = savedDecoder;
        AtmosphereFolder = savedFolder;
        ClearAtmosphericModel();
    }

    // The message of the model file that an index key names.
    static std::string Message(const std::string &key) {
        const size_t at = index.find(key);
        EXPECT_NE(at, std::string::npos) << key;
        std::istringstream s(index.substr(at + key.size()));
        size_t offset = 0, length = 0;
        char colon;
        s >> offset >> colon >> length;
        return model.substr(offset, length);
    }

    // The model file's messages without those the keys name.
    static std::string Without(std::initializer_list<std::string> keys) {
        std::string out = model;
        for (const std::string &key : keys) {
            const std::string m = Message(key);
            out.erase(out.find(m), m.size());
        }
        return out;
    }

    // Loads bytes as the one model file of a fresh Atmosphere folder.
    bool Load(const std::string &bytes, const std::string &name = "20240315.18f006.model.grb") {
        const fs::path folder = root / ("load" + std::to_string(++loads));
        WriteFile(folder / name, bytes);
        AtmosphereFolder = folder.string() + "/";
        return LoadAtmosphericModel(false, false);
    }

    static inline fs::path root;
    static inline std::string model, coarse, flipped, index;
    WeatherHooks saved;
    GribDecoder savedDecoder;
    std::string savedFolder;
    static inline int loads = 0; // every load of the test program in a folder of its own
};

TEST_F(WeatherModelFile, IndexNamesEveryMessage) {
    std::vector<std::string> lines;
    std::istringstream s(index);
    for (std::string line; std::getline(s, line);) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        lines.push_back(line.substr(0, line.size() - 1));
    }
    ASSERT_EQ(lines.size(), FieldTable().size());
    EXPECT_EQ(lines[0], ":HGT:ISBL:1000mb:0:195564");
    EXPECT_EQ(lines[1], ":TMP:ISBL:1000mb:195564:195564");
    auto opens = [&](size_t i, const std::string &key) { return lines[i].rfind(key, 0) == 0; };
    EXPECT_TRUE(opens(6, ":CLWMR:ISBL:1000mb:"));
    EXPECT_TRUE(opens(28, ":HGT:SFC:0:"));
    EXPECT_TRUE(opens(30, ":RH:HTGL:2m:"));
    EXPECT_TRUE(opens(31, ":UGRD:HTGL:10m:"));
    EXPECT_TRUE(opens(33, ":CWAT:EATM:0:"));
    EXPECT_TRUE(opens(34, ":#59:SFC:0:"));
    EXPECT_EQ(IndexGribFile((root / "missing.grb").string()), "");
}

TEST_F(WeatherModelFile, HeaderNamesParametersAndLevels) {
    struct Case {
        int param, type, o1, o2;
        const char *name, *levelType, *level;
    } cases[] = {
        {11, 100, 3, 207, "TMP", "ISBL", "975mb"},     {52, 105, 0, 2, "RH", "HTGL", "2m"},
        {7, 100, 128, 5, "HGT", "ISBL", "-5mb"},       {59, 1, 0, 0, "#59", "SFC", "0"},
        {7, 106, 30, 0, "HGT", "HTGY", "3000-0m"},     {11, 107, 38, 222, "TMP", "SIGL", "0.9950"},
        {52, 108, 44, 100, "RH", "SIGY", "0.44-1.00"}, {144, 112, 0, 10, "SOILW", "DBLY", "0-10cm"},
        {1, 116, 30, 0, "PRES", "SPDY", "30-0mb"},     {33, 117, 7, 208, "UGRD", "PVL", "2000pv"},
        {76, 200, 0, 0, "CWAT", "EATM", "0"},          {250, 99, 3, 0, "SWHR", "#99", "3|0"},
    };
    for (const Case &c : cases) {
        GribHeader h;
        const uint8_t bytes[20] = {'G',
                                   'R',
                                   'I',
                                   'B',
                                   0,
                                   1,
                                   44,
                                   1,
                                   0,
                                   0,
                                   28,
                                   2,
                                   7,
                                   0,
                                   255,
                                   128,
                                   static_cast<uint8_t>(c.param),
                                   static_cast<uint8_t>(c.type),
                                   static_cast<uint8_t>(c.o1),
                                   static_cast<uint8_t>(c.o2)};
        std::copy(bytes, bytes + 20, h.Bytes);
        h.ByteCount = 20;
        ASSERT_TRUE(ReadGribHeader(h)) << c.name;
        EXPECT_EQ(h.Length, 300);
        EXPECT_EQ(h.Param, c.name);
        EXPECT_EQ(h.LevelType, c.levelType) << c.level;
        EXPECT_EQ(h.Level, c.level);
    }
    GribHeader h;
    std::copy(model.begin(), model.begin() + 80, h.Bytes);
    h.ByteCount = 80;
    EXPECT_TRUE(ReadGribHeader(h));
    h.Bytes[7] = 2; // edition 2
    EXPECT_FALSE(ReadGribHeader(h));
    h.Bytes[7] = 1;
    h.Bytes[0] = 'X';
    EXPECT_FALSE(ReadGribHeader(h));
    h.Bytes[0] = 'G';
    h.ByteCount = 12;
    EXPECT_FALSE(ReadGribHeader(h));
}

TEST_F(WeatherModelFile, GridHoldsWhatEcCodesWrote) {
    ASSERT_TRUE(Load(model));
    ASSERT_EQ(GridRecordCount, 4);
    const float levels[] = {1013.25f, 1000, 850, 500, 250};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(Weather.Levels[i], levels[i]);
    EXPECT_EQ(Weather.File, "20240315.18f006.model.grb");
    EXPECT_EQ(Weather.Date, "2024-03-15");
    EXPECT_EQ(Weather.Time, "18:00:00");

    auto fieldOf = [](int param) -> const std::vector<float> * {
        switch (param) {
        case 7:
            return &Weather.Hgt;
        case 11:
            return &Weather.Tmp;
        case 52:
            return &Weather.Rh;
        case 39:
            return &Weather.Vvel;
        case 33:
            return &Weather.Ugrd;
        case 34:
            return &Weather.Vgrd;
        case 153:
        case 76:
            return &Weather.Clwmr;
        default:
            return nullptr;
        }
    };
    const int cells[][2] = {{0, 0}, {0, 359}, {45, 11}, {90, 180}, {180, 0}, {180, 359}};
    int checked = 0;
    for (const Field &f : FieldTable()) {
        const std::vector<float> *field = fieldOf(f.param);
        if (!field)
            continue;
        int level = 0;
        for (int i = 1; i <= 4; ++i) {
            if (f.type == 100 && Weather.Levels[i] == f.level)
                level = i;
        }
        for (const auto &cell : cells) {
            const double expected = f.At(cell[0], cell[1]);
            EXPECT_NEAR((*field)[GridOffset(level, cell[0], cell[1])], expected,
                        1e-5 * std::max(1.0, std::fabs(expected)) + 1e-7)
                << "param " << f.param << " level " << f.level << " cell " << cell[0] << ","
                << cell[1];
        }
        ++checked;
    }
    EXPECT_EQ(checked, 34); // every field but the unnamed one
    EXPECT_EQ(Weather.Vvel[GridOffset(0, 45, 11)], 0);

    // Heights at (0, 0): 100, 1500, 5600, 10400 m.
    const int expected[][2] = {{0, 1}, {1, 1}, {7, 1}, {8, 2}, {28, 3}, {52, 3}, {150, 3}};
    for (const auto &e : expected)
        EXPECT_EQ(Weather.LevelIndex[StepOffset(e[0], 0, 0)], e[1]) << "step " << e[0];
}

TEST_F(WeatherModelFile, TheSameFileIsNotReadTwice) {
    ASSERT_TRUE(Load(model));
    const fs::path path = fs::path(AtmosphereFolder) / Weather.File;
    WriteFile(path, "not a model any more");
    EXPECT_TRUE(LoadAtmosphericModel(false, false));
    EXPECT_EQ(GridRecordCount, 4);
    // A launch time of another valid time chooses the same (only) file.
    WeatherHost.LaunchTimeText = [] { return std::string("03:00:00"); };
    EXPECT_TRUE(LoadAtmosphericModel(false, false));
}

TEST_F(WeatherModelFile, OptionalFieldsMayBeMissing) {
    ASSERT_TRUE(Load(Without({":RH:ISBL:500mb:", ":UGRD:HTGL:10m:", ":TMP:SFC:0:"})));
    EXPECT_EQ(Weather.Rh[GridOffset(3, 45, 11)], 0);
    EXPECT_NEAR(Weather.Rh[GridOffset(2, 45, 11)], 52 + 9 + 0.55, 1e-4);
    EXPECT_EQ(Weather.Ugrd[GridOffset(0, 45, 11)], 0);
    // A refused near-surface message is ignored.
    std::string bad = Message(":TMP:SFC:0:");
    bad[bad.size() - 1] = 'X'; // no "7777" at its end
    ASSERT_TRUE(Load(Without({":TMP:SFC:0:"}) + bad));
    EXPECT_EQ(GridRecordCount, 4);
}

TEST_F(WeatherModelFile, UnusableFilesLeaveNoModel) {
    std::string zeroLength = Message(":HGT:SFC:0:");
    zeroLength[4] = zeroLength[5] = zeroLength[6] = 0;
    std::string tooShort = zeroLength;
    tooShort[6] = 20;
    std::string refusedLevel = Message(":VVEL:ISBL:850mb:");
    refusedLevel[refusedLevel.size() - 2] = 'X';
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"trailing block", model + std::string(100, 'J')},
        {"truncated", model.substr(0, model.size() - 100)},
        {"message of length 0", model + zeroLength},
        {"message below the minimum", model + tooShort},
        {"one isobaric level",
         Without({":HGT:ISBL:850mb:", ":HGT:ISBL:500mb:", ":HGT:ISBL:250mb:"})},
        {"level without temperature", Without({":TMP:ISBL:850mb:"})},
        {"height on another grid", model + coarse},
        {"temperature scanned from the south", Without({":TMP:ISBL:850mb:"}) + flipped},
        {"refused level message", Without({":VVEL:ISBL:850mb:"}) + refusedLevel},
        {"not GRIB", std::string(200, 'x')},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Load(model)) << c.name;
        EXPECT_FALSE(Load(c.bytes, "20240315.18f003.bad.grb")) << c.name;
        EXPECT_EQ(GridRecordCount, 0) << c.name;
        EXPECT_EQ(Weather.File, "") << c.name;
        EXPECT_TRUE(Weather.Hgt.empty()) << c.name;
    }
    // No file at all.
    AtmosphereFolder = (root / "nothing").string() + "/";
    fs::create_directories(AtmosphereFolder);
    EXPECT_FALSE(LoadAtmosphericModel(false, false));
}

TEST_F(WeatherModelFile, AMissingLibraryFailsTheLoad) {
    // The decoder bound by name from a library that is not there.
    static SharedLibrary absent("Absent/libTarvo.so");
    static LibraryFunction<int32_t(const uint8_t *, int32_t, int32_t *, float *)> unpack(
        absent, "GRIBUnPack");
    static LibraryFunction<void(int32_t, float *, float)> fill(absent, "GRIBFill");
    WeatherGribDecoder = {
        [](const uint8_t *m, int32_t n, int32_t *count, float *v) { return unpack(m, n, count, v); },
        [](int32_t flag, float *cell, float v) { fill(flag, cell, v); }};
    EXPECT_FALSE(Load(model));
    EXPECT_EQ(GridRecordCount, 0);
}

TEST_F(WeatherModelFile, StatusNoteAndLayerHooks) {
    std::vector<std::string> shown;
    int dropped = 0, cleared = 0, events = 0;
    WeatherHost.ShowStatus = [&](const std::string &text, int32_t, bool) { shown.push_back(text); };
    WeatherHost.DropLayerLists = [&] { ++dropped; };
    WeatherHost.ClearLayerItems = [&] { ++cleared; };
    WeatherHost.DoEvents = [&] { ++events; };
    WriteFile(root / "hooks" / "20240315.18f006.m.grb", model);
    AtmosphereFolder = (root / "hooks").string() + "/";
    ASSERT_TRUE(LoadAtmosphericModel(true, true));
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading atmospheric model \u2026", ""}));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(events, 1);
}

} // namespace
} // namespace tarvo
