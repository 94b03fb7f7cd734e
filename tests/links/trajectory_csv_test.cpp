// The trajectory CSV: its header byte for byte, its rows in both separator forms, names that hold
// separators and quotes, and round trips through the track importer and Python's csv module.
#include "track_files_support.h"

#include "links/track_import.h"
#include "links/trajectory_csv.h"
#include "state/settings.h"

#include <cmath>

namespace tarvo {
namespace {

// Multiplying degrees by this gives radians, the unit in which track points hold latitude and
// longitude; the CSV has degrees.
constexpr double kDeg = 0.0174532925199433;

// Each test fills the global track, lets WriteTrajectoryCsv put the text into a shared builder,
// and reads it there through Append("") or TakeBuilderBytes. The separator form comes from the
// global LogToFile, which the fixture therefore saves and puts back.
class TrajectoryCsvTest : public test::TrackFilesTest {
protected:
    int32_t savedLogToFile = 0;
    void SetUp() override {
        TrackFilesTest::SetUp();
        savedLogToFile = LogToFile;
        // Zero selects the comma form with decimal points, so a test that sets no flag starts from
        // that form.
        LogToFile = 0;
    }
    void TearDown() override {
        LogToFile = savedLogToFile;
        TrackFilesTest::TearDown();
    }

    // A track of our own: awkward numbers, a time per point, the highest point in the middle.
    static void OwnTrack() {
        // The track is left open on purpose: callers add their placemarks first and then call
        // FinishLoadedTrack, which names points itself when there are none.
        BeginLoadedTrack();
        for (int i = 0; i < 5; ++i) {
            TrackPoint p;
            // Gives 45.5, 45.8333..., 46.1666..., 46.5 and 46.8333... degrees; the thirds have no
            // finite decimal form, so they show the rounding to 15 significant digits.
            p.Latitude = (45.5 + i / 3.0) * kDeg;
            p.Longitude = (-73.25 - i * 1e-7) * kDeg;
            // Point 2 is the apogee at about 30123 m; the others are 333.3, 250, 166.7 and 142.9
            // m.
            p.Altitude = i == 2 ? 30123.456789012 : 1000.0 / (i + 3);
            p.Time = 762912000 + 0.1 * i;
            p.HorizontalSpeed = 1.0 / 7;
            p.VerticalSpeed = -2.5e-6;
            p.Density = 1.225;
            p.Pressure = 101325;
            p.Temperature = 288.15;
            p.RelativeHumidity = 55.5;
            p.CloudWater = 1.5e-5;
            p.WindSpeedX = -3.25;
            p.WindSpeedY = 1e20;
            p.WindSpeedZ = 0;
            AddTrackPoint(p);
        }
    }

