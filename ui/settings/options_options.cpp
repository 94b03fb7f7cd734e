// The Options tab: the recording intervals, the terrain and grid, the atmosphere layers, the map
// layers, the stations and the onboard sensor, the catalogues, the star field and the field
// displays. Typed periods and distances outside what the engine can take keep the value in
// force, which the list shows again.
#include "common/display_settings.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/timespan_format.h"
#include "engine/frontend.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "frame/camera_controls.h"
#include "frame/redraw.h"
#include "frame/render_options.h"
#include "render/body_textures.h"
#include "render/models.h"
#include "scene/onboard_overlays.h"
#include "startup/airspaces.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/small_bodies.h"
#include "startup/stations.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/main/services.h"
#include "ui/settings/options_window.h"
#include "ui/settings/setting_rows.h"
#include "world/environment.h"
#include "world/weather_grid.h"

#include <array>
#include <cmath>
#include <limits>

namespace tarvo {
namespace {

using R = RowContext;
using K = RowKind;

// Binds a table of rows to the settings they edit: a row names its control, its texts and the
// functions that take a click and show the setting, though Sensor and Lens have no show function.
// Building and refreshing walk the same table, so a new row needs no further code there. A typed
// value is parsed and tested before it is stored, and the show function runs in either case, which
// replaces refused text. Bit settings go through SetLayerFlags, SetMapFlags and SetFieldFlags,
// while the other clicks store the value and ask for any redraw themselves.
bool Stopped() {
    return RunState == RunStateStopped;
}
bool HasContext() {
    return MainView.GLContext != nullptr;
}
// Narrows the item to the 16-bit index the list takes. StarsShow passes -1 here when no entry fits
// the setting.
void SelectIn(const R &r, int32_t item) {
    r.List().SelectItem(static_cast<int16_t>(item), true, false, false);
}

// --- Intervals --------------------------------------------------------------------------------

// A period typed or chosen, in whole seconds (halves up); false when it is no count of seconds
// from 1 to the largest the engine holds.
bool ReadSeconds(const R &r, int64_t largest, int32_t &seconds) {
    // Adding a half before the floor turns 2.5 into 3, while 0.4 becomes 0 and is refused by the
    // range test.
    const double s = std::floor(ReadQuantity(ParsePeriod, r.List().Text()) + 0.5);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. It must come before the cast, because converting a double outside the range of int32_t
    // is undefined. On refusal the caller's variable is left untouched.
    if (!(s >= 1 && s <= double(largest)))
        return false;
    seconds = static_cast<int32_t>(s);
    return true;
}
std::string PeriodText(int32_t seconds) {
    return FormatPeriod(seconds, "0", false);
}

// The largest int32_t, so a period that passes the test in ReadSeconds fits its cast.
constexpr int64_t LongestInterval = std::numeric_limits<int32_t>::max();

void SnapShow(const R &r) {
    r.List().SetText(PeriodText(SnapPointsTime));
}
void PathShow(const R &r) {
    r.List().SetText(PeriodText(PathPointsTime));
}
// Keeps the path points interval no longer than the snapshots interval by pulling the other
// setting along instead of refusing the input. PathClick keeps the same rule from its side.
void SnapClick(const R &r, int16_t &) {
    int32_t s = 0;
    if (ReadSeconds(r, LongestInterval, s)) {
        SnapPointsTime = s;
        // With snapshots at 60 s and path points at 10 s, typing 5 sec sets both to 5; typing 30
        // sec leaves the path points at 10. The other row must be shown again, as its text would
        // still give the old period.
        if (s < PathPointsTime) {
            SetPathPointsTime(s);
            r.Show("PathTime");
        }
    }
    // Runs after a refusal as well, so unreadable text gives way to the interval in force, and an
    // accepted one is put in the standard form.
    SnapShow(r);
}
void PathClick(const R &r, int16_t &) {
    int32_t s = 0;
    if (ReadSeconds(r, LongestInterval, s)) {
        SetPathPointsTime(s);
        // The mirror of SnapClick: with snapshots at 60 s, path points of 300 s lift the snapshots
        // to 300 s as well.
        if (s > SnapPointsTime) {
            SnapPointsTime = s;
            r.Show("SnapTime");
        }
    }
    PathShow(r);
}

// GraphPointsTime is one more than the seconds shown, so 361 appears as the period of 360 s, or 6
// min. GraphClick adds the one again; the two must change together.
void GraphShow(const R &r) {
    r.List().SetText(PeriodText(GraphPointsTime - 1));
}
void GraphClick(const R &r, int16_t &) {
    int32_t s = 0;
    // The limit is one below kGraphPointsMax because s + 1 is what gets set, so the length never
    // passes kGraphPointsMax.
    if (ReadSeconds(r, kGraphPointsMax - 1, s))
        SetGraphLength(s + 1);
    GraphShow(r);
}

// --- Terrain and grid -------------------------------------------------------------------------

void TerrainScaleShow(const R &r) {
    r.List().SetText(FormatRatio(TerrainScale, " : "));
}
// Any finite ratio is stored at once, whatever the run state; only what follows differs. While the
// run is not stopped, the empty branch leaves out both the reset and the refresh.
void TerrainScaleClick(const R &r, int16_t &) {
    const double ratio = ReadQuantity(ParseRatio, r.List().Text());
    if (std::isfinite(ratio)) {
        TerrainScale = ratio;
        // The Matrix terrain at the start is reset to stand on the new scale; never under a
        // running pass (a run below time scale 1 stays at time 0).
        if (!Stopped()) {
        } else if (TerrainMode == 2 && SimTime == 0) {
            ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
        } else {
            // Reached when stopped in another terrain mode or at a time other than 0: the
            // simulation keeps its state, and the environment is updated before the views and the
            // data panel are refreshed.
            UpdateEnvironment();
            RedrawViews(-2);
            CallService(MainServices.RefreshDataPanel);
        }
    }
    TerrainScaleShow(r);
}

void GridStepShow(const R &r) {
    r.List().SetText(std::to_string(GridStep) + "\u00ba");
}
void GridStepClick(const R &r, int16_t &) {
    // Rounds to a whole degree by the current rounding mode, which by default takes halves to the
    // even number: 2.5 gives 2 and 3.5 gives 4, unlike the periods, whose halves go up.
    const double n = std::nearbyint(ReadQuantity(LeadingNumber, r.List().Text()));
    // One test does two jobs: it is false for NaN and infinity, and it keeps the value well inside
    // int32_t for the cast.
    if (std::fabs(n) <= 1e9) {
        GridStep = static_cast<int32_t>(n);
        // The body lists are reset only when the main view has a GL context. Without one the new
        // step is still stored.
        if (HasContext())
            ResetBodyLists();
        RedrawViewsWhenStopped();
    }
    GridStepShow(r);
}

// --- Atmosphere layers ------------------------------------------------------------------------

std::string HeightText(float metres) {
    // Feet are rounded to the nearest hundred: 1000 m is about 3281 ft and reads 3300 ft.
    if (EnglishUnits)
        return FormatNumber(std::floor(metres / 0.3048 / 100 + 0.5) * 100, "0") + " ft";
    // Metres are rounded to the nearest 25 before the unit is chosen, so 110 m becomes 100 m,
    // while 990 m becomes 1000 and is already given in km.
    const double m = std::floor(metres / 25.0 + 0.5) * 25;
    return m >= 1000 ? FormatNumber(m / 1000, "0.0") + " km" : FormatNumber(m, "0") + " m";
}

// Builds the items from the weather grid in force: three fixed entries and, when there are grid
// records, an empty entry, the surface and one entry per level. LayerClick and LayerShow count on
// exactly this order.
void LayerInit(DropList &list) {
    std::string items = "All layers|Current|Default";
    if (GridRecordCount >= 1) {
        // Together with the separator each level starts with, this makes an empty entry at index
        // 3. The surface (k = 0) therefore stands at index 4 and level k at k + 4.
        items += "|";
        for (int32_t k = 0; k <= GridRecordCount; ++k) {
            const size_t i = size_t(k);
            // The level arrays may be shorter than GridRecordCount + 1; a missing level or height
            // counts as 0 instead of being read past the end.
            const float level = i < Weather.Levels.size() ? Weather.Levels[i] : 0;
            const float height = i < Weather.LevelHeights.size() ? Weather.LevelHeights[i] : 0;
            items += "|";
            items += k == 0 ? std::string("Surface") : FormatNumber(level, "0") + " mb";
            items += "\t" + HeightText(height);
        }
    }
    // The list is replaced only when its items differ. The text is read before the exchange and
    // put back after it, so the entry on show outlasts a change of the levels.
    if (items != list.List()) {
        const std::string text = list.Text();
        list.SetList(items);
        list.SetText(text);
    }
}
// Entries 0, 1 and 2 become the layers -3, -2 and -1. The surface at entry 4 becomes 0 and entry 5
// becomes level 1. Entry 3 is the empty one and, like a negative item, changes nothing.
void LayerClick(const R &, int16_t &item) {
    if (item < 0 || item == 3)
        return;
    AtmosphereLayer = item < 3 ? item - 3 : item - 4;
    SetLayerFlags(0, 1, true);
}
// Brings the items up to date first, since the index chosen next must exist in the list. The index
// reverses LayerClick: -3 gives entry 0, -1 gives 2, 0 gives 4 and 5 gives 9.
void LayerShow(const R &r) {
    LayerInit(r.List());
    SelectIn(r, AtmosphereLayer < 0 ? AtmosphereLayer + 3 : AtmosphereLayer + 4);
}

// One handler for the plain layer rows and the two-box wind vector row. Box 2 switches the labels
// bit 0x1000, which belongs to 0x10 alone; any other item switches Bit itself. On and off are
// passed as -1 and 0.
template <int32_t Bit> void LayerBitClick(const R &r, int16_t &item) {
    constexpr int32_t labels = Bit == 0x10 ? 0x1000 : 0;
    const bool second = item == 2;
    SetLayerFlags(second ? labels : Bit, (second ? r.Checked2() : r.Checked()) ? -1 : 0, true);
}
template <int32_t Bit> void LayerBitShow(const R &r) {
    r.SetChecked((AtmosphereStyle & Bit) != 0);
    // Only the row of bit 0x10 is a Check2; the other layer rows have no second box to set.
    if (Bit == 0x10)
        r.SetChecked2((AtmosphereStyle & 0x1000) != 0);
}

// --- Map layers ------------------------------------------------------------------------------

// A map row: box 1 writes the layer bit, box 2 (of a Check2) its labels bit.
template <int32_t Bit, int32_t Labels = 0> void MapClick(const R &r, int16_t &item) {
    // In the table, the labels bit is the layer bit shifted left by 12: Airspaces use 0x4 and
    // 0x4000, Cities 0x20 and 0x20000. A row without labels has Labels 0 and belongs to a one-box
    // control.
    if (item == 2)
        SetMapFlags(Labels, r.Checked2(), true);
    else
        SetMapFlags(Bit, r.Checked(), true);
}
template <int32_t Bit, int32_t Labels = 0> void MapShow(const R &r) {
    r.SetChecked((Layers & Bit) != 0);
    // Labels is 0 for the one-box rows, which must not have a second box set.
    if (Labels)
        r.SetChecked2((Layers & Labels) != 0);
}
// A two-entry list that stands for one bit: entry 1 (High) sets it and entry 0 (Low) clears it. A
// negative item means no entry was chosen and leaves the bit alone.
template <int32_t Bit> void MapListClick(const R &, int16_t &item) {
    if (item >= 0)
        SetMapFlags(Bit, item == 1, true);
}
template <int32_t Bit> void MapListShow(const R &r) {
    SelectIn(r, (Layers & Bit) ? 1 : 0);
}

// Passed to FilterAirspaces for the filters a row does not change. It cannot be -1, because that
// is what the first entry, all zones or all groups, comes to.
constexpr int32_t Keep = -2;

// --- Stations, sensor and lens --------------------------------------------------------------

constexpr double Radian = 0.0174532925199433;

// The angle is held in radians and shown in whole degrees, so the text can be coarser than the
// setting: a typed 7.4 is stored as 7.4 degrees but reads 7º.
void StationAngleShow(const R &r) {
    r.List().SetText(FormatNumber(std::floor(StationAngle / Radian + 0.5), "0") + "\u00ba");
}
void StationAngleClick(const R &r, int16_t &) {
    const double degrees = ReadQuantity(LeadingNumber, r.List().Text());
    if (std::isfinite(degrees)) {
        StationAngle = degrees * Radian;
        RedrawViewsWhenStopped();
    }
    StationAngleShow(r);
}

// The views that show the onboard camera: the main view, and the View panel's with a context.
template <class F> void OnboardViews(F f) {
    // The test for an empty Views must stand first, since Views[0] is read right after it.
    if (!Views.empty() && Views[0].Follow == FollowOnboard && Views[0].GLContext)
        f(Views[0]);
    if (MainView.Follow == FollowOnboard)
        f(MainView);
}

// Order matters here: the trace is cleared and CurrentSensor is set before the lens returns to its
// first entry and the views are set again, so these last steps run with the new sensor in force.
void SensorClick(const R &r, int16_t &item) {
    if (item < 0)
        return;
    TraceHistoryX.fill(0);
    TraceHistoryY.fill(0);
    TraceHistoryValid.fill(0);
    CurrentSensor = item;
    // A lens chosen for the previous sensor may not suit the new one, so the Lens row of the same
    // tab goes back to "Default"; the step is left out if the control is not found.
    if (DropList *lens = r.window.Control<DropList>(r.tab, "Lens"))
        lens->SelectItem(0, true, false, false);
    // These views already follow the onboard camera, as OnboardViews picks no others. Setting the
    // same mode again applies it with the new sensor.
    OnboardViews([](ViewData &v) { SetFollow(v, FollowOnboard); });
}
// Before the choice is applied: a lens of another optical format is refused (item -1).
void LensClick(const R &, int16_t &item) {
    // With CurrentSensor outside 0 to SensorCount - 1, the choice is left as it is and no view
    // changes.
    if (CurrentSensor < 0 || CurrentSensor >= SensorCount)
        return;
    double fov = 0;
    // The item is passed by reference, so writing -1 reaches the list that called. The return
    // keeps the views at their present field of view; an accepted lens changes those showing the
    // onboard camera.
    if (!LensFieldOfView(item, fov)) {
        item = -1;
        return;
    }
    OnboardViews([fov](ViewData &v) { SetFieldOfView(v, fov, false, false); });
}

// --- Catalogues -----------------------------------------------------------------------------

void DistanceShow(const R &r, double metres) {
    r.List().SetText(FormatPrefixedLarge(metres, "0") + "m");
}
// A length in metres; the value in force stays for a negative or unreadable one.
void DistanceClick(const R &r, double &metres) {
    // The reference is to the setting itself, so one function serves the satellite, asteroid and
    // visibility distances, and the text shown at the end is the new value or the kept one.
    const double m = ReadQuantity(ParseLength, r.List().Text());
    // NaN already fails the first comparison; isfinite is needed for infinity. Zero is accepted.
    if (m >= 0 && std::isfinite(m)) {
        metres = m;
        RedrawViewsWhenStopped();
    }
    DistanceShow(r, metres);
}

void SatelliteClick(const R &r, int16_t &item) {
    if (item < 0)
        return;
    SelectSatelliteGroup(item);
    // Tests the group in force after the selection, not the clicked item. Group 0 is "All
    // satellites": their labels and the object orbits are switched off, and the window's tools are
    // updated to match. Other groups leave these flags alone.
    if (SatelliteGroup == 0) {
        RenderToolsLabels &= ~LabelFlags::Satellites;
        RenderToolsExt &= ~ToolFlagsExt::ObjectsOrbits;
        r.window.UpdateTools(false);
    }
    RedrawViewsWhenStopped();
}

void DensityClick(const R &r, int16_t &item) {
    if (item < 0)
        return;
    // The density must be stored before the loaders run, as none of them is given it as an
    // argument.
    AsteroidDensity = item;
    LoadAsteroids(true, false);
    LoadComets(false);
    LoadMoons(false);
    // High, Very high and All (items 2 to 4) switch off the labels of the three kinds and the
    // object orbits; Low and Medium leave them as they are. Going back to a lower density does not
    // switch them on again.
    if (item >= 2) {
        RenderToolsLabels &= ~(LabelFlags::Asteroids | LabelFlags::Comets | LabelFlags::Moons);
        RenderToolsExt &= ~ToolFlagsExt::ObjectsOrbits;
        r.window.UpdateTools(false);
    }
    RedrawViewsWhenStopped();
}

// Indexed by the entry of the StarDensity list: Low is 4, Medium 5.8 and High 10. The list in the
// table and these values must keep the same length and order.
constexpr std::array<double, 3> StarValues{4, 5.8, 10};
void StarsClick(const R &, int16_t &item) {
    // The negative test comes first, because a negative item cast to size_t would turn into a huge
    // index.
    if (item < 0 || size_t(item) >= StarValues.size())
        return;
    StarsDensity = StarValues[size_t(item)];
    // The star lists were made for the old density, so they are deleted before the redraw is asked
    // for.
    DeleteLists(StarsList);
    RedrawViewsWhenStopped();
}
// Looks the density up by exact comparison, which holds because StarsClick stores these very
// constants: 5.8 selects entry 1. Any other density selects -1, so no entry claims to be in force.
void StarsShow(const R &r) {
    int32_t item = -1;
    for (size_t i = 0; i < StarValues.size(); ++i)
        if (StarValues[i] == StarsDensity)
            item = int32_t(i);
    SelectIn(r, item);
}

// --- Fields ---------------------------------------------------------------------------------

template <int32_t Bit> void FieldClick(const R &r, int16_t &) {
    // Works out the whole flags word and passes it on, so the other fields keep their bits: with
    // 0x21 in force, ticking 0x2 gives 0x23 and clearing 0x1 gives 0x20.
    SetFieldFlags(r.Checked() ? GravityField | Bit : GravityField & ~Bit);
}
template <int32_t Bit> void FieldShow(const R &r) {
    r.SetChecked((GravityField & Bit) != 0);
}
// The same as FieldClick for a two-entry list: entry 1 (Far or High) sets the bit, entry 0 clears
// it and a negative item changes nothing.
template <int32_t Bit> void FieldListClick(const R &, int16_t &item) {
    if (item >= 0)
        SetFieldFlags(item == 1 ? GravityField | Bit : GravityField & ~Bit);
}
template <int32_t Bit> void FieldListShow(const R &r) {
    r.List().SelectBool((GravityField & Bit) != 0);
}

void FieldScaleShow(const R &r) {
    r.List().SetText(FormatRatio(GravityScale, " : "));
}
void FieldScaleClick(const R &r, int16_t &) {
    const double ratio = ReadQuantity(ParseRatio, r.List().Text());
    if (std::isfinite(ratio)) {
        GravityScale = ratio;
        // No field bit changes with the scale, so the call gets -1 in place of a flags word.
        SetFieldFlags(-1);
    }
    FieldScaleShow(r);
}

constexpr uint8_t Locked = StyleLocked, Numeric = StyleNumeric;

// The row names are also keys in the code: the interval clicks show "PathTime" and "SnapTime",
// SensorClick looks up "Lens" and BuildOptionsTab "Layer", so a renamed row must be renamed there
// too. In most locked lists the entry's index is the stored setting or is turned into it, so
// reordering entries changes their meaning. The designated fields must follow the order in which
// SettingRow declares them.
const SettingRow Rows[] = {
    {.name = "SnapTime", .kind = K::List, .caption = "Snapshots interval",
     .tip = "Auto-generated time snapshots interval",
     .list = "1 sec|5 sec|10 sec|30 sec|1 min|5 min|10 min|30 min|1 hour|2 hour|6 hour|1 day",
     .style = Numeric, .click = SnapClick, .show = SnapShow},
    {.name = "PathTime", .kind = K::List, .caption = "Path points interval",
     .tip = "Time step for the points in the trajectory polyline",
     .list = "1 sec|5 sec|10 sec|30 sec|1 min|5 min|10 min|30 min|1 hour", .style = Numeric,
     .click = PathClick, .show = PathShow},
    {.name = "GraphTime", .kind = K::List, .caption = "Graph total time",
     .tip = "Maximum time for the graph recording",
     .list = "6 min|30 min|1 hour|2 hour|6 hour|1 day|2 day|7 day", .style = Numeric,
     .click = GraphClick, .show = GraphShow},
    {.name = "TerrainQuality", .kind = K::List, .caption = "Terrain quality",
     .tip = "Level of detail of the Terrain render tool", .list = "Low|Medium|High",
     .style = Locked,
     .click = [](const R &, int16_t &item) {
         // A negative item means no entry was chosen. Otherwise the index is the setting itself,
         // from 0 for Low to 2 for High.
         if (item < 0)
             return;
         TerrainQuality = item;
         RedrawViewsWhenStopped();
     },
     .show = [](const R &r) { SelectIn(r, TerrainQuality); }},
    {.name = "TerrainScale", .kind = K::List, .caption = "Terrain vertical scale",
     .tip = "Vertical scale for the Terrain render tool", .list = "1 : 1|2 : 1|3 : 1|4 : 1|5 : 1",
     .click = TerrainScaleClick, .show = TerrainScaleShow},
    {.name = "GridStep", .kind = K::List, .caption = "Planet grid step",
     .tip = "Parallels and meridians step (in degrees)",
     .list = "1\u00ba|2\u00ba|5\u00ba|10\u00ba|30\u00ba|45\u00ba|90\u00ba", .style = Numeric,
     .click = GridStepClick, .show = GridStepShow},
    {.name = "Layer", .kind = K::List, .caption = "Atmosphere layer",
     .tip = "Visible layers of the atmospheric model", .list = "All layers|Current|Default",
     .style = Locked, .click = LayerClick, .show = LayerShow},
    {.name = "LayerTemp", .kind = K::Check, .caption = "Temperature layer",
     .tip = "Atmosphere layers with colors as a function of the temperature",
     .click = LayerBitClick<0x1>, .show = LayerBitShow<0x1>},
    {.name = "LayerHumidity", .kind = K::Check, .caption = "Humidity layer",
     .tip = "Atmosphere layers with transparency as a function of the relative humidity",
     .checked = 1, .click = LayerBitClick<0x2>, .show = LayerBitShow<0x2>},
    {.name = "LayerClouds", .kind = K::Check, .caption = "Cloud water layer",
     .tip = "Atmosphere layers with transparency as a function of the cloud water mixing ratio",
     .click = LayerBitClick<0x4>, .show = LayerBitShow<0x4>},
    {.name = "LayerWind", .kind = K::Check, .caption = "Wind speed layer",
     .tip = "Atmosphere layers with colors as a function of the wind speed",
     .click = LayerBitClick<0x8>, .show = LayerBitShow<0x8>},
    {.name = "LayerWindVector", .kind = K::Check2, .caption = "Wind speed vectors",
     .tip = "Grid of colored vectors oriented to the wind speed direction", .caption2 = "Labels",
     .tip2 = "Labels of the wind speed vectors", .click = LayerBitClick<0x10>,
     .show = LayerBitShow<0x10>},
    {.name = "AirspaceZone", .kind = K::List, .caption = "Airspace",
     .tip = "Visible airspace zone", .list = "All zones", .style = Locked,
     .click = [](const R &, int16_t &item) {
         // Entry 0, "All zones", becomes -1 and entry 1 becomes zone 0; the show function adds the
         // one back. The group and the third filter are kept.
         if (item >= 0)
             FilterAirspaces(item - 1, Keep, Keep, true);
     },
     .show = [](const R &r) { SelectIn(r, AirspaceZone + 1); }},
    {.name = "AirspaceGroup", .kind = K::List, .caption = "Group",
     .tip = "Visible airspace group", .list = "All groups", .style = Locked,
     .click = [](const R &, int16_t &item) {
         // The same shift by one for the group, which is the second argument; the zone chosen in
         // the row above stays in force.
         if (item >= 0)
             FilterAirspaces(Keep, item - 1, Keep, true);
     },
     .show = [](const R &r) { SelectIn(r, AirspaceGroup + 1); }},
    {.name = "Airspaces", .kind = K::Check2, .caption = "Airspaces",
     .tip = "Airspaces inside the selected zone", .caption2 = "Labels",
     .tip2 = "Labels of the airspaces", .checked = 2, .click = MapClick<0x4, 0x4000>,
     .show = MapShow<0x4, 0x4000>},
    {.name = "Airports", .kind = K::Check2, .caption = "Airports",
     .tip = "Airports inside the selected zone", .caption2 = "Labels",
     .tip2 = "Labels of the airports", .checked = 2, .click = MapClick<0x8, 0x8000>,
     .show = MapShow<0x8, 0x8000>},
    {.name = "LowerAirways", .kind = K::Check2, .caption = "Lower airways",
     .tip = "Lower airways inside the Spanish airspace", .caption2 = "Labels",
     .tip2 = "Labels of the lower airways", .checked = 3, .click = MapClick<0x1, 0x1000>,
     .show = MapShow<0x1, 0x1000>},
    {.name = "RNAVRoutes", .kind = K::Check2, .caption = "RNAV routes",
     .tip = "RNAV routes inside the Spanish airspace", .caption2 = "Labels",
     .tip2 = "Labels of the RNAV routes", .checked = 3, .click = MapClick<0x2, 0x2000>,
     .show = MapShow<0x2, 0x2000>},
    {.name = "Seaports", .kind = K::Check2, .caption = "Seaports",
     .tip = "Seaports of the world", .caption2 = "Labels", .tip2 = "Labels of the seaports",
     .checked = 2, .click = MapClick<0x10, 0x10000>, .show = MapShow<0x10, 0x10000>},
    {.name = "LandLimits", .kind = K::Check, .caption = "Land boundaries",
     .tip = "Land boundaries of the countries", .checked = 1, .click = MapClick<0x100>,
     .show = MapShow<0x100>},
    {.name = "SeaLimits", .kind = K::Check, .caption = "Water boundaries",
     .tip = "Water boundaries of the countries at 200 nautical miles", .click = MapClick<0x200>,
     .show = MapShow<0x200>},
    {.name = "PopulatedAreas", .kind = K::Check, .caption = "Populated areas",
     .tip = "Highly populated areas of the world", .click = MapClick<0x80>,
     .show = MapShow<0x80>},
    {.name = "Cities", .kind = K::Check2, .caption = "Cities", .tip = "Cities of the world",
     .caption2 = "Labels", .tip2 = "Labels of the cities", .checked = 2,
     .click = MapClick<0x20, 0x20000>, .show = MapShow<0x20, 0x20000>},
    {.name = "Places", .kind = K::Check2, .caption = "Locations", .tip = "Predefined locations",
     .caption2 = "Labels", .tip2 = "Labels of the predefined locations", .checked = 2,
     .click = MapClick<0x40, 0x40000>, .show = MapShow<0x40, 0x40000>},

    {.name = "Station", .kind = K::List, .caption = "Station network",
     .tip = "Active ground radio-station network", .style = Locked,
     .click = [](const R &, int16_t &item) {
         if (item < 0)
             return;
         SelectStationNetwork(item);
         RedrawViewsWhenStopped();
     },
     .show = [](const R &r) { SelectIn(r, StationsGroup); }},
    {.name = "StationAngle", .kind = K::List, .caption = "Station visibility angle",
     .tip = "Minimum angle above the horizon from which the spacecraft can be detected (in "
            "degrees)",
     .list = "0\u00ba|5\u00ba|10\u00ba|15\u00ba|20\u00ba|30\u00ba|45\u00ba|60\u00ba",
     .style = Numeric, .click = StationAngleClick, .show = StationAngleShow},
    {.name = "Sensor", .kind = K::List, .caption = "Sensor",
     .tip = "Sensor device emulated by the onboard sensor mode", .style = Locked,
     .click = SensorClick},
    {.name = "Lens", .kind = K::List, .caption = "Lens", .tip = "Lens for the selected onboard sensor",
     .list = "Default", .text = "Default", .style = Locked | StyleOnClick, .click = LensClick},
    {.name = "Satellite", .kind = K::List, .caption = "Satellites",
     .tip = "Visible group of satellites", .list = "All satellites", .style = Locked,
     .click = SatelliteClick, .show = [](const R &r) { SelectIn(r, SatelliteGroup); }},
    {.name = "SatelliteDist", .kind = K::List, .caption = "Satellite distance",
     .tip = "Distance used in the proximity detection of the satellites [m], [ft]",
     .list = "1m|10m|100m|1km|10km|100km|1Mm", .style = Numeric,
     .click = [](const R &r, int16_t &) { DistanceClick(r, SatelliteDistance); },
     .show = [](const R &r) { DistanceShow(r, SatelliteDistance); }},
    {.name = "Asteroid", .kind = K::List, .caption = "Asteroids",
     .tip = "Visible group of asteroids and minor planets", .list = "All asteroids",
     .style = Locked,
     .click = [](const R &, int16_t &item) {
         // The group is only stored and the views redrawn; unlike a change of density, it loads no
         // catalogue again.
         if (item < 0)
             return;
         AsteroidGroup = item;
         RedrawViewsWhenStopped();
     },
     .show = [](const R &r) { SelectIn(r, AsteroidGroup); }},
    {.name = "AsteroidDist", .kind = K::List, .caption = "Asteroid distance",
     .tip = "Distance used in the proximity detection of asteroids, comets and moons [m], [ft]",
     .list = "1km|10km|100km|1Mm|10Mm|100Mm|1Gm|2Gm|5Gm|10Gm|20Gm|50Gm|100Gm", .style = Numeric,
     .click = [](const R &r, int16_t &) { DistanceClick(r, AsteroidDistance); },
     .show = [](const R &r) { DistanceShow(r, AsteroidDistance); }},
    {.name = "AsteroidDensity", .kind = K::List, .caption = "Asteroid density",
     .tip = "Density of asteroids, comets and moons", .list = "Low|Medium|High|Very high|All",
     .style = Locked, .click = DensityClick,
     .show = [](const R &r) { SelectIn(r, AsteroidDensity); }},
    {.name = "ObjectVisibility", .kind = K::List, .caption = "Object visibility",
     .tip = "Distance from the camera where the labels of asteroids, comets, moons and "
            "satellites are shown [m], [ft]",
     .list = "Always|1km|10km|100km|1Mm|2Mm|5Mm|10Mm|100Mm|1Gm|2Gm|5Gm|10Gm|20Gm|50Gm|100Gm|"
             "200Gm|500Gm|1Tm|2Tm|5Tm|10Tm",
     .style = Numeric,
     .click = [](const R &r, int16_t &) { DistanceClick(r, ObjectVisibility); },
     .show = [](const R &r) { DistanceShow(r, ObjectVisibility); }},
    {.name = "StarDensity", .kind = K::List, .caption = "Starfield density",
     .tip = "Density of the starfield background", .list = "Low|Medium|High", .style = Locked,
     .click = StarsClick, .show = StarsShow},
    {.name = "GravityDisk", .kind = K::Check, .caption = "Gravity field disk",
     .tip = "Circles around the planets as a function of their gravity", .checked = 1,
     .click = FieldClick<0x1>, .show = FieldShow<0x1>},
    {.name = "GravityZone", .kind = K::Check, .caption = "Gravity field zone",
     .tip = "Semi-transparent plane with the gravity applied to every point",
     .click = FieldClick<0x2>, .show = FieldShow<0x2>},
    {.name = "GravityGrid", .kind = K::Check, .caption = "Gravity field grid",
     .tip = "2D grid with the vertical scale as a function of the gravity",
     .click = FieldClick<0x4>, .show = FieldShow<0x4>},
    {.name = "GravityVector", .kind = K::Check, .caption = "Gravity field vector",
     .tip = "Vector grid oriented to the gravity force direction", .click = FieldClick<0x8>,
     .show = FieldShow<0x8>},
    {.name = "MagneticLines", .kind = K::Check, .caption = "Magnetic field lines",
     .tip = "Polylines connecting the North and the South poles", .checked = 1,
     .click = FieldClick<0x20>, .show = FieldShow<0x20>},
    {.name = "MagneticPlanes", .kind = K::Check, .caption = "Magnetic field planes",
     .tip = "Semi-transparent planes connecting the North and the South poles",
     .click = FieldClick<0x40>, .show = FieldShow<0x40>},
    {.name = "MagneticVectors", .kind = K::Check, .caption = "Magnetic field vectors",
     .tip = "Magnetic field lines located at the spaceship altitude", .click = FieldClick<0x10>,
     .show = FieldShow<0x10>},
    {.name = "FieldDistance", .kind = K::List, .caption = "Field distance",
     .tip = "Drawing distance of the gravity and magnetic fields", .list = "Near|Far",
     .style = Locked, .click = FieldListClick<0x100>, .show = FieldListShow<0x100>},
    {.name = "FieldDensity", .kind = K::List, .caption = "Field density",
     .tip = "Level of detail of the gravity and magnetic fields and the atmosphere layers",
     .list = "Low|High", .style = Locked, .click = FieldListClick<0x200>,
     .show = FieldListShow<0x200>},
    {.name = "FieldScale", .kind = K::List, .caption = "Field scale",
     .tip = "Scale of the gravity field and the atmosphere vectors",
     .list = "1 : 1000|1 : 500|1 : 200|1 : 100|1 : 50|1 : 20|1 : 10|1 : 5|1 : 2|1 : 1|2 : 1|5 : 1|"
             "10 : 1|20 : 1|50 : 1|100 : 1|200 : 1|500 : 1|1000 : 1|2000 : 1|5000 : 1|10000 : 1",
     .click = FieldScaleClick, .show = FieldScaleShow},
    {.name = "LabelsDensity", .kind = K::List, .caption = "Labels density",
     .tip = "Density of airports, seaports and cities", .list = "Low|High", .style = Locked,
     .click = MapListClick<0x200000>, .show = MapListShow<0x200000>},
    {.name = "LinesDefinition", .kind = K::List, .caption = "Lines definition",
     .tip = "Definition of the lines used in the land boundaries", .list = "Low|High",
     .style = Locked, .click = MapListClick<0x400000>, .show = MapListShow<0x400000>},
    {.name = "AirwaysAltitude", .kind = K::Check, .caption = "Use airways altitude",
     .tip = "Use the altitude of the airways and airspaces or show them at sea level",
     .click = MapClick<0x100000>, .show = MapShow<0x100000>},
};

} // namespace

// A view of the static table, valid as long as the program runs; nothing is copied.
std::span<const SettingRow> OptionsPageRows() {
    return Rows;
}

void OptionsWindow::BuildOptionsTab() {
    BuildRows(*this, "Options", Rows);
    // The level entries depend on the weather grid, which can change after the tab is built, so
    // the list gets a hook that makes them afresh. The hook is kept by the list it points to.
    if (DropList *layer = Control<DropList>("Options", "Layer"))
        layer->Init = [layer] { LayerInit(*layer); };
}

// The forced flag goes to SkipsUpdate, which decides whether the rows are shown at all. Showing
// the Layer row also renews its items, so a refresh picks up new levels.
void OptionsWindow::UpdateOptions(bool force) {
    if (SkipsUpdate(force))
        return;
    ShowRows(*this, "Options", Rows);
}

} // namespace tarvo
