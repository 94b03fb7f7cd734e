// The Web browser window against the loopback server: where the first opening puts the window,
// the address bar's "http://" rule, one navigation per new address, the caption following the
// page title, the bar and full-screen keys, the hover mark, refused downloads, the window
// without a web engine, and the engine's module loaded at the first view.
#include "tools/windows/browser_window.h"

#include "platform/browser/web_view.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/shapes.h"
#include "startup/small_lists.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "tests/ui/ui_test_support.h"
#include "tests/world/loopback_http.h"
#include "tools/windows/window_pixels.h"
#include "ui/main/placement.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Title and body text are the same word, so a test can tell from the caption which page has
// loaded. Content-Length is taken from the finished body, so the two cannot drift apart when the
// markup changes.
testing::Reply Page(const std::string &title) {
    const std::string body = "<html><head><title>" + title + "</title></head><body>" + title +
                             "</body></html>";
    return {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                std::to_string(body.size()),
            body};
}

// A bare host and path gets the prefix. A text with its own scheme comes back unchanged, and so
// does a drive path such as "C:\Pages\a.html", whose colon is followed by a backslash.
TEST(BrowserAddress, HttpGoesInFrontOfATextWithoutAScheme) {
    EXPECT_EQ(AddressToOpen("example.test/page"), "http://example.test/page");
    EXPECT_EQ(AddressToOpen("file:/tmp/page.html"), "file:/tmp/page.html");
    EXPECT_EQ(AddressToOpen("C:\\Pages\\a.html"), "C:\\Pages\\a.html");
    EXPECT_EQ(AddressToOpen("https://example.test"), "https://example.test");
}

