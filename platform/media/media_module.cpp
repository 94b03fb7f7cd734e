// The Qt Multimedia side of the media player control, built as a module of its own over its
// GStreamer back end.
#include "platform/media/media_module.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <algorithm>
#include <memory>

namespace tarvo {

// Status() casts Qt's number straight to MediaStatus, so the two lists have to agree. A Qt that
// numbered these three differently (Buffered 5, EndOfMedia 6, Invalid 7) stops the build here
// instead of mixing up states at run time.
static_assert(int(MediaStatus::Invalid) == QMediaPlayer::InvalidMedia &&
              int(MediaStatus::EndOfMedia) == QMediaPlayer::EndOfMedia &&
              int(MediaStatus::Buffered) == QMediaPlayer::BufferedMedia);
// Playback() makes the same kind of cast, with Playing 1 and Paused 2.
static_assert(int(PlaybackState::Paused) == QMediaPlayer::PausedState &&
              int(PlaybackState::Playing) == QMediaPlayer::PlayingState);
// Error() passes Qt's number on unchanged, and MediaPlayer also sets these constants itself, so
// both sources of an error code must share one numbering.
static_assert(MediaResourceError == QMediaPlayer::ResourceError &&
              MediaFormatError == QMediaPlayer::FormatError);

namespace {

// The strict mode leaves a malformed address invalid instead of repairing it. A file name takes
// the other path because a name such as "a#1.mp4" would lose its end as a fragment if it were
// parsed as an address.
QUrl MediaUrl(const std::string &name) {
    const QString text = QString::fromStdString(name);
    if (name.find("://") != std::string::npos)
        return QUrl(text, QUrl::StrictMode);
    return QUrl::fromLocalFile(text);
}

// YuvPixel's sums can leave 0 to 255, and a bare cast would wrap: 258 would turn into 2, a dark
// speck in a bright area, where this gives 255.
uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One pixel of limited-range BT.601 YUV as 0xFFRRGGBB.
QRgb YuvPixel(int y, int u, int v) {
    // Fixed point with eight fraction bits: 298/256 stretches luma 16 to 235 over the full range,
    // and the 128 added before each shift rounds. With u = v = 128, y = 235 gives (219 * 298 +
    // 128) >> 8 = 255 and y = 16 gives 0.
    const int c = (y - 16) * 298, d = u - 128, e = v - 128;
    return qRgb(Clamp8((c + 409 * e + 128) >> 8), Clamp8((c - 100 * d - 208 * e + 128) >> 8),
                Clamp8((c + 516 * d + 128) >> 8));
}

// Where red, green and blue sit in a pixel of a 32-bit RGB layout (the names give the byte
// order in memory); false for other formats.
bool RgbOffsets(QVideoFrameFormat::PixelFormat format, int &r, int &g, int &b) {
    // Alpha or padding is not reported, since FrameImage writes opaque pixels; that is why the
    // premultiplied, plain and X layouts of one byte order share a case.
    switch (format) {
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888: r = 2, g = 1, b = 0; return true;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888: r = 0, g = 1, b = 2; return true;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888: r = 1, g = 2, b = 3; return true;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888: r = 3, g = 2, b = 1; return true;
    default: return false;
    }
}

// The frame's picture, converted here: Qt 6.4's own conversion of GStreamer frames corrupts the
// heap. Planar YUV 4:2:0 and 4:2:2, semi-planar 4:2:0, packed 4:2:2, grey and the 32-bit RGB
// layouts (the back end hands decoded RGB over in any of them); null for anything else.
QImage FrameImage(const QVideoFrame &source) {
    // Mapping needs a frame that is not const. The copy shares the pixel data, so it costs little.
    QVideoFrame f(source);
    if (!f.map(QVideoFrame::ReadOnly))
        return {};
    const int w = f.width(), h = f.height();
    QImage image;
    const QVideoFrameFormat::PixelFormat format = f.pixelFormat();
    int r = 0, g = 0, b = 0;
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21: {
        image = QImage(w, h, QImage::Format_RGB32);
        // Semi-planar layouts keep both chroma values in plane 1 as byte pairs; the others have a
        // plane for each.
        const bool semi = format == QVideoFrameFormat::Format_NV12 ||
                          format == QVideoFrameFormat::Format_NV21;
        // YV12 stores its V plane first and NV21 puts V first in each pair, so what is read as u
        // and v below has to change places.
        const bool swap = format == QVideoFrameFormat::Format_YV12 ||
                          format == QVideoFrameFormat::Format_NV21;
        // 4:2:2 has a chroma row for each picture row, 4:2:0 one for every two: picture row 5 uses
        // chroma row 5 or row 2.
        const int rowStep = format == QVideoFrameFormat::Format_YUV422P ? 1 : 2;
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by bytesPerLine, not by the width, because a plane's rows may end
            // in padding.
            const uchar *luma = f.bits(0) + y * f.bytesPerLine(0);
            const uchar *p1 = f.bits(1) + (y / rowStep) * f.bytesPerLine(1);
            // There is no plane 2 to read in a semi-planar frame; the second value is the byte
            // after the first, reached with the same index.
            const uchar *p2 = semi ? p1 + 1 : f.bits(2) + (y / rowStep) * f.bytesPerLine(2);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Two neighbouring pixels share one chroma sample. For x = 5 the planar index is
                // 2, while the semi-planar one is 4, the start of the third pair.
                const int i = semi ? (x / 2) * 2 : x / 2;
                int u = p1[i], v = p2[i];
                if (swap)
                    std::swap(u, v);
                out[x] = YuvPixel(luma[x], u, v);
            }
        }
        break;
    }
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_YUYV: {
        // Two pixels in four bytes: U Y V Y or Y U Y V.
        image = QImage(w, h, QImage::Format_RGB32);
        const bool uyvy = format == QVideoFrameFormat::Format_UYVY;
        for (int y = 0; y < h; ++y) {
            const uchar *in = f.bits(0) + y * f.bytesPerLine(0);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // For x = 5 the group starts at byte 8 and the pixel is its second, so luma is
                // byte 3 of the group in UYVY and byte 2 in YUYV.
                const uchar *pair = in + (x / 2) * 4;
                const int luma = uyvy ? pair[1 + (x % 2) * 2] : pair[(x % 2) * 2];
                out[x] = uyvy ? YuvPixel(luma, pair[0], pair[2]) : YuvPixel(luma, pair[1], pair[3]);
            }
        }
        break;
    }
    // Grey is copied as it stands, without the range stretch of YuvPixel.
    case QVideoFrameFormat::Format_Y8: {
        image = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar *in = f.bits(0) + y * f.bytesPerLine(0);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(in[x], in[x], in[x]);
        }
        break;
    }
    default:
        // An unknown layout leaves the image null and breaks out instead of returning, so that the
        // frame is still unmapped below.
        if (!RgbOffsets(format, r, g, b))
            break;
        image = QImage(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar *in = f.bits(0) + y * f.bytesPerLine(0);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(in[4 * x + r], in[4 * x + g], in[4 * x + b]);
        }
        break;
    }
    // The image owns its pixels by now; pointers from bits() end with the mapping.
    f.unmap();
    return image;
}

