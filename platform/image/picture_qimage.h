// The platform's picture loader for Qt callers: the decoded image itself, for drawing.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace tarvo {

// The decoded picture; a null image when the file is missing, unreadable, of an unknown format,
// empty, or has more pixels than maxPixels (refused before decoding).
QImage ReadPicture(const std::string &path, int64_t maxPixels = int64_t{1} << 28);

// The picture only when it is exactly width x height pixels (checked before decoding where the
// format tells its size); else a null image.
QImage ReadPictureOfSize(const std::string &path, int32_t width, int32_t height);

} // namespace tarvo
