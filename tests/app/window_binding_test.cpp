// The windows' popup menus, the main view's hover icons, the window sets' raise, the snapped
// toolbar and the Map window's web requests, through the program's own binding.
#include "bound_program.h"
#include "links/http_get.h"
#include "links/windows/link_window.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/gl_surface.h"
#include "render/images.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "scripted_dialogs.h"
#include "startup/map_settings.h"
#include "startup/startup.h"
#include "tests/platform/download/loopback_tls.h"
#include "tests/tools/map_tiles_support.h"
#include "tests/world/loopback_http.h"
#include "tools/bulk_download.h"
#include "tools/map_definitions.h"
#include "tools/windows/map_window.h"
#include "ui/controls/tip.h"
#include "ui/main/camera_mouse.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"
#include "ui/mission/preset_window.h"
#include "ui/mission/setup_window.h"
#include "ui/propulsion/burn_editor.h"
#include "ui/propulsion/editor_window.h"
#include "ui/stages/stages_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <optional>

namespace tarvo {
namespace {

using testing::LoopbackHttp;

// Runs call, which opens a menu and waits for the choice; notes where menu opened and closes
// it. Nothing when no menu opened.
std::optional<QPoint> OpenedAt(Menu &menu, const std::function<void()> &call) {
    std::optional<QPoint> at;
    QTimer closer;
    // The call blocks in the menu's own event loop, so only a timer running inside that loop can
    // look at the popup and close it. Another popup is closed as well, or the call would never
    // return, but its place is not noted and the result stays empty.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (popup == menu.QtMenu())
            at = popup->pos();
        if (popup)
            popup->close();
    });
    // Started before the call, which comes back only once the menu is closed. The timer repeats,
    // so a menu that takes longer than 20 ms to appear is caught by a later tick, and it ends with
    // this function.
    closer.start(20);
    call();
    return at;
}

// Loads a window through its start-up row for the test's life, unless it is loaded already.
class LoadedWindow {
public:
    // The name must have a start-up row, since the row is used without a check when the window is
    // not loaded yet.
    explicit LoadedWindow(const char *name) : row_(FindStartupWindow(name)) {
        if (!FindWindow(name)) {
            row_->Load();
            loaded_ = true;
        }
    }
    // A window that was loaded beforehand is left alone, so tests sharing the program find it as
    // it was.
    ~LoadedWindow() {
        if (loaded_)
            row_->Unload();
    }
    // A copy would unload the same window a second time.
    LoadedWindow(const LoadedWindow &) = delete;
    LoadedWindow &operator=(const LoadedWindow &) = delete;

private:
    StartupWindow *row_;
    bool loaded_ = false;
};

