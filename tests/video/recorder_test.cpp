// Screenshots and recordings of known windows under the test X server, judged by the pictures
// read back and by ffprobe and ffmpeg.
#include "common/files.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/views.h"
#include "tests/video/video_support.h"
#include "tests/video/video_windows.h"
#include "video/avi_writer.h"
#include "video/capture_mode.h"
#include "video/recorder.h"
#include "video/screenshot.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>

#include <fstream>

namespace tarvo {
namespace {

using namespace test;

// Two colours that are easy to tell apart. They are compared exactly, which works because PNG and
// uncompressed video lose nothing.
const QColor kMain(200, 40, 40), kView(40, 180, 60);

// Fixture that points the recorder at a temporary folder with fixed settings and notes the toolbar
// icons it asks for. The old folder, compressor options and launch fields are put back afterwards.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiApp();
        WindowManager(); // frames and title bars
        savedFolder_ = VideosFolder;
        savedOptions_ = AviOptions;
        savedFields_ = MissionFields;
        VideosFolder = dir_.Path();
        VideoMode = 1;
        // A low rate keeps the files small and makes the closing second exactly 5 frames.
        VideoFPS = 5;
        CaptureMouse = false;
        AviOptions = {};
        // Uncompressed video, so frames read back can be compared with the screen byte for byte.
        AviOptions.Codec = FourCC('D', 'I', 'B', ' ');
        MissionFields.SetText("Preset", "Default");
        if (Views.empty())
            Views.resize(1);
        // A null context stands for a closed view. Cases that need an open one store the address
        // of a dummy variable.
        Views[0].GLContext = nullptr;
        icons_.clear();
        EngineFrontend.ToolBarSetIcon = [this](const std::string &b, int32_t i) {
            icons_.push_back(b + " " + std::to_string(i));
        };
    }
    void TearDown() override {
        // A case that fails midway can leave a recording running; command 3 ends it before the
        // folder and options change back.
        if (VideoState == -1)
            VideoRecord(3, "");
        VideosFolder = savedFolder_;
        AviOptions = savedOptions_;
        MissionFields = savedFields_;
        VideoMode = 0;
        VideoFPS = 30;
        CaptureMouse = false;
        Views[0].GLContext = nullptr;
        EngineFrontend.ToolBarSetIcon = nullptr;
    }

    TempFolder dir_;
    BoundNote note_;
    std::vector<std::string> icons_;

private:
    std::string savedFolder_;
    AviCompressOptions savedOptions_;
    LaunchFields savedFields_;
};

