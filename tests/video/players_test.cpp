// The Video player and the 360º player on clips made by ffmpeg (every frame a key frame, so that
// seeks are exact), played by the real media back end under Xvfb.
#include "common/calendar.h"
#include "common/file_dialogs.h"
#include "platform/media/media_module.h"
#include "platform/media/media_player.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/picture_box.h"
#include "startup/names.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/video/video_support.h"
#include "tests/world/loopback_http.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/placement.h"
#include "video/avi_writer.h"
#include "video/windows/video360_window.h"
#include "video/windows/video_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QScreen>

#include <fstream>
#include <memory>

namespace tarvo {
namespace {

using namespace test;

// The clips of every case, made once.
struct Clips {
    TempFolder dir;
    std::string big, scrub, text, series, twelve, huge;
    Clips() {
        // testsrc runs at 25 frames a second, so a frame lasts 0.04 s. The 0.041 tolerance of the
        // position checks below is that one frame plus a little for rounding.
        auto make = [this](const std::string &name, const char *size, int seconds) {
            const std::string path = dir.Path() + name;
            RunOutput("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" + std::string(size) +
                      ":rate=25:duration=" + std::to_string(seconds) +
                      " -c:v mpeg4 -q:v 8 -g 1 " + Quoted(path));
            return path;
        };
        big = make("big.avi", "640x480", 2);
        scrub = make("scrub.avi", "160x120", 30);
        huge = make("huge.avi", "2000x1500", 1);
        // ffmpeg does not create folders, so both must exist before the loops write into them.
        std::filesystem::create_directories(dir.Path() + "six");
        std::filesystem::create_directories(dir.Path() + "twelve");
        for (int n = 1; n <= 6; ++n)
            make("six/clip" + std::to_string(n) + ".avi", "320x240", 1);
        for (int n = 1; n <= 12; ++n)
            make("twelve/cam" + std::to_string(n) + ".avi", "64x48", 1);
        // A series is opened through one of its files; the others lie beside it in the same folder
        // and differ in the number.
        series = dir.Path() + "six/clip1.avi";
        twelve = dir.Path() + "twelve/cam1.avi";
        // The name ends like a video but the content is plain text, so opening it fails on the
        // content and not because the file is missing.
        text = dir.Path() + "notes.avi";
        std::ofstream(text) << "not a video\n";
    }
};

// The static is built at the first call, so ffmpeg runs once per test program. SetUp makes that
// call, which keeps the encoding time out of the measured waits of the cases.
Clips &TheClips() {
    static Clips clips;
    return clips;
}

// The file dialog answers with the next name of its list ("" cancels).
struct Answers : FileDialogHost {
    // The last name stays in the list and answers later questions too: {a, b} gives a, then b,
    // then b again. A list of one name therefore answers alike however often it is asked.
    std::vector<std::string> files;
    int asked = 0;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &answer) override {
        // Cancelled questions count as well; the cases read this number to prove that a dialog did
        // or did not appear.
        ++asked;
        const std::string f = files.empty() ? std::string() : files.front();
        if (!files.empty() && files.size() > 1)
            files.erase(files.begin());
        // An empty list and an empty name both end here as a cancel, with answer left untouched.
        if (f.empty())
            return false;
        answer = {f};
        return true;
    }
    bool Confirm(const std::string &) override { return true; }
    std::string PresetName() override { return ""; }
};

// Fixture of the player cases. The players read their settings, dialog host and main form from
// globals, so SetUp puts known values there and TearDown puts the saved ones back, which keeps the
// cases independent of their order.
class PlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before a widget is made and before the primary screen is
        // asked for its size further down.
        UiApp();
        WindowManager();
        TheClips();
        savedSize_ = VideoSize;
        savedControls_ = VideoControls;
        VideoSize = 100;
        VideoControls = false;
        VideoSync = false;
        savedSizes_ = VideoSizes;
        savedScreen_ = ScreenWidth;
        // Three known entries: the menu case expects a count of 3 and reaches 640 x 360 through
        // index 1.
        VideoSizes = {"1920 x 1080", "640 x 360", "320 x 240"};
        ScreenWidth = QGuiApplication::primaryScreen()->geometry().width();
        DialogHost = &answers_;
        main_ = std::make_unique<Form>(nullptr);
        // Form places are in twips, not pixels; cases that start from pixels multiply by
        // TwipsPerPixelX and TwipsPerPixelY first.
        main_->Move(0, 0, 6000, 4500);
        SetMainForm(main_.get());
    }
    void TearDown() override {
        // Windows added by a case have no owner in the fixture and are deleted here. The one
        // marked First belongs to video_; deleting it in this loop would destroy it twice.
        for (VideoWindow *w : LoadedVideoWindows())
            if (!w->First)
                delete w;
        // The windows were made with the main form as their argument, so they go before it, and
        // the global pointer is cleared before the form it names is destroyed.
        video_.reset();
        SetMainForm(nullptr);
        main_.reset();
        DialogHost = nullptr;
        VideoSizes = savedSizes_;
        ScreenWidth = savedScreen_;
        VideoControls = savedControls_;
        VideoSize = savedSize_;
        VideoSync = false;
        // One case shortens this bound to 0.05 s. Setting it back here works even when that case
        // ends early on a failure.
        PanoramaLoadSeconds = 60;
    }
    // Made at the first call and not in SetUp, so that a case can change the media module or the
    // settings before the window exists.
    VideoWindow &Video() {
        if (!video_)
            video_ = std::make_unique<VideoWindow>(main_.get(), true);
        return *video_;
    }
    // The first window shown with the file open and paused at 0.
    VideoWindow &Opened(const std::string &file) {
        // Activate on a hidden window with nothing loaded asks for a file, so the answer has to be
        // in place before the call.
        answers_.files = {file};
        VideoWindow &v = Video();
        v.Activate({});
        EXPECT_TRUE(v.isVisible());
        // An OpenState of 1 means opened and 2 means failed. The message copes with a null WMP,
        // which is what remains when no player could be made.
        EXPECT_EQ(v.OpenState, 1) << (v.WMP ? v.WMP->ErrorText() : "no player");
        WaitFramed(v);
        // Paused before the seek, so that playback does not carry the position on from 0.
        v.WMP->Pause();
        v.WMP->SetCurrentPosition(0);
        return v;
    }
    static void Key(VideoWindow &v, int code, int shift) {
        int k = code, s = shift;
        v.PlayerKeyDown(k, s);
    }
    // A seek, waited on until the player reports the place.
    static void SeekTo(MediaPlayer &p, double seconds) {
        // The seek may finish after the call returns. Without the wait a following key could start
        // from the old place.
        p.SetCurrentPosition(seconds);
        EXPECT_TRUE(WaitFor([&] { return std::abs(p.CurrentPosition() - seconds) < 0.041; }))
            << p.CurrentPosition() << " for " << seconds;
    }

    // Catches the status messages: texts holds them in order and text is the latest.
    BoundNote note_;
    Answers answers_;
    std::vector<std::string> savedSizes_;
    int32_t savedScreen_ = 0;
    bool savedControls_ = false;
    int32_t savedSize_ = 100;
    // Members are destroyed in reverse order, so declaring video_ after main_ keeps the form alive
    // for longer than the window, as TearDown does explicitly.
    std::unique_ptr<Form> main_;
    std::unique_ptr<VideoWindow> video_;
};

