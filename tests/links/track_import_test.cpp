// Track files read into the loaded track: the kind told by the content, the KML reader's lines,
// colours and named points, and the import's rules for the loaded track and its placemarks.
#include "track_files_support.h"

#include "links/track_import.h"
#include "startup/named_colours.h"

#include <cmath>

namespace tarvo {
namespace {

using test::TrackFilesTest;

// Radians per degree: the files give degrees and the loaded track holds radians.
constexpr double kDeg = 0.0174532925199433;

// The first columns are what tells a CSV file from the other kinds. Its rows are read by position,
// in the order given here.
const char *const kCsvHeader =
    "#, ElapsedTime[s], Julian2000Seconds[s], DateUTC[YYYY-MM-DD], TimeUTC[HH:MM:SS], "
    "Latitude[deg], Longitude[deg], Altitude[m], HorizontalSpeed[m/s], VerticalSpeed[m/s], "
    "Density[kg/m\xC2\xB3], Pressure[Pa], Temperature[K], RelativeHumidity[%], "
    "CloudWater[kg/kg], WindSpeedX[m/s), WindSpeedY[m/s), WindSpeedZ[m/s), Name\r\n";

// A CSV row of a point at the altitude, one second per row.
std::string CsvRow(int j, double altitude, const std::string &name = "") {
    // Seconds in the J2000 column count up with the row, while the date and time columns stay the
    // same. A time of 700000001 in row 1 can therefore come from this column alone.
    const std::string t = std::to_string(700000000 + j);
    // The columns after the altitude hold 1 to 10, so a value read from the wrong column is
    // recognised by its number.
    std::string row = std::to_string(j) + "," + std::to_string(j) + "," + t +
                      ",2022-03-07,19:46:40,45.5,-73.25," + std::to_string(altitude) +
                      ",1,2,3,4,5,6,7,8,9,10";
    if (!name.empty())
        row += "," + name;
    return row + "\r\n";
}

// The track's shape is given by its heights alone; the place is the same in all rows.
std::string Csv(std::initializer_list<double> altitudes) {
    std::string text = kCsvHeader;
    int j = 0;
    for (double a : altitudes)
        text += CsvRow(j++, a);
    return text;
}

std::string Kml(const std::string &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml><Document>\r\n" + body +
           "</Document></kml>\r\n";
}

// Goes by PlacemarkCount and not by the vector's size; the tests compare the two where it matters.
std::vector<std::string> PlacemarkNames() {
    std::vector<std::string> names;
    for (int i = 0; i < PlacemarkCount; ++i)
        names.push_back(Placemarks[size_t(i)].Name);
    return names;
}

TEST(TrackFileKind, IsToldByTheContentInOrder) {
    struct Case {
        std::string text;
        TrackFileKind kind;
    };
    // The first and third texts also hold marks of kinds further down, so they show which test
    // comes first. GPS sentences without GGA, and a KML placemark without a LineString, both end
    // as GpsText.
    const Case cases[] = {
        {std::string(kCsvHeader) + "<LineString>$GPGGA,", TrackFileKind::Csv},
        {"#; ElapsedTime[s]; Julian2000Seconds[s]\r\n", TrackFileKind::CsvSemicolon},
        {"<Placemark><LineString></LineString></Placemark>$GNGGA,", TrackFileKind::Kml},
        {"junk $GNGGA,123519,4807.038,N", TrackFileKind::Nmea},
        {"$GPRMC,123519,A\r\n$GPGSA,A\r\n", TrackFileKind::GpsText},
        {"<kml><Placemark><Point></Point></Placemark></kml>", TrackFileKind::GpsText},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrackFileKindOf(c.text), c.kind) << c.text;
}

class TrackImportTest : public TrackFilesTest {};

TEST_F(TrackImportTest, LoadedTrackAndAutomaticPlacemarks) {
    struct Case {
        const char *what;
        std::string text;
        bool result;
        int points, last;
        std::vector<std::string> names;
    };
    // The number after the point count is the index of the highest point, which TrackLast must
    // hold. "Apogee" is added only when that point is neither the first nor the last, and a single
    // named row replaces all the automatic placemarks.
    const Case cases[] = {
        {"header only", kCsvHeader, false, 0, 0, {}},
        {"highest last", Csv({10, 20, 30}), true, 3, 2, {"Start", "End"}},
        {"highest in the middle", Csv({10, 30, 20}), true, 3, 1, {"Start", "End", "Apogee"}},
        {"highest first", Csv({30, 10, 20}), true, 3, 0, {"Start", "End"}},
        {"one point", Csv({10}), true, 1, 0, {"Start", "End"}},
        {"equal heights keep the first",
         Csv({10, 30, 30, 20}),
         true,
         4,
         1,
         {"Start", "End", "Apogee"}},
        {"named rows",
         std::string(kCsvHeader) + CsvRow(0, 10) + CsvRow(1, 30, "Burst") + CsvRow(2, 20),
         true,
         3,
         1,
         {"Burst"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Four points and an index of 2 are there before each case, so anything left over from the
        // earlier track would show in the counts below.
        ASSERT_TRUE(ImportTrackText(Csv({1, 2, 3, 4}), false, ""));
        TrackIndex = 2;
        EXPECT_EQ(ImportTrackText(c.text, false, ""), c.result);
        EXPECT_EQ(TrackCount, c.points);
        EXPECT_EQ(LoadedTrack.size(), size_t(c.points));
        EXPECT_EQ(TrackLast, c.last);
        EXPECT_EQ(TrackIndex, 0);
        EXPECT_EQ(PlacemarkNames(), c.names);
        EXPECT_EQ(Placemarks.size(), c.names.size());
    }
    // "Apogee" stands on the highest point, with its time.
    ImportTrackText(Csv({10, 30, 20}), false, "");
    EXPECT_EQ(Placemarks[2].Altitude, 30);
    EXPECT_EQ(Placemarks[2].Time, LoadedTrack[1].Time);
}

TEST_F(TrackImportTest, CsvRowsAreReadUpToAnEmptyLineOrAJ2000FieldThatIsNoNumber) {
    const std::string rows = std::string(kCsvHeader) + CsvRow(0, 10) + CsvRow(1, 20);
    struct Case {
        const char *what;
        std::string text;
        int points;
    };
    // An empty line or an unreadable J2000 field ends the reading, so the good row after it is
    // lost and 2 points remain. A comment line is merely skipped, and a J2000 field of 0 still
    // gives a point.
    const Case cases[] = {
        {"empty line", rows + "\r\n" + CsvRow(2, 30), 2},
        {"J2000 no number", rows + "2,2,x,2022-03-07,19:46:40,1,2,3\r\n" + CsvRow(3, 30), 2},
        {"J2000 missing", rows + "2,2\r\n" + CsvRow(3, 30), 2},
        {"J2000 0 is a point without time", rows + "2,2,0,2000-01-01,12:00:00,1,2,3\r\n", 3},
        {"comment lines", rows + "# a note\r\n" + CsvRow(2, 30), 3},
        {"LF line ends", "#, ElapsedTime[s]\n0,0,5,d,t,1,2,3\n1,1,6,d,t,1,2,4\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImportTrackText(c.text, false, "");
        EXPECT_EQ(TrackCount, c.points);
    }
    ImportTrackText(rows, false, "");
    const TrackPoint &p = LoadedTrack[1];
    EXPECT_EQ(p.Time, 700000001);
    // The tolerance leaves room just for the rounding of one multiplication.
    EXPECT_NEAR(p.Latitude, 45.5 * kDeg, 1e-15);
    EXPECT_NEAR(p.Longitude, -73.25 * kDeg, 1e-15);
    const double values[] = {p.Altitude,   p.HorizontalSpeed, p.VerticalSpeed,    p.Density,
                             p.Pressure,   p.Temperature,     p.RelativeHumidity, p.CloudWater,
                             p.WindSpeedX, p.WindSpeedY,      p.WindSpeedZ};
    // Index 0 is the altitude, 20 in this row. The others must equal their own index, because
    // CsvRow writes 1 to 10 in this order.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(values[k], k == 0 ? 20 : k);
}

TEST_F(TrackImportTest, KmlLinesCarryTheirColourOnTheirFirstPoint) {
    // Three lines: one with a known style, one without a style and one whose style doesn't exist.
    // The coordinates are parted by spaces, LF and CR LF in turn.
    const std::string text =
        Kml("<Style id=\"red\">\r\n  <LineStyle>\r\n    <color>ff0000ff</color>\r\n"
            "  </LineStyle>\r\n</Style>\r\n"
            "<Placemark><name>A</name><styleUrl>#red</styleUrl><LineString><coordinates>\r\n"
            "   10,20 11,21,300\r\n 12,22,310  </coordinates></LineString></Placemark>\r\n"
            "<Placemark><LineString><coordinates>-1.5,-2.5,5\n-1.6,-2.6,6</coordinates>"
            "</LineString></Placemark>\r\n"
            "<Placemark><styleUrl>#nosuch</styleUrl><LineString><coordinates>7,8,9"
            "</coordinates></LineString></Placemark>\r\n");
    ASSERT_TRUE(ImportTrackText(text, false, ""));
    ASSERT_EQ(TrackCount, 6);
    struct Expected {
        double lon, lat, alt;
        int32_t colour;
    };
    // The colour marks where a line starts, and the points after it carry 0. Both the missing and
    // the unknown style fall back to ColorPathKML. The cast keeps the bits of 0xFF0000FF, which as
    // an int32_t is negative.
    const Expected expected[] = {
        {10, 20, 0, int32_t(0xFF0000FFu)}, {11, 21, 300, 0},   {12, 22, 310, 0},
        {-1.5, -2.5, 5, ColorPathKML},     {-1.6, -2.6, 6, 0}, {7, 8, 9, ColorPathKML},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TrackPoint &p = LoadedTrack[size_t(i)];
        EXPECT_NEAR(p.Longitude, expected[i].lon * kDeg, 1e-15);
        EXPECT_NEAR(p.Latitude, expected[i].lat * kDeg, 1e-15);
        EXPECT_EQ(p.Altitude, expected[i].alt);
        EXPECT_EQ(p.Colour, expected[i].colour);
        EXPECT_EQ(p.Time, 0);
    }
    // Index 2 has the greatest height, 310, of all three lines together. It is neither the first
    // nor the last point of the track, hence the "Apogee" below.
    EXPECT_EQ(TrackLast, 2);
    // No named point: the automatic placemarks.
    EXPECT_EQ(PlacemarkNames(), (std::vector<std::string>{"Start", "End", "Apogee"}));
}

TEST_F(TrackImportTest, KmlCoordinatesTakeOneTwoOrThreeValues) {
    struct Case {
        const char *coordinates;
        std::vector<std::array<double, 3>> points;
    };
    // The order is longitude, latitude, height. Missing values count as 0, a fourth is ignored and
    // a comma at the end adds nothing: "10" is longitude 10 at latitude 0 and height 0.
    const Case cases[] = {
        {"10,20 11,21,300", {{10, 20, 0}, {11, 21, 300}}},
        {"10", {{10, 0, 0}}},
        {"\r\n\t 1,2,3,4 5,6,7 \r\n", {{1, 2, 3}, {5, 6, 7}}},
        {"1,2,3,", {{1, 2, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.coordinates);
        ImportTrackText(Kml("<Placemark><LineString><coordinates>" + std::string(c.coordinates) +
                            "</coordinates></LineString></Placemark>"),
                        false, "");
        // ASSERT, because the loop below would read past the end of a track that came out too
        // short.
        ASSERT_EQ(TrackCount, int(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(LoadedTrack[i].Longitude, c.points[i][0] * kDeg, 1e-15);
            EXPECT_NEAR(LoadedTrack[i].Latitude, c.points[i][1] * kDeg, 1e-15);
            EXPECT_EQ(LoadedTrack[i].Altitude, c.points[i][2]);
        }
    }
}

TEST_F(TrackImportTest, KmlNamedPointsBecomePlacemarks) {
    // A UTF-8 name with entities, and one in the 8-bit code page.
    test::WriteBytes(
        dir / "points.kml",
        Kml("<Placemark><LineString><coordinates>1,2,3 4,5,6</coordinates></LineString>"
            "</Placemark><Placemark><name>Pico &amp; Cerro \xC2\xBA &#x263A; &lt;1&gt; "
            "&#xD800;</name>"
            "<Point><coordinates>4,5,6</coordinates></Point></Placemark>"
            "<Placemark><name>Empty</name><Point></Point></Placemark>"
            "<Placemark><name>Cp1252 \xBA</name><Point><coordinates>7,8</coordinates></Point>"
            "</Placemark>"));
    std::string path = Path("points.kml");
    ASSERT_TRUE(ImportTrack(path, false));
    // Points of the LineString only: the named points don't become part of the track.
    EXPECT_EQ(TrackCount, 2);
    // Three points have names, but "Empty" has no coordinates and is left out.
    ASSERT_EQ(PlacemarkCount, 2);
    // A lone surrogate is no character: the reference stays as written.
    EXPECT_EQ(Placemarks[0].Name, "Pico & Cerro º \xE2\x98\xBA <1> &#xD800;");
    EXPECT_EQ(Placemarks[0].Altitude, 6);
    EXPECT_NEAR(Placemarks[0].Latitude, 5 * kDeg, 1e-15);
    EXPECT_EQ(Placemarks[0].Time, 0);
    EXPECT_EQ(Placemarks[1].Name, "Cp1252 º"); // not UTF-8: kept as read
}

TEST_F(TrackImportTest, AMissingClosingTagEndsBothScans) {
    // Neither "Lost" nor the placemark after it is closed, so the search for the end of "Lost"
    // finds nothing.
    const std::string text =
        Kml("<Placemark><LineString><coordinates>1,2,3</coordinates></LineString></Placemark>"
            "<Placemark><name>Lost</name><Point><coordinates>1,2,3</coordinates></Point>"
            "<Placemark><LineString><coordinates>4,5,6</coordinates></LineString>");
    ASSERT_TRUE(ImportTrackText(text, false, ""));
    // The second line's point isn't reached, and "Lost" makes no placemark. That leaves the
    // automatic ones, without "Apogee" as the only point is also the first.
    EXPECT_EQ(TrackCount, 1);
    EXPECT_EQ(PlacemarkNames(), (std::vector<std::string>{"Start", "End"}));
}

TEST_F(TrackImportTest, FilesThatCannotBeReadChangeNothing) {
    // Something to lose: two points with "Start" and "End", which the failed imports below must
    // leave alone.
    ASSERT_TRUE(ImportTrackText(Csv({1, 2}), false, ""));
    for (const char *name : {"missing.csv", "empty.csv"}) {
        // Writes the empty file in both rounds; missing.csv is never made.
        test::WriteBytes(dir / "empty.csv", "");
        std::string path = Path(name);
        EXPECT_FALSE(ImportTrack(path, false));
        EXPECT_EQ(TrackCount, 2);
        EXPECT_EQ(PlacemarkCount, 2);
    }
    // Without a dialog host the dialog counts as cancelled.
    std::string path;
    EXPECT_FALSE(ImportTrack(path, false));
    EXPECT_EQ(TrackCount, 2);
    // A file that holds nothing readable still empties the loaded track first.
    test::WriteBytes(dir / "noise.txt", "no track here\r\n");
    path = Path("noise.txt");
    // The result is false as for a file that can't be read, so the caller can't tell from it
    // whether the old track is still there.
    EXPECT_FALSE(ImportTrack(path, false));
    EXPECT_EQ(TrackCount, 0);
    EXPECT_TRUE(Placemarks.empty());
}

TEST_F(TrackImportTest, ANumberBeyond32BitsEndsTheImportKeepingThePointsBefore) {
    // GGA gives the position and RMC the date. The checksums are right, so what stops the import
    // is the 1e12 in the satellites field, which no 32-bit integer can hold.
    const std::string log =
        test::NmeaSentence("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
        test::NmeaSentence("GPRMC,120000,A,4807.038,N,01131.000,E,1,90,050324,,") +
        test::NmeaSentence("GPGGA,120001,4807.038,N,01131.000,E,1,1e12,0.9,545,M,0,M,,");
    // False although a point was kept: the result tells that the import broke off, not that the
    // track is empty.
    EXPECT_FALSE(ImportTrackText(log, false, ""));
    EXPECT_EQ(TrackCount, 1);
    EXPECT_EQ(LoadedTrack.size(), 1u);
    // The kept point still gets its automatic placemarks, being both "Start" and "End".
    EXPECT_EQ(PlacemarkCount, 2);
}

} // namespace
} // namespace tarvo
