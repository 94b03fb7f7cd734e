/*
 * Turns the text fields of a link row into serial settings and opens a pseudo-terminal with them.
 * The first test checks the parsers alone; the others fill LinkRows[0], call OpenLinkComPort and
 * look at the terminal's flags, the exact log lines or the bytes that cross to the peer. The open
 * port is held in the program-wide ComHandle, so one left open adds a closing line to the log of
 * the next open.
 */
#include "tests/links/link_fixture.h"
#include "tests/platform/serial/pty_pair.h"

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

using testing::PtyPair;
using testing::ReadPeer;
using testing::WritePeer;

class LinkSerialTest : public testing::LinkTest {
protected:
    PtyPair pty;
    void SetUp() override {
        LinkTest::SetUp();
        LinkRows[0].LinkPort = pty.Path();
    }
    // Reads through the test's own descriptor: the settings belong to the terminal, so this shows
    // what the link set through another one.
    termios Settings() const {
        termios t{};
        tcgetattr(pty.Slave(), &t);
        return t;
    }
};

TEST(LinkSerialSettings, FieldsAsTheLinkWindowHoldsThem) {
    using P = SerialParity;
    using S = SerialStopBits;
    using F = SerialFlow;
    // Settings reads as data bits, stop bits, parity, flow. Missing or unknown later fields take
    // defaults, so 8 alone means one stop bit, no parity and no flow control, and the 3 in
    // 6,3,Space,xon also gives one stop bit. Data bits are cut to a whole number, 7.9 to 7, while
    // 4, 9 or an empty text fails the whole parse.
    const struct {
        const char *speed, *settings;
        bool ok;
        SerialLine line;
    } cases[] = {
        {"4800 baud", "8,1,N,N", true, {4800, 8, S::One, P::None, F::None}},
        {"9600 baud", "8,1.5,E,H", true, {9600, 8, S::OneAndHalf, P::Even, F::Hardware}},
        {"14400 baud", "7,2,o,x", true, {14400, 7, S::Two, P::Odd, F::Software}},
        {"115200", "8", true, {115200, 8, S::One, P::None, F::None}},
        {"300 baud", "5, 1.5 ,mark,hard", true, {300, 5, S::OneAndHalf, P::Mark, F::Hardware}},
        {"1200 baud", "6,3,Space,xon", true, {1200, 6, S::One, P::Space, F::Software}},
        {"1200 baud", "7.9,1.50,q,q", true, {1200, 7, S::OneAndHalf, P::None, F::None}},
        {"4800 baud", "4,1,N,N", false, {}},
        {"4800 baud", "9,1,N,N", false, {}},
        {"4800 baud", "", false, {}},
        {"fast", "8,1,N,N", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " " + c.settings);
        SerialLine line;
        ASSERT_EQ(ParseSerialLine(c.speed, c.settings, line), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(line.Baud, c.line.Baud);
        EXPECT_EQ(line.DataBits, c.line.DataBits);
        EXPECT_EQ(line.StopBits, c.line.StopBits);
        EXPECT_EQ(line.Parity, c.line.Parity);
        EXPECT_EQ(line.Flow, c.line.Flow);
    }
    EXPECT_EQ(ParseTimeoutMs("100ms"), 100);
    EXPECT_EQ(ParseTimeoutMs("1.5s"), 1500);
    EXPECT_EQ(ParseTimeoutMs("0"), 0);
    // A negative time or an unknown unit gives -1, which leaves 0 free as a real timeout.
    EXPECT_EQ(ParseTimeoutMs("-5ms"), -1);
    EXPECT_EQ(ParseTimeoutMs("2d"), -1);

    // A single digit gains the COM prefix but 03 does not, and None in either case becomes an
    // empty name.
    for (const auto &[text, name] : {std::pair{"3", "COM3"}, {"com3", "COM3"}, {"COM12", "COM12"},
                                    {"03", "03"}, {"None", ""}, {"none", ""},
                                    {"ttyUSB0", "ttyUSB0"}, {"/dev/pts/2", "/dev/pts/2"}})
        EXPECT_EQ(ComPortName(text), name) << text;
}

TEST_F(LinkSerialTest, OpenConfiguresThePortAndSaysSo) {
    // The flag columns hold the expected bits, 0 meaning clear. termios has a single bit for stop
    // bits, so 1.5 and 2 both expect CSTOPB.
    const struct {
        const char *settings;
        tcflag_t size, stop, parity, crtscts, ixon;
    } cases[] = {
        {"8,1.5,E,H", CS8, CSTOPB, PARENB, CRTSCTS, 0},
        {"7,2,o,x", CS7, CSTOPB, PARENB | PARODD, 0, IXON | IXOFF},
        {"8", CS8, 0, 0, 0, 0},
        {"5,1.5,N,N", CS5, CSTOPB, 0, 0, 0}, // sent as 1.5 with 5 data bits: nothing to say
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        LinkRows[0].Settings = c.settings;
        LinkRows[0].Speed = "9600 baud";
        // The flags the line asks for (a pseudo-terminal shows neither data bits nor parity).
        SerialLine line;
        SerialTermios flags;
        ASSERT_TRUE(ParseSerialLine(LinkRows[0].Speed, c.settings, line));
        ASSERT_TRUE(ApplySerialLine(line, flags));
        // CMSPAR is in the mask but in no expected value, so mark or space parity set by mistake
        // would fail.
        EXPECT_EQ(flags.cflag & (CSIZE | PARENB | PARODD | CMSPAR), c.size | c.parity);

        ASSERT_TRUE(OpenLinkComPort(0, false));
        const termios t = Settings();
        EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stop);
        EXPECT_EQ(t.c_cflag & PARODD, c.parity & PARODD);
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.crtscts);
        // INPCK is expected clear even in the rows with parity.
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), c.ixon);
        CloseComPort(false);
    }
    const std::string init = "Initializing " + pty.Path();
    EXPECT_EQ(log, (std::vector<std::string>{init, "1.5 stop bits are sent as 2 with 8 data bits",
                                             "COM port opened", "COM port closed", init,
                                             "COM port opened", "COM port closed", init,
                                             "COM port opened", "COM port closed", init,
                                             "COM port opened", "COM port closed"}));
}

