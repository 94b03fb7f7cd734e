#include "platform/media/media_player.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QAudioDevice>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tarvo {

namespace {

std::string TimeText(qint64 ms) {
    const qint64 s = std::max<qint64>(ms, 0) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return text;
}

QUrl MediaUrl(const std::string &name) {
    const QString text = QString::fromStdString(name);
    if (name.find("://") != std::string::npos)
        return QUrl(text, QUrl::StrictMode);
    return QUrl::fromLocalFile(text);
}

uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One pixel of limited-range BT.601 YUV as 0xFFRRGGBB.
QRgb YuvPixel(int y, int u, int v) {
    const int c = (y - 16) * 298, d = u - 128, e = v - 128;
    return qRgb(Clamp8((c + 409 * e + 128) >> 8), Clamp8((c - 100 * d - 208 * e + 128) >> 8),
                Clamp8((c + 516 * d + 128) >> 8));
}

// Where red, green and blue sit in a pixel of a 32-bit RGB layout (the names give the byte
// order in memory); false for other formats.
bool RgbOffsets(QVideoFrameFormat::PixelFormat format, int &r, int &g, int &b) {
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
        const bool semi = format == QVideoFrameFormat::Format_NV12 ||
                          format == QVideoFrameFormat::Format_NV21;
        const bool swap = format == QVideoFrameFormat::Format_YV12 ||
                          format == QVideoFrameFormat::Format_NV21;
        const int rowStep = format == QVideoFrameFormat::Format_YUV422P ? 1 : 2;
        for (int y = 0; y < h; ++y) {
            const uchar *luma = f.bits(0) + y * f.bytesPerLine(0);
            const uchar *p1 = f.bits(1) + (y / rowStep) * f.bytesPerLine(1);
            const uchar *p2 = semi ? p1 + 1 : f.bits(2) + (y / rowStep) * f.bytesPerLine(2);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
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
                const uchar *pair = in + (x / 2) * 4;
                const int luma = uyvy ? pair[1 + (x % 2) * 2] : pair[(x % 2) * 2];
                out[x] = uyvy ? YuvPixel(luma, pair[0], pair[2]) : YuvPixel(luma, pair[1], pair[3]);
            }
        }
        break;
    }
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
    f.unmap();
    return image;
}

// Whether a local socket path takes a connection.
bool Accepts(const std::string &path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A sound server is there when one is named, or its socket in the usual places answers.
bool SoundServerReachable() {
    if (const char *named = std::getenv("PULSE_SERVER"); named && *named)
        return true;
    std::vector<std::string> sockets;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        sockets.push_back(std::string(runtime) + "/pulse/native");
    sockets.push_back("/run/user/" + std::to_string(::getuid()) + "/pulse/native");
    sockets.push_back("/var/run/pulse/native");
    return std::any_of(sockets.begin(), sockets.end(), Accepts);
}

} // namespace

bool MediaPlayer::SoundOn() {
    // Asked once: the device query fails with a warning of its own when no server runs.
    static const bool on = SoundServerReachable() && !QMediaDevices::defaultAudioOutput().isNull();
    return on;
}

MediaPlayer *MediaPlayer::Create(QWidget *parent, const std::string &name) {
    auto *p = new MediaPlayer(parent);
    if (!p->player_->isAvailable()) {
        delete p;
        return nullptr;
    }
    p->setObjectName(QString::fromStdString(name));
    return p;
}

MediaPlayer::MediaPlayer(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    // Without a sound device the back end fails the whole stream; play it silent then.
    if (SoundOn()) {
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    player_->setVideoSink(sink_);
    player_->setLoops(1);
    connect(sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &f) { OnFrame(f); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this] { OnStatus(); });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] { OnError(); });
    connect(player_, &QMediaPlayer::metaDataChanged, this, [this] {
        const QVariant r = player_->metaData().value(QMediaMetaData::Resolution);
        if (r.canConvert<QSize>())
            SetImageSize(r.toSize());
    });
    connect(player_, &QMediaPlayer::positionChanged, this, [this] { UpdateBars(); });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this] { UpdateBars(); });

    controlsRow_ = new QWidget(this);
    auto *row = new QHBoxLayout(controlsRow_);
    row->setContentsMargins(4, 2, 4, 2);
    slider_ = new QSlider(Qt::Horizontal, controlsRow_);
    slider_->setFocusPolicy(Qt::NoFocus);
    auto button = [this, row](const char *text, std::function<void()> act) {
        auto *b = new QToolButton(controlsRow_);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [act] { act(); });
        row->addWidget(b);
        return b;
    };
    playButton_ = button("Play", [this] { Play(); });
    pauseButton_ = button("Pause", [this] { Pause(); });
    stopButton_ = button("Stop", [this] { Stop(); });
    row->addWidget(slider_, 1);
    timeText_ = new QLabel(controlsRow_);
    row->addWidget(timeText_);
    connect(slider_, &QSlider::sliderMoved, this, [this](int v) { SetCurrentPosition(v / 10.0); });
    statusText_ = new QLabel(this);
    statusText_->setContentsMargins(4, 0, 4, 0);
    for (QWidget *w : {static_cast<QWidget *>(controlsRow_), static_cast<QWidget *>(statusText_)}) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(32, 32, 32));
        pal.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(pal);
    }
    LayoutBars();
    UpdateBars();
}

