// The list, catalogue, propellant, drag-curve, model and KML readers on large inputs: one long
// line, and many short lines, of 5, 10 and 20 MB. Goal: a 10 MB input in under a second, and
// twice the input in about twice the time (the "BigO" rows should read N).
//
//   build/bench/reader_scaling
#include "common/field_readers.h"
#include "common/files.h"
#include "engine/catalogue_refs.h"
#include "engine/drag_curves.h"
#include "engine/stages.h"
#include "panels/graph3d_table.h"
#include "propulsion/propellant_table.h"
#include "render/cob_reader.h"
#include "startup/airspaces.h"
#include "startup/catalogue_hooks.h"
#include "startup/kml_import.h"
#include "startup/names.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/small_bodies.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "state/settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

using namespace tarvo;

// Binary megabytes: an argument of 5 asks for 5,242,880 bytes.
constexpr size_t kMB = 1 << 20;

// piece repeated to about mb megabytes.
std::string Repeat(const std::string &piece, int64_t mb) {
    std::string text;
    // Room for one extra piece, because the loop stops at the first size at or past the target.
    // Six-byte pieces for 5 MB end at 873,814 pieces, 4 bytes over, and still fit without a
    // reallocation.
    text.reserve(size_t(mb) * kMB + piece.size());
    // Only whole pieces are added, so no record is cut at the end, and callers can divide the
    // length by the piece size to get an exact count. The piece must not be empty, or the loop
    // would not end.
    while (text.size() < size_t(mb) * kMB)
        text += piece;
    return text;
}

// A folder of this run's own, removed at exit.
const std::string &Folder() {
    // Built on the first call and destroyed at normal program exit, so the benchmarks of one
    // process share one folder. The process id in its name keeps simultaneous runs apart.
    static const struct Own {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tarvo-reader-scaling-" + std::to_string(::getpid()));
        // The comma expression creates the folder before its text is stored. path must stay
        // declared above text, since members are initialised in declaration order. The closing
        // slash lets callers append a bare file name.
        std::string text = (std::filesystem::create_directories(path), path.string() + "/");
        ~Own() { std::filesystem::remove_all(path); }
    } folder;
    return folder.text;
}

void Write(const std::string &name, const std::string &text) {
    // The temporary stream is closed at the end of this statement, so the text is flushed before a
    // loader opens the file. An earlier file of the same name is replaced.
    std::ofstream(Folder() + name, std::ios::binary) << text;
}

