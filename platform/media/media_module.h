// Between MediaPlayer and its Qt Multimedia side, a module beside the program that the first
// player loads: linked into the program, Qt Multimedia and the sound and codec libraries it
// brings cost every start.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// As Qt Multimedia numbers them.
enum class MediaStatus {
    NoMedia,
    Loading,
    Loaded,
    Stalled,
    Buffering,
    Buffered,
    EndOfMedia,
    Invalid
};
enum class PlaybackState { Stopped, Playing, Paused };
constexpr int32_t MediaNoError = 0, MediaResourceError = 1, MediaFormatError = 2;

// What the back end tells its player, on the thread of the player.
struct MediaEvents {
    // A new frame of the given size; picture is null for a layout that is not converted.
    std::function<void(const QImage &picture, QSize size)> frame;
    // The stream's metadata gave its picture size.
    std::function<void(QSize size)> resolution;
    std::function<void()> status, error, progress; // progress: position or playback state
};

// The playing side of one player, made by the module.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual bool Available() const = 0;
    // A name with "://" is an address, else a local file; "" clears the source.
    virtual void SetSource(const std::string &name) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetLoops(int32_t loops) = 0;
    virtual void SetPosition(int64_t ms) = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Duration() const = 0;
    virtual MediaStatus Status() const = 0;
    virtual PlaybackState Playback() const = 0;
    virtual int32_t Error() const = 0;
    virtual std::string ErrorText() const = 0;
};

// The module's exports: whether a sound output device is offered, and the back end of a player
// (with sound when sound is true) that reports to events.
inline constexpr char kMediaSoundOutput[] = "TarvoMediaSoundOutput";
inline constexpr char kMakeMediaBackend[] = "TarvoMakeMediaBackend";
using MediaSoundOutputFn = bool();
using MakeMediaBackendFn = MediaBackend *(bool sound, const MediaEvents &events);

// The module's file, relative to the program folder; tests point it elsewhere.
extern std::string MediaModule;

} // namespace tarvo
