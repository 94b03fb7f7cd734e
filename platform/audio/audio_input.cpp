/*
 * Delivers 16-bit interleaved sound from an ALSA capture device or from a file held in memory,
 * both through a Read that hands over what is ready and does not wait for more. OpenAudioInput
 * picks the source: an installed opener if there is one, else ALSA. The ALSA functions are called
 * through a table filled on first use, so without the library only capture is lost and opening a
 * device returns nullptr.
 */
#include "platform/audio/audio_input.h"

#include "common/library_binder.h"

// For the types and constants only: ALSA is opened by the first capture.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvo {

namespace {

// Linked, ALSA and what it brings were loaded at every start of the program.
#define TARVO_ALSA_ENTRIES(X)                                                                      \
    X(snd_pcm_open)                                                                                \
    X(snd_pcm_close)                                                                               \
    X(snd_pcm_drop)                                                                                \
    X(snd_pcm_prepare)                                                                             \
    X(snd_pcm_start)                                                                               \
    X(snd_pcm_readi)                                                                               \
    X(snd_pcm_recover)                                                                             \
    X(snd_pcm_state)                                                                               \
    X(snd_pcm_hw_params_sizeof)                                                                    \
    X(snd_pcm_hw_params_any)                                                                       \
    X(snd_pcm_hw_params_set_access)                                                                \
    X(snd_pcm_hw_params_set_format)                                                                \
    X(snd_pcm_hw_params_set_channels)                                                              \
    X(snd_pcm_hw_params_set_rate)                                                                  \
    X(snd_pcm_hw_params_set_buffer_size_near)                                                      \
    X(snd_pcm_hw_params)                                                                           \
    X(snd_device_name_hint)                                                                        \
    X(snd_device_name_get_hint)                                                                    \
    X(snd_device_name_free_hint)

// One pointer per listed entry, typed by decltype from the ALSA header, which needs no linking. A
// function called through the table must first be added to the list.
struct AlsaLibrary {
#define TARVO_ALSA_POINTER(entry) decltype(&::entry) entry = nullptr;
    TARVO_ALSA_ENTRIES(TARVO_ALSA_POINTER)
#undef TARVO_ALSA_POINTER
};

// ALSA, opened at the first call; nullptr when it cannot be loaded.
const AlsaLibrary *Alsa() {
    // A local static is initialised once, even with several threads, so a failed load is
    // remembered too and not tried again.
    static const SystemEntries<AlsaLibrary> opened = [] {
        SystemEntries<AlsaLibrary> o;
        const std::string what = "the sound library libasound.so.2";
        void *handle = OpenSystemLibrary("libasound.so.2", what, o.error);
        if (handle) {
// #entry turns the listed name into the string to look up, so pointer and symbol cannot get out of
// step.
#define TARVO_ALSA_FIND(entry) FindSystemEntry(handle, #entry, o.entries.entry, what, o.error);
            TARVO_ALSA_ENTRIES(TARVO_ALSA_FIND)
#undef TARVO_ALSA_FIND
        }
        return o;
    }();
    return opened.Usable(nullptr);
}

constexpr snd_pcm_uframes_t kRingFrames = 2 * kAudioRate; // two seconds

snd_pcm_t *Pcm(void *p) { return static_cast<snd_pcm_t *>(p); }

// Expects a freshly opened stream and leaves it capturing. The order matters: the full range of
// settings is loaded, each call narrows it, hw_params installs the result, and only then can the
// stream be prepared and started. The first failure ends the chain.
bool Configure(const AlsaLibrary &a, snd_pcm_t *pcm) {
    // What snd_pcm_hw_params_alloca does, through the table.
    std::vector<unsigned char> space(a.snd_pcm_hw_params_sizeof());
    auto *hw = reinterpret_cast<snd_pcm_hw_params_t *>(space.data());
    unsigned rate = kAudioRate;
    // Passed by address, since ALSA puts the nearest size the device can do here; the rate, in
    // contrast, must be met exactly.
    snd_pcm_uframes_t ring = kRingFrames;
    return a.snd_pcm_hw_params_any(pcm, hw) >= 0 &&
           a.snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
           a.snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0 &&
           a.snd_pcm_hw_params_set_channels(pcm, hw, kAudioChannels) >= 0 &&
           a.snd_pcm_hw_params_set_rate(pcm, hw, rate, 0) >= 0 &&
           a.snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &ring) >= 0 &&
           a.snd_pcm_hw_params(pcm, hw) >= 0 && a.snd_pcm_prepare(pcm) >= 0 &&
           a.snd_pcm_start(pcm) >= 0;
}