TEST_F(LinkSerialTest, RefusalsAreLoggedAndLeaveNothingOpen) {
    // A plain file outside /dev. The table also reaches it through /dev/.., which a check of the
    // path's prefix alone would accept, and tries /dev/null, a device that is not a terminal.
    const std::string file =
        std::filesystem::temp_directory_path() / ("tarvo_port_" + std::to_string(getpid()));
    std::ofstream(file) << "not a port";
    // None is refused without a log line; the other refusals log Initializing and then the step
    // that failed. A timeout of -1s fails because ParseTimeoutMs gives -1.
    const struct {
        std::string port, settings, timeout;
        std::vector<std::string> log;
    } cases[] = {
        {"None", "8,1,N,N", "100ms", {}},
        {"NONE", "8,1,N,N", "100ms", {}},
        {pty.Path(), "4,1,N,N", "100ms", {"Initializing " + pty.Path(), "Setup COM port error"}},
        {pty.Path(), "8,1,N,N", "-1s", {"Initializing " + pty.Path(), "Setup COM timeout error"}},
        {file, "8,1,N,N", "100ms", {"Initializing " + file, "Open COM port error"}},
        {"/dev/../" + file, "8,1,N,N", "100ms",
         {"Initializing /dev/../" + file, "Open COM port error"}},
        {"/dev/null", "8,1,N,N", "100ms", {"Initializing /dev/null", "Open COM port error"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.port + " " + c.settings);
        Clear();
        LinkRows[0].LinkPort = c.port;
        LinkRows[0].Settings = c.settings;
        LinkRows[0].TimeOut = c.timeout;
        EXPECT_FALSE(OpenLinkComPort(0, true));
        EXPECT_EQ(ComHandle, -1);
        EXPECT_EQ(log, c.log);
    }
    std::filesystem::remove(file);
    // The refused port was closed again: it opens at once.
    LinkRows[0] = LinkRow{};
    LinkRows[0].LinkPort = pty.Path();
    EXPECT_TRUE(OpenLinkComPort(0, true));
}

TEST_F(LinkSerialTest, OpeningDrainsWhatWaitedAndBytesPassUnchanged) {
    // Linux termios has no B constant for 14400, so this rate cannot be set the way 9600 can.
    LinkRows[0].Speed = "14400 baud";
    ASSERT_TRUE(pty.Send("stale bytes from before"));
    ASSERT_TRUE(OpenLinkComPort(0, true));
    char buffer[64];
    EXPECT_EQ(SerialRead(ComHandle, buffer, sizeof buffer), 0); // drained

    const std::string message = "DATA 1,2,3\r\n\x00\xff\x11\x13;";
    EXPECT_EQ(SerialWrite(ComHandle, message.data(), int32_t(message.size())),
              int32_t(message.size()));
    // CR and LF have to arrive as sent; terminal output processing could otherwise put another CR
    // before the LF.
    EXPECT_EQ(ReadPeer(pty.Peer(), message.size()), message);
    ASSERT_TRUE(pty.Send(message));
    EXPECT_EQ(SerialRead(ComHandle, buffer, sizeof buffer), int32_t(message.size()));
    EXPECT_EQ(std::string(buffer, message.size()), message);

    // Opening again closes the old port first.
    Clear();
    // There is no CloseComPort before this, so the open itself has to release the old handle.
    ASSERT_TRUE(OpenLinkComPort(0, true));
    EXPECT_EQ(log, (std::vector<std::string>{"COM port closed", "Initializing " + pty.Path(),
                                             "COM port opened"}));
}

} // namespace
} // namespace tarvo