TEST(WindowBinding, EachWindowsMenuOpensAtItsControlsAnchorOrAtThePointer) {
    test::BoundProgram();
    QWidget host;
    host.setGeometry(200, 150, 300, 200);
    auto *control = new QWidget(&host);
    // The control spans x 20 to 60 and y 30 to 42 in the host; the expected points of the cases
    // are counted from these edges.
    control->setGeometry(20, 30, 40, 12);
    host.show();
    test::WaitExposed(host);
    // Restored by a destructor because a failing ASSERT leaves the test early.
    struct PointerBack {
        QPoint at = QCursor::pos();
        ~PointerBack() { QCursor::setPos(at); }
    } pointerBack;
    // Inside the host but away from the control's corners, so a menu opened at the wrong one of
    // the two places cannot pass.
    const QPoint pointer(420, 330);
    QCursor::setPos(pointer);
    test::WaitFor([&] { return QCursor::pos() == pointer; });

    using Entry = std::function<void(Menu &, QWidget *, int32_t, int32_t)>;
    struct Case {
        const char *window;
        Entry &entry;
        bool atControl;
        // Offsets from the control's top left corner, where -1 stands for its full width or
        // height. With -1, -1 the menu opens at 20 + 40, 30 + 12 = 60, 42; with 0, 18 it opens at
        // 20, 48. Without a control both are passed as 0.
        int32_t right, below;
        QPoint expected; // in host coordinates; at the pointer when !atControl
    } cases[] = {
        {"Stages", StagesWindowHooks.Popup, true, -1, -1, {60, 42}},
        {"Setup", SetupWindowHooks.Popup, true, -1, -1, {60, 42}},
        {"Setup list", SetupWindowHooks.Popup, false, 0, 0, {}},
        {"Preset", PresetWindowHooks.Popup, true, -1, 0, {60, 30}},
        {"Editor", EditorWindowHooks.Popup, true, 0, 18, {20, 48}},
        {"Editor key", EditorWindowHooks.Popup, false, 0, 0, {}},
        {"Burn", BurnEditorHooks.Popup, true, 0, -1, {20, 42}},
        {"Link", LinkWindowHooks.Popup, true, -1, -1, {60, 42}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        Menu menu;
        menu.AddItem("Item");
        // An unbound hook is skipped rather than called, as an empty std::function would throw;
        // the case then fails as a menu that did not open.
        const std::optional<QPoint> at = OpenedAt(menu, [&] {
            if (c.entry)
                c.entry(menu, c.atControl ? control : nullptr, c.right, c.below);
        });
        ASSERT_TRUE(at) << "no menu opened";
        EXPECT_EQ(*at, c.atControl ? host.mapToGlobal(c.expected) : pointer);
    }
    Menu map;
    map.AddItem("Item");
    const std::optional<QPoint> at = OpenedAt(map, [&] {
        if (MapWindowHooks.Popup)
            MapWindowHooks.Popup(map);
    });
    // Compares the optional itself, so a menu that never opened fails here without being
    // dereferenced.
    EXPECT_EQ(at, pointer) << "the Map window's menu";
}

// Checked against the state found at the start, not against a fixed one: the first call must flip
// it and the second must bring it back, which also leaves the window as it was.
TEST(WindowBinding, ThePropellantEditorsBurnButtonTogglesTheBurnEditor) {
    test::BoundProgram();
    const LoadedWindow loaded("Burn");
    BurnEditor *burn = Burn();
    ASSERT_TRUE(burn);
    const bool wasShown = burn->isVisible();
    ASSERT_TRUE(EditorWindowHooks.ShowBurn);
    EditorWindowHooks.ShowBurn();
    EXPECT_NE(burn->isVisible(), wasShown);
    EditorWindowHooks.ShowBurn();
    EXPECT_EQ(burn->isVisible(), wasShown);
}

TEST(WindowBinding, HoveringTheInformationBoxIconsGivesTheirTips) {
    MainWindow &main = test::BoundProgram();
    const ObjectRef savedSelected = Selected;
    const GLImage savedInfo = InfoImage, savedList = ListImage;
    const float savedX = MouseX, savedY = MouseY;
    const bool tipWasLoaded = TipLoaded();
    // Where the overlay pass put the two icons of the box.
    Selected = {ObjectPlanet, 3};
    InfoImage.XOffset = 300;
    InfoImage.YOffset = 20;
    ListImage.XOffset = 279;
    ListImage.YOffset = 20;
    // The information icon now covers x 300 to 316 and the list icon x 279 to 295, both y 20 to
    // 36. The third point below, 320.4, 15.4, is 4.4 pixels right of and 4.6 above the information
    // icon, just within the margin.
    InfoImage.Width = InfoImage.Height = ListImage.Width = ListImage.Height = 16;

    const struct {
        QPointF at;
        const char *tip;
    } cases[] = {
        {{308, 28}, "Show web information"},
        {{287, 28}, "Show search panel"},
        {{320.4, 15.4}, "Show web information"}, // 5 pixels round the icon count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        // No case starts from the pointer position that the one before it left behind.
        MouseX = MouseY = 0;
        QMouseEvent move(QEvent::MouseMove, c.at, main.View->mapToGlobal(c.at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Delivered synchronously, so the tip can be read as soon as this returns.
        QApplication::sendEvent(main.View, &move);
        EXPECT_EQ(TipLoaded() ? Tip().TipText() : "", c.tip);
    }

    // Emptied first, as a tip window that was loaded before the test stays loaded.
    TipUpdate("");
    if (!tipWasLoaded)
        UnloadTip();
    Selected = savedSelected;
    InfoImage = savedInfo;
    ListImage = savedList;
    MouseX = savedX;
    MouseY = savedY;
}

TEST(WindowBinding, SwitchingToAWindowRaisesAndFocusesIt) {
    test::BoundProgram();
    Form below, above;
    for (Form *f : {&below, &above}) {
        f->setGeometry(600, 400, 200, 150);
        f->show();
        test::WaitExposed(*f);
    }
    // The centre of both forms, which lie exactly over each other, so whichever is on top is found
    // here.
    const QPoint middle(700, 475);
    // The form shown last has to cover the other first; otherwise finding the lower one on top
    // would prove nothing.
    test::WaitFor([&] { return QApplication::topLevelAt(middle) == &above; });
    ASSERT_TRUE(WindowSetHooks.BringForward);
    WindowSetHooks.BringForward(below);
    // Stacking and activation are carried out by the window system some time after the request, so
    // each is waited for.
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::topLevelAt(middle) == &below; }))
        << "not raised";
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &below; }))
        << "not focused";
}

TEST(WindowBinding, TheSnappedToolbarsEdgesAreCountedFromTheMainView) {
    MainWindow &main = test::BoundProgram();
    const LoadedWindow loaded("ToolBar");
    PanelForm *bar = FindWindow("ToolBar");
    ASSERT_TRUE(bar);
    const bool wasShown = bar->isVisible();
    const int savedLeft = bar->Left(), savedTop = bar->Top();
    ASSERT_TRUE(RenderHooks.SnappedToolbar);
    // Values that no correct answer below gives, so edges left unwritten are noticed.
    int32_t right = -7, bottom = -7;
    if (!wasShown) {
        EXPECT_FALSE(RenderHooks.SnappedToolbar(right, bottom)) << "a hidden toolbar";
    }

    bar->Show();
    test::WaitExposed(*bar);
    // 300 pixels right of the view's left edge and 40 below its top.
    const QPoint view = main.View->mapToGlobal(QPoint(0, 0));
    // Forms measure in units of 15 to the pixel, while the view's origin is in screen pixels. With
    // the view at 100, 50 the bar goes to 400 * 15 = 6000 and 90 * 15 = 1350.
    bar->Move((view.x() + 300) * 15, (view.y() + 40) * 15);
    EXPECT_TRUE(RenderHooks.SnappedToolbar(right, bottom));
    // The edges come back in pixels of the view: a bar 3000 units wide ends at 300 + 200 = 500.
    EXPECT_EQ(right, 300 + bar->Width() / 15);
    EXPECT_EQ(bottom, 40 + bar->Height() / 15);

    bar->Move(savedLeft, savedTop);
    if (!wasShown)
        bar->Hide();
}

