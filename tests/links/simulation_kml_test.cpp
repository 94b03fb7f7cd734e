// The simulation's KML document: what it holds for a run in progress, saved paths and the loaded
// track, the positions of the path points against GeographicLib's CartConvert, and every
// document read by xmllint and GDAL's ogrinfo.
#include "track_files_support.h"

#include "common/display_settings.h"
#include "engine/launch_fields.h"
#include "engine/saved_paths.h"
#include "links/link_hooks.h"
#include "links/simulation_kml.h"
#include "state/paths.h"
#include "state/simulation.h"
#include "world/bodies.h"

#include <cmath>
#include <regex>

namespace tarvo {
namespace {

// Radians per degree: the fixtures and the loaded track hold angles in radians, while the document
// gives them in degrees.
constexpr double kDeg = 0.0174532925199433;

// The writer reads its scene from globals, so SetUp keeps copies of Earth, TerrainMode and Degrees
// and TearDown puts them back. The saved paths, path points and snapshots are not kept but
// emptied, so a test starts with no run and no track and adds what it needs through RunInProgress
// or TrackWithNames.
class SimulationKmlTest : public test::TrackFilesTest {
protected:
    BodyRecord savedEarth;
    uint8_t savedTerrain = 0;
    int32_t savedDegrees = 0;

    void SetUp() override {
        TrackFilesTest::SetUp();
        savedEarth = Earth;
        savedTerrain = TerrainMode;
        savedDegrees = Degrees;
        // Comes after the copies are taken and before Earth's fields are set below, so TearDown
        // undoes whatever it loads and the test's own values win.
        LoadPlanets(0);
        TerrainMode = 1; // the ellipsoid
        Degrees = 0;
        // The Earth tilted and turned, the vehicle 400 km up over 30º N, 20º E.
        Earth.TiltX = -0.4091;
        // The sine and cosine are held apart from the angle, and PlaceEarth uses just these two,
        // so they have to follow any change of TiltX.
        Earth.TiltSin = std::sin(Earth.TiltX);
        Earth.TiltCos = std::cos(Earth.TiltX);
        Earth.RotationAngle = 1.25;
        Earth.Altitude = 400000;
        // Metres and metres per second: with the height of 400000 the vehicle's description has to
        // read 400.00km and 7.67km/s.
        Earth.RelSpeed = 7670.5;
        // Must follow the tilt and the rotation, which it uses. It leaves the scene position that
        // stands for 30º N, 20º E, 400 km, and the document has to turn that back into the same
        // three values.
        PlaceEarth(30 * kDeg, 20 * kDeg, 400000, Earth.RotationAngle, Earth.X, Earth.Y, Earth.Z);
        SavedPaths.clear();
        SavedPathCount = 0;
        // The vectors are storage with room to spare, and SavedPathIndex and SnapshotCount tell
        // how much of it is in use. RunInProgress writes by index, so the slots must exist
        // beforehand.
        SavedPathPoints.assign(1000, PathPoint{});
        SavedPathIndex = 0;
        Snapshots.assign(100, Snapshot{});
        SnapshotCount = 0;
        LinkHooks.AppTitle = [] { return std::string("Tarvo2.0"); };
        // The ampersand needs escaping in XML and the º takes two bytes in UTF-8, so this one name
        // tests both.
        MissionFields.SetText("Preset", "Run & \xC2\xBA");
    }
    void TearDown() override {
        Earth = savedEarth;
        TerrainMode = savedTerrain;
        Degrees = savedDegrees;
        SavedPaths.clear();
        SavedPathCount = 0;
        SavedPathPoints.clear();
        SavedPathIndex = 0;
        Snapshots.clear();
        SnapshotCount = 0;
        LinkHooks = LinkHookTable();
        MissionFields = DefaultMissionFields();
        TrackFilesTest::TearDown();
    }

