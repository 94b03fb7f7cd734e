// The Payload camera windows on the capture library's test devices (GStreamer test sources),
// under Xvfb with a window manager: the picture's layout, sizes and full screen, the menu, the
// further windows, the network stream as ffprobe sees it, and the selector's thumbnails.
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/shapes.h"
#include "startup/names.h"
#include "state/settings.h"
#include "tests/capture/capture_support.h"
#include "tests/ui/ui_test_support.h"
#include "tests/video/video_support.h"
#include "video/windows/onboard_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace tarvo {
namespace {

using namespace test;
using vidcap::test::PortFree;
using vidcap::test::PortHolder;

// A colour within a few steps of each channel of the expected one (the test sources pass
// through YUV on their way to the snapshot).
bool Near(int32_t colour, int32_t expected) {
    // Each channel is cut out and compared alone, so a difference in one cannot carry into the
    // next. Against 0x0000FF, the colour 0x0C00FF passes with a blue difference of 12, and
    // 0x0D00FF fails with 13.
    for (int shift : {0, 8, 16})
        if (std::abs(((colour >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

std::string Hex(int32_t colour) {
    // A 32-bit value takes at most eight hexadecimal digits, so the buffer has room for them and
    // the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%06X", unsigned(colour));
    return text;
}

// The centre pixel (0x00BBGGRR) of the newest frame of a running record, once one arrived.
std::optional<int32_t> CentreColour(DSState &state) {
    std::optional<int32_t> colour;
    // Each try makes two calls: the first passes size 0 to learn how many bytes the frame needs,
    // the second fetches it. A size below 1 or a failed fetch means no frame yet, and the wait
    // goes on. If none comes in ten seconds, the result stays empty.
    WaitFor([&] {
        int32_t size = 0;
        uint8_t probe[1] = {}, header[40] = {};
        LibraryCapture().GetSnapshot(&state, &size, probe, header);
        if (size < 1)
            return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        int32_t got = size;
        if (!LibraryCapture().GetSnapshot(&state, &got, bytes.data(), header))
            return false;
        int32_t width, height;
        // Width and height sit at offsets 4 and 8 of the 40-byte bitmap header. They are copied
        // out because a byte array need not be aligned for a 32-bit read.
        std::memcpy(&width, header + 4, 4);
        std::memcpy(&height, header + 8, 4);
        // Bitmap rows are padded to a multiple of four bytes: 322 pixels take 966 bytes but occupy
        // 968. Without the padding the row offset would drift and the sample would miss the
        // centre.
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        const uint8_t *p = bytes.data() + size_t(height / 2) * stride + size_t(width / 2) * 3;
        // The bytes are stored blue, green, red, so pure red (0, 0, 255) becomes 0x0000FF and pure
        // blue 0xFF0000.
        colour = p[0] << 16 | p[1] << 8 | p[2];
        return true;
    }, 10000);
    return colour;
}

// The geometry "WxH+X+Y" of the library's video windows under an X window.
std::vector<std::string> ChildGeometries(WId window) {
    QProcess p;
    p.start("xwininfo", {"-children", "-id", QString::number(window)});
    WaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    std::vector<std::string> out;
    // In the output of xwininfo a child's line starts with its hexadecimal id and ends with two
    // positions: the geometry relative to the parent, then the place on the screen. The last word
    // but one is therefore the geometry wanted, and the count of words guards that index.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QStringList words = line.simplified().split(' ');
        if (line.trimmed().startsWith("0x") && words.size() >= 2)
            out.push_back(words[words.size() - 2].toStdString());
    }
    return out;
}

// A mouse action of xdotool at a point of the widget, as the user's pointer does it.
void Pointer(QWidget &widget, QPoint at, const QStringList &action) {
    // The tool works in screen coordinates, so the point is mapped first. The call returns when
    // xdotool has ended, which may be before the application has handled the events; callers wait
    // for the effect.
    const QPoint g = widget.mapToGlobal(at);
    QProcess::execute("xdotool", QStringList{"mousemove", QString::number(g.x()),
                                             QString::number(g.y())} + action);
}

// Gives each case a main form, two known fixed sizes and a note to read messages from. Windows
// made by the cases sit in two owning slots; windows that the code under test adds are found
// through the list of loaded windows.
class OnboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiApp();
        WindowManager();
        savedSizes_ = VideoSizes;
        VideoSizes = {"640 x 480", "320 x 240"};
        main_ = std::make_unique<Form>(nullptr);
        main_->Move(0, 0, 4500, 3000);
        SetMainForm(main_.get());
    }
    void TearDown() override {
        // Windows added by the code under test have no owner in the fixture and are deleted here.
        // The two held by the slots are skipped, since their pointers delete them next.
        for (OnboardWindow *w : LoadedOnboardWindows())
            if (w != first_.get() && w != single_.get())
                delete w;
        // The camera windows go before the main form they were given as owner, and the global main
        // form is cleared before the form itself is destroyed.
        single_.reset();
        first_.reset();
        SetMainForm(nullptr);
        main_.reset();
        VideoSizes = savedSizes_;
        ::unsetenv("VIDCAP_TEST_DEVICES");
    }
    // Entries are separated by semicolons, each with kind, width, height, picture or sound, and
    // name. A case may call this again to plug devices in or out while windows are open.
    static void Devices(const std::string &entries) {
        ::setenv("VIDCAP_TEST_DEVICES", entries.c_str(), 1);
    }
    // An interval of one hour keeps the timer from firing during a case, so the scan moves only
    // when Scan steps it.
    static OnboardWindow &Made(std::unique_ptr<OnboardWindow> &slot, Form *owner, bool first) {
        slot = std::make_unique<OnboardWindow>(owner, first, LibraryCapture());
        // The scan's steps are driven by the cases.
        slot->Tm.SetInterval(3600 * 1000);
        slot->Move(100 * 15, 100 * 15);
        return *slot;
    }
    // A window that is not the first, shown with its preview running at `percent` of the
    // picture's size.
    OnboardWindow &Shown(int32_t percent = 100) {
        OnboardWindow &w = Made(single_, main_.get(), false);
        // Set before the window is activated, so that the first start of the preview already uses
        // this size.
        w.stream.StreamSize = percent;
        w.Activate({});
        EXPECT_TRUE(w.isVisible());
        WaitFramed(w);
        // In these tests StreamMode is 0 when stopped, -1 while the preview runs and -2 while a
        // network stream runs. A failure prints the note, where the window reports its errors.
        EXPECT_EQ(w.stream.StreamMode, -1) << note_.note.text;
        return w;
    }
    OnboardWindow &First() { return Made(first_, main_.get(), true); }
    static bool ClientIs(OnboardWindow &w, int width, int height) {
        // Waits instead of comparing once, because the window manager carries out a size change
        // some time after it was asked for.
        return WaitFor([&] { return w.ScaleWidth() == width && w.ScaleHeight() == height; });
    }
    // Steps the first window's scan: each camera once its preview delivers a frame.
    static void Scan(OnboardWindow &w, int cameras) {
        ASSERT_TRUE(w.selector.Scanning());
        // A frame must have arrived before each step, so that the camera has a picture for its
        // thumbnail. The step after the last camera ends the scan.
        for (int n = 0; n < cameras; ++n) {
            SCOPED_TRACE("camera " + std::to_string(n + 1));
            EXPECT_TRUE(CentreColour(w.selector.SelectorState).has_value());
            w.selector.SetSelector(1);
        }
        EXPECT_FALSE(w.selector.Scanning());
    }
    // Whether the library's video window stands at the frame rectangle in the client.
    static bool PictureShown(OnboardWindow &w) {
        // The library's window belongs to the X server and not to Qt, so it is looked for among
        // the client's X children. Exactly one must have the frame's size and position, which also
        // catches an old window left behind.
        return WaitFor([&] {
            const std::vector<std::string> g = ChildGeometries(w.Client()->winId());
            const std::string frame = std::to_string(w.stream.FrameWidth) + "x" +
                                      std::to_string(w.stream.FrameHeight) + "+" +
                                      std::to_string(w.stream.FrameLeft) + "+" +
                                      std::to_string(w.stream.FrameTop);
            return std::count(g.begin(), g.end(), frame) == 1;
        });
    }
    static QPoint PictureCentre(OnboardWindow &w) {
        return {w.stream.FrameLeft + w.stream.FrameWidth / 2,
                w.stream.FrameTop + w.stream.FrameHeight / 2};
    }
    static void Trigger(MenuItem &item) { item.Action()->trigger(); }

    BoundNote note_;
    // The saved list restores the global sizes after each case.
    std::vector<std::string> savedSizes_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<OnboardWindow> first_, single_;
};

TEST_F(OnboardTest, ThePictureKeepsItsAspectAboveTheStripAndSizesByPercentOrFixedSize) {
    Devices("video,1280,720,#00ff00,Wide Camera");
    OnboardWindow &w = Shown(75); // a client that fits any test screen
    EXPECT_EQ(w.Caption(), "Wide Camera");
    // 75 % of 1280 x 720 is 960 x 540, and the strip below the picture adds 35 rows: 575.
    EXPECT_TRUE(ClientIs(w, 960, 575)) << w.ScaleWidth() << " x " << w.ScaleHeight();

    w.SetMenuState();
    ASSERT_EQ(w.mnSize->Count(), 2);
    // The fixed size is a box of 640 x 480 above the strip, so the client is 515 high. A picture
    // of 1280 x 720 fits the box at 640 x 360, and the 120 rows left over are split into 60 above
    // and 60 below.
    w.FixedSize(0); // "640 x 480" and the strip
    ASSERT_TRUE(ClientIs(w, 640, 515)) << w.ScaleWidth() << " x " << w.ScaleHeight();
    EXPECT_EQ((std::array{w.stream.FrameLeft, w.stream.FrameTop, w.stream.FrameWidth,
                          w.stream.FrameHeight}),
              (std::array{0, 60, 640, 360}));
    EXPECT_EQ(w.Sel->geometry(), QRect(0, 480, 640, 35));
    EXPECT_EQ(w.Sep->width(), 642);
    // The client's children: the strip and the library's video window.
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<std::string> g = ChildGeometries(w.Client()->winId());
        return std::count(g.begin(), g.end(), "640x360+0+60") == 1;
    })) << "the library's video window is not where the frame is";

