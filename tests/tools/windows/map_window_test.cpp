/*
 * Runs the map window on a scratch Maps.ini, with a loopback server in place of the geocoding
 * service and the tile host. The map list has to be written before the window is built, and
 * because the window keeps its choices in global settings, the fixture saves those and puts them
 * back. Text entered in the position box either moves the centre directly or goes out as a request
 * whose answer moves it, and the server's request count tells the two apart. The remaining tests
 * follow the chosen map through the settings word, the menus and the notice shown when tiles fail,
 * and check which keys are passed on to the main window.
 */
#include "tools/windows/map_window.h"

#include "platform/download/download.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "startup/map_settings.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tests/tools/map_tiles_support.h"
#include "tests/ui/ui_test_support.h"
#include "tests/world/loopback_http.h"
#include "ui/main/app_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>

#include <cmath>
#include <map>

namespace tarvo {
namespace {

using testing::LoopbackHttp;

// Radians in one degree. The canvas holds its centre in radians, so the tests divide by this to
// compare in degrees.
constexpr double kDeg = 3.14159265358979323846 / 180;

const char *const kGeocodePath = "/maps/api/geocode/xml?address=";

// The location is written whatever the status, so an answer of ZERO_RESULTS still carries usable
// coordinates and shows whether the status is heeded. std::to_string keeps six decimals, enough
// for the 1e-6 tolerance of the comparisons.
std::string GeocodeAnswer(double lat, double lon, const char *status = "OK") {
    return "<?xml version=\"1.0\"?><GeocodeResponse><status>" + std::string(status) +
           "</status><result><geometry><location><lat>" + std::to_string(lat) + "</lat><lng>" +
           std::to_string(lon) + "</lng></location></geometry></result></GeocodeResponse>";
}

class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        DebugMode = true; // no message hooks
        savedService_ = GeocodingService;
        savedState_ = MapState;
        savedWord_ = MapMode;
        savedZoom_ = MapZoom;
        // The bare server address, since GeocodeUrl adds the path itself.
        GeocodingService = server.Url("");
        // Two maps and, marked by the plus sign, one overlay. Map numbers count from 1 in file
        // order, with 0 for the local map. The tile addresses of First lead to the loopback
        // server, where no tile is ever served.
        terrain.Write("Maps.ini", "First,Earth,256,0,0,0,0,png,https://first/," +
                                      server.Url("/t/{z}/{x}/{y}") +
                                      "\r\nSecond,Earth,256,0,0,0,0,png,,x\r\n"
                                      "+Names,,256,0,0,0,0,png,,y\r\n");
        main_ = std::make_unique<Form>(nullptr);
        // Notes each key that arrives at the main window, as key code and shift state.
        main_->KeyDown = [this](int &k, int &s) { forwarded.emplace_back(k, s); };
        SetMainForm(main_.get());
        MapState = {};
        MapState.MapDownloadTiles = false;
        MapState.MapFollowMode = false;
        window = std::make_unique<MapWindow>(main_.get());
        // Counts the menu instead of opening it, so no test waits for a user to close one.
        MapWindowHooks.Popup = [this](Menu &) { ++popups; };
    }
    void TearDown() override {
        // The window goes before the main window it was built on, and before the settings it works
        // with are put back.
        window.reset();
        SetMainForm(nullptr);
        main_.reset();
        MapWindowHooks = {};
        GeocodingService = savedService_;
        MapState = savedState_;
        MapMode = savedWord_;
        MapZoom = savedZoom_;
        DebugMode = false;
    }
    // The query is given as it appears in the request, already encoded: "a%26b" for the typed
    // "a&b".
    void Serve(const std::string &query, const std::string &answer) {
        server.Serve(kGeocodePath + query + "&sensor=true", LoopbackHttp::Ok(answer));
    }
    // Enter in the position box with the text typed.
    void Enter(const std::string &text) {
        window->Pos->SetText(text);
        window->SetInfo();
    }
    void SendKey(QWidget *w, int key, Qt::KeyboardModifiers mods) { test::Key(*w, key, mods); }

    testing::ScratchTerrain terrain;
    LoopbackHttp server;
    std::unique_ptr<Form> main_;
    std::unique_ptr<MapWindow> window;
    std::vector<std::pair<int, int>> forwarded;
    int popups = 0;
    std::string savedService_;
    MapSelection savedState_;
    int32_t savedWord_ = 0, savedZoom_ = 0;
};

