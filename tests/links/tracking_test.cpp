// The tracking link: receivers over a socat pair, the web position services and the balloon
// forecast against loopback servers, and the KML track files read back by xmllint and ogrinfo.
#include "common/calendar.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "link_fixture.h"
#include "links/balloon_forecast.h"
#include "links/http_get.h"
#include "links/nmea.h"
#include "links/track_kml.h"
#include "links/tracking_ends.h"
#include "links/tracking_poll.h"
#include "links/web_positions.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "tests/platform/download/loopback_tls.h"
#include "tests/platform/serial/pty_pair.h"
#include "tests/world/loopback_http.h"
#include "track_files_support.h"
#include "world/bodies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::CountOf;
using test::FileBytes;
using test::HaveProgram;
using test::RunCommand;
using testing::LoopbackHttp;
using testing::SocatPair;

// Radians per degree. The ends hold latitude, longitude and course in radians, so the tests divide
// by this to compare in degrees.
constexpr double kDeg = std::numbers::pi / 180;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Counts CRLF pairs, so a line ended by a bare newline does not count and a wrong line end shows
// up as a short count.
size_t Lines(const std::string &text) {
    return CountOf(text, "\r\n");
}

// Every test starts with closed ends, a private presets folder and tracking files written.
class TrackingTest : public testing::LinkTest {
protected:
    // A fresh folder per test. KML files, logs and certificates go below it, so TearDown can
    // remove them in one step.
    fs::path dir;
    std::string savedPresets;
    LaunchFields savedFields;

    void SetUp() override {
        LinkTest::SetUp();
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tarvo-tracking-XXXXXX";
        dir = mkdtemp(pattern);
        savedPresets = PresetsFolder;
        // The trailing slash is part of the setting's value, as it is for LogsFolder further down.
        PresetsFolder = dir.string() + "/";
        // A copy of the whole form. Tests overwrite Preset, Lat, Lon, Alt and Time in the global,
        // and TearDown puts this copy back.
        savedFields = MissionFields;
        MissionFields.SetText("Preset", "Default");
        TestSwitch = false;
        TestMode = false;
        TrackLog = true;
        TrackSync = false;
        TrackRefresh = 60;
        LogInput = LogInput2 = true;
        FullDataLog = false;
        RelativeAngles = false;
        ClearTracking();
    }
    void TearDown() override {
        // The ends are stopped while they still hold their port handles. Assigning blank ends
        // first would lose those handles.
        StopTracking();
        ClearTracking();
        TrackEnd = TrackingEnd{};
        StationEnd = TrackingEnd{};
        TestMode = false;
        TrackSync = false;
        MissionFields = savedFields;
        PresetsFolder = savedPresets;
        // The Select test installs a lambda here that captures its own locals by reference, so it
        // must not outlive that test.
        EngineFrontend.SelectedObject = nullptr;
        HttpGetCaFile.clear();
        AprsHost = DefaultAprsHost;
        TrackingServer = DefaultTrackingServer;
        BalloonServer = DefaultBalloonServer;
        fs::remove_all(dir);
        LinkTest::TearDown();
    }

    // An end open on a source without a port, its KML file in the folder.
    void OpenAs(TrackingEnd &end, const std::string &port) {
        // The end is recognised by its address: StationEnd takes row 1, and another end, such as
        // TrackEnd, takes row 0. The row then picks the name and label passed below.
        const int row = &end == &StationEnd ? 1 : 0;
        LinkRows[size_t(row)].LinkPort = port;
        ASSERT_TRUE(OpenTrackingSource(end, row, "Default", row ? "Station" : "Tracking",
                                       row ? "Stat" : "Track", "ff0000ff", 0x0000ff));
    }
    // Follows the names OpenAs gives: preset "Default" and end "Tracking" make
    // Default.Tracking.kml.
    std::string KmlOf(const char *name) const {
        return FileBytes(dir / (std::string("Default.") + name + ".kml"));
    }
};

// ---- The KML track file ----------------------------------------------------------------------

TEST_F(TrackingTest, TrackKmlGrowsByOneLinePerPointAndStaysReadable) {
    TrackingEnd end;
    end.Name = "Tracking";
    end.KmlColour = "ff00ffff";
    end.KmlPath = (dir / "t.kml").string();
    test::WriteBytes(end.KmlPath, ""); // an empty file gets the header as a new one does

    WriteTrackKml(end, "2.740993,39.584535,93.0\r\n");
    const std::string first = FileBytes(end.KmlPath);
    // 21 header lines, one point line and 5 closing lines make 27, the count later tests expect of
    // a file with a single point.
    EXPECT_EQ(Lines(first), 21u + 1 + 5);
    // rfind with position 0 can match only at the very start, so this checks that the file begins
    // with the header.
    EXPECT_EQ(first.rfind(TrackKmlHeader("Tracking", "ff00ffff"), 0), 0u);
    EXPECT_NE(first.find("<color>ff00ffff</color>"), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - TrackKmlClosing().size()), TrackKmlClosing());

    const std::string second = "2.750000,39.590000,120.5\r\n";
    WriteTrackKml(end, second);
    const std::string grown = FileBytes(end.KmlPath);
    // Growth by exactly the new line's bytes shows that the point went in ahead of the closing and
    // that the closing was neither doubled nor lost.
    EXPECT_EQ(grown.size(), first.size() + second.size());
    EXPECT_EQ(CountOf(grown, "</kml>"), 1u);

    // xmllint and ogrinfo are optional: on a machine without them these checks are skipped and do
    // not fail.
    if (HaveProgram("xmllint")) {
        EXPECT_EQ(RunCommand("xmllint --noout " + end.KmlPath).status, 0);
    }
    if (HaveProgram("ogrinfo")) {
        const auto out = RunCommand("ogrinfo -ro -al " + end.KmlPath);
        EXPECT_EQ(out.status, 0) << out.text;
        // KML coordinates run longitude, latitude, altitude. ogrinfo drops trailing zeros, so 93.0
        // comes back as 93 and 39.590000 as 39.59.
        EXPECT_NE(out.text.find("LINESTRING Z (2.740993 39.584535 93,2.75 39.59 120.5)"),
                  std::string::npos)
            << out.text;
    }
}

