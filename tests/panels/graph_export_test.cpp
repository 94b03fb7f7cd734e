// The Graph panel's exports: the flight and track CSV files read back by Python's csv module,
// their header bytes, the placemark names, the save dialog and its failure note, and the
// clipboard texts.
#include "common/display_settings.h"
#include "common/file_dialogs.h"
#include "common/files.h"
#include "engine/log_file.h"
#include "panels/graph_export.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "tests/ui/fake_note_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Read in binary, so line ends and single-byte characters are compared exactly as they were
// written.
std::string ReadBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Answers the save dialog with a fixed path and names the preset.
struct SaveAnswer : FileDialogHost {
    std::string path;
    FileDialogRecord asked;
    // Keeps a copy of the request before answering, so a test can check what the dialog was
    // offered even when it is cancelled. An empty path stands for cancelling.
    bool Show(FileDialogKind, FileDialogRecord &dialog, std::vector<std::string> &answer) override {
        asked = dialog;
        if (path.empty())
            return false;
        answer = {path};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return "Pad test"; }
};

// Each test gets a folder named after the process, an empty flight record and no track. The
// exports read global state, so SetUp and TearDown both clear what the tests fill in.
class GraphExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarvo_graph_export_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        savedLog_ = LogToFile;
        LogToFile = 0;
        SimTime = 0;
        EnglishUnits = 0;
        LoadedTrack.clear();
        Placemarks.clear();
        TrackCount = PlacemarkCount = TrackShown = 0;
        GraphSamples.assign(361, GraphSample{});
        GraphIndex = GraphCursor = 0;
        BindStatusNote(&note_, nullptr, &host_);
    }
    void TearDown() override {
        // The note and its host are members of the fixture, and the dialog host is a local of the
        // test, so these global pointers are cleared before they would dangle.
        BindStatusNote(nullptr, nullptr, nullptr);
        DialogHost = nullptr;
        LogToFile = savedLog_;
        LoadedTrack.clear();
        Placemarks.clear();
        TrackCount = PlacemarkCount = 0;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // A flight of ten seconds whose values tell the sample and the column apart.
    void TenSeconds() {
        for (int32_t k = 0; k <= 10; ++k) {
            GraphSample &s = GraphSamples[size_t(k)];
            // The fields are in the order of the struct, which starts with speed, airspeed and
            // altitude, whereas the file has altitude, airspeed and speed. Different factors make
            // swapped columns show up, and 20000 / 3 needs nearly the full precision of a double.
            s = {1.25 * k, 0.5 * k, 1234.5 * k, 1000.0 - k, 9.8 - 0.001 * k, 20000.0 / 3 * k,
                 2.5 * k,  0.1 * k, 288.15 + k,  k % 3,    k % 2};
        }
        // One past the last sample, so 11 samples count as recorded.
        GraphIndex = 11;
    }
    // A track of 120 points with placemarks on the first and the last.
    void Track(const std::string &lastName) {
        LoadedTrack.resize(120);
        for (size_t i = 0; i < 120; ++i) {
            TrackPoint &p = LoadedTrack[i];
            // Seconds from noon on 1 January 2000. 7.5e8 is 8680 days and 13 h 20 min, which leads
            // to 01:20 on 8 October 2023, the date expected in the file.
            p.Time = 7.5e8 + 30.0 * double(i);
            p.Latitude = 0.8 + 1e-4 * double(i), p.Longitude = -0.1 - 1e-4 * double(i);
            p.Altitude = 500 + 25.5 * double(i);
            p.HorizontalSpeed = 3.5, p.VerticalSpeed = 5.25, p.Density = 1.1, p.Pressure = 95000;
            p.Temperature = 280.5, p.RelativeHumidity = 55.5, p.CloudWater = 0.0001;
            p.WindSpeedX = 1.5, p.WindSpeedY = -2.5, p.WindSpeedZ = 0.25;
        }
        TrackCount = 120;
        // Copies position and time unchanged from the track point, so that an exact comparison can
        // find the point again.
        auto mark = [](const TrackPoint &p, const std::string &name) {
            return Placemark{p.Latitude, p.Longitude, p.Altitude, p.Time, name};
        };
        Placemarks = {mark(LoadedTrack[0], "Launch"), mark(LoadedTrack[119], lastName)};
        PlacemarkCount = 2;
    }
    // Python's csv module reads the file (delimiter given); every row comes back with its
    // fields joined by "|", decimal commas taken back to points when asked.
    std::vector<std::string> ReadByPython(const fs::path &file, char delimiter, bool commas) {
        const fs::path out = dir_ / "rows.txt", script = dir_ / "read.py";
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // on disk before it runs. Reading as cp1252 and writing as UTF-8 turns the single byte B2
        // into C2 B2, the form the header check expects. Commas are converted in the first 18
        // fields alone, so a comma in a placemark name survives.
        std::ofstream(script) << "import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='', "
                                 "encoding='cp1252'), delimiter=sys.argv[2]))\n"
                                 "conv = sys.argv[3] == '1'\n"
                                 "with open(sys.argv[4], 'w', encoding='utf-8') as o:\n"
                                 "    for r in rows:\n"
                                 "        o.write('|'.join(f.replace(',', '.') if conv and "
                                 "i < 18 else f for i, f in enumerate(r)) + '\\n')\n";
        // The delimiter is quoted because a bare semicolon would end the shell command.
        const std::string cmd = "/usr/bin/python3 " + script.string() + " " + file.string() +
                                " '" + delimiter + "' " + (commas ? "1 " : "0 ") + out.string();
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::vector<std::string> rows;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);)
            rows.push_back(line);
        return rows;
    }
    // getline yields nothing for an empty field at the very end, so "a|b|" gives two fields. A row
    // with an empty last field therefore counts one fewer.
    std::vector<std::string> SplitBar(const std::string &row) {
        std::vector<std::string> f;
        std::stringstream s(row);
        for (std::string x; std::getline(s, x, '|');)
            f.push_back(x);
        return f;
    }
    fs::path dir_;
    int32_t savedLog_ = 0;
    test::FakeNote note_;
    test::FakeNoteHost host_;
};

