// GPS logs converted to KML beside them: the placemarks and the path of the fixes, the status
// note, files that are not converted, a write that fails, and the documents read by xmllint and
// GDAL's ogrinfo.
#include "track_files_support.h"

#include "links/gps_log_kml.h"
#include "links/track_import.h"
#include "startup/link_settings.h"

#include <cstdio>
#include <regex>

namespace tarvo {
namespace {

using test::NmeaSentence;

// Fixes at three time stamps, and one GGA of quality 0 that gives no point.
std::string ThreeFixes() {
    // Times run 235957, 235958 and 235959 on 31 December 2024, with altitudes 540.4, 541.4 and
    // 542.4. The position stays the same, so the points of the result differ only in time and
    // height.
    std::string log;
    for (int s = 0; s < 3; ++s) {
        const std::string t = "23595" + std::to_string(7 + s);
        // The altitude, the satellite count and the fix quality come from this sentence; the date,
        // speed and heading come from the RMC with the same time.
        log += NmeaSentence("GNGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,54" + std::to_string(s) +
                        ".4,M,46.9,M,,");
        log += NmeaSentence("GNRMC," + t + ",A,4807.038,N,01131.000,E,10.0,84.4,311224,003.1,W");
        // Its last three numbers are PDOP 2.5, HDOP 1.3 and VDOP 2.1. The table below expects HDOP
        // 1.300, so this value replaces the 0.9 that the GGA before it carries.
        log += NmeaSentence("GNGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1");
    }
    // This sentence brings a new time stamp but no valid fix, so it may close the third point
    // without adding a fourth.
    return log + NmeaSentence("GPGGA,000000,4807.038,N,01131.000,E,0,00,,,M,,M,,");
}

class GpsLogKmlTest : public test::TrackFilesTest {
protected:
    // KmlIconHost is a global setting that the tests change; the copy lets TearDown put it back
    // even after a failed assertion.
    std::string savedHost;
    void SetUp() override {
        TrackFilesTest::SetUp();
        savedHost = KmlIconHost;
    }
    void TearDown() override {
        KmlIconHost = savedHost;
        TrackFilesTest::TearDown();
    }

    // Converts the file as "Convert to KML …" does; the loaded track must stay as it was.
    bool Convert(const std::string &name, const std::string &bytes) {
        // The input lands in the test's own folder because the KML is written beside its source
        // under the same stem, as track.nmea gives track.kml.
        test::WriteBytes(dir / name, bytes);
        std::string path = Path(name);
        return ImportTrack(path, true);
    }

