// Sound capture as the audio modem polls it: 2 channels, 48000 frames per second, 16-bit signed
// little-endian samples, read without waiting from what has arrived, over ALSA; a file of
// samples serves the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

constexpr int32_t kAudioRate = 48000;
constexpr int32_t kAudioChannels = 2;

class AudioInput {
  public:
    virtual ~AudioInput() = default;
    // Up to maxFrames interleaved stereo frames of what has arrived: the number read, 0 when
    // nothing is there yet, -1 when the input has failed for good.
    virtual int32_t Read(int16_t *frames, int32_t maxFrames) = 0;
};

// Capture from an ALSA device, opened non-blocking with a ring buffer of two seconds. Sound lost
// to an overrun between reads is recovered from (snd_pcm_recover) and reading goes on.
class AlsaAudioInput final : public AudioInput {
  public:
    ~AlsaAudioInput() override;
    // Opens and starts the device; nullptr when it cannot be opened with this format.
    static std::unique_ptr<AlsaAudioInput> Open(const std::string &device);
    int32_t Read(int16_t *frames, int32_t maxFrames) override;

  private:
    AlsaAudioInput() = default;
    void *pcm_ = nullptr; // snd_pcm_t
};

// The frames of a file: a WAV file (PCM, 16 bits, 1 or 2 channels; one channel goes to both)
// or raw interleaved stereo S16_LE samples. Each read gives at most what the given rate would
// have delivered since the first read; rate 0 gives everything at once.
class FileAudioInput final : public AudioInput {
  public:
    // nullptr when the file cannot be read or is a WAV file of another format.
    static std::unique_ptr<FileAudioInput> Open(const std::string &path, int32_t rate = 0);
    explicit FileAudioInput(std::vector<int16_t> samples, int32_t rate = 0);
    int32_t Read(int16_t *frames, int32_t maxFrames) override;

  private:
    std::vector<int16_t> samples_;
    size_t next_ = 0; // frame
    int32_t rate_ = 0;
    double start_ = -1;
};

// The capture device an empty AudioDevice setting means: the last capture device ALSA's device
// hints list, "default" when there is none.
std::string DefaultCaptureDevice();

// How the modem opens its input; tests put a file source in place of ALSA. The default opens
// the device named (empty: DefaultCaptureDevice()) over ALSA.
using AudioInputOpener = std::function<std::unique_ptr<AudioInput>(const std::string &device)>;
void SetAudioInputOpener(AudioInputOpener opener); // empty: ALSA again
std::unique_ptr<AudioInput> OpenAudioInput(const std::string &device);

} // namespace tarvo
