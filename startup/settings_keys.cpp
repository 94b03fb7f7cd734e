#include "startup/settings_keys.h"

#include "common/display_settings.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/integers.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/settings_text.h"
#include "common/value_helpers.h"
#include "engine/events.h"
#include "startup/colour_values.h"
#include "startup/link_settings.h"
#include "startup/map_settings.h"
#include "startup/named_colours.h"
#include "startup/password_store.h"
#include "startup/settings_file.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

const std::string CRLF = "\r\n";
constexpr double Degree = 0.0174532925199433;

template <class F, class... A> void Call(const F &f, A &&...args) {
    if (f)
        f(std::forward<A>(args)...);
}

// The 21 switches by bit.
uint8_t *const Switches[21] = {
    &AdaptiveStep,
    &AtmosphereDrag,
    &AtmosphereLift,
    &IspSeaLevel,
    &SolarWind,
    &PlanetShadow,
    &PlanetCollision,
    &LaunchTrajectoryOption,
    &SatelliteControlOption,
    &Statistics,
    &BalloonTrajectory,
    &EmptyStages,
    &RealTime,
    &SatelliteAlert,
    &StationVisibility,
    &AsteroidAlert,
    &Wind,
    &AirspaceDetection,
    &HiDefDetection,
    &LandingManeuverOption,
    &AreaDetection,
};

// A flag whose variable holds the key's negation ("AbsoluteTemp", "RelativeSpeed",
// "GeoidAltitude": the key is 1 when the option is checked, the variable true when it is not).
SettingKey NegatedFlagKey(const std::string &key, int16_t &var) {
    return {key,
            [&var] { return FlagText(var == 0); },
            [&var, key] { var = ReadFlag(key) ? 0 : -1; },
            [&var] { var = 0; },
            {}};
}

// One event action word: the action bit of every event of a group.
SettingKey EventKey(const std::string &key, uint8_t bit, bool extended) {
    return {key,
            [bit, extended] {
                return BitsText(extended ? PackEventFlags2(bit) : PackEventFlags1(bit));
            },
            [key, bit, extended] {
                int32_t bits = ReadInteger(key);
                if (extended)
                    UnpackEventFlags2(bits, bit);
                else
                    UnpackEventFlags1(bits, bit);
            },
            {},
            {}};
}

