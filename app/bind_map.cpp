/*
 * Lets the renderer, settings, tools and setup window drive the map window, and lets the map
 * window reach the setup window, a question box and the main menu. Calls to the map pass through
 * WithMap, which drops them while no map window is bound. The map mode itself lives in MapState,
 * so it can be read and set without the window.
 */
#include "app/bind_areas.h"

#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/menu.h"
#include "render/frame_record.h"
#include "render/render_hooks.h"
#include "startup/settings_file.h"
#include "state/settings.h"
#include "tools/map_state.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_window.h"
#include "ui/main/main_menu.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui/mission/setup_window.h"

#include <QAction>

namespace tarvo {

namespace {

MapWindow *Map() { return static_cast<MapWindow *>(BoundWindow("Map")); }

template <class F> void WithMap(F &&f) {
    if (MapWindow *m = Map())
        f(*m);
}

} // namespace

void BindMap(MainWindow &main) {
    RenderHooks.MapMode = [] { return MapState.MapMode; };
    RenderHooks.MapUpdatePos = [](double lat, double lon, bool follow, bool force) {
        WithMap([&](MapWindow &m) { m.UpdatePos(lat, lon, follow, force); });
    };
    SettingsHooks.MapSetMode = [] {
        // The saved word is unpacked first because the follow flag is derived from the result: -1
        // for on, 0 for off. Both are updated even with no map window, which is only told
        // afterwards.
        UnpackMapWord(MapMode, MapState);
        MapFollow = MapState.MapFollowMode ? -1 : 0;
        WithMap([](MapWindow &m) { m.SetMode(-1, false); });
    };
    ToolHooks.InitMapMenu = [] { WithMap([](MapWindow &m) { m.InitMapMenu(); }); };
    ToolHooks.SetMapMode = [](int32_t mode, bool refresh) {
        WithMap([&](MapWindow &m) { m.SetMode(mode, refresh); });
    };
    MainServices.MapUpdate = [] { WithMap([](MapWindow &m) { m.Update(); }); };
    MainServices.MapInfoSize = [] { WithMap([](MapWindow &m) { m.InfoSize(); }); };
    SetupWindowHooks.MapPosition = [] {
        MapWindow *m = Map();
        // Without a map window the caller gets an empty string.
        return m ? m->PositionText() : std::string();
    };
    SetupWindowHooks.MapLocation = [](double lat, double lon) {
        WithMap([&](MapWindow &m) { m.UpdatePos(lat, lon, false, false); });
    };
    MapWindowHooks.SetLocationMenu = [] {
        if (SetupWindow *s = Setup())
            s->SetLocationMenu(true);
    };
    MapWindowHooks.ConfirmBulkDownload = [](int64_t tiles) {
        return MsgBox("This downloads " + std::to_string(tiles) +
                          " tiles. Public tile services forbid mass downloading; go on?",
                      MbOkCancel | MbQuestion, "Download map") == ResultOk;
    };
    MapWindowHooks.FillOnlineMaps = [](const std::vector<MapMenuItem> &maps) {
        MainMenu *menu = BoundMainMenu();
        if (!menu)
            return;
        MenuArray &a = menu->Array("mnMap");
        // Counting starts at 1, so item 0 of the menu keeps its caption and maps[0] is not read.
        // With four maps, items 1 to 3 are reused or loaded.
        for (size_t i = 1; i < maps.size(); ++i) {
            MenuItem &item = a.Exists(int(i)) ? a[int(i)] : a.Load(int(i), maps[i].Caption);
            item.SetCaption(maps[i].Caption);
            item.Action()->setData(QString::fromStdString(ParseMapDefinition(maps[i].Tag).WebPage));
        }
        // Items beyond the new list are removed, walking a separate list of indices from its back
        // so that unloading does not disturb the loop. With four maps, items 4 and 5 left by a
        // longer list go and item 3 stays.
        std::vector<int> indices = a.Indices();
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            if (*it >= int(maps.size()))
                a.Unload(*it);
    };
    BindWindow({"Map", "mnPanelsMap", [&main] { return new MapWindow(&main); }, {}});
}

} // namespace tarvo