uint32_t Le32(const unsigned char *p) {
    // The top byte is widened to unsigned before its shift, because a value from 128 up would not
    // fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::vector<int16_t> Samples(const unsigned char *p, size_t bytes) {
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> out(bytes / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(Le16(p + 2 * i));
    return out;
}

// The stereo samples of a WAV file's data chunk; false for anything but 16-bit PCM, 1 or 2
// channels.
bool WavSamples(const std::string &bytes, std::vector<int16_t> &stereo) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    int32_t channels = 0, bits = 0, format = 0;
    // Walks the chunks behind the 12-byte RIFF header, each with a 4-byte name and a 4-byte size,
    // so the caller must have checked for 12 bytes. The file's sample rate is not read;
    // FileAudioInput goes by the rate it is given.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(p + at + 4);
        // Cut to the bytes present, so a data chunk that claims more than the file holds still
        // yields what is there.
        const size_t body = at + 8, length = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && length >= 16) {
            format = Le16(p + body);
            channels = Le16(p + body + 2);
            bits = Le16(p + body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // format is still 0 when no usable "fmt " chunk came before the data, so such a file
            // is refused as well.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2)
                return false;
            std::vector<int16_t> samples = Samples(p + body, length);
            if (channels == 2) {
                samples.resize(samples.size() / 2 * 2);
                stereo = std::move(samples);
            } else {
                stereo.clear();
                for (const int16_t s : samples)
                    stereo.insert(stereo.end(), {s, s});
            }
            return true;
        }
        // Chunks start at even offsets: a body at 20 with 5 bytes is followed by a pad byte, and
        // the next chunk is at 26.
        at = body + size + (size & 1);
    }
    return false;
}

AudioInputOpener &Opener() {
    // A local static exists from its first use, so an opener can be set even during the start-up
    // of other globals.
    static AudioInputOpener opener;
    return opener;
}

} // namespace

AlsaAudioInput::~AlsaAudioInput() {
    // A device is open only through the loaded library.
    if (pcm_) {
        const AlsaLibrary *alsa = Alsa();
        // Stops capture at once and discards what is still in the buffer; close then releases the
        // handle.
        alsa->snd_pcm_drop(Pcm(pcm_));
        alsa->snd_pcm_close(Pcm(pcm_));
    }
}

std::unique_ptr<AlsaAudioInput> AlsaAudioInput::Open(const std::string &device) {
    const AlsaLibrary *alsa = Alsa();
    snd_pcm_t *pcm = nullptr;
    if (!alsa ||
        alsa->snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    std::unique_ptr<AlsaAudioInput> input(new AlsaAudioInput);
    // Handed over before Configure, so that on failure the destructor closes the device.
    input->pcm_ = pcm;
    if (!Configure(*alsa, pcm))
        return nullptr;
    return input;
}

// Returns the frames read, 0 when none are waiting and -1 when the stream cannot be recovered. The
// buffer must hold maxFrames × kAudioChannels samples. The second attempt is for the read after a
// recovery.
int32_t AlsaAudioInput::Read(int16_t *frames, int32_t maxFrames) {
    const AlsaLibrary *alsa = Alsa();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const snd_pcm_sframes_t n =
            alsa->snd_pcm_readi(Pcm(pcm_), frames, static_cast<snd_pcm_uframes_t>(maxFrames));
        if (n >= 0)
            return static_cast<int32_t>(n);
        if (n == -EAGAIN)
            return 0;
        // An overrun (or a suspend): the lost sound stays lost, capture starts again.
        if (alsa->snd_pcm_recover(Pcm(pcm_), static_cast<int>(n), 1) < 0)
            return -1;
        // After an overrun, recovery leaves the stream prepared but not running, and without a
        // start no new sound would arrive. A stream resumed from a suspend can be running already,
        // hence the look at the state.
        if (alsa->snd_pcm_state(Pcm(pcm_)) == SND_PCM_STATE_PREPARED &&
            alsa->snd_pcm_start(Pcm(pcm_)) < 0)
            return -1;
    }
    return 0;
}