TEST_F(PlayersTest, OpensAClipAtItsSizeAndSizesByPercentAndFixedSize) {
    VideoWindow &v = Opened(TheClips().big);
    EXPECT_EQ(v.Caption(), "big");
    EXPECT_EQ(v.WMP->ImageSourceWidth(), 640);
    EXPECT_EQ(v.WMP->ImageSourceHeight(), 480);
    EXPECT_NEAR(v.WMP->Duration(), 2.0, 0.05);
    // The window manager answers a size request later, hence a wait instead of a direct
    // comparison.
    EXPECT_TRUE(WaitFor([&] { return v.ScaleWidth() == 640 && v.ScaleHeight() == 480; }))
        << v.ScaleWidth() << " x " << v.ScaleHeight() << " outer " << v.Width() << " x "
        << v.Height();
    // The bytes are the UTF-8 ellipsis. The first message is compared because others may follow
    // once the file is open.
    EXPECT_EQ(note_.note.texts.front(), "Opening video file \xE2\x80\xA6");

    VideoControls = true;
    // The percentage applies to the picture: 640 x 480 at 150 % is 960 x 720. The control bar
    // comes on top, 69 pixels here, which gives a client height of 789.
    v.ResizeVideo(150);
    EXPECT_TRUE(WaitFor([&] { return v.ScaleWidth() == 960 && v.ScaleHeight() == 789; }))
        << v.ScaleWidth() << " x " << v.ScaleHeight();
    EXPECT_EQ(v.WMP->height(), 789);
    EXPECT_EQ(v.WMP->PictureArea().height(), 720);
    // Zero is not stored as a new percentage; VideoSize keeps 150, and the menu check below
    // depends on that.
    v.ResizeVideo(0);
    EXPECT_EQ(VideoSize, 150);

    // Called twice on purpose: a menu that appended its entries at each opening would hold 6 items
    // instead of 3.
    v.SetMenuState();
    v.SetMenuState();
    ASSERT_EQ(v.mnSize->Count(), 3); // filled once
    EXPECT_EQ((*v.mnSize)[1].Caption(), "640 x 360");
    EXPECT_TRUE(v.mnSizePercent[150]->Checked());
    EXPECT_FALSE(v.mnSizePercent[100]->Checked());
    // A fixed size is that of the whole client area. The controls are still on, yet the height is
    // 360 with no 69 pixels added, unlike the percentage sizes.
    v.FixedSize(1);
    EXPECT_TRUE(WaitFor([&] { return v.ScaleWidth() == 640 && v.ScaleHeight() == 360; }))
        << v.ScaleWidth() << " x " << v.ScaleHeight();
}

