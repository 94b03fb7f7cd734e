// The recorder's frame: 24-bit pixels (blue, green, red), rows bottom-up, each row padded to a
// multiple of 4 bytes, described by a 40-byte bitmap header. Screen copies, the pointer and
// pictures are put into it; the AVI writer takes it.
#pragma once

#include "platform/image/picture.h"
#include "platform/screen/screen_grab.h"

#include <cstdint>
#include <vector>

namespace tarvo {

struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // positive: rows bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 3780;
    int32_t biYPelsPerMeter = 3780;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// width x 3 bytes rounded up to a multiple of 4.
int32_t FrameRowBytes(int32_t width);
BitmapInfoHeader MakeFrameFormat(int32_t width, int32_t height);

struct VideoFrame {
    BitmapInfoHeader format;
    std::vector<uint8_t> bits; // biSizeImage bytes, black at first

    int32_t Width() const { return format.biWidth; }
    int32_t Height() const { return format.biHeight; }
    int32_t Stride() const { return FrameRowBytes(format.biWidth); }
    // Row y counted from the top of the picture.
    uint8_t *Row(int32_t y) { return bits.data() + size_t(Height() - 1 - y) * size_t(Stride()); }
    const uint8_t *Row(int32_t y) const {
        return bits.data() + size_t(Height() - 1 - y) * size_t(Stride());
    }
};

// Sizes the frame (both at least 1) and blacks it; no allocation when the size stays.
void MakeFrame(VideoFrame &frame, int32_t width, int32_t height);
void ReleaseFrame(VideoFrame &frame);

// The grabber's pixels (32-bit, top down) into the frame of the same size.
void CopyScreenToFrame(const ScreenGrabber &grab, VideoFrame &frame);

// Draws the pointer with its top-left corner at (x, y) of the frame, only inside a 32 x 32 box,
// blending its premultiplied alpha; parts outside the frame are left out.
void DrawPointer(VideoFrame &frame, const PointerPicture &pointer, int32_t x, int32_t y);

// The picture into the frame: as it is when the sizes agree, else scaled smoothly to the frame.
// False when the scaler could not be made.
bool PictureToFrame(const RgbPicture &picture, VideoFrame &frame);

} // namespace tarvo