    // Stopped, a size is only recorded; the next start applies it.
    w.stream.SetStream(0);
    Trigger(*w.mnSizePercent[50]);
    EXPECT_EQ(w.stream.StreamSize, 50);
    EXPECT_TRUE(ClientIs(w, 640, 515));
    w.SetMenuState();
    EXPECT_TRUE(w.mnSizePercent[50]->Checked());
    EXPECT_FALSE(w.mnSizePercent[100]->Checked());
    w.stream.SetStream(-1);
    // 50 % of 1280 x 720 is 640 x 360, and with the strip the client is 395 high. Until this start
    // it kept its 515.
    EXPECT_TRUE(ClientIs(w, 640, 395)) << w.ScaleWidth() << " x " << w.ScaleHeight();
}

TEST_F(OnboardTest, FullScreenOnlyWhileThePictureRunsAndEscapeLeavesItThenHides) {
    Devices("video,640,480,smpte,Camera");
    OnboardWindow &w = Shown();
    w.stream.SetStream(0);
    // With the preview stopped, neither the key nor a double click may switch to full screen. The
    // double click is sent straight to the client.
    Key(w, Qt::Key_F11, Qt::ControlModifier);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(100, 100),
                    w.Client()->mapToGlobal(QPointF(100, 100)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w.Client(), &dbl);
    Sync();
    EXPECT_EQ(w.WindowState(), StateNormal);
    EXPECT_TRUE(w.HasBorder());

    // A double click on the picture itself reaches the window through the video window.
    w.stream.SetStream(-1);
    ASSERT_EQ(w.stream.StreamMode, -1);
    ASSERT_TRUE(PictureShown(w));
    // Two real clicks 80 ms apart, close enough to count as a double click. They go through the X
    // server, so they land on the library's window and must be passed on from there.
    Pointer(*w.Client(), PictureCentre(w), {"click", "--repeat", "2", "--delay", "80", "1"});
    // Each change is waited for until the window manager has carried it out.
    const int screen = QGuiApplication::primaryScreen()->geometry().width();
    // State and border are the window's own record; only the width shows that the window manager
    // has really enlarged it.
    auto full = [&] {
        return WaitFor([&] {
            return w.WindowState() == StateMaximized && !w.HasBorder() && w.width() == screen;
        });
    };
    // A frame geometry that differs from the client's shows that the window manager has put its
    // decoration back.
    auto normal = [&] {
        return WaitFor([&] {
            return w.WindowState() == StateNormal && w.HasBorder() &&
                   w.frameGeometry() != w.geometry() && w.width() < screen;
        });
    };
    EXPECT_TRUE(full());
    Key(w, Qt::Key_Escape);
    EXPECT_TRUE(normal());
    EXPECT_TRUE(w.isVisible());
    Key(w, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(full());
    Key(w, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(normal());
    // In the normal state Escape hides the window and stops the preview, where the Escape before
    // it only left full screen.
    Key(w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.stream.StreamMode, 0);
}

TEST_F(OnboardTest, ARightClickOnThePictureOpensTheMenuAndTheCloseBoxHidesAndStops) {
    Devices("video,640,480,smpte,USB Camera;video,320,240,ball,USB Camera");
    OnboardWindow &w = Shown();
    ASSERT_TRUE(PictureShown(w));

    std::vector<std::string> shown;
    QTimer closer;
    closer.setInterval(20);
    // The right click comes from another process and the menu stays open until something closes
    // it, so a timer looks every 20 ms. Once the menu is visible it notes the visible entries,
    // with "-" for a separator, and closes it. Comparing the whole list checks order and grouping
    // too.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QMenu *menu = w.mnMenu.QtMenu();
        if (!menu->isVisible())
            return;
        for (QAction *a : menu->actions())
            if (a->isVisible())
                shown.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        menu->close();
    });
    closer.start();
    Pointer(*w.Client(), PictureCentre(w), {"click", "3"});
    EXPECT_TRUE(WaitFor([&] { return !shown.empty(); }, 5000)) << "no menu";
    closer.stop();
    const std::vector<std::string> expected = {
        "Video device", "Audio device", "Restart device", "Refresh cameras", "-",
        "Start video stream", "-", "Stream quality", "Video size", "Full screen",
        "Video settings \xE2\x80\xA6", "Audio settings \xE2\x80\xA6", "-", "Add camera", "-",
        "Hide"};
    EXPECT_EQ(shown, expected);

    // Two cameras of one name; no microphone at all.
    ASSERT_EQ(w.mnVideoDevice->Count(), 2);
    // Cameras that share a name are told apart by a number added in list order, and the first is
    // the one in use.
    EXPECT_EQ((*w.mnVideoDevice)[0].Caption(), "USB Camera:1");
    EXPECT_EQ((*w.mnVideoDevice)[1].Caption(), "USB Camera:2");
    EXPECT_TRUE((*w.mnVideoDevice)[0].Checked());
    EXPECT_FALSE((*w.mnVideoDevice)[1].Checked());
    ASSERT_EQ(w.mnAudioDevice->Count(), 1);
    EXPECT_EQ((*w.mnAudioDevice)[0].Caption(), "\xE2\x80\xA6");
    EXPECT_FALSE((*w.mnAudioDevice)[0].Enabled());
    // The second camera chosen; then both gone: one disabled "…" is left.
    (*w.mnVideoDevice)[1].Action()->trigger();
    EXPECT_EQ(w.stream.StreamVideo, "USB Camera:2");
    // The two cameras differ in width, so 320 shows that the second device was really opened and
    // not merely named.
    EXPECT_EQ(w.stream.StreamWidth, 320);
    // Now only a microphone is listed: the camera menu must fall back to its disabled entry, and
    // the audio menu must swap its own for the real device.
    Devices("audio,0,0,sine,Microphone");
    w.UpdateDevicesMenu();
    ASSERT_EQ(w.mnVideoDevice->Count(), 1);
    EXPECT_EQ((*w.mnVideoDevice)[0].Caption(), "\xE2\x80\xA6");
    EXPECT_FALSE((*w.mnVideoDevice)[0].Enabled());
    EXPECT_FALSE((*w.mnVideoDevice)[0].Checked());
    EXPECT_EQ((*w.mnAudioDevice)[0].Caption(), "Microphone");
    EXPECT_TRUE((*w.mnAudioDevice)[0].Enabled());

    Devices("video,640,480,smpte,USB Camera;video,320,240,ball,USB Camera");
    // Refreshing the menu with no camera listed has not stopped the preview, so closing the window
    // has something to stop.
    ASSERT_EQ(w.stream.StreamMode, -1);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.stream.StreamMode, 0);
    // The window object outlives its closing, so the capture graph must be released here and not
    // left to the destructor.
    EXPECT_EQ(w.stream.StreamState.GraphBuilder, nullptr);
}

