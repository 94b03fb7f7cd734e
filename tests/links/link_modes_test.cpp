/*
 * Checks how the link switches modes, picks a transport and reacts to Start, Stop and the timer. A
 * test sets the program-wide LinkRows and LinkMode, acts, then compares the fixture's two records:
 * calls, for what the windows and other modes were asked to do, and log, for the lines written.
 * Clear empties both, so an expected list covers just the steps since then. The final test loads
 * settings text instead and keeps its own record.
 */
#include "tests/links/link_fixture.h"
#include "tests/platform/serial/pty_pair.h"
#include "tests/startup/settings_test_support.h"

#include "engine/frontend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tarvo {
namespace {

using testing::PtyPair;
using V = std::vector<std::string>;

constexpr int32_t kTracking = 1, kRover = 2, kControl = 3, kTerminal = 4, kGraph = 5;

class LinkModesTest : public testing::LinkTest {
protected:
    // Its path serves as a LinkPort, so a serial link can be opened without hardware.
    PtyPair pty;
};

TEST(LinkTypes, CaptionsAndPortTexts) {
    const char *captions[] = {"Disabled", "Tracking", "Rover", "Control", "Terminal", "Graph"};
    for (int32_t mode = 0; mode < 6; ++mode)
        EXPECT_STREQ(LinkTypeCaption(mode), captions[mode]);
    EXPECT_STREQ(LinkTypeCaption(6), "Disabled");
    EXPECT_STREQ(LinkTypeCaption(-1), "Disabled");
    for (const char *port : {"COM3", "com3", "Com12", "ttyUSB0", "ttyS0", "/dev/pts/3"})
        EXPECT_TRUE(PortOpensSerial(port)) << port;
    // A bare 3 is refused here although ComPortName turns it into COM3.
    for (const char *port : {"Network", "network", "3", "None", "Audio", "APRS", "", "CO"})
        EXPECT_FALSE(PortOpensSerial(port)) << port;
}

// Mode switches, Start and Stop, by the calls they make of the windows and the other modes.
TEST_F(LinkModesTest, SwitchesStartsAndStops) {
    // Each row gives the starting mode, whether the graph is showing, the action, the mode left
    // behind and the exact calls in order. Tracking to Rover, for instance, must stop tracking
    // before it shows the new mode and starts the rover.
    const struct {
        const char *name;
        int32_t from;
        bool graphShown;
        std::function<void()> action;
        int32_t modeAfter;
        V calls;
    } cases[] = {
        {"the current mode again reopens nothing", kGraph, true,
         [] { SetLinkMode(kGraph, true); }, kGraph, {}},
        {"Start in Disabled does nothing", 0, false, [] { StartLink(); }, 0, {}},
        {"Start in Tracking does nothing", kTracking, false, [] { StartLink(); }, kTracking, {}},
        {"Stop keeps the mode and tracking", kTracking, false, [] { StopLink(); }, kTracking,
         {"StopRover"}},
        {"Graph to Terminal hides the graph and stops its scrolling", kGraph, true,
         [] { SetLinkMode(kTerminal, true); }, kTerminal,
         {"AutoScroll off", "Graph2 hidden", "Mode Terminal"}},
        {"Terminal to Graph clears the graph and shows it", kTerminal, false,
         [] { SetLinkMode(kGraph, true); }, kGraph,
         {"Mode Graph", "ResetInputGraph redraw", "Graph2 shown"}},
        {"Graph to Graph's Start clears it again", kGraph, true,
         [] {
             LinkRows[0].LinkPort = "Audio"; // a port named, none opened
             StartLink();
         },
         kGraph, {"ResetInputGraph redraw"}},
        {"Tracking to Rover", kTracking, false, [] { SetLinkMode(kRover, false); }, kRover,
         {"StopTracking", "Mode Rover", "StartRover remote"}},
        {"Rover to Disabled", kRover, false, [] { SetLinkMode(0, true); }, 0,
         {"StopRover hide", "Mode Disabled"}},
        {"Start in Rover", kRover, false,
         [] {
             LinkRows[2].LinkPort = "COM9";
             StartLink();
         },
         kRover, {"StartRover waypoints"}},
        {"Disabled to Tracking", 0, false, [] { SetLinkMode(kTracking, true); }, kTracking,
         {"Mode Tracking", "StartTracking"}},
        {"Control opens nothing until the run loop asks", 0, false,
         [] { SetLinkMode(kControl, true); }, kControl, {"Mode Control"}},
        {"an unknown mode shows Disabled", 0, false, [] { SetLinkMode(9, true); }, 9,
         {"Mode Disabled"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the Audio an earlier row leaves behind. With None, entering Terminal or Graph
        // finds nothing to open.
        LinkRows[0].LinkPort = "None";
        // Written directly, since going through SetLinkMode would run a switch's own stops and
        // starts.
        LinkMode = c.from;
        graphVisible = c.graphShown;
        Clear();
        c.action();
        // An unknown number is kept as given: 9 stays 9 although the window is told Disabled.
        EXPECT_EQ(LinkMode, c.modeAfter);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(log.empty()); // nothing was named: nothing opened or closed
    }
}

TEST_F(LinkModesTest, StartWithNoPortSaysSoAndOpensNothing) {
    // Disabled and Tracking are left out because Start does nothing in them.
    for (const int32_t mode : {kRover, kControl, kTerminal, kGraph}) {
        SCOPED_TRACE(LinkTypeCaption(mode));
        LinkRows = {}; // every port None
        LinkMode = mode;
        Clear();
        StartLink();
        EXPECT_EQ(log, V{std::string("No port is set for ") + LinkTypeCaption(mode)});
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(LinkModesTest, PortTextsPickTheTransport) {
    LinkMode = kControl;
    // Lower-case network is refused while Network opens a socket, so that word is matched by case,
    // unlike COM and com.
    for (const char *port : {"network", "None", "Audio", "3"}) {
        LinkRows[0].LinkPort = port;
        Clear();
        EXPECT_FALSE(OpenControlLink()) << port;
        EXPECT_FALSE(OpenTerminalLink()) << port;
        EXPECT_TRUE(log.empty()) << port;
        EXPECT_TRUE(calls.empty()) << port; // the Rover timer is not started
    }
    // A serial device by its path opens blocking for Control, non-blocking for Terminal.
    LinkRows[0].LinkPort = pty.Path();
    // Control's read has to last this long and then return 0 bytes; the bound of 95 leaves 5 ms of
    // slack.
    LinkRows[0].TimeOut = "100ms";
    ASSERT_TRUE(OpenControlLink());
    char byte;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(ComHandle, &byte, 1), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));

    // Set directly so that Control's port stays open. OpenTerminalLink then has to close it, which
    // is why the log starts with a closing line.
    LinkMode = kTerminal;
    Clear();
    ASSERT_TRUE(OpenTerminalLink());
    EXPECT_EQ(log, (V{"COM port closed", "Initializing " + pty.Path(), "COM port opened"}));
    EXPECT_EQ(calls, (V{"RoverTimer 10 ms", "RoverTimer on"}));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(ComHandle, &byte, 1), 0);
    // Half the row's 100 ms, so a read that waited for the timeout would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    // Stop closes it all and keeps the mode.
    Clear();
    StopLink();
    EXPECT_EQ(LinkMode, kTerminal);
    EXPECT_EQ(calls, (V{"RoverTimer off", "StopRover"}));
    EXPECT_EQ(log, V{"COM port closed"});
    EXPECT_EQ(ComHandle, -1);
}

TEST_F(LinkModesTest, NetworkIsUdpForControlAndTcpForTerminal) {
    // A port the system gave the test for UDP, which it also holds for TCP.
    int server = -1;
    sockaddr_in a{};
    // The number may already be taken for TCP, in which case another is tried, up to 20 times.
    for (int attempt = 0; attempt < 20 && server < 0; ++attempt) {
        const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Port 0 asks the system for a free port. Without this reset a retry would ask for the
        // number that just failed.
        a = sockaddr_in{};
        a.sin_family = AF_INET;
        bind(udp, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(udp, reinterpret_cast<sockaddr *>(&a), &n);
        // Released so that the link can bind the same number for Control.
        close(udp);
        server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            close(server);
            server = -1;
        }
    }
    ASSERT_GE(server, 0);
    // The kernel completes connections to a listening socket by itself, so the link can connect
    // without the test calling accept.
    listen(server, 1);
    LinkRows[0].LinkPort = "Network";
    LinkRows[0].Port = std::to_string(ntohs(a.sin_port));

    SetLinkMode(kControl, true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(OpenControlLink());
    EXPECT_NE(UdpReceiveSocket, -1);

    Clear();
    SetLinkMode(kTerminal, true);
    EXPECT_EQ(log, (V{"UDP socket closed", "Initializing TCP socket", "TCP socket opened"}));
    EXPECT_NE(TcpSocket, -1);
    EXPECT_EQ(UdpReceiveSocket, -1);
    // Selecting it again keeps the connection.
    const int32_t socket = TcpSocket;
    Clear();
    SetLinkMode(kTerminal, true);
    EXPECT_EQ(TcpSocket, socket);
    // A close and reopen could get the same descriptor number back; the empty log rules that out.
    EXPECT_TRUE(log.empty());
    close(server);
}

TEST_F(LinkModesTest, TheRoverTimerTickGoesToTheModesBranch) {
    // Terminal and Graph share one poll. Control expects nothing here, as its link is opened by
    // the run loop.
    const std::pair<int32_t, V> cases[] = {{0, {}},
                                           {kTracking, {}},
                                           {kRover, {"PollRover"}},
                                           {kControl, {}},
                                           {kTerminal, {"PollTerminal"}},
                                           {kGraph, {"PollTerminal"}}};
    for (const auto &[mode, expected] : cases) {
        LinkMode = mode;
        Clear();
        PollLink();
        EXPECT_EQ(calls, expected) << mode;
    }
}

TEST_F(LinkModesTest, TheRunLoopsTransportEntries) {
    // Fills the function tables through which the engine, the settings code and startup reach the
    // link; the calls below go through them.
    BindLinkModes();
    EngineFrontendTable &f = EngineFrontend;
    EXPECT_FALSE(f.ComPortOpen());
    EXPECT_FALSE(f.UdpOpen());
    LinkRows[0].LinkPort = pty.Path();
    EXPECT_TRUE(f.OpenControlLink());
    EXPECT_TRUE(f.ComPortOpen());
    f.CloseComPort(true); // "Wait for device": kept
    EXPECT_TRUE(f.ComPortOpen());
    f.CloseComPort(false);
    EXPECT_FALSE(f.ComPortOpen());
    Clear();
    f.LinkLog("from the run loop");
    EXPECT_EQ(log, V{"from the run loop"});
    // Shutdown and a re-read of the settings close everything.
    LinkMode = kTracking;
    EXPECT_TRUE(f.OpenControlLink());
    Clear();
    SettingsHooks.StopLinks();
    EXPECT_EQ(calls, (V{"StopTracking", "StopRover"}));
    EXPECT_FALSE(f.ComPortOpen());
    // StopLinks closed the port, so it is opened again to give the next hook something to close.
    EXPECT_TRUE(f.OpenControlLink());
    StartupHooks.StopLink();
    EXPECT_FALSE(f.ComPortOpen());
    // These tables outlive the test, so bindings left in them would still be there for a later
    // test in the same process.
    EngineFrontend = EngineFrontendTable{};
    SettingsHooks = SettingsHookTable{};
    StartupHooks.StopLink = nullptr;
}

// The settings reader starts the saved mode. At that point the waypoints are not loaded and the
// main window is hidden; the rover is asked for waypoints all the same.
class LinkStartupTest : public test::SettingsTest {};

TEST_F(LinkStartupTest, ASavedRoverModeStartsTheRover) {
    std::vector<std::string> calls;
    LinkHooks = LinkHookTable{};
    LinkHooks.StartRover = [&](bool waypoints, bool remote) {
        calls.push_back(std::string("StartRover") + (waypoints ? " waypoints" : "") +
                        (remote ? " remote" : ""));
    };
    // Has to precede the load, because loading the settings is what starts the saved mode.
    BindLinkModes();
    LoadFresh("[Link]\r\n\r\nLinkMode=2\r\n");
    EXPECT_EQ(LinkMode, 2);
    // Both flags are set here, whereas Start passes waypoints alone and the switch from Tracking
    // in the table above passes remote alone.
    EXPECT_EQ(calls, V{"StartRover waypoints remote"});
    // The lambda refers to the local calls, so it is dropped before that vector goes out of scope.
    LinkHooks = LinkHookTable{};
    LinkMode = 0;
    EngineFrontend = EngineFrontendTable{};
    StartupHooks.StopLink = nullptr;
}

} // namespace
} // namespace tarvo
