// The globe viewer link: the command dispatch and the check mark on a recording viewer, the
// camera of each case, and the network-link viewer's files in a private folder with a recording
// opener, read by xmllint and GDAL's ogrinfo.
#include "track_files_support.h"

#include "engine/saved_paths.h"
#include "links/globe_link.h"
#include "links/link_hooks.h"
#include "startup/link_settings.h"
#include "startup/window_model.h"
#include "state/environment.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

namespace tarvo {
namespace {

using test::FileBytes;
using test::HaveProgram;
using test::RunCommand;

// Radians per degree. The tests write their angles in degrees and multiply by this where the
// program's data is in radians.
constexpr double kDeg = 0.0174532925199433;

// Stands in for a real globe viewer and logs each call that acts on it, in order, so a test can
// compare the whole sequence and notice an extra, missing or swapped call.
class Recorder : public GlobeViewer {
public:
    bool available = true, connected = false;
    std::vector<std::string> calls;
    bool Connect() override {
        calls.push_back("connect");
        // An existing connection survives even when available is false; availability only decides
        // whether a new one can be made.
        connected = connected || available;
        return connected;
    }
    // Queries stay out of the log, so the expected lists hold actions only and don't depend on how
    // often the link asks.
    bool Connected() const override { return connected; }
    void Disconnect() override {
        calls.push_back("disconnect");
        connected = false;
    }
    void LoadKml(const std::string &document) override {
        // The entry depends on the content, so an expected "kml" also proves that the text sent
        // contains a kml element.
        calls.push_back(document.find("<kml") != std::string::npos ? "kml" : "not kml");
    }
    void MoveCamera(const GlobeCamera &) override { calls.push_back("camera"); }
};

// The vehicle 400 km over the point of the body.
void PlaceOver(BodyRecord &body, double latitude, double longitude) {
    double x = 0, y = 0, z = 0, axis = 0;
    GeodeticToCartesian(body, latitude * kDeg, longitude * kDeg, 400000, x, y, z, axis, false, true,
                        false);
    // The conversion gives the vehicle's offset from the body's centre. The record holds the body
    // as seen from the vehicle, which is the same vector with its sign reversed.
    body.X = -x, body.Y = -y, body.Z = -z;
}

// Puts the link's global state into a known condition before each test and restores it afterwards.
// Here the viewer is the Recorder; NetworkLinkTest builds on this fixture and swaps in the
// file-writing one.
class GlobeLinkTest : public test::TrackFilesTest {
protected:
    Recorder viewer;
    ViewData savedView;
    int32_t savedReference = 0;