// The recorder's own files, in every compressor it offers, play with their colours: an orange
// left half and a blue right half, two seconds at ten frames a second.
TEST_F(PlayersTest, RecordingsOfEveryCompressorPlayWithTheirColours) {
    TempFolder dir;
    const QColor left(250, 130, 10), right(20, 70, 240);
    for (const VideoCodecRow &row : VideoCodecTable()) {
        // Which compressors exist depends on the machine, so those that are missing are passed
        // over instead of failing the case.
        if (!VideoCodecAvailable(row))
            continue;
        const std::string path = dir.Path() + "rec." + FourCCText(row.fourcc) + ".avi";
        SCOPED_TRACE(row.caption);
        {
            // The block ends the writer before the player opens the path, so the player reads a
            // closed, complete file.
            AviCompressOptions options;
            options.Codec = row.fourcc;
            std::string error, note;
            AviWriter w;
            ASSERT_TRUE(w.Open(path, 160, 120, 10, options, error, note)) << error;
            VideoFrame f;
            MakeFrame(f, 160, 120);
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x) {
                    const QColor &c = x < 80 ? left : right;
                    uint8_t *p = f.Row(y) + x * 3;
                    // Frame pixels are three bytes in the order blue, green, red. With the order
                    // reversed the orange half would come out blue, far outside the tolerance used
                    // below.
                    p[0] = uint8_t(c.blue()), p[1] = uint8_t(c.green()), p[2] = uint8_t(c.red());
                }
            for (int n = 0; n < 20; ++n)
                ASSERT_TRUE(w.Write(f));
            ASSERT_TRUE(w.Close());
        }
        // The first pass creates the window and opens the file through the dialog. Later passes
        // reuse the window and call OpenFile, and the name comparison keeps the first file from
        // being opened twice.
        VideoWindow &v = video_ ? Video() : Opened(path);
        if (v.WMP->FileName() != path) {
            std::string file = path;
            v.OpenFile(file, false);
        }
        ASSERT_EQ(v.OpenState, 1) << v.WMP->ErrorText();
        v.WMP->Play();
        ASSERT_TRUE(WaitFor([&] { return !v.WMP->LastFrame().isNull(); }))
            << "no picture, " << v.WMP->ErrorText();
        const QImage frame = v.WMP->LastFrame();
        // Lossy compressors shift the colours a little, so 30 per channel is allowed. The two
        // halves differ by 230 in both red and blue, so they cannot be mistaken for each other.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 &&
                   std::abs(a.blue() - b.blue()) < 30;
        };
        // Sampled in the middle of each half, at x = 40 and x = 120 of 160, because compression
        // can smear colour across the border at x = 80.
        const QColor l = frame.pixelColor(frame.width() / 4, frame.height() / 2);
        const QColor r = frame.pixelColor(frame.width() * 3 / 4, frame.height() / 2);
        EXPECT_TRUE(near(l, left)) << l.name().toStdString();
        EXPECT_TRUE(near(r, right)) << r.name().toStdString();
        v.WMP->Stop();
    }
}