std::unique_ptr<FileAudioInput> FileAudioInput::Open(const std::string &path, int32_t rate) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<int16_t> stereo;
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 &&
        bytes.compare(8, 4, "WAVE") == 0) {
        // A WAV file of another kind is refused here rather than played as raw samples, header and
        // all.
        if (!WavSamples(bytes, stereo))
            return nullptr;
    } else {
        // Anything else counts as raw little-endian stereo, 4 bytes per frame: 10 bytes give 2
        // frames.
        stereo = Samples(reinterpret_cast<const unsigned char *>(bytes.data()),
                         bytes.size() / 4 * 4);
    }
    return std::make_unique<FileAudioInput>(std::move(stereo), rate);
}

FileAudioInput::FileAudioInput(std::vector<int16_t> samples, int32_t rate)
    : samples_(std::move(samples)), rate_(rate) {
    // Cuts an incomplete last frame, so Read can count in whole frames.
    samples_.resize(samples_.size() / kAudioChannels * kAudioChannels);
}

int32_t FileAudioInput::Read(int16_t *frames, int32_t maxFrames) {
    const size_t total = samples_.size() / kAudioChannels;
    size_t limit = total;
    // With a rate, the file is paced like a live device: the first call starts the clock and gets
    // nothing, and 0.5 s later at a rate of 48000 up to 24000 frames have become due. Without one,
    // frames come as fast as they are asked for. At the end Read keeps returning 0.
    if (rate_ > 0) {
        const double now = std::chrono::duration<double>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        if (start_ < 0)
            start_ = now;
        limit = std::min(total, static_cast<size_t>((now - start_) * rate_));
    }
    // The inner min keeps the unsigned difference from wrapping below zero; a negative maxFrames
    // counts as 0.
    const size_t count = std::min<size_t>(limit - std::min(limit, next_),
                                          static_cast<size_t>(std::max(maxFrames, 0)));
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(next_ * kAudioChannels),
                count * kAudioChannels, frames);
    next_ += count;
    return static_cast<int32_t>(count);
}

std::string DefaultCaptureDevice() {
    const AlsaLibrary *alsa = Alsa();
    void **hints = nullptr;
    std::string last;
    if (!alsa || alsa->snd_device_name_hint(-1, "pcm", &hints) < 0)
        return "default";
    // The list ends with a null pointer. The last device that can capture wins: "default" followed
    // by "hw:0" gives "hw:0".
    for (void **hint = hints; *hint; ++hint) {
        char *name = alsa->snd_device_name_get_hint(*hint, "NAME");
        char *io = alsa->snd_device_name_get_hint(*hint, "IOID");
        // No IOID means the device both plays and captures.
        if (name && (!io || std::strcmp(io, "Input") == 0) && std::strcmp(name, "null") != 0)
            last = name;
        // The hint strings are allocated for the caller; free accepts the null of an absent one.
        std::free(name);
        std::free(io);
    }
    alsa->snd_device_name_free_hint(hints);
    return last.empty() ? "default" : last;
}

void SetAudioInputOpener(AudioInputOpener opener) { Opener() = std::move(opener); }

std::unique_ptr<AudioInput> OpenAudioInput(const std::string &device) {
    // An installed opener gets the name as given, even empty; only the ALSA path replaces an empty
    // name.
    if (Opener())
        return Opener()(device);
    return AlsaAudioInput::Open(device.empty() ? DefaultCaptureDevice() : device);
}

} // namespace tarvo