    std::string WriteCsvFile(const std::string &name) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns the path.
        EXPECT_TRUE(WriteTrajectoryCsv());
        const std::string path = Path(name);
        EXPECT_TRUE(WriteAllText(path, Append("")));
        return path;
    }
};

// \xB3 is a single byte, the superscript three of cp1252, not its two-byte UTF-8 form. The blanks
// after the commas belong to the header only; data rows have none.
const char *const kHeaderBytes =
    "#, ElapsedTime[s], Julian2000Seconds[s], DateUTC[YYYY-MM-DD], TimeUTC[HH:MM:SS], "
    "Latitude[deg], Longitude[deg], Altitude[m], HorizontalSpeed[m/s], VerticalSpeed[m/s], "
    "Density[kg/m\xB3], Pressure[Pa], Temperature[K], RelativeHumidity[%], CloudWater[kg/kg], "
    "WindSpeedX[m/s), WindSpeedY[m/s), WindSpeedZ[m/s), Name\r\n";

TEST_F(TrajectoryCsvTest, HeaderAndRowsAsWritten) {
    // With no track loaded the writer reports false and must leave the builder empty.
    EXPECT_FALSE(WriteTrajectoryCsv());
    EXPECT_EQ(Append(""), "");

    TrackPoint p;
    p.Latitude = 45.5 * kDeg;
    p.Longitude = -73.25 * kDeg;
    p.Altitude = 1234.5;
    // Seconds count from 2000-01-01 12:00:00: 762912000 is exactly 8830 days, which leads to noon
    // on 2024-03-05, and the last second gives 12:00:01.
    p.Time = 762912001; // 2024-03-05 12:00:01
    p.Temperature = 250.25;
    AddTrackPoint(p);
    FinishLoadedTrack();
    ASSERT_TRUE(WriteTrajectoryCsv());
    const std::string bytes = test::TakeBuilderBytes();
    EXPECT_EQ(bytes, std::string(kHeaderBytes) +
                         "0,0,762912001,2024-03-05,12:00:01,45.5,-73.25,1234.5,0,0,0,0,250.25,0,"
                         "0,0,0,0,Start\r\n");

    // 0x4000000 switches to semicolons and decimal commas; the additional low bit must not change
    // the result.
    LogToFile = 0x4000000 | 0x1;
    ASSERT_TRUE(WriteTrajectoryCsv());
    std::string semicolon = kHeaderBytes;
    // Every comma in the header is a separator, so replacing them all yields the expected
    // semicolon header with its blanks kept.
    for (char &c : semicolon)
        if (c == ',')
            c = ';';
    EXPECT_EQ(test::TakeBuilderBytes(),
              semicolon + "0;0;762912001;2024-03-05;12:00:01;45,5;-73,25;1234,5;0;0;0;0;250,25;0;"
                          "0;0;0;0;Start\r\n");
}

TEST_F(TrajectoryCsvTest, NamesAreQuotedWhenTheyWouldShiftTheColumns) {
    struct Case {
        std::string name;
        bool semicolon;
        std::string written;
    };
    // Quotes are needed for the separator in use, for a quote, which is doubled inside, and for a
    // line break. The other form's separator stays bare, and the point in "3.5 km" must not become
    // a decimal comma.
    const Case cases[] = {
        {"Pico, summit", false, "\"Pico, summit\""},
        {"Pico, summit", true, "Pico, summit"},
        {"Pico; 3.5 km", true, "\"Pico; 3.5 km\""},
        {"Pico 3.5 km", true, "Pico 3.5 km"},
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"two\r\nlines", false, "\"two\r\nlines\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnTrack();
        AddPlacemark(LoadedTrack[1], c.name);
        FinishLoadedTrack();
        LogToFile = c.semicolon ? 0x4000000 : 0;
        ASSERT_TRUE(WriteTrajectoryCsv());
        const std::string text = Append("");
        const char sep = c.semicolon ? ';' : ',';
        // The name ends row 1, so the index of row 2 must follow its line break at once, as in
        // ,"Pico, summit" CRLF 2, for the first case. The separator in front proves that a bare
        // name really has no opening quote.
        EXPECT_NE(text.find(std::string(1, sep) + c.written + "\r\n2" + sep), std::string::npos);
        // ... and the importer reads the same name back.
        ImportTrackText(text, false, "");
        ASSERT_EQ(TrackCount, 5);
        // The custom name is the sole placemark: no "Start", "End" or "Apogee" is added beside it.
        ASSERT_EQ(PlacemarkCount, 1);
        EXPECT_EQ(Placemarks[0].Name, c.name);
        // LoadedTrack now holds the imported points, so this ties the placemark to its own row and
        // does not compare with the time before writing.
        EXPECT_EQ(Placemarks[0].Time, LoadedTrack[1].Time);
    }
}

TEST_F(TrajectoryCsvTest, ATrackReadsBackFromItsFileInBothForms) {
    for (int32_t flags : {0, 0x4000000}) {
        SCOPED_TRACE(flags);
        OwnTrack();
        FinishLoadedTrack(); // "Start", "End", "Apogee"
        // Copies are needed because the import below fills the same globals.
        const std::vector<TrackPoint> written = LoadedTrack;
        const std::vector<Placemark> marks = Placemarks;
        ASSERT_EQ(marks.size(), 3u);
        LogToFile = flags;
        std::string path = WriteCsvFile("track.csv");

        BeginLoadedTrack();
        ASSERT_TRUE(ImportTrack(path, false));
        ASSERT_EQ(TrackCount, 5);
        for (size_t i = 0; i < written.size(); ++i) {
            const TrackPoint &a = written[i], &b = LoadedTrack[i];
            const double pairs[][2] = {
                {a.Latitude, b.Latitude},       {a.Longitude, b.Longitude},
                {a.Altitude, b.Altitude},       {a.Time, b.Time},
                {a.HorizontalSpeed, b.HorizontalSpeed}, {a.VerticalSpeed, b.VerticalSpeed},
                {a.Density, b.Density},         {a.Pressure, b.Pressure},
                {a.Temperature, b.Temperature}, {a.RelativeHumidity, b.RelativeHumidity},
                {a.CloudWater, b.CloudWater},   {a.WindSpeedX, b.WindSpeedX},
                {a.WindSpeedY, b.WindSpeedY},   {a.WindSpeedZ, b.WindSpeedZ}};
            // Rounding to 15 digits errs by at most 5e-15 of the value; the rest of the 1e-14
            // leaves room for the conversion between degrees and radians. The tiny constant is all
            // that a zero, such as WindSpeedZ, may deviate.
            for (const auto &v : pairs) // 15 significant digits
                EXPECT_NEAR(v[1], v[0], std::abs(v[0]) * 1e-14 + 1e-300);
        }
        // The same named rows, now in row order.
        ASSERT_EQ(PlacemarkCount, 3);
        // FinishLoadedTrack listed "End" before "Apogee", but the file has the names on rows 0, 2
        // and 4, so the import meets "Apogee" first. Hence the altitudes are matched by name, not
        // by index.
        const char *const rows[] = {"Start", "Apogee", "End"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Placemarks[size_t(k)].Name, rows[k]);
            for (const Placemark &m : marks) {
                if (m.Name == rows[k]) {
                    EXPECT_NEAR(Placemarks[size_t(k)].Altitude, m.Altitude, 1e-9);
                }
            }
        }
    }
}

