/*
 * Shows a map that mouse, keys and menu pan and zoom, drawn either from web tiles by the tile
 * canvas or as a local map, both on the same picture box. SetMode applies the chosen map and
 * overlay; after that the handlers ask WebMap() and pass the work to canvas_ or local_. Both
 * drawers report back through callbacks that refresh the position bar, the title and the notice
 * shown when no tile can be had. The choices live in State, and StoreState has to follow a change
 * to them. The position bar works both ways: UpdateInfo writes its text and SetInfo reads it back.
 */
#include "tools/windows/map_window.h"

#include "common/coordinate_format.h"
#include "common/display_settings.h"
#include "common/field_readers.h"
#include "common/quantity_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "platform/download/text_request.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/window_kind.h"
#include "render/frame_record.h"
#include "startup/map_settings.h"
#include "startup/named_colours.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tools/bulk_download.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_surface.h"
#include "ui/main/key_map.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/view_window.h"
#include "ui/main/window_hooks.h"
#include "ui/panels/picture_canvas.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>

#include <cmath>

namespace tarvo {

// A hook may be left unset, so the calls below test it first. Without Popup or Geocode the window
// does the work itself; without the others used here the step is skipped.
MapWindowHookTable MapWindowHooks;

std::vector<HookEntry> HookEntries(const MapWindowHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(SetLocationMenu),
        TARVO_HOOK(FillOnlineMaps),
        TARVO_HOOK(ConfirmBulkDownload),
        TARVO_HOOK(Popup),
        TARVO_HOOK(Geocode),
        TARVO_HOOK(RoverPosition),
    };
    // clang-format on
}