TEST_F(TrackingTest, AFileCutByHandIsKeptAndANewOneBegun) {
    TrackingEnd end;
    end.Name = "Station";
    end.KmlColour = "ff0000ff";
    end.KmlPath = (dir / "s.kml").string();
    WriteTrackKml(end, "1.000000,2.000000,3.0\r\n");
    std::string cut = FileBytes(end.KmlPath);
    // Twelve bytes fall inside the closing, so the point line stays whole but the file no longer
    // ends as the writer left it. That is enough for the next write to set the file aside.
    cut.resize(cut.size() - 12);
    test::WriteBytes(end.KmlPath, cut);

    WriteTrackKml(end, "4.000000,5.000000,6.0\r\n");
    const std::string fresh = FileBytes(end.KmlPath);
    // 27 lines again: header, the new point and closing, with nothing carried over from the cut
    // file.
    EXPECT_EQ(Lines(fresh), 27u);
    EXPECT_NE(fresh.find("4.000000,5.000000,6.0"), std::string::npos);
    EXPECT_EQ(fresh.find("1.000000,2.000000"), std::string::npos);
    // The old file must survive byte for byte under a name with 14 digits put before the
    // extension, and exactly once.
    int aside = 0;
    for (const auto &e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), std::regex(R"(s\.\d{14}\.kml)"))) {
            ++aside;
            EXPECT_EQ(FileBytes(e.path()), cut);
        }
    EXPECT_EQ(aside, 1);
}

// ---- Opening the ends ------------------------------------------------------------------------

TEST(TrackingSources, ByThePortTextWithoutRegardToCase) {
    // A few words name a source in upper or lower case, and "NETWORK" counts as none. The device
    // names ttyUSB0 and COM3 match no such word and are taken as receivers.
    const struct {
        const char *port;
        int32_t source;
    } cases[] = {{"None", SourceNone},   {"NETWORK", SourceNone},     {"audio", SourceAudio},
                 {"Aprs", SourceAprs},   {"server", SourceServer},    {"SELECT", SourceSelect},
                 {"Fixed", SourceFixed}, {"ttyUSB0", SourceReceiver}, {"COM3", SourceReceiver}};
    for (const auto &c : cases)
        EXPECT_EQ(TrackingSourceOf(c.port), c.source) << c.port;
    // A preset name containing a slash yields an empty path, so a track file cannot land outside
    // the presets folder through its name.
    EXPECT_EQ(TrackKmlPath("../x", "Tracking"), "");
    EXPECT_EQ(TrackKmlPath("a/b", "Tracking"), "");
}

TEST_F(TrackingTest, TrackSyncOpensOnlyTheTrackingEndAndAnOldFileIsKept) {
    // The pair's path is not one of the source words, so row 0 opens as a receiver on a real
    // pseudo-terminal.
    SocatPair tracked;
    LinkRows[0].LinkPort = tracked.Path();
    // Row 1 names a source that would open by itself. With TrackSync on it has to stay closed,
    // which the SourceNone check below confirms.
    LinkRows[1].LinkPort = "Fixed";
    test::WriteBytes(dir / "Default.Tracking.kml", "old track");
    TrackSync = true;
    StartTracking();
    EXPECT_EQ(TrackEnd.Source, SourceReceiver);
    EXPECT_EQ(StationEnd.Source, SourceNone);
    EXPECT_TRUE(AnyLinkOpen());
    // The shared table of ends has to carry the same handle as the end itself.
    EXPECT_EQ(TrackingEnds[0].PortHandle, TrackEnd.ComPort);
    EXPECT_FALSE(fs::exists(dir / "Default.Tracking.kml")); // moved aside, nothing new yet
    bool kept = false;
    for (const auto &e : fs::directory_iterator(dir))
        kept = kept || (std::regex_match(e.path().filename().string(),
                                         std::regex(R"(Default\.Tracking\.\d{14}\.kml)")) &&
                        FileBytes(e.path()) == "old track");
    EXPECT_TRUE(kept);
    StopTracking();
    EXPECT_FALSE(AnyLinkOpen());
    EXPECT_NE(std::find(log.begin(), log.end(), "COM port closed"), log.end());
}

// ---- Receivers -------------------------------------------------------------------------------

class ReceiverTest : public TrackingTest {
protected:
    // As a member the pair exists before SetUp reads its path, and it is destroyed after TearDown
    // has closed the port at the other side.
    SocatPair pair;
    void SetUp() override {
        TrackingTest::SetUp();
        LinkRows[0].LinkPort = pair.Path();
        ASSERT_TRUE(
            OpenTrackingSource(TrackEnd, 0, "Default", "Tracking", "Track", "ff00ffff", 0x00ffff));
    }
    // Text is sent before the poll and waits in the pseudo-terminal until PollTracking reads it. A
    // failed ASSERT here leaves only this helper; the calling test goes on, marked as failed.
    void Send(const std::string &text) { ASSERT_TRUE(pair.Send(text)); }
};

