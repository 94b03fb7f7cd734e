/*
 * Runs the settings file through building, saving, loading, reloading and resetting. The main path
 * takes the default text, swaps in other values with MutatedText, loads it into the global
 * settings, saves it and compares the bytes, so a key lost on either side shows up. Other tests
 * load a few lines and look at single globals. Effects on windows, links and colours are seen
 * through the SettingsHooks functions that a test sets. The settings are shared global state, so a
 * test must set the values it depends on before it loads or saves.
 */
#include "settings_test_support.h"

#include "common/display_settings.h"
#include "engine/drag_curves.h"
#include "engine/events.h"
#include "propulsion/propellant_table.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "startup/view_text.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <cmath>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace tarvo::test {
namespace {

struct Line {
    std::string key, value;
};

// The key lines of a settings text, in order.
std::vector<Line> KeyLines(const std::string &text) {
    // Lines without an equals sign, such as sections and empty lines, are left out. The first
    // equals sign splits the line, so a value may hold more of them: a=b=c gives key a and value
    // b=c.
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            lines.push_back({line.substr(0, eq), line.substr(eq + 1)});
        pos = end + 2;
    }
    return lines;
}

// Builds a camera value through FormatView, so it has the writer's own form. v is a copy: the
// default view passed in supplies the fields that are not set here and stays unchanged itself.
std::string View(ViewData v, double yaw, double distance, int32_t follow, uint8_t autoZoom) {
    v.Yaw = yaw;
    v.Pitch = -3.5;
    v.OffsetY = 7;
    v.Distance = distance;
    v.FieldOfView = 30;
    v.Scale = 0.5;
    v.Follow = follow;
    v.AutoZoom = autoZoom;
    return FormatView(v, true);
}