TEST(BrowserAddress, OnlyWebAndFileAddressesOpen) {
    EXPECT_TRUE(IsOpenableAddress("http://a.test/"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(IsOpenableAddress("HTTPS://a.test/"));
    EXPECT_TRUE(IsOpenableAddress("file:///tmp/x.html"));
    EXPECT_FALSE(IsOpenableAddress("javascript:alert(1)"));
    EXPECT_FALSE(IsOpenableAddress("ftp://a.test/"));
    // Collects what reaches the opener, so that a refused address shows as one that was never
    // handed on, not merely as a false result.
    std::vector<std::string> handed;
    const auto saved = DesktopUrlOpener;
    DesktopUrlOpener = [&](const std::string &url) {
        handed.push_back(url);
        return true;
    };
    // The desktop is stricter than the window: a file: address passes IsOpenableAddress above but
    // must not be handed on here.
    EXPECT_FALSE(OpenInDesktopBrowser("file:///etc/passwd"));
    EXPECT_FALSE(OpenInDesktopBrowser("mailto:someone@example.test"));
    EXPECT_TRUE(OpenInDesktopBrowser("https://example.test/a"));
    // The opener is global and its replacement refers to a local vector, so the old one has to be
    // back before this test returns.
    DesktopUrlOpener = saved;
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.test/a"});
}

TEST(BrowserAddress, FramesInsideAPageOpenOnlyWhatThePageMay) {
    // The member top is the answer expected for the page itself, inside the one for a frame in it.
    // The rows that differ are the point: about:version, about:srcdoc and data: are accepted at
    // the top but not in a frame, while about:blank is accepted in both.
    struct Case {
        const char *url;
        bool top, inside;
    };
    for (const Case &c :
         {Case{"http://a.test/", true, true}, Case{"file:///tmp/help.html", true, true},
          Case{"about:blank", true, true}, Case{"about:version", true, false},
          Case{"about:srcdoc", true, false}, Case{"data:text/html,<p>x</p>", true, false},
          Case{"javascript:alert(1)", false, false}, Case{"chrome://settings", false, false}}) {
        EXPECT_EQ(AcceptsNavigation(c.url, true), c.top) << c.url;
        EXPECT_EQ(AcceptsNavigation(c.url, false), c.inside) << c.url;
    }
}

// Gives each test a main window, a registered search window and a browser window not yet opened,
// with one served home page as the only link. Links, the opener, the engine switch and the window
// model are global, so what a test changes in them is put back in TearDown.
class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        ResetWindowModel();
        Check("Options.SnapPanels").SetChecked(false); // the panels stay where the window puts them
        server_.Serve("/home", Page("Home"));
        server_.Serve("/info", Page("Info"));
        server_.Serve("/typed", Page("Typed"));
        savedLinks_ = Links;
        // With an empty address the window goes to this link; the tests that call Explore("")
        // expect exactly its address.
        Links = {{"Home page", server_.Url("/home")}};
        // A global that ActivateBar flips, so each test sets out with the bar on.
        BrowserBar = true;
        savedOpener_ = DesktopUrlOpener;
        // Nothing reaches a real browser: the addresses are only noted, and true tells the caller
        // that the opening worked.
        DesktopUrlOpener = [this](const std::string &url) {
            desktop_.push_back(url);
            return true;
        };
        // The main window comes first because both other windows are built on it.
        main_ = std::make_unique<Form>(nullptr);
        SetMainForm(main_.get());
        main_->Move(0, 0, 600 * 15, 400 * 15);
        main_->show();
        search_ = std::make_unique<PanelForm>(main_.get());
        search_->Move(0, 0, 150 * 15, 300 * 15);
        // The browser window is not given the search window directly; the registered name is what
        // connects the two when the first opening places them side by side.
        RegisterWindow("Search", search_.get());
        browser_ = std::make_unique<BrowserWindow>(main_.get());
    }
    void TearDown() override {
        // Windows go in the reverse order of their making, and the registered and main form
        // pointers are cleared before the objects behind them are freed, so neither is left
        // pointing at a destroyed window.
        browser_.reset();
        RegisterWindow("Search", nullptr);
        search_.reset();
        SetMainForm(nullptr);
        main_.reset();
        Links = savedLinks_;
        // Some tests switch the engine off, and the switch would otherwise stay off for the tests
        // that follow.
        SetWebEngineAllowed(true);
        DesktopUrlOpener = savedOpener_;
        ResetWindowModel();
    }
    BrowserWindow &B() { return *browser_; }
    // Waits for the exact caption and returns false when the time runs out. The caption changes
    // only after the page has arrived and been parsed, so it also serves as the sign that a load
    // is through.
    bool Titled(const std::string &title) {
        return test::WaitFor([&] { return B().windowTitle().toStdString() ==
                                          "Web browser - " + title; },
                             20000);
    }
    // Time for the engine to ask for what it would ask (a page loaded again): what does not
    // happen sends no event to wait for.
    void Settle() { test::WaitFor([] { return false; }, 700); }
    void NeedEngine() {
        if (!WebEngineBuiltIn())
            GTEST_SKIP() << "built without the web engine";
    }

    testing::LoopbackHttp server_;
    std::vector<LinkEntry> savedLinks_;
    std::function<bool(const std::string &)> savedOpener_;
    // Addresses handed to the desktop's browser, in order.
    std::vector<std::string> desktop_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<PanelForm> search_;
    std::unique_ptr<BrowserWindow> browser_;
};