namespace {

constexpr int kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27, kKeyPageUp = 33, kKeyPageDown = 34;
constexpr int kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39;
constexpr int kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46, kKeyMenu = 93, kKeyF11 = 122;
constexpr int32_t kHighlight = SystemColourMarker + 13, kHighlightText = SystemColourMarker + 14;

// The window's own keys before its controls, as rows of the panels' rule. With the focus in
// the position box, letters, digits, Space, Tab and Enter stay there whatever the modifiers.
PanelKeyRule MapKeyRows(bool boxFocus) {
    using K = KeyClass;
    using P = KeyPass;
    const TestMode any = TestMode::Any;
    PanelKeyRule rows;
    // Kept keys stay with this window: OnKeyDown offers them to PosBoxKey when the position box
    // has the focus, otherwise they reach the picture's own handler and PicKey.
    for (int code : {kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyInsert, kKeyDelete, kKeyPageUp,
                     kKeyPageDown, 1, 2})
        rows.push_back({K::Other, AnyShift, any, P::Keep, code});
    rows.push_back({K::Escape, AnyShift, any, P::Own});
    // Stands ahead of the general function-key row, which covers this key too.
    rows.push_back({K::FunctionKey, OnlyShift(CtrlMask), any, P::Own, kKeyF11});
    rows.push_back({K::FunctionKey, AnyShift, any, P::Forward});
    const P letters = boxFocus ? P::Keep : P::Forward;
    for (K k : {K::EditLetter, K::Letter, K::Digit, K::Space, K::Tab})
        rows.push_back({k, CtrlOrAlt, any, letters});
    rows.push_back({K::Enter, AnyModifier, any, letters});
    rows.push_back({K::Other, AltWithOther, any, P::ForwardNoAlt});
    return rows;
}

const PanelKeyRule &MapKeys(bool boxFocus) {
    // Both rules are built once, at the first key; the caller chooses between them for each key,
    // as the focus may have moved in between.
    static const PanelKeyRule box = MapKeyRows(true), map = MapKeyRows(false);
    return boxFocus ? box : map;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 letter becomes several escapes: "ü" is the bytes C3 BC and
    // gives "%C3%BC". The unsigned type matters, since a negative char would index hex out of
    // range.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (Unreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The last two space-separated words (before, last).
std::pair<std::string, std::string> LastTwoWords(const std::string &text) {
    std::vector<std::string> words;
    std::string w;
    // The added blank closes the last word, and runs of blanks make no empty words. " L05  12.5N
    // 7.25E" gives "12.5N" and "7.25E"; a single word comes back as the second of the pair, with
    // the first empty.
    for (char c : text + " ") {
        if (c == ' ') {
            if (!w.empty())
                words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    const size_t n = words.size();
    return {n >= 2 ? words[n - 2] : "", n >= 1 ? words[n - 1] : ""};
}

// 7 gives "07" and 12 gives "12". The zero keeps the level in the position text at two digits.
std::string TwoDigits(int32_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

class LocalMarks {
public:
    static const QImage &Of(MapWindow &w, MapMark m) {
        // A mark that is neither Waypoint nor Select gets the rover's picture, so a new kind of
        // mark needs its own branch here.
        return (m == MapMark::Waypoint ? w.iWaypoint
                : m == MapMark::Select ? w.iSelect
                                       : w.iRover)
            ->Picture();
    }
};

Label *GlyphLabel(QWidget *parent, const std::string &glyph, const std::string &tag,
                  double points) {
    auto *l = new Label(parent, glyph);
    l->SetSymbolGlyphs(true);
    QFont f("Marlett");
    f.setPointSizeF(points);
    l->SetLabelFont(f);
    l->SetAlignment(2);
    // The tag is the tip text: the MouseMove handler set in BuildControls reads this property
    // back.
    l->setProperty("Tag", QString::fromStdString(tag));
    return l;
}

} // namespace

std::string GeocodeUrl(const std::string &service, const std::string &place) {
    // Only the place is encoded; the service address goes in as it stands. "Paris, France" becomes
    // "Paris%2C+France".
    return service + "/maps/api/geocode/xml?address=" + PercentEncode(place) + "&sensor=true";
}

MapWindow::MapWindow(Form *owner) : PanelForm(owner), mnMenu("", this) {
    setObjectName("Map");
    SetCaption("Map");
    SetTitleBoxes(*this, false, true);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    setFont(f);
    SetKeyPreview(true);
    // The controls come first, because the drawing surface and both drawers below are built on
    // Pic.
    BuildControls();

    surface_ = std::make_unique<PictureTileSurface>(*Pic);
    // The canvas knows the window only through these callbacks: its size, whether it is visible,
    // and where to send the title, the position and the outcome of drawing.
    canvas_ = std::make_unique<TileCanvas>(
        *surface_,
        TileWindow{[this] { return ScaleWidth(); }, [this] { return ScaleHeight(); },
                   [this] { return isVisible(); }, [this](const std::string &s) { SetTitle(s); },
                   [this] { UpdateInfo(); },
                   [this](bool blank, const std::string &why) { TilesDrawn(blank, why); }},
        State);
    picCanvas_ = std::make_unique<PictureCanvas>(*Pic);
    local_ = std::make_unique<LocalMap>(*picCanvas_, State);
    local_->DrawMark = [this](MapMark m, double x, double y) {
        Pic->PaintPicture(LocalMarks::Of(*this, m), x, y);
    };
    local_->UpdateInfo = [this] { UpdateInfo(); };
    local_->LinkFields = [](int32_t num, const std::string &x, const std::string &y) {
        if (ToolHooks.LinkWaypointFields)
            ToolHooks.LinkWaypointFields(num, x, y);
    };
    // False, with x and y untouched, when no hook is set.
    local_->RoverPosition = [](double &x, double &y) {
        return MapWindowHooks.RoverPosition && MapWindowHooks.RoverPosition(x, y);
    };

    BuildMenu();
    KeyDown = [this](int &k, int &s) { OnKeyDown(k, s); };
    KeyUp = [](int &k, int &s) { PanelKeyUp(k, s); };
    Resize = [this] { OnResize(); };
    QueryUnload = [this](bool &cancel, int mode) { CloseHides(cancel, mode); };
    // The qualified name reaches the form's own event member; plain Activate would mean this
    // class's method.
    Form::Activate = [this] {
        if (WebMap())
            SetMode(-1, true);
    };
    Move(Left(), Top(), 5745, 4875);
    // Has to follow BuildMenu, which creates the menu arrays filled here.
    InitMapMenu();
    if (!DebugMode) {
        HookMap(Pic, true);
        HookMapInfo(Pos, true);
        // Remembered so that the destructor undoes exactly what was done here, even if DebugMode
        // has changed by then.
        hooked_ = true;
    }
}

MapWindow::~MapWindow() {
    if (hooked_) {
        HookMap(Pic, false);
        HookMapInfo(Pos, false);
    }
}

void MapWindow::BuildControls() {
    Pic = new PictureBox(Client());
    Pic->setObjectName("Pic");
    Pic->SetScaleMode(ScalePixels);
    Pic->setFocusPolicy(Qt::StrongFocus);
    Pic->move(0, 0);
    Cursor = new Image(Pic);
    Cursor->setObjectName("Cursor");
    Cursor->setEnabled(false);
    // The marker lies in the middle of the picture; without this it would catch the clicks and
    // drags meant for the map.
    Cursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    Cursor->resize(32, 32);
    Cursor->hide();
    LoadImagePicture(*Cursor, "Cursor.ico");
    // Without a picture the marker keeps the 32 by 32 size set above.
    if (!Cursor->Picture().isNull())
        Cursor->resize(Cursor->Picture().size());
    // These three images are never shown here. They only hold the pictures that DrawMark paints
    // through LocalMarks.
    for (auto [image, file] : {std::pair{&iSelect, "Select.ico"}, std::pair{&iRover, "Rover.ico"},
                               std::pair{&iWaypoint, "Waypoint.ico"}}) {
        *image = new Image(Pic);
        (*image)->hide();
        LoadImagePicture(**image, file);
    }
    Info = new PictureBox(Client());
    Info->setObjectName("Info");
    Info->SetScaleMode(ScalePixels);
    Info->SetBackColor(SystemColourMarker + 5);
    Info->move(10, 10);
    Pos = new TextBox(Info);
    Pos->setObjectName("Pos");
    Pos->SetText(" L00  00.000000N  000.000000E");
    // Focus may arrive at the text box or at the editor inside it, so both are watched and
    // eventFilter accepts either.
    Pos->installEventFilter(this);
    if (Pos->Editor())
        Pos->Editor()->installEventFilter(this);
    Locations = GlyphLabel(Info, "6", "Show locations", 9.75);
    ShowWeb = GlyphLabel(Info, "2", "Show this map in the web browser", 9.75);
    Quit = GlyphLabel(Info, "r", "Hide info", 9);
    for (Label *l : {Locations, ShowWeb, Quit}) {
        l->mouse.MouseDown = [this, l](int, int, double, double) { GlyphDown(*l); };
        l->mouse.MouseMove = [l](int, int, double, double) {
            CallService(MainServices.TipUpdate, l->property("Tag").toString().toStdString());
        };
        l->mouse.MouseUp = [this, l](int, int, double, double) { GlyphUp(*l); };
    }
    // Moving from a glyph onto the bare bar empties the tip that glyph had set.
    Info->mouse.MouseMove = [](int, int, double, double) {
        if (MainServices.TipVisible && MainServices.TipVisible())
            CallService(MainServices.TipUpdate, std::string());
    };
    Info->raise();

    Pic->mouse.MouseDown = [this](int b, int s, double x, double y) { PicMouseDown(b, s, x, y); };
    Pic->mouse.MouseMove = [this](int b, int s, double x, double y) { PicMouseMove(b, s, x, y); };
    Pic->mouse.MouseUp = [this](int b, int s, double x, double y) { PicMouseUp(b, s, x, y); };
    Pic->mouse.DblClick = [this] { PicDblClick(); };
    Pic->keys.KeyDown = [this](int &k, int &s) {
        // PicKey returns true for a key it has used; the zero code then tells the toolkit that
        // nothing is left to handle.
        if (PicKey(k, s))
            k = 0;
    };
}

void MapWindow::BuildMenu() {
    // A separator keeping its "-" text is drawn as a titled section by some styles.
    auto Separator = [this] { mnMenu.AddItem("-").Action()->setText(QString()); };
    mnMapMenu = &mnMenu.AddSubmenu("Map");
    mnMap = &mnMapMenu->AddArray([this](int i) { SetMode(i, true); });
    mnMap->Load(0, "Default");
    mnOverlayMenu = &mnMenu.AddSubmenu("Overlay");
    // The overlay is stored before SetMode runs, as -1 there means to keep the chosen map and
    // apply State again, overlay included.
    mnOverlay = &mnOverlayMenu->AddArray([this](int i) {
        State.MapOverlay = i;
        SetMode(-1, true);
    });
    mnOverlay->Load(0, "None");
    Separator();
    mnZoomLevel = &mnMenu.AddSubmenu("Zoom");
    // On a web map the item is the zoom level itself. On the local map it counts half steps of
    // scale, as the check mark in ShowMapMenu shows.
    mnZoom = &mnZoomLevel->AddArray([this](int i) {
        if (WebMap()) {
            ZoomLevel(i, false, false, true);
        } else {
            local_->ZoomItem(i);
        }
    });
    mnZoom->Load(0, "0");
    mnZoomIn = &mnMenu.AddItem("Zoom in", [this] {
        if (WebMap())
            ZoomLevel(1, true, false, true);
        else
            local_->PosKey(kKeyPageUp, 0);
    });
    mnZoomOut = &mnMenu.AddItem("Zoom out", [this] {
        if (WebMap())
            ZoomLevel(-1, true, false, true);
        else
            local_->PosKey(kKeyPageDown, 0);
    });
    Separator();
    DownloadMap = &mnMenu.AddSubmenu("Download map");
    // The chosen item is the deepest level to fetch; the download starts from the map's lowest. On
    // the local map the choice does nothing.
    mnLevel = &DownloadMap->AddArray([this](int i) {
        if (WebMap())
            GetMap(canvas_->Map.MinZoom, i);
    });
    mnLevel->Load(0, "0");
    mnDownloadTiles = &mnMenu.AddItem("Download tiles", [this] { ToggleDownloadTiles(); });
    mnFollowMode = &mnMenu.AddItem("Follow mode", [this] { ToggleFollowMode(); });
    mnShowInfo = &mnMenu.AddItem("Show info", [this] { ToggleShowInfo(); });
    mnFullScreen = &mnMenu.AddItem("Full screen", [this] { ToggleFullScreen(*this); });
    Separator();
    mnHide = &mnMenu.AddItem("Hide", [this] { Activate({}); });
}

void MapWindow::InitMapMenu() {
    // The lists are loaded again each time the menu opens, so menu entries are renamed, added or
    // removed to match them.
    Menus = LoadMapMenus();
    auto fill = [](MenuArray &a, const std::vector<MapMenuItem> &items) {
        // Entry 0 is the fixed "Default" or "None" from BuildMenu and keeps its caption, whatever
        // the list holds there.
        for (size_t i = 1; i < items.size(); ++i) {
            if (a.Exists(int(i)))
                a[int(i)].SetCaption(items[i].Caption);
            else
                a.Load(int(i), items[i].Caption);
        }
        // Surplus entries go by a copy of the indices, so unloading does not disturb the loop.
        // With four items in the list, entries 4 and up are removed.
        std::vector<int> indices = a.Indices();
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            if (*it >= int(items.size()))
                a.Unload(*it);
    };
    fill(*mnMap, Menus.Maps);
    fill(*mnOverlay, Menus.Overlays);
    if (MapWindowHooks.FillOnlineMaps)
        MapWindowHooks.FillOnlineMaps(Menus.Maps);
    // A count of 1 means only level 0 from BuildMenu is there, so levels 1 to 20 are added just
    // once although this runs at every opening.
    if (mnZoom->Count() == 1)
        for (int i = 1; i <= 20; ++i) {
            mnZoom->Load(i, std::to_string(i));
            mnLevel->Load(i, std::to_string(i));
        }
}

void MapWindow::ShowMapMenu() {
    // Comes before the check marks, since it may add or remove the entries they are set on.
    InitMapMenu();
    for (int i : mnMap->Indices())
        SetChecked((*mnMap)[i], i == State.MapMode);
    for (int i : mnOverlay->Indices())
        SetChecked((*mnOverlay)[i], i == State.MapOverlay);
    // For the local map item 3 is checked at scale 1.5. A scale between the half steps leaves no
    // item checked.
    for (int i : mnZoom->Indices())
        SetChecked((*mnZoom)[i], WebMap() ? i == MapZoom : i / 2.0 == local_->LocalScale);
    SetChecked(*mnDownloadTiles, State.MapDownloadTiles);
    SetChecked(*mnFollowMode, State.MapFollowMode);
    SetChecked(*mnShowInfo, State.MapShowInfo);
    SetChecked(*mnFullScreen, WindowState() == 2);
    if (MapWindowHooks.Popup)
        MapWindowHooks.Popup(mnMenu);
    else
        PopupMenuAt(this, &mnMenu, nullptr, 0, 0, 0);
}

// Copies the map choices from State into their packed form, with follow mode as -1 or 0. A change
// to these State fields that skips this call leaves the two out of step.
void MapWindow::StoreState() {
    MapMode = PackMapWord(State);
    MapFollow = State.MapFollowMode ? -1 : 0;
}

void MapWindow::Activate(const ActivateArgs &) {
    if (TogglePanel())
        Update();
}

void MapWindow::Update() {
    if (!isVisible())
        return;
    if (WebMap())
        canvas_->UpdateTiles(true, false);
    else
        local_->UpdateMap(false);
}

void MapWindow::TilesDrawn(bool blank, const std::string &why) {
    if (!blank) {
        local_->Notice.clear();
        return;
    }
    // No tile to be had: the local map stands in, saying why; the web map stays chosen.
    // "address: reason" reads as the reason first, then the address tried.
    const size_t cut = why.find(": ");
    local_->Notice =
        "No tiles of " + canvas_->Map.Name + ": " +
        (cut == std::string::npos ? why : why.substr(cut + 2) + "\n" + why.substr(0, cut)) +
        "\nThe local map is shown.";
    // The tile canvas sizes and moves the picture for its own use; the local map needs it to fill
    // the window exactly.
    Pic->setGeometry(0, 0, ScaleWidth(), ScaleHeight());
    // Shared with SetMode: the fit to everything is done once, so a view the user has panned or
    // zoomed later is not thrown away.
    if (!fitted_) {
        fitted_ = true;
        local_->FitAll();
    }
    local_->Draw(false);
}

// The text passed in is added to the end of the map's name, as in "Roads + Relief" and then the
// addition; the local map is plain "Map".
void MapWindow::SetTitle(const std::string &title) {
    std::string map = "Map";
    if (WebMap()) {
        map = canvas_->Map.Name;
        if (State.MapOverlay > 0)
            map += " + " + canvas_->Overlay.Name;
    }
    SetCaption(map + title);
}

void MapWindow::SetMode(int32_t n, bool update) {
    // A negative n keeps the current map and only applies State again, as after a new overlay or
    // on the first resize.
    if (n >= 0)
        State.MapMode = n;
    // Done before the lists are indexed, since a stored mode may point past a list that has become
    // shorter. Both lists must hold at least one entry, or the upper bound would fall below the
    // lower.
    State.MapMode = std::clamp(State.MapMode, 0, int32_t(Menus.Maps.size()) - 1);
    State.MapOverlay = std::clamp(State.MapOverlay, 0, int32_t(Menus.Overlays.size()) - 1);
    StoreState();
    if (WebMap()) {
        canvas_->Map = ParseMapDefinition(Menus.Maps[size_t(State.MapMode)].Tag);
        if (State.MapOverlay > 0)
            canvas_->Overlay = ParseOverlayDefinition(Menus.Overlays[size_t(State.MapOverlay)].Tag);
        SetTitle("");
        InfoSize();
        // A relative step of 0 asks for no change of level; force is set because the map
        // definition under it has just changed.
        ZoomLevel(0, true, true, update);
        if (State.MapFollowMode && update)
            UpdatePos(0, 0, true, false);
    } else {
        // Drops what belongs to the web map: its page address and the notice about missing tiles.
        canvas_->Map.WebPage.clear();
        local_->Notice.clear();
        SetTitle("");
        // Gives the picture the window's size again after the tile canvas has used it.
        OnResize();
        InfoSize();
        if (!fitted_ && isVisible()) {
            fitted_ = true; // the launch site and the waypoints in sight at the first look
            local_->FitAll();
        }
        local_->UpdateMap(false);
    }
    Cursor->setVisible(State.MapShowInfo);
    Info->setVisible(State.MapShowInfo);
}

void MapWindow::ZoomLevel(int32_t n, bool relative, bool force, bool update) {
    // A hidden window takes the new level but does not ask for an update.
    canvas_->ZoomLevel(n, relative, force, update && isVisible());
}

void MapWindow::UpdatePos(double lat, double lon, bool follow, bool force) {
    // Following is skipped while the window is hidden; a position given outright is passed on even
    // then. Callers that follow pass 0 for both coordinates.
    if (!follow || isVisible())
        canvas_->UpdatePos(lat, lon, follow, force);
}

void MapWindow::InfoSize() {
    const QFontMetrics m(font());
    const int h = int(std::lround(m.height() + 1));
    // A sample of the longest text sets the width of the box, so the bar does not change size as
    // the numbers change. Degrees 1 shows minutes with decimals, 2 shows minutes and seconds, and
    // other values show decimal degrees.
    std::string templ = " X=000.000km  Y=000.000km ";
    if (WebMap())
        templ = Degrees == 1   ? " L00  00º00.0000'N  000º00.0000'W "
                : Degrees == 2 ? " L00  00º00'00.00\"N  000º00'00.00\"W "
                               : " L00  00.000000N  000.000000W ";
    Pos->setGeometry(0, 0, m.horizontalAdvance(QString::fromStdString(templ)), h);
    Locations->setGeometry(Pos->width(), 1, h, h);
    ShowWeb->setGeometry(Locations->x() + h, 1, h, h);
    Locations->setVisible(WebMap());
    ShowWeb->setVisible(WebMap());
    // The close glyph moves up against the text when the two web glyphs are hidden. With a 180
    // pixel box and h of 14 it stands at 208 on a web map and at 180 on the local one.
    const int quitLeft = WebMap() ? ShowWeb->x() + h : Pos->width();
    Quit->setGeometry(quitLeft, 0, h, h);
    const int at = WebMap() ? 10 : 18;
    Info->setGeometry(at, at, Quit->x() + Quit->width() + 2, h + 2);
}

void MapWindow::UpdateInfo() {
    if (!WebMap()) {
        Pos->SetText(" X=" + FormatSize(local_->LocalCentreX, "000.000", false) +
                     "  Y=" + FormatSize(local_->LocalCentreY, "000.000", false));
        return;
    }
    const int w = ScaleWidth(), h = ScaleHeight();
    // The marker is a child of the moving picture, so the picture's offset is taken off again to
    // hold it in the window's middle. With a width of 600, a 32 pixel marker and PicLeft at -200,
    // x is 284 + 200 - 1 = 483.
    Cursor->move(int((w - Cursor->width()) / 2 - canvas_->PicLeft - 1),
                 int((h - Cursor->height()) / 2 - canvas_->PicTop - 1));
    // SetInfo reads this text back, so the coordinates must stay the last two words, latitude
    // first.
    Pos->SetText(" L" + TwoDigits(MapZoom) + "  " +
                 FormatLatitude(canvas_->CentreLat, "00.000000", Degrees) + "  " +
                 FormatLongitude(canvas_->CentreLon, "000.000000", Degrees));
}

std::string MapWindow::PositionText() const {
    return Pos->Text();
}

void MapWindow::SetInfo() {
    const std::string text = Pos->Text();
    if (!WebMap()) {
        // With the labels removed, " X=1.5km  Y=2km" leaves "1.5km" and "2km", in that order.
        const auto [x, y] = LastTwoWords(RemoveAll(RemoveAll(text, "Y="), "X="));
        local_->LocalCentreY = float(ParseLength(y));
        local_->LocalCentreX = float(ParseLength(x));
        local_->UpdateMap(false);
        return;
    }
    const std::string two = text.substr(0, 2);
    // Text that begins with a letter is a place name, unless it is the level mark L and a digit:
    // "Lima" is looked up, "L05 ..." is read as coordinates. The box's own text begins with a
    // blank and so counts as coordinates too. The unsigned comparison lets names that begin with a
    // non-ASCII letter through.
    if (!text.empty() && static_cast<unsigned char>(text[0]) >= 'A' &&
        !(two >= "L0" && two <= "L9")) {
        Geocode(text);
        return;
    }
    const auto [lat, lon] = LastTwoWords(text);
    UpdatePos(ParseAngle(lat, false), ParseAngle(lon, false), false, false);
}

void MapWindow::Geocode(const std::string &place) {
    // An empty service address turns the lookup off.
    if (GeocodingService.empty())
        return;
    const std::string url = GeocodeUrl(GeocodingService, place);
    std::string answer;
    if (MapWindowHooks.Geocode) {
        answer = MapWindowHooks.Geocode(url);
    } else {
        // The request is bounded at ten seconds and 65536 bytes, and the closing tag marks the end
        // of the answer. Events are handled during the wait, so other handlers of this window can
        // run before the answer is here.
        TextRequestOptions o;
        o.TimeLimitMs = 10000;
        o.SizeLimit = 64 << 10;
        o.EndMarker = "</GeocodeResponse>";
        o.DoEvents = [] { DoEvents(); };
        answer = RequestText(url, o);
    }
    const size_t bodyAt = answer.find("\r\n\r\n");
    // Only the first line is searched, so " 200" in a later header does not count. "HTTP/1.1 200
    // OK" passes, "HTTP/1.1 404 Not Found" does not.
    const bool ok200 = answer.rfind("HTTP/", 0) == 0 &&
                       answer.substr(0, answer.find('\r')).find(" 200") != std::string::npos;
    if (!ok200 || bodyAt == std::string::npos)
        return;
    // Skips the four characters of the blank line that ends the headers.
    const std::string body = answer.substr(bodyAt + 4);
    if (body.find("<status>OK</status>") == std::string::npos)
        return;
    const std::string lngText = XmlValue(body, "lng"), latText = XmlValue(body, "lat");
    if (lngText.empty() || latText.empty())
        return; // an answer without a place leaves the map where it is
    const double lon = ParseAngle(lngText, false);
    const double lat = ParseAngle(latText, false);
    // Keeps an infinite or undefined number from becoming the centre of the map.
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return;
    UpdatePos(lat, lon, false, false);
}

void MapWindow::SelectPos() {
    SelectEditText(Pos, true, false);
}

void MapWindow::ToggleShowInfo() {
    State.MapShowInfo = !State.MapShowInfo;
    StoreState();
    // The text is brought up to date before the bar appears.
    if (State.MapShowInfo)
        UpdateInfo();
    Cursor->setVisible(State.MapShowInfo);
    Info->setVisible(State.MapShowInfo);
}

void MapWindow::ToggleFollowMode() {
    State.MapFollowMode = !State.MapFollowMode;
    StoreState();
    // The jump to the followed position is made at once only while RunState is 0.
    if (State.MapFollowMode && WebMap() && RunState == 0)
        UpdatePos(0, 0, true, false);
}

void MapWindow::ToggleDownloadTiles() {
    State.MapDownloadTiles = !State.MapDownloadTiles;
    StoreState();
    // Switching on asks for tiles straight away; switching off leaves the picture as it is.
    if (State.MapDownloadTiles && WebMap())
        canvas_->UpdateTiles(true, false);
}

void MapWindow::GetMap(int32_t levelMin, int32_t levelMax) {
    // Half the window's size, taken off and added to the centre, gives two opposite corners in
    // world pixels: an 800 by 600 window reaches 400 to each side and 300 up and down. XY2LL turns
    // the corners into the angles GetZone wants.
    const int64_t a = std::lround(ScaleWidth() / 2.0), b = std::lround(ScaleHeight() / 2.0);
    const TileCanvas &c = *canvas_;
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    XY2LL(lat1, lon1, c.CentreX - a, c.CentreY - b, c.WorldPixels);
    XY2LL(lat2, lon2, c.CentreX + a, c.CentreY + b, c.WorldPixels);
    // The levels are held to what the map offers: item 20 on a map that ends at 17 asks for 17.
    GetZone(lat1, lat2, lon1, lon2, std::max(levelMin, c.Map.MinZoom),
            std::min(levelMax, c.Map.MaxZoom), c.Map.TileSize, c.Map.Ext, c.Map.Name,
            c.Map.Template);
}

void MapWindow::OnResize() {
    if (FirstResize && isVisible()) {
        // Cleared before SetMode is called, because SetMode can call OnResize again and the two
        // would otherwise call each other without end.
        FirstResize = false;
        SetMode(-1, true);
        return;
    }
    if (!WebMap()) {
        Pic->setGeometry(0, 0, ScaleWidth(), ScaleHeight());
        // A web map is handled below and only while visible; the local map is updated even when
        // hidden.
        local_->UpdateMap(false);
        Cursor->move((Pic->width() - Cursor->width()) / 2 + 1,
                     (Pic->height() - Cursor->height()) / 2 + 1);
    } else if (isVisible()) {
        canvas_->UpdateTiles(false, false);
    }
}

bool MapWindow::eventFilter(QObject *watched, QEvent *e) {
    if (Pos && (watched == Pos || watched == Pos->Editor()) && e->type() == QEvent::FocusIn)
        SelectPos();
    return PanelForm::eventFilter(watched, e);
}

// --- Keys ---

void MapWindow::OnKeyDown(int &keyCode, int &shift) {
    const bool box = Pos->Editor() && Pos->Editor()->hasFocus();
    const KeyPass pass = PanelKeyDown(MapKeys(box), keyCode, shift);
    if (pass == KeyPass::Own) {
        // The keys owned here are Escape and Ctrl+F11. Escape leaves full screen, but in a normal
        // window it is passed on; Ctrl+F11 switches either way.
        if (keyCode == kKeyEscape && WindowState() != 2)
            ForwardKeyDown(keyCode, shift);
        else {
            ToggleFullScreen(*this);
            keyCode = 0;
        }
        return;
    }
    // PanelKeyDown takes the code by reference and may have cleared it, so a zero code is not
    // offered to the box.
    if (pass == KeyPass::Keep && box && keyCode != 0 && PosBoxKey(keyCode, shift))
        keyCode = 0;
}

// Returns true when the key has been used. PosBoxKey calls it as well, so panning and zooming work
// the same from the position box.
bool MapWindow::PicKey(int keyCode, int shift) {
    if (keyCode == kKeyMenu) {
        ShowMapMenu();
        return true;
    }
    if (keyCode == kKeyReturn || keyCode == kKeyTab) {
        if (shift != 0)
            return false;
        // The bar has to be visible before its box can take the focus.
        if (!State.MapShowInfo)
            ToggleShowInfo();
        SelectEditText(Pos, true, true);
        return true;
    }
    if (!WebMap())
        return local_->PosKey(keyCode, shift);
    switch (keyCode) {
    case kKeyPageUp:
    case 1:
    case kKeyPageDown:
    case 2:
        // Page Up and code 1 zoom in one level; the other two codes in this group zoom out one.
        ZoomLevel(keyCode == kKeyPageUp || keyCode == 1 ? 1 : -1, true, false, true);
        SelectPos();
        return true;
    case kKeyLeft:
        canvas_->ScrollMap(-PanStep(shift), 0);
        return true;
    case kKeyRight:
        canvas_->ScrollMap(PanStep(shift), 0);
        return true;
    case kKeyUp:
        canvas_->ScrollMap(0, -PanStep(shift));
        return true;
    case kKeyDown:
        canvas_->ScrollMap(0, PanStep(shift));
        return true;
    default:
        return false;
    }
}

bool MapWindow::PosBoxKey(int keyCode, int shift) {
    switch (keyCode) {
    case kKeyLeft:
    case kKeyRight:
        // Without Ctrl these arrows are left to the editor, which moves its caret with them.
        if (shift != CtrlMask)
            return false;
        if (WebMap())
            PicKey(keyCode, 0);
        SelectPos();
        return true;
    case kKeyUp:
    case kKeyDown:
        if (shift == CtrlMask) {
            // Passes 0 for the modifiers, so Ctrl serves only to reach the map from the box and
            // does not alter the size of the pan step.
            PicKey(keyCode, 0);
            SelectPos();
        } else if ((shift == 0 || shift == AltMask) && WebMap() && MapWindowHooks.SetLocationMenu) {
            MapWindowHooks.SetLocationMenu();
        }
        // Up and Down count as used even when neither branch applied, so they never reach the
        // editor.
        return true;
    case kKeyPageUp:
    case kKeyPageDown:
        PicKey(keyCode, shift);
        SelectPos();
        return true;
    case kKeyReturn:
        if (shift != 0)
            return false;
        // The typed text is read before SelectPos marks it.
        SetInfo();
        SelectPos();
        return true;
    default:
        return false;
    }
}

// --- Mouse ---

void MapWindow::PicMouseDown(int button, int, double x, double y) {
    // Screen coordinates are used for dragging, because the picture itself moves under the pointer
    // and x and y are relative to it.
    lastCursor_ = QCursor::pos();
    if (!WebMap() && button == LeftButton)
        local_->MouseDown(x, y);
}

void MapWindow::PicMouseMove(int button, int shift, double x, double y) {
    // Kept up to date on every move, since CentreOnMouse is given no position of its own.
    canvas_->MouseX = int32_t(x);
    canvas_->MouseY = int32_t(y);
    const QPoint now = QCursor::pos();
    const QPoint d = now - lastCursor_;
    if (WebMap()) {
        // The view moves against the pointer so that the map follows the hand: a drag 10 pixels to
        // the right scrolls by -10.
        if (button & LeftButton)
            canvas_->ScrollMap(-d.x(), -d.y());
    } else if (button & LeftButton) {
        local_->LeftDrag(d.x(), d.y(), shift);
    } else if (button & MiddleButton) {
        local_->MiddleDrag(d.y());
    }
    lastCursor_ = now;
}

void MapWindow::PicMouseUp(int button, int shift, double, double) {
    // A left click centres the web map only with a modifier held; the middle button needs none.
    if ((button == LeftButton && (shift & 7)) || button == MiddleButton) {
        if (WebMap())
            canvas_->CentreOnMouse();
    } else if (button == RightButton) {
        ShowMapMenu();
    }
}

void MapWindow::PicDblClick() {
    if (!WebMap()) {
        local_->DoubleClick();
        return;
    }
    // Centring comes first, so the spot clicked is in the middle when the next level is drawn. At
    // the map's highest level the click only centres.
    canvas_->CentreOnMouse();
    if (MapZoom < canvas_->Map.MaxZoom)
        ZoomLevel(1, true, false, true);
}

// --- Info bar glyphs ---

void MapWindow::GlyphDown(Label &label) {
    if (MainServices.TipVisible && MainServices.TipVisible())
        CallService(MainServices.TipUpdate, std::string());
    // These colours stay until GlyphUp restores them.
    label.SetBackColor(kHighlight);
    label.SetForeColor(kHighlightText);
}

void MapWindow::GlyphUp(Label &label) {
    auto restore = [&label] {
        label.SetForeColor(SchemeForeColor);
        label.SetBackColor(ColorPanelsBackground);
    };
    if (&label == Quit) {
        // Restored before the bar is hidden, so the glyph is not still highlighted when the bar is
        // shown again. The return also skips giving the focus to a box that has just been hidden.
        restore();
        ToggleShowInfo();
        return;
    }
    SelectEditText(Pos, true, true);
    if (&label == Locations) {
        if (MapWindowHooks.SetLocationMenu)
            MapWindowHooks.SetLocationMenu();
    } else {
        CallService(MainServices.BrowserExplore, canvas_->Map.WebPage, false);
    }
    // Comes last, so the glyph stays highlighted until the call above has returned.
    restore();
}

} // namespace tarvo