// Forwards the player's calls to a QMediaPlayer and turns its signals into the MediaEvents
// callbacks. It keeps a copy of those callbacks, so whatever they capture has to outlive this
// object.
class QtMediaBackend final : public MediaBackend {
public:
    QtMediaBackend(bool sound, const MediaEvents &events)
        : events_(events), player_(std::make_unique<QMediaPlayer>()),
          sink_(std::make_unique<QVideoSink>()) {
        // Without a sound device the back end fails the whole stream; play it silent then.
        if (sound) {
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
        }
        player_->setVideoSink(sink_.get());
        player_->setLoops(1);
        QMediaPlayer *p = player_.get();
        // With the player as context, a frame signalled from another thread is queued to the
        // player's thread, where the callbacks are expected to run.
        QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, p,
                         [this](const QVideoFrame &f) {
                             // An invalid frame is dropped, so the listener keeps its last
                             // picture. A valid one in an unconverted layout still goes out, as a
                             // null image with its size.
                             if (f.isValid() && events_.frame)
                                 events_.frame(FrameImage(f), f.size());
                         });
        QObject::connect(p, &QMediaPlayer::mediaStatusChanged, p, [this] { Send(events_.status); });
        QObject::connect(p, &QMediaPlayer::errorOccurred, p, [this] { Send(events_.error); });
        QObject::connect(p, &QMediaPlayer::metaDataChanged, p, [this] {
            // Metadata without a resolution gives an empty variant, which does not convert and is
            // passed over.
            const QVariant r = player_->metaData().value(QMediaMetaData::Resolution);
            if (r.canConvert<QSize>() && events_.resolution)
                events_.resolution(r.toSize());
        });
        QObject::connect(p, &QMediaPlayer::positionChanged, p, [this] { Send(events_.progress); });
        QObject::connect(p, &QMediaPlayer::playbackStateChanged, p,
                         [this] { Send(events_.progress); });
    }
    ~QtMediaBackend() override {
        // Nothing is reported to the player while the pipeline goes down.
        QObject::disconnect(sink_.get(), nullptr, player_.get(), nullptr);
        QObject::disconnect(player_.get(), nullptr, player_.get(), nullptr);
        player_->stop();
        // Members are destroyed in reverse order, which would take the audio output and the sink
        // away before the player that uses them; resetting it here makes it go first.
        player_.reset();
    }

    bool Available() const override { return player_->isAvailable(); }
    void SetSource(const std::string &name) override {
        player_->setSource(name.empty() ? QUrl() : MediaUrl(name));
    }
    void Play() override { player_->play(); }
    void Pause() override { player_->pause(); }
    void Stop() override { player_->stop(); }
    void SetLoops(int32_t loops) override { player_->setLoops(loops); }
    void SetPosition(int64_t ms) override { player_->setPosition(ms); }
    int64_t Position() const override { return player_->position(); }
    int64_t Duration() const override { return player_->duration(); }
    MediaStatus Status() const override { return MediaStatus(player_->mediaStatus()); }
    PlaybackState Playback() const override { return PlaybackState(player_->playbackState()); }
    int32_t Error() const override { return static_cast<int32_t>(player_->error()); }
    std::string ErrorText() const override { return player_->errorString().toStdString(); }

private:
    // A callback may be left unset, and calling an empty std::function throws.
    static void Send(const std::function<void()> &event) {
        if (event)
            event();
    }

    MediaEvents events_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QAudioOutput> audio_;
};

} // namespace

} // namespace tarvo

// C linkage keeps the symbol equal to the string in kMediaSoundOutput, by which the program looks
// it up; rename both together.
extern "C" __attribute__((visibility("default"))) bool TarvoMediaSoundOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

// The caller owns the returned back end and must delete it. The events argument may be a
// temporary, as it is copied.
extern "C" __attribute__((visibility("default"))) tarvo::MediaBackend *
TarvoMakeMediaBackend(bool sound, const tarvo::MediaEvents &events) {
    return new tarvo::QtMediaBackend(sound, events);
}
