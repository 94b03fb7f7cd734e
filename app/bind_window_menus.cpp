// The windows' popup menus, the main view's hover icons and the window sets' raise.
#include "app/bind_areas.h"

#include "links/http_get.h"
#include "links/windows/link_window.h"
#include "platform/toolkit/gl_surface.h"
#include "platform/toolkit/picture_box.h"
#include "render/images.h"
#include "render/render_hooks.h"
#include "startup/catalogue_hooks.h"
#include "tools/bulk_download.h"
#include "tools/windows/map_window.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"
#include "ui/mission/preset_window.h"
#include "ui/mission/setup_window.h"
#include "ui/propulsion/burn_editor.h"
#include "ui/propulsion/editor_window.h"
#include "ui/stages/stages_window.h"

#include <array>
#include <cmath>

namespace tarvo {

namespace {

using PopupEntry = std::function<void(Menu &menu, QWidget *control, int32_t right, int32_t below)>;

// A window's menus open at its control's anchor, or at the pointer without one.
template <class W> PopupEntry PopupOf(W *(*window)()) {
    return [window](Menu &menu, QWidget *control, int32_t right, int32_t below) {
        PopupMenuAt(window(), &menu, control, right, below, 0);
    };
}

MapWindow *Map() {
    return static_cast<MapWindow *>(BoundWindow("Map"));
}

std::array<int32_t, 4> IconRect(const GLImage &icon) {
    return {icon.XOffset, icon.YOffset, icon.Width, icon.Height};
}

void BindPopups() {
    StagesWindowHooks.Popup = PopupOf(&Stages);
    SetupWindowHooks.Popup = PopupOf(&Setup);
    PresetWindowHooks.Popup = PopupOf(&PresetEditor);
    EditorWindowHooks.Popup = PopupOf(&Editor);
    BurnEditorHooks.Popup = PopupOf(&Burn);
    LinkWindowHooks.Popup = PopupOf(&Link);
    MapWindowHooks.Popup = [](Menu &menu) { PopupMenuAt(Map(), &menu, nullptr, 0, 0, 0); };
}

void BindMap() {
    MapWindowHooks.Geocode = [](const std::string &url) {
        return HttpGet(url, "</GeocodeResponse>");
    };
    // The map window's question, asked before a download of many tiles.
    BulkDownloadHooks.ConfirmBulkDownload = [](int64_t tiles) {
        return MapWindowHooks.ConfirmBulkDownload && MapWindowHooks.ConfirmBulkDownload(tiles);
    };
    // Every download of the program goes through the one control.
    BulkDownloadHooks.Download = CatalogueHooks.Download;
}

} // namespace

void BindWindowMenus(MainWindow &main) {
    BindPopups();
    BindMap();
    EditorWindowHooks.ShowBurn = [] { ActivateWindow("Burn"); };

    // Where the overlay pass last drew the information box's icons.
    MainServices.InfoIconRect = [] { return IconRect(InfoImage); };
    MainServices.ListIconRect = [] { return IconRect(ListImage); };

    WindowSetHooks.BringForward = [](Form &window) {
        window.raise();
        window.activateWindow();
    };
    // The outer edges of the shown toolbar, counted from the main view's top left corner.
    RenderHooks.SnappedToolbar = [&main](int32_t &right, int32_t &bottom) {
        PanelForm *bar = FindWindow("ToolBar");
        if (!bar || !bar->isVisible())
            return false;
        const QPoint view = main.View->mapToGlobal(QPoint(0, 0));
        right = static_cast<int32_t>(
            std::lround((bar->Left() + bar->Width()) / TwipsPerPixelX() - view.x()));
        bottom = static_cast<int32_t>(
            std::lround((bar->Top() + bar->Height()) / TwipsPerPixelY() - view.y()));
        return true;
    };
}

} // namespace tarvo