TEST_F(ReceiverTest, TheTestBlockGivesItsFixAndTheFirstSlot) {
    Send(NmeaTestBlock);
    PollTracking(TrackEnd);
    EXPECT_NEAR(TrackEnd.Latitude / kDeg, 39.584535, 1e-6);
    EXPECT_NEAR(TrackEnd.Longitude / kDeg, 2.740993, 1e-6);
    EXPECT_NEAR(TrackEnd.Altitude, 93.0, 0.05);
    int32_t y, mo, d, h, mi, wd;
    double s;
    J2000ToDate(TrackEnd.FixTime, y, mo, d, h, mi, s, wd);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, int(s)}),
              std::vector<int>({2010, 12, 26, 14, 49, 54}));
    EXPECT_TRUE(TrackEnd.HasFix);
    // LastPoint is an index, not a count: 0 means one stored point.
    EXPECT_EQ(TrackEnd.LastPoint, 0);
    EXPECT_EQ(TrackEnd.Points[0].Colour, 0x00ffff);
    EXPECT_EQ(TrackingEndStates[0].LastIndex, 0);
    EXPECT_TRUE(TrackingEndStates[0].HasFix);
    EXPECT_EQ(Lines(KmlOf("Tracking")), 27u);

    // The same fix again: no new point and no KML line, but the time moves on.
    Send(test::NmeaSentence("GPGGA,144955,3935.0721,N,00244.4596,E,1,09,1.0,42.0,M,51.0,M,,"));
    // The sentence just sent encodes the stored position: 3935.0721 N is 39 + 35.0721/60 =
    // 39.584535, 00244.4596 E is 2 + 44.4596/60 = 2.740993, and 42.0 m plus the 51.0 m separation
    // gives 93.0.
    PollTracking(TrackEnd);
    EXPECT_EQ(TrackEnd.LastPoint, 0);
    EXPECT_EQ(Lines(KmlOf("Tracking")), 27u);
    // The time of the existing point is updated in place: its seconds go from 54 to 55 while the
    // index and the file stay as they were.
    J2000ToDate(TrackEnd.Points[0].Time, y, mo, d, h, mi, s, wd);
    EXPECT_EQ(int(s), 55);
}

