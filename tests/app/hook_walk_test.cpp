// The program's own binders, run as the entry runs them, leave no hook entry empty but those
// that their table marks with the reason; and every member of a table is on its list.
#include "bound_program.h"
#include "common/field_stepping.h"
#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "engine/launch_time.h"
#include "engine/run_loop.h"
#include "engine/setup_hooks.h"
#include "frame/aux_views.h"
#include "frame/flat_pass.h"
#include "frame/globe_objects.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "links/link_hooks.h"
#include "links/tracking_poll.h"
#include "links/windows/link_window.h"
#include "mission/trajectory_search.h"
#include "motors/burn_hooks.h"
#include "motors/design_hooks.h"
#include "panels/data_painter.h"
#include "panels/data_values.h"
#include "panels/graph_painter.h"
#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "platform/browser/web_view.h"
#include "platform/toolkit/application.h"
#include "propulsion/propulsion_hooks.h"
#include "render/frame_record.h"
#include "render/gl_record.h"
#include "render/models.h"
#include "render/render_hooks.h"
#include "render/view_windows.h"
#include "scene/instruments.h"
#include "startup/airspaces.h"
#include "startup/boundaries.h"
#include "startup/burn_presets.h"
#include "startup/catalogue_hooks.h"
#include "startup/gl_warm_up.h"
#include "startup/kml_import.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/startup.h"
#include "startup/terrain_grids.h"
#include "tools/bulk_download.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_window.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/skins.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/sync_mode.h"
#include "ui/main/window_sets.h"
#include "ui/mission/calc_window.h"
#include "ui/mission/preset_window.h"
#include "ui/mission/setup_window.h"
#include "ui/propulsion/burn_editor.h"
#include "ui/propulsion/editor_window.h"
#include "ui/settings/colour_effects.h"
#include "ui/settings/user_fonts.h"
#include "ui/stages/stages_window.h"
#include "video/video_hooks.h"
#include "world/hooks.h"
#include "world/weather_hook.h"
#include "world/weather_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// One row of the walk: the label that starts a failure message, the hook entries found under it,
// and the size the entries have to account for. Walk fills a row from a real table and LooseHooks
// fills one by hand; the two cases below read nothing else. One case compares sizes and ignores
// whether a hook is bound, the other looks at bound hooks and reasons and ignores sizes.
struct WalkedTable {
    std::string Name;
    std::vector<HookEntry> Entries;
    // Size of the whole table object. It stays 0 for the loose hooks, which share no enclosing
    // object to measure.
    std::size_t Bytes = 0;
};

// The table comes by reference to its own type, so sizeof gives the size of the full struct rather
// than that of a pointer, and the hooks in it are not copied. A table can be walked only if
// HookEntries accepts its type.
template <class Table> WalkedTable Walk(const char *name, const Table &table) {
    return {name, HookEntries(table), sizeof(Table)};
}

// The rows are built anew at each call, so a caller that cares about bound hooks must bind the
// program first. The list is kept by hand: a table left out of it is checked by neither case, and
// no failure tells of it. The quoted name serves only the messages.
std::vector<WalkedTable> AllTables() {
    return {
        Walk("BoundaryHooks", BoundaryHooks),
        Walk("AirspaceHooks", AirspaceHooks),
        Walk("PresetHooks", PresetHooks),
        Walk("CatalogueHooks", CatalogueHooks),
        Walk("SettingsHooks", SettingsHooks),
        Walk("KmlImportHooks", KmlImportHooks),
        Walk("TerrainHooks", TerrainHooks),
        Walk("StartupHooks", StartupHooks),
        Walk("GlWarmUpTasks", GlWarmUpTasks),
        Walk("StagesWindowHooks", StagesWindowHooks),
        Walk("CalcWindowHooks", CalcWindowHooks),
        Walk("SetupWindowHooks", SetupWindowHooks),
        Walk("PresetWindowHooks", PresetWindowHooks),
        Walk("EditorWindowHooks", EditorWindowHooks),
        Walk("BurnEditorHooks", BurnEditorHooks),
        Walk("MainServices", MainServices),
        Walk("WindowSetHooks", WindowSetHooks),
        Walk("PanelSizeHooks", PanelSizeHooks),
        Walk("FlatDrawerTable", FlatDrawerTable),
        Walk("GlobeDrawerTable", GlobeDrawerTable),
        Walk("ObjectDrawerTable", ObjectDrawerTable),
        Walk("WorldHooks", WorldHooks),
        Walk("WeatherHost", WeatherHost),
        Walk("DemoHooks", DemoHooks),
        Walk("SetupHooks", SetupHooks),
        Walk("RunLoopSeams", RunLoopSeams),
        Walk("EngineFrontend", EngineFrontend),
        Walk("DesignHooks", DesignHooks),
        Walk("BurnHooks", BurnHooks),
        Walk("RenderHooks", RenderHooks),
        Walk("PropulsionHooks", PropulsionHooks),
        Walk("ToolHooks", ToolHooks),
        Walk("MapWindowHooks", MapWindowHooks),
        Walk("BulkDownloadHooks", BulkDownloadHooks),
        Walk("LinkHooks", LinkHooks),
        Walk("LinkWindowHooks", LinkWindowHooks),
        Walk("VideoHooks", VideoHooks),
        Walk("WeatherModelLink", WeatherModelLink),
        Walk("FrameDriver", FrameDriver),
    };
}

// The hooks that stand alone as program-wide entries rather than in a table.
#define TARVO_LOOSE_HOOK(name)                                                                     \
    HookEntry {                                                                                    \
#name, static_cast < bool>(name), sizeof(name), {}                                         \
    }
