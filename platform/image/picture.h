// The platform's picture loader: a picture file (JPEG, PNG, BMP, whatever Qt's image readers
// take; JPEG through the qjpeg plugin) decoded into 24-bit pixels.
//
// The loader works without an application object; the format plugins are found on Qt's
// library path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

struct RgbPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    // Rows from the top row down, 3 x Width bytes each without fill, pixels red, green, blue.
    std::vector<uint8_t> Pixels;
};

// The decoded picture; nothing when the file is missing, unreadable, of an unknown format or
// empty. A picture with more pixels than maxPixels is refused before decoding.
std::optional<RgbPicture> LoadPictureRgb(const std::string &path,
                                         int64_t maxPixels = int64_t{1} << 28);

// Writes 24-bit pixels (blue, green, red; rows stride bytes apart, the bottom row first when
// bottomUp) as a picture file of the format ("PNG", "BMP"). False when it could not be written;
// no file of that name is then left half-written.
bool SavePictureBgr(const std::string &path, const uint8_t *pixels, int32_t width, int32_t height,
                    int32_t stride, bool bottomUp, const char *format);

} // namespace tarvo