TEST_F(OnboardTest, AddCameraPlacesEachWindowLeftAndBelowAndShowsAHiddenFirstWindow) {
    Devices("video,320,240,#ff0000,Cam A;video,320,240,#00ff00,Cam B;video,320,240,#0000ff,Cam C");
    OnboardWindow &first = First();
    first.Activate({"", false, true}); // hidden: only shown (and scanning)
    ASSERT_TRUE(first.isVisible());
    WaitFramed(first);
    EXPECT_EQ(LoadedOnboardWindows().size(), 1u);
    // Read after the window is framed, since the placing of the further windows counts from this
    // position.
    const int left = first.Left(), top = first.Top();

    // The first window is visible now, so each of these calls adds a window: two calls make three
    // in all.
    first.Activate({"", false, true});
    first.Activate({"", false, true});
    const std::vector<OnboardWindow *> all = LoadedOnboardWindows();
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[0], &first);
    // The last position is kept in twips: two windows at 25 pixels each move it 50 pixels left and
    // 50 down from the first window.
    EXPECT_DOUBLE_EQ(first.LastX, left - 2 * 25 * TwipsPerPixelX());
    EXPECT_DOUBLE_EQ(first.LastY, top + 2 * 25 * TwipsPerPixelY());
    for (OnboardWindow *w : all) {
        WaitFramed(*w);
        EXPECT_TRUE(w->isVisible());
    }
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Taken once for the failure message; the wait below measures afresh, as the window
        // manager may still be moving the windows.
        const QPoint step = all[i]->NormalRect().topLeft() - all[i - 1]->NormalRect().topLeft();
        EXPECT_TRUE(WaitFor([&] {
            return all[i]->NormalRect().topLeft() - all[i - 1]->NormalRect().topLeft() ==
                   QPoint(-25, 25);
        })) << step.x() << ", " << step.y();
        EXPECT_EQ(all[i]->stream.StreamMode, -1);
    }
    // Each further window takes the next camera in the list, not the one already shown.
    EXPECT_EQ(all[1]->stream.StreamVideo, "Cam B");
    EXPECT_EQ(all[2]->stream.StreamVideo, "Cam C");

    // Activating a visible window hides it. Adding a camera must then bring this one back before
    // it creates another, so the count stays at three.
    first.Activate({});
    EXPECT_FALSE(first.isVisible());
    Trigger(*all[1]->mnAddCamera);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(LoadedOnboardWindows().size(), 3u);

    // A window with no camera left for it says so and stays stopped.
    all[2]->Activate({});
    Devices("video,320,240,#ff0000,Cam A");
    note_.note.texts.clear();
    Trigger(*all[1]->mnAddCamera); // the hidden third window again
    EXPECT_TRUE(all[2]->isVisible());
    // With only one camera left in the list there is none for the third window: it is shown, but
    // no preview starts and it falls back to the general caption.
    EXPECT_EQ(all[2]->stream.StreamMode, 0);
    EXPECT_EQ(note_.note.text, "No video devices found");
    EXPECT_EQ(all[2]->Caption(), "Payload camera");
}

