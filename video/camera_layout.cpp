/*
 * Turns client, video and snapshot sizes into pixel places for a camera window and its strip. The
 * functions keep no state; the one running value, the last window's place, belongs to the caller.
 * Scaled sizes are worked out in double or 64-bit and brought into range before they become
 * int32_t.
 */
#include "video/camera_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/integers.h"
#include "common/value_helpers.h"

namespace tarvo {

namespace {

// A computed size that no client can reach is no size at all.
std::optional<int32_t> Pixels(double v) {
    // The negated test also turns NaN away; casting NaN or an out-of-range double to int32_t is
    // undefined.
    if (!(v >= 0 && v <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace

std::optional<VideoRect> FitVideoFrame(int32_t clientWidth, int32_t clientHeight, bool selector,
                                        int32_t videoWidth, int32_t videoHeight) {
    const int32_t W = clientWidth, H = clientHeight - (selector ? SelectorHeight : 0);
    if (W < 1 || H < 1 || videoWidth < 1 || videoHeight < 1)
        return std::nullopt;
    const double r = double(videoWidth) / double(videoHeight);
    std::optional<int32_t> width, height;
    // Room wider than the video is bound by height, otherwise by width: 1280 x 720 in a 640 x 515
    // client with the strip has 640 x 480 of room, so it becomes 640 x 360 with top 60.
    if (double(W) / double(H) > r) {
        height = H;
        width = Pixels(RoundHalfUp(H * r));
    } else {
        width = W;
        height = Pixels(RoundHalfUp(W / r));
    }
    if (!width || !height)
        return std::nullopt;
    VideoRect f;
    f.left = static_cast<int32_t>(RoundHalfEven((W - double(*width)) / 2));
    f.top = static_cast<int32_t>(RoundHalfEven((H - double(*height)) / 2));
    f.width = *width;
    f.height = *height;
    return f;
}

ClientSize VideoClientSize(int32_t percent, int32_t videoWidth, int32_t videoHeight, bool selector) {
    // 64-bit products: a large percent of a large video must not wrap.
    const int64_t w = int64_t(percent) * videoWidth / 100;
    const int64_t h = int64_t(percent) * videoHeight / 100 + (selector ? SelectorHeight : 0);
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
    };
    return {clamp(w), clamp(h)};
}

std::optional<ClientSize> FixedClientSize(const std::string &caption, bool selector) {
    std::vector<double> v(2, 0.0);
    SplitToDoubles(caption, " x ", v);
    // Anything not above 0, NaN included, gives no size; the upper limit keeps the casts and the
    // added strip within int32_t.
    if (!(v[0] > 0) || !(v[1] > 0) || v[0] > 1e6 || v[1] > 1e6)
        return std::nullopt;
    return ClientSize{static_cast<int32_t>(v[0]),
                      static_cast<int32_t>(v[1]) + (selector ? SelectorHeight : 0)};
}

void NextCameraPlace(double &lastX, double &lastY, double firstLeft, double firstTop,
                     double twipsPerPixelX, double twipsPerPixelY) {
    // Both at 0 means no place yet. The step below moves the seeded place too: at 15 twips per
    // pixel, 6000, 3000 becomes 5625, 3375.
    if (lastX == 0 && lastY == 0) {
        lastX = firstLeft;
        lastY = firstTop;
    }
    lastX -= 25 * twipsPerPixelX;
    lastY += 25 * twipsPerPixelY;
}

int32_t ThumbnailLeft(int32_t n) { return 54 + 33 * n; }

int32_t ThumbnailHeight(int32_t snapshotWidth, int32_t snapshotHeight) {
    if (snapshotWidth < 1 || snapshotHeight < 1)
        return EmptyThumbnailHeight;
    // A strip's picture, however thin the snapshot: the height stays a drawable size.
    const double h = RoundHalfEven(double(ThumbnailWidth) * snapshotHeight / snapshotWidth);
    return static_cast<int32_t>(std::clamp(h, 1.0, 32767.0));
}

int32_t LabelRight(int32_t n) { return 86 + 33 * n; }

// Rounds down rather than towards zero: x = 53 gives -1, where a plain cast would give camera 0.
int32_t CameraAt(double x) { return static_cast<int32_t>(std::floor((x - 54) / 33)); }

} // namespace tarvo