// A picture larger than the screen opens scaled down, the whole window on the work area, even
// from a place near the screen's corner.
TEST_F(PlayersTest, APictureLargerThanTheScreenOpensWhollyOnTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The window starts 100 pixels from the corner of the work area, so opening the clip must move
    // it as well as scale it. The place is set before Opened, which reuses this same window.
    Video().Move(int(std::lround((work.right() - 100) * TwipsPerPixelX())),
                 int(std::lround((work.bottom() - 100) * TwipsPerPixelY())), 4800, 4800);
    VideoControls = true;
    VideoWindow &v = Opened(TheClips().huge);
    EXPECT_TRUE(WaitFor([&] { return work.contains(v.frameGeometry()); }))
        << v.frameGeometry().x() << "," << v.frameGeometry().y() << " "
        << v.frameGeometry().width() << " x " << v.frameGeometry().height();
    EXPECT_LT(v.ScaleWidth(), 2000);
    const QRect picture = v.WMP->PictureArea();
    // 2000 x 1500 is 4 : 3, and scaling has to keep that. The 0.01 covers rounding to whole
    // pixels.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 4.0 / 3.0, 0.01);
    EXPECT_TRUE(v.WMP->ShowControls());
}

TEST_F(PlayersTest, KeysAndTheMiddleButtonScrub) {
    VideoWindow &v = Opened(TheClips().scrub);
    MediaPlayer &p = *v.WMP;
    // The places are seconds in the 30 s clip, before and after the key.
    struct Step {
        int key, shift;
        double from, to;
    };
    // Keys 34 and 33 are Page Down and Page Up: 1 s alone, 10 s with shift value 2 or 4, one frame
    // (5 to 5.04) with 1. In 3, which is 1 and 2 together, the single frame wins. Keys 36 and 35
    // go to the start and to the end at 30 s.
    const Step steps[] = {
        {34, 0, 5, 6},       {34, 1, 5, 5.04},   {34, 2, 5, 15}, {34, 3, 5, 5.04},
        {33, 0, 5, 4},       {33, 4, 15, 5},     {36, 0, 5, 0},  {35, 0, 5, 30},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " shift " + std::to_string(s.shift));
        // Every row seeks to its own start, so a wrong result in one does not shift the next.
        SeekTo(p, s.from);
        Key(v, s.key, s.shift);
        // Read without waiting: the player has to report the new place as soon as the key handler
        // returns.
        EXPECT_NEAR(p.CurrentPosition(), s.to, 0.041);
    }

    // A drag of 5 pixels with the middle button: 1 s a pixel.
    SeekTo(p, 10);
    auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons held, Qt::MouseButton b) {
        // Qt takes the button that changed first and the buttons held second. A move therefore
        // changes none while the middle one is held, and a release names the middle one with none
        // held.
        QMouseEvent e(type, QPointF(x, 50), p.mapToGlobal(QPointF(x, 50)), b, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&p, &e);
    };
    // A move with no button held must leave the position alone. Only the 5 pixels between press
    // and release count, so 10 s becomes 15 s.
    mouse(QEvent::MouseMove, 40, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, 40, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseMove, 45, Qt::MiddleButton, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, 45, Qt::NoButton, Qt::MiddleButton);
    EXPECT_NEAR(p.CurrentPosition(), 15, 0.041);
    // Space plays and pauses the file.
    Key(v, 32, 0);
    EXPECT_TRUE(WaitFor([&] { return p.PlayState() == PlayerPlaying; }));
    Key(v, 32, 0);
    EXPECT_TRUE(WaitFor([&] { return p.PlayState() == PlayerPaused; }));
}

