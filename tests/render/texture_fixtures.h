// The committed texture fixtures (make_texture_fixtures.py) and the colours of its quadrant map.
#pragma once

#include "render/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::test {

inline std::string TextureFixture(const std::string &name) {
    std::string path = TARVO_SOURCE_DIR "/tests/render/fixtures/";
    path += name;
    return path;
}

inline std::vector<uint8_t> TextureFixtureBytes(const std::string &name) {
    auto bytes = ReadFileBytes(TextureFixture(name));
    EXPECT_TRUE(bytes) << name;
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// Red, green, blue of the quadrant map at x from the west edge, y from the north edge.
inline std::array<int, 3> QuadrantColour(int x, int y, int width, int height) {
    const bool north = y < height / 2, east = x >= width / 2;
    std::array<int, 3> c =
        north ? (east ? std::array<int, 3>{40, 200, 40} : std::array<int, 3>{200, 40, 40})
              : (east ? std::array<int, 3>{220, 200, 40} : std::array<int, 3>{40, 40, 200});
    c[0] = std::min(255, c[0] + (x % 8) * 6);
    c[1] = std::min(255, c[1] + (y % 8) * 6);
    return c;
}

} // namespace tarvo::test