TEST_F(GraphExportTest, FlightRecordReadsBackAsTheRecordInBothSeparators) {
    TenSeconds();
    for (bool semicolon : {false, true}) {
        SCOPED_TRACE(semicolon);
        const fs::path file = dir_ / "flight.csv";
        ASSERT_TRUE(WriteAllText(file.string(), GraphFlightCsv(semicolon)));
        const auto rows = ReadByPython(file, semicolon ? ';' : ',', semicolon);
        // The header and the 11 samples from 0 to 10 seconds.
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_EQ(rows[0], "#| Time[s]| Altitude[m]| Airspeed[m/s]| Speed[m/s]| Mass[kg]| "
                           "Thrust[N]| Acceleration[m/s\xC2\xB2]| Gravity[m/s\xC2\xB2]| "
                           "Drag[m/s\xC2\xB2]| Temperature[K]| Stations| Airspaces");
        for (int32_t k = 0; k <= 10; ++k) {
            SCOPED_TRACE(k);
            const auto f = SplitBar(rows[size_t(k) + 1]);
            ASSERT_EQ(f.size(), 13u);
            const GraphSample &s = GraphSamples[size_t(k)];
            EXPECT_EQ(f[0], std::to_string(k));
            EXPECT_EQ(f[1], std::to_string(k));
            // In the order of the file's columns, which start at field 2, after the number and the
            // time.
            const double values[] = {s.Altitude, s.Airspeed, s.Speed, s.Mass, s.Thrust,
                                     s.Acceleration, s.Gravity, s.Drag, s.Temperature};
            // The tolerance is relative, so a value of 0 in the first sample has to come back
            // exactly, and the others need at least 14 correct digits.
            for (size_t i = 0; i < 9; ++i)
                EXPECT_NEAR(std::stod(f[i + 2]), values[i], std::abs(values[i]) * 1e-14)
                    << i;
            EXPECT_EQ(f[11], std::to_string(s.Stations));
            EXPECT_EQ(f[12], std::to_string(s.Airspaces));
        }
    }
    // The semicolon line of sample 5 as the text shows it.
    const std::string text = GraphFlightCsv(true);
    EXPECT_EQ(text.substr(0, 33), "#; Time[s]; Altitude[m]; Airspeed");
    // Sample 5 has altitude 1234.5 * 5 = 6172.5, airspeed 2.5, speed 6.25 and mass 1000 - 5. It
    // shows the decimal commas next to the semicolons.
    EXPECT_NE(text.find("\r\n5;5;6172,5;2,5;6,25;995;"), std::string::npos);
}

