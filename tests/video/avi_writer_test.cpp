// The AVI files of every compressor of the table, judged by ffprobe and ffmpeg.
#include "state/settings.h"
#include "tests/video/video_support.h"
#include "video/avi_writer.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::DecodeErrors;
using test::DecodeFrames;
using test::FramePixels;
using test::ProbeVideo;
using test::Psnr;
using test::TempFolder;

// A smooth moving picture with a sharp bar, so that lossy codecs have something to keep.
void Paint(VideoFrame &f, int step) {
    for (int y = 0; y < f.Height(); ++y) {
        uint8_t *row = f.Row(y);
        for (int x = 0; x < f.Width(); ++x) {
            // Bars are 16 pixels wide, one in every 64, and move right by 16 with each step: at
            // step 0 they cover x from 0 to 15, at step 1 from 16 to 31.
            const bool bar = (x / 16) % 4 == step % 4;
            row[x * 3 + 0] = uint8_t(bar ? 240 : (x * 255) / f.Width());
            row[x * 3 + 1] = uint8_t((y * 255) / f.Height());
            // Step 4, the last one used, gives 168; from step 13 on the sum would pass 255 and
            // wrap round.
            row[x * 3 + 2] = uint8_t(bar ? 30 : 128 + step * 10);
        }
    }
}

struct CodecCase {
    int32_t code;
    const char *probeName;
    int32_t align;  // the size ffprobe reports is padded to this
    double minPsnr; // 99: decodes equal
};

const CodecCase kCodecs[] = {
    {FourCC('m', 's', 'v', 'c'), "msvideo1", 4, 20}, {FourCC('M', 'J', 'P', 'G'), "mjpeg", 1, 26},
    {FourCC('D', 'I', 'B', ' '), "rawvideo", 1, 99}, {0, "rawvideo", 1, 99},
    {FourCC('X', 'V', 'I', 'D'), "mpeg4", 2, 28},    {FourCC('F', 'M', 'P', '4'), "mpeg4", 2, 28},
    {FourCC('D', 'I', 'V', 'X'), "mpeg4", 2, 28},    {FourCC('D', 'X', '5', '0'), "mpeg4", 2, 28},
    {FourCC('c', 'v', 'i', 'd'), "cinepak", 4, 20},  {FourCC('F', 'F', 'V', '1'), "ffv1", 1, 99},
};

struct SizeCase {
    int width, height, fps;
};
// Widths that are no multiple of 4, so both kinds of padding are met: a row of 641 pixels takes
// 1923 bytes and is stored in 1924, and a codec that needs multiples of 4 widens it to 644.
const SizeCase kSizes[] = {{641, 21, 1}, {643, 18, 30}, {641, 18, 100}};

int Padded(int n, int align) {
    // Rounds up to the next multiple: 641 with 4 gives 644 / 4 * 4 = 644, and an align of 1 leaves
    // the number as it is.
    return (n + align - 1) / align * align;
}

TEST(AviWriter, EveryCompressorWritesSoundFilesOfItsSizeRateAndFrameCount) {
    TempFolder dir;
    for (const CodecCase &c : kCodecs) {
        for (const SizeCase &s : kSizes) {
            // Two sizes share the width 641, so the rate is part of the name to keep their files
            // apart.
            const std::string path = dir.Path() + FourCCText(c.code) + "." +
                                     std::to_string(s.width) + "." + std::to_string(s.fps) + ".avi";
            SCOPED_TRACE(path);
            AviCompressOptions options;
            options.Codec = c.code;
            options.KeyFrames = 3;
            std::string error, note;
            AviWriter w;
            ASSERT_TRUE(w.Open(path, s.width, s.height, s.fps, options, error, note)) << error;
            EXPECT_EQ(note, "");
            VideoFrame f;
            MakeFrame(f, s.width, s.height);
            std::vector<std::vector<uint8_t>> written;
            for (int i = 0; i < 5; ++i) {
                Paint(f, i);
                ASSERT_TRUE(w.Write(f));
                // Copied now because f is painted over in the next round.
                written.push_back(FramePixels(f));
            }
            // Closed before the file is probed, so that it is complete on disk.
            ASSERT_TRUE(w.Close());

            const test::Probe p = ProbeVideo(path);
            EXPECT_EQ(p.codec, c.probeName);
            EXPECT_EQ(p.width, Padded(s.width, c.align));
            EXPECT_EQ(p.height, Padded(s.height, c.align));
            EXPECT_EQ(p.rate, std::to_string(s.fps) + "/1");
            EXPECT_EQ(p.frames, 5);

            // The picture itself, without the padding.
            std::string errors;
            const auto decoded = DecodeFrames(path, p.width, p.height, &errors);
            EXPECT_EQ(errors, "");
            ASSERT_EQ(decoded.size(), 5u);
            for (size_t i = 0; i < decoded.size(); ++i) {
                std::vector<uint8_t> crop;
                for (int y = 0; y < s.height; ++y) {
                    // The padding lies at the right and the bottom. Rows are stepped by the padded
                    // width but only s.width pixels are taken: with 641 padded to 644, the last 9
                    // bytes of each row are dropped.
                    const auto row = decoded[i].begin() + long(y) * p.width * 3;
                    crop.insert(crop.end(), row, row + long(s.width) * 3);
                }
                if (c.minPsnr >= 99)
                    EXPECT_EQ(crop, written[i]) << "frame " << i;
                else
                    EXPECT_GT(Psnr(crop, written[i]), c.minPsnr) << "frame " << i;
            }
        }
    }
}