// A non-default value in canonical form for every key the writer writes.
std::map<std::string, std::string> NonDefaultValues() {
    // The saved file is compared byte for byte, so a value must be spelled as the writer spells
    // it: 1E-05 and not 0.00001, &H1234& and not 4660. Keys that share a setting must agree:
    // Flags=&H5& has bits 0 and 2 set, which matches LaunchTrajectory=1, LandingManeuver=0 and
    // SatelliteControl=1. A new key needs an entry here unless MutatedText makes up a value for
    // its kind.
    std::map<std::string, std::string> v = {
        {"MainMaximized", "0"},
        {"MainBorder", "0"},
        {"MainCam", View(DefaultMainView(), 12.5, 5000, 4, 255)},
        {"SetupOverview", "1"},
        {"SetupTargets", "1"},
        {"StagesParameters", "1"},
        {"StagesModelCam", View(DefaultModel2View(), -20, 70, 1, 0)},
        {"PropellantPrecision", "3"},
        {"PropellantData", "4"},
        {"PropellantHidden", "1"},
        {"PropellantRangeH", "25.5"},
        {"PropellantRangeV", "30"},
        {"PropellantStepH", "0.5"},
        {"PropellantStepV", "2"},
        {"BurnMode", "1"},
        {"BurnQuality", "1E-05"},
        {"BurnPreview", "0.5"},
        {"BurnLog", "1"},
        {"BurnGraph", "3"},
        {"DataMode", "1"},
        {"DataTools", "&H1234&"},
        {"DataToolsExt", "&H5678&"},
        {"LogExtended", "1"},
        {"LogHighDef", "1"},
        {"LinkModelCam", View(DefaultModelView(), 40, 12, 1, 0)},
        {"MapMode", "&H50103&"},
        {"InputGraphLines", "&HFF&"},
        {"InputGraphHistogram", "1"},
        {"InputGraphSteps", "100"},
        {"ViewCam", View(DefaultViewWindow(), 5, 9000, 2, 0)},
        {"3DGraphTools", "&H10&"},
        {"3DGraphScale", "2.5"},
        {"3DGraphCam", View(DefaultGraph3DView(), 30, 300, 1, 0)},
        {"3DGraphName", "Table1"},
        {"GraphScale", "10"},
        {"GraphLines", "&H3&"},
        {"NotepadUseCalc", "1"},
        {"NotepadFixedFont", "1"},
        {"OptionsTab", "Events"},
        {"ColorSelectorPalette", "1"},
        {"ColorSelectorMode", "1"},
        {"BrowserBar", "0"},
        {"VideoSync", "1"},
        {"VideoControls", "1"},
        {"VideoSize", "50"},
        {"StreamAddress", "0.0.0.0"},
        {"StreamUser", "dave"},
        {"SearchType", "3"},
        {"SearchItems", "20"},
        {"SearchSort", "1"},
        {"TrajectoryMode", "2"},
        {"ToolbarMode", "0"},
        {"ToolbarButtons", "&H3F&"},
        {"LogoVisible", "1"},
        {"VideoMode", "2"},
        {"VideoFPS", "25"},
        {"VideoQuality", "80"},
        {"VideoKeyframes", "30"},
        {"VideoCodec", "&H34363258&"},
        {"CaptureMouse", "1"},
        {"GoogleEarth", "1"},
        {"SnapPanels", "0"},
        {"PanelsFont", "DejaVu Sans,9,0,0,&HFF&"},
        {"ViewerFont", "Arial,10,1,0,&H0&"},
        {"ReportFont", "Arial,14,1,1,&HFFFFFF&"},
        {"ModelFont", "Arial,11,1,0,&H808080&"},
        // [Render]
        {"OpenGL", "0"},
        {"VerticalSync", "0"},
        {"Antialiasing", "4"},
        {"AutoZoom", "1"},
        {"SyncTime", "0.25"},
        {"ColorTheme", "3"},
        {"PanelsStyle", "2"},
        {"GridStep", "15"},
        {"TerrainScale", "2"},
        {"TerrainQuality", "2"},
        {"GravityField", "&H41&"},
        {"GravityScale", "1.5"},
        {"AtmosphereStyle", "&H6&"},
        {"AtmosphereLayer", "3"},
        {"Layers", "&H1&"},
        {"AirspaceZone", "2"},
        {"AirspaceGroup", "1"},
        {"StarsDensity", "6.5"},
        {"SunShadow", "0.5"},
        {"ShipSize", "2"},
        {"ShowIcons", "&H3&"},
        {"EarthTexture", "Blue Marble"},
        {"TileTextures", "2"},
        {"FontTextures", "1"},
        {"HideCursor", "1"},
        {"ToolTipDelay", "0.5"},
        {"ShowErrors", "0"},
        {"InvertMovement", "&H1&"},
        {"InvertRotation", "&H2&"},
        {"InvertZoom", "1"},
        {"AsymmetricRender", "-0.3"},
        {"RenderTools", "&H14883F6&"},
        {"RenderToolsExt", "&HC40EBFE&"},
        {"RenderToolsLabels", "&H1BE&"},
        // [Simulation]
        {"Settings", "&H1F&"},
        {"GravityMode", "4"},
        {"TerrainMode", "1"},
        {"AtmosphereMode", "2"},
        {"MainPlane", "0"},
        {"EnglishUnits", "1"},
        {"AbsoluteTemp", "0"},
        {"RelativeSpeed", "0"},
        {"RelativeTime", "1"},
        {"GeoidAltitude", "0"},
        {"MagneticMoment", "1"},
        {"AtmospherePressures", "0"},
        {"Degrees", "2"},
        {"SnapPointsTime", "3600"},
        {"PathPointsTime", "10"},
        {"GraphPointsTime", "720"},
        {"StationsGroup", "3"},
        {"StationAngle", "10"},
        {"SatelliteGroup", "5"},
        {"SatelliteDistance", "5000"},
        {"AsteroidGroup", "2"},
        {"AsteroidDistance", "2000000"},
        {"AsteroidDensity", "4"},
        {"ObjectVisibility", "1000"},
        {"LogToFile", "&H1&"},
        {"PauseEvents", "&H1&"},
        {"PauseEventsEx", "&H10001&"},
        {"SaveEvents", "&H2&"},
        {"SaveEventsEx", "&H4&"},
        {"LogEvents", "&H3FFFFFF&"},
        {"LogEventsEx", "&H1FFFF&"},
        {"RecEvents", "&H8&"},
        {"RecEventsEx", "&H100&"},
        {"Speed", "2.5"},
        // [Link]
        {"LinkMode", "2"},
        {"LinkCursor", "1"},
        {"LinkCOMSetup", "COM3,9600,7,2,E,H,1s"},
        {"LinkUDPSetup", "10.0.0.1,9000,500ms"},
        {"LinkUser", "alice"},
        {"StationCOMSetup", "/dev/ttyUSB0,115200,8,1,N,N,50ms"},
        {"StationUDPSetup", "example.org,8000,1s"},
        {"StationUser", "bob"},
        {"RoverCOMSetup", "None,4800,8,1,O,X,200ms"},
        {"RoverUDPSetup", "::1,8168,200ms"},
        {"RoverUser", "carol"},
        {"LaunchTrajectory", "1"},
        {"LandingManeuver", "0"},
        {"SatelliteControl", "1"},
        {"RemoteControlMode", "2"},
        {"RemoteControlDevice", "4"},
        {"MapRoverSteering", "3"},
        {"MapRoverThrust", "4"},
        {"MapUAVRoll", "2"},
        {"MapUAVPitch", "1"},
        {"MapUAVYaw", "3"},
        {"MapUAVThrust", "4"},
        {"MapInputAxisX", "3"},
        {"MapInputAxisY", "1"},
        {"MapInputAxisZ", "2"},
        {"AlignInputAxes", "1"},
        {"NormalizeInputVector", "0"},
        {"NMEAOutput", "1"},
        {"TextMode", "0"},
        {"DoublePrecision", "1"},
        {"WaitDevice", "1"},
        {"TestMode", "1"},
        {"LogInput", "0"},
        {"LogInput2", "0"},
        {"LogOutput", "0"},
        {"FullDataLog", "1"},
        {"TrackLog", "0"},
        {"TrackSync", "1"},
        {"TrackFollow", "2"},
        {"TrackRefresh", "30"},
        {"TrackAltitude", "0"},
        {"RelativeAngles", "1"},
        {"SavePassword", "1"},
        {"AutoSaveLog", "0"},
        {"AddCmd", "3"},
        {"RoverModel", "MyRover"},
        {"StationModel", "Dish"},
        {"TrackingModel", "Balloon"},
        {"KmlIconHost", "http://icons.example.org"},
        {"AprsHost", "https://aprs.example.org"},
        {"TrackingServer", "http://fixes.example.org/log.csv"},
        {"BalloonServer", "https://forecast.example.org"},
        {"MapDefault", "Tiles,Earth,512,0,0,0,0,jpg,https://p/,https://t/{z}/{x}/{y}"},
        {"GeocodingService", "https://geocoder.example.org"},
        {"MapBulkLimit", "500"},
        {"Flags", "&H5&"},
    };
    return v;
}