TEST_F(BrowserWindowTest, TheFirstActivateOpensTheHomePageAtTheMonitorsBottomRight) {
    NeedEngine();
    // Measured before the opening, which moves the search window and changes its height but must
    // keep this width.
    const int searchWidth = OuterPixels(*search_).width();
    B().Activate({});
    ASSERT_TRUE(B().isVisible());
    ASSERT_NE(B().Web, nullptr);
    const QRect monitor = ScreenOf(main_.get()).monitor;
    const QRect outer = OuterPixels(B());
    EXPECT_EQ(outer.size(), QSize(1100, 650));
    // QRect::right() is the last pixel inside, hence the + 1 on both sides. On a monitor 1920 wide
    // starting at 0 the window must end at 1910, which puts its left edge at 810 and leaves 10
    // pixels free.
    EXPECT_EQ(outer.right() + 1, monitor.right() + 1 - 10);
    EXPECT_EQ(outer.bottom() + 1, monitor.bottom() + 1 - 10);
    // The search window stands to its left with the browser's top and height.
    const QRect s = OuterPixels(*search_);
    EXPECT_EQ(s.right() + 1, outer.left());
    EXPECT_EQ(s.top(), outer.top());
    EXPECT_EQ(s.height(), outer.height());
    EXPECT_EQ(s.width(), searchWidth);
    // The search window was never shown; placing it must not bring it up.
    EXPECT_TRUE(search_->isHidden());
    ASSERT_TRUE(Titled("Home"));
    EXPECT_EQ(B().URL->Text(), server_.Url("/home"));
}

TEST_F(BrowserWindowTest, AnInformationPageOpensTheWindowSmaller) {
    NeedEngine();
    // The second argument asks for the information size; with false the first opening is 1100 by
    // 650.
    B().Explore(server_.Url("/info"), true);
    EXPECT_EQ(OuterPixels(B()).size(), QSize(800, 560));
    ASSERT_TRUE(Titled("Info"));
}

TEST_F(BrowserWindowTest, TypedAddressesAndTheSameAddressTwice) {
    NeedEngine();
    B().Activate({});
    ASSERT_TRUE(Titled("Home"));
    // Requests still under way for the first page would otherwise be counted against the second
    // Explore.
    Settle();
    const int before = server_.Requests();
    B().Explore(server_.Url("/home"), false);
    Settle();
    EXPECT_EQ(server_.Requests(), before) << "the address shown is not loaded again";

    B().URL->SetText("127.0.0.1:" + std::to_string(server_.Port()) + "/typed");
    test::Key(*B().URL->Editor(), Qt::Key_Return);
    ASSERT_TRUE(Titled("Typed"));
    EXPECT_EQ(B().URL->Text(), server_.Url("/typed"));

    // A local page written by the test, typed with ":/" and opened as typed.
    QTemporaryDir folder;
    const std::string file = folder.path().toStdString() + "/page.html";
    FILE *f = std::fopen(file.c_str(), "w");
    std::fputs("<html><head><title>Local</title></head></html>", f);
    std::fclose(f);
    // The path begins with a slash, so the typed text has the form "file:/tmp/x/page.html" with a
    // single slash.
    B().URL->SetText("file:" + file);
    test::Key(*B().URL->Editor(), Qt::Key_Return);
    EXPECT_TRUE(Titled("Local"));
    fs::remove(file);
}

TEST_F(BrowserWindowTest, AFrameAskingForADataAddressStaysEmpty) {
    NeedEngine();
    // Refused, the frame keeps its first empty page, which the page may read; a data: page
    // would be closed to it.
    const std::string body =
        "<html><head><title>Wait</title></head><body>"
        "<iframe id='f' src='data:text/html,<p>inside</p>'></iframe><script>"
        "setTimeout(function() { var d = document.getElementById('f').contentDocument;"
        " document.title = d && d.URL == 'about:blank' ? 'Refused' : 'Loaded'; }, 1500);"
        "</script></body></html>";
    server_.Serve("/frames", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  std::to_string(body.size()),
                              body});
    B().Explore(server_.Url("/frames"), false);
    // Either title ends the wait, so a frame that did load fails at once in the comparison below
    // instead of running into the time limit. The script looks only after 1500 ms, to give the
    // frame time to load if it is going to.
    EXPECT_TRUE(test::WaitFor(
        [&] {
            const std::string t = B().windowTitle().toStdString();
            return t == "Web browser - Refused" || t == "Web browser - Loaded";
        },
        20000));
    EXPECT_EQ(B().windowTitle().toStdString(), "Web browser - Refused");
}