TEST(AviWriter, QualityMapsOntoTheQuantiserAndChangesTheFile) {
    EXPECT_EQ(QualityToQuantiser(10000), 1);
    EXPECT_EQ(QualityToQuantiser(0), 31);
    // On the straight line from 31 at quality 0 to 1 at 10000, 7500 gives 31 - 22.5 = 8.5, and the
    // result is 8. The two values below lie outside the range and are held to its ends.
    EXPECT_EQ(QualityToQuantiser(7500), 8);
    EXPECT_EQ(QualityToQuantiser(-5), 31);
    EXPECT_EQ(QualityToQuantiser(20000), 1);

    TempFolder dir;
    auto write = [&](int32_t quality) {
        const std::string path = dir.Path() + "q" + std::to_string(quality) + ".avi";
        AviCompressOptions options;
        options.Codec = FourCC('M', 'J', 'P', 'G');
        options.Quality = quality;
        std::string error, note;
        AviWriter w;
        EXPECT_TRUE(w.Open(path, 320, 240, 30, options, error, note));
        VideoFrame f;
        MakeFrame(f, 320, 240);
        Paint(f, 1);
        EXPECT_TRUE(w.Write(f));
        EXPECT_TRUE(w.Close());
        // Measured after Close, when everything has been written. The picture is the same for both
        // qualities, so only the quality can change the size.
        return std::filesystem::file_size(path);
    };
    EXPECT_GT(write(10000), write(2000));
}

TEST(AviWriter, UnknownCodeFallsBackToVideo1AndSaysSo) {
    TempFolder dir;
    const std::string path = dir.Path() + "x.avi";
    AviCompressOptions options;
    options.Codec = FourCC('Z', 'Z', 'Z', 'Z');
    std::string error, note;
    AviWriter w;
    // An unknown code is no failure: Open succeeds and the caller learns of the replacement only
    // through note.
    ASSERT_TRUE(w.Open(path, 30, 30, 10, options, error, note));
    EXPECT_NE(note.find("ZZZZ"), std::string::npos) << note;
    EXPECT_NE(note.find("Video 1"), std::string::npos) << note;
    VideoFrame f;
    MakeFrame(f, 30, 30);
    EXPECT_TRUE(w.Write(f));
    EXPECT_TRUE(w.Close());
    const test::Probe p = ProbeVideo(path);
    EXPECT_EQ(p.codec, "msvideo1");
    // The width of 30 is padded to 32, the next multiple of 4.
    EXPECT_EQ(p.width, 32);
}

TEST(AviWriter, FileThatCannotBeMadeRefusesFrames) {
    AviCompressOptions options;
    std::string error, note;
    AviWriter w;
    EXPECT_FALSE(w.Open("/nonexistent-folder/x.avi", 40, 40, 30, options, error, note));
    EXPECT_NE(error, "");
    VideoFrame f;
    MakeFrame(f, 40, 40);
    // After a failed Open the writer must still take these calls and answer false to both.
    EXPECT_FALSE(w.Write(f));
    EXPECT_FALSE(w.Close());
}

TEST(FrameFormat, RowsArePaddedToFourBytesAndStoredBottomUp) {
    const BitmapInfoHeader h = MakeFrameFormat(641, 10);
    // 641 * 3 = 1923 bytes are rounded up to 1924 a row, while the 1920 bytes of 640 pixels need
    // no padding.
    EXPECT_EQ(h.biSizeImage, 1924u * 10u);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biXPelsPerMeter, 3780);
    EXPECT_EQ(MakeFrameFormat(640, 1).biSizeImage, 1920u);
    VideoFrame f;
    MakeFrame(f, 641, 10);
    EXPECT_EQ(f.Row(9), f.bits.data()); // the bottom row first
    // Row counts from the top of the picture, so row 0 of ten lies behind nine stored rows.
    EXPECT_EQ(f.Row(0), f.bits.data() + 9 * 1924);
}

TEST(FrameFormat, PointerIsDrawnInsideItsBoxAndTheFrame) {
    VideoFrame f;
    MakeFrame(f, 40, 40);
    PointerPicture p;
    // Larger than the 32 x 32 box on purpose, to show that the rest is cut off.
    p.width = p.height = 48;
    p.argb.assign(48 * 48, 0xFFFFFFFF); // opaque white
    p.argb[0] = 0x80800000;             // half-transparent red (premultiplied)
    // At y = -5 the picture's first five rows fall above the frame, the half-transparent corner
    // among them, so only white is met in these checks.
    DrawPointer(f, p, 10, -5);
    EXPECT_EQ(f.Row(0)[10 * 3], 255);      // inside
    EXPECT_EQ(f.Row(26)[10 * 3 + 2], 255); // the box's last row: 26 = -5 + 31
    EXPECT_EQ(f.Row(27)[10 * 3 + 2], 0);   // below the 32 x 32 box
    EXPECT_EQ(f.Row(0)[9 * 3], 0);         // left of it
    EXPECT_EQ(f.Row(0)[39 * 3], 255);      // clipped at the frame's right edge
    VideoFrame g;
    MakeFrame(g, 4, 4);
    DrawPointer(g, p, 0, 0);
    // The colour already includes its alpha and is added as it is: 0x80 over black stays 0x80,
    // where applying alpha again would give about 0x40.
    EXPECT_EQ(g.Row(0)[2], 0x80); // premultiplied red over black
    EXPECT_EQ(g.Row(0)[0], 0);
}

} // namespace
} // namespace tarvo