TEST_F(PlayersTest, FailedOpensShowTheirErrors) {
    // Starts from a file that opened well, so the first failure has to turn an OpenState of 1 into
    // 2.
    VideoWindow &v = Opened(TheClips().big);
    struct Case {
        std::string file, message;
    };
    testing::LoopbackHttp server; // nothing served: every path answers 404
    // A path that does not exist, a file that is no video, and an address the server refuses. The
    // message tells a file from a stream.
    const Case cases[] = {
        {TheClips().dir.Path() + "missing.avi", "Open file error"},
        {TheClips().text, "Open file error"},
        {"http://127.0.0.1:" + std::to_string(server.Port()) + "/none.avi", "Open stream error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        note_.note.texts.clear();
        std::string f = c.file;
        const double start = Clock();
        v.OpenFile(f, false);
        EXPECT_LT(Clock() - start, 10); // the player's own error, long before the bound
        EXPECT_EQ(v.OpenState, 2);
        EXPECT_EQ(note_.note.text, c.message);
    }
}

// The player's module is found beside the running program (the cases above play through it);
// without one that loads no player is made and the window stays closed, as when the back end
// cannot run.
TEST_F(PlayersTest, WithoutALoadableModuleNoPlayerIsMade) {
    // The destructor restores the module path even if the case is left early, since later cases
    // need the real one.
    struct Restore {
        std::string saved = MediaModule;
        ~Restore() { MediaModule = saved; }
    } restore;
    // This file exists but cannot be loaded, which is a different failure from the missing one
    // tried before it.
    const std::string damaged = TheClips().dir.Path() + "damaged.so";
    std::ofstream(damaged) << "not a library";
    for (const std::string &module : {TheClips().dir.Path() + "missing.so", damaged}) {
        SCOPED_TRACE(module);
        MediaModule = module;
        // Failure shows as a null pointer. The lines below check that the window copes with it
        // even though the dialog names a good clip.
        EXPECT_EQ(MediaPlayer::Create(main_.get(), "Player"), nullptr);
        answers_.files = {TheClips().big};
        VideoWindow &v = Video();
        v.Activate({});
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.WMP, nullptr);
    }
}

TEST_F(PlayersTest, AStreamIsStoppedAndAFilePausedWhereItWas) {
    VideoWindow &v = Opened(TheClips().scrub);
    MediaPlayer &p = *v.WMP;
    p.SetCurrentPosition(7);
    p.Play();
    ASSERT_TRUE(WaitFor([&] { return p.PlayState() == PlayerPlaying; }));
    // Activate toggles: a visible window is hidden, which pauses a file, and the next call shows
    // it again at the same place.
    v.Activate({}); // Hide
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(p.PlayState(), PlayerPaused);
    const double held = p.CurrentPosition();
    EXPECT_GE(held, 7);
    v.Activate({});
    EXPECT_EQ(answers_.asked, 1); // a file is loaded: no dialog
    EXPECT_NEAR(p.CurrentPosition(), held, 0.05);

    // The same clip as an HTTP stream.
    std::ifstream in(TheClips().scrub, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), {});
    testing::LoopbackHttp server;
    server.Serve("/scrub.avi", testing::LoopbackHttp::Ok(body));
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/scrub.avi";
    v.OpenFile(url, false);
    // A stream is captioned with its whole address, whereas a file shows its name without folder
    // and extension.
    EXPECT_EQ(v.Caption(), url);
    ASSERT_TRUE(WaitFor([&] { return p.PlayState() == PlayerPlaying; }, 10000));
    // Space and Esc both have to stop a stream, where a file would be paused.
    for (int key : {32, 27}) {
        SCOPED_TRACE(key);
        Key(v, key, 0);
        EXPECT_TRUE(WaitFor([&] { return p.PlayState() == PlayerStopped; }));
        // Esc also hides the window, so it is shown again before playback restarts for the next
        // pass.
        if (!v.isVisible())
            v.Show();
        p.Play();
        ASSERT_TRUE(WaitFor([&] { return p.PlayState() == PlayerPlaying; }, 10000));
    }
}

