// The control link's costs against plain references run in the same process:
// - one UDP exchange on the loopback (DATA built and sent, the reply received and decoded)
//   against a ping-pong of two bare 128-byte datagrams with the same answering peer;
// - the NMEA reader over 100,000 GGA and RMC sentences against gpsd's gpsdecode on the same
//   file, its start-up taken off by timing it on an empty file.
#include "engine/control_link.h"
#include "links/control_messages.h"
#include "links/control_wire.h"
#include "links/link_sockets.h"
#include "links/nmea.h"
#include "startup/link_settings.h"
#include "startup/startup.h"
#include "world/bodies.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tarvo {
namespace {

// The host must be a dotted IPv4 number, as inet_pton resolves no names; the port is given in host
// order and swapped here.
sockaddr_in Address(const char *host, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, host, &a.sin_addr);
    return a;
}

// Answers every datagram with one 128-byte reply, until stopped.
class AnsweringPeer {
public:
    explicit AnsweringPeer(uint16_t port) : port_(port) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A blocked recv gives up after 100 ms, so the loop looks at stop_ again even when nothing
        // arrives; without this the join in the destructor could wait forever.
        timeval t{0, 100000};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        sockaddr_in own = Address("127.0.0.2", port);
        bind(socket_, reinterpret_cast<sockaddr *>(&own), sizeof own);
        thread_ = std::thread([this] {
            std::string reply = "CTRL, 1, 1, 1, 0.5, 1, 2, 3;";
            reply.resize(128, ' ');
            const sockaddr_in to = Address("127.0.0.1", port_);
            char buffer[1024];
            while (!stop_) {
                if (recv(socket_, buffer, sizeof buffer, 0) > 0)
                    sendto(socket_, reply.data(), reply.size(), 0,
                           reinterpret_cast<const sockaddr *>(&to), sizeof to);
            }
        });
    }
    ~AnsweringPeer() {
        // The thread uses the socket until it ends, so the socket is closed only after the join.
        stop_ = true;
        thread_.join();
        close(socket_);
    }

private:
    uint16_t port_;
    int socket_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port free on the partner's address when the benchmark starts.
