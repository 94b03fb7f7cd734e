// Screen metrics, stored placement and font texts, keeping windows on the screen, opacity,
// popup anchors, picture loading and edit selection.
#include "common/files.h"
#include "common/settings_text.h"
#include "common/value_helpers.h"
#include "fake_note_host.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "ui/main/pictures.h"
#include "ui/main/placement.h"
#include "ui/main/windows.h"
#include "ui/panels/log_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Checks how windows are placed, shown and restored, with made-up screens fed through
// ScreenLayoutSource. UpdateScreenMetrics reads that source into the global metrics, which the
// placement functions then use, so a new layout counts only after that call. Stored texts are
// parsed, checked against limits and then fitted to the screen. Twips and pixels both occur, at 15
// twips to a pixel. The cases at the end need no screen layout and cover small helpers for rows,
// edit boxes and pictures.
class Placement : public ::testing::Test {
protected:
    void SetUp() override { test::UiApp(); }
    void TearDown() override {
        // With no source the metrics come from the real screen again, so a made-up layout does not
        // reach the next case.
        ScreenLayoutSource = nullptr;
        UpdateScreenMetrics();
    }
    static void Screens(QRect desktop, QRect main, QRect virt) {
        // The rectangles are captured by value because the source is called after this function
        // has returned. The empty fourth one is the work area, which RestoredLog fills in.
        ScreenLayoutSource = [=] { return ScreenLayout{desktop, main, virt, QRect()}; };
        UpdateScreenMetrics();
    }
};

TEST_F(Placement, ScreenMetricsWithASecondMonitorAboveAndWithOne) {
    Screens({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, -1080, 1920, 2160});
    EXPECT_EQ(VirtualTop, -1080);
    // The bottom is top plus height, -1080 + 2160, while ScreenHeight stays that of the main
    // monitor.
    EXPECT_EQ(VirtualBottom, 1080);
    EXPECT_EQ(ScreenHeight, 1080);
    EXPECT_TRUE(MultiMonitor);

    Screens({0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024});
    EXPECT_EQ(VirtualLeft, 0);
    EXPECT_EQ(VirtualWidth, ScreenWidth);
    EXPECT_EQ(VirtualHeight, ScreenHeight);
    EXPECT_FALSE(MultiMonitor);

    // A failed monitor query falls back to the desktop.
    Screens({0, 0, 1600, 900}, QRect(), {0, 0, 3200, 900});
    EXPECT_EQ(MonitorLeft, 0);
    EXPECT_EQ(ScreenWidth, 1600);
    // The desktop stands in for the main monitor only; the virtual screen, 3200 against 1600 wide,
    // still tells of a second one.
    EXPECT_TRUE(MultiMonitor);

    // The real screen of the test server, at 96 dpi.
    ScreenLayoutSource = nullptr;
    UpdateScreenMetrics();
    EXPECT_EQ(DesktopWidth, 1280);
    EXPECT_EQ(DesktopHeight, 1024);
    // A twip is 1/1440 inch, so 1440 / 96 = 15.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15);
}

// The size is kept as it is, so a font read back from its text is the font written.
TEST_F(Placement, FontTextsKeepTheSize) {
    EXPECT_EQ(FontToText("Tahoma", 8.25, true, false, 255), "Tahoma,8.25,1,0,&HFF&");
    EXPECT_EQ(FontToText("Tahoma", 8.5, false, true, 0), "Tahoma,8.5,0,1,&H0&");
    EXPECT_EQ(FontToText("Tahoma", 10, false, false, 0), "Tahoma,10,0,0,&H0&");
    // A colour with the top bit set is a negative int32_t, but it has to be written as eight
    // unsigned hex digits.
    EXPECT_EQ(FontToText("Tahoma", 8.25, true, false, static_cast<int32_t>(0x80000012)),
              "Tahoma,8.25,1,0,&H80000012&");
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    f.setBold(true);
    const std::string text = FontToText(f, 255);
    EXPECT_EQ(text, "Tahoma,8.25,1,0,&HFF&");
    // Read back as the settings reader reads a font key.
    struct Font : FontControl {
        float size = 0;
        void SetFont(const std::string &, float s, bool, bool) override { size = s; }
        void SetTextColor(int32_t) override {}
    } read;
    const KeyText saved = FileText;
    // SetControlFont reads the global settings text, so the key is placed there on a line of its
    // own and the old text is put back afterwards.
    FileText = "\r\nPanelsFont=" + text + "\r\n";
    SetControlFont(&read, "PanelsFont", false);
    FileText = saved;
    // 8.25 is exact in binary, so a plain comparison holds.
    EXPECT_EQ(read.size, 8.25f);
}