TEST_F(GraphExportTest, EmptyRecordIsTheHeaderOnly) {
    const std::string text = GraphFlightCsv(false);
    // The first line end is also the end of the text, so no row follows the header.
    EXPECT_EQ(text.find("\r\n"), text.size() - 2);
}

TEST_F(GraphExportTest, TrackNamesOnlyItsPlacemarksAndQuotesASeparator) {
    Track("Pico, summit");
    for (bool semicolon : {false, true}) {
        SCOPED_TRACE(semicolon);
        const fs::path file = dir_ / "track.csv";
        ASSERT_TRUE(WriteAllText(file.string(), GraphTrackCsv(semicolon)));
        const auto rows = ReadByPython(file, semicolon ? ';' : ',', semicolon);
        ASSERT_EQ(rows.size(), 121u);
        EXPECT_EQ(rows[0].substr(0, 39), "#| ElapsedTime[s]| Julian2000Seconds[s]");
        EXPECT_NE(rows[0].find("| WindSpeedZ[m/s)| Name"), std::string::npos);
        for (size_t i = 1; i <= 120; ++i) {
            SCOPED_TRACE(i);
            const auto f = SplitBar(rows[i]);
            const bool named = i == 1 || i == 120;
            // Only the first and last points have a placemark. For the others SplitBar returns no
            // name field.
            ASSERT_EQ(f.size(), named ? 19u : 18u);
            EXPECT_EQ(std::stod(f[1]), 30.0 * double(i - 1));
            // The track holds radians and the file degrees, hence the division. The altitudes are
            // multiples of a half, which a double holds exactly, so they are compared without a
            // tolerance.
            EXPECT_NEAR(std::stod(f[5]), LoadedTrack[i - 1].Latitude / 0.0174532925199433,
                        1e-12);
            EXPECT_EQ(std::stod(f[7]), LoadedTrack[i - 1].Altitude);
            EXPECT_EQ(std::stod(f[17]), 0.25);
        }
        EXPECT_EQ(SplitBar(rows[1])[18], "Launch");
        EXPECT_EQ(SplitBar(rows[120])[18], "Pico, summit"); // one field, no decimal comma
        EXPECT_EQ(SplitBar(rows[1])[3], "2023-10-08");
    }
}

TEST_F(GraphExportTest, PlacemarksOutOfTrackOrderAreNotFound) {
    Track("End");
    // With End listed first, the point of Launch has gone by before its turn comes, so it stays
    // unnamed. Placemarks have to be listed in track order to be written.
    std::swap(Placemarks[0], Placemarks[1]);
    const std::string text = GraphTrackCsv(false);
    EXPECT_EQ(text.find(",Launch"), std::string::npos);
    EXPECT_NE(text.find(",End\r\n"), std::string::npos);
    // A name holding a quote is quoted with the quote doubled.
    Track("Say \"hi\"");
    EXPECT_NE(GraphTrackCsv(false).find(",\"Say \"\"hi\"\"\"\r\n"), std::string::npos);
}