    // The Earth's centre relative to a vehicle at that place, for a rotation angle.
    static void PlaceEarth(double latitude, double longitude, double altitude, double rotation,
                           double &x, double &y, double &z) {
        const double a = Earth.EquatorialRadius, e2 = Earth.E2;
        // The distance from the surface to the Earth's axis along the vertical. It is the plain
        // radius at the equator and grows towards the poles, because the latitude is geodetic.
        const double n = a / std::sqrt(1 - e2 * std::sin(latitude) * std::sin(latitude));
        // Body-fixed axes with longitude 0 on +y and 90º E on -x: latitude 0, longitude 0, height
        // 0 gives (0, a, 0). PathPointsAgreeWithCartConvert relies on this layout when it swaps
        // the axes.
        double bx = -(n + altitude) * std::cos(latitude) * std::sin(longitude);
        double by = (n + altitude) * std::cos(latitude) * std::cos(longitude);
        // The factor 1 - e2 flattens the ellipsoid towards the poles; the height is added outside
        // it, as it runs along the vertical.
        double bz = (n * (1 - e2) + altitude) * std::sin(latitude);
        // Body-fixed to scene: spin, then tilt about x.
        const double c = std::cos(rotation), s = std::sin(rotation);
        double sx = bx * c - by * s, sy = bx * s + by * c, sz = bz;
        const double tc = Earth.TiltCos, ts = Earth.TiltSin;
        const double ty = tc * sy - ts * sz, tz = ts * sy + tc * sz;
        // Up to here the vector runs from the Earth's centre to the vehicle. The records keep the
        // opposite one, hence the signs.
        x = -sx, y = -ty, z = -tz;
    }

    // Five path points and two snapshots. With the vehicle's present place, which the writer adds
    // at the end, the path line gets six coordinates.
    void RunInProgress() {
        for (int i = 0; i < 5; ++i) {
            PathPoint &p = SavedPathPoints[size_t(i)];
            // The rotation differs from point to point, 1.20 for the first and 1.24 for the last,
            // against 1.25 now. Converting an old point with the present rotation would move it by
            // up to 0.05 radians, nearly 3º of longitude, so such a mistake can't pass.
            p.EarthRotation = 1.25 - 0.01 * (5 - i);
            PlaceEarth((28 + i * 0.5) * kDeg, (15 + i) * kDeg, 1000.0 * i * i, p.EarthRotation,
                       p.EarthX, p.EarthY, p.EarthZ);
        }
        SavedPathIndex = 5;
        // Two spaces separate the time, the label and any further details. The document takes the
        // label as the placemark's name, so the second one has to give "Lift off" without its
        // DeltaV.
        const char *names[] = {"0s  Launch", "1:05  Lift off  DeltaV=5"};
        for (int i = 0; i < 2; ++i) {
            Snapshot &s = Snapshots[size_t(i)];
            s.Name = names[i];
            s.SimTime = 65.0 * i;
            s.Earth.RotationAngle = 1.2 + 0.01 * i;
            PlaceEarth((28 + i) * kDeg, (15 + i) * kDeg, 5000.0 * i, s.Earth.RotationAngle,
                       s.Earth.X, s.Earth.Y, s.Earth.Z);
        }
        SnapshotCount = 2;
    }

    // The points go in between BeginLoadedTrack and FinishLoadedTrack, and the placemark is taken
    // from a point already added. The heights are 500, 9500, 18500 and 500, so the named point,
    // index 2, is the highest.
    void TrackWithNames() {
        BeginLoadedTrack();
        for (int i = 0; i < 4; ++i) {
            TrackPoint p;
            p.Latitude = (46 + 0.1 * i) * kDeg;
            p.Longitude = (7 + 0.2 * i) * kDeg;
            p.Altitude = 500 + 9000 * (i % 3);
            p.Time = 762912001 + 600 * i; // 2024-03-05 12:00:01
            AddTrackPoint(p);
        }
        AddPlacemark(LoadedTrack[2], "Burst & \xC2\xBA <top>");
        FinishLoadedTrack();
    }

    std::string Document(bool paths, bool track) {
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and can't be
        // used in a function that returns a string.
        EXPECT_TRUE(WriteKml(paths, track));
        // The checks compare bytes after the builder's text has been narrowed to code page 1252; a
        // º in a name must still come out as its two UTF-8 bytes.
        return test::TakeBuilderBytes();
    }

    // xmllint accepts the file and ogrinfo lists its layers with their feature counts.
    std::vector<std::pair<std::string, int>> PeerLayers(const std::string &bytes,
                                                        std::string *listing = nullptr) {
        const std::string path = Path("doc.kml");
        test::WriteBytes(path, bytes);
        const test::Output lint = test::RunCommand("xmllint --noout " + path);
        EXPECT_EQ(lint.status, 0) << lint.text;
        // RunCommand joins standard error to the output, so a mere warning from xmllint fails this
        // too, even with exit status 0.
        EXPECT_EQ(lint.text, "");
        const test::Output ogr = test::RunCommand("ogrinfo -ro -al " + path);
        EXPECT_EQ(ogr.status, 0) << ogr.text;
        if (listing)
            *listing = ogr.text;
        std::vector<std::pair<std::string, int>> layers;
        // The lines in between are skipped as few at a time as possible, so a layer's name pairs
        // with the first count after it and not with that of a later layer.
        const std::regex layer("Layer name: ([^\n]*)\n(?:[^\n]*\n)*?Feature Count: ([0-9]+)");
        for (std::sregex_iterator m(ogr.text.begin(), ogr.text.end(), layer), end; m != end; ++m)
            layers.push_back({(*m)[1], std::stoi((*m)[2])});
        return layers;
    }

