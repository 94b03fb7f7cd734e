// Where the video window goes, from the caller's position and size wishes and the video's own
// size W × H.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvo::vidcap {

struct WindowPlacement {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Position (*left, *top) when both are given, else (0, 0). With width and height both given the
// placed size is (*width, *height) when both are non-zero, one side scaled by the video's aspect
// ratio when the other is 0, (W, H) when both are 0; W and H are then written back into *width
// and *height. With either missing the placed size is (W, H). nullopt (nothing written) when the
// aspect ratio would divide by a zero W or H.
std::optional<WindowPlacement> PlaceVideoWindow(const int32_t *left, const int32_t *top,
                                                int32_t *width, int32_t *height, int32_t W,
                                                int32_t H);

} // namespace tarvo::vidcap