MediaPlayer::~MediaPlayer() {
    // A full-screen player is a window of its own; it goes with its owner.
    player_->stop();
}

bool MediaPlayer::SetProperty(const std::string &name, int32_t value) {
    const bool on = value != 0;
    struct Flag {
        const char *name;
        bool *flag;
    };
    const Flag flags[] = {
        {"AutoStart", &autoStart_},           {"AutoRewind", &autoRewind_},
        {"SendErrorEvents", &sendErrors_},    {"SendKeyboardEvents", &sendKeys_},
        {"SendMouseClickEvents", &sendClicks_}, {"SendMouseMoveEvents", &sendMoves_},
        {"SendOpenStateChangeEvents", &sendOpenState_},
    };
    for (const Flag &f : flags)
        if (name == f.name) {
            *f.flag = on;
            return true;
        }
    if (name == "DisplaySize")
        SetDisplaySize(value);
    else if (name == "ShowControls")
        SetShowControls(on);
    else if (name == "ShowStatusBar")
        SetShowStatusBar(on);
    else if (name == "PlayCount")
        player_->setLoops(std::max(value, 1));
    else if (name == "Visible")
        setVisible(on);
    // The player has no menu or click-to-play of its own: clicks and the right button always
    // reach the window. The other settings change nothing here.
    static const char *const accepted[] = {
        "ClickToPlay",       "EnableContextMenu",    "AutoSize",
        "DisplayMode",       "EnableFullScreenControls", "EnablePositionControls",
        "EnableTracker",     "InvokeURLs",           "SendPlayStateChangeEvents",
        "SendWarningEvents", "ShowAudioControls",    "ShowCaptioning",
        "ShowDisplay",       "ShowGotoBar",          "ShowPositionControls",
        "ShowTracker",       "WindowlessVideo",      "DisplaySize",
        "ShowControls",      "ShowStatusBar",        "PlayCount",
        "Visible",
    };
    return std::any_of(std::begin(accepted), std::end(accepted),
                       [&name](const char *a) { return name == a; });
}

void MediaPlayer::SetFileName(const std::string &name) {
    // A stop without media breaks the back end's next pipeline.
    if (!fileName_.empty())
        player_->stop();
    fileName_ = name;
    frame_ = QImage();
    imageSize_ = QSize();
    errorCode_ = 0;
    errorText_.clear();
    opened_ = false;
    // A pipe or a device would block the back end's open, and the program with it.
    std::error_code ec;
    const bool local = !name.empty() && name.find("://") == std::string::npos;
    if (local && std::filesystem::exists(name, ec) && !std::filesystem::is_regular_file(name, ec)) {
        player_->setSource(QUrl());
        errorCode_ = QMediaPlayer::ResourceError;
        errorText_ = "Not a file";
        UpdateBars();
        if (sendErrors_ && Error)
            Error();
        return;
    }
    player_->setSource(name.empty() ? QUrl() : MediaUrl(name));
    if (!name.empty() && autoStart_)
        player_->play();
    update();
    UpdateBars();
}

int32_t MediaPlayer::PlayState() const {
    if (fileName_.empty() || errorCode_ != 0)
        return PlayerClosed;
    switch (player_->mediaStatus()) {
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::StalledMedia:
        return PlayerWaiting;
    case QMediaPlayer::BufferingMedia:
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            return PlayerWaiting;
        break;
    default:
        break;
    }
    switch (player_->playbackState()) {
    case QMediaPlayer::PlayingState:
        return PlayerPlaying;
    case QMediaPlayer::PausedState:
        return PlayerPaused;
    default:
        return PlayerStopped;
    }
}

double MediaPlayer::Duration() const {
    return static_cast<double>(std::max<qint64>(player_->duration(), 0)) / 1000.0;
}

double MediaPlayer::CurrentPosition() const {
    return static_cast<double>(player_->position()) / 1000.0;
}

void MediaPlayer::SetCurrentPosition(double seconds) {
    if (fileName_.empty() || !std::isfinite(seconds))
        return;
    const double limit = Duration();
    seconds = std::max(seconds, 0.0);
    if (limit > 0)
        seconds = std::min(seconds, limit);
    player_->setPosition(static_cast<qint64>(std::llround(seconds * 1000.0)));
    UpdateBars();
}