    // Asked late in the tests, after the checks on the text: GTEST_SKIP leaves the test, and those
    // checks should run on a machine without the programs as well.
    bool HavePeers() { return test::HaveProgram("xmllint") && test::HaveProgram("ogrinfo"); }
};

// Gathers the coordinates of the lines, which stand alone at an indent of twelve spaces. Those of
// a single point share a line with their tags and don't match.
std::vector<std::string> CoordinateLines(const std::string &text) {
    std::vector<std::string> lines;
    // The closing CR LF is looked at but not consumed, because it also opens the next match.
    // Consuming it would lose every second line of a block.
    const std::regex line("\r\n {12}(-?[0-9.]+,-?[0-9.]+,-?[0-9.]+)(?=\r\n)");
    for (std::sregex_iterator m(text.begin(), text.end(), line), end; m != end; ++m)
        lines.push_back((*m)[1]);
    return lines;
}

TEST_F(SimulationKmlTest, NothingToWriteLeavesTheBuilderEmpty) {
    EXPECT_FALSE(WriteKml(true, true));
    EXPECT_FALSE(WriteKml(false, false));
    RunInProgress();
    EXPECT_FALSE(WriteKml(false, true)); // the run without paths, and no track
    // Adding nothing returns what the builder holds, so this shows that none of the refused calls
    // left a half-written document behind.
    EXPECT_EQ(Append(""), "");
}

TEST_F(SimulationKmlTest, ARunInProgress) {
    RunInProgress();
    const std::string kml = Document(true, false);
    // The first 101 bytes are these three lines with their ends: 40 + 47 + 14.
    EXPECT_EQ(kml.substr(0, 101), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
                                  "  <Document>\r\n");
    EXPECT_NE(kml.find("\r\n    <name>Tarvo2.0 simulation</name>\r\n"), std::string::npos);
    for (const char *style : {"track", "trace", "plane"})
        EXPECT_NE(kml.find(std::string("<Style id=\"") + style + "\">"), std::string::npos);
    // The launch style belongs to the loaded track, which was not asked for.
    EXPECT_EQ(kml.find("<Style id=\"launch\">"), std::string::npos);
    EXPECT_NE(kml.find("<href>https://maps.google.com/mapfiles/kml/shapes/arrow.png</href>"),
              std::string::npos);
    // The preset name, escaped, as UTF-8.
    EXPECT_NE(kml.find("\r\n      <name>Run &amp; \xC2\xBA</name>\r\n"), std::string::npos);

    EXPECT_EQ(CoordinateLines(kml).size(), 6u);
    // A snapshot gives two placemarks, one of them on the ground in the trace style with height 0.
    // Two snapshots therefore make two of each of these marks.
    EXPECT_EQ(test::CountOf(kml, "<altitudeMode>clampToGround</altitudeMode>"), 2u);
    EXPECT_EQ(test::CountOf(kml, "<styleUrl>#trace</styleUrl>"), 2u);
    EXPECT_EQ(test::CountOf(kml, "<styleUrl>#plane</styleUrl>"), 1u);
    EXPECT_EQ(test::CountOf(kml, ",0</coordinates>"), 2u);
    // The label alone is the name, while the description begins with the snapshot's whole text.
    EXPECT_NE(kml.find("          <name>Launch</name>\r\n"
                       "          <description>0s  Launch Lat:"),
              std::string::npos);
    EXPECT_NE(kml.find("          <name>Lift off</name>"), std::string::npos);
    EXPECT_NE(kml.find("          <description>Lat:30.000000N Lon:20.000000E Alt:400.00km "
                       "Speed: 7.67km/s</description>\r\n"
                       "          <styleUrl>#plane</styleUrl>"),
              std::string::npos);
    // KML puts the longitude first, the reverse of the description above.
    EXPECT_NE(kml.find("<coordinates>20.000000,30.000000,400000.000000</coordinates>"),
              std::string::npos);
    // The last 38 bytes are these three closing lines: 15 + 15 + 8.
    EXPECT_EQ(kml.substr(kml.size() - 38), "    </Folder>\r\n  </Document>\r\n</kml>\r\n");

    if (!HavePeers())
        GTEST_SKIP() << "xmllint and ogrinfo (libxml2-utils, gdal-bin) are needed";
    std::string listing;
    const auto layers = PeerLayers(kml, &listing);
    // The path line in its folder, the five points in theirs.
    ASSERT_EQ(layers.size(), 2u) << listing;
    // One path line, two placemarks for each of the two snapshots, and the vehicle. The sum is
    // compared so that the order of the layers doesn't matter.
    EXPECT_EQ(layers[0].second + layers[1].second, 6) << listing;
    EXPECT_NE(listing.find("Run & º"), std::string::npos) << listing;
}

TEST_F(SimulationKmlTest, PathPointsAgreeWithCartConvert) {
    if (!test::HaveProgram("CartConvert"))
        GTEST_SKIP() << "CartConvert (geographiclib-tools) is needed";
    RunInProgress();
    const std::vector<std::string> lines = CoordinateLines(Document(true, false));
    ASSERT_EQ(lines.size(), 6u);
    // Body-fixed positions worked out here from the points' Earth positions and rotations (the
    // last one the vehicle now), in CartConvert's axes: x to longitude 0, y to 90º E.
    std::string input;
    for (int i = 0; i < 6; ++i) {
        double x, y, z, rotation;
        if (i < 5) {
            const PathPoint &p = SavedPathPoints[size_t(i)];
            // Turned round to run from the Earth's centre to the vehicle, undoing the last step of
            // PlaceEarth.
            x = -p.EarthX, y = -p.EarthY, z = -p.EarthZ, rotation = p.EarthRotation;
        } else {
            x = -Earth.X, y = -Earth.Y, z = -Earth.Z, rotation = Earth.RotationAngle;
        }
        // The tilt is undone first and the spin second, the reverse of the order in PlaceEarth.
        // Both are rotations, so the inverse just swaps the signs of the sine terms.
        const double ty = Earth.TiltCos * y + Earth.TiltSin * z;
        const double tz = Earth.TiltCos * z - Earth.TiltSin * y;
        const double c = std::cos(rotation), s = std::sin(rotation);
        const double bx = x * c + ty * s, by = ty * c - x * s;
        char row[128];
        std::snprintf(row, sizeof row, "%.6f %.6f %.6f\n", by, -bx, tz);
        input += row;
    }
    test::WriteBytes(dir / "points.txt", input);
    char ellipsoid[64];
    // Seventeen digits carry a double over exactly. The second number is the flattening, 1 - b/a,
    // which CartConvert expects after the equatorial radius.
    std::snprintf(ellipsoid, sizeof ellipsoid, "%.17g %.17g", Earth.EquatorialRadius,
                  1 - Earth.PolarRadius / Earth.EquatorialRadius);
    // The option -r asks for the reverse conversion, from x, y, z to latitude, longitude and
    // height.
    const test::Output cc = test::RunCommand("CartConvert -r -p 9 -e " + std::string(ellipsoid) +
                                             " < " + Path("points.txt"));
    ASSERT_EQ(cc.status, 0) << cc.text;
    std::istringstream truth(cc.text);
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        double lat, lon, h, ourLon, ourLat, ourAlt;
        // CartConvert prints the latitude first and the document the longitude. The rows pair up
        // because both lists run in path order with the vehicle last.
        truth >> lat >> lon >> h;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &ourLon, &ourLat, &ourAlt), 3);
        // Six decimals round by at most half of this tolerance, and a millionth of a degree is
        // about 0.1 m on the ground, in keeping with the tolerance for the height.
        EXPECT_NEAR(ourLat, lat, 1e-6);
        EXPECT_NEAR(ourLon, lon, 1e-6);
        EXPECT_NEAR(ourAlt, h, 0.1);
    }
}

