// What applying a named colour does: the form its value is stored in and the rebuilds that make
// it show, one table keyed by the entry's key. An entry the table does not name stores the
// value as picked and only redraws the views.
//
// The views are redrawn only while the simulation is stopped (a running one redraws on its next
// frame); the GL steps run only while the main view has its OpenGL context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct ColorEntry;

enum class StoreForm : uint8_t {
    AsPicked,
    WithoutAlpha, // value & 0x00FFFFFF
    AlphaOnly,    // value & 0xFF000000
    Opaque,       // value | 0xFF000000
    KmlText,      // the eight lower-case hexadecimal digits
};

enum class ColourStep : uint8_t {
    FontColour,      // the text colour of the font the row stands for
    PanelsFonts,     // the panels font spread over every window, panels sized
    ReapplyColours,  // the current colours to every window
    OptionsScreen,   // the Options window's Screen tab
    ModelWindows,    // DrawModelWindows
    Graph3DWindows,  // DrawGraph3DWindows
    Views,           // every view redrawn
    RedrawColoured,  // the panels that paint themselves
    MainFont,        // the main GL font rebuilt from the Main window's font
    ModelFont,       // the model GL font deleted
    ReportFont,      // the Report GL font deleted
    ReloadFonts,     // the GL fonts reloaded, with redraw
    LoadModels,      // the 3D models reloaded, with redraw
    Markers,         // the marker lists rebuilt, with redraw
    AirspaceLists,   // globe and flat view
    AtmosphereLists, // the atmosphere layers, globe and flat view
    AreaLists,       // the populated areas
    LandLists,       // the land limits
    SeaLists,        // the sea limits
    CompassLists,    // the compass, globe and flat view
    CompassGridList,
    BodyLists,       // the main bodies' display lists
    BodyGL,          // the lists of the entry's main body, its textures kept
    MinorBodySphere, // the sphere list of the entry's minor body
    StarList,
    PlotLists,       // the 3D graph's lists
    GraphPanel,
    InputGraph,      // the input graph redrawn in the scheme's channel colours
    BurnEditor,      // the burn editor in its redraw mode
    DataPanel,       // the Data panel refreshed
    // After "Reset all colors": the GL fonts, markers, models and lists of every view rebuilt
    // and every view redrawn, running or not.
    ColoursRebuilt,
    // After "Reset all fonts": the model and Report GL fonts dropped, the main one rebuilt so
    // the viewer's labels follow at once, the model and 3D graph windows drawn.
    FontsRebuilt,
};

enum class StepWhen : uint8_t { Always, WithGL, WithoutGL };

struct ColourEffectStep {
    ColourStep step;
    StepWhen when = StepWhen::Always;
};

struct ColourEffect {
    StoreForm store = StoreForm::AsPicked;
    std::vector<ColourEffectStep> steps;
};

// The effect of the entry with that key (the common rule for a key the table does not name).
const ColourEffect &EffectOf(const std::string &key);

// v in the entry's stored form.
int32_t StoredForm(StoreForm form, int32_t v);

// Runs one step for the entry (nullptr for the steps of the resets); value is the stored value.
// Empty: the program's own actions (tests record the steps instead).
extern std::function<void(ColourStep step, const ColorEntry *entry, int32_t value)>
    ColourStepRunner;
void RunColourStep(ColourStep step, const ColorEntry *entry, int32_t value);

// The holder of the font a font row stands for ("ColorPanelsText" the Setup window,
// "ColorViewerText" the Main window, "ColorModelText" and "ColorReportText" Main's picture
// boxes); nullptr when it is not loaded or for any other key.
class StyleTarget;
StyleTarget *ColourFontHolder(const std::string &key);
// Whether the main OpenGL context exists; empty: the main view's context.
extern std::function<bool()> ColourGLPresent;

// Stores v into the entry in its form and runs its steps, those for the GL state in use and the
// redraws only while stopped. Returns the value the row shows afterwards (for a KML text colour
// v itself).
int32_t ApplyEntryColour(const ColorEntry &entry, int32_t v);

// The steps the entry runs now, in order (what ApplyEntryColour runs after storing).
std::vector<ColourStep> StepsToRun(const ColorEntry &entry);

} // namespace tarvo