// Cancel in the first question leaves no empty window; the window key asks again.
TEST_F(PlayersTest, ACancelledOpenLeavesNoWindow) {
    answers_.files = {};
    VideoWindow &v = Video();
    v.Activate({});
    EXPECT_EQ(answers_.asked, 1);
    EXPECT_FALSE(v.isVisible());
    // The key that asked, still travelling, does not ask again before input runs.
    v.Activate({});
    EXPECT_EQ(answers_.asked, 1);
    // Lets the waiting input run, after which the window accepts a new request; without it the
    // next Activate would be swallowed like the one above.
    Sync();
    v.Activate({"", true, false}); // the address box, cancelled the same way
    EXPECT_FALSE(v.isVisible());
    Sync();
    answers_.files = {TheClips().big};
    v.Activate({});
    // Two and not three: the address box is not asked through the file dialog, so it leaves the
    // count alone.
    EXPECT_EQ(answers_.asked, 2);
    EXPECT_TRUE(v.isVisible());
}

// The window's key, Ctrl+F4, pressed while the file dialog is up cancels the dialog.
TEST_F(PlayersTest, TheWindowKeyCancelsItsFileDialog) {
    struct RealDialog : Answers {
        // Neither Accepted nor Rejected, so a dialog that was never run cannot pass the check
        // below.
        int result = -1;
        bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &) override {
            QDialog dialog;
            // exec blocks until the dialog ends, so the key has to be arranged beforehand and
            // posted from inside its event loop. Qt takes ownership of a posted event, hence the
            // plain new.
            WhenReady([&dialog] { return dialog.isVisible(); }, [&dialog] {
                QApplication::postEvent(&dialog,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_F4,
                                                      Qt::ControlModifier));
            });
            // A dialog the key did not reach ends after a while, accepted.
            QTimer::singleShot(5000, &dialog, [&dialog] { dialog.accept(); });
            result = dialog.exec();
            return false;
        }
    } host;
    DialogHost = &host;
    VideoWindow &v = Video();
    v.Activate({});
    EXPECT_EQ(host.result, QDialog::Rejected);
    EXPECT_FALSE(v.isVisible());
    // host is local to this case, so the global pointer goes back to the fixture's answers before
    // host is destroyed.
    DialogHost = &answers_;
}

TEST_F(PlayersTest, AddPlayerShowsTheFirstThenReusesHiddenWindows) {
    answers_.files = {TheClips().big};
    VideoWindow &v = Video();
    v.Activate({"", false, true}); // hidden: only shown
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(LoadedVideoWindows().size(), 1u);
    WaitFramed(v);

    const int left = v.Left();
    for (int i = 0; i < 3; ++i)
        v.Activate({"", false, true});
    std::vector<VideoWindow *> all = LoadedVideoWindows();
    ASSERT_EQ(all.size(), 4u);
    // LastX is in twips. Three further windows, each 25 pixels to the right of the last, add up to
    // 75 pixels from the first.
    EXPECT_DOUBLE_EQ(v.LastX, left + 3 * 25 * TwipsPerPixelX());
    for (VideoWindow *w : all) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->WMP, nullptr);
    }
    // The plain toggle hides the three added windows. The next request for a player then shows one
    // of them again, so the total stays 4 with 2 visible.
    for (size_t i = 1; i < all.size(); ++i)
        all[i]->Activate({});
    v.Activate({"", false, true});
    all = LoadedVideoWindows();
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](VideoWindow *w) { return w->isVisible(); }),
              2);
}

