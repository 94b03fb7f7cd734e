// The geometry of a Payload camera window: the video rectangle in the client, the client size
// for a video size, the fixed sizes, where the next window opens, and the selector strip's places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

// The selector strip below the picture, in pixels.
inline constexpr int32_t SelectorHeight = 35;

struct VideoRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const VideoRect &) const = default;
};

// The video centred in the client above the strip, as large as it fits at its own aspect ratio;
// nothing when the room above the strip is empty or the video has no size.
std::optional<VideoRect> FitVideoFrame(int32_t clientWidth, int32_t clientHeight, bool selector,
                                        int32_t videoWidth, int32_t videoHeight);

struct ClientSize {
    int32_t width = 0, height = 0;
    bool operator==(const ClientSize &) const = default;
};

// The client for a video shown at `percent` of its own size (the strip added when shown).
ClientSize VideoClientSize(int32_t percent, int32_t videoWidth, int32_t videoHeight, bool selector);

// The client of a "Fixed" size caption such as "640 x 480"; nothing unless both are positive.
std::optional<ClientSize> FixedClientSize(const std::string &caption, bool selector);

// The place of the next camera window opened, in twips: 25 pixels left of and below the last one
// (the first window's own place the first time, when both are 0).
void NextCameraPlace(double &lastX, double &lastY, double firstLeft, double firstTop,
                     double twipsPerPixelX, double twipsPerPixelY);

// The strip's places of camera n (from 0).
int32_t ThumbnailLeft(int32_t n);
inline constexpr int32_t ThumbnailTop = 3, ThumbnailWidth = 32, EmptyThumbnailHeight = 24;
// A snapshot's height at the thumbnail's width.
int32_t ThumbnailHeight(int32_t snapshotWidth, int32_t snapshotHeight);
// The right edge of number label n.
int32_t LabelRight(int32_t n);
inline constexpr int32_t LabelTop = 24;
// The camera under strip position x: may be below 0 (the buttons) or past the last camera.
int32_t CameraAt(double x);

} // namespace tarvo