void MediaPlayer::SetDisplaySize(int32_t size) {
    const bool full = size == DisplayFullScreen;
    displaySize_ = full ? DisplayFullScreen : DisplayFit;
    if (full == isWindow())
        return;
    if (full) {
        home_ = parentWidget();
        homeRect_ = geometry();
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        showFullScreen();
        activateWindow();
        setFocus();
    } else {
        setParent(home_, Qt::Widget);
        setGeometry(homeRect_);
        show();
        setFocus();
    }
}

void MediaPlayer::SetShowControls(bool on) {
    showControls_ = on;
    LayoutBars();
}

void MediaPlayer::SetShowStatusBar(bool on) {
    showStatusBar_ = on;
    LayoutBars();
}

void MediaPlayer::Play() {
    if (!fileName_.empty())
        player_->play();
}

void MediaPlayer::Pause() {
    if (!fileName_.empty())
        player_->pause();
}

void MediaPlayer::Stop() {
    // A stop without media breaks the back end's next pipeline.
    if (!fileName_.empty())
        player_->stop();
}

QRect MediaPlayer::PictureArea() const {
    const int bars = (showControls_ ? PlayerControlsHeight : 0) +
                     (showStatusBar_ ? PlayerStatusHeight : 0);
    return QRect(0, 0, width(), std::max(height() - bars, 0));
}

void MediaPlayer::OnFrame(const QVideoFrame &f) {
    if (!f.isValid())
        return;
    SetImageSize(f.size());
    frame_ = FrameImage(f);
    update(PictureArea());
}

void MediaPlayer::SetImageSize(QSize size) {
    if (imageSize_.isEmpty() && size.width() > 0 && size.height() > 0)
        imageSize_ = size;
}

void MediaPlayer::OnStatus() {
    const QMediaPlayer::MediaStatus s = player_->mediaStatus();
    if (!opened_ && (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia ||
                     s == QMediaPlayer::BufferingMedia)) {
        opened_ = true;
        if (sendOpenState_ && errorCode_ == 0 && NewStream)
            NewStream();
    } else if (s == QMediaPlayer::InvalidMedia && errorCode_ == 0) {
        OnError();
    } else if (s == QMediaPlayer::EndOfMedia && autoRewind_) {
        player_->stop();
        player_->setPosition(0);
    }
    UpdateBars();
}

void MediaPlayer::OnError() {
    if (errorCode_ != 0)
        return;
    errorCode_ = player_->error() != QMediaPlayer::NoError ? static_cast<int32_t>(player_->error())
                                                           : QMediaPlayer::FormatError;
    errorText_ = player_->errorString().toStdString();
    UpdateBars();
    if (sendErrors_ && Error)
        Error();
}

void MediaPlayer::LayoutBars() {
    int y = height();
    if (showStatusBar_) {
        y -= PlayerStatusHeight;
        statusText_->setGeometry(0, y, width(), PlayerStatusHeight);
    }
    statusText_->setVisible(showStatusBar_);
    if (showControls_) {
        y -= PlayerControlsHeight;
        controlsRow_->setGeometry(0, y, width(), PlayerControlsHeight);
    }
    controlsRow_->setVisible(showControls_);
    UpdateBars();
    update();
}

void MediaPlayer::UpdateBars() {
    if (!showControls_ && !showStatusBar_)
        return;
    const qint64 d = std::max<qint64>(player_->duration(), 0);
    slider_->setRange(0, static_cast<int>(d / 100));
    if (!slider_->isSliderDown())
        slider_->setValue(static_cast<int>(player_->position() / 100));
    timeText_->setText(QString::fromStdString(TimeText(player_->position()) + " / " + TimeText(d)));
    static const char *const states[] = {"Stopped", "Paused", "Playing", "Waiting", "", "",
                                         "Ready"};
    const int32_t s = PlayState();
    std::string text = errorCode_ != 0 ? "Error: " + errorText_ : states[s];
    statusText_->setText(QString::fromStdString(text));
}

void MediaPlayer::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect area = PictureArea();
    p.fillRect(rect(), Qt::black);
    if (frame_.isNull() || area.isEmpty())
        return;
    QSize fitted = frame_.size().scaled(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(area.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, frame_);
}

void MediaPlayer::resizeEvent(QResizeEvent *) {
    LayoutBars();
}

bool MediaPlayer::event(QEvent *e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (sendClicks_ && DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
            return true;
        break;
    case QEvent::MouseMove:
        if (sendMoves_ && DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        QPointer<MediaPlayer> self(this);
        if (sendKeys_)
            DispatchKey(keys, e); // a handler may open a file, and input runs meanwhile
        if (!self)
            return true;
        // Esc leaves full screen, after the window has seen it in that state.
        auto *k = static_cast<QKeyEvent *>(e);
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Escape &&
            displaySize_ == DisplayFullScreen)
            SetDisplaySize(DisplayFit);
        return true;
    }
    case QEvent::ShortcutOverride:
        // Every key goes to the handlers, Tab and the arrows included.
        e->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(e);
}

} // namespace tarvo
