// Pictures into one AVI: sizes, order, the stops, and the long-operation rule of the note.
#include "common/file_dialogs.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tests/ui/ui_test_support.h"
#include "tests/video/video_support.h"
#include "video/avi_writer.h"
#include "video/images_to_video.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

namespace tarvo {
namespace {

using namespace test;

// Sets up uncompressed video at 25 frames a second, so that decoded pixels can be compared closely
// with the pictures that went in. The options are global and are put back after each case; the
// folder and the note belong to the fixture and are new for each case.
class ImagesToVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiApp();
        savedOptions_ = AviOptions;
        AviOptions = {};
        AviOptions.Codec = FourCC('D', 'I', 'B', ' ');
        VideoFPS = 25;
    }
    void TearDown() override {
        AviOptions = savedOptions_;
        VideoFPS = 30;
    }
    // Pictures p0 .. p5: the even ones 64 x 48, the odd ones 100 x 30, each a colour of its own.
    std::vector<std::string> Pictures(int n) {
        std::vector<std::string> paths;
        // The colour identifies the picture: number 5 has red 200 and green 50. The formula holds
        // up to number 6 (240 and 20); number 7 would ask for red 280 and green -10, which are
        // outside a channel's range. The alternating sizes force every second picture to be
        // scaled.
        for (int i = 0; i < n; ++i) {
            QImage image(i % 2 ? QSize(100, 30) : QSize(64, 48), QImage::Format_RGB888);
            image.fill(QColor(40 * i, 200 - 30 * i, 100));
            const std::string path = dir_.Path() + "p" + std::to_string(i) + ".bmp";
            image.save(QString::fromStdString(path));
            paths.push_back(path);
        }
        return paths;
    }
    TempFolder dir_;
    BoundNote note_;

private:
    AviCompressOptions savedOptions_;
};

TEST_F(ImagesToVideoTest, PicturesOfTwoSizesMakeOneVideoOfTheFirstSize) {
    const std::vector<std::string> paths = Pictures(6);
    const std::string out = ConvertImagesToVideo(paths);
    EXPECT_EQ(out, dir_.Path() + "p0.avi");
    EXPECT_EQ(DecodeErrors(out), "");
    const Probe p = ProbeVideo(out);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_EQ(p.rate, "25/1");
    EXPECT_EQ(p.frames, 6);
    const auto frames = DecodeFrames(out, 64, 48);
    // Fatal, because the loop below indexes six frames.
    ASSERT_EQ(frames.size(), 6u);
    // The centre of a 64 x 48 frame is row 24, column 32, so its three bytes start at (24 * 64 +
    // 32) * 3 = 4704. The tolerance of 2 allows for rounding in scaling and decoding.
    for (int i = 0; i < 6; ++i) {
        // Blue, green, red of the picture's colour, also where it was scaled.
        const uint8_t *centre = frames[size_t(i)].data() + (24 * 64 + 32) * 3;
        EXPECT_NEAR(centre[2], 40 * i, 2) << i;
        EXPECT_NEAR(centre[1], 200 - 30 * i, 2) << i;
    }
    EXPECT_FALSE(note_.note.Active);
    EXPECT_FALSE(note_.note.visible); // hidden at the end
    EXPECT_EQ(note_.note.texts.front(),
              "Converting images to video, please wait \xE2\x80\xA6 (0%)");

    // A second conversion keeps the first video.
    EXPECT_EQ(ConvertImagesToVideo(paths), dir_.Path() + "p0.2.avi");
    // Still six frames under the first name: the second run neither replaced nor extended that
    // file.
    EXPECT_EQ(ProbeVideo(dir_.Path() + "p0.avi").frames, 6);
}

TEST_F(ImagesToVideoTest, UnreadablePictureEndsTheVideoAndKeepsWhatWasWritten) {
    std::vector<std::string> paths = Pictures(4);
    // The temporary stream truncates the bitmap and is closed at the end of the statement, so the
    // bad bytes are on disk before the conversion starts. Pictures 0 and 1 come before it, hence
    // two frames; picture 3 is readable but is not reached.
    std::ofstream(paths[2]) << "not a picture";
    const std::string out = ConvertImagesToVideo(paths);
    EXPECT_EQ(DecodeErrors(out), "");
    EXPECT_EQ(ProbeVideo(out).frames, 2);
}

TEST_F(ImagesToVideoTest, StopOnTheNoteEndsIt) {
    const std::vector<std::string> paths = Pictures(6);
    note_.stopAfter = 3; // the user closes the note before the fourth picture
    const std::string out = ConvertImagesToVideo(paths);
    // A stopped conversion still returns its path, and the file can be probed with the three
    // frames written so far.
    EXPECT_EQ(ProbeVideo(out).frames, 3);
}

// Stands in for the file dialog: it counts the calls, keeps a copy of the request and returns the
// prepared paths as if the user had pressed OK.
class CountingDialogs : public FileDialogHost {
public:
    int shows = 0;
    FileDialogRecord seen;
    std::vector<std::string> answer;
    bool Show(FileDialogKind, FileDialogRecord &d, std::vector<std::string> &a) override {
        ++shows;
        seen = d;
        a = answer;
        return true;
    }
    bool Confirm(const std::string &) override { return false; }
    std::string PresetName() override { return ""; }
};

TEST_F(ImagesToVideoTest, AsksForImageFilesUnlessAnotherLongOperationHoldsTheNote) {
    CountingDialogs dialogs;
    FileDialogHost *saved = DialogHost;
    // The global now points at a local object, so it must be set back before this function ends.
    DialogHost = &dialogs;
    const std::string savedFolder = VideosFolder;
    VideosFolder = dir_.Path();
    std::vector<std::string> paths = Pictures(3);
    // Given out of order on purpose: unsorted, the video would be named after p2.
    dialogs.answer = {paths[2], paths[0], paths[1]};

    // A note that is already active stands for another long operation; the command must then
    // return without even showing the dialog.
    note_.note.Active = true;
    ImagesToVideo();
    EXPECT_EQ(dialogs.shows, 0);

    note_.note.Active = false;
    ImagesToVideo();
    EXPECT_EQ(dialogs.shows, 1);
    EXPECT_EQ(dialogs.seen.filterIndex, 9);
    // The dialog has to open in the videos folder, which was set to the temporary folder above.
    EXPECT_EQ(dialogs.seen.initialFolder, dir_.Path());
    // Sorted: the video is named after p0 and has its size.
    const Probe p = ProbeVideo(dir_.Path() + "p0.avi");
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.frames, 3);

    DialogHost = saved;
    VideosFolder = savedFolder;
}

} // namespace
} // namespace tarvo