TEST_F(OnboardTest, AStreamShowsItsAddressAndItsStopFormReturnsToThePreview) {
    // The first stream uses port 8080, so the case can say nothing if another program holds it.
    if (!PortFree(8080))
        GTEST_SKIP() << "port 8080 is taken by another program";
    Devices("video,640,480,smpte,Camera"); // no microphone: picture only
    OnboardWindow &w = Shown();
    w.stream.SetStream(0);
    note_.note.texts.clear();
    Trigger(*w.mnStreamVideo);
    ASSERT_EQ(w.stream.StreamMode, -2) << note_.note.text;
    const std::string url = "rtsp://127.0.0.1:8080/stream";
    // The exact list shows that nothing else was reported between the start and the address; it
    // was cleared just before the menu entry was triggered.
    EXPECT_EQ(note_.note.texts, (std::vector<std::string>{"Starting video stream \xE2\x80\xA6",
                                                          "Video stream address:  " + url}));
    EXPECT_EQ(ClipboardText(), url);
    EXPECT_EQ(w.bStream->FillColor(), LightOn);

    QProcess probe;
    // The probe gives up by itself after 10000000 microseconds, ten seconds, well inside the 30
    // seconds waited for it. It connects as an outside player would and prints one line for each
    // stream.
    probe.start("ffprobe", {"-v", "error", "-rtsp_transport", "tcp", "-timeout", "10000000",
                            "-show_entries", "stream=codec_type,width,height", "-of", "csv=p=0",
                            QString::fromStdString(url)});
    EXPECT_TRUE(WaitFor([&] { return probe.state() == QProcess::NotRunning; }, 30000));
    // A single line means a single stream: with no microphone there must be no audio line.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toStdString(),
              "video,640,480");

    w.SetMenuState();
    EXPECT_EQ(w.mnStreamVideo->Caption(), "Stop video stream");
    note_.note.texts.clear();
    Trigger(*w.mnStreamVideo);
    // Stopping the stream leads back to the preview, although the stream was started from the
    // stopped state.
    EXPECT_EQ(w.stream.StreamMode, -1);
    EXPECT_EQ(note_.note.texts.front(), "Stopping video stream \xE2\x80\xA6");
    EXPECT_EQ(w.bStream->FillColor(), LightOff);
}

