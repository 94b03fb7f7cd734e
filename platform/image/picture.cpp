/*
 * Decodes picture files into QImages or packed RGB rows, and writes BGR pixels out as a picture
 * file. The readers share ReadChecked, which tests the size before decoding, to spare the memory,
 * and again on the decoded image, for formats that give no size up front.
 */
#include "platform/image/picture.h"
#include "platform/image/picture_qimage.h"

#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstring>

namespace tarvo {

namespace {

QImage ReadChecked(const std::string &path, int64_t maxPixels, int32_t width, int32_t height) {
    QImageReader reader(QString::fromStdString(path));
    // An orientation tag is ignored: a quarter turn would swap width and height against the size
    // that is checked.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && static_cast<int64_t>(size.width()) * size.height() > maxPixels)
        return {};
    if (size.isValid() && width > 0 && (size.width() != width || size.height() != height))
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    if (static_cast<int64_t>(image.width()) * image.height() > maxPixels)
        return {};
    if (width > 0 && (image.width() != width || image.height() != height))
        return {};
    return image;
}

} // namespace

QImage ReadPicture(const std::string &path, int64_t maxPixels) {
    return ReadChecked(path, maxPixels, 0, 0);
}

QImage ReadPictureOfSize(const std::string &path, int32_t width, int32_t height) {
    return ReadChecked(path, int64_t{width} * height, width, height);
}

std::optional<RgbPicture> LoadPictureRgb(const std::string &path, int64_t maxPixels) {
    QImage image = ReadPicture(path, maxPixels);
    if (image.isNull())
        return std::nullopt;
    image.convertTo(QImage::Format_RGB888);
    RgbPicture picture;
    picture.Width = image.width();
    picture.Height = image.height();
    const size_t row = static_cast<size_t>(picture.Width) * 3;
    picture.Pixels.resize(row * static_cast<size_t>(picture.Height));
    // QImage pads its rows to 4 bytes: at width 5 a row holds 15 bytes of pixels and 1 of fill,
    // which this row-wise copy drops.
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(picture.Pixels.data() + row * static_cast<size_t>(y), image.constScanLine(y),
                    row);
    return picture;
}

bool SavePictureBgr(const std::string &path, const uint8_t *pixels, int32_t width, int32_t height,
                    int32_t stride, bool bottomUp, const char *format) {
    if (!pixels || width < 1 || height < 1)
        return false;
    const QImage view(pixels, width, height, stride, QImage::Format_BGR888);
    // view only borrows the caller's pixels; both branches make an image with its own.
    const QImage image = bottomUp ? view.mirrored(false, true) : view.copy();
    // The bytes go to a temporary file until commit, so a failed save leaves an old file as it
    // was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tarvo
