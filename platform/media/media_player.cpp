/*
 * Shows sound and video in a widget, while the playing itself is done by a back end taken from a
 * separately loaded module. Create ties the two together: calls such as Play go down to the back
 * end, and its events come back through OnFrame, OnStatus, OnError and UpdateBars. These keep the
 * frame, picture size and error that painting and PlayState read, and SetFileName clears them for
 * each new name. While no file name is set, Play, Pause, Stop and seeking do nothing. Mouse and
 * key input goes to the handlers if its Send setting is on.
 */
#include "platform/media/media_player.h"

#include "common/library_binder.h"
#include "platform/media/media_module.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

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

std::string MediaModule = "libTarvoMedia.so";

namespace {

// Nothing checks the cast, so the function type and the name have to belong together. A caller
// must test the result for null before calling it.
template <class Function> Function *MediaEntry(const char *name) {
    return reinterpret_cast<Function *>(ModuleEntry(MediaModule, name));
}

// Minutes are not folded into hours: 3725000 ms is 3725 s and reads "62:05". A negative time reads
// "00:00".
std::string TimeText(qint64 ms) {
    const qint64 s = std::max<qint64>(ms, 0) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return text;
}

// Whether a local socket path takes a connection.
bool Accepts(const std::string &path) {
    sockaddr_un address{};
    // A path that fills sun_path completely is refused too, because the zero that ends it needs a
    // byte; the structure starts zeroed, so copying the characters alone leaves it terminated.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Connecting is the whole test, and nothing is sent. It tells a listening server from a socket
    // file left behind by one that has gone.
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A sound server is there when one is named, or its socket in the usual places answers.
bool SoundServerReachable() {
    // A named server is not tried: it may be on another machine, where the local sockets below say
    // nothing about it. An empty variable counts as unset.
    if (const char *named = std::getenv("PULSE_SERVER"); named && *named)
        return true;
    std::vector<std::string> sockets;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        sockets.push_back(std::string(runtime) + "/pulse/native");
    // Covers a session started without XDG_RUNTIME_DIR, by building the usual per-user folder from
    // the user id.
    sockets.push_back("/run/user/" + std::to_string(::getuid()) + "/pulse/native");
    sockets.push_back("/var/run/pulse/native");
    return std::any_of(sockets.begin(), sockets.end(), Accepts);
}

} // namespace

bool MediaPlayer::SoundOn() {
    // Asked once: the device query fails with a warning of its own when no server runs.
    static const bool on = [] {
        // The answer holds for the life of the process, so a sound server that starts after the
        // first call is not noticed.
        if (!SoundServerReachable())
            return false;
        auto *output = MediaEntry<MediaSoundOutputFn>(kMediaSoundOutput);
        return output && output();
    }();
    return on;
}

// Gives null when the module's entry is not found or its back end is not available, so callers
// must check. Otherwise the widget belongs to its parent, as Qt children do.
MediaPlayer *MediaPlayer::Create(QWidget *parent, const std::string &name) {
    auto *make = MediaEntry<MakeMediaBackendFn>(kMakeMediaBackend);
    if (!make)
        return nullptr;
    auto *p = new MediaPlayer(parent);
    MediaEvents events;
    // The callbacks hold the bare pointer. That works because the destructor drops the back end,
    // which cuts its signals, before the rest of the widget goes.
    events.frame = [p](const QImage &picture, QSize size) { p->OnFrame(picture, size); };
    events.resolution = [p](QSize size) { p->SetImageSize(size); };
    events.status = [p] { p->OnStatus(); };
    events.error = [p] { p->OnError(); };
    events.progress = [p] { p->UpdateBars(); };
    p->player_.reset(make(SoundOn(), events));
    if (!p->player_->Available()) {
        delete p;
        return nullptr;
    }
    // Has to wait until player_ is set: LayoutBars calls UpdateBars, which asks the back end for
    // duration and position. The constructor therefore cannot do it.
    p->LayoutBars();
    p->setObjectName(QString::fromStdString(name));
    return p;
}

MediaPlayer::MediaPlayer(QWidget *parent) : QWidget(parent) {
    // Qt then skips clearing the background, which obliges paintEvent to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    controlsRow_ = new QWidget(this);
    auto *row = new QHBoxLayout(controlsRow_);
    row->setContentsMargins(4, 2, 4, 2);
    slider_ = new QSlider(Qt::Horizontal, controlsRow_);
    // The slider and the buttons refuse focus so that a click on them leaves the keyboard with the
    // player.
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
    // The slider counts tenths of a second, so 125 seeks to 12.5 s. sliderMoved comes only from
    // the user's drag; the setValue in UpdateBars does not trigger it and so cannot cause a seek.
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
}

MediaPlayer::~MediaPlayer() {
    // A full-screen player is a window of its own; it goes with its owner. The back end goes
    // first: it reports to this widget.
    player_.reset();
}

bool MediaPlayer::SetProperty(const std::string &name, int32_t value) {
    const bool on = value != 0;
    struct Flag {
        const char *name;
        bool *flag;
    };
    // These settings are only stored and are read when their moment comes: AutoStart, for example,
    // matters at the next SetFileName and does not start a file already set.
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
    // These names act here and then run on to the list below, which decides the result; a new one
    // must be added in both places. PlayCount is raised to at least 1, so 0 or a negative count
    // plays once.
    if (name == "DisplaySize")
        SetDisplaySize(value);
    else if (name == "ShowControls")
        SetShowControls(on);
    else if (name == "ShowStatusBar")
        SetShowStatusBar(on);
    else if (name == "PlayCount")
        player_->SetLoops(std::max(value, 1));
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
        player_->Stop();
    // The old file's state is cleared before the new source is set, so that events of the new one
    // meet a clean state: OnError keeps only a first error, SetImageSize a first size, and opened_
    // lets NewStream through once.
    fileName_ = name;
    frame_ = QImage();
    imageSize_ = QSize();
    errorCode_ = 0;
    errorText_.clear();
    opened_ = false;
    // A pipe or a device would block the back end's open, and the program with it.
    std::error_code ec;
    const bool local = !name.empty() && name.find("://") == std::string::npos;
    // The error_code forms do not throw. A name that does not exist passes this test and is left
    // to the back end to report.
    if (local && std::filesystem::exists(name, ec) && !std::filesystem::is_regular_file(name, ec)) {
        // Clears the source so the previous file cannot be played on under the new name. The error
        // is stored before the handler runs, so the handler can read it.
        player_->SetSource("");
        errorCode_ = MediaResourceError;
        errorText_ = "Not a file";
        UpdateBars();
        if (sendErrors_ && Error)
            Error();
        return;
    }
    player_->SetSource(name);
    if (!name.empty() && autoStart_)
        player_->Play();
    update();
    UpdateBars();
}

int32_t MediaPlayer::PlayState() const {
    // An error outranks whatever the back end says, until SetFileName clears it.
    if (fileName_.empty() || errorCode_ != 0)
        return PlayerClosed;
    switch (player_->Status()) {
    case MediaStatus::Loading:
    case MediaStatus::Stalled:
        return PlayerWaiting;
    // Buffering counts as waiting only during playback; a paused or stopped player that fills its
    // buffer keeps its own state.
    case MediaStatus::Buffering:
        if (player_->Playback() == PlaybackState::Playing)
            return PlayerWaiting;
        break;
    default:
        break;
    }
    switch (player_->Playback()) {
    case PlaybackState::Playing:
        return PlayerPlaying;
    case PlaybackState::Paused:
        return PlayerPaused;
    default:
        return PlayerStopped;
    }
}

double MediaPlayer::Duration() const {
    // A negative length from the back end reads as 0, which SetCurrentPosition takes as unknown.
    return static_cast<double>(std::max<int64_t>(player_->Duration(), 0)) / 1000.0;
}

double MediaPlayer::CurrentPosition() const {
    return static_cast<double>(player_->Position()) / 1000.0;
}

void MediaPlayer::SetCurrentPosition(double seconds) {
    if (fileName_.empty() || !std::isfinite(seconds))
        return;
    // With a known length of 10 s, a request for 12 s goes to 10000 ms. With length 0 only the
    // lower bound applies, so a seek before the length is known is not forced to the start.
    const double limit = Duration();
    seconds = std::max(seconds, 0.0);
    if (limit > 0)
        seconds = std::min(seconds, limit);
    player_->SetPosition(static_cast<int64_t>(std::llround(seconds * 1000.0)));
    UpdateBars();
}

void MediaPlayer::SetDisplaySize(int32_t size) {
    const bool full = size == DisplayFullScreen;
    // Any size other than full screen is taken as fit.
    displaySize_ = full ? DisplayFullScreen : DisplayFit;
    // Asks the widget for its real state. A second full-screen request would otherwise overwrite
    // home_ with the null parent of the detached window, and the way back would be lost.
    if (full == isWindow())
        return;
    if (full) {
        // Parent and geometry are saved first because setParent and showFullScreen change them.
        home_ = parentWidget();
        homeRect_ = geometry();
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        showFullScreen();
        activateWindow();
        setFocus();
    } else {
        // Qt hides a widget when its parent changes, hence the show() after the geometry is
        // restored.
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
        player_->Play();
}

void MediaPlayer::Pause() {
    if (!fileName_.empty())
        player_->Pause();
}

void MediaPlayer::Stop() {
    // A stop without media breaks the back end's next pipeline.
    if (!fileName_.empty())
        player_->Stop();
}

QRect MediaPlayer::PictureArea() const {
    const int bars = (showControls_ ? PlayerControlsHeight : 0) +
                     (showStatusBar_ ? PlayerStatusHeight : 0);
    return QRect(0, 0, width(), std::max(height() - bars, 0));
}

void MediaPlayer::OnFrame(const QImage &picture, QSize size) {
    // The size is taken even when the picture is null, so a layout that cannot be converted still
    // gives its dimensions while the area is painted black.
    SetImageSize(size);
    frame_ = picture;
    update(PictureArea());
}

void MediaPlayer::SetImageSize(QSize size) {
    // The first usable size wins, whether from metadata or a frame; later ones are ignored until
    // the next SetFileName.
    if (imageSize_.isEmpty() && size.width() > 0 && size.height() > 0)
        imageSize_ = size;
}

void MediaPlayer::OnStatus() {
    const MediaStatus s = player_->Status();
    // Any of the three states can be the first one seen, so each counts as opened; the flag keeps
    // later buffering from announcing the stream again.
    if (!opened_ &&
        (s == MediaStatus::Loaded || s == MediaStatus::Buffered || s == MediaStatus::Buffering)) {
        opened_ = true;
        if (sendOpenState_ && errorCode_ == 0 && NewStream)
            NewStream();
    } else if (s == MediaStatus::Invalid && errorCode_ == 0) {
        // Covers media found invalid without an error signal; OnError then falls back to
        // MediaFormatError if the back end has no number.
        OnError();
    } else if (s == MediaStatus::EndOfMedia && autoRewind_) {
        player_->Stop();
        player_->SetPosition(0);
    }
    UpdateBars();
}

void MediaPlayer::OnError() {
    // One failure can arrive both as an error signal and as the Invalid status. Only the first is
    // recorded, so the handler runs once per file.
    if (errorCode_ != 0)
        return;
    errorCode_ = player_->Error() != MediaNoError ? player_->Error() : MediaFormatError;
    errorText_ = player_->ErrorText();
    UpdateBars();
    if (sendErrors_ && Error)
        Error();
}

void MediaPlayer::LayoutBars() {
    // The bars are stacked upwards from the bottom edge, status text lowest. PictureArea subtracts
    // the same heights, so the two must change together.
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
    const int64_t d = std::max<int64_t>(player_->Duration(), 0);
    const int64_t at = player_->Position();
    // In tenths of a second, matching the slider's handler: 12345 ms gives 123.
    slider_->setRange(0, static_cast<int>(d / 100));
    // While the user drags, the handle is left alone; otherwise each progress event would pull it
    // back to the playing position.
    if (!slider_->isSliderDown())
        slider_->setValue(static_cast<int>(at / 100));
    timeText_->setText(QString::fromStdString(TimeText(at) + " / " + TimeText(d)));
    // PlayState's number is the index here, so the order of the texts must follow the Player
    // constants.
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
    // A 640 x 320 frame in a 400 x 300 area scales by 0.625 to 400 x 200 and is centred, leaving
    // 50 black rows above and below.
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
        // The position is already in this widget's coordinates, so the mapping returns it
        // unchanged. An event that the dispatcher does not take goes on to QWidget::event.
        if (sendClicks_ && DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
            return true;
        break;
    case QEvent::MouseMove:
        if (sendMoves_ && DispatchMouse(mouse, *this, e, [](QPointF p) { return p; }))
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key handler may delete this player. The guarded pointer turns null then, and no member
        // may be touched after that.
        QPointer<MediaPlayer> self(this);
        if (sendKeys_)
            DispatchKey(keys, e); // a handler may open a file, and input runs meanwhile
        if (!self)
            return true;
        // Esc leaves full screen, after the window has seen it in that state.
        auto *k = static_cast<QKeyEvent *>(e);
        // Works even with SendKeyboardEvents off, so full screen can still be left by key.
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Escape &&
            displaySize_ == DisplayFullScreen)
            SetDisplaySize(DisplayFit);
        return true;
    }
    // Accepting the override makes Qt deliver the key as an ordinary press instead of firing a
    // shortcut bound to it.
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