QColor CentreOf(const QImage &image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Frames are packed rows of blue, green, red with no padding. For 240 x 160 the centre pixel
// starts at (80 x 240 + 120) x 3 = 57960.
QColor CentreOfFrame(const std::vector<uint8_t> &bgr, int w, int h) {
    const size_t at = (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 3;
    return QColor(bgr[at + 2], bgr[at + 1], bgr[at]);
}

TEST(VideoNames, PresetAndStampNameTheFileAndNeverLeaveTheFolder) {
    EXPECT_EQ(VideoBaseName("Videos/", "Default", "20240131.235959") + ".png",
              "Videos/Default.20240131.235959.png");
    // Slashes and the colon become underscores while the dots stay. Without a separator ".." is
    // just part of a name, so the file remains in the given folder.
    const std::string odd = VideoBaseName("/v/", "a/../b:c", "20240131.235959");
    EXPECT_EQ(odd, "/v/a_.._b_c.20240131.235959");
    EXPECT_EQ(FolderOf(odd), "/v/");
    // With no preset the dot after it is dropped too.
    EXPECT_EQ(VideoBaseName("/v/", "", "20240131.235959"), "/v/20240131.235959");
    // 12.345 s is written as 12345 milliseconds, padded with zeros to 11 digits, so that names
    // sort by time.
    EXPECT_EQ(EventRecordingName(12.345, "Lift off"), "00000012345.Lift off");

    TempFolder dir;
    const std::string base = dir.Path() + "Default.20240131.235959";
    EXPECT_EQ(FreeFileName(base, "png"), base + ".png");
    std::ofstream(base + ".png") << "x";
    // Numbering starts at 2 because the plain name counts as the first. It is separate for each
    // extension, as the avi check at the end shows.
    EXPECT_EQ(FreeFileName(base, "png"), base + ".2.png");
    std::ofstream(base + ".2.png") << "x";
    EXPECT_EQ(FreeFileName(base, "png"), base + ".3.png");
    EXPECT_EQ(FreeFileName(base, "avi"), base + ".avi");
}

TEST_F(RecorderTest, ScreenshotAreaFollowsTheCaptureMode) {
    // The two windows do not overlap, so the centre colour proves which of them was taken.
    ColourWindow main(kMain, {100, 120, 300, 200});
    ColourWindow view(kView, {500, 150, 240, 160});
    WindowHooks hooks(&main, &view);
    struct Case {
        int32_t mode;
        bool viewOpen;
        QSize size;
        QColor centre; // invalid: not checked
    };
    // Modes 0 and -1 take the whole 1280 x 1024 screen, 1 and 4 the main window. Modes 2 and 3
    // take the view if it is open and fall back to the main window if not.
    const Case cases[] = {
        {0, false, {1280, 1024}, {}}, {-1, true, {1280, 1024}, {}},  {1, true, {300, 200}, kMain},
        {4, true, {300, 200}, kMain}, {2, false, {300, 200}, kMain}, {3, false, {300, 200}, kMain},
        {2, true, {240, 160}, kView}, {3, true, {240, 160}, kView},
    };
    // Only its address matters: a pointer that is not null marks the view as open.
    int dummyContext = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " view " << c.viewOpen);
        VideoMode = c.mode;
        Views[0].GLContext = c.viewOpen ? &dummyContext : nullptr;
        const std::string path = SaveScreenshot();
        ASSERT_NE(path, "") << note_.note.text;
        EXPECT_EQ(ExtensionOf(path), ".png");
        EXPECT_EQ(note_.note.text, "Screenshot saved: " + path);
        const QImage shot(QString::fromStdString(path));
        EXPECT_EQ(shot.size(), c.size);
        if (c.centre.isValid()) {
            EXPECT_EQ(CentreOf(shot), c.centre);
        }
    }
    // Eight shots in about a second: every one kept under a name of its own.
    EXPECT_EQ(dir_.Files().size(), 8u);
    for (const std::string &f : dir_.Files())
        EXPECT_EQ(f.rfind("Default.", 0), 0u) << f;
}

TEST_F(RecorderTest, ScreenshotThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    ColourWindow main(kMain, {100, 120, 200, 100});
    WindowHooks hooks(&main, nullptr);
    // The folder is not created on demand, so the write fails; the result is an empty path and a
    // message.
    VideosFolder = dir_.Path() + "missing/";
    EXPECT_EQ(SaveScreenshot(), "");
    EXPECT_NE(note_.note.text.find("Screenshot failed"), std::string::npos) << note_.note.text;
    EXPECT_TRUE(dir_.Files().empty());
}

TEST_F(RecorderTest, PointerIsDrawnAtItsPlaceOnlyWhenAskedAndShowing) {
    ColourWindow main(kMain, {100, 120, 300, 200});
    WindowHooks hooks(&main, nullptr);
    const QPoint corner = main.mapToGlobal(QPoint(0, 0));
    QCursor::setPos(corner + QPoint(150, 100));
    // The X server moves the pointer in its own time, so the shot has to wait until the new place
    // is reported.
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == corner + QPoint(150, 100); }));
    PointerPicture pointer;
    ASSERT_TRUE(ReadPointerPicture(pointer));
    // Takes a screenshot and counts the pixels that are not the window's colour. They must lie in
    // the 32 x 32 box where the pointer picture belongs; one outside it fails the case.
    auto marked = [&] {
        const QImage shot(QString::fromStdString(SaveScreenshot()));
        int changed = 0, outside = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != kMain) {
                    // The picture is placed by its hot spot, not its corner: with a hot spot of 4,
                    // 4 the box would start at 146, 96.
                    const int dx = x - (150 - pointer.hotX), dy = y - (100 - pointer.hotY);
                    (dx >= 0 && dx < 32 && dy >= 0 && dy < 32 ? changed : outside)++;
                }
        EXPECT_EQ(outside, 0);
        return changed;
    };
    EXPECT_EQ(marked(), 0); // "Capture mouse" off
    CaptureMouse = true;
    // More than a few pixels is enough, because the exact shape depends on the cursor theme.
    EXPECT_GT(marked(), 10);
    main.setCursor(Qt::BlankCursor);
    Sync();
    EXPECT_EQ(marked(), 0); // hidden
}