// Times load on the text written to file; the text is made once per size.
void Run(benchmark::State &state, const std::string &file, const std::string &text,
         const std::function<void()> &load) {
    // Written before the timing loop, so creating the file is not part of the measured time.
    Write(file, text);
    for (auto _ : state)
        load();
    // N is the size argument in megabytes, not bytes, so the fitted coefficient reads as time per
    // megabyte.
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_CommaList(benchmark::State &state) {
    const std::string text = Repeat("1.25,", state.range(0));
    for (auto _ : state) {
        // A fresh view for each iteration, because NextDouble shortens it as it reads. The inner
        // loop relies on that to end: 5 MB holds 1,048,576 values.
        std::string_view rest = text;
        double sum = 0;
        while (!rest.empty())
            sum += NextDouble(rest);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DragCurveLine(benchmark::State &state) {
    // One line holds the whole table. Its first field must match the name given to SetDragTable
    // below.
    DragCurveText = "Long,0.1," + Repeat("0.52,", state.range(0)) + "\r\n";
    StageRecord stage;
    for (auto _ : state) {
        SetDragTable(stage, "Long", "");
        benchmark::DoNotOptimize(stage.DragCount);
    }
    state.SetComplexityN(state.range(0));
}

void BM_StationLines(benchmark::State &state) {
    // The loader takes its folder from this global, so it must be the folder into which Run writes
    // the file.
    StationsFolder = Folder();
    CatalogueHooks = {};
    Run(state, "a.csv", Repeat("NASA DSN,Canberra 34STD,-35.2192,148.9814,554\r\n", state.range(0)),
        [] { LoadGroundStations(false); });
}

void BM_StationLongLine(benchmark::State &state) {
    StationsFolder = Folder();
    // The last field is a single number of millions of digits, which tests the length of one field
    // rather than the number of fields. It reuses the file name of the station lines benchmark and
    // so replaces that file.
    Run(state, "a.csv", "N,s,1,2," + Repeat("3", state.range(0)) + "\r\n",
        [] { LoadGroundStations(false); });
}

void BM_SensorLongLine(benchmark::State &state) {
    SensorsFolder = Folder();
    // Here the line is long through its number of fields: 5 MB of two-byte pieces gives 2,621,440
    // of them.
    Run(state, "Sensors.lst", "S,1/4,40,640,480," + Repeat("x,", state.range(0)) + "\r\n",
        [] { LoadSensors(false); });
}

void BM_MoonLines(benchmark::State &state) {
    PlanetsFolder = Folder();
    // Comes before BodyName(12), whose result forms the file name below.
    InitNames();
    AsteroidDensity = 4;
    Run(state, BodyName(12) + ".Moons.ini",
        Repeat("Io,1821.6,0,20000101.5,421800,0.004,84.129,342.021,0.036,43.977\n", state.range(0)),
        [] { LoadMoons(false); });
}

void BM_SatelliteListAndElements(benchmark::State &state) {
    SatellitesFolder = Folder();
    // Run writes only the list, so the element file is put beside it first, under the name that
    // ends each group's address.
    Write("e.txt", "ISS (ZARYA)             \r\n"
                   "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\r\n"
                   "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\r\n");
    // Many groups, each naming the same element file: the list and the element file are read
    // in turn.
    Run(state, "Satellites.csv", Repeat("Group,https://example.org/e.txt\r\n", state.range(0)),
        [] { LoadSatellites(false); });
}

void BM_PropellantTable(benchmark::State &state) {
    const std::string row =
        "|LO2/LH2|78%|Oxygen (Liquid)|22%|Hydrogen (Cryogenic)||100atm|0.01atm|"
        "273.9:1|2748K|0.267g/cm³|0.58$/kg|Liquid|Linear|0|3%|468.0s|461.3s\r\n";
    // The wanted row comes last, so a search from the top passes all the filler first: 49,933 rows
    // of 105 bytes at 5 MB.
    PropellantTable = Repeat("|x|" + std::string(100, 'y') + "\r\n", state.range(0)) + row;
    for (auto _ : state) {
        PropellantRecord r;
        benchmark::DoNotOptimize(GetPropellant(r, "LO2/LH2"));
    }
    state.SetComplexityN(state.range(0));
}

// One object with three vertices and material 0, ending where a "Faces" line can follow. Faces
// appended by the callers may therefore use only vertex indices 0 to 2 and material 0.
std::string CobHeader() {
    return "Caligari V00.01ALH             \r\nPolH V0.08 Id 1 Parent 0 Size 1\r\n"
           "World Vertices 3\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n"
           "Mat1 V0.06 Id 1 Parent 0 Size 1\r\nmat# 0\r\nshader: phong facet: auto32\r\n"
           "rgb 1,0,0\r\nalpha 1 ka 0.1 ks 0.5 exp 0 ior 1\r\n";
}

void BM_ModelFaceLines(benchmark::State &state) {
    const std::string face = "Face verts 3 flags 0 mat 0\r\n<0,0> <1,0> <2,0>\r\n";
    const std::string faces = Repeat(face, state.range(0));
    // The declared face count has to agree with the lines that follow. The division is exact
    // because Repeat adds whole faces: at 5 MB, 111,551 faces of 47 bytes.
    const std::string text =
        CobHeader() + "Faces " + std::to_string(faces.size() / face.size()) + "\r\n" + faces;
    for (auto _ : state) {
        std::optional<CobModel> model = ParseCob(text);
        // Validation is timed together with the parse, and is skipped when ParseCob returns no
        // model.
        benchmark::DoNotOptimize(model && ValidateCobModel(*model));
    }
    state.SetComplexityN(state.range(0));
}

void BM_ModelLongFace(benchmark::State &state) {
    const std::string indices = Repeat("<0,0> ", state.range(0));
    // The 6 is the length of "<0,0> ", so the declared vertex count equals the number of index
    // pairs written. All of them refer to vertex 0.
    const std::string text = CobHeader() + "Faces 1\r\nFace verts " +
                             std::to_string(indices.size() / 6) + " flags 0 mat 0\r\n" + indices +
                             "\r\n";
    for (auto _ : state) {
        std::optional<CobModel> model = ParseCob(text);
        benchmark::DoNotOptimize(model && ValidateCobModel(*model));
    }
    state.SetComplexityN(state.range(0));
}

// A model whose faces come in many "Faces" groups of one face each.
void BM_ModelFacesRepeated(benchmark::State &state) {
    const std::string group = "Faces 1\r\nFace verts 3 flags 0 mat 0\r\n<0,0> <1,0> <2,0>\r\n";
    std::string text = CobHeader();
    // The argument counts groups here, not megabytes: 20,000 groups of 56 bytes are about 1.1 MB.
    for (int64_t i = 0; i < state.range(0); ++i)
        text += group;
    for (auto _ : state) {
        std::optional<CobModel> model = ParseCob(text);
        benchmark::DoNotOptimize(model && ValidateCobModel(*model));
    }
    state.SetComplexityN(state.range(0));
}

// A 3D graph table of n × n cells (the whole grid at 1001): its size grows as n².
void BM_Graph3DTable(benchmark::State &state) {
    const int64_t n = state.range(0);
    // Column headings and row labels advance in tenths, so column 237 becomes "P23.7" and row 1000
    // becomes "100.0".
    std::string text = "Isp:Mix";
    for (int64_t c = 0; c < n; ++c)
        text += ",P" + std::to_string(c / 10) + "." + std::to_string(c % 10);
    text += "\r\n";
    for (int64_t r = 0; r < n; ++r) {
        text += std::to_string(r / 10) + "." + std::to_string(r % 10);
        // Cell values vary along both axes and wrap at 1000: row 3, column 4 gives "27.5", while
        // row 999, column 1 gives "20.5".
        for (int64_t c = 0; c < n; ++c)
            text += ",2" + std::to_string((r + c) % 1000) + ".5";
        text += "\r\n";
    }
    ViewData view;
    PlotData plot;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ReadGraph3DTable(view, plot, "Big", text, false, false, false, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    // The argument is a side length, so the real input size is reported separately.
    state.counters["MB"] = double(text.size()) / kMB;
}

// Times the import of one KML text.
void RunKml(benchmark::State &state, const std::string &text) {
    for (auto _ : state) {
        AirspaceCount = 0;
        Airspaces.assign(100, {});
        AirspaceZones.assign(1, {});
        AirspaceGroups.assign(1, {});
        ParseAirspaceKmlText("Big", text);
        benchmark::DoNotOptimize(AirspaceCount);
    }
    state.SetComplexityN(state.range(0));
}

// One polygon of many points.
void BM_KmlPolygon(benchmark::State &state) {
    RunKml(state, "<kml><Document><Folder><name>A</name><Folder><name>B</name><Folder><name>C"
                  "</name><Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>" +
                      Repeat("10.5,50.25,1000 10.75,50.5,1000 ", state.range(0)) +
                      "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
                      "</Folder></Folder></Folder></Document></kml>");
}

// Many small item folders, without names: each region's searches end at its folder.
void BM_KmlItems(benchmark::State &state) {
    // The ring repeats its first point at the end, which closes it. Two outer folders are added
    // around the items below, placing each item at the third folder level.
    const std::string item =
        "<Folder><Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>10,50,1 11,50,1 "
        "11,51,1 10,50,1</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
        "</Folder>";
    RunKml(state,
           "<kml><Folder><Folder>" + Repeat(item, state.range(0)) + "</Folder></Folder></kml>");
}

void Sizes(benchmark::internal::Benchmark *b) {
    // Each size doubles the one before, so linear readers should take about twice as long per
    // step. oN fixes the fitted curve to a line, and growth of another shape shows up as a larger
    // RMS value.
    b->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_CommaList)->Apply(Sizes);
BENCHMARK(BM_DragCurveLine)->Apply(Sizes);
BENCHMARK(BM_StationLines)->Apply(Sizes);
BENCHMARK(BM_StationLongLine)->Apply(Sizes);
BENCHMARK(BM_SensorLongLine)->Apply(Sizes);
BENCHMARK(BM_MoonLines)->Apply(Sizes);
BENCHMARK(BM_SatelliteListAndElements)->Apply(Sizes);
BENCHMARK(BM_PropellantTable)->Apply(Sizes);
BENCHMARK(BM_ModelFaceLines)->Apply(Sizes);
BENCHMARK(BM_ModelLongFace)->Apply(Sizes);
BENCHMARK(BM_ModelFacesRepeated)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// No complexity fit, as the work follows the cell count: going from 250 to 500 raises it from
// 62,500 to 250,000 cells.
BENCHMARK(BM_Graph3DTable)->Arg(250)->Arg(500)->Arg(1001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KmlPolygon)->Apply(Sizes);
BENCHMARK(BM_KmlItems)->Apply(Sizes);

} // namespace