// The three rows' password keys ("SavePassword" is a flag) and the video stream's.
bool IsPassword(const std::string &key) {
    // These keys are kept out of byte comparisons, because a password goes in clear and comes out
    // sealed.
    return key == "LinkPassword" || key == "StationPassword" || key == "RoverPassword" ||
           key == "StreamPassword";
}

// The default text with every value replaced by a non-default one (the Password values by clear
// passwords, which the writer must seal).
std::string MutatedText(const std::string &defaults) {
    // The order of the branches matters: the table is asked before the name patterns, so
    // LogoVisible takes its listed value and is not handled as one of the Visible keys. What
    // reaches the last branch is taken for a window placement.
    auto values = NonDefaultValues();
    std::vector<Line> lines = KeyLines(defaults);
    // Running numbers vary the made-up colours and placements, so two keys swapped on the way
    // through would not compare equal.
    int colour = 0, place = 0;
    for (Line &l : lines) {
        if (IsPassword(l.key)) {
            l.value = "pw-" + l.key;
        } else if (values.count(l.key)) {
            l.value = values[l.key];
        } else if (FindNamedColour(l.key)) {
            ++colour;
            std::string hex = "0123456789ABCDEF";
            std::string digits;
            // Puts the hex digits together from the lowest up. The first colour is 0x10001 and
            // gives 10001; counting from 0x10000 means that no leading zeros arise, which the
            // writer would not write back.
            for (int v = 0x10000 + colour; v; v >>= 4)
                digits = hex[v & 15] + digits;
            // A colour whose default lacks the &H prefix is plain text, like ColorPathTrackKML,
            // and gets eight hex digits.
            l.value = l.value.rfind("&H", 0) == 0 ? "&H" + digits + "&" : "0a0b0c0d";
        } else if (l.key.size() > 7 && l.key.compare(l.key.size() - 7, 7, "Visible") == 0) {
            l.value = l.value == "1" ? "0" : "1";
        } else if (l.key == "Video" || l.key == "Toolbar") {
            l.value = std::to_string(5 + place) + ",6";
            ++place;
        } else {
            // Window placements: every other key must be listed above.
            EXPECT_TRUE(l.value.empty()) << "no non-default value for " << l.key;
            // An empty default is what marks a placement, so a new key that has a default value
            // fails the check above.
            l.value = std::to_string(10 + place) + ",20,300,400";
            ++place;
        }
    }
    std::string text = defaults;
    // Keep the layout (section lines and empty lines), replace only the key lines.
    std::string out;
    // lines was taken from this same text, so its entry i belongs to the i-th line with an equals
    // sign, counted from 0. The loop needs a line end after the last line, which the built text
    // has.
    size_t pos = 0, i = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        std::string line = text.substr(pos, end - pos);
        // The comma keeps the step of i under the if; moved out of it, section and empty lines
        // would shift the values to the wrong keys.
        if (line.find('=') != std::string::npos)
            line = lines[i].key + "=" + lines[i].value, ++i;
        out += line + "\r\n";
        pos = end + 2;
    }
    return out;
}

// Rebuilds the text without the password lines. As in MutatedText, the last line must end with
// CRLF.
std::string WithoutPasswords(const std::string &text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        std::string line = text.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq == std::string::npos || !IsPassword(line.substr(0, eq)))
            out += line + "\r\n";
        pos = end + 2;
    }
    return out;
}

