// The media player control of the player windows: a widget that plays one local file or network
// address (Qt Multimedia over GStreamer, from a module the first player loads), draws its picture
// fitted to the widget, and shows an optional row of its own controls and status text at the
// bottom.
//
// States (PlayState): 0 stopped, 1 paused, 2 playing, 3 waiting (opening or buffering), 6 closed
// (no media). Times are seconds. The picture size is 0 until the stream's metadata or its first
// frame gives it. Events: NewStream once a newly set media has opened, Error when it fails (the
// ErrorCode then stays non-zero until the next FileName), and the mouse and keys of the widget
// (buttons 1 left, 2 right, 4 middle; shift set 1 Shift, 2 Ctrl, 4 Alt; positions in pixels of
// the widget; Windows virtual-key codes). Every call is safe without media.
#pragma once

#include "platform/toolkit/keys.h"
#include "platform/toolkit/mouse.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QSlider;
class QToolButton;

namespace tarvo {

class MediaBackend;

constexpr int32_t PlayerStopped = 0, PlayerPaused = 1, PlayerPlaying = 2, PlayerWaiting = 3,
                  PlayerClosed = 6;
constexpr int32_t DisplayFullScreen = 3, DisplayFit = 4;
// The row of the controls and the status bar together.
constexpr int32_t PlayerControlsHeight = 43, PlayerStatusHeight = 26;
constexpr int32_t PlayerBarHeight = PlayerControlsHeight + PlayerStatusHeight; // 69

class MediaPlayer : public QWidget {
public:
    // A player on parent under the object name; nullptr when the media back end cannot run.
    static MediaPlayer *Create(QWidget *parent, const std::string &name);
    ~MediaPlayer() override;
    // Whether sound can be played (a sound server runs and offers an output); players play
    // silent otherwise.
    static bool SoundOn();

    // A creation property by its name (AutoStart, AutoRewind, PlayCount, ClickToPlay,
    // EnableContextMenu, DisplaySize, ShowControls, ShowStatusBar, the Send… events). Other
    // names are accepted and change nothing; false only for an unknown name.
    bool SetProperty(const std::string &name, int32_t value);

    std::string FileName() const { return fileName_; }
    // A name with "://" is an address handed to the player as it is, else a local file. Setting
    // it closes the current media, clears the sizes and the error and opens the new one
    // (playing it when AutoStart is on); "" only closes.
    void SetFileName(const std::string &name);
    int32_t PlayState() const;
    double Duration() const;
    double CurrentPosition() const;
    void SetCurrentPosition(double seconds); // held within 0 … Duration
    int32_t ImageSourceWidth() const { return std::max(imageSize_.width(), 0); }
    int32_t ImageSourceHeight() const { return std::max(imageSize_.height(), 0); }
    int32_t ErrorCode() const { return errorCode_; }
    std::string ErrorText() const { return errorText_; }
    int32_t DisplaySize() const { return displaySize_; }
    void SetDisplaySize(int32_t size); // 3 full screen, anything else fits the widget
    bool ShowControls() const { return showControls_; }
    void SetShowControls(bool on);
    bool ShowStatusBar() const { return showStatusBar_; }
    void SetShowStatusBar(bool on);

    void Play();
    void Pause();
    void Stop();

    // The area the picture is fitted into (the widget above the shown bars).
    QRect PictureArea() const;
    // The last picture drawn (null before the first frame).
    QImage LastFrame() const { return frame_; }

    std::function<void()> NewStream;
    std::function<void()> Error;
    MouseHandlers mouse;
    KeyHandlers keys;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;

private:
    explicit MediaPlayer(QWidget *parent);
    void OnFrame(const QImage &picture, QSize size);
    void OnStatus();
    void OnError();
    void SetImageSize(QSize size);
    void LayoutBars();
    void UpdateBars();

    // Qt Multimedia's side, from the module the first player loads.
    std::unique_ptr<MediaBackend> player_;
    QWidget *controlsRow_ = nullptr;
    QSlider *slider_ = nullptr;
    QToolButton *playButton_ = nullptr, *pauseButton_ = nullptr, *stopButton_ = nullptr;
    QLabel *timeText_ = nullptr, *statusText_ = nullptr;

    std::string fileName_;
    QImage frame_;
    QSize imageSize_;
    int32_t errorCode_ = 0;
    std::string errorText_;
    bool opened_ = false; // NewStream sent for the current media
    bool autoStart_ = true, autoRewind_ = true;
    bool sendErrors_ = true, sendKeys_ = true, sendClicks_ = true, sendMoves_ = true,
         sendOpenState_ = true;
    int32_t displaySize_ = DisplayFit;
    bool showControls_ = true, showStatusBar_ = true;
    // While full screen the widget is a window of its own; these put it back.
    QPointer<QWidget> home_;
    QRect homeRect_;
};

} // namespace tarvo
