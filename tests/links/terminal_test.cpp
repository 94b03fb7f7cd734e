/*
 * Runs the terminal and graph modes of the link, and the commands sent through it, against a
 * pseudo-terminal and a TCP connection on the loopback address. A test opens the link with
 * OpenSerial or OpenNetwork, then Feed sends bytes and polls once, all on one thread. Finished
 * lines show up in the log and, in graph mode, through the hooks in graph and draws. Text without
 * an end waits between polls in the globals TerminalText for serial and TcpPendingText for TCP, so
 * SetUp empties both.
 */
#include "tests/links/link_fixture.h"
#include "tests/common/wait.h"
#include "tests/platform/serial/pty_pair.h"

#include "links/rover.h"
#include "links/terminal.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <thread>

namespace tarvo {
namespace {

using testing::PtyPair;
using testing::ReadPeer;
using testing::WritePeer;
using V = std::vector<std::string>;

constexpr int32_t kRover = 2, kTerminal = 4, kGraph = 5;

// A TCP peer on 127.0.0.1 at a port the system chose.
class TcpPeer {
public:
    TcpPeer() {
        server_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(server_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t n = sizeof a;
        // The port was left 0 for bind, so the number chosen is known only after asking the socket
        // for it.
        getsockname(server_, reinterpret_cast<sockaddr *>(&a), &n);
        port_ = ntohs(a.sin_port);
        // From here the system completes a connection by itself and queues it. That lets
        // OpenTerminalLink connect before Accept is called on the same thread.
        listen(server_, 1);
    }
    ~TcpPeer() {
        if (peer_ >= 0)
            close(peer_);
        close(server_);
    }
    // The peer keeps the descriptor and closes it in its destructor; callers only borrow it.
    int Accept() { return peer_ = accept(server_, nullptr, nullptr); }
    int Port() const { return port_; }

private:
    int server_ = -1, peer_ = -1, port_ = 0;
};

class TerminalTest : public testing::LinkTest {
protected:
    PtyPair pty;
    V graph; // lines handed to the Input graph
    int draws = 0;

    void SetUp() override {
        LinkTest::SetUp();
        TerminalText.clear();
        TcpPendingText.clear();
        LogInput = true;
        LogOutput = true;
        TestMode = false;
        LinkHooks.AddInputGraphData = [this](const std::string &line) { graph.push_back(line); };
        LinkHooks.DrawInputGraph = [this] { ++draws; };
    }
    void TearDown() override {
        TestMode = false;
        LinkTest::TearDown();
    }

