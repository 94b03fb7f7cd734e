// The bounding box of the pixels of a frame whose channel is above a threshold.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tarvo::test {

// {min x, max x, min y, max y} in window pixels (y up) of the back buffer's pixels whose channel
// (0 red .. 3 alpha) exceeds the threshold; max x is -1 when there are none.
inline std::array<int, 4> ChannelBox(int width, int height, int channel, int threshold = 128) {
    glFinish();
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int minX = 999999, maxX = -1, minY = 999999, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (px[(static_cast<size_t>(y) * width + x) * 4 + channel] > threshold) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return {minX, maxX, minY, maxY};
}

} // namespace tarvo::test