struct Recorded {
    test::Probe probe;
    std::vector<std::vector<uint8_t>> frames;
};

Recorded Read(const std::string &path) {
    Recorded r;
    // Probed first because the decoder needs the width and height to cut its output into frames.
    r.probe = ProbeVideo(path);
    std::string errors;
    r.frames = DecodeFrames(path, r.probe.width, r.probe.height, &errors);
    EXPECT_EQ(errors, "") << path;
    return r;
}

TEST_F(RecorderTest, RecordingOfTheMainWindowTakesItsFrameAndEndsOnOneSecond) {
    ColourWindow main(kMain, {100, 120, 300, 200});
    WindowHooks hooks(&main, nullptr);
    // Includes the title bar and borders. Recordings of the main window take this area, whereas
    // its screenshots are just 300 x 200.
    const ScreenRect frame = FrameOf(main);
    // Command 1 toggles: it starts a recording when idle and ends a running one. Command 7 adds
    // one frame.
    VideoRecord(1, "");
    EXPECT_EQ(VideoState, -1);
    const std::string path = CurrentRecording().path;
    EXPECT_EQ(FileNameOf(path).rfind("Default.", 0), 0u);
    EXPECT_EQ(ExtensionOf(path), ".avi");
    for (int i = 0; i < 3; ++i)
        VideoRecord(7, "");
    // Ending with command 1 appends one more second, 5 frames at this rate, so the 3 frames above
    // become 8.
    VideoRecord(1, "");
    EXPECT_EQ(VideoState, 0);
    EXPECT_EQ(icons_, (std::vector<std::string>{"Record 2", "Record 1"}));

    const Recorded r = Read(path);
    EXPECT_EQ(r.probe.codec, "rawvideo");
    EXPECT_EQ(r.probe.rate, "5/1");
    EXPECT_EQ(r.probe.frames, 3 + 5);
    // The whole window, frame and title bar too (with a window manager there is one).
    EXPECT_EQ(r.probe.width, frame.width);
    EXPECT_EQ(r.probe.height, frame.height);
    EXPECT_GE(frame.height, main.height());
    ASSERT_EQ(r.frames.size(), 8u);
    const QPoint inside = main.mapToGlobal(QPoint(150, 100));
    // Screen position minus the corner of the frame gives the place in the picture; times three
    // for the bytes of a pixel.
    const size_t at =
        (size_t(inside.y() - frame.top) * size_t(frame.width) + size_t(inside.x() - frame.left)) *
        3;
    EXPECT_EQ(QColor(r.frames[0][at + 2], r.frames[0][at + 1], r.frames[0][at]), kMain);
    // Uncompressed frames are the screen's pixels.
    ScreenGrabber grab;
    ASSERT_TRUE(grab.Open(frame.width, frame.height));
    ASSERT_TRUE(grab.Grab(frame.left, frame.top));
    VideoFrame now;
    MakeFrame(now, frame.width, frame.height);
    CopyScreenToFrame(grab, now);
    EXPECT_EQ(r.frames.back(), FramePixels(now));
}

TEST_F(RecorderTest, AreaIsFixedAtTheStart) {
    ColourWindow main(kMain, {100, 120, 300, 200});
    ColourWindow view(kView, {500, 150, 240, 160});
    WindowHooks hooks(&main, &view);
    int dummyContext = 0;
    Views[0].GLContext = &dummyContext;
    VideoMode = 2;
    VideoRecord(1, "");
    const std::string path = CurrentRecording().path;
    VideoRecord(7, "");
    // Moved and resized between two frames: the second must still come from the old area and keep
    // its 240 x 160.
    view.move(700, 600);
    view.resize(100, 100);
    WaitFor([&] { return view.size() == QSize(100, 100); });
    WaitSettled(view);
    VideoRecord(7, "");
    VideoRecord(1, "");
    const Recorded r = Read(path);
    EXPECT_EQ(r.probe.width, 240);
    EXPECT_EQ(r.probe.height, 160);
    ASSERT_EQ(r.frames.size(), 2u + 5u);
    EXPECT_EQ(CentreOfFrame(r.frames[0], 240, 160), kView);
    EXPECT_NE(CentreOfFrame(r.frames[1], 240, 160), kView); // the window has gone from there
}