class SettingsFileTest : public SettingsTest {
protected:
    // The text of an untouched start, taken before the test body changes anything. It includes the
    // colours, so ColorsUpdate must run before BuildSettingsText.
    std::string defaults;
    void SetUp() override {
        SettingsTest::SetUp();
        ColorsUpdate(0); // the table built with its defaults, as after a start without file
        defaults = BuildSettingsText();
    }
};

TEST_F(SettingsFileTest, LayoutOfTheWrittenFile) {
    EXPECT_EQ(defaults.rfind("\r\n[Window]\r\n\r\nMain=\r\nMainMaximized=1\r\n", 0), 0u);
    // These sections have an empty line before and after their name, and the key shown is the
    // first one below it.
    for (const char *section : {"\r\n\r\n[Render]\r\n\r\nOpenGL=1\r\n",
                                "\r\n\r\n[Simulation]\r\n\r\nSettings=&H907CF&\r\n",
                                "\r\n\r\n[Link]\r\n\r\nLinkMode=0\r\n",
                                "\r\n\r\n[Colors]\r\n\r\nColorPanelsBackground=&H"})
        EXPECT_NE(defaults.find(section), std::string::npos) << section;
    EXPECT_NE(defaults.find("ColorPlanetPluto2D=&H507080&\r\n"), std::string::npos);
    // That line is 30 characters long with its CRLF, so nothing may follow it.
    EXPECT_EQ(defaults.substr(defaults.size() - 30), "ColorPlanetPluto2D=&H507080&\r\n");
    // No key twice.
    std::map<std::string, int> seen;
    // The count is 1 at the first sight of a key and 2 at a repeat. The value of a second line
    // would be lost, since the reader takes the first.
    for (const Line &l : KeyLines(defaults))
        EXPECT_EQ(++seen[l.key], 1) << l.key;
}

TEST_F(SettingsFileTest, EveryKeyRoundTripsByteExact) {
    // Values other than the defaults give this test its force: a key that is written but not read
    // would come back with its default and differ.
    std::string mutated = MutatedText(defaults);
    LoadFresh(mutated);
    SaveSettings();
    std::string saved = ReadFile();
    EXPECT_EQ(WithoutPasswords(saved), WithoutPasswords(mutated));

    // A spot check of values that are held in another form than they are written.
    EXPECT_EQ(GraphPointsTime, 721);
    EXPECT_NEAR(StationAngle, 0.174532925199433, 1e-15);
    EXPECT_EQ(AviOptions.Quality, 8000);
    EXPECT_EQ(AbsoluteTemp, -1);
    EXPECT_EQ(AdaptiveStep, 255);
    EXPECT_EQ(Wind, 0);
    // COM3,9600,7,2,E,H,1s is taken apart into the port, the speed with the word baud added, four
    // fields joined again as 7,2,E,H, and the time-out.
    EXPECT_EQ(LinkRows[0].Speed, "9600 baud");
    EXPECT_EQ(LinkRows[0].Settings, "7,2,E,H");
    EXPECT_EQ(LinkRows[0].TimeOut, "1s");
    EXPECT_EQ(LinkMode, 2);
    // PauseEvents starts at event 1 and PauseEventsEx at event 27, so &H1& sets event 1 alone of
    // the first group and bit 0 of &H10001& sets event 27.
    EXPECT_EQ(EventFlags[1] & EventPause, EventPause);
    EXPECT_EQ(EventFlags[2] & EventPause, 0);
    EXPECT_EQ(EventFlags[27] & EventPause, EventPause);
    EXPECT_EQ(ColorPathTrackKML, "0a0b0c0d");
}

TEST_F(SettingsFileTest, PasswordsAreSealedAndReadBack) {
    std::string mutated = MutatedText(defaults);
    LoadFresh(mutated);
    EXPECT_EQ(LinkRows[1].Pass, "pw-StationPassword"); // a clear value of an older file
    SaveSettings();
    std::string saved = ReadFile();
    EXPECT_EQ(saved.find("pw-"), std::string::npos);
    for (const char *key : {"LinkPassword", "StationPassword", "RoverPassword", "StreamPassword"}) {
        std::string sealed = ValueOf(saved, key);
        EXPECT_FALSE(sealed.empty()) << key;
        EXPECT_EQ(UnprotectPassword(sealed), std::string("pw-") + key);
    }
    // Read back from the sealed form.
    LinkRows = {};
    // The rows were emptied, so the link passwords checked next must come out of the sealed text
    // and not from the earlier load.
    LoadFresh(saved);
    EXPECT_EQ(LinkRows[2].Pass, "pw-RoverPassword");
    EXPECT_EQ(LinkRows[2].User, "carol");
    EXPECT_EQ(StreamPassword, "pw-StreamPassword");
    EXPECT_EQ(StreamUser, "dave");
}