    void OpenSerial(int32_t mode) {
        LinkRows[0].LinkPort = pty.Path();
        LinkMode = mode;
        ASSERT_TRUE(OpenTerminalLink());
        // Drops what opening the link has logged, so the tests can compare the whole log.
        Clear();
    }
    void OpenNetwork(TcpPeer &peer, int32_t mode, int &fd) {
        LinkRows[0].LinkPort = "Network";
        LinkRows[0].Port = std::to_string(peer.Port());
        LinkMode = mode;
        ASSERT_TRUE(OpenTerminalLink());
        fd = peer.Accept();
        ASSERT_GE(fd, 0);
        Clear();
    }
    // Sends bytes and polls until the link has taken them in.
    void Feed(int fd, const std::string &bytes) {
        if (fd == pty.Peer()) {
            ASSERT_TRUE(pty.Send(bytes));
        } else {
            // Sent and acknowledged: the bytes wait at the link's end of the connection.
            WritePeer(fd, bytes);
            ASSERT_TRUE(test::PollUntil([fd] {
                int unsent = -1;
                return ioctl(fd, SIOCOUTQ, &unsent) == 0 && unsent == 0;
            }));
        }
        // Exactly one poll per Feed, which is what the counts in draws rest on.
        PollTerminal();
    }
};

TEST(TerminalLines, LineEndsAndCutting) {
    // The length is given because the text holds a NUL, which would otherwise end it after "d". CR
    // LF counts as one end; a lone CR, LF or NUL as one each.
    EXPECT_EQ(MarkLineEnds(std::string("a\r\nb\rc\nd\0e", 10)), "a;b;c;d;e");
    EXPECT_EQ(MarkLineEnds("\n\r"), ";;"); // LF CR is two line ends
    const struct {
        std::string pending;
        V lines;
        std::string rest;
    } cases[] = {
        {"12,5;13", {"12,5"}, "13"},
        {"a;;b;", {"a", "b"}, ""},
        {";;;", {}, ""},
        {"INIT,a,b;1,2;", {"INIT,a,b", "1,2"}, ""},
        {"no end", {}, "no end"},
    };
    for (const auto &c : cases) {
        std::string pending = c.pending;
        V got;
        // Empty lines are dropped, and whatever follows the last semicolon stays in pending for
        // the next read.
        TakeLines(pending, [&](const std::string &l) { got.push_back(l); });
        EXPECT_EQ(got, c.lines) << c.pending;
        EXPECT_EQ(pending, c.rest) << c.pending;
    }
}

TEST_F(TerminalTest, SerialLinesArriveWholeAndPendingTextWaits) {
    OpenSerial(kTerminal);
    Feed(pty.Peer(), "12,5\r\n13");
    EXPECT_EQ(log, V{"12,5"});
    EXPECT_EQ(TerminalText, "13");
    // The leading LF ends the "13" left from the read before.
    Feed(pty.Peer(), "\na;;b;");
    EXPECT_EQ(log, (V{"12,5", "13", "a", "b"}));
    EXPECT_TRUE(graph.empty()); // Terminal mode feeds no graph
    EXPECT_EQ(draws, 0);
}

TEST_F(TerminalTest, GraphHeaderKeepsTheSamplesAfterIt) {
    OpenSerial(kGraph);
    Feed(pty.Peer(), "INIT,a,b;1,2;");
    EXPECT_EQ(graph, (V{"INIT,a,b", "1,2"}));
    EXPECT_EQ(draws, 1); // once per tick
}

TEST_F(TerminalTest, AGraphClearDuringARead) {
    // The header resets the graph, whose clear empties the pending text: the lines already
    // read still arrive, and the unfinished rest waits for its end.
    LinkHooks.AddInputGraphData = [this](const std::string &line) {
        graph.push_back(line);
        if (line.starts_with("INIT")) {
            TerminalText.clear();
            TcpPendingText.clear();
        }
    };
    OpenSerial(kGraph);
    Feed(pty.Peer(), "0,0;INIT,a,b;1,2;3");
    EXPECT_EQ(graph, (V{"0,0", "INIT,a,b", "1,2"}));
    EXPECT_EQ(TerminalText, "3");
    Feed(pty.Peer(), ",4;");
    EXPECT_EQ(graph.back(), "3,4");
}

TEST_F(TerminalTest, GraphStartEmptiesThePendingText) {
    TerminalText = "old";
    TcpPendingText = "old";
    LinkRows[0].LinkPort = pty.Path();
    LinkMode = kTerminal;
    ASSERT_TRUE(OpenTerminalLink());
    // Terminal mode keeps the text that waits; opening in graph mode is what empties both.
    EXPECT_EQ(TerminalText, "old");
    LinkMode = kGraph;
    ASSERT_TRUE(OpenTerminalLink());
    EXPECT_EQ(TerminalText, "");
    EXPECT_EQ(TcpPendingText, "");
}

TEST_F(TerminalTest, TestModeMakesEightChannelsInTheirBands) {
    TestMode = true;
    OpenSerial(kGraph);
    for (int tick = 0; tick < 50; ++tick)
        PollTerminal();
    ASSERT_EQ(graph.size(), 50u);
    for (const std::string &line : graph) {
        std::vector<int> values;
        // Running up to and including the size lets the last value through, which has no comma
        // after it: at then becomes size + 1 and the loop ends.
        for (size_t at = 0; at <= line.size();) {
            const size_t comma = std::min(line.find(',', at), line.size());
            values.push_back(std::stoi(line.substr(at, comma - at)));
            at = comma + 1;
        }
        ASSERT_EQ(values.size(), 8u) << line;
        for (int i = 1; i <= 8; ++i) {
            // Channel 1 lies in 10 to 30, channel 2 in 40 to 60, channel 8 in 220 to 240. The
            // bands don't overlap, so swapped channels would show.
            EXPECT_GE(values[i - 1], 30 * i - 20) << line;
            EXPECT_LE(values[i - 1], 30 * i) << line;
        }
    }
}

TEST_F(TerminalTest, EndlessTextIsHandedOnOnceTooLong) {
    OpenSerial(kGraph);
    const std::string chunk(4096, '7');
    // Stops once the bytes sent reach the limit, so the text has to be handed on at that length,
    // without waiting for one more byte.
    for (size_t sent = 0; sent < kTerminalTextLimit; sent += chunk.size())
        Feed(pty.Peer(), chunk);
    ASSERT_EQ(graph.size(), 1u);
    EXPECT_EQ(graph[0].size(), kTerminalTextLimit);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Link line too long"), 1);
    EXPECT_TRUE(TerminalText.empty());
}

TEST_F(TerminalTest, TcpChunksAreCutIntoLines) {
    TcpPeer peer;
    int fd = -1;
    OpenNetwork(peer, kGraph, fd);
    Feed(fd, "1,2\r\n3,4\r\n");
    // The log also shows the empty piece after the last line end; the graph gets none.
    EXPECT_EQ(log, (V{"1,2", "3,4", ""}));
    EXPECT_EQ(graph, (V{"1,2", "3,4"}));
    // A line split over two reads arrives whole.
    graph.clear();
    Feed(fd, "5,");
    EXPECT_TRUE(graph.empty());
    Feed(fd, "6\r\n");
    EXPECT_EQ(graph, V{"5,6"});
    // Three feeds but two draws: "5," finished no line.
    EXPECT_EQ(draws, 2);
}

TEST_F(TerminalTest, CommandInDisabledSwitchesToTerminalAndArrives) {
    LinkRows[0].LinkPort = pty.Path();
    LinkMode = 0;
    SendLinkCommand("HELLO\r");
    EXPECT_EQ(LinkMode, kTerminal);
    EXPECT_NE(ComHandle, -1);
    EXPECT_EQ(ReadPeer(pty.Peer(), 6), "HELLO\r");
    // The serial log keeps the CR, whereas the TCP log in the next test splits at the line end.
    EXPECT_EQ(log.back(), "HELLO\r");
    SendLinkCommand(""); // sends nothing
    EXPECT_EQ(ReadPeer(pty.Peer(), 1, 100), "");
}

TEST_F(TerminalTest, CommandOverTcpGoesInOneSend) {
    TcpPeer peer;
    int fd = -1;
    OpenNetwork(peer, kTerminal, fd);
    SendLinkCommand("GO\r\n");
    EXPECT_EQ(ReadPeer(fd, 4), "GO\r\n");
    EXPECT_EQ(log, (V{"GO", ""}));
}

TEST_F(TerminalTest, CommandInRoverModeStartsTheStoppedRover) {
    // The real functions are hooked in, so the command can open the rover's port, which comes from
    // row 2 and not row 0.
    LinkHooks.StartRover = StartRover;
    LinkHooks.StopRover = StopRover;
    LinkRows[2].LinkPort = pty.Path();
    LinkMode = kRover;
    ASSERT_EQ(RoverStates[0].port, -1);
    SendLinkCommand("M1;");
    EXPECT_NE(RoverStates[0].port, -1);
    EXPECT_EQ(ReadPeer(pty.Peer(), 3), "M1;"); // no waypoints first
    // The command started the rover, so the test has to stop it before the pseudo-terminal goes
    // away.
    StopRover(false);
}

} // namespace
} // namespace tarvo