TEST_F(BrowserWindowTest, ThePageNeverDownloads) {
    NeedEngine();
    // The port in the name sets the file apart from others that may already lie in the download
    // folder.
    const std::string name = "tarvo-refused-" + std::to_string(server_.Port()) + ".bin";
    // An attachment of a binary type is what makes an engine save a page's answer instead of
    // showing it.
    server_.Serve("/file", {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; filename=\"" + name +
                                "\"\r\nContent-Length: 4",
                            "data"});
    B().Activate({});
    ASSERT_TRUE(Titled("Home"));
    B().Explore(server_.Url("/file"), false);
    // Refused before it began: nothing is ever written.
    EXPECT_TRUE(test::WaitFor([&] { return B().Web->RefusedDownloads() > 0; }));
    const fs::path downloads = QDir::homePath().toStdString() + "/Downloads";
    EXPECT_FALSE(fs::exists(downloads / name));
}

TEST_F(BrowserWindowTest, TheBarToggleAndFullScreenKeys) {
    SetWebEngineAllowed(false); // the bar alone is enough here
    B().Activate({});
    ASSERT_TRUE(B().isVisible());
    EXPECT_EQ(B().Web, nullptr);
    EXPECT_TRUE(B().Address->isVisible());
    EXPECT_GE(B().Address->height(), 24);

    // The argument -2 flips the bar and the global with it, so two calls lead back to the start.
    B().ActivateBar(-2);
    EXPECT_FALSE(BrowserBar);
    EXPECT_FALSE(B().Address->isVisible());
    B().ActivateBar(-2);
    EXPECT_TRUE(BrowserBar);
    EXPECT_TRUE(B().Address->isVisible());
    // Unlike -2, this asks for a shown bar: with the bar already there nothing changes.
    B().ActivateBar(1);
    EXPECT_TRUE(BrowserBar);
    EXPECT_TRUE(B().Address->isVisible());

    // Qt takes the new state at once and may read the window manager's older one back before
    // the manager's answer comes: with a manager (an earlier case of the program may have started
    // it) the window has its state once the manager has sized it so.
    const bool managed = test::WindowManager() != nullptr;
    const QRect work = B().screen()->availableGeometry();
    // The frame is compared with the screen's available area, which leaves out panels and docks.
    const auto covers = [&] { return B().frameGeometry().contains(work); };
    test::Key(*B().URL->Editor(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(test::WaitFor(
        [&] { return B().WindowState() == StateMaximized && (!managed || covers()); }));
    // The state is read a second time after things have settled, because a late answer from the
    // manager could still turn it back.
    test::WaitSettled(B());
    EXPECT_EQ(B().WindowState(), StateMaximized);
    // Escape works in two steps: it first leaves the full size with the window still shown, and
    // only from the normal state does it hide the window.
    test::Key(*B().URL->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor(
        [&] { return B().WindowState() == StateNormal && (!managed || !covers()); }));
    test::WaitSettled(B());
    EXPECT_EQ(B().WindowState(), StateNormal);
    EXPECT_TRUE(B().isVisible());
    test::Key(*B().URL->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(B().isVisible());
}

TEST_F(BrowserWindowTest, LeavingTheIconsRemovesTheHoverMarkAtTheNextTick) {
    SetWebEngineAllowed(false);
    B().Activate({});
    // The pointer is placed by screen position, which is dependable only once the window is really
    // on the screen.
    test::WaitExposed(B());
    Image *back = B().Icons[0];
    QCursor::setPos(back->mapToGlobal(QPoint(8, 8)));
    B().HoverMark(0, 0);
    EXPECT_TRUE(B().Cursor->isVisible());
    // The mark starts 2 pixels above and to the left of the icon: for an icon at (10, 6) it stands
    // at (8, 4).
    EXPECT_EQ(B().Cursor->pos(), back->pos() - QPoint(2, 2));
    EXPECT_TRUE(B().Tm.Enabled());
    // Only the pointer moves and no further HoverMark call is made, so it is the running timer
    // that has to notice. It must stop itself once the mark is gone.
    QCursor::setPos(B().URL->mapToGlobal(QPoint(30, 5)));
    EXPECT_TRUE(test::WaitFor([&] { return !B().Cursor->isVisible(); }, 1000));
    EXPECT_FALSE(B().Tm.Enabled());
}

TEST_F(BrowserWindowTest, WithoutTheEngineTheWindowShowsItsBarOnly) {
    SetWebEngineAllowed(false);
    B().Explore("", false);
    ASSERT_TRUE(B().isVisible());
    EXPECT_EQ(B().Web, nullptr);
    EXPECT_EQ(OuterPixels(B()).size(), QSize(1100, 650));
    EXPECT_TRUE(B().Address->isVisible());
    // Without a view there is no page to name, so CurrentPage reports false.
    std::string name, url;
    EXPECT_FALSE(B().CurrentPage(name, url));
    // The whole list is compared: the home page goes to the desktop once, and nothing else does.
    EXPECT_EQ(desktop_, std::vector<std::string>{server_.Url("/home")});
}

TEST_F(BrowserWindowTest, ALocalPageOpens) {
    NeedEngine();
    QTemporaryDir dir;
    const std::string page = dir.filePath("local.html").toStdString();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the window reads it.
    std::ofstream(page) << "<html><head><title>Local</title></head><body>here</body></html>";
    B().Explore("file://" + page, false);
    ASSERT_TRUE(Titled("Local"));
    EXPECT_EQ(B().URL->Text(), "file://" + page);
}

// Without a module that loads, the window is what it is without an engine; it may come back
// once a module is there.
TEST_F(BrowserWindowTest, WithoutALoadableModuleTheDesktopBrowserShowsThePage) {
    QTemporaryDir dir;
    const std::string garbage = dir.filePath("libTarvoWeb.so").toStdString();
    std::ofstream(garbage) << "not a library";
    // Puts the module path back on every way out, including a failed ASSERT, which returns from
    // the test early.
    struct Restore {
        std::string saved = WebEngineModule;
        ~Restore() { WebEngineModule = saved; }
    } restore;
    WebEngineModule = dir.filePath("missing.so").toStdString();
    B().Explore("", false);
    ASSERT_TRUE(B().isVisible());
    EXPECT_EQ(B().Web, nullptr);
    EXPECT_TRUE(B().Address->isVisible());
    EXPECT_EQ(desktop_, std::vector<std::string>{server_.Url("/home")});
    // The second kind of failure: the file is there but cannot be loaded. The changed path must
    // count although a missing module was tried before.
    WebEngineModule = garbage;
    EXPECT_EQ(WebView::Create(main_.get()), nullptr);
    EXPECT_FALSE(WebEngineBuiltIn());
}

// The program starts without the engine's libraries: they come with the first web view. So do
// those of the media player, the PDF viewer, the stored passwords and sound capture.
TEST(WebEngineModule, TheProgramDoesNotLinkTheEngine) {
    const std::string program = std::string(TARVO_PROGRAM_DIR) + "/Tarvo";
    ASSERT_TRUE(fs::exists(program));
    // ldd lists indirect dependencies as well, so a library drawn in through another one is found
    // too. The quotes keep a path with spaces in one piece.
    FILE *ldd = popen(("ldd '" + program + "'").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string libraries;
    char line[512];
    while (fgets(line, sizeof line, ldd))
        libraries += line;
    // The output is read to its end first; a status other than 0 means the list cannot be relied
    // on.
    ASSERT_EQ(pclose(ldd), 0);
    // A library that must be there: without this check an empty list would pass all the searches
    // below.
    EXPECT_NE(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
    // These are parts of names, so "WebEngine" matches every library with that word in its name.
    for (const char *late : {"WebEngine", "libQt6Multimedia", "libQt6Pdf", "libsodium",
                             "libsecret-1", "libasound", "libpulse"})
        EXPECT_EQ(libraries.find(late), std::string::npos) << late << " in\n" << libraries;
}

} // namespace
} // namespace tarvo