SettingKeys BuildSimulationKeys() {
    SettingKeys k;
    k.push_back({"Settings",
                 [] { return BitsText(GetSimulationFlags()); },
                 [] { SetSimulationFlags(ReadInteger("Settings")); },
                 [] { SetSimulationFlags(DefaultSimulationFlags); },
                 {}});
    k.push_back(ByteKey("GravityMode", GravityMode, 3));
    k.push_back(ByteKey("TerrainMode", TerrainMode, 0));
    k.push_back(ByteKey("AtmosphereMode", AtmosphereMode, 0));
    k.push_back(IntegerKey("MainPlane", MainPlane, 2));
    k.push_back(FlagKey("EnglishUnits", EnglishUnits, false));
    k.push_back(NegatedFlagKey("AbsoluteTemp", AbsoluteTemp));
    k.push_back(NegatedFlagKey("RelativeSpeed", RelativeSpeed));
    k.push_back(FlagKey("RelativeTime", RelativeTime, false));
    k.push_back(NegatedFlagKey("GeoidAltitude", GeoidAltitude));
    k.push_back(FlagKey("MagneticMoment", MagneticMoment, false));
    k.push_back(FlagKey("AtmospherePressures", AtmospherePressures, true));
    k.push_back(IntegerKey("Degrees", Degrees, 0));
    k.push_back(IntegerKey("SnapPointsTime", SnapPointsTime, 21600));
    k.push_back(IntegerKey("PathPointsTime", PathPointsTime, 30));
    // The graph buffer holds one sample more than the key says. The length sizes the record
    // at every reset, so an edited file can neither empty it nor make it huge.
    k.push_back({"GraphPointsTime",
                 [] { return IntegerText(GraphPointsTime - 1); },
                 [] {
                     const int64_t n = int64_t(ReadInteger("GraphPointsTime")) + 1;
                     GraphPointsTime = int32_t(std::clamp<int64_t>(n, 1, kGraphPointsMax));
                 },
                 [] { GraphPointsTime = 361; },
                 {}});
    k.push_back(IntegerKey("StationsGroup", StationsGroup, 16));
    // Held in radians, stored in whole degrees.
    k.push_back({"StationAngle",
                 [] { return RealText(RoundHalfUp(StationAngle / Degree)); },
                 [] { StationAngle = ReadReal("StationAngle") * Degree; },
                 [] { StationAngle = 5 * Degree; },
                 {}});
    k.push_back(IntegerKey("SatelliteGroup", SatelliteGroup, 35));
    k.push_back(RealKey("SatelliteDistance", SatelliteDistance, 1000));
    k.push_back(IntegerKey("AsteroidGroup", AsteroidGroup, std::nullopt));
    k.push_back(RealKey("AsteroidDistance", AsteroidDistance, 1000000));
    k.push_back(IntegerKey("AsteroidDensity", AsteroidDensity, 0));
    k.push_back(RealKey("ObjectVisibility", ObjectVisibility, 0));
    k.push_back(BitsKey("LogToFile", LogToFile, 130012));
    k.push_back(EventKey("PauseEvents", EventPause, false));
    k.push_back(EventKey("PauseEventsEx", EventPause, true));
    k.push_back(EventKey("SaveEvents", EventSave, false));
    k.push_back(EventKey("SaveEventsEx", EventSave, true));
    k.push_back(EventKey("LogEvents", EventLog, false));
    k.push_back(EventKey("LogEventsEx", EventLog, true));
    k.push_back(EventKey("RecEvents", EventRec, false));
    k.push_back(EventKey("RecEventsEx", EventRec, true));
    // A time scale that is not a positive finite number never reaches the run loop.
    k.push_back({"Speed",
                 [] { return RealText(TimeScale); },
                 [] {
                     double scale = ReadReal("Speed");
                     if (scale > 0)
                         TimeScale = scale;
                 },
                 [] { TimeScale = 10; },
                 {}});
    return k;
}

// --- [Link] ----------------------------------------------------------------------------------

const char *const RowPrefix[3] = {"Link", "Station", "Rover"};
StoredPassword StoredPasswords[3];

int32_t pendingLinkMode = 0;

std::string ComSetupText(const LinkRow &row) {
    double baud = RoundHalfUp(LeadingNumber(row.Speed));
    return row.LinkPort + "," + NumberText(baud) + "," + row.Settings + "," + row.TimeOut;
}

void ReadComSetup(LinkRow &row, std::string text) {
    row.LinkPort = NextField(text);
    double baud = LeadingNumber(NextField(text));
    row.Speed = NumberText(std::isfinite(baud) ? baud : 0) + " baud";
    std::string settings = NextField(text);
    for (int i = 0; i < 3; ++i)
        settings += "," + NextField(text);
    row.Settings = settings;
    row.TimeOut = NextField(text);
}

void ReadUdpSetup(LinkRow &row, std::string text) {
    row.IP = NextField(text);
    row.Port = NextField(text);
    row.Ping = NextField(text);
}

