/*
 * Builds the lookup tables and start state the rest of the program reads. InitNames drives it: it
 * fills the body tables from the constant rows, splits the bar-separated lists into vectors, then
 * resets the views, the settings and the run-time values in that order. Hooks in SettingsHooks are
 * tested before use, so a part that has not set one is skipped. The name lookups go through At,
 * which turns a body code into a slot and checks its range.
 */
#include "startup/names.h"

#include "common/field_readers.h"
#include "startup/colour_values.h"
#include "startup/link_settings.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

namespace tarvo {

// Every slot is an empty string until InitNames has run, so an earlier lookup gives "" even for a
// valid code.
std::array<std::string, BodyTableSize> BodyNames;
std::array<std::string, BodyTableSize> ApoapsisNames;
std::array<std::string, BodyTableSize> PeriapsisNames;

// An entry's position becomes its index in AsteroidClasses ("Amor asteroids" is 3), so inserting
// or reordering entries renumbers the classes after them.
const char *const AsteroidClassList =
    "All asteroids|Inner-Earth asteroids|Near-Earth asteroids|Amor asteroids|"
    "Near-Mars asteroids|Inner asteroid belt|Middle asteroid belt|Outer asteroid belt|"
    "Inner-Jupiter asteroids|Jupiter trojans|Centaurs|Kuiper belt|Scattered disk";
const char *const CometClassList =
    "Unknown|Periodic|Non periodic|Non reliable orbit|Disappeared|Not a comet";
std::vector<std::string> AsteroidClasses;
std::vector<std::string> CometClasses;
std::vector<std::string> ObjectKindNames;
std::vector<std::string> VideoSizes;

namespace {

struct BodyNameRow {
    int32_t code;
    const char *body, *apoapsis, *periapsis;
};
// InitNames writes these rows without a range test, so each code must lie in -1..16: Pluto's 16
// becomes slot 17, the last of 18. Code 8 has no row, and its slot 9 stays "".
constexpr BodyNameRow BodyRows[] = {
    {5, "Earth", "Apogee", "Perigee"},
    {6, "Moon", "Aposelene", "Periselene"},
    {7, "Sun", "Aphelion", "Perihelion"},
    {9, "Mercury", "Apohermion", "Perihermion"},
    {10, "Venus", "Apocytherion", "Pericytherion"},
    {11, "Mars", "Apoareion", "Periareion"},
    {12, "Jupiter", "Apozene", "Perizene"},
    {13, "Saturn", "Apokrone", "Perikrone"},
    {14, "Uranus", "Apouranion", "Periuranion"},
    {15, "Neptune", "Apoposeidion", "Periposeidion"},
    {16, "Pluto", "Apohadion", "Perihadion"},
};

const char *const VideoSizeList =
    "1920 x 1080|1680 x 1050|1680 x 945|1600 x 1200|1440 x 1080|1440 x 900|1280 x 1024|"
    "1280 x 800|1280 x 720|1024 x 768|1024 x 640|854 x 480|800 x 600|640 x 640|640 x 480|"
    "640 x 360|480 x 480|480 x 360|480 x 270|320 x 320|320 x 240";

// Relies on NextBarField shortening the text on each call, which is what ends the loop. The body
// runs before the test, so even an empty list yields one element.
std::vector<std::string> SplitBars(const std::string &list) {
    std::vector<std::string> parts;
    std::string_view text = list;
    do
        parts.push_back(NextBarField(text));
    while (!text.empty());
    return parts;
}

const std::string &At(const std::array<std::string, BodyTableSize> &table, int32_t code) {
    // Static because the result is returned by reference and must outlive the call. Code 17, for
    // example, gives slot 18, which is out of range and returns this string.
    static const std::string none;
    int32_t i = BodyTableIndex(code);
    return i >= 0 && i < BodyTableSize ? table[i] : none;
}

// The settings members of a view record from its defaults; the window's own members (its
// handles, size and matrices) stay, so a re-read keeps the views drawing.
void SetViewDefaults(ViewData &view, const ViewData &def) {
    // Copied before the whole record is overwritten. A window member added to ViewData must also
    // be restored below, or a re-read resets it to the default.
    ViewData kept = view;
    view = def;
    view.Width = kept.Width;
    view.Height = kept.Height;
    view.Side = kept.Side;
    view.EyeX = kept.EyeX;
    view.EyeY = kept.EyeY;
    view.EyeZ = kept.EyeZ;
    view.GLContext = kept.GLContext;
    view.Projection = kept.Projection;
    view.PixelMatrix = kept.PixelMatrix;
    view.PixelScale = kept.PixelScale;
    view.DC = kept.DC;
    view.Form = kept.Form;
}

void InitViews() {
    SetViewDefaults(MainView, DefaultMainView());
    // Taken before assign destroys the old records, so the first view keeps its window members
    // while further views are dropped.
    ViewData view = Views.empty() ? ViewData{} : Views[0];
    Views.assign(1, ViewData{});
    SetViewDefaults(view, DefaultViewWindow());
    Views[0] = view;
    ViewCount = 1;
    SetViewDefaults(ModelView, DefaultModelView());
    SetViewDefaults(Model2View, DefaultModel2View());
    ViewData graph = Graph3Ds.empty() ? ViewData{} : Graph3Ds[0];
    SetViewDefaults(graph, DefaultGraph3DView());
    Graph3Ds.assign(1, graph);
    Graph3DCount = 1;
    Graph3DPlots.assign(1, PlotData{});
}

void InitRunTimeValues() {
    FrameRate = 60;
    SavedPathCount = 0;
    CurrentSavedPath = -1;
    CalcRunning = false;
    // An open link is stopped before its handles are marked closed: marking alone would leave
    // the port or socket open and unreachable.
    if (AnyLinkOpen() && SettingsHooks.StopLinks)
        SettingsHooks.StopLinks();
    ComHandle = TcpSocket = UdpReceiveSocket = UdpSendSocket = -1;
    TrackingEnds.fill(TrackingEndStart{});
    LinkReply = ControlReply{};
    AirspaceItem = -1;
    AutoPanRate = 0.1;
    MissionDuration = 216000;
    MapZoom = 2;
    InputGraphCount = 0;
    InputGraphChannels = 0;
    BurnState = BurnEditorState{};
    AviOptions.Flags = 12;
    // The constant exceeds the int32_t maximum, so the cast passes it as the negative number with
    // the same bits, -2147483630.
    SchemeForeColor = SysColor(static_cast<int32_t>(0x80000012u));
    SchemeReportColor = 0xFFFFFF;
    // The propellant table and drag-curve texts are kept: their loaders ran at start-up and
    // nothing would reload them after a re-read of the settings.
}

} // namespace

const std::string &BodyName(int32_t code) {
    return At(BodyNames, code);
}
const std::string &ApoapsisName(int32_t code) {
    return At(ApoapsisNames, code);
}
const std::string &PeriapsisName(int32_t code) {
    return At(PeriapsisNames, code);
}

void InitNames() {
    // Cleared first because the loop writes only the slots that have a row.
    BodyNames.fill("");
    ApoapsisNames.fill("");
    PeriapsisNames.fill("");
    for (const BodyNameRow &r : BodyRows) {
        BodyNames[BodyTableIndex(r.code)] = r.body;
        ApoapsisNames[BodyTableIndex(r.code)] = r.apoapsis;
        PeriapsisNames[BodyTableIndex(r.code)] = r.periapsis;
    }
    AsteroidClasses = SplitBars(AsteroidClassList);
    CometClasses = SplitBars(CometClassList);
    // The position is the kind number: "Planet" is 1 and "Ghost" 13.
    ObjectKindNames = {"None",    "Planet",    "Moon",          "Comet",    "Asteroid",
                       "Star",    "Satellite", "Radio station", "Location", "Airspace",
                       "Airport", "Seaport",   "City",          "Ghost"};
    VideoSizes = SplitBars(VideoSizeList);
    if (SettingsHooks.BuildRowDescriptions)
        SettingsHooks.BuildRowDescriptions();

    InitViews();
    ResetSettingDefaults();
    InitRunTimeValues();
    if (SettingsHooks.SetPresetName)
        SettingsHooks.SetPresetName("");
    Closing = false;
}

} // namespace tarvo