TEST_F(PlayersTest, EscInFullScreenDoesNotHide) {
    VideoWindow &v = Opened(TheClips().big);
    v.FullScreen();
    EXPECT_EQ(v.WMP->DisplaySize(), DisplayFullScreen);
    // DisplaySize changes at once, but the real full-screen state waits for the window manager.
    EXPECT_TRUE(WaitFor([&] { return v.WMP->isFullScreen(); }));
    Key(v, 27, 0);
    EXPECT_TRUE(v.isVisible());
    v.FullScreen();
    EXPECT_EQ(v.WMP->DisplaySize(), DisplayFit);
    // Leaving full screen must put the player back into the client area of its window; after that
    // Esc hides the window as usual.
    EXPECT_EQ(v.WMP->parentWidget(), v.Client());
    Key(v, 27, 0);
    EXPECT_FALSE(v.isVisible());
}

TEST_F(PlayersTest, SyncVideoStopsTheRunAndTheFirstPlayerFollows) {
    VideoWindow &v = Opened(TheClips().scrub);
    // Pretends that a simulation is running in real time, so that switching sync on has something
    // to stop.
    RunState = -1;
    RealTime = 0;
    v.ToggleSync();
    EXPECT_TRUE(VideoSync);
    EXPECT_EQ(RunState, 0);
    EXPECT_EQ(RealTime, 255);
    VideoSyncPlay(true);
    EXPECT_TRUE(WaitFor([&] { return v.WMP->PlayState() == PlayerPlaying; }));
    VideoSyncPlay(false);
    EXPECT_TRUE(WaitFor([&] { return v.WMP->PlayState() == PlayerPaused; }));
    SeekTo(*v.WMP, 25);
    VideoSyncShift(-10); // a snapshot 10 s earlier
    EXPECT_NEAR(v.WMP->CurrentPosition(), 15, 0.041);

    // Set to 0 again because switching on had made it 255; a switch-off that wrote it too would
    // show up here.
    RealTime = 0;
    v.ToggleSync(); // off: nothing else changes
    EXPECT_FALSE(VideoSync);
    EXPECT_EQ(RealTime, 0);
    RunState = 0;
}

// Adds the 360º window to the player fixture and keeps its settings, dialog answers and main form.
class Panorama : public PlayersTest {
protected:
    void TearDown() override {
        // The panorama window was made with the main form, which the base TearDown destroys, so it
        // has to go first.
        window_.reset();
        PlayersTest::TearDown();
    }
    Video360Window &Window() {
        if (!window_)
            window_ = std::make_unique<Video360Window>(main_.get());
        return *window_;
    }
    void Press(int code, int shift = 0) {
        int k = code, s = shift;
        Window().KeyDownHandler(k, s);
    }
    std::unique_ptr<Video360Window> window_;
};

TEST_F(Panorama, LoadsASeriesAndTurnsAndZoomsIt) {
    answers_.files = {TheClips().series};
    Video360Window &w = Window();
    w.Activate({});
    ASSERT_EQ(w.PlayerCount, 6);
    // The strip is the six pictures side by side: 6 x 320 = 1920, at the height of one.
    EXPECT_EQ(w.PanoramaWidth, 1920);
    EXPECT_EQ(w.PanoramaHeight, 240);
    EXPECT_EQ(w.Caption(), "clip (100 %)  -  0\xC2\xBA");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(w.Slot(k)->objectName().toStdString(), "Player" + std::to_string(k));
    EXPECT_TRUE(WaitFor([&] { return w.Slot(1)->PlayState() == PlayerPlaying; }));

    // One key press turns by one picture, 360 / 6 = 60 degrees.
    Press(39); // Right
    EXPECT_EQ(w.Caption(), "clip (100 %)  -  60\xC2\xBA");
    Press(39); // ignored after an acting key
    EXPECT_EQ(w.Caption(), "clip (100 %)  -  60\xC2\xBA");
    // Left acts and returns to 0, key 0 uses up the skipped turn, and the second Left goes below 0
    // and wraps to 300.
    Press(37);
    Press(0); // the skipped key need not act
    Press(37);
    EXPECT_EQ(w.Caption(), "clip (100 %)  -  300\xC2\xBA");
    Press(0);
    Press(107); // keypad +
    EXPECT_EQ(w.ZoomPercent, 150);
    // 1920 x 1.5 = 2880. Zooming also turns the view back to 0 degrees, as the caption shows.
    EXPECT_EQ(w.PanoramaWidth, 2880);
    EXPECT_EQ(w.Caption(), "clip (150 %)  -  0\xC2\xBA");
    // A strip wider than the screen: the window is as wide as the screen and ends at its edge.
    const int limit = static_cast<int>(std::lround(ScreenWidth * TwipsPerPixelX()));
    EXPECT_TRUE(WaitFor([&] { return w.Width() == limit && w.Left() == 0; }))
        << w.Left() << " " << w.Width() << " " << limit;
    // ... and stays so once the window manager's late answers are in.
    WaitSettled(w);
    EXPECT_EQ(w.Width(), limit);

    // The close box hides and pauses.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(WaitFor([&] { return w.Slot(1)->PlayState() == PlayerPaused; }));
    w.Activate({});
    EXPECT_EQ(answers_.asked, 1);
}

