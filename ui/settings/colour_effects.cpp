/*
 * Carries out a change to one named colour: it brings the picked value into the form the entry
 * keeps, stores it, then runs the steps that make open windows, fonts, markers, models and GL
 * lists show it. ApplyEntryColour is the path through it: EffectOf finds the store form and steps
 * for the key, StepsToRun drops those that do not suit the current state, and RunColourStep
 * performs the rest in table order. The effects are written as key ranges over the named colour
 * table and expanded once into a map by key. Storing must come before the steps, since nearly all
 * of them are given no colour.
 */
#include "ui/settings/colour_effects.h"

#include "common/value_helpers.h"
#include "frame/aux_views.h"
#include "frame/plots.h"
#include "frame/redraw.h"
#include "render/body_textures.h"
#include "render/fonts.h"
#include "render/models.h"
#include "render/view_windows.h"
#include "startup/named_colours.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/look_walk.h"
#include "ui/settings/options_window.h"
#include "ui/settings/user_fonts.h"
#include "world/bodies.h"

#include <map>

namespace tarvo {

// When set, receives the steps in place of RunStep, with the same entry and the value in its
// stored form; empty means the real work is done.
std::function<void(ColourStep step, const ColorEntry *entry, int32_t value)> ColourStepRunner;
// When set, answers for GLPresent instead of the main view's context, so the choice between GL and
// non-GL steps can be driven without a real context.
std::function<bool()> ColourGLPresent;

namespace {

using S = ColourStep;
using F = StoreForm;
constexpr StepWhen GL = StepWhen::WithGL;
constexpr StepWhen NoGL = StepWhen::WithoutGL;

// Entries from first to last in table order (headers between them have no key and no effect).
struct EffectRange {
    // Both ends are inclusive, and a range for a single entry names the same key twice. The two
    // keys must stand in the named colour table in this order: a first that is not found leaves
    // the range empty, and a last that is not found lets it run to the end of the table.
    const char *first, *last;
    ColourEffect effect;
};

// Steps run in the order written, and that order matters: for "ColorLandLine" the land lists are
// deleted before Views, as a redraw first would still meet lists made with the old colour. A step
// marked GL or NoGL is left out when the context does not match. Where two ranges cover one key,
// the later row wins.
const std::vector<EffectRange> &EffectRanges() {
    static const std::vector<EffectRange> ranges = {
        {"ColorPanelsText", "ColorPanelsText",
         {F::WithoutAlpha,
          {{S::PanelsFonts}, {S::FontColour}, {S::ReapplyColours}, {S::OptionsScreen},
           {S::ModelWindows}, {S::Graph3DWindows}, {S::Views}, {S::RedrawColoured}}}},
        {"ColorViewerText", "ColorViewerText",
         {F::WithoutAlpha, {{S::FontColour}, {S::MainFont, GL}, {S::Views}}}},
        {"ColorModelText", "ColorModelText",
         {F::WithoutAlpha,
          {{S::FontColour}, {S::ModelFont, GL}, {S::ModelWindows, GL}, {S::Graph3DWindows, GL}}}},
        {"ColorReportText", "ColorReportText",
         {F::WithoutAlpha, {{S::FontColour}, {S::ReportFont, GL}, {S::Views}}}},
        {"ColorPanelsBackground", "ColorPanelsIcons",
         {F::WithoutAlpha, {{S::ReapplyColours}, {S::RedrawColoured}}}},
        {"ColorViewerWindow", "ColorViewerWindow",
         {F::WithoutAlpha, {{S::ReapplyColours}, {S::RedrawColoured}, {S::Views}}}},
        {"ColorModelWindow", "ColorModelWindow",
         {F::WithoutAlpha,
          {{S::ReapplyColours}, {S::RedrawColoured}, {S::ModelWindows}, {S::Graph3DWindows},
           {S::Views}}}},
        {"ColorViewerBackground", "ColorViewerBackground", {F::AsPicked, {{S::ReloadFonts}}}},
        {"ColorModelBackground", "ColorModelBackground",
         {F::AsPicked,
          {{S::ModelFont, GL}, {S::ModelWindows, GL}, {S::Graph3DWindows, GL}, {S::Views, NoGL}}}},
        {"ColorReportBackground", "ColorReportBackground",
         {F::AsPicked, {{S::ReportFont, GL}, {S::Views}}}},
        {"ColorShipModel", "ColorRoverModel", {F::AsPicked, {{S::LoadModels}}}},
        {"ColorGreenDot", "ColorRedDot", {F::WithoutAlpha, {{S::Markers}}}},
        {"ColorSmallGreenDot", "ColorSmallRedDot",
         {F::WithoutAlpha, {{S::Markers}, {S::Graph3DWindows}}}},
        {"ColorWhiteDot", "ColorWhiteDot", {F::WithoutAlpha, {{S::Markers}}}},
        {"ColorColorScale", "ColorColorScale", {F::AsPicked, {{S::Graph3DWindows}, {S::Views}}}},
        // Only the airspaces' transparency: they keep their own colours.
        {"ColorAirspaces", "ColorAirspacesLineGround",
         {F::AlphaOnly, {{S::AirspaceLists, GL}, {S::Views}}}},
        {"ColorDistancesLine", "ColorDistancesLine", {F::WithoutAlpha, {{S::Views}}}},
        {"ColorAtmosphereTempN50", "ColorAtmosphereWind125",
         {F::AsPicked, {{S::AtmosphereLists, GL}, {S::Views}}}},
        {"ColorGlowEarthAir", "ColorGlowMarsGround", {F::WithoutAlpha, {{S::Views}}}},
        {"ColorAxesModel", "ColorAxesModel", {F::AsPicked, {{S::ModelWindows}}}},
        {"ColorAreasLine", "ColorAreasLine", {F::AsPicked, {{S::AreaLists, GL}, {S::Views}}}},
        {"ColorLandLine", "ColorLandLineDark", {F::AsPicked, {{S::LandLists, GL}, {S::Views}}}},
        {"ColorSeaLine", "ColorSeaLine", {F::AsPicked, {{S::SeaLists, GL}, {S::Views}}}},
        {"ColorCompassCircle", "ColorCompassDiskOuter",
         {F::AsPicked, {{S::CompassLists, GL}, {S::Views}}}},
        {"ColorCompassGrid", "ColorCompassGrid",
         {F::AsPicked, {{S::CompassGridList, GL}, {S::Views}}}},
        {"ColorPlanetGrid", "ColorPlanetGridEquator", {F::AsPicked, {{S::BodyLists}, {S::Views}}}},
        {"ColorPathTrackKML", "ColorPathTrackKML", {F::KmlText, {{S::Views}}}},
        {"ColorPathStationKML", "ColorPathStationKML", {F::KmlText, {{S::Views}}}},
        {"ColorPlanetSun", "ColorPlanetPluto", {F::Opaque, {{S::BodyGL}, {S::Views}}}},
        {"ColorPlanetIo", "ColorPlanetCeres", {F::Opaque, {{S::MinorBodySphere}, {S::Views}}}},
        {"ColorStars", "ColorStars", {F::AsPicked, {{S::StarList}, {S::Views}}}},
        {"ColorGraph3DFaceBlue", "ColorGraph3DLineBlack",
         {F::AsPicked, {{S::PlotLists}, {S::Graph3DWindows}}}},
        {"ColorGraph3DPlane", "ColorGraph3DPlane",
         {F::AsPicked, {{S::PlotLists}, {S::Graph3DWindows}}}},
        {"ColorGraph3DAxes", "ColorGraph3DAxes", {F::AsPicked, {{S::Graph3DWindows}}}},
        {"ColorGraph3DMaximum", "ColorGraph3DSelected", {F::AsPicked, {{S::Graph3DWindows}}}},
        {"ColorGraphLine", "ColorGraphLine",
         {F::WithoutAlpha, {{S::GraphPanel}, {S::InputGraph}}}},
        {"ColorGraphThrust", "ColorGraphLinkAirspace", {F::WithoutAlpha, {{S::GraphPanel}}}},
        {"ColorInputGraph1", "ColorInputGraph8", {F::WithoutAlpha, {{S::InputGraph}}}},
        {"ColorBurnThrust", "ColorBurnExitPressure", {F::WithoutAlpha, {{S::BurnEditor}}}},
        {"ColorShipModel2D", "ColorPlanetPluto2D", {F::WithoutAlpha, {{S::Views}}}},
    };
    return ranges;
}

// Expands the ranges into one entry per key on first use. The pointers refer into the static
// vector of EffectRanges, which is const and so never moves its elements; a range table built
// afresh on each call would leave them dangling.
const std::map<std::string, const ColourEffect *> &EffectTable() {
    static const std::map<std::string, const ColourEffect *> table = [] {
        std::map<std::string, const ColourEffect *> t;
        const auto rows = NamedColourTable();
        for (const EffectRange &r : EffectRanges()) {
            bool inside = false;
            for (const ColorEntry &e : rows) {
                const std::string key = e.key;
                // Turns true at the first key and stays true for the rest of this range. For
                // "ColorStars", with both ends the same, it turns true, the key is stored and the
                // loop ends, all in one pass.
                inside = inside || key == r.first;
                if (inside && !key.empty())
                    t[key] = &r.effect;
                // Tested after the key is stored, so the last entry belongs to the range.
                if (key == r.last)
                    break;
            }
        }
        return t;
    }();
    return table;
}

// The steps with no GL mark in the table that still touch GL objects, such as BodyGL and StarList,
// ask this themselves.
bool GLPresent() {
    return ColourGLPresent ? ColourGLPresent() : MainView.GLContext != nullptr;
}

// "ColorPlanetMars" -> Mars.
BodyRecord *MainBodyOf(const std::string &key) {
    // Holds pointers to the global records, so a caller changes the body itself. A key without a
    // record gives nullptr, and the BodyGL step then does nothing.
    static const std::map<std::string, BodyRecord *> bodies = {
        {"ColorPlanetSun", &Sun},         {"ColorPlanetEarth", &Earth},
        {"ColorPlanetMoon", &Moon},       {"ColorPlanetMercury", &Mercury},
        {"ColorPlanetVenus", &Venus},     {"ColorPlanetMars", &Mars},
        {"ColorPlanetJupiter", &Jupiter}, {"ColorPlanetSaturn", &Saturn},
        {"ColorPlanetUranus", &Uranus},   {"ColorPlanetNeptune", &Neptune},
        {"ColorPlanetPluto", &Pluto},
    };
    auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : it->second;
}

// The counterpart of MainBodyOf for the bodies that have just a texture record; nullptr for other
// keys, which makes MinorBodySphere do nothing.
MinorBodyTexture *MinorBodyOf(const std::string &key) {
    static const std::map<std::string, MinorBodyTexture *> bodies = {
        {"ColorPlanetIo", &IoTexture},       {"ColorPlanetEuropa", &EuropaTexture},
        {"ColorPlanetGanymede", &GanymedeTexture}, {"ColorPlanetCallisto", &CallistoTexture},
        {"ColorPlanetTitan", &TitanTexture}, {"ColorPlanetTriton", &TritonTexture},
        {"ColorPlanetCeres", &CeresTexture},
    };
    auto it = bodies.find(key);
    return it == bodies.end() ? nullptr : it->second;
}

// List numbers belong to a GL context, so the main view is made current before any is deleted.
// There is no check for a context here: callers either come from a step marked GL in the table or
// test GLPresent first.
void DeleteGLLists(std::initializer_list<int32_t *> lists) {
    MakeViewCurrent(MainView);
    for (int32_t *l : lists)
        DeleteLists(*l);
}

// Does the real work of one step. The value is used by FontColour alone; the others work from
// colours already stored. A null entry gives an empty key, with which FontColour, BodyGL and
// MinorBodySphere find no target. The GL and run-state conditions of the table are not tested
// here, so a direct call must meet them itself.
void RunStep(ColourStep step, const ColorEntry *entry, int32_t value) {
    const std::string key = entry ? entry->key : "";
    switch (step) {
    case S::FontColour:
        // The holder is null while its window is not loaded; the colour is then not set on any
        // control, but the entry's variable already has it.
        if (StyleTarget *holder = ColourFontHolder(key))
            holder->TrySetForeColor(value);
        if (key == "ColorViewerText")
            SchemeReportColor = value;
        break;
    case S::PanelsFonts:
        ApplyFonts(nullptr, true);
        break;
    case S::ReapplyColours:
        ApplyColors(-1, false);
        break;
    case S::OptionsScreen:
        // The options window may not exist when a colour changes, so its screen is updated just
        // when there is one.
        if (OptionsWindow *o = Options())
            o->UpdateScreen(false);
        break;
    case S::ModelWindows:
        DrawModelWindows();
        break;
    case S::Graph3DWindows:
        DrawGraph3DWindows();
        break;
    case S::Views:
        RedrawViews(-2);
        break;
    case S::RedrawColoured:
        RedrawColored(true);
        break;
    case S::MainFont:
        MakeViewCurrent(MainView);
        RebuildFont(MainGLFont, nullptr);
        break;
    case S::ModelFont:
        MakeViewCurrent(MainView);
        DeleteFont(ModelGLFont);
        break;
    case S::ReportFont:
        MakeViewCurrent(MainView);
        DeleteFont(ReportGLFont);
        break;
    case S::ReloadFonts:
        ReloadFonts(true, false);
        break;
    case S::LoadModels:
        LoadModels(true, false);
        break;
    case S::Markers:
        RebuildMarkers(true);
        break;
    case S::AirspaceLists:
        DeleteGLLists({&AirspacesList, &AirspacesFlatList});
        break;
    case S::AtmosphereLists:
        DeleteGLLists({&Earth.LayerList, &Earth.LayerFlatList});
        break;
    case S::AreaLists:
        DeleteGLLists({&PopulatedAreasList, &PopulatedAreasFlatList});
        break;
    case S::LandLists:
        DeleteGLLists({&LandLimitsList, &LandLimitsFlatList});
        break;
    case S::SeaLists:
        DeleteGLLists({&SeaLimitsList, &SeaLimitsFlatList});
        break;
    case S::CompassLists:
        DeleteGLLists({&CompassList, &CompassFlatList});
        break;
    case S::CompassGridList:
        DeleteGLLists({&CompassGridList});
        break;
    case S::BodyLists:
        ResetBodyLists();
        break;
    case S::BodyGL:
        // Needs both a known body and a context, because the table lists this step without a GL
        // mark and it is reached without GL too.
        if (BodyRecord *b = MainBodyOf(key); b && GLPresent()) {
            MakeViewCurrent(MainView);
            FreeBodyGL(*b, false);
        }
        break;
    case S::MinorBodySphere:
        if (MinorBodyTexture *m = MinorBodyOf(key); m && GLPresent())
            DeleteGLLists({&m->List});
        break;
    case S::StarList:
        if (GLPresent())
            DeleteGLLists({&StarsList});
        break;
    case S::PlotLists:
        ResetPlotLists();
        break;
    case S::GraphPanel:
        CallService(PanelSizeHooks.UpdateGraphPanel, 0, 1);
        break;
    case S::InputGraph:
        CallService(PanelSizeHooks.DrawInputGraph, 0, 0);
        break;
    case S::BurnEditor:
        CallService(MainServices.BurnUpdate, -2, 0, true, false);
        break;
    case S::DataPanel:
        CallService(MainServices.RefreshDataPanel);
        break;
    // Rebuilds everything that depends on colours, whatever the key. The fonts, markers and models
    // get false where their single steps pass true, and the windows and views are drawn once at
    // the end, after the old lists are gone. RedrawViews runs here whatever RunState is, unlike a
    // Views step taken through StepsToRun.
    case S::ColoursRebuilt:
        ReloadFonts(false, false);
        RebuildMarkers(false);
        LoadModels(false, false);
        if (GLPresent()) {
            MakeViewCurrent(MainView);
            DeleteLayerLists();
        }
        ResetBodyLists();
        DrawModelWindows();
        DrawGraph3DWindows();
        RedrawViews(-2);
        break;
    case S::FontsRebuilt:
        // The font work needs a context, but the model and graph windows below are redrawn with or
        // without one.
        if (GLPresent()) {
            MakeViewCurrent(MainView);
            DeleteFont(ModelGLFont);
            RebuildFont(MainGLFont, nullptr);
        }
        DrawModelWindows();
        DrawGraph3DWindows();
        if (GLPresent())
            DeleteFont(ReportGLFont);
        break;
    }
}

} // namespace

// Finds the control whose fore colour is the text colour of the key: the Setup window for panels,
// the main window for the viewer, and a named part of the main window for models and reports.
// Returns nullptr for other keys and while the window is not loaded.
StyleTarget *ColourFontHolder(const std::string &key) {
    if (key == "ColorPanelsText")
        return LoadedWindow("Setup");
    Form *main = LoadedWindow("Main");
    if (key == "ColorViewerText")
        return main;
    // Must come before NamedPart, which is given the main window by reference and so cannot take a
    // null one.
    if (!main || (key != "ColorModelText" && key != "ColorReportText"))
        return nullptr;
    return NamedPart(*main, key == "ColorModelText" ? "ModelFont" : "Report");
}

// The single way to a step for ApplyEntryColour, so a set ColourStepRunner sees all of an entry's
// steps in order.
void RunColourStep(ColourStep step, const ColorEntry *entry, int32_t value) {
    if (ColourStepRunner)
        ColourStepRunner(step, entry, value);
    else
        RunStep(step, entry, value);
}

// A key that no range covers is stored as picked and redraws the views. The reference stays valid
// for the whole run, as both the fallback and the table are static.
const ColourEffect &EffectOf(const std::string &key) {
    static const ColourEffect common{StoreForm::AsPicked, {{ColourStep::Views}}};
    auto it = EffectTable().find(key);
    return it == EffectTable().end() ? common : *it->second;
}

// The top byte is the alpha. For 0x80123456, WithoutAlpha gives 0x00123456, AlphaOnly 0x80000000
// and Opaque 0xFF123456; other forms, KmlText among them, return the value unchanged. The masks
// work on unsigned values because 0xFF000000 does not fit a positive int32_t, so results with a
// high alpha come back negative.
int32_t StoredForm(StoreForm form, int32_t v) {
    switch (form) {
    case StoreForm::WithoutAlpha:
        return v & 0x00FFFFFF;
    case StoreForm::AlphaOnly:
        return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFF000000u);
    case StoreForm::Opaque:
        return static_cast<int32_t>(static_cast<uint32_t>(v) | 0xFF000000u);
    default:
        return v;
    }
}

