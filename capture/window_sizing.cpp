#include "capture/window_sizing.h"

namespace tarvo::vidcap {

std::optional<WindowPlacement> PlaceVideoWindow(const int32_t *left, const int32_t *top,
                                                int32_t *width, int32_t *height, int32_t W,
                                                int32_t H) {
    WindowPlacement p;
    if (left && top) {
        p.x = *left;
        p.y = *top;
    }
    p.width = W;
    p.height = H;
    if (!width || !height)
        return p;
    int32_t w0 = *width, h0 = *height;
    if (w0 != 0 && h0 != 0) {
        p.width = w0;
        p.height = h0;
    } else if (w0 != 0) {
        if (W == 0)
            return std::nullopt;
        p.width = w0;
        p.height = int32_t(int64_t(H) * w0 / W);
    } else if (h0 != 0) {
        if (H == 0)
            return std::nullopt;
        p.width = int32_t(int64_t(W) * h0 / H);
        p.height = h0;
    }
    *width = W;
    *height = H;
    return p;
}

} // namespace tarvo::vidcap
