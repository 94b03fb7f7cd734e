/*
 * Builds the bottom-up 24-bit frame and fills it from a screen grab, a pointer picture or a loaded
 * picture. MakeFrame has to come first, since the others write into the existing buffer and take
 * its size from the header. They address rows through Row, which counts from the top of the
 * picture and hides the reversed order in memory.
 */
#include "video/frame_format.h"

#include "video/ffmpeg_library.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

int32_t FrameRowBytes(int32_t width) {
    // Adding 3 and clearing the two low bits rounds up: a width of 5 needs 15 bytes, and 18 & ~3
    // gives 16.
    return (width * 3 + 3) & ~3;
}

BitmapInfoHeader MakeFrameFormat(int32_t width, int32_t height) {
    BitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biSizeImage = uint32_t(FrameRowBytes(width)) * uint32_t(height);
    return h;
}

void MakeFrame(VideoFrame &frame, int32_t width, int32_t height) {
    frame.format = MakeFrameFormat(std::max(width, 1), std::max(height, 1));
    frame.bits.assign(frame.format.biSizeImage, 0);
}

void ReleaseFrame(VideoFrame &frame) {
    frame.format = MakeFrameFormat(0, 0);
    frame.bits = {};
}

void CopyScreenToFrame(const ScreenGrabber &grab, VideoFrame &frame) {
    // Only the part both have is copied, so a size mismatch cannot run past either buffer; frame
    // pixels outside it keep their old values.
    const int32_t w = std::min(grab.Width(), frame.Width());
    const int32_t h = std::min(grab.Height(), frame.Height());
    if (!grab.Pixels())
        return;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *from = grab.Pixels() + size_t(y) * size_t(grab.Stride());
        uint8_t *to = frame.Row(y);
        // The source's fourth byte is skipped; the first three are already in the frame's order.
        for (int32_t x = 0; x < w; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

void DrawPointer(VideoFrame &frame, const PointerPicture &pointer, int32_t x, int32_t y) {
    const int32_t w = std::min(pointer.width, 32), h = std::min(pointer.height, 32);
    for (int32_t py = 0; py < h; ++py) {
        const int32_t fy = y + py;
        if (fy < 0 || fy >= frame.Height())
            continue;
        uint8_t *row = frame.Row(fy);
        // Rows are stepped by the pointer's full width, even when only its first 32 columns are
        // drawn.
        const uint32_t *src = pointer.argb.data() + size_t(py) * size_t(pointer.width);
        for (int32_t px = 0; px < w; ++px) {
            const int32_t fx = x + px;
            const uint32_t p = src[px];
            const uint32_t a = p >> 24;
            if (fx < 0 || fx >= frame.Width() || a == 0)
                continue;
            uint8_t *d = row + size_t(fx) * 3;
            const uint32_t keep = 255 - a;
            // The pointer's colour is already multiplied by its alpha, so it is added whole, and
            // 127 makes the division round to nearest. With blue 64, alpha 128 and 200 in the
            // frame, keep is 127, the old part becomes 100 and the result 164. The limit of 255
            // stops a wrap when a colour is larger than its alpha allows.
            d[0] = uint8_t(std::min<uint32_t>(255, (p & 0xFF) + (d[0] * keep + 127) / 255));
            d[1] = uint8_t(std::min<uint32_t>(255, ((p >> 8) & 0xFF) + (d[1] * keep + 127) / 255));
            d[2] = uint8_t(std::min<uint32_t>(255, ((p >> 16) & 0xFF) + (d[2] * keep + 127) / 255));
        }
    }
}

bool PictureToFrame(const RgbPicture &picture, VideoFrame &frame) {
    const FfmpegLibrary *ff = Ffmpeg();
    if (!ff || picture.Width < 1 || picture.Height < 1)
        return false;
    const bool same = picture.Width == frame.Width() && picture.Height == frame.Height();
    // The scaler is needed even at equal sizes, because it also swaps red and blue and reverses
    // the rows; point sampling then takes each pixel unchanged.
    SwsContext *sws = ff->sws_getContext(picture.Width, picture.Height, AV_PIX_FMT_RGB24,
                                         frame.Width(), frame.Height(), AV_PIX_FMT_BGR24,
                                         same ? SWS_POINT : SWS_BICUBIC | SWS_ACCURATE_RND, nullptr,
                                         nullptr, nullptr);
    if (!sws)
        return false;
    const uint8_t *src[4] = {picture.Pixels.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {picture.Width * 3, 0, 0, 0};
    // The frame's top row is its last one in memory: walk it backwards.
    uint8_t *dst[4] = {frame.Row(0), nullptr, nullptr, nullptr};
    const int dstStride[4] = {-frame.Stride(), 0, 0, 0};
    ff->sws_scale(sws, src, srcStride, 0, picture.Height, dst, dstStride);
    ff->sws_freeContext(sws);
    return true;
}

} // namespace tarvo