// Picks the steps that apply now, keeping their order. "ColorModelBackground" with a context gives
// ModelFont, ModelWindows and Graph3DWindows; without one it gives Views alone, and nothing at all
// if the simulation is not stopped either.
std::vector<ColourStep> StepsToRun(const ColorEntry &entry) {
    // Both conditions are read once, so a step that changes them does not alter the list already
    // chosen.
    const bool gl = GLPresent(), stopped = RunState == RunStateStopped;
    std::vector<ColourStep> steps;
    for (const ColourEffectStep &s : EffectOf(entry.key).steps) {
        if ((s.when == StepWhen::WithGL && !gl) || (s.when == StepWhen::WithoutGL && gl))
            continue;
        // Views is left out unless the simulation is stopped; the colour is stored all the same,
        // for the next drawing to use.
        if (s.step == ColourStep::Views && !stopped)
            continue;
        steps.push_back(s.step);
    }
    return steps;
}

// Stores the picked colour and shows it, returning the value as stored, which can differ from v:
// 0x80FF0000 for an airspace entry comes back as 0x80000000. A KML entry returns v itself.
int32_t ApplyEntryColour(const ColorEntry &entry, int32_t v) {
    const ColourEffect &effect = EffectOf(entry.key);
    int32_t shown = v;
    if (effect.store == StoreForm::KmlText) {
        // KML colours are kept as text of eight hex digits and the entry's variable is not
        // touched. An entry without a target, here or below, stores nothing but still runs its
        // steps.
        if (entry.text)
            *entry.text = HexText(v, "00000000");
    } else {
        shown = StoredForm(effect.store, v);
        if (entry.variable)
            *entry.variable = shown;
    }
    // The steps get the stored form rather than v, so a font colour, for example, arrives without
    // its alpha.
    for (ColourStep step : StepsToRun(entry))
        RunColourStep(step, &entry, shown);
    return shown;
}

} // namespace tarvo