    // Call this last in a test: a skip or a failed ASSERT in here leaves only this helper, and the
    // skip marks the whole test as skipped although the checks before it ran.
    void ExpectPeersRead(const std::string &path, int features, const std::string &listed) {
        if (!test::HaveProgram("xmllint") || !test::HaveProgram("ogrinfo"))
            GTEST_SKIP() << "xmllint and ogrinfo (libxml2-utils, gdal-bin) are needed";
        const test::Output lint = test::RunCommand("xmllint --noout " + path);
        EXPECT_EQ(lint.status, 0) << lint.text;
        // A status of 0 is not enough, since anything xmllint prints counts as a failure too.
        EXPECT_EQ(lint.text, "");
        const test::Output ogr = test::RunCommand("ogrinfo -ro -al " + path);
        ASSERT_EQ(ogr.status, 0) << ogr.text;
        // ogrinfo prints a count for each layer, so the counts are added up to get the features of
        // the whole document.
        int count = 0;
        const std::regex feature("Feature Count: ([0-9]+)");
        for (std::sregex_iterator m(ogr.text.begin(), ogr.text.end(), feature), end; m != end; ++m)
            count += std::stoi((*m)[1]);
        EXPECT_EQ(count, features) << ogr.text;
        EXPECT_NE(ogr.text.find(listed), std::string::npos) << ogr.text;
    }
};

TEST_F(GpsLogKmlTest, AnNmeaLogBecomesPointsAndAPath) {
    // Two points are loaded first. The log converted next has three, so a conversion that also
    // loaded its points would show up as a TrackCount of 3.
    ASSERT_TRUE(ImportTrackText("<Placemark><LineString><coordinates>1,2,3 4,5,6</coordinates>"
                                "</LineString></Placemark>",
                                false, ""));
    EXPECT_TRUE(Convert("track.nmea", ThreeFixes()));
    EXPECT_EQ(TrackCount, 2); // the loaded track, untouched
    EXPECT_EQ(LastNote(), "File converted (3 points)");
    EXPECT_EQ(Append(""), "");
    EXPECT_EQ(Append2(""), "");

    const std::string kml = test::FileBytes(dir / "track.kml");
    // Only names made of digits match, which leaves out the path's own placemark. The pattern also
    // fixes the indentation and the CRLF line ends.
    const std::regex names("\r\n      <Placemark> <name>([0-9]+)</name>\r\n");
    std::vector<std::string> found;
    for (std::sregex_iterator m(kml.begin(), kml.end(), names), end; m != end; ++m)
        found.push_back((*m)[1]);
    EXPECT_EQ(found, (std::vector<std::string>{"1", "2", "3"}));
    // The document takes its name from the file without its extension.
    EXPECT_NE(kml.find("  <Document> <name>track</name>\r\n    <Style id=\"point\">\r\n"),
              std::string::npos);
    EXPECT_NE(kml.find("<href>https://maps.google.com/images/kml-icons/track-directional/"
                       "track-none.png</href>"),
              std::string::npos);
    // KML puts longitude first. 01131.000 is 11 + 31/60 = 11.516667 degrees and 4807.038 is 48 +
    // 7.038/60 = 48.117300. Points with equal positions are all kept.
    EXPECT_NE(kml.find("        <coordinates>\r\n"
                       "          11.516667,48.117300,540.4\r\n"
                       "          11.516667,48.117300,541.4\r\n"
                       "          11.516667,48.117300,542.4\r\n"
                       "        </coordinates>\r\n"),
              std::string::npos);
    // The first fix's table: the day it was taken, the speed of 10 knots in km/h, the heading's
    // degree sign as UTF-8.
    EXPECT_NE(kml.find("            <tr><th>Date</th><td>2024 Dec 31 Tue</td></tr>\r\n"
                       "            <tr><th>Time</th><td>23:59:57 UTC</td></tr>\r\n"
                       "            <tr><th>Latitude</th><td>48.117300N</td></tr>\r\n"
                       "            <tr><th>Longitude</th><td>11.516667E</td></tr>\r\n"
                       "            <tr><th>Altitude</th><td>540.40m</td></tr>\r\n"
                       "            <tr><th>Speed</th><td>18.52kph</td></tr>\r\n"
                       "            <tr><th>Heading</th><td>84.40\xC2\xBA</td></tr>\r\n"
                       "            <tr><th>HDOP</th><td>1.300</td></tr>\r\n"
                       "            <tr><th>VDOP</th><td>2.100</td></tr>\r\n"
                       "            <tr><th>PDOP</th><td>2.500</td></tr>\r\n"
                       "            <tr><th>Satellites</th><td>8  (Valid, Non-differential GPS "
                       "fix)</td></tr>\r\n"),
              std::string::npos);
    // The day comes from the RMC date 311224 (day, month, year) and the time from 235957.
    EXPECT_NE(kml.find("<TimeStamp> <when>2024-12-31T23:59:57.000Z</when> </TimeStamp>"),
              std::string::npos);
    // Comparing the very end of the file shows that the path is the last placemark and that
    // nothing follows the closing tag.
    const std::string tail = "        </coordinates>\r\n      </LineString>\r\n    </Placemark>\r\n"
                             "  </Document>\r\n</kml>\r\n";
    EXPECT_EQ(kml.substr(kml.size() - tail.size()), tail);
    // Three points and the path make four features.
    ExpectPeersRead(Path("track.kml"), 4, "Name (String) = 3");
}

TEST_F(GpsLogKmlTest, AGpsTextLogIsConvertedTheSameWay) {
    // These lines carry a signed longitude, a speed already in km/h and no fix quality number as a
    // GGA has.
    EXPECT_TRUE(Convert("drive.log", "2024-03-05 12:00:01 A,48.5,-11.25,545.4,36,90,x,8,0.9,"
                                      "1.2\r\n2024-03-05 12:00:02 A,48.5,-11.26,546,36,91,x,8,"
                                      "0.9,1.2\r\n"));
    EXPECT_EQ(LastNote(), "File converted (2 points)");
    const std::string kml = test::FileBytes(dir / "drive.kml");
    EXPECT_NE(kml.find("<td>8  (Valid, Non-differential GPS fix)</td>"), std::string::npos);
    // The NMEA log got its PDOP from a GSA sentence; without such a source the row stays in the
    // table with zero.
    EXPECT_NE(kml.find("<tr><th>PDOP</th><td>0.000</td></tr>"), std::string::npos);
    // The 36 passes through unchanged, unlike the 10 knots of the NMEA log, which became 18.52.
    EXPECT_NE(kml.find("<tr><th>Speed</th><td>36.00kph</td></tr>"), std::string::npos);
    // The minus sign turns into the letter W and the number is shown without it.
    EXPECT_NE(kml.find("<tr><th>Longitude</th><td>11.250000W</td></tr>"), std::string::npos);
    // Two points and the path make three features.
    ExpectPeersRead(Path("drive.kml"), 3, "Name (String) = Path");
}

TEST_F(GpsLogKmlTest, ALogWithoutAUsableFixWritesNothingOverTheFileBesideIt) {
    test::WriteBytes(dir / "empty.kml", "the user's own");
    // The only sentence has fix quality 0, so there is no point to write and the conversion must
    // fail before it touches the KML of the same stem.
    EXPECT_FALSE(Convert("empty.nmea", NmeaSentence("GPGGA,000000,4807.038,N,01131.000,E,0,00,,,M,,"
                                                "M,,")));
    EXPECT_EQ(LastNote(), "Error reading empty.nmea");
    EXPECT_EQ(test::FileBytes(dir / "empty.kml"), "the user's own");
    EXPECT_EQ(Append(""), "");
    EXPECT_EQ(Append2(""), "");
}

TEST_F(GpsLogKmlTest, TrackFilesAreNotConverted) {
    for (const char *name : {"track.csv", "track.kml.txt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string(name) == "track.csv"
                                      ? "#, ElapsedTime[s]\r\n0,0,5,d,t,1,2,3\r\n"
                                      : "<Placemark><LineString></LineString></Placemark>";
        // Unlike a log without fixes, a track file is refused silently: the result is false and no
        // status note appears.
        EXPECT_FALSE(Convert(name, bytes));
        EXPECT_TRUE(note.texts.empty());
    }
    // The two entries are the inputs written by the loop, so no KML was made. The count has to
    // come before log.kml adds a third file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);
    // A log named ".kml" would be converted over itself: refused.
    EXPECT_FALSE(Convert("log.kml", ThreeFixes()));
    EXPECT_EQ(test::FileBytes(dir / "log.kml"), ThreeFixes());
    EXPECT_EQ(LastNote(), "Error writing log.kml");
}

TEST_F(GpsLogKmlTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    Convert("track.nmea", ThreeFixes());
    // This result, made with the setting as the test found it, is the reference for the fallback
    // below.
    const std::string first = test::FileBytes(dir / "track.kml");
    // Converting again replaces the file.
    KmlIconHost = "http://icons.example.org:8080/";
    Convert("track.nmea", ThreeFixes());
    EXPECT_NE(test::FileBytes(dir / "track.kml").find("http://icons.example.org:8080/images/"),
              std::string::npos);
    // A host that is no plain address falls back to the default.
    KmlIconHost = "javascript:alert(1)";
    Convert("track.nmea", ThreeFixes());
    // Byte equality also requires that the output holds nothing that changes from run to run, such
    // as the time of conversion.
    EXPECT_EQ(test::FileBytes(dir / "track.kml"), first);

    // The target cannot be replaced (a folder stands in its place, whoever runs the test).
    std::filesystem::create_directory(dir / "blocked.kml");
    // The file inside keeps the folder from being removed as an empty one, and its content later
    // shows that it was left alone.
    test::WriteBytes(dir / "blocked.kml" / "old", "old");
    // This adds blocked.nmea, so the folder ends with four entries: track.nmea, track.kml,
    // blocked.nmea and the folder blocked.kml. A leftover temporary file would make a fifth.
    Convert("blocked.nmea", ThreeFixes());
    EXPECT_EQ(LastNote(), "Error writing blocked.kml");
    EXPECT_EQ(test::FileBytes(dir / "blocked.kml" / "old"), "old");
    EXPECT_EQ(Append(""), "");
    EXPECT_EQ(Append2(""), "");
    // Nothing was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              4);
}

} // namespace
} // namespace tarvo