TEST_F(GraphExportTest, SaveWritesWindows1252WhereTheDialogSays) {
    TenSeconds();
    SaveAnswer dialog;
    dialog.path = (dir_ / "saved.csv").string();
    DialogHost = &dialog;
    // A global that the test sets for the dialog's starting folder and clears again at the end.
    LogsFolder = dir_.string() + "/";
    SaveGraphData();
    EXPECT_EQ(dialog.asked.file, "Pad test.csv");
    EXPECT_EQ(dialog.asked.filterIndex, 8);
    EXPECT_EQ(dialog.asked.defaultExtension, "csv");
    EXPECT_EQ(dialog.asked.initialFolder, LogsFolder);
    const std::string bytes = ReadBytes(dialog.path);
    // The superscript is the single byte B2 in Windows-1252. In UTF-8 it would have C2 in front,
    // which the next check rules out for the whole file.
    EXPECT_NE(bytes.find("Acceleration[m/s\xB2], Gravity"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC2"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), ",1,0\r\n"); // sample 10: 10 % 3, 10 % 2
    // A successful save leaves no note. The status line speaks up on failure.
    EXPECT_TRUE(note_.texts.empty());

    // With a track loaded before the start the file is the track, whatever the panel paints.
    Track("Top");
    BalloonTrajectory = 0;
    SaveGraphData();
    EXPECT_EQ(ReadBytes(dialog.path).substr(0, 16), "#, ElapsedTime[s");
    EXPECT_NE(ReadBytes(dialog.path).find("Density[kg/m\xB3]"), std::string::npos);

    // Cancelled: nothing written, nothing said.
    fs::remove(dialog.path);
    // An empty path makes the dialog host answer false, as a cancelled dialog does.
    dialog.path.clear();
    SaveGraphData();
    EXPECT_TRUE(note_.texts.empty());
    LogsFolder.clear();
}

TEST_F(GraphExportTest, AFolderThatCannotBeWrittenIsReported) {
    TenSeconds();
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    // Without write permission no file can be created in the folder. This holds for an ordinary
    // user, as root is not bound by the permission bits, so the test has to run as one.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    SaveAnswer dialog;
    dialog.path = (locked / "flight.csv").string();
    DialogHost = &dialog;
    SaveGraphData();
    EXPECT_FALSE(fs::exists(dialog.path));
    ASSERT_EQ(note_.texts.size(), 1u);
    // The note must say what failed and name the file, so both parts are looked for without fixing
    // the whole wording.
    EXPECT_NE(note_.texts[0].find("Could not save"), std::string::npos);
    EXPECT_NE(note_.texts[0].find("flight.csv"), std::string::npos);
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(GraphExportTest, ClipboardTextOfASampleAndOfATrackPoint) {
    GraphSample &s = GraphSamples[65];
    // The second speed line is the airspeed, 340 * 3.6 = 1224 kph. Accelerations are in units of
    // 9.80665 m/s², so 9.3 reads 0.948336 G, and thrust over mass, 150000 / 12000 = 12.5, reads
    // 1.274645 G.
    s = {7800, 340, 185000, 12000, 9.3, 150000, 12.5, 0, 290, 2, 0};
    GraphIndex = 66;
    // Samples are one second apart, so sample 65 is shown as 1:05.
    GraphCursor = 65;
    const std::string flight = GraphDataText();
    EXPECT_EQ(flight, "Time\t1:05\r\n"
                      "Speed\t007.800km/s\r\n"
                      "\t1224.000kph\r\n"
                      "Altitude\t185.000km\r\n"
                      "Mass\t012.000Mg\r\n"
                      "Gravity\t0.948336G\r\n"
                      "Thrust\t150.000kN\r\n"
                      "\t1.274645G\r\n"
                      "Accel\t1.274645G\r\n"
                      "Drag\t0.000000G\r\n"
                      "Temp\t290.00K\r\n"
                      "Links\t2\r\n"
                      "Areas\t0\r\n");
    Track("Top");
    // Point 2 is 60 seconds into the track, at altitude 500 + 2 * 25.5 = 551 m and latitude 0.8002
    // rad, which is 45.848083 degrees. Its horizontal speed of 3.5 m/s is 12.6 kph.
    TrackShown = 2;
    const std::pair<int16_t, const char *> cases[] = {
        {0, "Time\t01:21:00\r\n\t00:01:00\r\nLat\t45.848083N\r\nLon\t5.741037W\r\n"
            "Alt\t551.000m\r\nSpeed\t12.600kph\r\n\t5.250m/s\r\n"
            "Density\t1.100kg/m\xC2\xB3\r\nPress\t95.000kPa\r\nTemp\t280.50K\r\n"
            "RH\t55.50%\r\nWater\t100.000mg/kg\r\n"},
        {1, "Time\t01:21:00\r\n\t00:01:00\r\nLat\t45.848083N\r\nLon\t5.741037W\r\n"
            "Alt\t1,808ft\r\nSpeed\t6.803kn\r\n\t17.224ft/s\r\n"
            "Density\t68.671E-3lb/ft\xC2\xB3\r\nPress\t13.779psi\r\nTemp\t504.92R\r\n"
            "RH\t55.50%\r\nWater\t0.000lb/lb\r\n"},
    };
    for (const auto &[english, text] : cases) {
        // The units are applied when the text is built, so the same track point gives both texts
        // without being loaded again.
        EnglishUnits = english;
        EXPECT_EQ(GraphDataText(), text);
    }
    EnglishUnits = 0;
}

} // namespace
} // namespace tarvo