TEST_F(OnboardTest, TwoWindowsStreamOnConsecutivePortsAndAPortHeldElsewhereFails) {
    if (!PortFree(8080) || !PortFree(8081))
        GTEST_SKIP() << "port 8080 or 8081 is taken by another program";
    Devices("video,320,240,#ff0000,Cam A;video,320,240,#00ff00,Cam B");
    OnboardWindow &a = Shown();
    // The second slot is used only to own the window; it is still made as one that is not the
    // first, so it does not scan.
    OnboardWindow &b = Made(first_, main_.get(), false);
    b.Activate({});
    ASSERT_EQ(b.stream.StreamMode, -1);
    // The order matters: the first to start takes 8080, and the second finds it in use and moves
    // on to 8081.
    a.stream.SetStream(-2);
    b.stream.SetStream(-2);
    EXPECT_EQ(a.stream.StreamURL, "rtsp://127.0.0.1:8080/stream");
    EXPECT_EQ(b.stream.StreamURL, "rtsp://127.0.0.1:8081/stream");
    // Both streams end here, so that port 8080 is free for the holder below, which keeps it until
    // the end of the test.
    a.stream.SetStream(0);
    b.stream.SetStream(0);

    PortHolder held(8080);
    ASSERT_TRUE(held.Held());
    Trigger(*a.mnStreamVideo);
    // A stream that cannot start leaves the window stopped, with its light off; it does not fall
    // back to the preview.
    EXPECT_EQ(a.stream.StreamMode, 0);
    EXPECT_EQ(note_.note.text, "Video stream error");
    EXPECT_EQ(a.bStream->FillColor(), LightOff);
}