TEST_F(SettingsFileTest, WithoutSavePasswordUsersAndPasswordsAreWrittenEmpty) {
    LinkRows[0].User = "alice";
    LinkRows[0].Pass = "secret";
    SavePassword = false;
    std::string text = BuildSettingsText();
    // The flag covers the user name as well as the password, and both keys stay in the file with
    // empty values.
    EXPECT_NE(text.find("\r\nLinkUser=\r\nLinkPassword=\r\n"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    LoadFresh(text);
    EXPECT_EQ(LinkRows[0].User, "");
    EXPECT_EQ(LinkRows[0].Pass, "");
}

TEST_F(SettingsFileTest, LineFeedFileReadsLikeCrLf) {
    std::string mutated = MutatedText(defaults);
    std::string lf;
    for (char c : mutated)
        if (c != '\r')
            lf += c;
    LoadFresh(lf);
    EXPECT_EQ(WithoutPasswords(BuildSettingsText()), WithoutPasswords(mutated));
}

TEST_F(SettingsFileTest, MissingKeysKeepBuiltInValues) {
    // A file holding only the header is not empty: no first-start look, every key falls back.
    Check("Main.Border").SetChecked(true);
    LoadFresh("[Window]\r\n");
    EXPECT_EQ(BuildSettingsText(), defaults);
    // NoFileGivesTheFirstStartLook shows that look clearing this box, so a box still checked
    // proves that it was not applied.
    EXPECT_TRUE(Check("Main.Border").Checked());
}

TEST_F(SettingsFileTest, UnreadableValuesLeaveTheirTarget) {
    struct Case {
        const char *line;
        std::function<bool()> unchanged;
    };
    // An error in one value must not reach the caller or change the target. VideoQuality=99999999
    // fits 32 bits as it stands, but times 100 it is 9999999900, above 2147483647, so the old 7500
    // stays. 1E400 is too large for a double, and datamode finds nothing because key names match
    // by case.
    const Case cases[] = {
        {"GravityMode=300", [] { return GravityMode == 3; }},
        {"NMEAOutput=-1", [] { return NMEAOutput == 0; }},
        {"DataMode=99999999999", [] { return DataMode == 2; }},
        {"VideoQuality=99999999", [] { return AviOptions.Quality == 7500; }},
        {"Speed=-5", [] { return TimeScale == 10; }},
        {"Speed=1E400", [] { return TimeScale == 10; }},
        {"ColorStars=&H1FFFFFFFF&", [] { return ColorStars == static_cast<int32_t>(0xFF808080); }},
        {"datamode=1", [] { return DataMode == 2; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        InitNames();
        // The leading CRLF puts the key on a line of its own after a line end, as in a written
        // file, which begins with an empty line.
        LoadFresh(std::string("\r\n") + c.line + "\r\n");
        EXPECT_TRUE(c.unchanged());
    }
}

// The graph length sizes the record at every reset: a stored value is held in 1 to 7 days + 1.
TEST_F(SettingsFileTest, GraphLengthIsHeldInItsRange) {
    // One is added to the stored value and the result is held between 1 and 604801, which is 7 *
    // 86400 + 1. So 360 gives 361, -5 gives 1, and 2147483647 must reach the cap without
    // overflowing in the addition.
    const std::pair<const char *, int32_t> cases[] = {
        {"GraphPointsTime=-5", 1},          {"GraphPointsTime=0", 1},
        {"GraphPointsTime=99999999", 604801}, {"GraphPointsTime=2147483647", 604801},
        {"GraphPointsTime=604800", 604801}, {"GraphPointsTime=360", 361},
    };
    for (const auto &[line, length] : cases) {
        SCOPED_TRACE(line);
        InitNames();
        LoadFresh(std::string("\r\n") + line + "\r\n");
        EXPECT_EQ(GraphPointsTime, length);
    }
}

TEST_F(SettingsFileTest, EncodingEdgeCasesOfTheKeys) {
    struct Case {
        const char *text;
        std::function<bool()> check;
    };
    // Some cases depend on more than one line. Of two DataMode lines the first counts. The bits of
    // LinkFlags or Flags win over the named keys: &H5& has bits 0 and 2, so LandingManeuver ends
    // up off despite its 1, and &H2& turns on LandingManeuver alone. TerrainMode=2 becomes 1 with
    // the Terrain bit of RenderTools off, and BurnPreview is held between 0 and 1.
    const Case cases[] = {
        {"DataMode=2.5", [] { return DataMode == 2; }},
        {"DataMode=3.5", [] { return DataMode == 4; }},
        {"DataMode=&HA&", [] { return DataMode == 10; }},
        {"DataMode=abc", [] { return DataMode == 0; }},
        {"DataMode=1\r\nDataMode=3", [] { return DataMode == 1; }},
        {"SetupVisible=yes", [] { return Check("mnPanelsSetup").Checked(); }},
        {"SetupVisible=On", [] { return Check("mnPanelsSetup").Checked(); }},
        {"SetupVisible=2", [] { return Check("mnPanelsSetup").Checked(); }},
        {"SetupVisible=", [] { return !Check("mnPanelsSetup").Checked(); }},
        {"SetupVisible=no", [] { return !Check("mnPanelsSetup").Checked(); }},
        {"BurnPreview=5", [] { return BurnPreview == 1; }},
        {"BurnPreview=-1", [] { return BurnPreview == 0; }},
        {"MapMode=&H50103&", [] { return MapMode == 0x50103; }},
        {"VideoQuality=80", [] { return AviOptions.Quality == 8000; }},
        {"Settings=0", [] { return GetSimulationFlags() == 0 && AdaptiveStep == 0; }},
        {"StationAngle=10", [] { return std::fabs(StationAngle - 0.174532925199433) < 1e-15; }},
        {"GraphPointsTime=720", [] { return GraphPointsTime == 721; }},
        {"AbsoluteTemp=0", [] { return AbsoluteTemp == -1; }},
        {"RelativeSpeed=0\r\nGeoidAltitude=0",
         [] { return RelativeSpeed == -1 && GeoidAltitude == -1; }},
        {"TerrainMode=2", [] { return TerrainMode == 1 && !(RenderTools & ToolFlags::Terrain); }},
        {"RenderTools=&H4000&", [] { return RenderTools == 0; }},
        {"LinkFlags=&H5&\r\nLandingManeuver=1",
         [] { return LaunchTrajectory && !LandingManeuver && SatelliteControl; }},
        {"Flags=&H2&\r\nLaunchTrajectory=1",
         [] { return !LaunchTrajectory && LandingManeuver && !SatelliteControl; }},
        {"LinkCOMSetup=None,9600,7,2,E,H,1s",
         [] {
             return LinkRows[0].LinkPort == "None" && LinkRows[0].Speed == "9600 baud" &&
                    LinkRows[0].Settings == "7,2,E,H" && LinkRows[0].TimeOut == "1s";
         }},
        {"LinkCOMSetup=COM1",
         [] {
             // Fields that are lacking read as 0 or empty, and joining four empty settings leaves
             // three commas.
             return LinkRows[0].LinkPort == "COM1" && LinkRows[0].Speed == "0 baud" &&
                    LinkRows[0].Settings == ",,," && LinkRows[0].TimeOut.empty();
         }},
        {"RoverModel=Rover", [] { return RoverModel.empty(); }},
        {"Antialiasing=4", [] { return Antialiasing == 4; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ResetWindowModel();
        InitNames();
        // Reset by hand, so that the 4 of the last case can come from the file alone.
        Antialiasing = 0;
        LoadFresh(std::string("\r\n") + c.text + "\r\n");
        EXPECT_TRUE(c.check());
    }
}

TEST_F(SettingsFileTest, PauseEventsSetsOneGroupAndLeavesTheOther) {
    // Starting with both flags set tells three outcomes apart: event 1 keeps its pause through the
    // mask, 2 to 26 lose it because their bits are 0, and 27 to 43 keep it because PauseEventsEx
    // is not in the file. EventLog must survive throughout.
    EventFlags.fill(EventPause | EventLog);
    LoadFresh("\r\nPauseEvents=&H1&\r\n");
    EXPECT_EQ(EventFlags[1], EventPause | EventLog);
    for (int e = 2; e <= 26; ++e)
        EXPECT_EQ(EventFlags[e], EventLog) << e;
    for (int e = 27; e <= 43; ++e)
        EXPECT_EQ(EventFlags[e], EventPause | EventLog) << e;
}

TEST_F(SettingsFileTest, WriterRules) {
    // The values show what the writer changes: mode 3 is written as 0, 7599 / 100 is cut to 75 and
    // not rounded to 76, and 0.0873 radians, about 5.002 degrees, becomes 5. Rover is written as
    // an empty name, just as the reader turns Rover into an empty name.
    VideoMode = 3;
    AviOptions.Quality = 7599;
    StationAngle = 0.0873;
    RoverModel = "Rover";
    std::string text = BuildSettingsText();
    EXPECT_EQ(ValueOf(text, "VideoMode"), "0");
    EXPECT_EQ(ValueOf(text, "VideoQuality"), "75");
    EXPECT_EQ(ValueOf(text, "StationAngle"), "5");
    EXPECT_EQ(ValueOf(text, "RoverModel"), "");
    // A hidden first 3D graph window writes no table name.
    Graph3DPlots[0].TableName = "Table1";
    Check("mnPanelsGraph3D").SetChecked(false);
    EXPECT_EQ(ValueOf(BuildSettingsText(), "3DGraphName"), "");
}

TEST_F(SettingsFileTest, AntialiasingIgnoredInTestMode) {
    TestSwitch = true;
    LoadFresh("\r\nAntialiasing=4\r\n");
    EXPECT_EQ(Antialiasing, 0);
}

TEST_F(SettingsFileTest, NoFileGivesTheFirstStartLook) {
    std::vector<std::string> calls;
    SettingsHooks.ApplyColors = [&](int32_t s) {
        calls.push_back("ApplyColors" + std::to_string(s));
    };
    SettingsHooks.SetDefaultFonts = [&] { calls.push_back("SetDefaultFonts"); };
    ColorStars = 1; // changed before a restart in place: the table was built already
    ASSERT_TRUE(NamedColoursBuilt());
    LoadSettings(false);
    EXPECT_FALSE(Check("Main.Border").Checked());
    EXPECT_TRUE(Check("Main.Maximized").Checked());
    for (const char *item :
         {"mnPanelsSetup", "mnPanelsStages", "mnPanelsData", "mnPanelsLog", "mnPanelsToolBar"})
        EXPECT_TRUE(PanelChecked(item)) << item;
    EXPECT_FALSE(PanelChecked("mnPanelsMap"));
    EXPECT_EQ(ColorStars, static_cast<int32_t>(0xFF808080));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetDefaultFonts", "ApplyColors0"}));
}

TEST_F(SettingsFileTest, SavingTwiceLeavesTheFileAloneAndWritesByRename) {
    SaveSettings();
    struct stat first {};
    ASSERT_EQ(stat(Path().c_str(), &first), 0);
    SaveSettings();
    struct stat second {};
    ASSERT_EQ(stat(Path().c_str(), &second), 0);
    // The same inode and time mean that the second save did not write, because the text had not
    // changed.
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(first.st_mtim.tv_nsec, second.st_mtim.tv_nsec);

    // A change is written to a new file renamed over the old one: the old inode is never
    // truncated in place, and no temporary file stays behind.
    DataMode = 1;
    SaveSettings();
    struct stat third {};
    ASSERT_EQ(stat(Path().c_str(), &third), 0);
    // The old file still exists while the new one is written, so the two cannot share an inode
    // number; an equal number would mean writing in place.
    EXPECT_NE(first.st_ino, third.st_ino);
    int files = 0;
    for (auto &entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(ValueOf(ReadFile(), "DataMode"), "1");
}

TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAndKept) {
    SaveSettings();
    const std::string before = ReadFile();
    // A rename is governed by the rights of the folder and not by those of the file it replaces,
    // so keeping a read-only file takes a check of the file itself.
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
    // The text has to differ from the file, since an unchanged one is not written and no failure
    // would arise.
    DataMode = DataMode == 1 ? 2 : 1;
    testing::internal::CaptureStderr();
    SaveSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Settings could not be saved to " + Path() + "\n");
    EXPECT_EQ(ReadFile(), before);
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_all);
}

TEST_F(SettingsFileTest, ResetSettingsAsksDeletesAndRestarts) {
    SaveSettings();
    int restarts = 0;
    bool answer = false;
    std::string asked;
    // answer is captured by reference, so the same hook refuses the first time and agrees the
    // second.
    SettingsHooks.ConfirmReset = [&](const std::string &, const std::string &q) {
        asked = q;
        return answer;
    };
    SettingsHooks.PostRestart = [&] { ++restarts; };

    ResetSettings(); // Cancel
    EXPECT_TRUE(std::filesystem::exists(Path()));
    EXPECT_FALSE(SettingsReset);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(asked, "All the simulation settings will be reset to defaults\r\nand the current "
                     "configuration will be lost, continue?");

    answer = true;
    ResetSettings();
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(SettingsReset);
    EXPECT_EQ(restarts, 1);
}

TEST_F(SettingsFileTest, ResetInTestModeRestartsWithoutQuestion) {
    SaveSettings();
    TestSwitch = true;
    int restarts = 0, asked = 0;
    SettingsHooks.ConfirmReset = [&](const std::string &, const std::string &) {
        ++asked;
        return true;
    };
    SettingsHooks.PostRestart = [&] { ++restarts; };
    ResetSettings();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(std::filesystem::exists(Path()));
    EXPECT_FALSE(SettingsReset);
}

TEST_F(SettingsFileTest, ReloadKeepsTablesStopsLinksAndKeepsColours) {
    PropellantTable = "propellants";
    DragCurveText = "curves";
    ComHandle = 7;
    std::vector<std::string> calls;
    SettingsHooks.StopLinks = [&] {
        EXPECT_EQ(ComHandle, 7); // stopped before the handle is marked closed
        calls.push_back("StopLinks");
    };
    SettingsHooks.CloseViews = [&] { calls.push_back("CloseViews"); };
    SettingsHooks.RedrawViews = [&](int32_t first) {
        calls.push_back("RedrawViews" + std::to_string(first));
    };
    ColorStars = 0x123456; // changed by the user since the start
    // ColorStars is in the file on purpose: a reload must leave the user's colour alone while it
    // takes over DataMode.
    WriteFile("\r\nDataMode=1\r\nColorStars=&HFF&\r\n");
    LoadSettings(true);
    EXPECT_EQ(PropellantTable, "propellants");
    EXPECT_EQ(DragCurveText, "curves");
    EXPECT_EQ(ComHandle, -1);
    EXPECT_EQ(ColorStars, 0x123456);
    EXPECT_EQ(DataMode, 1);
    // Views are closed first and drawn again last, with the links stopped in between.
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseViews", "StopLinks", "RedrawViews-2"}));

    // With nothing open the links are left alone; a start-up read closes no view.
    calls.clear();
    // ComHandle is -1 since the first reload, which is why StopLinks is not called again.
    LoadSettings(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseViews", "RedrawViews-2"}));
    calls.clear();
    LoadSettings(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SettingsFileTest, ExtraViewWindowsStopAtTheFirstGap) {
    std::vector<std::string> opened;
    // False means that no window was opened, here for an empty placement, and that ends the
    // search: View3 is missing, so View4 is not opened although it has a line.
    SettingsHooks.LoadViewWindow = [&](const std::string &placement) {
        if (placement.empty())
            return false;
        opened.push_back(placement);
        return true;
    };
    LoadFresh("\r\nView2=1,2,3,4\r\nView2Cam=" + View(DefaultViewWindow(), 10, 500, 1, 0) +
              "\r\nView4=5,6,7,8\r\n");
    EXPECT_EQ(opened, std::vector<std::string>{"1,2,3,4"});
    // The first window counts too, so View2 is slot 1 and the count is 2.
    EXPECT_EQ(ViewCount, 2);
    ASSERT_EQ(Views.size(), 2u);
    EXPECT_EQ(Views[1].Yaw, 10);
    EXPECT_EQ(Views[1].Index, 1);

    // Slots 1 and 3 visible, slot 2 closed: written as windows 2 and 3.
    Views.resize(4, DefaultViewWindow());
    ViewCount = 4;
    // The empty text tells the writer that slot 2 is closed. The numbers then close up, slot 1 as
    // View2 and slot 3 as View3, because a gap would make the next load stop there and lose slot
    // 3.
    SettingsHooks.ViewWindowPlacement = [](int32_t slot) {
        return slot == 2 ? std::string() : std::to_string(slot) + ",0,100,100";
    };
    std::string text = BuildSettingsText();
    EXPECT_EQ(ValueOf(text, "View2"), "1,0,100,100");
    EXPECT_EQ(ValueOf(text, "View3"), "3,0,100,100");
    EXPECT_EQ(ValueOf(text, "View4"), "");
    EXPECT_LT(text.find("\r\nViewCam="), text.find("\r\nView2="));
    EXPECT_LT(text.find("\r\nView3Cam="), text.find("\r\n3DGraph="));
}

TEST_F(SettingsFileTest, ExtraGraphWindowsCarryTheirPlots) {
    std::vector<std::string> tables;
    SettingsHooks.LoadGraph3DWindow = [](const std::string &p) { return !p.empty(); };
    SettingsHooks.LoadGraph3DTable = [&](int32_t slot, const std::string &name) {
        tables.push_back(std::to_string(slot) + ":" + name);
    };
    // The number in the key is one above the slot: 3DGraph2 fills slot 1, and its table name goes
    // to the LoadGraph3DTable hook with that slot, giving 1:Lift.
    LoadFresh("\r\n3DGraph2=1,2,3,4\r\n3DGraph2Tools=&H7&\r\n3DGraph2Scale=3\r\n"
              "3DGraph2Name=Lift\r\n");
    EXPECT_EQ(Graph3DCount, 2);
    ASSERT_EQ(Graph3DPlots.size(), 2u);
    EXPECT_EQ(Graph3DPlots[1].PlotStyle, 7);
    EXPECT_EQ(Graph3DPlots[1].ValueScale, 3);
    EXPECT_EQ(tables, std::vector<std::string>{"1:Lift"});

    SettingsHooks.Graph3DWindowPlacement = [](int32_t) { return std::string("9,9,9,9"); };
    std::string text = BuildSettingsText();
    // The keys of a window are written together in this order, and 3DGraph2Cam is there although
    // the text loaded had none.
    EXPECT_NE(text.find("3DGraph2=9,9,9,9\r\n3DGraph2Tools=&H7&\r\n3DGraph2Scale=3\r\n"
                        "3DGraph2Cam="),
              std::string::npos);
    EXPECT_EQ(ValueOf(text, "3DGraph2Name"), "Lift");
}

} // namespace
} // namespace tarvo::test