void AddRowKeys(SettingKeys &k, int r) {
    std::string prefix = RowPrefix[r];
    LinkRow &row = LinkRows[r];
    k.push_back({prefix + "COMSetup",
                 [&row] { return ComSetupText(row); },
                 [&row, prefix] { ReadComSetup(row, ReadText(prefix + "COMSetup")); },
                 {},
                 {}});
    k.push_back({prefix + "UDPSetup",
                 [&row] { return row.IP + "," + row.Port + "," + row.Ping; },
                 [&row, prefix] { ReadUdpSetup(row, ReadText(prefix + "UDPSetup")); },
                 {},
                 {}});
    // User names and passwords are kept only with "Save password"; passwords never in clear.
    k.push_back({prefix + "User",
                 [&row] { return SavePassword ? row.User : std::string(); },
                 [&row, prefix] { row.User = ReadText(prefix + "User"); },
                 {},
                 {}});
    // A sealed value goes back as it was read unless the password changed, so that one that
    // cannot be opened (the key unreadable this session) is never lost.
    StoredPassword &stored = StoredPasswords[r];
    k.push_back({prefix + "Password",
                 [&row, &stored] { return SavePassword ? stored.Write(row.Pass) : std::string(); },
                 [&row, &stored, prefix] { row.Pass = stored.Read(ReadText(prefix + "Password")); },
                 [&stored] { stored = StoredPassword(); },
                 {}});
}

// Model names: the built-in model's own name is written empty.
SettingKey ModelKey(const std::string &key, std::string &var, const std::string &builtIn) {
    return {key,
            [&var, builtIn] { return var == builtIn ? std::string() : var; },
            [&var, key, builtIn] {
                std::string name = ReadText(key);
                var = name == builtIn ? std::string() : name;
            },
            [&var] { var.clear(); },
            {}};
}

int32_t PackedLinkFlags() {
    return (LaunchTrajectory ? 1 : 0) | (LandingManeuver ? 2 : 0) | (SatelliteControl ? 4 : 0);
}

SettingKeys BuildLinkKeys() {
    SettingKeys k;
    k.push_back({"LinkMode",
                 [] { return IntegerText(LinkMode); },
                 [] {
                     pendingLinkMode = 0;
                     pendingLinkMode = ReadInteger("LinkMode");
                 },
                 [] { pendingLinkMode = 0; },
                 {}});
    k.push_back({"LinkCursor",
                 [] { return IntegerText(LinkPos); },
                 [] {
                     int32_t row = ReadInteger("LinkCursor");
                     if (SettingsHooks.LinkSetParams)
                         SettingsHooks.LinkSetParams(row, false);
                     else if (row >= 0 && row <= 2)
                         LinkPos = row;
                 },
                 {},
                 {}});
    for (int r = 0; r < 3; ++r)
        AddRowKeys(k, r);
    k.push_back(FlagKey("LaunchTrajectory", LaunchTrajectory, false));
    k.push_back(FlagKey("LandingManeuver", LandingManeuver, false));
    k.push_back(FlagKey("SatelliteControl", SatelliteControl, false));
    k.push_back(IntegerKey("RemoteControlMode", RemoteControlMode, 1));
    k.push_back(IntegerKey("RemoteControlDevice", RemoteControlDevice, 1));
    k.push_back(IntegerKey("MapRoverSteering", MapRoverSteering, 1));
    k.push_back(IntegerKey("MapRoverThrust", MapRoverThrust, 2));
    k.push_back(IntegerKey("MapUAVRoll", MapUAVRoll, 1));
    k.push_back(IntegerKey("MapUAVPitch", MapUAVPitch, 2));
    k.push_back(IntegerKey("MapUAVYaw", MapUAVYaw, 4));
    k.push_back(IntegerKey("MapUAVThrust", MapUAVThrust, 3));
    k.push_back(IntegerKey("MapInputAxisX", MapInputAxisX, 1));
    k.push_back(IntegerKey("MapInputAxisY", MapInputAxisY, 2));
    k.push_back(IntegerKey("MapInputAxisZ", MapInputAxisZ, 3));
    k.push_back(ByteKey("AlignInputAxes", AlignInputAxes, 0));
    k.push_back(FlagKey("NormalizeInputVector", NormalizeInputVector, true));
    k.push_back(ByteKey("NMEAOutput", NMEAOutput, 0));
    k.push_back(FlagKey("TextMode", TextMode, true));
    k.push_back(FlagKey("DoublePrecision", DoublePrecision, false));
    k.push_back(FlagKey("WaitDevice", WaitDevice, false));
    k.push_back(FlagKey("TestMode", TestMode, false));
    k.push_back(FlagKey("LogInput", LogInput, true));
    k.push_back(FlagKey("LogInput2", LogInput2, true));
    k.push_back(FlagKey("LogOutput", LogOutput, true));
    k.push_back(FlagKey("FullDataLog", FullDataLog, false));
    k.push_back(FlagKey("TrackLog", TrackLog, true));
    k.push_back(FlagKey("TrackSync", TrackSync, false));
    k.push_back(IntegerKey("TrackFollow", TrackFollow, 0));
    k.push_back(RealKey("TrackRefresh", TrackRefresh, 60));
    k.push_back(FlagKey("TrackAltitude", TrackAltitude, true));
    k.push_back(FlagKey("RelativeAngles", RelativeAngles, false));
    k.push_back(FlagKey("SavePassword", SavePassword, false));
    k.push_back(FlagKey("AutoSaveLog", AutoSaveLog, true));
    k.push_back(IntegerKey("AddCmd", AddCmd, 0));
    k.push_back(TextKey("AudioDevice", AudioDevice, std::string()));
    k.push_back(ModelKey("RoverModel", RoverModel, "Rover"));
    k.push_back(ModelKey("StationModel", StationModel, "Station"));
    k.push_back(ModelKey("TrackingModel", TrackingModel, "Tracking"));
    k.push_back(TextKey("KmlIconHost", KmlIconHost, std::string(DefaultKmlIconHost)));
    k.push_back(TextKey("AprsHost", AprsHost, std::string(DefaultAprsHost)));
    k.push_back(TextKey("TrackingServer", TrackingServer, std::string(DefaultTrackingServer)));
    k.push_back(TextKey("BalloonServer", BalloonServer, std::string(DefaultBalloonServer)));
    k.push_back(TextKey("MapDefault", MapDefaultDefinition, std::string(DefaultMapDefinitionLine)));
    k.push_back(TextKey("GeocodingService", GeocodingService, std::string()));
    k.push_back(IntegerKey("MapBulkLimit", MapBulkTileLimit, 2000));
    // Written only; the closing steps read it back (as "LinkFlags" or "Flags").
    k.push_back({"Flags", [] { return BitsText(PackedLinkFlags()); }, {}, {}, {}});
    return k;
}

} // namespace