TEST_F(SimulationKmlTest, TheLoadedTrackAlone) {
    TrackWithNames();
    const std::string kml = Document(false, true);
    EXPECT_NE(kml.find("<Style id=\"launch\">"), std::string::npos);
    EXPECT_NE(kml.find("<Style id=\"balloon\">"), std::string::npos);
    for (const char *style : {"track", "trace", "plane"})
        EXPECT_EQ(kml.find(std::string("<Style id=\"") + style + "\">"), std::string::npos);
    // All four points lie between 12:00:01 and 12:30:01, so the hour in the name is 12Z.
    EXPECT_NE(kml.find("    <Folder>\r\n      <name>Balloon Trajectory (2024Mar05 12Z)</name>\r\n"),
              std::string::npos);
    EXPECT_EQ(CoordinateLines(kml), (std::vector<std::string>{
                                        "7.000000,46.000000,500.0", "7.200000,46.100000,9500.0",
                                        "7.400000,46.200000,18500.0", "7.600000,46.300000,500.0"}));
    // The placemark stands on point 2, two steps of 600 s after 12:00:01.
    EXPECT_NE(kml.find("          <name>Burst &amp; \xC2\xBA &lt;top&gt;</name>\r\n"
                       "          <description>2024 Mar 05 Tue 12:20:01 UTC Lat:46.200000N "
                       "Lon:7.400000E Alt:18500.0m</description>\r\n"
                       "          <styleUrl>#balloon</styleUrl>"),
              std::string::npos);
    EXPECT_NE(kml.find("<coordinates>7.400000,46.200000,18500.0</coordinates>"),
              std::string::npos);

    // Degrees and minutes change the descriptions, not the coordinates.
    Degrees = 1;
    const std::string minutes = Document(false, true);
    // 0.2º is 12 minutes. The literal is in two pieces because a hex escape takes in all the hex
    // digits that follow, and the 1 and 2 would become part of it.
    EXPECT_NE(minutes.find("Lat:46\xC2\xBA" "12.0000'N"), std::string::npos) << minutes;
    EXPECT_EQ(CoordinateLines(minutes), CoordinateLines(kml));

    // Points without times: no date in the folder name.
    for (TrackPoint &p : LoadedTrack)
        p.Time = 0;
    EXPECT_NE(Document(false, true).find("<name>Balloon Trajectory</name>"), std::string::npos);

    if (!HavePeers())
        GTEST_SKIP() << "xmllint and ogrinfo (libxml2-utils, gdal-bin) are needed";
    std::string listing;
    const auto layers = PeerLayers(minutes, &listing);
    ASSERT_EQ(layers.size(), 2u) << listing;
    // The track's line and its one named point.
    EXPECT_EQ(layers[0].second + layers[1].second, 2) << listing;
    EXPECT_NE(listing.find("Burst & º <top>"), std::string::npos) << listing;
}

