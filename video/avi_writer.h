// AVI files written through FFmpeg's AVI muxer and encoders, one frame of the recorder's frame
// format at a time.
//
// The compressor is chosen by the four-character code of the compression options through one
// table (VideoCodecTable). A code the table does not hold, or whose encoder this machine's
// libavcodec lacks, falls back to the default, Video 1 ("msvc"), and Open says so in its note.
// Video 1 and Cinepak need width and height in multiples of 4 and the MPEG-4 encoders even
// ones: the picture is then padded with black on the right and at the bottom.
#pragma once

#include "video/frame_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct AviCompressOptions;

struct VideoCodecRow {
    int32_t fourcc;      // as AviCompressOptions.Codec holds it (little-endian)
    const char *caption; // for the compressor dialog
    int codecId;         // FFmpeg's AVCodecID
    int pixelFormat;     // FFmpeg's AVPixelFormat fed to the encoder
    int32_t align;       // width and height padded to a multiple of this
    bool qualityScale;   // quality maps onto the encoder's quantiser (1 best .. 31)
};

constexpr int32_t FourCC(char a, char b, char c, char d) {
    return int32_t(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
                   uint32_t(uint8_t(d)) << 24);
}
constexpr int32_t DefaultVideoCodec = FourCC('m', 's', 'v', 'c');

// The table; code 0 ("no compression") has a row of its own beside "DIB ".
const std::vector<VideoCodecRow> &VideoCodecTable();
// The row of a code, nullptr when the table does not hold it.
const VideoCodecRow *FindVideoCodec(int32_t fourcc);
// Whether this machine's libavcodec has the row's encoder.
bool VideoCodecAvailable(const VideoCodecRow &row);
// The code as its four characters, unprintable ones as "?"; "0" for code 0.
std::string FourCCText(int32_t fourcc);
// Quality 0 .. 10000 on the quantiser scale 31 .. 1.
int QualityToQuantiser(int32_t quality);

class AviWriter {
public:
    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter &) = delete;
    AviWriter &operator=(const AviWriter &) = delete;

    // Creates the file for frames of width x height at fps frames per second (below 1 counts
    // as 1), one key frame every options.KeyFrames frames (0: the encoder's default), quality
    // options.Quality. False with error set when the file or the encoder cannot be made; note
    // tells of a fallback to the default compressor (empty otherwise).
    bool Open(const std::string &path, int32_t width, int32_t height, int32_t fps,
              const AviCompressOptions &options, std::string &error, std::string &note);
    bool IsOpen() const;
    // Encodes and writes one frame of the size given to Open. False when not open or the write
    // failed.
    bool Write(const VideoFrame &frame);
    // Writes what the encoder still holds and the index, and closes. False when that failed.
    bool Close();

    int32_t FramesWritten() const;
    // The encoder's picture size (padded).
    int32_t EncodedWidth() const;
    int32_t EncodedHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tarvo