TEST(WindowBinding, ThePlaceSearchGoesThroughTheVerifiedWebRequest) {
    test::BoundProgram();
    ASSERT_TRUE(MapWindowHooks.Geocode);
    const std::string body = "<GeocodeResponse><status>OK</status></GeocodeResponse>";
    LoopbackHttp plain;
    plain.Serve("/maps/api/geocode/xml?address=New+York&sensor=true", LoopbackHttp::Ok(body));
    const std::string answer = MapWindowHooks.Geocode(
        GeocodeUrl("http://127.0.0.1:" + std::to_string(plain.Port()), "New York"));
    // The hook hands back the whole response, status line and headers included; rfind from
    // position 0 tests only the beginning of the text.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find(body), std::string::npos);

    // Over https the server's certificate must be trusted: the test CA only when it is the
    // trust store.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarvo-geocode-" + std::to_string(::getpid()));
    {
        const testing::TestCertificates certificates(root / "certs");
        testing::LoopbackHttps server(root / "www", certificates.Cert("good"),
                                      certificates.Key("good"));
        server.Serve("/xml", LoopbackHttp::Ok(body));
        const std::string savedCa = HttpGetCaFile;
        // A refused certificate shows as an empty answer, not as an error page or an exception.
        EXPECT_EQ(MapWindowHooks.Geocode(server.Url("/xml")), "") << "an untrusted server";
        HttpGetCaFile = certificates.Ca().string();
        EXPECT_NE(MapWindowHooks.Geocode(server.Url("/xml")).find(body), std::string::npos);
        HttpGetCaFile = savedCa;
    }
    std::filesystem::remove_all(root);
}

TEST(WindowBinding, ABulkMapDownloadAsksBeforeManyTilesThenFetchesThem) {
    MainWindow &main = test::BoundProgram();
    // Long operations show their progress on the note, which only comes over a shown main window.
    const LoadedWindow note("Note");
    const bool mainWasShown = main.isVisible();
    main.show();
    const testing::ScratchTerrain terrain;
    LoopbackHttp server;
    for (const char *tile : {"/0/0/0", "/1/0/0", "/1/0/1", "/1/1/0", "/1/1/1"})
        server.Serve(tile, LoopbackHttp::Ok("tile"));
    const int32_t savedLimit = MapBulkTileLimit;
    // Zoom 0 has one tile and zoom 1 has four, so the zone's 5 tiles are just over this limit and
    // the question must come.
    MapBulkTileLimit = 4;
    test::ScriptedDialogs dialogs;
    SetDialogProvider(&dialogs);
    constexpr double kDeg = 3.14159265358979323846 / 180;
    // Both runs ask for the same zone, so only the dialog's answer differs. At zoom 1 the zone
    // reaches into all four tiles, being cut by both the equator and the zero meridian.
    const auto getWorld = [&] {
        GetZone(80 * kDeg, -80 * kDeg, -170 * kDeg, 170 * kDeg, 0, 1, 256, "png", "Bulk",
                server.Url("/{z}/{x}/{y}"));
    };

    dialogs.answer = ResultCancel;
    getWorld();
    EXPECT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_NE(dialogs.prompts.back().find("5 tiles"), std::string::npos) << dialogs.prompts.back();
    EXPECT_EQ(server.Requests(), 0) << "cancelled";

    dialogs.answer = ResultOk;
    getWorld();
    // The cancelled run requested nothing, so these 5 requests all belong to the confirmed one,
    // one for each tile.
    EXPECT_EQ(server.Requests(), 5);
    // Samples both zoom levels in the cache, in the order z, x, y. The first element is spelled
    // out as std::array because the list takes its type from it.
    for (auto [z, x, y] : {std::array{0, 0, 0}, {1, 0, 1}, {1, 1, 1}})
        EXPECT_EQ(testing::FileText(TileCachePath(TerrainFolder, "Bulk", z, x, y, "png")), "tile")
            << z << "/" << x << "/" << y;
    EXPECT_FALSE(ZoneBusy);

    // The provider is a local object, so it must be withdrawn before the test returns.
    SetDialogProvider(nullptr);
    MapBulkTileLimit = savedLimit;
    if (!mainWasShown)
        main.hide();
}

} // namespace
} // namespace tarvo