    void SetUp() override {
        TrackFilesTest::SetUp();
        // Has to come before the PlaceOver calls, which pass the body records to the conversion
        // and then overwrite their positions.
        LoadPlanets(0);
        savedView = MainView;
        savedReference = ReferenceBody;
        MainView = DefaultMainView();
        ReferenceBody = CodeEarth;
        LinkMode = 0;
        Check("mnPanelsGoogleEarth").SetChecked(false);
        SetGlobeViewer(&viewer);
        LinkHooks = LinkHookTable();
        SavedPaths.clear();
        SavedPathCount = 0;
        SavedPathIndex = 0;
        // Each body gets a different point below the vehicle, so the latitude and longitude of a
        // camera reveal which body it was computed from.
        PlaceOver(Earth, 30, 20);
        PlaceOver(Moon, -10, 45);
        PlaceOver(Mars, 5, -60);
    }
    void TearDown() override {
        // The registered viewer is a member of the fixture, so it is taken out before the fixture
        // is destroyed.
        SetGlobeViewer(nullptr);
        LinkHooks = LinkHookTable();
        MainView = savedView;
        ReferenceBody = savedReference;
        LinkMode = 0;
        TrackingEndStates = {};
        SavedPaths.clear();
        SavedPathCount = 0;
        Check("mnPanelsGoogleEarth").SetChecked(false);
        LoadPlanets(0);
        TrackFilesTest::TearDown();
    }
    bool Checked() { return Check("mnPanelsGoogleEarth").Checked(); }
};

TEST_F(GlobeLinkTest, CommandsAndTheCheckMark) {
    // A saved path, so that the document has something to show.
    SavedPath p;
    p.Setup.Preset = "Run";
    // Both points lie at Earth's current position; the test needs a path to send, not a realistic
    // shape.
    p.Points.resize(2);
    p.Points[0].EarthX = p.Points[1].EarthX = Earth.X;
    p.Points[0].EarthY = p.Points[1].EarthY = Earth.Y;
    p.Points[0].EarthZ = p.Points[1].EarthZ = Earth.Z;
    p.PointCount = p.PointEnd = 2;
    SavedPaths = {p};
    SavedPathCount = 1;
    struct Case {
        const char *what;
        // The state before the command: the menu mark, whether a connection can be made, and
        // whether one exists. Mark and connection can disagree, as with a mark restored from the
        // settings: command -1 then disconnects and clears the mark instead of connecting.
        bool checked, available, connected;
        int32_t command;
        // The exact calls in order. Commands 1 and 2 differ when connecting fails: the row for 1
        // ends unmarked, while the row for 2 keeps the mark it started with.
        std::vector<std::string> calls;
        bool checkedAfter;
    } cases[] = {
        {"toggle on", false, true, false, 1, {"connect", "camera"}, true},
        {"toggle on, no viewer", false, false, false, 1, {"connect"}, false},
        {"toggle on, no viewer, mark kept", true, false, false, 2, {"connect"}, true},
        {"toggle off", true, true, true, 1, {"disconnect"}, false},
        {"follow", true, true, true, -1, {"camera"}, true},
        {"follow after a restored mark", true, true, false, -1, {"disconnect"}, false},
        {"send while disconnected", false, true, false, 6, {"connect", "kml"}, true},
        {"send while connected", true, true, true, 6, {"kml"}, true},
        {"send, no viewer", false, false, false, 6, {"connect"}, false},
        {"any other", true, true, true, 4, {"disconnect"}, false},
    };
    for (const Case &c : cases) {
        // All the inputs are set again for each row, because the previous command may have changed
        // both the mark and the connection.
        Check("mnPanelsGoogleEarth").SetChecked(c.checked);
        viewer.available = c.available;
        viewer.connected = c.connected;
        viewer.calls.clear();
        GoogleEarthLink(c.command);
        EXPECT_EQ(viewer.calls, c.calls) << c.what;
        EXPECT_EQ(Checked(), c.checkedAfter) << c.what;
    }
}

TEST_F(GlobeLinkTest, TheCameraOfEachCase) {
    // The tracked fix differs from Earth's point at 30, 20 and 400 km, so the last row can only
    // pass if the camera takes the fix rather than the vehicle's position.
    TrackingEndStates[0].Latitude = 48 * kDeg;
    TrackingEndStates[0].Longitude = 11 * kDeg;
    TrackingEndStates[0].Altitude = 1234;
    MainView.Distance = 5000;
    MainView.Yaw = 33;
    struct Case {
        const char *what;
        // A relativeTo of 0 or 7 leaves the choice to the reference body; reference 10, which has
        // no globe view here, falls back to Earth, 5.
        int32_t relativeTo, reference, linkMode, follow;
        double pitch;
        int32_t body;
        // The expected camera. With FollowSimul and linkMode 0, tilt and heading are 0. Otherwise
        // heading is the yaw, 33, and tilt is 90 plus the pitch, limited to 90: pitch -30 gives
        // 60, -90 gives 0, and 30 would give 120 but stops at 90.
        double latitude, longitude, altitude, tilt, heading;
    } cases[] = {
        {"Earth, following the run", 5, 5, 0, FollowSimul, -30, 5, 30, 20, 400000, 0, 0},
        {"Mars as the view's body", 11, 5, 0, FollowSimul, -30, 11, 5, -60, 400000, 0, 0},
        {"the Sun: the reference body decides", 7, 6, 0, FollowSimul, -30, 6, -10, 45, 400000, 0,
         0},
        {"automatic, reference Mars", 0, 11, 0, FollowSimul, 0, 11, 5, -60, 400000, 0, 0},
        {"automatic, reference Venus", 0, 10, 0, FollowSimul, 0, 5, 30, 20, 400000, 0, 0},
        {"Tactic, looking straight down", 5, 5, 0, FollowTactic, -90, 5, 30, 20, 400000, 0, 33},
        {"Tactic, at an angle", 5, 5, 0, FollowTactic, -30, 5, 30, 20, 400000, 60, 33},
        {"Tactic, from below the horizon", 5, 5, 0, FollowTactic, 30, 5, 30, 20, 400000, 90, 33},
        {"Tracking: the tracked fix", 5, 5, 1, FollowSimul, -45, 5, 48, 11, 1234, 45, 33},
    };
    for (const Case &c : cases) {
        MainView.RelativeTo = c.relativeTo;
        ReferenceBody = c.reference;
        LinkMode = c.linkMode;
        MainView.Follow = c.follow;
        MainView.Pitch = c.pitch;
        const GlobeCamera cam = GlobeCameraNow();
        EXPECT_EQ(cam.body, c.body) << c.what;
        EXPECT_NEAR(cam.latitude, c.latitude, 1e-6) << c.what;
        EXPECT_NEAR(cam.longitude, c.longitude, 1e-6) << c.what;
        // Position goes through angle and Cartesian conversions and needs a tolerance; range and
        // heading are expected unaltered and are compared exactly.
        EXPECT_NEAR(cam.altitude, c.altitude, 1e-3) << c.what;
        EXPECT_EQ(cam.range, 5000) << c.what;
        EXPECT_NEAR(cam.tilt, c.tilt, 1e-9) << c.what;
        EXPECT_EQ(cam.heading, c.heading) << c.what;
    }
}

// Runs the same commands against the viewer that writes KML files, with a clock the test advances
// by hand and an opener that only records paths, so neither real time nor a desktop program is
// involved.
class NetworkLinkTest : public GlobeLinkTest {
protected:
    // Static because the viewer is given a plain function as its clock. The value carries over
    // from test to test, so tests only step it forward and never rely on its absolute value.
    static inline double now = 100;
    static double Now() { return now; }
    std::vector<std::string> opened;
    // What the opener reports back; false plays a desktop that cannot open the document.
    bool opens = true;
    std::unique_ptr<NetworkLinkViewer> link;