uint16_t FreePort() {
    // Binding to port 0 lets the kernel choose a port, and getsockname then tells which one it
    // was.
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Address("127.0.0.2", 0);
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

const uint16_t kPort = FreePort();

void SetUpLink() {
    TestSwitch = true;
    LinkRows[0].LinkPort = "Network";
    LinkRows[0].IP = "127.0.0.2";
    LinkRows[0].Port = std::to_string(kPort);
    LinkRows[0].Ping = "1s";
    TextMode = true;
    LogOutput = LogInput = false;
    OpenUdp(0);
}

void BM_ControlUdpExchange(benchmark::State &state) {
    AnsweringPeer peer(kPort);
    SetUpLink();
    Earth.Distance = 6378140;
    DecodedReply reply;
    for (auto _ : state) {
        BuildDataMessage(Earth);
        // True from either call counts as failure, and a failed send skips the read, which would
        // have no reply to wait for.
        if (UdpSendData() || UdpReadReply()) {
            state.SkipWithError("exchange failed");
            break;
        }
        DecodeTextReply(ReceivedReplyBytes, reply);
        MapInputAxes(reply, 1, 2, 3, true);
        benchmark::DoNotOptimize(reply);
    }
    CloseUdp();
}
// Wall-clock time, because the answer is made on another thread and the wait for it uses no CPU
// time here.
BENCHMARK(BM_ControlUdpExchange)->UseRealTime();

// Uses the sockets OpenUdp made for the link, so both benchmarks cross the same sockets and differ
// in the work done around them.
void BM_PlainUdpPingPong(benchmark::State &state) {
    AnsweringPeer peer(kPort);
    SetUpLink();
    const std::string ping(128, 'x');
    const sockaddr_in to = Address("127.0.0.2", kPort);
    char buffer[256];
    for (auto _ : state) {
        sendto(UdpSendSocket, ping.data(), ping.size(), 0,
               reinterpret_cast<const sockaddr *>(&to), sizeof to);
        // The buffer is larger than a reply, so a datagram of 129 to 256 bytes fails this check
        // instead of being cut to fit; an error gives -1 and fails too.
        if (recv(UdpReceiveSocket, buffer, sizeof buffer, 0) != 128) {
            state.SkipWithError("no answer");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
    CloseUdp();
}
BENCHMARK(BM_PlainUdpPingPong)->UseRealTime();

constexpr int kSentences = 100000;

// The file is written on the first call only, and the process id in its name keeps parallel runs
// apart.
const std::filesystem::path &SentenceFile() {
    static const std::filesystem::path file = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("tarvo_bench_nmea_" + std::to_string(getpid()) + ".nmea");
        std::ofstream out(path, std::ios::binary);
        const double day = 768052800;
        for (int i = 0; i < kSentences / 2; ++i) {
            // Over the 50,000 fixes the latitude goes from 39.5 to 39.549999 and the longitude
            // from 2.7 to 2.650001, so the whole degrees stay 39 and 2.
            const double lat = 39.5 + i * 1e-6, lon = 2.7 - i * 1e-6;
            out << GgaSentence(lat, lon, 90 + i % 100, day + i);
            // The RMC of the same fix, its checksum made the same way.
            char body[128];
            const std::string gga = GgaSentence(lat, lon, 0, day + i);
            // The fields are cut from the GGA text by position: 7 characters of "$GPGGA," precede
            // the six-digit time, and after its comma, at 14, come 24 characters of latitude, N,
            // longitude and E. A change in the GGA layout would break these cuts.
            std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,000.0,045.0,031224,,",
                          gga.substr(7, 6).c_str(), gga.substr(14, 24).c_str());
            // The NMEA checksum is the XOR of the characters between $ and *, which is exactly
            // what body holds.
            uint8_t sum = 0;
            for (const char *p = body; *p; ++p)
                sum ^= uint8_t(*p);
            char line[160];
            std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
            out << line;
        }
        return path;
    }();
    // Built after file, so destroyed before it at exit, while the path is still valid.
    static const struct Remove {
        ~Remove() { std::filesystem::remove(file); }
    } removeAtExit;
    return file;
}

void BM_ReadNmeaSentences(benchmark::State &state) {
    std::ifstream in(SentenceFile(), std::ios::binary);
    std::vector<std::string> lines;
    // The lines are loaded before timing, so no disk reading is measured; getline drops the line
    // feed but leaves the carriage return.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    NmeaFix fix;
    const NmeaLogging quiet;
    for (auto _ : state) {
        // Reset on each pass, so that later passes do not start from the times the previous one
        // left.
        double time = -1, date = -1;
        for (const std::string &line : lines)
            ReadNmeaSentence(fix, line, time, date, quiet);
        benchmark::DoNotOptimize(fix);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(BM_ReadNmeaSentences)->Unit(benchmark::kMillisecond);

// The time includes starting the shell and the program; a nonzero exit status gives -1.
double RunSeconds(const std::string &command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GpsdecodeSentences(benchmark::State &state) {
    const std::string empty = SentenceFile().string() + ".empty";
    std::ofstream(empty, std::ios::binary).close();
    for (auto _ : state) {
        const double full = RunSeconds("gpsdecode < " + SentenceFile().string() + " > /dev/null");
        const double none = RunSeconds("gpsdecode < " + empty + " > /dev/null");
        if (full < 0 || none < 0) {
            state.SkipWithError("gpsdecode (Debian gpsd-clients) did not run");
            break;
        }
        // With 0.250 s for the full file and 0.004 s for the empty one, 0.246 s is counted. The
        // floor keeps the time positive when noise makes the empty run the slower.
        state.SetIterationTime(std::max(full - none, 1e-9));
    }
    state.SetItemsProcessed(state.iterations() * kSentences);
    std::filesystem::remove(empty);
}
BENCHMARK(BM_GpsdecodeSentences)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