// With the full data log saved, the poll's sentences reach the log file whole and in order
// once the poll is over, as the log box got them one by one.
TEST_F(ReceiverTest, APollsFullLogReachesTheFileWhenThePollEnds) {
    // The common TearDown does not restore the logs folder or AutoSaveLog, so this test does so
    // itself at its end.
    const std::string savedLogs = LogsFolder;
    LogsFolder = (dir / "logs").string() + "/";
    fs::create_directories(dir / "logs");
    FullDataLog = true;
    AutoSaveLog = true;
    TestSwitch = false;
    Clear();
    Send(NmeaTestBlock);
    PollTracking(TrackEnd);
    std::vector<fs::path> files;
    for (const auto &e : fs::directory_iterator(dir / "logs"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    // The box's lines are joined without a separator, since each one carries its own line end. The
    // file has to equal the result byte for byte.
    std::string box;
    for (const std::string &line : lines)
        box += line;
    EXPECT_EQ(FileBytes(files[0]), box);
    for (const char *type : {"$GPGSA", "$GPGSV", "$GPRMC", "$GPGGA"})
        EXPECT_NE(box.find(type), std::string::npos) << type;
    // Closes the log before the folder setting changes back and TearDown deletes the folder it
    // lies in.
    CloseLinkLogFile();
    AutoSaveLog = false;
    LogsFolder = savedLogs;
}

TEST_F(ReceiverTest, RmcIsTakenButOnlyAGgaEndsTheReading) {
    Send(test::NmeaSentence("GPRMC,101010,A,4500.000,N,00700.000,E,10.0,90.0,010203,,") +
         test::NmeaSentence("GPGGA,101011,4501.000,N,00701.000,E,1,08,1.0,100.0,M,0.0,M,,"));
    PollTracking(TrackEnd);
    EXPECT_NEAR(TrackEnd.Latitude / kDeg, 45 + 1 / 60.0, 1e-9); // the GGA, read after the RMC
    // A GGA has no course field, so the 90 degrees can only come from the RMC and must survive the
    // GGA read after it.
    EXPECT_NEAR(TrackEnd.Course / kDeg, 90, 1e-9);
    // Date and time come from different sentences: 010203 in the RMC is day 01, month 02, year 03,
    // and 10:10:11 is the time of the GGA, which has no date.
    EXPECT_EQ(FormatDateTimeLong(TrackEnd.FixTime, false, false), "2003 02 01  10:10:11");
}

TEST_F(ReceiverTest, AStreamWithoutGgaEndsEachPollWithinASecond) {
    std::atomic<bool> stop{false};
    // Writes from a second thread because PollTracking blocks this one while it reads. The lambda
    // refers to locals of the test, so the thread must be joined before the test returns.
    std::thread talker([&] {
        const std::string rmc =
            test::NmeaSentence("GPRMC,121212,A,4500.000,N,00700.000,E,1.0,0.0,010203,,");
        const std::string gsv =
            test::NmeaSentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
        // One burst now and then, as a receiver sends it once a second: the poll's own bound
        // ends the reading, not the line count.
        while (!stop) {
            testing::WritePeer(pair.Peer(), rmc + gsv);
            // 35 sleeps of 20 ms make a pause of about 0.7 s between bursts. The short steps let
            // the thread notice the stop flag quickly.
            for (int i = 0; i < 35 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    PollTracking(TrackEnd);
    const double took = Seconds(start);
    // Stop and join come before the checks. Leaving the test with the thread still joinable would
    // end the whole program.
    stop = true;
    talker.join();
    // One second for the poll plus 0.2 s of slack for scheduling.
    EXPECT_LT(took, 1.2);
    EXPECT_NEAR(TrackEnd.Latitude / kDeg, 45, 1e-9); // the RMC counts
    EXPECT_TRUE(TrackEnd.HasFix);
}

TEST_F(ReceiverTest, The101stPointGrowsTheListBy100) {
    // 101 rounds fill indexes 0 to 100. The remainder by 60 keeps seconds and minutes valid: round
    // 60 sends the text of round 0 again, but neighbouring rounds always differ.
    for (int i = 0; i <= 100; ++i) {
        char body[96];
        std::snprintf(body, sizeof body,
                      "GPGGA,1000%02d,45%02d.000,N,00700.000,E,1,08,1.0,10.0,M,0.0,M,,", i % 60,
                      i % 60);
        TrackEnd.Latitude = 0; // each fix differs from the last point
        Send(test::NmeaSentence(body));
        PollTracking(TrackEnd);
    }
    EXPECT_EQ(TrackEnd.LastPoint, 100);
    // The size is the room in the list, not the number of points: index 100 no longer fits in 100
    // entries, so the list now holds 200, of which 101 are in use.
    EXPECT_EQ(TrackEnd.Points.size(), 200u);
    EXPECT_EQ(TrackingEndStates[0].LastIndex, 100);
}

TEST_F(TrackingTest, AnAudioPollReadsOnlyTheModemsNewLines) {
    std::vector<std::string> pending = {
        test::NmeaSentence("GPGGA,101011,4500.000,N,00700.000,E,1,08,1.0,100.0,M,0.0,M,,")};
    LinkHooks.StartAudioInput = [] { return true; };
    // Plays the modem: each call hands out one waiting line and removes it, and false means
    // nothing more has arrived. The second poll therefore finds no input at all.
    LinkHooks.ReadAudioLine = [&](std::string &line) {
        if (pending.empty())
            return false;
        line = pending.front();
        pending.erase(pending.begin());
        return true;
    };
    OpenAs(TrackEnd, "Audio");
    PollTracking(TrackEnd);
    EXPECT_TRUE(TrackEnd.HasFix);
    EXPECT_NEAR(TrackEnd.Latitude / kDeg, 45, 1e-9);
    const double first = TrackEnd.FixTime;
    TrackEnd.Latitude = 0;  // a repeated fix would show as a move back
    PollTracking(TrackEnd); // nothing new from the modem: no fix, no point
    EXPECT_EQ(TrackEnd.FixTime, first);
    EXPECT_EQ(TrackEnd.LastPoint, 0);
    EXPECT_EQ(TrackEnd.Latitude, 0);
}

// ---- Other sources and the station's view ------------------------------------------------------

TEST_F(TrackingTest, ASelectStationIgnoresASatellite) {
    OpenAs(StationEnd, "Select");
    // Captured by reference below, so changing it between the polls changes what the user appears
    // to have selected.
    int32_t selectedKind = 7;
    EngineFrontend.SelectedObject = [&](int32_t &kind, int32_t &index) {
        kind = selectedKind;
        index = 3;
    };
    // The position encodes its origin: latitude is kind times 0.01 and longitude index times 0.01.
    // A station that had accepted kind 6 would show latitude 0.06.
    LinkHooks.ObjectOverEarth = [](int32_t kind, int32_t index, double &lat, double &lon,
                                   double &alt) {
        lat = kind * 0.01;
        lon = index * 0.01;
        alt = 5;
        return true;
    };
    PollTracking(StationEnd);
    EXPECT_EQ(StationEnd.SelectedKind, 7);
    selectedKind = 6;
    PollTracking(StationEnd);
    // Kind 6 was offered to the second poll and refused: the end still holds kind 7 and its
    // latitude of 7 * 0.01 = 0.07.
    EXPECT_EQ(StationEnd.SelectedKind, 7);
    EXPECT_DOUBLE_EQ(StationEnd.Latitude, 0.07);
    EXPECT_EQ(MissionFields.Text("Angle"), "90º"); // the station moves the launch site
}

// Bearing, elevation and distance from the station's log line against a computation of our
// own: WGS84 Earth-fixed vectors, the station's local up and north.
TEST_F(TrackingTest, TheStationsViewMatchesAnIndependentComputation) {
    // Degrees and metres, station first and target second, with northern, southern, eastern and
    // western positions so that a sign error cannot pass.
    const struct {
        double lat1, lon1, alt1, lat2, lon2, alt2;
    } cases[] = {{45, 7, 300, 45.5, 7.4, 25000},
                 {-33.9, 18.4, 0, -34.2, 19.1, 8000},
                 {60, -150, 100, 60.02, -149.95, 1200}};
    FullDataLog = true;
    // Earth, the terrain mode and the random source are globals that the common TearDown does not
    // reset, so they are saved here and put back after the loop.
    const BodyRecord savedEarth = Earth;
    const uint8_t savedTerrain = TerrainMode;
    const auto savedRandom = TrackingRandom;
    TerrainMode = 1; // the ellipsoid
    Earth.EquatorialRadius = 6378137;
    // The squared eccentricity from the flattening f is f * (2 - f), about 0.00669438. The program
    // has to use the same ellipsoid as ecef below or the two results would drift apart.
    Earth.E2 = 1 / 298.257223563 * (2 - 1 / 298.257223563);
    Earth.OneMinusE2 = 1 - Earth.E2;
    // Geodetic latitude and longitude in radians and height in metres to Earth-fixed metres. n is
    // the radius of curvature in the prime vertical, and the factor 1 - e2 accounts for the
    // flattening along the polar axis.
    const auto ecef = [](double lat, double lon, double alt, double v[3]) {
        const double a = 6378137, f = 1 / 298.257223563, e2 = f * (2 - f);
        const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
        v[0] = (n + alt) * std::cos(lat) * std::cos(lon);
        v[1] = (n + alt) * std::cos(lat) * std::sin(lon);
        v[2] = (n * (1 - e2) + alt) * std::sin(lat);
    };
    for (const auto &c : cases) {
        // The station's fix is set by hand instead of polled, so the cleared end needs HasFix as
        // well as a position before the tracking end can be seen from it.
        ClearTracking();
        StationEnd.HasFix = true;
        StationEnd.Latitude = c.lat1 * kDeg;
        StationEnd.Longitude = c.lon1 * kDeg;
        StationEnd.Altitude = c.alt1;
        OpenAs(TrackEnd, "APRS");
        TestMode = true; // the web is not asked: the position is set by hand below
        // The site is placed a little off the target, for the first case at 45.4, 7.2 and 15000 m.
        // The exact spot does not matter: the check below works from whatever position TrackEnd
        // holds after the poll.
        MissionFields.SetText("Lat", std::to_string(c.lat2 - 0.1));
        MissionFields.SetText("Lon", std::to_string(c.lon2 - 0.2));
        MissionFields.SetText("Alt", std::to_string(c.alt2 - 10000) + "m");
        // A constant source in place of the random one makes the made-up position repeatable.
        TrackingRandom = [] { return 0.0; };
        log.clear();
        PollTracking(TrackEnd);
        // Must stop the test on an empty log, because back() on an empty container is undefined.
        ASSERT_FALSE(log.empty());
        double p1[3], p2[3];
        ecef(c.lat1 * kDeg, c.lon1 * kDeg, c.alt1, p1);
        ecef(TrackEnd.Latitude, TrackEnd.Longitude, TrackEnd.Altitude, p2);
        const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        const double range = std::hypot(d[0], d[1], d[2]);
        const double la = c.lat1 * kDeg, lo = c.lon1 * kDeg;
        // Above the horizon of the station's radius.
        const double up =
            (p1[0] * d[0] + p1[1] * d[1] + p1[2] * d[2]) / std::hypot(p1[0], p1[1], p1[2]);
        // The part of the line of sight along the station's up direction, divided by its length,
        // is the sine of the elevation. A target below the horizon gives a negative angle.
        const double elevation = std::asin(up / range) / kDeg;
        const double l2 = TrackEnd.Latitude, dl = TrackEnd.Longitude - lo;
        // The initial great-circle bearing from the station to the target. atan2 returns -180 to
        // 180 degrees, so negative results are shifted below, for example -30 to 330.
        double bearing =
            std::atan2(std::sin(dl) * std::cos(l2),
                       std::cos(la) * std::sin(l2) - std::sin(la) * std::cos(l2) * std::cos(dl)) /
            kDeg;
        if (bearing < 0)
            bearing += 360;
        std::smatch m;
        const std::string line = log.back();
        // Expects bearing with three digits and one decimal, a signed elevation, then a distance
        // in m or km. The four groups are compared one by one below.
        ASSERT_TRUE(std::regex_match(
            line, m, std::regex(R"(Track: APRS (\d{3}\.\d)º (-?\d+\.\d)º ([\d.]+) ?(k?m))")))
            << line;
        // One printed decimal can be off by 0.05 from rounding alone, and the tolerance is just
        // above that.
        EXPECT_NEAR(std::stod(m[1]), bearing, 0.051) << line;
        EXPECT_NEAR(std::stod(m[2]), elevation, 0.06) << line;
        const double logged = std::stod(m[3]) * (m[4] == "km" ? 1000 : 1);
        // The tolerance follows the printed unit: one decimal of a kilometre rounds by up to 50 m,
        // one decimal of a metre by 0.05 m.
        EXPECT_NEAR(logged, range, m[4] == "km" ? 60 : 0.06) << line;
        // Closed on each round so that the next case can open the end afresh through OpenAs.
        CloseTrackingSource(TrackEnd);
    }
    TrackingRandom = savedRandom;
    TerrainMode = savedTerrain;
    Earth = savedEarth;
}

// ---- Web positions ---------------------------------------------------------------------------

const char *const kAprsAnswer =
    "<?xml version=\"1.0\"?><xml><command>get</command><result>ok</result><entries><entry>"
    "<name>N0CALL</name><lat>63.06717</lat><lng>27.66050</lng><altitude>112</altitude>"
    "<lasttime>1292000000</lasttime></entry></entries></xml>";

TEST_F(TrackingTest, AprsAnswersAndTheirFaults) {
    LoopbackHttp server;
    AprsHost = "http://127.0.0.1:" + std::to_string(server.Port());
    LinkRows[0] = LinkRow{};
    LinkRows[0].User = "a&b c";
    LinkRows[0].Pass = "k&y";
    // User and key are percent-encoded: an unescaped ampersand in either would start a new query
    // parameter, and a space would break the request line.
    const std::string path = "/api/get?name=a%26b%20c&what=loc&apikey=k%26y&format=xml";
    EXPECT_EQ(AprsQueryUrl("a&b c", "k&y"), AprsHost + path);

    // The time column is in seconds from J2000, which is 946728000 in Unix time: 1292000000
    // becomes 345272000, and the "epoch" case becomes exactly 0.
    const struct {
        const char *what;
        std::string body;
        bool result;
        double lat, lon, alt, time;
    } cases[] = {
        {"whole", kAprsAnswer, true, 63.06717, 27.66050, 112, 1292000000 - 9.46728e8},
        {"no altitude", "<xml><lat>10</lat><lng>20</lng></xml>", false, 10, 20, -1, -1},
        {"epoch",
         "<xml><lat>1</lat><lng>2</lng><altitude>3</altitude><lasttime>946728000</lasttime></xml>",
         true, 1, 2, 3, 0},
        {"altitude beyond a double",
         "<xml><lat>10</lat><lng>20</lng><altitude>1e999</altitude><lasttime>1</lasttime></xml>",
         false, 10, 20, -1, -1},
    };
    for (const auto &c : cases) {
        TrackingEnd end;
        // -1 marks fields the query did not touch. When the altitude is missing or out of range
        // the query fails with latitude and longitude already stored, while altitude and time
        // still read -1.
        end.Altitude = end.FixTime = -1;
        server.Serve(path, LoopbackHttp::Ok(c.body));
        EXPECT_EQ(QueryAprs(end), c.result) << c.what;
        EXPECT_NEAR(end.Latitude / kDeg, c.lat, 1e-9) << c.what;
        EXPECT_NEAR(end.Longitude / kDeg, c.lon, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(end.Altitude, c.alt) << c.what;
        EXPECT_DOUBLE_EQ(end.FixTime, c.time) << c.what;
    }
    EXPECT_NE(server.LastRequest().find("GET " + path + " HTTP/1.1"), std::string::npos);

    // The poll: at most once per refresh interval, and the key in no log line.
    server.Serve(path, LoopbackHttp::Ok(kAprsAnswer));
    OpenAs(TrackEnd, "APRS");
    // Counted from here because the cases above have already made requests of their own.
    const int before = server.Requests();
    PollTracking(TrackEnd);
    // This second poll follows at once, well inside the 60 s refresh time set in SetUp, so it must
    // not reach the server.
    PollTracking(TrackEnd);
    EXPECT_EQ(server.Requests(), before + 1);
    TrackEnd.LastPoll = 1; // long ago; choosing a refresh time starts the interval anew
    SetTrackRefresh(30);
    PollTracking(TrackEnd);
    EXPECT_EQ(server.Requests(), before + 1);
    server.Serve(path, LoopbackHttp::NotFound());
    // With LastPoll at 0 the next poll asks without waiting, and so runs into the 404 and logs the
    // read error.
    TrackEnd.LastPoll = 0;
    PollTracking(TrackEnd);
    EXPECT_EQ(log.back(), "Track: APRS read error");
    // The key is looked for both as typed and as encoded, since a logged address would contain the
    // second form.
    for (const std::string &line : log) {
        EXPECT_EQ(line.find("k&y"), std::string::npos) << line;
        EXPECT_EQ(line.find("k%26y"), std::string::npos) << line;
    }
}

TEST_F(TrackingTest, AprsWithoutItsEndMarkerGivesUpAfterTenSeconds) {
    LoopbackHttp server;
    AprsHost = "http://127.0.0.1:" + std::to_string(server.Port());
    LinkRows[0] = LinkRow{};
    LinkRows[0].User = "x";
    server.Serve("/api/get?name=x&what=loc&apikey=&format=xml",
                 LoopbackHttp::Slow("<xml><lat>10</lat><lng>20</lng><altitude>3</altitude>"
                                    "<lasttime>946728100</lasttime>",
                                    20000));
    TrackingEnd end;
    const auto start = std::chrono::steady_clock::now();
    // All four values arrive, but the closing xml tag does not, so the answer counts as incomplete
    // and the query fails despite usable numbers.
    EXPECT_FALSE(QueryAprs(end));
    EXPECT_NEAR(Seconds(start), 10, 1.5);
}

TEST_F(TrackingTest, AprsAsksOverVerifiedHttpsWhenTheHostNamesNoScheme) {
    testing::TestCertificates certificates(dir / "certs");
    testing::LoopbackHttps server(dir / "www", certificates.Cert("good"), certificates.Key("good"));
    // s_server answers with files: the query is part of the file's name.
    fs::create_directories(dir / "www" / "api");
    server.Serve("/api/get?name=u&what=loc&apikey=k&format=xml", LoopbackHttp::Ok(kAprsAnswer));
    const std::string base = server.Url("");
    // Cuts the 8 characters of the scheme, leaving host and port, so AprsQueryUrl has to supply
    // https by itself.
    AprsHost = base.substr(std::string("https://").size()); // no scheme: https
    EXPECT_EQ(AprsQueryUrl("u", "k"), base + "/api/get?name=u&what=loc&apikey=k&format=xml");
    LinkRows[0] = LinkRow{};
    LinkRows[0].User = "u";
    LinkRows[0].Pass = "k";
    TrackingEnd end;
    EXPECT_FALSE(QueryAprs(end)); // the test CA is unknown to the system's store
    // Naming the test's own authority is the one change between the two queries, so the first
    // failure was down to certificate checking and not to the request.
    HttpGetCaFile = certificates.Ca().string();
    EXPECT_TRUE(QueryAprs(end));
    EXPECT_NEAR(end.Latitude / kDeg, 63.06717, 1e-9);
}

TEST_F(TrackingTest, TrackingServerFixLogs) {
    LoopbackHttp server;
    TrackingServer = server.Url("/fixes.csv");
    // Two fixes, the first ended by a bare newline and the second by CRLF. The last line has to
    // win, and its extra field after the altitude has to be ignored.
    const std::string fixes =
        "26-12-2010 14:49:50 a,39.5,2.7,90\n26-12-2010 14:49:54 x,39.584535,2.740993,93.0,9\r\n";
    // The good cases vary the framing of the reply and the empty lines after the last fix. The bad
    // ones spoil one field each, including 1e992, which is too large for a double.
    const struct {
        const char *what;
        testing::Reply reply;
        bool result;
    } cases[] = {
        {"plain", LoopbackHttp::Ok(fixes), true},
        {"one empty line", LoopbackHttp::Ok(fixes + "\r\n"), true},
        {"two empty lines", LoopbackHttp::Ok(fixes + "\n\n"), true},
        {"no length", LoopbackHttp::Unsized(fixes), true},
        {"chunked", LoopbackHttp::Chunked(fixes), true},
        {"unreadable date", LoopbackHttp::Ok("99-99-2010 14:49:54 x,1,2,3\n"), false},
        {"no comma", LoopbackHttp::Ok("26-12-2010 14:49:54\n"), false},
        {"latitude beyond a double", LoopbackHttp::Ok("26-12-2010 14:49:54 x,1e992,2,3\n"), false},
        {"date beyond a double", LoopbackHttp::Ok("1e992-12-2010 14:49:54 x,1,2,3\n"), false},
    };
    for (const auto &c : cases) {
        server.Serve("/fixes.csv", c.reply);
        TrackingEnd end;
        // Only the "plain" case begins with p. It shows that a bare host name in the IP field
        // leaves TrackingServer in use, just as an empty field does.
        LinkRows[0].IP = c.what[0] == 'p' ? "localhost" : "";
        EXPECT_EQ(QueryTrackingServer(end), c.result) << c.what;
        if (!c.result)
            continue;
        EXPECT_NEAR(end.Latitude / kDeg, 39.584535, 1e-9) << c.what;
        EXPECT_NEAR(end.Longitude / kDeg, 2.740993, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(end.Altitude, 93) << c.what;
        EXPECT_EQ(FormatDateTimeLong(end.FixTime, false, false), "2010 12 26  14:49:54") << c.what;
    }
    // A full address in the IP field takes the place of TrackingServer: the altitude of 3 comes
    // from other.csv.
    LinkRows[0].IP = server.Url("/other.csv");
    server.Serve("/other.csv", LoopbackHttp::Ok("01-01-2020 00:00:01 x,1,2,3\n"));
    TrackingEnd end;
    EXPECT_TRUE(QueryTrackingServer(end));
    EXPECT_DOUBLE_EQ(end.Altitude, 3);
    TrackingServer = "";
    LinkRows[0].IP = "";
    EXPECT_FALSE(QueryTrackingServer(end)); // no address to ask
}

// ---- Balloon forecast ------------------------------------------------------------------------

TEST(BalloonForecast, AnalysisTimeRequestAndDocument) {
    int32_t flag = 0;
    const double today = ParseDate("2024-03-10", false, 0, flag);
    const double noon = today + 12 * 3600;
    // The setup time is rounded down to a 6-hour step and 6 hours are taken off: 05:59 gives 00 -
    // 6, which is 18 of the day before, and 12:00 gives 06. A setup later than the current noon
    // counts as yesterday's, so 12:01 gives 06 on the 9th.
    const struct {
        const char *setup;
        const char *expected;
    } cases[] = {{"05:59", "2024030918"}, {"06:00", "2024031000"}, {"11:59:59", "2024031000"},
                 {"12:00", "2024031006"}, {"12:01", "2024030906"}, {"23:00", "2024030912"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateCompact(BalloonAnalysisTime(today, noon, c.setup), 1), c.expected)
            << c.setup;

    const double t = BalloonAnalysisTime(today, noon, "06:00");
    // Hemisphere letters turn into signs, so 7.25W becomes -7.25, and an empty altitude asks for
    // the default top of 32000 m.
    EXPECT_EQ(BalloonRequestPath(t, "45.5N", "7.25W", ""),
              "/cgi-bin/balloon_traj/?TIME=2024031000&FCST=Analysis&LAT=45.5&LON=-7.25&TOP=32000"
              "&OUTPUT=kml");
    // A height of zero is treated like an empty one, while 20km is converted to 20000 m.
    EXPECT_NE(BalloonRequestPath(t, "1", "2", "0m").find("&TOP=32000&"), std::string::npos);
    EXPECT_NE(BalloonRequestPath(t, "1", "2", "20km").find("&TOP=20000&"), std::string::npos);

    // The document runs from the xml declaration to the closing kml tag. Headers, junk and text
    // behind it are dropped, and both kinds of line end become CRLF.
    EXPECT_EQ(BalloonKmlDocument("HTTP/1.1 200 OK\r\n\r\njunk<?xml a?>\n<kml>\r\nx\n</kml>\nafter"),
              "<?xml a?>\r\n<kml>\r\nx\r\n</kml>\r\n");
    // With either the closing tag or the declaration missing there is no document, and the result
    // is empty.
    EXPECT_EQ(BalloonKmlDocument("<?xml a?><kml>"), "");
    EXPECT_EQ(BalloonKmlDocument("<kml></kml>"), "");
}

// Three points with the highest, 30000 m, in the middle, so that the first and the highest point
// can be told apart. Bare newlines make the conversion to CRLF visible.
std::string BalloonKml() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<Placemark>\n"
           "<name>Balloon</name>\n<LineString>\n<altitudeMode>absolute</altitudeMode>\n"
           "<coordinates>\n7.0,45.0,300\n7.5,45.2,30000\n8.0,45.4,500\n</coordinates>\n"
           "</LineString>\n</Placemark>\n</Document>\n</kml>\n";
}

class BalloonDownload : public TrackingTest {
protected:
    LoopbackHttp server;
    // Bound as the status note during the test. It must stay alive while bound, so TearDown
    // unbinds it before the members are destroyed.
    test::NoteTexts note;
    void SetUp() override {
        TrackingTest::SetUp();
        BindStatusNote(nullptr, &note, nullptr);
        BalloonServer = "http://127.0.0.1:" + std::to_string(server.Port());
        MissionFields.SetText("Lat", "45N");
        MissionFields.SetText("Lon", "7E");
        MissionFields.SetText("Alt", "");
        // Download computes its path from the same 06:00, so the two have to be changed together.
        MissionFields.SetText("Time", "06:00");
        BeginLoadedTrack();
        FinishLoadedTrack();
    }
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        BeginLoadedTrack();
        FinishLoadedTrack();
        BalloonTrajectory = 0;
        TrackIndex = 0;
        // The base class comes last, as it restores the form and removes the folder.
        TrackingTest::TearDown();
    }
    // Serves the reply at whatever path the download asks for.
    bool Download(const testing::Reply &reply) {
        // Repeats the program's own steps to predict the request: the server has an answer only at
        // that exact path, so a wrongly built request would miss the reply.
        const double t = BalloonAnalysisTime(TodayJ2000(), NowJ2000(false), "06:00");
        const LaunchFields &f = MissionFields; // a download moves the site: ask for it as it is
        server.Serve(BalloonRequestPath(t, f.Text("Lat"), f.Text("Lon"), f.Text("Alt")), reply);
        return DownloadBalloonTrajectory();
    }
    std::string Last() const { return note.texts.empty() ? "" : note.texts.back(); }
};

TEST_F(BalloonDownload, ChunkedAndPlainAnswersLoadAndMoveTheSite) {
    test::WriteBytes(dir / "Default.kml", "kept by the user");
    // The second round finds the file stored by the first one in place, so it checks replacement
    // of a download as well as of the user's file.
    for (const bool chunked : {true, false}) {
        BalloonTrajectory = chunked ? 1 : 0;
        EXPECT_TRUE(Download(chunked ? LoopbackHttp::Chunked(BalloonKml())
                                     : LoopbackHttp::Ok(BalloonKml())));
        EXPECT_EQ(Last(), "Download completed");
        const std::string stored = FileBytes(dir / "Default.kml");
        // The first newline stands right behind a carriage return, and the equal counts on the
        // next line extend that to the rest of the file.
        EXPECT_EQ(stored.find("\n"), stored.find("\r\n") + 1);
        EXPECT_EQ(CountOf(stored, "\n"), CountOf(stored, "\r\n"));
        // The closing tag has 6 characters and two CRLF pairs follow, 10 in all: the stored file
        // ends with one empty line more than the extracted document.
        EXPECT_EQ(stored.substr(stored.size() - 10), "</kml>\r\n\r\n");
        ASSERT_EQ(TrackCount, 3);
        // BalloonTrajectory on: the first point; off: TrackLast, the track's highest point.
        EXPECT_NEAR(ParseAngle(MissionFields.Text("Lon"), true), chunked ? 7.0 : 7.5, 1e-6);
        EXPECT_DOUBLE_EQ(ReplayAltitude, chunked ? 300 : 30000);
        if (chunked) {
            EXPECT_EQ(TrackIndex, 1);
        }
        if (HaveProgram("ogrinfo")) {
            EXPECT_EQ(RunCommand("ogrinfo -ro -al " + (dir / "Default.kml").string()).status, 0);
        }
    }
    // Two files are set aside, the user's and the first download. Both may be moved within the
    // same second, and the optional -2 in the pattern allows for the name clash that follows.
    int kept = 0;
    for (const auto &e : fs::directory_iterator(dir))
        kept += std::regex_match(e.path().filename().string(),
                                 std::regex(R"(Default\.\d{14}(-2)?\.kml)"));
    EXPECT_EQ(kept, 2);
}

TEST_F(BalloonDownload, FailuresStoreNothing) {
    test::WriteBytes(dir / "Default.kml", "kept");
    // Each failure must show its own message and leave the existing file untouched. The oversized
    // body is 20 << 20, or 20971520 bytes.
    const struct {
        const char *what;
        testing::Reply reply;
        const char *message;
    } cases[] = {
        {"busy", LoopbackHttp::Ok("<p>Sorry, the server is too busy</p>"), "Server is too busy"},
        {"no document", LoopbackHttp::Ok("<html>nothing</html>"), "Error downloading file"},
        {"too large", LoopbackHttp::Ok(std::string(20 << 20, 'x')), "Error downloading file"},
        {"dropped", LoopbackHttp::Dropped(), "Connection error"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(Download(c.reply)) << c.what;
        EXPECT_EQ(Last(), c.message) << c.what;
        EXPECT_EQ(FileBytes(dir / "Default.kml"), "kept") << c.what;
    }
    // Declared outside the block so that the port number outlives the server that held it.
    int port = 0;
    {
        LoopbackHttp closed; // a port that was just free: nothing listens there afterwards
        port = closed.Port();
    }
    BalloonServer = "http://127.0.0.1:" + std::to_string(port);
    // Called directly: Download would first register a reply with the fixture's server, which
    // plays no part here.
    EXPECT_FALSE(DownloadBalloonTrajectory());
    EXPECT_EQ(Last(), "Connection error");
}

TEST_F(BalloonDownload, AServerThatNeverEndsGivesUpAtTheLimit) {
    // The limit is a global in milliseconds. It is shortened to keep the test quick and set back
    // by hand below, because TearDown does not touch it.
    BalloonForecastLimitMs = 1500;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Download(LoopbackHttp::Slow(BalloonKml(), 10000)));
    BalloonForecastLimitMs = kBalloonForecastSeconds * 1000;
    // Leaves room above the 1.5 s limit, yet stays far below the 10000 ms given for the slow
    // reply, so the limit must have ended the download.
    EXPECT_LT(Seconds(start), 4);
    EXPECT_EQ(Last(), "Connection error");
}

} // namespace
} // namespace tarvo