TEST_F(TrajectoryCsvTest, AKmlTrackWithoutTimesReadsBack) {
    ASSERT_TRUE(ImportTrackText("<Placemark><LineString><coordinates>10,20,5 11,21,300 12,22,7"
                                "</coordinates></LineString></Placemark>",
                                false, ""));
    ASSERT_TRUE(WriteTrajectoryCsv());
    const std::string text = Append("");
    // KML coordinates are longitude, latitude, height, while the CSV puts latitude first: 10,20,5
    // becomes 20,10,5. A missing time is written as zero, the epoch itself.
    EXPECT_NE(text.find("\r\n0,0,0,2000-01-01,12:00:00,20,10,5,"), std::string::npos);
    // The count of 3 below also shows that the import replaces the KML track instead of adding to
    // it.
    ASSERT_TRUE(ImportTrackText(text, false, ""));
    ASSERT_EQ(TrackCount, 3);
    EXPECT_EQ(LoadedTrack[1].Time, 0);
    EXPECT_NEAR(LoadedTrack[1].Latitude, 21 * kDeg, 1e-15);
    std::vector<std::string> names;
    for (const Placemark &m : Placemarks)
        names.push_back(m.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Apogee", "End"}));
}

TEST_F(TrajectoryCsvTest, PythonsCsvModuleReadsTheColumns) {
    if (!test::HaveProgram("/usr/bin/python3"))
        GTEST_SKIP() << "Debian's python3 is needed";
    OwnTrack();
    AddPlacemark(LoadedTrack[1], "Pico, summit");
    // The name is UTF-8 here but must reach the file as cp1252, the encoding in which the script
    // opens it. Its quotes force quoting in both forms.
    AddPlacemark(LoadedTrack[3], "Caf\xC3\xA9 \"Sol\"; 2");
    FinishLoadedTrack();
    for (int32_t flags : {0, 0x4000000}) {
        LogToFile = flags;
        const std::string path = WriteCsvFile("track.csv");
        // newline='' hands the line breaks to the csv module unchanged. A row without a name ends
        // after 18 fields, so the script prints an empty name for it.
        const test::Output out = test::RunCommand(
            "/usr/bin/python3 -c \"import csv, sys\n"
            "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''),"
            " delimiter=sys.argv[2]))\n"
            "for r in rows: print(len(r), r[18] if len(r) > 18 else '', r[5])\" " +
            path + (flags ? " ';'" : " ','"));
        ASSERT_EQ(out.status, 0) << out.text;
        const std::string lat = flags ? "45,8333333333333" : "45.8333333333333";
        // Double blanks come from two sources: the empty names, and the blank that starts each
        // header field after the first.
        EXPECT_EQ(out.text, std::string("19  Name  Latitude[deg]\n") + "18  " +
                                (flags ? "45,5" : "45.5") + "\n19 Pico, summit " + lat + "\n" +
                                "18  " + (flags ? "46,1666666666667" : "46.1666666666667") +
                                "\n19 Caf\xC3\xA9 \"Sol\"; 2 " + (flags ? "46,5" : "46.5") +
                                "\n18  " + (flags ? "46,8333333333333" : "46.8333333333333") +
                                "\n");
    }
}

} // namespace
} // namespace tarvo