TEST_F(Placement, OpacityAlphaAndFrameMask) {
    // 0.5 × 255 = 127.5 rounds up; values outside 0 to 1 are clamped.
    EXPECT_EQ(OpacityAlpha(0.5), 128);
    EXPECT_EQ(OpacityAlpha(1.2), 255);
    EXPECT_EQ(OpacityAlpha(-0.3), 0);
    // NaN fails ordinary comparisons, so it needs an answer of its own, here 0.
    EXPECT_EQ(OpacityAlpha(std::nan("")), 0);
    Form f;
    // The last argument steers mouse input: -1 lets clicks through, 1 leaves that as it was, and 0
    // ends both effects. The result is the alpha that was applied.
    EXPECT_EQ(SetOpacity(f, 0.5, -1), 128);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(SetOpacity(f, 0.25, 1), 64); // keeps click-through
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowTransparentForInput));
    // With 0 the given opacity is ignored and the window becomes fully opaque.
    SetOpacity(f, 0.1, 0);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_DOUBLE_EQ(f.windowOpacity(), 1.0);

    // The adapter name is matched by case: "AMD" and "ATI" lead to the smaller mask, lower-case
    // "amd ati" does not. The two masks differ in the bit 0x00800000.
    for (auto [adapter, mask] : {std::pair<const char *, int32_t>{"Radeon ATI x", 0x00440000},
                                 {"AMD", 0x00440000},
                                 {"amd ati", 0x00C40000},
                                 {"", 0x00C40000}}) {
        DisplayAdapter = adapter;
        EXPECT_EQ(FrameStyleMask(), mask) << adapter;
    }
    DisplayAdapter.clear();
}

// Rectangles are in twips and the margin in pixels. The screen is 1280 × 15 = 19200 wide; a margin
// of 5 takes 75 from both sides and leaves 19050.
TEST_F(Placement, KeepInScreenNarrowsAndMovesInsideTheVirtualScreen) {
    Screens({0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024});
    // Wider than the screen less its margins: narrowed, placed at the left bound.
    EXPECT_EQ(KeepInScreenRect({-3000, 600, 30000, 3000}, 5, 15, 15),
              (TwipsRect{75, 600, 19050, 3000}));
    // Off the bottom right: moved back in, size kept.
    EXPECT_EQ(KeepInScreenRect({18000, 15000, 3000, 1500}, 0, 15, 15),
              (TwipsRect{16200, 13860, 3000, 1500}));
    // Inside: unchanged.
    EXPECT_EQ(KeepInScreenRect({1500, 1500, 3000, 3000}, 0, 15, 15),
              (TwipsRect{1500, 1500, 3000, 3000}));
    // A monitor above the primary one counts.
    Screens({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, -1080, 1920, 2160});
    // The virtual screen now starts at -1080 × 15 = -16200, so -12000 is a valid top and -20000 is
    // brought to that bound.
    EXPECT_EQ(KeepInScreenRect({1500, -12000, 3000, 3000}, 0, 15, 15),
              (TwipsRect{1500, -12000, 3000, 3000}));
    EXPECT_EQ(KeepInScreenRect({1500, -20000, 3000, 3000}, 0, 15, 15),
              (TwipsRect{1500, -16200, 3000, 3000}));
}