TEST_F(OnboardTest, TheScanDrawsAThumbnailPerCameraAndDigitsAndClicksSwitch) {
    Devices("video,640,480,#ff0000,Red;video,1280,720,#00ff00,Green;video,320,240,#0000ff,Blue");
    OnboardWindow &w = First();
    w.Activate({});
    EXPECT_EQ(note_.note.text, "Scanning cameras \xE2\x80\xA6");
    EXPECT_EQ(w.bCamera->FillColor(), LightOn);
    Scan(w, 3);
    EXPECT_EQ(w.bCamera->FillColor(), LightOff);
    EXPECT_EQ(w.stream.StreamMode, -1);

    struct Thumb {
        int height;
        int32_t colour;
    };
    // Thumbnails are 32 pixels wide and keep the camera's aspect: 640 x 480 and 320 x 240 give 24
    // rows, 1280 x 720 gives 18. The colours are in blue, green, red order, so the red camera is
    // 0x0000FF.
    const Thumb thumbs[] = {{24, 0x0000FF}, {18, 0x00FF00}, {24, 0xFF0000}};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("thumbnail " + std::to_string(n + 1));
        // Each place is 32 pixels plus a gap of one, so the thumbnails start at 54, 87 and 120.
        const int x = 54 + 33 * n, mid = x + 16;
        EXPECT_TRUE(Near(w.Sel->Point(mid, 3), thumbs[n].colour)) << Hex(w.Sel->Point(mid, 3));
        // The picture starts at row 3, so a height of 24 ends at row 26 and row 27 is background
        // again. The two rows and the columns checked next pin down all four edges.
        EXPECT_TRUE(Near(w.Sel->Point(mid, 2 + thumbs[n].height), thumbs[n].colour));
        EXPECT_EQ(w.Sel->Point(mid, 3 + thumbs[n].height), 0x404040);
        EXPECT_TRUE(Near(w.Sel->Point(x, 10), thumbs[n].colour));
        EXPECT_TRUE(Near(w.Sel->Point(x + 31, 10), thumbs[n].colour));
        EXPECT_EQ(w.Sel->Point(x + 32, 10), 0x404040);
        ASSERT_TRUE(w.Num.Exists(n));
        EXPECT_TRUE(w.Num[n].isVisible());
        EXPECT_EQ(w.Num[n].Caption(), " " + std::to_string(n + 1) + " ");
        // In Qt the right edge of a rectangle is its last pixel, so one is added. The label ends
        // flush with its thumbnail: 86 for the first, which starts at 54.
        EXPECT_EQ(w.Num[n].geometry().right() + 1, 86 + 33 * n);
    }
    EXPECT_TRUE(w.Cursor->isVisible());
    EXPECT_EQ(w.Cursor->geometry(), QRect(54, 3, 32, 32));

    Key(w, Qt::Key_2);
    EXPECT_EQ(w.stream.StreamVideo, "Green");
    EXPECT_EQ(w.stream.StreamWidth, 1280);
    // The frame around the chosen camera moves with it: 54 + 33 = 87 for the second.
    EXPECT_EQ(w.Cursor->x(), 87);
    Key(w, Qt::Key_4); // no fourth camera
    EXPECT_EQ(w.stream.StreamVideo, "Green");
    auto click = [&](int x, int y) {
        // A release carries the button that went up but no buttons still held, as a real mouse
        // event does.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(x, y), w.Sel->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(w.Sel, &e);
        }
    };
    click(50, 30); // the buttons' side
    EXPECT_EQ(w.stream.StreamVideo, "Green");
    // Column 130 lies in the third thumbnail, which covers 120 to 151.
    click(130, 15);
    EXPECT_EQ(w.stream.StreamVideo, "Blue");
    EXPECT_EQ(w.stream.StreamMode, -1);
    EXPECT_EQ(w.Cursor->x(), 120);
    // With no frame the fallback -1 has every channel at 255, which is far from pure blue, so a
    // missing picture fails the check.
    EXPECT_TRUE(Near(CentreColour(w.stream.StreamState).value_or(-1), 0xFF0000));
    // A digit typed with the pointer on the picture reaches the window.
    w.activateWindow();
    // Typed keys go to the window with the focus, so the window must be active before xdotool
    // sends one.
    ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
    ASSERT_TRUE(PictureShown(w));
    Pointer(*w.Client(), PictureCentre(w), {"key", "1"});
    EXPECT_TRUE(WaitFor([&] { return w.stream.StreamVideo == "Red"; }));

    // A further window starts with the first one's thumbnails and numbers.
    w.Activate({"", false, true});
    ASSERT_EQ(LoadedOnboardWindows().size(), 2u);
    OnboardWindow &added = *LoadedOnboardWindows()[1];
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE("copied thumbnail " + std::to_string(n + 1));
        // The new window has made no scan of its own, so these colours can only come from the
        // first window's strip.
        EXPECT_TRUE(Near(added.Sel->Point(54 + 33 * n + 16, 10), thumbs[n].colour));
        EXPECT_TRUE(added.selector.LabelShown(n));
    }
    EXPECT_FALSE(added.selector.Scanning());
}

TEST_F(OnboardTest, ANameThatBeginsAnotherBindsTheDeviceListed) {
    // "Cam" is also how "Cam Pro" begins, and it is listed twice. The three colours tell which
    // device was really opened.
    Devices("video,320,240,#ff0000,Cam Pro;video,320,240,#00ff00,Cam;video,320,240,#0000ff,Cam");
    OnboardWindow &w = Shown();
    w.UpdateDevicesMenu();
    ASSERT_EQ(w.mnVideoDevice->Count(), 3);
    EXPECT_EQ((*w.mnVideoDevice)[1].Caption(), "Cam:1");
    Trigger((*w.mnVideoDevice)[1]);
    EXPECT_EQ(w.stream.StreamVideo, "Cam:1");
    ASSERT_EQ(w.stream.StreamMode, -1);
    const std::optional<int32_t> colour = CentreColour(w.stream.StreamState);
    ASSERT_TRUE(colour.has_value()) << "no frame";
    // Green is the first device named exactly "Cam". Red would mean that the beginning of "Cam
    // Pro" had matched, blue that the numbering was off by one.
    EXPECT_TRUE(Near(*colour, 0x00FF00)) << Hex(*colour);
}

} // namespace
} // namespace tarvo
