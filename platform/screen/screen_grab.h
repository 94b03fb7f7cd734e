// Screen pixels and the pointer on X11.
//
// Positions are pixels of the root window, which is the virtual screen (all monitors). The layer
// keeps one connection of its own to the display named by DISPLAY, opened at the first use;
// without a display every call fails and says so by its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct ScreenRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// The root window's size; false without a display.
bool RootWindowSize(int32_t &width, int32_t &height);

// Copies one screen rectangle, again and again, into a buffer made once. Pixels are 32 bits,
// bytes blue, green, red, unused; rows top down, Stride() bytes apart.
class ScreenGrabber {
public:
    ScreenGrabber() = default;
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber &) = delete;
    ScreenGrabber &operator=(const ScreenGrabber &) = delete;

    // Makes the buffer for width x height (both at least 1). False, with Error() telling why,
    // without a display, on a screen that is not 24-bit true colour, or for an empty size.
    // Without shared memory (or when the server offers none) every copy is a plain request.
    bool Open(int32_t width, int32_t height, bool sharedMemory = true);
    void Close();
    bool IsOpen() const { return width_ > 0; }

    // Copies the rectangle whose top-left corner is (left, top). Parts outside the root window
    // come out black. False when the server refused the copy; the buffer then holds black.
    bool Grab(int32_t left, int32_t top);

    const uint8_t *Pixels() const { return pixels_; }
    int32_t Stride() const { return width_ * 4; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool UsesSharedMemory() const { return shmAddress_ != nullptr; }
    const std::string &Error() const { return error_; }

private:
    // The rectangle's pixels, width x 4 bytes a row; null when the server refused.
    const uint8_t *GrabPart(int32_t left, int32_t top, int32_t width, int32_t height);

    int32_t width_ = 0, height_ = 0;
    const uint8_t *pixels_ = nullptr; // what Pixels() gives: the shared segment, plain_ or own_
    std::vector<uint8_t> own_;        // clipped copies, black around the visible part
    std::vector<uint8_t> plain_;      // the plain requests' copy, without shared memory
    uint8_t *shmAddress_ = nullptr;
    int shmId_ = -1;
    uint32_t shmSegment_ = 0;
    std::string error_;
};

// The pointer's present picture: premultiplied ARGB, rows top down, and its hot spot.
struct PointerPicture {
    int32_t width = 0, height = 0;
    int32_t hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;
    // A pointer that shows: some pixel not fully transparent (a hidden pointer is a blank one).
    bool Showing() const;
};

// False without a display or without the XFixes extension.
bool ReadPointerPicture(PointerPicture &picture);
// The pointer's position on the root window; false without a display.
bool ReadPointerPosition(int32_t &x, int32_t &y);

} // namespace tarvo
