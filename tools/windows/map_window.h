// The Map window: the local map with its waypoints, or a web map on the tile canvas with an
// optional overlay; an info bar with the position box (positions typed in, place names looked
// up by the geocoding service) and three glyph buttons; a centre marker; and the popup menu of
// maps, overlays, zoom, downloads and display options.
//
// The window is made hidden at start-up and never unloaded while the program runs; closing it
// hides it. Its selection and switches live in MapState, packed into the settings word
// "MapMode" on every change.
#pragma once

#include "common/hook_entries.h"
#include "platform/toolkit/menu.h"
#include "tools/local_map.h"
#include "tools/map_definitions.h"
#include "tools/map_state.h"
#include "tools/tile_canvas.h"
#include "ui/main/windows.h"

#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class Image;
class Label;
class PictureBox;
class PanelCanvas;
class TextBox;

// What the window needs of others, bound at start-up.
struct MapWindowHookTable {
    // The Setup window's location menu in map mode.
    std::function<void()> SetLocationMenu;
    // The main window's "Online maps" array, refilled from the map menu (caption, web page).
    std::function<void(const std::vector<MapMenuItem> &maps)> FillOnlineMaps;
    // OK or Cancel for a bulk download of that many tiles.
    std::function<bool(int64_t tiles)> ConfirmBulkDownload;
    // Pops the menu up at the pointer (tests record it).
    std::function<void(Menu &menu)> Popup;
    // The raw answer of a geocoding request (default: the download layer, in memory).
    std::function<std::string(const std::string &url)> Geocode;
    // The rover's place on the local map (m); false before it reported one.
    std::function<bool(double &x, double &y)> RoverPosition;
};
extern MapWindowHookTable MapWindowHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const MapWindowHookTable &t);

// The address of a geocoding request for a typed place name: service, path, the name
// percent-encoded as UTF-8 (spaces as "+"), "&sensor=true".
std::string GeocodeUrl(const std::string &service, const std::string &place);

class MapWindow : public PanelForm {
public:
    explicit MapWindow(Form *owner);
    ~MapWindow() override;

    PictureBox *Pic = nullptr;
    Image *Cursor = nullptr, *iSelect = nullptr, *iRover = nullptr, *iWaypoint = nullptr;
    PictureBox *Info = nullptr;
    TextBox *Pos = nullptr;
    Label *Locations = nullptr, *ShowWeb = nullptr, *Quit = nullptr;

    Menu mnMenu;
    Menu *mnMapMenu = nullptr, *mnOverlayMenu = nullptr, *mnZoomLevel = nullptr,
         *DownloadMap = nullptr;
    MenuArray *mnMap = nullptr, *mnOverlay = nullptr, *mnZoom = nullptr, *mnLevel = nullptr;
    MenuItem *mnZoomIn = nullptr, *mnZoomOut = nullptr, *mnDownloadTiles = nullptr,
             *mnFollowMode = nullptr, *mnShowInfo = nullptr, *mnFullScreen = nullptr,
             *mnHide = nullptr;

    MapSelection &State = MapState;
    MapMenus Menus;
    bool FirstResize = true;

    TileCanvas &Canvas() { return *canvas_; }
    LocalMap &Local() { return *local_; }

    void Activate(const ActivateArgs &args) override;
    void Update();
    void SetTitle(const std::string &title);
    void SetMode(int32_t n, bool update);
    void ZoomLevel(int32_t n, bool relative, bool force, bool update);
    void UpdatePos(double lat, double lon, bool follow, bool force);
    void InfoSize();
    void UpdateInfo();
    void SetInfo();
    void InitMapMenu();
    void ShowMapMenu();
    void GetMap(int32_t levelMin, int32_t levelMax);
    void ToggleShowInfo();
    void ToggleFollowMode();
    void ToggleDownloadTiles();
    // The position text ("" on the local map): what the Setup window's location menu offers.
    std::string PositionText() const;

    // Keys of the map picture and of the position box; true when consumed.
    bool PicKey(int keyCode, int shift);
    bool PosBoxKey(int keyCode, int shift);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void BuildControls();
    void BuildMenu();
    void OnKeyDown(int &keyCode, int &shift);
    void OnResize();
    void PicMouseDown(int button, int shift, double x, double y);
    void PicMouseMove(int button, int shift, double x, double y);
    void PicMouseUp(int button, int shift, double x, double y);
    void PicDblClick();
    void GlyphDown(Label &label);
    void GlyphUp(Label &label);
    void Geocode(const std::string &place);
    void SelectPos();
    void StoreState();
    // The end of a tile pass: a blank canvas shows the local map with the reason instead.
    void TilesDrawn(bool blank, const std::string &why);
    bool WebMap() const { return State.MapMode > 0; }

    std::unique_ptr<TileSurface> surface_;
    std::unique_ptr<PanelCanvas> picCanvas_;
    std::unique_ptr<TileCanvas> canvas_;
    std::unique_ptr<LocalMap> local_;
    QPoint lastCursor_;
    bool hooked_ = false;
    bool fitted_ = false; // the local map was fitted to its points once
};

} // namespace tarvo