TEST_F(RecorderTest, PointerOfTheStartIsDrawnAllThrough) {
    ColourWindow main(kMain, {100, 120, 300, 200});
    WindowHooks hooks(&main, nullptr);
    VideoMode = 0; // the virtual screen: the frame's pixels are screen positions
    CaptureMouse = true;
    // Counts the pixels in a 20 x 20 box that differ from the window's colour. The index uses a
    // row of 1280 pixels because mode 0 records the whole screen.
    auto pointerPixels = [&](const std::vector<uint8_t> &f, QPoint at) {
        int n = 0;
        for (int y = at.y(); y < at.y() + 20; ++y)
            for (int x = at.x(); x < at.x() + 20; ++x) {
                const size_t i = (size_t(y) * 1280 + size_t(x)) * 3;
                n += QColor(f[i + 2], f[i + 1], f[i]) != kMain;
            }
        return n;
    };
    const QPoint spot = main.mapToGlobal(QPoint(100, 80));
    QCursor::setPos(spot);
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == spot; }));
    VideoRecord(1, "");
    // Whether the pointer is drawn is decided at the start and kept until the recording ends.
    EXPECT_TRUE(CurrentRecording().drawsPointer);
    const std::string shown = CurrentRecording().path;
    VideoRecord(7, "");
    main.setCursor(Qt::BlankCursor); // hidden after the start: still drawn
    Sync();
    VideoRecord(7, "");
    VideoRecord(3, "");
    // Hidden at the start: never drawn, even once it shows again.
    VideoRecord(1, "");
    EXPECT_FALSE(CurrentRecording().drawsPointer);
    const std::string hidden = CurrentRecording().path;
    main.unsetCursor();
    Sync();
    VideoRecord(7, "");
    VideoRecord(3, "");

    PointerPicture p;
    ReadPointerPicture(p);
    // The box starts at the pointer picture's corner and lies well inside the window, so a pixel
    // of another colour there belongs to the pointer.
    const QPoint box = spot - QPoint(p.hotX, p.hotY);
    const Recorded a = Read(shown), b = Read(hidden);
    ASSERT_GE(a.frames.size(), 2u);
    ASSERT_GE(b.frames.size(), 1u);
    EXPECT_GT(pointerPixels(a.frames[0], box), 10);
    EXPECT_GT(pointerPixels(a.frames[1], box), 10);
    EXPECT_EQ(pointerPixels(b.frames[0], box), 0);
}

TEST_F(RecorderTest, OnboardEventsCutTheVideoIntoFilesWithoutTheClosingSecond) {
    ColourWindow main(kMain, {100, 120, 200, 100});
    WindowHooks hooks(&main, nullptr);
    VideoMode = 3;
    // Command 2 starts a recording with an event name. Given during a recording, it closes the
    // current file and goes on in a new one.
    VideoRecord(2, EventRecordingName(12.345, "Lift off"));
    const std::string first = CurrentRecording().path;
    const std::string end = ".00000012345.Lift off.avi";
    // Checked first because a shorter path would make the unsigned subtraction below wrap around.
    ASSERT_GT(first.size(), end.size());
    EXPECT_EQ(first.substr(first.size() - end.size()), end);
    EXPECT_EQ(FolderOf(first), dir_.Path());
    VideoRecord(7, "");
    VideoRecord(7, "");
    // The slash in the event name must not be taken as a folder.
    VideoRecord(2, EventRecordingName(20.5, "Stage 1/2 off"));
    EXPECT_EQ(VideoState, -1);
    const std::string second = CurrentRecording().path;
    EXPECT_NE(second, first);
    EXPECT_EQ(FolderOf(second), dir_.Path());
    VideoRecord(7, "");
    VideoRecord(3, "");
    // Exactly the frames asked for: neither the cut by command 2 nor the stop by command 3 adds
    // the extra second that command 1 does.
    EXPECT_EQ(ProbeVideo(first).frames, 2);
    EXPECT_EQ(ProbeVideo(second).frames, 1);
    EXPECT_EQ(dir_.Files().size(), 2u);
}