const SettingKeys &SimulationKeys() {
    static const SettingKeys keys = BuildSimulationKeys();
    return keys;
}

const SettingKeys &LinkKeys() {
    static const SettingKeys keys = BuildLinkKeys();
    return keys;
}

int32_t GetSimulationFlags() {
    int32_t flags = 0;
    for (int bit = 0; bit < 21; ++bit)
        if (*Switches[bit])
            flags |= 1 << bit;
    return flags;
}

void SetSimulationFlags(int32_t flags) {
    for (int bit = 0; bit < 21; ++bit)
        *Switches[bit] = (flags >> bit) & 1 ? 255 : 0;
}

void ReadSettingsClosingSteps() {
    // The packed link flags override the three keys. The writer writes them as "Flags", older
    // or hand-edited files as "LinkFlags"; both are taken.
    for (const char *key : {"LinkFlags", "Flags"}) {
        bool found = SkipOnError([key] {
            int32_t bits = ReadInteger(key);
            LaunchTrajectory = bits & 1;
            LandingManeuver = bits & 2;
            SatelliteControl = bits & 4;
        });
        if (found)
            break;
    }

    if (SettingsHooks.SetLinkMode)
        SettingsHooks.SetLinkMode(pendingLinkMode, true);
    else
        LinkMode = pendingLinkMode;

    if (TerrainMode == 2 || (RenderTools & ToolFlags::Terrain)) {
        bool loaded = SettingsHooks.LoadTerrain && SettingsHooks.LoadTerrain();
        if (!loaded) {
            if (TerrainMode == 2)
                TerrainMode = 1;
            RenderTools &= ~ToolFlags::Terrain;
        }
    }
}