TEST_F(SimulationKmlTest, SavedPathsRunAndTrackInOneDocument) {
    RunInProgress();
    TrackWithNames();
    SavedPath saved;
    saved.Setup.Preset = "Earlier";
    // The first three points and the first snapshot of the run, with counts that must match the
    // vectors.
    saved.Points.assign(SavedPathPoints.begin(), SavedPathPoints.begin() + 3);
    saved.PointCount = 3;
    saved.Snapshots.assign(Snapshots.begin(), Snapshots.begin() + 1);
    saved.SnapshotCount = 1;
    // Two copies with the same geometry: just the preset names tell them apart, and those show the
    // order.
    SavedPaths = {saved, saved};
    SavedPaths[1].Setup.Preset = "Second";
    SavedPathCount = 2;
    const std::string kml = Document(true, true);
    // Track first, then the saved paths in order, then the run.
    const size_t track = kml.find("<name>Balloon Trajectory"), first = kml.find("<name>Earlier<"),
                 second = kml.find("<name>Second<"), run = kml.find("<name>Run &amp;");
    // A name that isn't found gives npos, the largest size_t, and fails the next comparison as its
    // left side. The run's name is never on the left, so it gets a check of its own.
    EXPECT_LT(track, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, run);
    EXPECT_NE(run, std::string::npos);
    // A saved path keeps its three points as they are; the vehicle's present place is added to the
    // run alone, 5 + 1.
    EXPECT_EQ(CoordinateLines(kml).size(), 4u + 3 + 3 + 6);
    // Track: line and named point. Saved path: line and two for its snapshot. Run: line, four for
    // its snapshots, and the vehicle.
    EXPECT_EQ(test::CountOf(kml, "<Placemark>"), (1u + 1) + (1 + 2) + (1 + 2) + (1 + 4 + 1));

    if (!HavePeers())
        GTEST_SKIP() << "xmllint and ogrinfo (libxml2-utils, gdal-bin) are needed";
    std::string listing;
    const auto layers = PeerLayers(kml, &listing);
    int features = 0;
    for (const auto &l : layers)
        features += l.second;
    EXPECT_EQ(features, 2 + 3 + 3 + 6) << listing;
}

} // namespace
} // namespace tarvo
