#include "tests/links/link_fixture.h"
#include "tests/common/wait.h"

#include "common/field_readers.h"
#include "links/audio_modem.h"
#include "platform/audio/audio_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace tarvo {
namespace {

using V = std::vector<std::string>;

// The modem's signal: silence, a jump, then for every bit two half periods of opposite signs,
// (long, short) for 1 and (short, long) for 0, most significant bit first; a last half period
// closes the last bit, then silence again.
class Signal {
public:
    explicit Signal(int16_t level = 20000, int32_t longHalf = 10, int32_t shortHalf = 6)
        : level_(level), long_(longHalf), short_(shortHalf) {
        Silence(20);
    }
    Signal &Text(const std::string &text) {
        for (const unsigned char c : text)
            for (int bit = 7; bit >= 0; --bit)
                Bit(((c >> bit) & 1) != 0);
        return *this;
    }
    Signal &Bit(bool one) {
        Half(one ? long_ : short_);
        Half(one ? short_ : long_);
        return *this;
    }
    Signal &Half(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i)
            frames_.insert(frames_.end(), {int16_t(sign_ * level_), int16_t(sign_ * level_)});
        sign_ = -sign_;
        return *this;
    }
    // Closes the last bit and goes quiet long enough for the decoder to reset.
    Signal &End() {
        Half(8);
        Silence(40);
        sign_ = 1;
        return *this;
    }
    Signal &Silence(int32_t frames) {
        frames_.insert(frames_.end(), static_cast<size_t>(2 * frames), int16_t{0});
        return *this;
    }
    const std::vector<int16_t> &Samples() const { return frames_; }
    size_t Frames() const { return frames_.size() / 2; }

private:
    int16_t level_;
    int32_t long_, short_;
    int16_t sign_ = 1;
    std::vector<int16_t> frames_;
};

V DecodeAll(AudioModem &m, const Signal &s, AudioDecodeResult *result = nullptr) {
    std::deque<std::string> lines;
    const AudioDecodeResult r = DecodeAudioFrames(m, s.Samples().data(), s.Frames(), &lines);
    if (result)
        *result = r;
    return V(lines.begin(), lines.end());
}

// The byte a run of bits decoded into, read from the modem before the byte completes.
TEST(AudioModemDecoder, HalfPeriodsDecideTheBits) {
    const struct {
        int32_t first, second;
        int32_t byte;
    } cases[] = {{10, 6, 0xFE}, {6, 10, 0}, {16, 6, 0xFE}, {7, 7, 0}};
    for (const auto &c : cases) {
        AudioModem m;
        Signal s(20000, c.first, c.second);
        for (int i = 0; i < 7; ++i)
            s.Bit(true);
        s.Half(5); // closes the seventh bit
        DecodeAll(m, s);
        EXPECT_EQ(m.byte, c.byte) << c.first << "/" << c.second;
        EXPECT_EQ(m.mask, 1) << c.first << "/" << c.second;
    }
}

TEST(AudioModemDecoder, SyncNeedsAJumpAboveTheThreshold) {
    for (const int16_t level : {int16_t(6553), int16_t(6554)}) {
        AudioModem m;
        DecodeAll(m, Signal(level).Half(10));
        EXPECT_EQ(m.lastEdge > 0, level > 6553) << level;
    }
    // The right channel synchronises when the left stays quiet.
    AudioModem m;
    const int16_t frames[] = {0, 0, 0, 0, 0, 20000, 0, 20000};
    DecodeAudioFrames(m, frames, 4);
    EXPECT_EQ(m.channel, 1);
    EXPECT_EQ(m.lastEdge, 2);
}

TEST(AudioModemDecoder, MoreThanFifteenFramesWithoutAnEdgeReset) {
    for (const int32_t half : {16, 17}) {
        AudioModem m;
        DecodeAll(m, Signal().Bit(true).Bit(false).Half(half));
        // 16 frames of one sign hold 15 without a change; 17 hold 16.
        EXPECT_EQ(m.lastEdge == 0, half == 17) << half;
    }
}

TEST(AudioModemDecoder, LinesEndAtLineFeed) {
    AudioModem m;
    AudioDecodeResult r;
    EXPECT_EQ(DecodeAll(m, Signal().Text("\n").End(), &r), V{"\n"});
    EXPECT_TRUE(r.lineEnded);
    EXPECT_EQ(r.lastLine, "\n");

    Signal two;
    two.Text("AB\n").Text("C\n").End();
    EXPECT_EQ(DecodeAll(m, two, &r), (V{"AB\n", "C\n"}));
    EXPECT_EQ(r.lastLine, "C\n");
    // A silence in the middle drops the partial line.
    EXPECT_EQ(DecodeAll(m, Signal().Text("lost").End().Text("kept\n").End()), V{"kept\n"});
}

TEST(AudioModemDecoder, AnOverlongLineIsDroppedAndTheNextDecodes) {
    AudioModem m;
    AudioDecodeResult r;
    const std::string full(kAudioLineLimit - 1, 'x');
    Signal s;
    s.Text(std::string(200, 'y') + "\n" + full + "\n").Text("next\n").End();
    EXPECT_EQ(DecodeAll(m, s, &r), (V{full + "\n", "next\n"}));
    EXPECT_EQ(r.linesTooLong, 1);
}

class AudioInputTest : public testing::LinkTest {
protected:
    void TearDown() override {
        StopAudioInput();
        SetAudioInputOpener({});
        AudioDevice.clear();
        LinkTest::TearDown();
    }
    // Serves the samples through the file-backed source.
    void Serve(const std::vector<int16_t> &samples) {
        SetAudioInputOpener([samples](const std::string &) -> std::unique_ptr<AudioInput> {
            return std::make_unique<FileAudioInput>(samples);
        });
    }
};