// --- Named colours ---------------------------------------------------------------------------

std::function<void(const ColourRow &row, bool rebuild)> ColourRowSink;
std::function<void()> ColourWalkEnd;
std::function<int32_t(const std::string &font)> FontTextColour;

namespace {

bool built = false;

// The font whose text colour each of the four font rows shows.
const char *FontOfRow(const std::string &key) {
    if (key == "ColorPanelsText")
        return "PanelsFont";
    if (key == "ColorViewerText")
        return "ViewerFont";
    if (key == "ColorModelText")
        return "ModelFont";
    return "ReportFont";
}

int32_t FontColour(const std::string &font, int32_t builtIn) {
    return FontTextColour ? FontTextColour(font) : builtIn;
}

// The swatch of a KML text colour: its hexadecimal digits, 0 when it is not hexadecimal.
int32_t TextColourValue(const std::string &text) {
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return 0;
    return static_cast<int32_t>(std::stoul(text, nullptr, 16));
}

std::string HexDigits(int32_t value) {
    return ColorText(value).substr(2, ColorText(value).size() - 3);
}

void Sink(const ColourRow &row, bool rebuild) {
    if (ColourRowSink)
        ColourRowSink(row, rebuild);
}

} // namespace

int32_t ParseColourValue(const std::string &text) {
    return ParseSettingInteger(text);
}

std::string ColorsUpdate(int32_t mode) {
    if (!built)
        mode |= ColorsRebuild;
    bool rebuild = mode & ColorsRebuild;
    bool read = rebuild && (mode & ColorsRead);
    bool write = !rebuild && (mode & ColorsWrite);
    std::string lines;

    // The default of the panels' icon colour follows the panels' text colour.
    int32_t panelsText = FontColour("PanelsFont", SysColor(static_cast<int32_t>(0x80000012u)));
    int32_t iconsDefault = SysColor(panelsText) | 0x404040;

    int32_t n = 0;
    for (const ColorEntry &e : NamedColourTable()) {
        ++n;
        ColourRow row{n, 0, 0, e.flags, e.key, e.title, e.description};
        switch (e.kind) {
        case ColourEntryKind::Group:
            row.caption = std::string("\xE2\x80\xA2  ") + e.title;
            break;
        case ColourEntryKind::Colour: {
            int32_t def = e.key == std::string("ColorPanelsIcons") ? iconsDefault : e.defaultValue;
            if (!e.variable) { // a font row: the font's current text colour
                row.color = FontColour(FontOfRow(e.key), e.defaultValue);
                row.defaultValue = def;
                if (e.flags & ColourFlagSystem) {
                    row.color = SysColor(row.color);
                    row.defaultValue = SysColor(def);
                }
                break;
            }
            int32_t &var = *e.variable;
            if (e.flags & ColourFlagSystem) {
                var = SysColor(var);
                def = SysColor(def);
            }
            if (rebuild && !(e.flags & ColourFlagElsewhere)) {
                var = def;
                if (read)
                    SkipOnError([&] { var = ParseColourValue(GetString(e.key, true)); });
            }
            row.color = var;
            row.defaultValue = def;
            if (write && !(e.flags & ColourFlagElsewhere))
                lines += std::string(e.key) + "=&H" + HexDigits(var) + "&" + CRLF;
            break;
        }
        case ColourEntryKind::Text: {
            std::string &var = *e.text;
            if (rebuild) {
                var = e.defaultText;
                if (read)
                    SkipOnError([&] { var = GetString(e.key, true); });
            }
            row.color = TextColourValue(var);
            row.defaultValue = TextColourValue(e.defaultText);
            if (write)
                lines += std::string(e.key) + "=" + var + CRLF;
            break;
        }
        }
        Sink(row, rebuild);
    }
    built = true;
    if (ColourWalkEnd)
        ColourWalkEnd();
    return lines;
}

bool NamedColoursBuilt() {
    return built;
}

void ResetNamedColourWalk() {
    built = false;
}

} // namespace tarvo