    void SetUp() override {
        // Must run first: it registers the Recorder and empties the hook table, which would undo
        // the lines below.
        GlobeLinkTest::SetUp();
        link = std::make_unique<NetworkLinkViewer>(Path("runtime/tarvo"), Now);
        SetGlobeViewer(link.get());
        LinkHooks.OpenDocument = [this](const std::string &path) {
            opened.push_back(path);
            return opens;
        };
        // Only the parent folder is made here. The tarvo folder inside it is left to the code
        // under test.
        std::filesystem::create_directory(Path("runtime"));
    }
    void TearDown() override {
        SetGlobeViewer(nullptr);
        GlobeLinkTest::TearDown();
    }
    void ExpectReadable(const std::string &file) {
        const test::Output xml = RunCommand("xmllint --noout " + file);
        EXPECT_EQ(xml.status, 0) << file << xml.text;
        // The GDAL check is optional and is left out where ogrinfo is missing, while xmllint is
        // required by the calling test.
        if (HaveProgram("ogrinfo")) {
            const test::Output ogr = RunCommand("ogrinfo -ro -so " + file);
            EXPECT_EQ(ogr.status, 0) << file << ogr.text;
        }
    }
};

TEST_F(NetworkLinkTest, TheToggleWritesTheLinkOnceAndOpensIt) {
    if (!HaveProgram("xmllint"))
        GTEST_SKIP() << "no xmllint";
    GoogleEarthLink(1);
    EXPECT_TRUE(Checked());
    // Only the link file is opened; it refers to the camera and simulation files by relative
    // names, so the three must stay in one folder.
    ASSERT_EQ(opened, std::vector<std::string>{link->LinkFile()});
    EXPECT_EQ(link->LinkFile(), Path("runtime/tarvo/GlobeLink.kml"));
    const std::string text = FileBytes(link->LinkFile());
    EXPECT_NE(text.find("<name>Camera</name><flyToView>1</flyToView><Link><href>GlobeCamera.kml"
                        "</href><refreshMode>onInterval</refreshMode><refreshInterval>1<"),
              std::string::npos);
    EXPECT_NE(text.find("<name>Simulation</name><Link><href>GlobeSimulation.kml</href>"),
              std::string::npos);
    const std::string camera = FileBytes(link->CameraFile());
    EXPECT_NE(camera.find("<longitude>20.000000</longitude><latitude>30.000000</latitude>"),
              std::string::npos)
        << camera;
    EXPECT_NE(camera.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
    // 1000 steps of 0.02 s are 20 s with an unmoved camera. The write count stays at 1, so passing
    // time alone does not cause a rewrite.
    for (int i = 0; i < 1000; ++i) {
        now += 0.02;
        GoogleEarthLink(-1);
    }
    EXPECT_EQ(link->CameraWrites(), 1);
    EXPECT_EQ(opened.size(), 1u);

    // Mars, looked at from an angle: the hint names the body.
    MainView.RelativeTo = CodeMars;
    MainView.Follow = FollowTactic;
    // A pitch of -50 gives the tilt of 40 expected below.
    MainView.Pitch = -50;
    // A full second is well beyond the spacing between writes, so the new camera is not held back.
    now += 1;
    GoogleEarthLink(-1);
    const std::string mars = FileBytes(link->CameraFile());
    EXPECT_NE(mars.find("hint=\"target=mars\""), std::string::npos);
    EXPECT_NE(mars.find("<tilt>40.000000</tilt>"), std::string::npos) << mars;

    // The document, sent through the simulation file.
    SavedPathIndex = 2;
    // Only the first two of the 1000 points get a position, matching the end of 2 set below.
    SavedPathPoints.assign(1000, PathPoint{});
    for (int i = 0; i < 2; ++i) {
        SavedPathPoints[i].EarthX = Earth.X;
        SavedPathPoints[i].EarthY = Earth.Y;
        SavedPathPoints[i].EarthZ = Earth.Z;
    }
    SavedPathEnd = 2;
    GoogleEarthLink(6);
    EXPECT_NE(FileBytes(link->SimulationFile()).find("<LineString>"), std::string::npos);
    for (const std::string &file : {link->LinkFile(), link->CameraFile(), link->SimulationFile()})
        ExpectReadable(file);
    // The fixture does not reset SavedPathEnd, so the test does it, or later tests would inherit
    // this path.
    SavedPathIndex = SavedPathEnd = 0;

    // Only the link's own three files are there.
    size_t files = 0;
    // Counts what is left in the folder, so a leftover temporary file would fail the test.
    for (const auto &entry : std::filesystem::directory_iterator(Path("runtime/tarvo")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3u);

    GoogleEarthLink(1);
    EXPECT_FALSE(Checked());
    EXPECT_FALSE(link->Connected());
}

TEST_F(NetworkLinkTest, TheCameraFileIsRewrittenAFewTimesASecondAtMost) {
    GoogleEarthLink(2);
    ASSERT_TRUE(link->Connected());
    // With this follow mode the yaw reaches the camera's heading. Under FollowSimul the heading
    // stays 0, the camera would not change and nothing would be rewritten.
    MainView.Follow = FollowTactic;
    for (int i = 0; i < 100; ++i) { // a turning camera at 50 frames a second for 2 s
        now += 0.02;
        MainView.Yaw = i;
        GoogleEarthLink(-1);
    }
    // The 100 frames cover 2 s. At most 10 writes means one per 0.2 s on average, and the lower
    // bound makes sure the file still keeps up with the turning camera.
    EXPECT_GE(link->CameraWrites(), 8);
    EXPECT_LE(link->CameraWrites(), 10);
}

TEST_F(NetworkLinkTest, AnOpenerThatFailsLeavesTheLinkAndTheMarkAsTheyWere) {
    opens = false;
    GoogleEarthLink(1);
    EXPECT_FALSE(Checked());
    EXPECT_FALSE(link->Connected());
    Check("mnPanelsGoogleEarth").SetChecked(true); // as restored from the settings
    GoogleEarthLink(2);
    EXPECT_TRUE(Checked());
    GoogleEarthLink(-1); // the first follow: no viewer was connected in this run
    EXPECT_FALSE(Checked());
    // One attempt each from commands 1 and 2; the follow command gives up the mark without trying
    // to open anything.
    EXPECT_EQ(opened.size(), 2u);
}

TEST(GlobeLinkFolder, TheRuntimeFolderElseTheCache) {
    std::array<std::string, 2> saved;
    // Remembers whether a variable was set at all, since an unset one must be unset again rather
    // than restored as empty.
    std::array<bool, 2> had{};
    const char *names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};
    for (int i = 0; i < 2; ++i)
        if (const char *v = std::getenv(names[i]))
            had[i] = true, saved[i] = v;
    setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(GlobeLinkFolder(), "/run/user/7/tarvo/");
    // The cache folder is only used without a runtime folder, so this variable has to go before
    // the second check.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", "/home/u/.cache", 1);
    EXPECT_EQ(GlobeLinkFolder(), "/home/u/.cache/tarvo/");
    for (int i = 0; i < 2; ++i)
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
}

} // namespace
} // namespace tarvo