// For a hook that is expected to be empty once the program is bound. The reason must not be an
// empty string, because the walk takes an empty reason as no mark at all and would report the
// hook. The label is made from the hook's own identifier, so the two cannot drift apart.
#define TARVO_LOOSE_EMPTY(name, why)                                                               \
    HookEntry {                                                                                    \
#name, static_cast < bool>(name), sizeof(name), why                                        \
    }
// Whether each hook is bound is read while this list is being built, so the call has to come after
// the binding. A new stand-alone hook must be added here by hand, since no size comparison can
// reveal a forgotten one. A hook marked as bound only while a window exists also requires that
// window to be absent at this moment.
WalkedTable LooseHooks() {
    return {
        "program-wide",
        {
            TARVO_LOOSE_EMPTY(BurnFieldChanged, "bound while the Burn editor exists"),
            TARVO_LOOSE_HOOK(ColourRowSink),
            TARVO_LOOSE_HOOK(ColourWalkEnd),
            TARVO_LOOSE_HOOK(FontTextColour),
            TARVO_LOOSE_HOOK(DropMenuRunner),
            TARVO_LOOSE_HOOK(SkinImageSource),
            TARVO_LOOSE_EMPTY(ColourStepRunner, "empty: the colour walk's own actions"),
            TARVO_LOOSE_EMPTY(ColourGLPresent, "empty: the main view's GL context"),
            TARVO_LOOSE_HOOK(SystemFontSource),
            TARVO_LOOSE_EMPTY(ScreenLayoutSource, "empty: the screens the window system reports"),
            TARVO_LOOSE_EMPTY(LoadedWindowSource, "empty: the window registry's loaded windows"),
            TARVO_LOOSE_HOOK(SyncNow),
            TARVO_LOOSE_HOOK(DesktopUrlOpener),
            TARVO_LOOSE_EMPTY(RedrawObserver, "an observer of the frames for tests"),
            TARVO_LOOSE_HOOK(StagePosSource),
            TARVO_LOOSE_HOOK(RoverAttitudeSource),
            TARVO_LOOSE_EMPTY(AuxFrameObserver, "an observer of the frames for tests"),
            TARVO_LOOSE_HOOK(MagneticElements),
            TARVO_LOOSE_HOOK(LaunchTimeReset),
            TARVO_LOOSE_HOOK(StepFieldReset),
            TARVO_LOOSE_EMPTY(DataCanvas, "bound while the Data window exists"),
            TARVO_LOOSE_EMPTY(InputGraphCanvas, "bound while the input graph window exists"),
            TARVO_LOOSE_EMPTY(GraphCanvas, "bound while the Graph window exists"),
            TARVO_LOOSE_HOOK(DataMagneticElements),
            TARVO_LOOSE_HOOK(InputGraphClock),
            TARVO_LOOSE_HOOK(InputGraphRedraw),
            TARVO_LOOSE_EMPTY(TrialRunner, "empty: the search's own reset and run-loop pass"),
            TARVO_LOOSE_EMPTY(SetCalcCaption, "bound while the Trajectory editor exists"),
            TARVO_LOOSE_HOOK(SetStageModelField),
            TARVO_LOOSE_EMPTY(InitGLOverride, "empty: the computation library's InitGL"),
            TARVO_LOOSE_HOOK(MakeViewWindow),
            TARVO_LOOSE_EMPTY(PrimitiveObserver, "an observer of the drawing for tests"),
            TARVO_LOOSE_HOOK(TrackingRandom),
            TARVO_LOOSE_HOOK(HandlerFaultNote),
            TARVO_LOOSE_HOOK(InputGraphClearLinkText),
        },
        0};
}

// Guards the other case, which can see only hooks that are on a list. If a table grew from 64 to
// 96 bytes with its list unchanged, the entries would still cover 64 and the comparison would
// fail. Bound state plays no part, so the program is not bound here.
TEST(BoundProgram, EveryTableListsEachOfItsMembers) {
    for (const WalkedTable &t : AllTables())
        EXPECT_EQ(CoveredBytes(t.Entries), t.Bytes) << t.Name << ": a member is not on its list";
}

// An entry passes when it is bound without a reason or empty with one; the two other combinations
// fail. An observer or window hook left set by an earlier case in the same process would therefore
// fail here too.
TEST(BoundProgram, FillsEveryHookEntryButThoseLeftEmptyWithAReason) {
    // Must precede the building of the rows, which record what is bound at that time. The returned
    // window is not needed.
    test::BoundProgram();
    // Offenders are gathered first, so that one run names them all instead of stopping at the
    // first.
    std::string empty, markedButBound;
    int count = 0;
    std::vector<WalkedTable> tables = AllTables();
    // Joined only in this case: with its size of 0 this row would fail the size comparison.
    tables.push_back(LooseHooks());
    for (const WalkedTable &t : tables)
        for (const HookEntry &e : t.Entries) {
            // With SyncNow unbound, for example, the text gains "program-wide.SyncNow" and the
            // count becomes 1.
            if (!e.Bound && e.EmptyWhy.empty()) {
                empty += "\n  " + t.Name + "." + std::string(e.Name);
                ++count;
            }
            // Catches a stale reason: once a binder fills a marked hook, the mark has to go, or it
            // would hide a later loss of that binding.
            if (e.Bound && !e.EmptyWhy.empty())
                markedButBound += "\n  " + t.Name + "." + std::string(e.Name);
        }
    EXPECT_TRUE(empty.empty()) << count << " entries left empty:" << empty;
    EXPECT_TRUE(markedButBound.empty()) << "marked empty but bound:" << markedButBound;
}

} // namespace
} // namespace tarvo
