#include "tests/links/link_fixture.h"
#include "tests/common/wait.h"

#include "common/host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tarvo {
namespace {

// A socket of the test's own, bound to a port the system picked on 127.0.0.1 (or every address).
struct OwnSocket {
    int fd = -1;
    uint16_t port = 0;
    OwnSocket(int type, bool loopback = true) {
        fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(loopback ? INADDR_LOOPBACK : INADDR_ANY);
        bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~OwnSocket() { Close(); }
    OwnSocket(const OwnSocket &) = delete;
    OwnSocket &operator=(const OwnSocket &) = delete;
    void Close() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
};

// A UDP port the system gave the test, free again for the link to bind.
uint16_t GivenUdpPort() { return OwnSocket(SOCK_DGRAM, false).port; }

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

class LinkSocketsTest : public testing::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        LinkRows[0].LinkPort = "Network";
    }
};

TEST_F(LinkSocketsTest, TheDefaultRowNamesTheLocalPartnerAtPort8168) {
    const LinkRow row;
    EXPECT_EQ(ParsePortNumber(row.Port), 8168);
    EXPECT_EQ(ParseTimeoutMs(row.Ping), 200);
    EXPECT_EQ(static_cast<uint32_t>(ResolveHost(row.IP)), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(static_cast<uint32_t>(ResolveHost("localhost")), htonl(INADDR_LOOPBACK));
}

TEST_F(LinkSocketsTest, UdpBindsEveryAddressSendsToThePartnerAndWaitsThePing) {
    const uint16_t port = GivenUdpPort();
    LinkRows[0].Port = std::to_string(port);
    ASSERT_TRUE(OpenUdp(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing UDP socket", "UDP socket opened"}));
    EXPECT_EQ(UdpSendAddress, (NetAddress{htonl(INADDR_LOOPBACK), port}));

    sockaddr_in bound{};
    socklen_t n = sizeof bound;
    // Bound on every address; taking the partner's datagrams only then fixes the local address
    // to the one the partner is reached from.
    getsockname(UdpReceiveSocket, reinterpret_cast<sockaddr *>(&bound), &n);
    EXPECT_EQ(bound.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(bound.sin_port), port);
    int reuse = 0;
    n = sizeof reuse;
    getsockopt(UdpReceiveSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, &n);
    EXPECT_EQ(reuse, 1);
    timeval wait{};
    n = sizeof wait;
    getsockopt(UdpReceiveSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, &n);
    EXPECT_EQ(wait.tv_sec * 1000 + wait.tv_usec / 1000, 200);

    // Both ends on one port with the partner on this host (the defaults): the program's own
    // messages do not come back, so the wait lasts the ping rather than ending at once.
    ASSERT_EQ(SendDatagram(UdpSendSocket, "DATA", UdpSendAddress), 4);
    char buffer[128];
    const auto start = std::chrono::steady_clock::now();
    ReceivedDatagram got = ReceiveDatagram(UdpReceiveSocket, buffer, sizeof buffer);
    EXPECT_TRUE(got.TimedOut);
    EXPECT_EQ(got.Length, -1);
    EXPECT_GE(ElapsedMs(start), 190);
    EXPECT_LE(ElapsedMs(start), 600);

    Clear();
    CloseUdp();
    CloseUdp();
    EXPECT_EQ(log, std::vector<std::string>{"UDP socket closed"}); // once, then nothing
    EXPECT_EQ(UdpReceiveSocket, -1);
    EXPECT_EQ(UdpSendSocket, -1);
}

// The partner's own socket at 127.0.0.2 and the link's port, beside the link's socket on every
// address (both allow reuse, as a controller on this host must).
struct Partner {
    explicit Partner(uint16_t port) : port(port) {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const timeval wait{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = inet_addr("127.0.0.2");
        a.sin_port = htons(port);
        bound = bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~Partner() { close(fd); }
    Partner(const Partner &) = delete;
    Partner &operator=(const Partner &) = delete;
    // A datagram to the link's port on 127.0.0.1, from the socket given.
    void SendTo(int from, const std::string &bytes) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    int fd = -1;
    uint16_t port;
    bool bound = false;
};

TEST_F(LinkSocketsTest, UdpTakesThePartnersDatagramsOnlyAndKeepsTheirLength) {
    const uint16_t port = GivenUdpPort();
    LinkRows[0].Port = std::to_string(port);
    LinkRows[0].IP = "127.0.0.2";
    ASSERT_TRUE(OpenUdp(0));
    Partner partner(port);
    ASSERT_TRUE(partner.bound);

    ASSERT_EQ(SendDatagram(UdpSendSocket, "INIT", UdpSendAddress), 4);
    char buffer[128];
    ASSERT_EQ(recv(partner.fd, buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "INIT");

    // Another sender's datagram never reaches the link; the partner's comes with its address.
    OwnSocket stranger(SOCK_DGRAM);
    partner.SendTo(stranger.fd, "STRANGER");
    partner.SendTo(partner.fd, "CTRL");
    ReceivedDatagram got = ReceiveDatagram(UdpReceiveSocket, buffer, sizeof buffer);
    ASSERT_EQ(got.Length, 4);
    EXPECT_EQ(std::string(buffer, 4), "CTRL");
    EXPECT_EQ(got.From, (NetAddress{inet_addr("127.0.0.2"), port}));

    // A longer datagram is reported as cut, its length the bytes kept.
    partner.SendTo(partner.fd, std::string(200, 'r'));
    got = ReceiveDatagram(UdpReceiveSocket, buffer, sizeof buffer);
    EXPECT_TRUE(got.Truncated);
    EXPECT_EQ(got.Length, 128);
    EXPECT_EQ(std::string(buffer, 128), std::string(128, 'r'));
}

TEST_F(LinkSocketsTest, AHostThatDoesNotResolveIsRefused) {
    LinkRows[0].Port = std::to_string(GivenUdpPort());
    LinkRows[0].IP = "no-such-host.invalid";
    EXPECT_FALSE(OpenUdp(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing UDP socket",
                                             "Unknown UDP host no-such-host.invalid",
                                             "UDP socket closed"}));
    EXPECT_EQ(UdpReceiveSocket, -1);
    EXPECT_EQ(UdpSendSocket, -1);
    Clear();
    EXPECT_FALSE(OpenTcp(0, true));
    EXPECT_EQ(log,
              (std::vector<std::string>{"Initializing TCP socket",
                                        "Connect TCP port error: unknown host no-such-host.invalid",
                                        "TCP socket closed"}));
    EXPECT_EQ(TcpSocket, -1);
}

TEST_F(LinkSocketsTest, APortHeldWithoutReuseCannotBeBound) {
    OwnSocket holder(SOCK_DGRAM, false);
    LinkRows[0].Port = std::to_string(holder.port);
    EXPECT_FALSE(OpenUdp(0));
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing UDP socket", "Bind UDP port error",
                                             "UDP socket closed"}));
    EXPECT_EQ(UdpReceiveSocket, -1);
    EXPECT_EQ(UdpSendSocket, -1);
}

TEST_F(LinkSocketsTest, OnlyPortsFrom1To65535Open) {
    for (const auto &[text, port] :
         {std::pair{"8168", 8168}, {"40000", 40000}, {"65535", 65535}, {" 80 tcp", 80},
          {"0", 0}, {"65536", 0}, {"70000", 0}, {"99999999999", 0}, {"abc", 0}, {"-1", 0},
          {"", 0}})
        EXPECT_EQ(ParsePortNumber(text), port) << text;

    for (const char *text : {"0", "70000", "abc"}) {
        SCOPED_TRACE(text);
        Clear();
        LinkRows[0].Port = text;
        EXPECT_FALSE(OpenUdp(0));
        EXPECT_FALSE(OpenTcp(0, true));
        EXPECT_EQ(log, (std::vector<std::string>{
                           "Initializing UDP socket", std::string("Invalid UDP port ") + text,
                           "Initializing TCP socket", std::string("Invalid TCP port ") + text}));
        EXPECT_EQ(UdpReceiveSocket, -1);
        EXPECT_EQ(TcpSocket, -1);
    }
    // Ports above the old 16-bit limit work (the system gives out ports from 32768).
    const uint16_t high = GivenUdpPort();
    ASSERT_GT(high, 32767);
    LinkRows[0].Port = std::to_string(high);
    EXPECT_TRUE(OpenUdp(0));
}

TEST_F(LinkSocketsTest, TcpConnectsNonBlockingAndSurvivesAClosedPeer) {
    OwnSocket server(SOCK_STREAM);
    listen(server.fd, 1);
    LinkRows[0].Port = std::to_string(server.port);
    ASSERT_TRUE(OpenTcp(0, true));
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing TCP socket", "TCP socket opened"}));
    EXPECT_TRUE(fcntl(TcpSocket, F_GETFL) & O_NONBLOCK);
    const int peer = accept(server.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);

    EXPECT_EQ(SendLine(TcpSocket, "hello"), 7);
    EXPECT_EQ(SendLine(TcpSocket, ""), 0);
    char buffer[128];
    EXPECT_EQ(recv(peer, buffer, sizeof buffer, 0), 7);
    EXPECT_EQ(std::string(buffer, 7), "hello\r\n");
    EXPECT_EQ(ReceiveBytes(TcpSocket, buffer, 128), -1); // nothing yet: no wait
    send(peer, "12,5;", 5, 0);
    ASSERT_TRUE(test::WaitFd(TcpSocket, POLLIN));
    EXPECT_EQ(ReceiveBytes(TcpSocket, buffer, 128), 5);

    // The peer goes away: sends fail, and the program goes on (no SIGPIPE).
    close(peer);
    ASSERT_TRUE(test::WaitFd(TcpSocket, POLLRDHUP)); // the peer's end came
    // The first send is answered by a reset, which fails the next one.
    int32_t sent = 0;
    for (int i = 0; i < 10 && sent >= 0; ++i) {
        sent = SendBytes(TcpSocket, "more");
        if (sent >= 0)
            test::WaitFd(TcpSocket, 0, 1000);
    }
    EXPECT_EQ(sent, -1);

    Clear();
    CloseTcp();
    CloseTcp();
    EXPECT_EQ(log, std::vector<std::string>{"TCP socket closed"});
}

TEST_F(LinkSocketsTest, APartnerNotListeningIsAConnectError) {
    OwnSocket closed(SOCK_STREAM); // bound, never listening: connections are refused
    LinkRows[0].Port = std::to_string(closed.port);
    EXPECT_FALSE(OpenTcp(0, true));
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing TCP socket",
                                             "Connect TCP port error: Connection refused",
                                             "TCP socket closed"}));
    EXPECT_EQ(TcpSocket, -1);
}

TEST_F(LinkSocketsTest, AConnectThatIsNeverAnsweredGivesUpInFiveSeconds) {
    // A listener whose queue is full drops new connection requests unanswered.
    OwnSocket server(SOCK_STREAM);
    listen(server.fd, 0);
    OwnSocket first(SOCK_STREAM), second(SOCK_STREAM);
    for (const OwnSocket *filler : {&first, &second}) {
        fcntl(filler->fd, F_SETFL, O_NONBLOCK);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(server.port);
        connect(filler->fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    // The first fills the queue; the second's request was dropped meanwhile.
    ASSERT_TRUE(test::WaitFd(first.fd, POLLOUT));
    LinkRows[0].Port = std::to_string(server.port);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(OpenTcp(0, true));
    EXPECT_GE(ElapsedMs(start), 4500);
    EXPECT_LE(ElapsedMs(start), 6000);
    EXPECT_EQ(log, (std::vector<std::string>{"Initializing TCP socket",
                                             "Connect TCP port error: Connection timed out",
                                             "TCP socket closed"}));
}

} // namespace
} // namespace tarvo