// All rows use one window and their order matters: a row whose lookup gives nothing expects the
// centre of the row before it. "Île-de-France" is not served and "Nowhere" has a status other than
// OK, so both stay at 10, 20.
TEST_F(MapWindowTest, TypedPlacesAreLookedUpAndPositionsAreNot) {
    Serve("Paris", GeocodeAnswer(48.8566, 2.3522));
    Serve("Lyon", GeocodeAnswer(45.76, 4.84));
    Serve("a%26b", GeocodeAnswer(10, 20));
    Serve("Nowhere", GeocodeAnswer(1, 1, "ZERO_RESULTS"));
    window->SetMode(1, false);
    struct Case {
        const char *text;
        int requests;
        double lat, lon; // degrees after it
    } cases[] = {
        {"Paris", 1, 48.8566, 2.3522},
        {"48.85N 2.35E", 0, 48.85, 2.35},
        {" L03  10.000000S  020.000000W", 0, -10, -20},
        {"Lyon", 1, 45.76, 4.84},
        {"L7", 0, NAN, NAN},
        {"a&b", 1, 10, 20},
        {"Île-de-France", 1, 10, 20}, // a letter outside ASCII is a place name too
        {"Nowhere", 1, 10, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The server counts over the whole test, so each row looks at the difference.
        const int before = server.Requests();
        Enter(c.text);
        EXPECT_EQ(server.Requests() - before, c.requests);
        if (std::isnan(c.lat))
            continue; // the position words are no numbers: no request is what counts
        EXPECT_NEAR(window->Canvas().CentreLat / kDeg, c.lat, 1e-6);
        EXPECT_NEAR(window->Canvas().CentreLon / kDeg, c.lon, 1e-6);
    }
    // Nowhere was really asked for, so the unmoved centre comes from the answer's status and not
    // from a missing request.
    EXPECT_NE(server.LastRequest().find("address=Nowhere&sensor=true"), std::string::npos);
    // Without a service a place name does nothing.
    GeocodingService.clear();
    const int before = server.Requests();
    Enter("Paris");
    EXPECT_EQ(server.Requests(), before);
}

TEST_F(MapWindowTest, PlaceNamesArePercentEncodedAsUtf8) {
    // A bare "&" would end the address parameter and "#" the whole query. The space becomes "+",
    // and "%" itself becomes "%25".
    EXPECT_EQ(GeocodeUrl("https://g", "a&b #?%"),
              "https://g/maps/api/geocode/xml?address=a%26b+%23%3F%25&sensor=true");
    // The letter ü is two bytes in UTF-8, C3 BC, and each is encoded by itself.
    EXPECT_EQ(GeocodeUrl("https://g", "Zürich"),
              "https://g/maps/api/geocode/xml?address=Z%C3%BCrich&sensor=true");
}

TEST_F(MapWindowTest, TheSettingsWordKeepsMapAndSwitchesButNotTheOverlay) {
    window->SetMode(2, false);
    MapState.MapOverlay = 1;
    // With -1 the map stays as it is and the overlay just set is taken up, as the caption below
    // shows.
    window->SetMode(-1, false);
    window->ToggleShowInfo();     // off
    window->ToggleDownloadTiles(); // on
    window->ToggleFollowMode();   // on
    EXPECT_EQ(window->windowTitle().toStdString(), "Second + Names");
    const int32_t word = MapMode;
    // The sum is 2 + 256 + 131072 + 262144 = 393474, with the map number in the low bits.
    EXPECT_EQ(word, 2 | 1 << 8 | 1 << 17 | 1 << 18);
    MapSelection back;
    UnpackMapWord(word, back);
    EXPECT_EQ(back.MapMode, 2);
    // The overlay was 1 when the word was made, yet unpacking gives 0: it is not carried over to
    // the next start.
    EXPECT_EQ(back.MapOverlay, 0);
    EXPECT_FALSE(back.MapShowInfo);
    EXPECT_TRUE(back.MapFollowMode);
    EXPECT_TRUE(back.MapDownloadTiles);
}

TEST_F(MapWindowTest, AShortenedFileFallsBackToTheLastMap) {
    window->SetMode(2, false);
    terrain.Write("Maps.ini", "Only,Earth,256,0,0,0,0,png,,z\r\n");
    // Reads the shortened file again; the selected map 2 no longer exists, and the next SetMode
    // has to settle on 1.
    window->InitMapMenu();
    window->SetMode(-1, false);
    EXPECT_EQ(MapState.MapMode, 1);
    EXPECT_EQ(window->windowTitle().toStdString(), "Only");
    // The local map and Only.
    EXPECT_EQ(window->mnMap->Count(), 2);
    EXPECT_EQ(window->mnOverlay->Count(), 1);
    EXPECT_EQ(window->mnZoom->Count(), 21);
}

TEST_F(MapWindowTest, EnterOnTheMapShowsTheInfoBar) {
    window->SetMode(0, false);
    window->ToggleShowInfo();
    EXPECT_TRUE(window->Info->isHidden());
    window->Show();
    test::WaitExposed(*window);
    // A widget gets the keyboard focus only in an active window, and both may take a while, hence
    // the wait at the end.
    window->activateWindow();
    window->Pic->setFocus();
    SendKey(window->Pic, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(MapState.MapShowInfo);
    EXPECT_FALSE(window->Info->isHidden());
    EXPECT_TRUE(test::WaitFor([&] { return window->Pos->Editor()->hasFocus(); }));
}

TEST_F(MapWindowTest, KeysReachTheMainWindowByFocus) {
    window->SetMode(1, false);
    window->Show();
    test::WaitExposed(*window);
    window->activateWindow();
    window->Pos->Editor()->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return window->Pos->Editor()->hasFocus(); }));
    window->Pos->SetText("copy me");
    // In the position box Ctrl+C belongs to the text, so the main window must not see it; Escape
    // does not belong to it and is passed on.
    SendKey(window->Pos->Editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(forwarded.empty());
    SendKey(window->Pos->Editor(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(forwarded, (std::vector<std::pair<int, int>>{{27, 0}}));
    forwarded.clear();
    window->Pic->setFocus();
    ASSERT_TRUE(test::WaitFor([&] { return window->Pic->hasFocus(); }));
    SendKey(window->Pic, Qt::Key_C, Qt::ControlModifier);
    // The same keys on the picture do go on: key code 67 with 2 for Ctrl.
    EXPECT_EQ(forwarded, (std::vector<std::pair<int, int>>{{'C', 2}}));
    forwarded.clear();
    // In this window state Escape is kept from the main window.
    window->SetWindowState(2);
    SendKey(window->Pic, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(forwarded.empty());
}

TEST_F(MapWindowTest, RightButtonOnTheMapPopsTheMenuWithChecks) {
    window->SetMode(1, false);
    window->ShowMapMenu();
    EXPECT_EQ(popups, 1);
    // The index in the menu is the map number, so entry 0 is the local map.
    EXPECT_TRUE((*window->mnMap)[1].Checked());
    EXPECT_FALSE((*window->mnMap)[0].Checked());
    EXPECT_TRUE((*window->mnZoom)[2].Checked());
    EXPECT_TRUE(window->mnShowInfo->Checked());
    EXPECT_FALSE(window->mnDownloadTiles->Checked());
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The screen's pixels under the widget's bottom band not of its most common colour.
int InkInBottomBand(QWidget &w, int height) {
    // The grab works on the whole screen, so the band's corner is needed in screen coordinates.
    const QPoint at = w.mapToGlobal(QPoint(0, w.height() - height));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), w.width(), height)
                            .toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    int ground = 0;
    for (const auto &[colour, n] : counts)
        ground = std::max(ground, n);
    // All pixels less those of the commonest colour. A band of 400 by 60 has 24000 pixels; with
    // 22500 of the ground colour the result is 1500, and an even band gives 0. Grid lines count as
    // well as letters.
    return shot.width() * shot.height() - ground;
}

TEST_F(MapWindowTest, AWebMapWithoutTilesSaysWhyAndShowsTheLocalMap) {
    Download download(DownloadOptions{"", 2, 2});
    window->Canvas().Download = &download;
    MapState.MapDownloadTiles = true;
    window->Move(0, 0, 400 * 15, 300 * 15);
    window->Show();
    test::WaitExposed(*window);
    window->SetMode(1, true); // "First": its tiles are not served
    const std::string notice = window->Local().Notice;
    // rfind with position 0 tests for a beginning; the tile numbers after it are left open.
    EXPECT_EQ(notice.rfind("No tiles of First: the server answered 404\n" + server.Url("/t/"), 0),
              0u)
        << notice;
    EXPECT_NE(notice.find("\nThe local map is shown."), std::string::npos) << notice;
    EXPECT_EQ(MapState.MapMode, 1); // the choice stays, refused rather than undone
    // The notice is drawn over the map and takes no room from it.
    EXPECT_EQ(window->Pic->geometry(), QRect(0, 0, window->ScaleWidth(), window->ScaleHeight()));
    // On the screen, the notice's band at the foot of the map holds letters over the grid.
    int withNotice = 0;
    test::WaitFor([&] { return (withNotice = InkInBottomBand(*window->Pic, 60)) > 0; });
    const std::string said = window->Local().Notice;
    window->Local().Notice.clear();
    window->Local().Draw(false);
    // The grid remains and still counts, so the test asks for a clear drop and not for zero: from
    // 1500 the count has to fall below 1200.
    EXPECT_TRUE(test::WaitFor([&] { return InkInBottomBand(*window->Pic, 60) + 300 < withNotice; }))
        << withNotice;
    window->Local().Notice = said;

    // Downloads off and nothing stored: said so.
    window->ToggleDownloadTiles();
    window->Update();
    // The reason is worked out anew: the 404 of the earlier attempt no longer appears.
    EXPECT_EQ(window->Local().Notice,
              "No tiles of First: no tiles stored and downloading tiles is off\n"
              "The local map is shown.");

    // The local map chosen: no notice.
    window->SetMode(0, true);
    EXPECT_EQ(window->Local().Notice, "");
}

} // namespace
} // namespace tarvo