TEST_F(Placement, PlacementTextsAreCheckedBeforeTheyApply) {
    Screens({0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024});
    Form f;
    f.setGeometry(100, 100, 300, 200);
    const QRect before = f.geometry();
    // Covers too few and too many fields, text that is not a number, sizes of zero or less, a
    // wrong separator and values too large to accept.
    for (const char *bad :
         {"", "100,200", "a,b,c,d", "10,20,0,300", "10,20,300,-5", "10,20,300,200,7",
          "10,20,3e99,200", "10;20;300;200", "-5000,-5000,99999,99999", "40000,20,300,200"}) {
        EXPECT_FALSE(TextToPlacement(f, bad)) << bad;
        // A refused text must leave the window as it was, with none of its good fields applied.
        EXPECT_EQ(f.geometry(), before) << bad;
    }
    std::vector<int32_t> fields;
    // Negative positions are valid, as a monitor may lie to the left; a space after a comma and a
    // trailing carriage return are accepted.
    EXPECT_TRUE(ParsePlacement("-1500, 80,800,600\r", 4, fields));
    EXPECT_EQ(fields, (std::vector<int32_t>{-1500, 80, 800, 600}));

    // Accepted, and kept on the screen (margin 0). The window has not been framed: the
    // rectangle is its outer one, the client inside the frame it is expected to get.
    EXPECT_TRUE(TextToPlacement(f, "-400,50,640,480"));
    EXPECT_EQ(f.NormalRect(), QRect(0, 50, 640, 480));
    EXPECT_TRUE(QRect(0, 50, 640, 480).contains(f.geometry()));
    EXPECT_TRUE(TextToPosition(f, "1200,900"));
    // Only the position is read, so the size from the line above stays and the window is moved in
    // until it fits.
    EXPECT_EQ(f.NormalRect(), QRect(1280 - 640, 1024 - 480, 640, 480));
    EXPECT_EQ(PositionToText(f), "640,544");
    EXPECT_FALSE(TextToPosition(f, "99999,99999"));
    EXPECT_EQ(PositionToText(f), "640,544");
}

// The Log panel bound as the program binds its windows, on a 1280 x 800 screen whose bottom
// 30 pixels a desktop panel takes.
class RestoredLog : public Placement {
protected:
    void SetUp() override {
        Placement::SetUp();
        ResetWindowModel();
        DebugMode = true; // no window hooks
        BindStatusNote(&note_, nullptr, &host_);
        main_ = std::make_unique<Form>();
        SetMainForm(main_.get());
        ScreenLayoutSource = [] {
            const QRect screen(0, 0, 1280, 800);
            return ScreenLayout{screen, screen, screen, QRect(0, 0, 1280, 770)};
        };
        UpdateScreenMetrics();
        row_ = FindStartupWindow("Log");
        // The row lives in a table that outlasts the case, so a copy is kept for TearDown.
        saved_ = *row_;
        BindWindow({"Log", "mnPanelsLog", [this] { return new LogWindow(main_.get()); }, {}});
    }
    void TearDown() override {
        // The Log window has the main form as its parent and is unloaded through this row, so this
        // comes before the row is restored and the main form destroyed.
        row_->Unload();
        *row_ = saved_;
        SetMainForm(nullptr);
        main_.reset();
        BindStatusNote(nullptr, nullptr, nullptr);
        DebugMode = false;
        ResetWindowModel();
        Placement::TearDown();
    }
    // The Log loaded after the settings gave it text: its outer rectangle.
    QRect LoadedWith(const std::string &text) {
        // The text has to reach an unloaded window, since it is the following Load whose result is
        // measured.
        row_->Unload();
        Window("Log").ApplyPlacement(text);
        row_->Load();
        return FindWindow("Log")->NormalRect();
    }
    test::FakeNote note_;
    test::FakeNoteHost host_;
    std::unique_ptr<Form> main_;
    StartupWindow *row_ = nullptr;
    StartupWindow saved_{};
};

