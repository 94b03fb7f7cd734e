// The program's own binders, run as the entry runs them, leave no hook entry empty but those
// that their table marks with the reason; and every member of a table is on its list.
#include "bound_program.h"
#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "engine/setup_hooks.h"
#include "frame/flat_pass.h"
#include "frame/globe_objects.h"
#include "frame/globe_pass.h"
#include "links/link_hooks.h"
#include "links/windows/link_window.h"
#include "motors/burn_hooks.h"
#include "motors/design_hooks.h"
#include "propulsion/propulsion_hooks.h"
#include "render/frame_record.h"
#include "render/render_hooks.h"
#include "startup/airspaces.h"
#include "startup/boundaries.h"
#include "startup/catalogue_hooks.h"
#include "startup/kml_import.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/terrain_grids.h"
#include "tools/bulk_download.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_window.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/mission/calc_window.h"
#include "ui/mission/preset_window.h"
#include "ui/mission/setup_window.h"
#include "ui/propulsion/burn_editor.h"
#include "ui/propulsion/editor_window.h"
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

struct WalkedTable {
    std::string Name;
    std::vector<HookEntry> Entries;
    std::size_t Bytes = 0;
};

template <class Table> WalkedTable Walk(const char *name, const Table &table) {
    return {name, HookEntries(table), sizeof(Table)};
}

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

TEST(BoundProgram, EveryTableListsEachOfItsMembers) {
    for (const WalkedTable &t : AllTables())
        EXPECT_EQ(CoveredBytes(t.Entries), t.Bytes) << t.Name << ": a member is not on its list";
}

TEST(BoundProgram, FillsEveryHookEntryButThoseLeftEmptyWithAReason) {
    test::BoundProgram();
    std::string empty, markedButBound;
    int count = 0;
    for (const WalkedTable &t : AllTables())
        for (const HookEntry &e : t.Entries) {
            if (!e.Bound && e.EmptyWhy.empty()) {
                empty += "\n  " + t.Name + "." + std::string(e.Name);
                ++count;
            }
            if (e.Bound && !e.EmptyWhy.empty())
                markedButBound += "\n  " + t.Name + "." + std::string(e.Name);
        }
    EXPECT_TRUE(empty.empty()) << count << " entries left empty:" << empty;
    EXPECT_TRUE(markedButBound.empty()) << "marked empty but bound:" << markedButBound;
}

} // namespace
} // namespace tarvo