TEST_F(RecorderTest, CommandTable) {
    ColourWindow main(kMain, {100, 120, 120, 80});
    WindowHooks hooks(&main, nullptr);
    int dialogs = 0;
    // Stands in for the compressor dialog; it counts its calls and returns a choice that can be
    // recognised in AviOptions.
    VideoHooks.ChooseCompressor = [&](AviCompressOptions &o) {
        ++dialogs;
        o.Codec = FourCC('M', 'J', 'P', 'G');
        o.Quality = 5000;
        o.KeyFrames = 7;
        return true;
    };
    // With nothing recording these commands have no effect and create no file.
    for (int32_t idle : {3, 4, 5, 7}) {
        VideoRecord(idle, "");
        EXPECT_EQ(VideoState, 0) << idle;
    }
    EXPECT_TRUE(dir_.Files().empty());
    VideoRecord(2, "");
    EXPECT_EQ(VideoState, -1);
    // Commands 4 to 6 leave a running recording alone. Command 6 would open the compressor dialog
    // when idle, but the count stays 0 here.
    for (int32_t busy : {4, 5, 6}) {
        VideoRecord(busy, "");
        EXPECT_EQ(VideoState, -1) << busy;
    }
    EXPECT_EQ(dialogs, 0);
    VideoRecord(3, "");
    EXPECT_EQ(VideoState, 0);
    VideoRecord(6, "");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(AviOptions.Codec, FourCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(AviOptions.Quality, 5000);
    EXPECT_EQ(AviOptions.KeyFrames, 7);
    // Cancel keeps the options.
    VideoHooks.ChooseCompressor = [&](AviCompressOptions &o) {
        o.Codec = 0;
        return false;
    };
    VideoRecord(6, "");
    EXPECT_EQ(AviOptions.Codec, FourCC('M', 'J', 'P', 'G'));
}

TEST_F(RecorderTest, FrameThatCannotBeWrittenStopsWithAMessage) {
    ColourWindow main(kMain, {100, 120, 120, 80});
    WindowHooks hooks(&main, nullptr);
    VideosFolder = dir_.Path() + "missing/";
    VideoRecord(1, "");
    // The start succeeds although the folder is missing; the failure appears with the first frame,
    // which also ends the recording and sets the icon back.
    EXPECT_EQ(VideoState, -1);
    VideoRecord(7, "");
    EXPECT_EQ(VideoState, 0);
    EXPECT_EQ(note_.note.text, "Video recording failed");
    EXPECT_EQ(icons_.back(), "Record 1");
}

TEST_F(RecorderTest, CaptureModeKeepsOneStoredModeAndBringsTheDisplaysInLine) {
    std::vector<std::string> calls;
    VideoHooks = {};
    VideoHooks.ActivateRecordButton = [&](bool on) { calls.push_back(on ? "active" : "plain"); };
    VideoHooks.SetTools = [&](int32_t bits, int32_t mode) {
        calls.push_back("tools " + std::to_string(bits) + " " + std::to_string(mode));
    };
    VideoHooks.SetEventLabels = [&](const std::string &c) { calls.push_back(c); };
    VideoHooks.OptionsUpdateScreen = [&](bool force) {
        calls.push_back(force ? "screen force" : "screen");
    };
    struct Case {
        int32_t mode;
        bool refresh;
        int32_t stored;
        std::vector<std::string> calls;
    };
    // The rows build on each other. Mode -1 applies the stored mode again, here the 3 of the row
    // before. Mode 4 updates the displays but is not stored, so the 1 stays. A refresh adds an
    // unforced screen update at the end.
    const Case cases[] = {
        {3, false, 3, {"active", "tools 512 0", "Rec Save Log"}},
        {-1, true, 3, {"active", "tools 512 0", "Rec Save Log", "screen"}},
        {1, true, 1, {"plain", "tools 512 -1", "Pause Save Log", "screen"}},
        {4, false, 1, {"plain", "tools 512 -1", "Pause Save Log"}},
        {0, false, 0, {"plain", "tools 512 -1", "Pause Save Log"}},
    };
    for (const Case &c : cases) {
        calls.clear();
        SetCaptureMode(c.mode, c.refresh);
        EXPECT_EQ(VideoMode, c.stored) << c.mode;
        EXPECT_EQ(calls, c.calls) << c.mode;
    }
    // The hooks refer to the local calls list, so they are cleared before it goes out of scope.
    VideoHooks = {};
}

} // namespace
} // namespace tarvo