TEST_F(RestoredLog, APlacementIsKeptWhollyOnTheWorkAreaAndNoSmallerThanTheFontsPanel) {
    // An empty text gives the designed rectangle, the yardstick for the refused and the too small
    // placements below.
    const QRect design = LoadedWith("");
    const QRect work(0, 0, 1280, 770);
    ASSERT_FALSE(design.isEmpty());
    // 1200,700 moves to 1280 - 400 = 880 and 770 - 420 = 350. A size of 9999 is accepted and
    // shrunk, while 99999 makes the whole text invalid.
    struct Case {
        const char *text;
        QRect expected;
    } cases[] = {
        {"300,200,400,420", {300, 200, 400, 420}},
        {"1200,700,400,420", {880, 350, 400, 420}},            // moved in, off the desktop panel
        {"-5000,-5000,9999,9999", work},                       // shrunk to the work area
        {"-1500,80,400,420", {0, 80, 400, 420}},               // a monitor no longer there
        {"20,30,40,20", QRect(QPoint(20, 30), design.size())}, // grown to its font's size
        {"-5000,-5000,99999,99999", design},                   // no place at all: as designed
        {"a,b,c,d", design},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoadedWith(c.text), c.expected) << c.text;

    // Put off the work area by other means, it comes back onto it when shown.
    PanelForm &log = *FindWindow("Log");
    // Move alone does not fit the window to the work area; Show does.
    log.Move(1250 * 15, 760 * 15);
    log.Show();
    const QRect shown = log.NormalRect();
    EXPECT_TRUE(work.contains(shown)) << shown.x() << "," << shown.y();
    log.Hide();
}

TEST_F(Placement, AMaximisedWindowsPlacementIsItsRestoredRectangle) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    Form f;
    f.Move(120 * 15, 80 * 15, 800 * 15, 600 * 15);
    f.Show();
    test::WaitExposed(f);
    test::WaitFor([&] { return f.frameGeometry() != f.geometry(); });
    // The frame and the final position arrive separately, so both are awaited before the rectangle
    // is taken as the reference.
    test::WaitFor([&] { return f.frameGeometry().topLeft() == QPoint(120, 80); });
    const QRect frame = f.frameGeometry();
    const std::string normal = std::to_string(frame.x()) + "," + std::to_string(frame.y()) + "," +
                               std::to_string(frame.width()) + "," + std::to_string(frame.height());
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(normal.rfind("120,80,", 0), 0u) << normal;
    EXPECT_EQ(PlacementToText(f), normal);
    f.SetWindowState(StateMaximized);
    // The state can change before the size does; a width above 900 cannot be the restored 800.
    test::WaitFor([&] { return f.WindowState() == StateMaximized && f.width() > 900; });
    EXPECT_EQ(PlacementToText(f), normal);
}

// An offset of -1 stands for the control's full width or height: 10 + 100 = 110 and 20 + 30 = 50.
// QRect::right() and bottom() would each give one less.
TEST_F(Placement, PopupAnchorsAtTheControlsCorners) {
    const QRect c(10, 20, 100, 30);
    EXPECT_EQ(PopupAnchor(c, 0, 0), QPoint(10, 20));
    EXPECT_EQ(PopupAnchor(c, 0, -1), QPoint(10, 50));   // under the left edge
    EXPECT_EQ(PopupAnchor(c, -1, -1), QPoint(110, 50)); // under the right edge
    EXPECT_EQ(PopupAnchor(c, -1, 0), QPoint(110, 20));  // beside the top right corner
    EXPECT_EQ(PopupAnchor(c, 0, 18), QPoint(10, 38));   // a given offset
}