TEST_F(AudioInputTest, NoCaptureDeviceIsAnError) {
    AudioDevice = "tarvo_no_such_capture_device";
    EXPECT_FALSE(StartAudioInput());
    EXPECT_EQ(log, (V{"Initializing audio input", "Audio input error"}));
    EXPECT_FALSE(DecodeAudio());
    std::string line;
    EXPECT_FALSE(ReadAudioLine(line));
    StopAudioInput();
    EXPECT_EQ(log.size(), 2u); // nothing was open to stop
}

TEST_F(AudioInputTest, DecodesTheFileSourceIntoLines) {
    Serve(Signal().Text("$GPGGA,1\n").Text("long" + std::string(150, '-') + "\n").Text("$B\n")
              .End()
              .Samples());
    ASSERT_TRUE(StartAudioInput());
    EXPECT_TRUE(DecodeAudio());
    EXPECT_EQ(AudioLineLength, 3);
    EXPECT_EQ(CsvText, "$B\n");
    std::string line;
    ASSERT_TRUE(ReadAudioLine(line));
    EXPECT_EQ(line, "$GPGGA,1\n");
    ASSERT_TRUE(ReadAudioLine(line));
    EXPECT_EQ(line, "$B\n");
    EXPECT_FALSE(ReadAudioLine(line));
    EXPECT_EQ(AudioLineLength, 0);
    StopAudioInput();
    EXPECT_EQ(log, (V{"Initializing audio input", "Audio input started", "Audio line too long",
                      "Audio input stopped"}));
}

TEST_F(AudioInputTest, InputIsDeliveredBeforeEachBlockAndMayStopTheInput) {
    // Three seconds of signal: the decode reads two blocks of a second each.
    std::vector<int16_t> samples(size_t(3) * kAudioRate * kAudioChannels, 0);
    Serve(samples);
    const auto saved = StartupHooks.DoEvents;
    int delivered = 0;
    StartupHooks.DoEvents = [&] {
        ++delivered;
        EXPECT_FALSE(DecodeAudio()); // a handler asking again gets nothing
    };
    ASSERT_TRUE(StartAudioInput());
    DecodeAudio();
    EXPECT_EQ(delivered, 2);
    // A handler that stops the input ends the decode before the next block.
    delivered = 0;
    StartupHooks.DoEvents = [&] {
        if (++delivered == 1)
            StopAudioInput();
    };
    EXPECT_FALSE(DecodeAudio());
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(log.back(), "Audio input stopped");
    StartupHooks.DoEvents = saved;
}

// The checksum of an NMEA sentence's text between "$" and "*".
std::string Sentence(const std::string &body) {
    int sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

bool RunCommand(const std::string &command) { return std::system(command.c_str()) == 0; }

std::string TempPath(const char *name) {
    return "/tmp/tarvo-audio-" + std::to_string(getpid()) + "-" + name;
}

// Signals passed through sox (a level change on the way) and read back from its WAV file, and
// through ALSA's file plugin over a null device: the sentences come out whole.
TEST_F(AudioInputTest, SentencesThroughSoxAndAlsaFilePlugin) {
    const std::string gga = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,");
    const std::string rmc = Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,");
    const Signal s = Signal().Text(gga).Text(rmc).End();
    const std::string raw = TempPath("in.raw"), wav = TempPath("out.wav"),
                      conf = TempPath("asound.conf");
    {
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char *>(s.Samples().data()),
                  static_cast<std::streamsize>(s.Samples().size() * 2));
    }
    if (!RunCommand("sox -D -t raw -r 48000 -e signed -b 16 -c 2 " + raw + " " + wav +
             " vol 0.6 2>/dev/null")) {
        std::remove(raw.c_str());
        GTEST_SKIP() << "sox is not installed";
    }
    auto file = FileAudioInput::Open(wav);
    ASSERT_TRUE(file);
    std::vector<int16_t> samples(s.Samples().size() + 2000);
    samples.resize(2 * static_cast<size_t>(file->Read(samples.data(), int32_t(s.Frames()) + 1000)));
    EXPECT_EQ(samples.size(), s.Samples().size());
    AudioModem m;
    std::deque<std::string> lines;
    DecodeAudioFrames(m, samples.data(), samples.size() / 2, &lines);
    EXPECT_EQ(V(lines.begin(), lines.end()), (V{gga, rmc}));

    // ALSA's file plugin reads the signal from its infile in place of the null device's silence.
    {
        std::ofstream out(conf);
        out << "</usr/share/alsa/alsa.conf>\n"
            << "pcm.tarvo_modem_test { type file slave { pcm { type null } } file \"/dev/null\" "
            << "infile \"" << raw << "\" format raw }\n";
    }
    AudioDevice = "tarvo_modem_test";
    const char *oldPath = std::getenv("ALSA_CONFIG_PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    ASSERT_TRUE(StartAudioInput());
    std::string line;
    V got;
    test::PollUntil([&] {
        if (ReadAudioLine(line))
            got.push_back(line);
        return got.size() >= 2;
    });
    EXPECT_EQ(got, (V{gga, rmc}));
    StopAudioInput();
    if (oldPath)
        setenv("ALSA_CONFIG_PATH", saved.c_str(), 1);
    else
        unsetenv("ALSA_CONFIG_PATH");
    for (const std::string &p : {raw, wav, conf})
        std::remove(p.c_str());
}

} // namespace
} // namespace tarvo