TEST_F(Panorama, TwelveFilesLoadTen) {
    Window().OpenSeries(TheClips().twelve);
    // A panorama holds at most ten players, so two of the twelve files are left out and the strip
    // is 10 x 64 = 640 wide.
    EXPECT_EQ(Window().PlayerCount, 10);
    EXPECT_EQ(Window().PanoramaWidth, 640);
    // The slots follow the numbers in the names. In alphabetical order cam10 would come straight
    // after cam1.
    EXPECT_EQ(Window().Slot(10)->FileName(), TheClips().dir.Path() + "twelve/cam10.avi");
    Window().RemovePlayers();
    EXPECT_EQ(Window().Client()->findChildren<MediaPlayer *>().size(), 0u);
}

TEST_F(Panorama, ANameWithoutADigitOrAnUnansweredFileFails) {
    // The name big.avi has no number to count from, so it cannot start a series.
    answers_.files = {TheClips().big};
    Video360Window &w = Window();
    w.Activate({});
    EXPECT_EQ(w.Caption(), "Video360");
    EXPECT_EQ(note_.note.text, "Open file error");
    EXPECT_EQ(w.Slot(1), nullptr);
    // The window stays visible after the failure, so the first call hides it and the second shows
    // it and asks again.
    w.Activate({}); // hide
    w.Activate({}); // asks again
    EXPECT_EQ(answers_.asked, 2);

    // Past the bound the file counts as not opened; the player stays in its slot.
    PanoramaLoadSeconds = 0.05;
    const double start = Clock();
    w.OpenSeries(TheClips().series);
    EXPECT_LT(Clock() - start, 5);
    EXPECT_EQ(w.PlayerCount, 0);
    EXPECT_NE(w.Slot(1), nullptr);
    EXPECT_EQ(note_.note.text, "Open file error");
}

// The 360º player draws the recorder's default compressor too.
TEST_F(Panorama, PlaysTheRecordersFiles) {
    TempFolder dir;
    const std::string path = dir.Path() + "cam1.avi";
    {
        AviCompressOptions options;
        options.Codec = DefaultVideoCodec;
        std::string error, note;
        AviWriter w;
        ASSERT_TRUE(w.Open(path, 160, 120, 10, options, error, note)) << error;
        VideoFrame f;
        MakeFrame(f, 160, 120);
        // All bytes equal give a grey that does not depend on channel order; only the brightness
        // is judged, within 12 for compression loss.
        for (uint8_t &b : f.bits)
            b = 200;
        for (int n = 0; n < 20; ++n)
            ASSERT_TRUE(w.Write(f));
        ASSERT_TRUE(w.Close());
    }
    Window().OpenSeries(path);
    // The new folder holds a single numbered file, so the series ends after one player.
    ASSERT_EQ(Window().PlayerCount, 1);
    MediaPlayer *p = Window().Slot(1);
    p->Play();
    ASSERT_TRUE(WaitFor([&] { return !p->LastFrame().isNull(); })) << p->ErrorText();
    const QColor c = p->LastFrame().pixelColor(80, 60);
    EXPECT_NEAR(c.red(), 200, 12);
    EXPECT_NEAR(c.green(), 200, 12);
    EXPECT_NEAR(c.blue(), 200, 12);
}

} // namespace
} // namespace tarvo