// The maximised flag under a minimised window decides the state it returns to; a window that is
// maximised but not minimised goes to normal instead.
TEST_F(Placement, RestoreBringsAMinimisedWindowBackToTheStateItLeft) {
    struct Case {
        Qt::WindowStates before;
        int after;
    };
    for (const Case &c :
         {Case{Qt::WindowMinimized | Qt::WindowMaximized, StateMaximized},
          Case{Qt::WindowMinimized, StateNormal}, Case{Qt::WindowMaximized, StateNormal}}) {
        Form f;
        f.setWindowState(c.before);
        RestoreForm(f);
        EXPECT_EQ(f.WindowState(), c.after) << int(c.before);
        EXPECT_TRUE(f.isVisible());
    }
}

TEST_F(Placement, RowGlyphsAndCStrPart) {
    // Three glyphs count as active, while an empty caption and "r" do not.
    Label l;
    for (auto [caption, active] : {std::pair<const char *, bool>{"5", true},
                                   {"3", true},
                                   {"a", true},
                                   {"", false},
                                   {"r", false}}) {
        l.SetCaption(caption);
        EXPECT_EQ(IsRowActive(l), active) << caption;
    }
    l.SetCaption("5");
    ToggleRowActive(l);
    EXPECT_EQ(l.Caption(), "");
    ToggleRowActive(l);
    // Switching a row back on writes "a" whatever glyph it had before, so the "5" is lost.
    EXPECT_EQ(l.Caption(), "a");
    // The length 9 keeps the zero byte and what follows it inside the string; a plain literal
    // would stop at "Mesa".
    EXPECT_EQ(CStrPart(std::string("Mesa\0junk", 9)), "Mesa");
    // Without a zero byte the result is empty, not the whole text.
    EXPECT_EQ(CStrPart("no terminator"), "");
}

// Sign, thousands comma and decimal point belong to the number, so "-3,000 m" gives 6. With
// nothing after the number the length is one past the text, 4 for "250" and 1 for an empty one. A
// text that starts with no number gives 65535, enough to cover it all.
TEST(EditSelection, LeadingNumberOrEverything) {
    for (auto [text, length] : {std::pair<const char *, int>{"12.5km", 4},
                                {"-3,000 m", 6},
                                {"km5", 65535},
                                {"250", 4},
                                {"", 1},
                                {"+7 s", 2}})
        EXPECT_EQ(SelectionLength(text, false), length) << text;
    EXPECT_EQ(SelectionLength("12.5km", true), 65535);

    test::UiApp();
    TextBox box;
    box.SetText("12.5km");
    SelectEditText(&box, false, false);
    EXPECT_EQ(box.SelText(), "12.5");
    SelectEditText(&box, true, false);
    EXPECT_EQ(box.SelText(), "12.5km");
    SelectEditText(nullptr, true, true); // nothing
}

TEST(Pictures, LoadedWhateverTheCaseAndAFailureKeepsTheOldPicture) {
    test::UiApp();
    // The process id keeps test programs running at the same time out of one another's folder.
    const fs::path dir = fs::temp_directory_path() / ("tarvo pictures " + std::to_string(getpid()));
    fs::create_directories(dir);
    QImage red(7, 5, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir / "Panel.PNG").string()), "PNG"));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "Broken.ico") << "not an icon";
    const std::string oldImages = ImagesFolder;
    ImagesFolder = dir.string() + "/";

    Image img;
    QImage blue(3, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    img.SetPicture(blue);
    EXPECT_FALSE(LoadImagePicture(img, "Missing.ico"));
    EXPECT_FALSE(LoadImagePicture(img, "Broken.ico"));
    // The three pictures have different sizes or none, so the size shows which one the control
    // holds: 3 by 3 is still the old one.
    EXPECT_EQ(img.Picture().size(), QSize(3, 3));
    EXPECT_TRUE(LoadImagePicture(img, "panel.png")); // empty folder: ImagesFolder
    EXPECT_EQ(img.Picture().size(), QSize(7, 5));
    EXPECT_TRUE(LoadImagePicture(img, "Panel.PNG", dir.string() + "/"));

    // The global folder is restored before the directory it pointed to is removed.
    ImagesFolder = oldImages;
    fs::remove_all(dir);
}

} // namespace
} // namespace tarvo
