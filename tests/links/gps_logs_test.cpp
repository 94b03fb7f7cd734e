// GPS logs read into the loaded track: the NMEA sentences and their checksums, the emit-on-change
// rule of the time stamps, GPS text logs, and the points against gpsd's own decoder of logs that
// gpsbabel writes from a route of our own.
#include "track_files_support.h"

#include "common/calendar.h"
#include "links/gps_logs.h"
#include "links/track_import.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>

namespace tarvo {
namespace {

using test::TrackFilesTest;

// Radians per degree. The loaded track keeps its angles in radians, so the tests divide by this to
// compare degrees.
constexpr double kDeg = 0.0174532925199433;

using test::NmeaSentence;

// This body and the next share the time 123519, which makes them one fix. They are kept without
// the dollar sign, star and checksum, which NmeaSentence adds, so tests can alter the text and
// still get a valid sentence.
const std::string kGga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kRmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";

// The result is false when the text gives no point, and the track loaded before is then gone as
// well.
bool Import(const std::string &text) {
    return ImportTrackText(text, false, "");
}

TEST(NmeaChecksum, IsTheExclusiveOrBetweenDollarAndStar) {
    // Published sentences with their checksums.
    EXPECT_EQ(NmeaChecksum("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"),
              0x47);
    EXPECT_EQ(NmeaChecksum("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"),
              0x6A);
    // With nothing between the two marks there is nothing to combine, so the result is 0; an empty
    // text gives the same.
    EXPECT_EQ(NmeaChecksum("$*00"), 0);
    EXPECT_EQ(NmeaChecksum(""), 0);
}

TEST(GpsFixName, NamesTheQualityClampedToTheTable) {
    // Numbers below the table take its first name and numbers above it the last, so -3 reads as 0
    // and 12 as 9.
    EXPECT_EQ(GpsFixName(-3), "Fix not available");
    EXPECT_EQ(GpsFixName(1), "Non-differential GPS fix");
    EXPECT_EQ(GpsFixName(2), "Differential GPS (WAAS) fix");
    EXPECT_EQ(GpsFixName(5), "Float RTK");
    EXPECT_EQ(GpsFixName(9), "Unknown");
    EXPECT_EQ(GpsFixName(12), "Unknown");
}

class NmeaImportTest : public TrackFilesTest {};

TEST_F(NmeaImportTest, GgaAndRmcOfOneTimeGiveOnePointAndGgaAloneNone) {
    ASSERT_TRUE(Import(NmeaSentence(kGga) + NmeaSentence(kRmc)));
    ASSERT_EQ(TrackCount, 1);
    // This refers into LoadedTrack, so it must not be used after the second import below, which
    // empties the vector.
    const TrackPoint &p = LoadedTrack[0];
    // 48 + 7.038/60 is exactly 48.1173, which allows the tight tolerance. The longitude 11 + 31/60
    // has no end, so its expected value is rounded and needs 1e-6.
    EXPECT_NEAR(p.Latitude / kDeg, 48.1173, 1e-12);
    EXPECT_NEAR(p.Longitude / kDeg, 11.516667, 1e-6);
    EXPECT_EQ(p.Altitude, 545.4);
    // 1994-03-23 12:35:19 UTC; the speed in m/s (22.4 knots).
    EXPECT_EQ(FormatTimeStamp(p.Time), "1994-03-23T12:35:19.000Z");
    // 22.4 knots times 0.514444 gives 11.5235456 m/s.
    EXPECT_NEAR(p.HorizontalSpeed, 22.4 * 0.514444, 1e-12);
    EXPECT_EQ(p.Colour, 0);

    // A GGA has a time but no date, and alone it gives no point. The failed import also clears the
    // point loaded above instead of keeping it.
    EXPECT_FALSE(Import(NmeaSentence(kGga)));
    EXPECT_EQ(TrackCount, 0);
    EXPECT_TRUE(LoadedTrack.empty());
}

TEST_F(NmeaImportTest, DamagedSentencesAreSkipped) {
    std::string wrong = NmeaSentence(kRmc);
    // A sentence ends in two checksum digits, CR and LF, so the third character from the end is
    // the last digit. Swapping it for 0, or for 1 if it was 0, gives a different digit each time.
    wrong[wrong.size() - 3] = wrong[wrong.size() - 3] == '0' ? '1' : '0';
    const std::string rmc = NmeaSentence(kRmc);
    struct Case {
        const char *what;
        std::string text;
        int points;
    };
    // Each case keeps the GGA whole and damages or surrounds the RMC; without a good RMC there is
    // no point. A new dollar sign starts a sentence afresh, so a broken one before it does no
    // harm. A line break inside a sentence ends it, yet none is needed between two sentences. For
    // the length, 127 characters and the dollar sign make 128 before the star, which is accepted;
    // one comma more is not.
    const Case cases[] = {
        {"whole", NmeaSentence(kGga) + rmc, 1},
        {"wrong checksum", NmeaSentence(kGga) + wrong, 0},
        {"a $ before the star", NmeaSentence(kGga) + "$GPRMC,123519,A,48$" + rmc.substr(1), 1},
        {"cut short by the next sentence", NmeaSentence(kGga) + rmc.substr(0, 30) + rmc, 1},
        {"no checksum characters", NmeaSentence(kGga) + rmc.substr(0, rmc.size() - 4), 0},
        {"longer than 128 characters",
         NmeaSentence(kGga) + NmeaSentence(kRmc + std::string(128 - kRmc.size(), ',')), 0},
        {"128 characters exactly",
         NmeaSentence(kGga) + NmeaSentence(kRmc + std::string(127 - kRmc.size(), ',')), 1},
        {"split over lines", NmeaSentence(kGga) + rmc.substr(0, 20) + "\r\n" + rmc.substr(20), 0},
        {"one line", NmeaSentence(kGga).substr(0, NmeaSentence(kGga).size() - 2) + rmc, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The return value is ignored because the cases with 0 points return false. TrackCount
        // shows the outcome of this case alone, as an import replaces the track.
        Import(c.text);
        EXPECT_EQ(TrackCount, c.points);
    }
}

TEST_F(NmeaImportTest, EveryTimeStampGivesOnePointTheLastAtTheEnd) {
    std::string log;
    for (int s = 0; s < 3; ++s) {
        const std::string t = "12000" + std::to_string(s);
        // The GGA says north and the RMC of the same time says south. The points are expected at
        // -48.1173, so the later sentence decides the position. Altitudes are 100, 110 and 120 m.
        log += NmeaSentence("GPGGA," + t + ",4807.038,N,01131.000,W,2,08,0.9," +
                        std::to_string(100 + 10 * s) + ",M,46.9,M,,");
        log += NmeaSentence("GPRMC," + t + ",A,4807.038,S,01131.000,W,1.0,90,050324,,");
        log += NmeaSentence("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1");
    }
    ASSERT_TRUE(Import(log));
    ASSERT_EQ(TrackCount, 3);
    for (int s = 0; s < 3; ++s) {
        const TrackPoint &p = LoadedTrack[size_t(s)];
        EXPECT_EQ(FormatTimeStamp(p.Time), "2024-03-05T12:00:0" + std::to_string(s) + ".000Z");
        EXPECT_NEAR(p.Latitude / kDeg, -48.1173, 1e-12);
        EXPECT_NEAR(p.Longitude / kDeg, -11.516667, 1e-6);
        EXPECT_EQ(p.Altitude, 100 + 10 * s);
        // The climb is measured from the point before: 10 m in 1 s. The first point has none
        // before it and gets 0.
        EXPECT_DOUBLE_EQ(p.VerticalSpeed, s == 0 ? 0 : 10);
    }
    // TrackLast is the index of the last point, one less than the count.
    EXPECT_EQ(TrackLast, 2);
    ASSERT_EQ(PlacemarkCount, 2); // the highest point is the last: no "Apogee"
    EXPECT_EQ(Placemarks[0].Name, "Start");
    EXPECT_EQ(Placemarks[1].Name, "End");
}

TEST_F(NmeaImportTest, AnyTalkerIsReadAndSniffed) {
    const std::string gp = NmeaSentence(kGga) + NmeaSentence(kRmc);
    // Replacing the first two letters changes the checksum, so the sentences are built again from
    // their bodies.
    const std::string gn = NmeaSentence("GN" + kGga.substr(2)) + NmeaSentence("GN" + kRmc.substr(2));
    EXPECT_EQ(TrackFileKindOf(gn), TrackFileKind::Nmea);
    ASSERT_TRUE(Import(gp));
    // A copy, not a reference, because the next import replaces the vector's content.
    const TrackPoint fromGp = LoadedTrack[0];
    ASSERT_TRUE(Import(gn));
    ASSERT_EQ(TrackCount, 1);
    EXPECT_EQ(LoadedTrack[0].Latitude, fromGp.Latitude);
    EXPECT_EQ(LoadedTrack[0].Longitude, fromGp.Longitude);
    EXPECT_EQ(LoadedTrack[0].Time, fromGp.Time);
    // Sentences that are none of the three are passed over.
    ASSERT_TRUE(Import(NmeaSentence(kGga) + NmeaSentence("GPVTG,084.4,T,,M,022.4,N,041.5,K") +
                       NmeaSentence(kRmc)));
    EXPECT_EQ(TrackCount, 1);
}

TEST_F(NmeaImportTest, GpsTextLogLinesAreFixes) {
    // The lines cover spaces at both ends, an empty line, a date with the day first, and a last
    // line that lacks the space after its time.
    const std::string log = "  2024-03-05 12:00:01 A,48.5,-11.25,545.4,36,90,x,8,0.9,1.2  \r\n"
                            "\r\n"
                            "05.03.2024 12:00:11 A,48.6,-11.3,600,18,91,x,7,1.0,1.3\n"
                            "2024-03-05 12:00:21,48.7,-11.4,700,18,92,x,7,1.0,1.3\n";
    EXPECT_EQ(TrackFileKindOf(log), TrackFileKind::GpsText);
    ASSERT_TRUE(Import(log));
    // The empty line gives no point, while the last line still counts as one although its fields
    // are lost.
    ASSERT_EQ(TrackCount, 3);
    const TrackPoint &a = LoadedTrack[0], &b = LoadedTrack[1], &c = LoadedTrack[2];
    EXPECT_EQ(FormatTimeStamp(a.Time), "2024-03-05T12:00:01.000Z");
    EXPECT_EQ(FormatTimeStamp(b.Time), "2024-03-05T12:00:11.000Z"); // day first
    EXPECT_NEAR(a.Latitude / kDeg, 48.5, 1e-12);
    EXPECT_NEAR(a.Longitude / kDeg, -11.25, 1e-12);
    // 36 km/h divided by 3.6 is 10 m/s.
    EXPECT_NEAR(a.HorizontalSpeed, 10, 1e-12); // 36 km/h
    // From 545.4 m to 600 m is 54.6 m in 10 s.
    EXPECT_NEAR(b.VerticalSpeed, 5.46, 1e-12);
    // A time without a space after it swallows the line's fields.
    EXPECT_EQ(c.Latitude, 0);
    EXPECT_EQ(c.Altitude, 0);
}

// ---- gpsd's decoder as the truth for logs that gpsbabel writes from a route of our own.

struct GpsdFix {
    // Degrees, metres and metres per second, the units the loaded track is brought to for the
    // comparison.
    double lat, lon, alt, speed;
};

// time stamp -> the fix gpsdecode reports for it.
std::map<std::string, GpsdFix> GpsdFixes(const std::string &json) {
    // Keyed by time, so a later report with the same time replaces the earlier one.
    std::map<std::string, GpsdFix> fixes;
    // The quotes around the key make it match whole names only. A text value keeps its quotes in
    // the second group, and the time is stripped of them further down.
    const std::regex field("\"(time|lat|lon|alt|speed)\":(\"[^\"]*\"|[-0-9.]+)");
    std::istringstream lines(json);
    for (std::string line; std::getline(lines, line);) {
        // gpsdecode writes several classes of report; only TPV holds the position.
        if (line.find("\"class\":\"TPV\"") == std::string::npos)
            continue;
        std::map<std::string, std::string> v;
        for (std::sregex_iterator m(line.begin(), line.end(), field), end; m != end; ++m)
            v[(*m)[1]] = (*m)[2];
        // A report lacking time, latitude or altitude is left out. A missing speed is taken as 0.
        if (v.count("time") && v.count("lat") && v.count("alt"))
            fixes[v["time"].substr(1, v["time"].size() - 2)] = {
                std::stod(v["lat"]), std::stod(v["lon"]), std::stod(v["alt"]),
                v.count("speed") ? std::stod(v["speed"]) : 0};
    }
    return fixes;
}

// A route with every hemisphere, rising and falling, at one fix per 7 s.
std::string RouteGpx() {
    std::string gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<gpx version=\"1.0\" creator=\"test\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/0\"><trk><trkseg>\n";
    // Forty steps just stay in range: latitude runs from -60 to 60.9 and longitude from 179.5 to
    // -175.4. One more step would pass -180.
    for (int i = 0; i < 40; ++i) {
        char point[512];
        // The last point is at 273 s, or 23:04:33, so minutes and seconds are enough and the hour
        // never changes.
        const int seconds = 7 * i;
        std::snprintf(point, sizeof point,
                      "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele>"
                      "<time>2024-03-05T23:%02d:%02dZ</time><fix>3d</fix><sat>%d</sat>"
                      "<hdop>0.9</hdop><speed>%.3f</speed><course>%.1f</course></trkpt>\n",
                      -60 + 3.1 * i, 179.5 - 9.1 * i, 100 + 37.5 * (i % 13), seconds / 60,
                      seconds % 60, 4 + i % 8, 0.5 * i, 9.0 * i);
        gpx += point;
    }
    return gpx + "</trkseg></trk></gpx>\n";
}

TEST_F(NmeaImportTest, PointsEqualGpsdsFixesOfAGpsbabelLog) {
    if (!test::HaveProgram("gpsbabel") || !test::HaveProgram("gpsdecode"))
        GTEST_SKIP() << "gpsbabel and gpsdecode (Debian gpsbabel, gpsd-clients) are needed";
    test::WriteBytes(dir / "route.gpx", RouteGpx());
    const test::Output made = test::RunCommand("gpsbabel -i gpx -f " + Path("route.gpx") +
                                               " -o nmea -F " + Path("route.nmea"));
    ASSERT_EQ(made.status, 0) << made.text;
    const std::string nmea = test::FileBytes(dir / "route.nmea");
    const test::Output decoded = test::RunCommand("gpsdecode < " + Path("route.nmea"));
    ASSERT_EQ(decoded.status, 0) << decoded.text;
    const std::map<std::string, GpsdFix> truth = GpsdFixes(decoded.text);
    // Guards against a comparison that passes because the decoder reported almost nothing.
    ASSERT_GE(truth.size(), 30u);

    // The same log from a multi-system receiver: talker "GN", checksums made anew.
    std::string gn;
    std::istringstream lines(nmea);
    for (std::string line; std::getline(lines, line);) {
        const size_t star = line.find('*');
        // Skips the first three characters, the dollar sign and the old talker, and stops at the
        // star. The old checksum and any CR after it are thus dropped.
        if (line.size() > 3 && line[0] == '$' && star != std::string::npos)
            gn += NmeaSentence("GN" + line.substr(3, star - 3));
    }

    for (const std::string &log : {nmea, gn}) {
        ASSERT_TRUE(Import(log));
        // The import must give all 40 points, including those for which gpsd reports no fix.
        ASSERT_EQ(TrackCount, 40);
        size_t compared = 0;
        for (int i = 0; i < TrackCount; ++i) {
            const TrackPoint &p = LoadedTrack[size_t(i)];
            const auto fix = truth.find(FormatTimeStamp(p.Time));
            if (fix == truth.end())
                continue; // gpsd reports each fix at the end of its cycle, the first one not
            SCOPED_TRACE(fix->first);
            // The log's digits: minutes to 0.001, metres to 0.001, knots to 0.01.
            EXPECT_NEAR(p.Latitude / kDeg, fix->second.lat, 1e-9);
            EXPECT_NEAR(p.Longitude / kDeg, fix->second.lon, 1e-9);
            EXPECT_NEAR(p.Altitude, fix->second.alt, 1e-9);
            // The log's step of 0.01 knots is about 0.005 m/s, ten times this tolerance, so a
            // speed read one step wrong would fail.
            EXPECT_NEAR(p.HorizontalSpeed, fix->second.speed, 0.0005);
            ++compared;
        }
        // Each reported fix must have found its point; a time stamp formatted or dated wrongly
        // would be missed by the lookup and lower this count.
        EXPECT_EQ(compared, truth.size());
    }
}

} // namespace
} // namespace tarvo
