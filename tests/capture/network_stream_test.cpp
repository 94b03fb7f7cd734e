// Network streams of the capture library on test devices, read back by ffprobe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "capture/network_stream.h"
#include "capture_support.h"

namespace tarvo::vidcap::test {
namespace {

constexpr const char *Devices = "video,320,240,#FF0000,Test Camera;audio,0,0,sine,Test Microphone";

class NetworkStream : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestDevices(Devices);
        ASSERT_EQ(DSSetStreamAccess("127.0.0.1", "", ""), 1);
    }
    void TearDown() override { DSSetStreamAccess(nullptr, nullptr, nullptr); }

    // A network stream without a window on `port`.
    int32_t Start(Record &r, int port, int32_t profile = 0, const char *audio = "Test Microphone") {
        url_.fill(0);
        return DSStartStream(&r.state, "Test Camera", audio, port, 1, 1, profile, url_.data(), 0,
                             nullptr, nullptr, nullptr, nullptr);
    }
    std::string Url() const { return url_.data(); }

    std::array<char, DSUrlSize> url_{};
};

TEST_F(NetworkStream, ServesH264AndOpusAtTheSourceSizeAndStopsFreeingThePort) {
    Record r;
    int port = FreePort();
    ASSERT_EQ(Start(r, port), 1) << r.Message();
    EXPECT_EQ(r.Message(), "Success");
    EXPECT_EQ(Url(), "rtsp://127.0.0.1:" + std::to_string(port) + "/stream");
    EXPECT_EQ(r.state.SampleGrabber, nullptr); // no preview, no grabber
    Output probe = ProbeStream(Url());
    EXPECT_EQ(probe.status, 0);
    EXPECT_NE(probe.text.find("h264,video,320,240"), std::string::npos) << probe.text;
    EXPECT_NE(probe.text.find("opus,audio"), std::string::npos) << probe.text;

    EXPECT_EQ(DSStopStream(&r.state), 0);
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(r.Message(), "Success");
    EXPECT_TRUE(PortFree(port));
}

TEST_F(NetworkStream, ASecondStartOnARunningRecordLeavesOneServer) {
    Record r;
    int first = 0, second = 0;
    {
        Listener a, b; // two ports, told apart
        first = a.Port();
        second = b.Port();
    }
    ASSERT_EQ(Start(r, first), 1) << r.Message();
    ASSERT_EQ(Start(r, second), 1) << r.Message();
    EXPECT_TRUE(PortFree(first)); // the first server is gone
    EXPECT_EQ(Url(), "rtsp://127.0.0.1:" + std::to_string(second) + "/stream");
    EXPECT_NE(ProbeStream(Url()).text.find("h264,video,320,240"), std::string::npos);
    // Again on the same port: the first stream's server gives it up before the second binds.
    ASSERT_EQ(Start(r, second), 1) << r.Message();
    EXPECT_NE(ProbeStream(Url()).text.find("h264,video,320,240"), std::string::npos);
    DSStopStream(&r.state);
    EXPECT_TRUE(r.Empty());
    EXPECT_TRUE(PortFree(second));
}

TEST_F(NetworkStream, ClientsSeeTheSourcesPicture) {
    Record r;
    ASSERT_EQ(Start(r, FreePort(), 3), 1) << r.Message();
    // Two clients one after the other each get a whole picture from the time they join.
    for (int client = 0; client < 2; ++client) {
        Output frame = RunCommand("timeout 30 ffmpeg -v error -rtsp_transport tcp -i '" + Url() +
                           "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(frame.text.size(), 320u * 240u * 3u) << client;
        for (size_t at : {size_t(0), frame.text.size() / 2 / 3 * 3, frame.text.size() - 3}) {
            EXPECT_GT(uint8_t(frame.text[at]), 220) << at; // red, give or take the coding
            EXPECT_LT(uint8_t(frame.text[at + 1]), 35) << at;
            EXPECT_LT(uint8_t(frame.text[at + 2]), 35) << at;
        }
    }
}

TEST_F(NetworkStream, AnEmptyAudioNameStreamsVideoAlone) {
    Record r;
    ASSERT_EQ(Start(r, FreePort(), 0, ""), 1) << r.Message();
    EXPECT_EQ(r.state.AudioCapture, nullptr);
    Output probe = ProbeStream(Url());
    EXPECT_NE(probe.text.find("h264,video,320,240"), std::string::npos) << probe.text;
    EXPECT_EQ(probe.text.find("audio"), std::string::npos) << probe.text;
}

TEST_F(NetworkStream, AnUnknownProfileStreamsWithTheDefaults) {
    Record r;
    ASSERT_EQ(Start(r, FreePort(), 7), 1) << r.Message();
    EXPECT_NE(ProbeStream(Url()).text.find("h264,video,320,240"), std::string::npos);
}

// "Very low" (56 kbit/s in all) on a busy picture: the video keeps near its share of the rate
// (40 kbit/s beside 16 of sound) across the key frames forced every 2 seconds.
TEST_F(NetworkStream, TheLowestProfileKeepsItsRateOnABusyPicture) {
    UseTestDevices("video,320,240,snow,Test Camera;audio,0,0,sine,Test Microphone");
    Record r;
    ASSERT_EQ(Start(r, FreePort(), 1), 1) << r.Message();
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tarvo_low_rate_" + std::to_string(getpid()) + ".mkv"))
                                 .string();
    RunCommand("timeout 40 ffmpeg -v error -rtsp_transport tcp -i '" + Url() +
               "' -t 10 -c copy -f matroska -y '" + file + "'");
    const auto kbps = [&](const char *stream) {
        Output o = RunCommand(std::string("ffprobe -v error -select_streams ") + stream +
                              " -show_entries packet=size -of csv=p=0 '" + file + "'");
        double bytes = 0;
        for (size_t at = 0; at < o.text.size();) {
            bytes += std::atof(o.text.c_str() + at);
            const size_t end = o.text.find('\n', at);
            at = end == std::string::npos ? o.text.size() : end + 1;
        }
        return bytes * 8 / 10 / 1000;
    };
    const double video = kbps("v"), audio = kbps("a");
    EXPECT_GT(video, 32) << video;
    EXPECT_LT(video, 48) << video;
    EXPECT_GT(audio, 12) << audio;
    EXPECT_LT(audio, 20) << audio;
    DSStopStream(&r.state);
    std::filesystem::remove(file);
}

TEST_F(NetworkStream, APortHeldByAnotherListenerFailsAtOnce) {
    Listener other;
    Record r;
    EXPECT_EQ(Start(r, other.Port()), 0);
    EXPECT_EQ(r.Message(), "Port opening failed");
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(Url(), "");
}

TEST_F(NetworkStream, AllInterfacesWithoutAUserFailAsATakenPortDoes) {
    ASSERT_EQ(DSSetStreamAccess("0.0.0.0", "", ""), 1);
    Record r;
    EXPECT_EQ(Start(r, FreePort()), 0);
    EXPECT_EQ(r.Message(), "Port opening failed");
    EXPECT_TRUE(r.Empty());
}

TEST_F(NetworkStream, AUserAndPasswordAreAskedOfEveryClient) {
    ASSERT_EQ(DSSetStreamAccess("0.0.0.0", "viewer", "s3cret"), 1);
    Record r;
    int port = FreePort();
    ASSERT_EQ(Start(r, port), 1) << r.Message();
    // Served on all interfaces, announced by the machine's name, without the credentials.
    EXPECT_EQ(Url().find("viewer"), std::string::npos);
    EXPECT_EQ(Url().find("s3cret"), std::string::npos);
    EXPECT_EQ(Url().find("0.0.0.0"), std::string::npos);
    std::string local = "rtsp://127.0.0.1:" + std::to_string(port) + "/stream";
    Output refused = ProbeStream(local);
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.text.find("h264"), std::string::npos);
    Output wrong = ProbeStream("rtsp://viewer:wrong@127.0.0.1:" + std::to_string(port) + "/stream");
    EXPECT_EQ(wrong.text.find("h264"), std::string::npos);
    Output admitted = ProbeStream("rtsp://viewer:s3cret@127.0.0.1:" + std::to_string(port) + "/stream");
    EXPECT_NE(admitted.text.find("h264,video,320,240"), std::string::npos) << admitted.text;
}

TEST(StreamAccess, TakesOnlyNumericAddresses) {
    EXPECT_EQ(DSSetStreamAccess("example", "", ""), 0);
    EXPECT_EQ(CurrentStreamAccess().address, "127.0.0.1");
    EXPECT_EQ(DSSetStreamAccess("::1", "", ""), 1);
    EXPECT_TRUE(StreamAccessAllowed(CurrentStreamAccess()));
    EXPECT_EQ(DSSetStreamAccess("", nullptr, nullptr), 1);
    EXPECT_EQ(CurrentStreamAccess().address, "127.0.0.1");
    EXPECT_FALSE(StreamAccessAllowed({"192.0.2.1", "user", ""}));
    EXPECT_TRUE(StreamAccessAllowed({"192.0.2.1", "user", "pass"}));
}

} // namespace
} // namespace tarvo::vidcap::test
