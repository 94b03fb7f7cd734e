#include "platform/serial/serial_port.h"
#include "tests/platform/serial/line_probe.h"
#include "tests/common/wait.h"
#include "tests/platform/serial/pty_pair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace tarvo {
namespace {

using testing::OutputRate;
using testing::PtyPair;
using testing::ReadPeer;
using testing::SocatPair;
using testing::WritePeer;

TEST(SerialDevicePath, OnlyComNamesDeviceNamesAndPathsUnderDev) {
    const struct {
        const char *name, *path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},        {"com3", "/dev/ttyS2"},
        {"COM128", "/dev/ttyS127"},    {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyACM1", "/dev/ttyACM1"},   {"/dev/pts/7", "/dev/pts/7"},
        {"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
        {"COM0", ""},                  {"COM007", "/dev/ttyS6"},
        {"COM", "/dev/COM"}, // a device name like any other
        {"COMx", "/dev/COMx"},         {"/etc/passwd", ""},
        {"/dev/../etc/passwd", ""},    {"/dev/./ttyS0", ""},
        {"/dev/", ""},                 {"/dev/pts/", ""},
        {"../ttyS0", ""},              {"pts/3", ""},
        {"..", ""},                    {"", ""},
        {"C:\\COM1", ""},              {"dev/ttyS0", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
    EXPECT_EQ(SerialDevicePath(std::string_view("tty\0S0", 6)), "");
}

TEST(SerialDevicePath, PortListNamesAreRecognised) {
    for (const char *name : {"ttyS0", "ttyUSB12", "ttyACM0", "/dev/pts/4"})
        EXPECT_TRUE(IsSerialPortName(name)) << name;
    for (const char *name : {"tty", "Network", "network", "COM3", "None", "Audio", "/tmp/x"})
        EXPECT_FALSE(IsSerialPortName(name)) << name;
}

TEST(ListSerialPorts, PresentPortsInAFixedOrder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tarvo_ports_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dev");
    for (const char *name : {"ttyACM0", "ttyUSB10", "ttyS1", "ttyUSB2", "ttyS0", "ttyS4", "tty",
                             "ttyS", "ttyUSBx", "pts", "ttyprintk", "ttyS2"})
        std::ofstream(root / "dev" / name);
    // The driver reports ports 0 and 4; 1 is a placeholder; 2 has no record.
    for (const auto &[name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS4", "4"}}) {
        fs::create_directories(root / "sys" / name);
        std::ofstream(root / "sys" / name / "type") << type << "\n";
    }
    EXPECT_EQ(ListSerialPorts((root / "dev").string(), (root / "sys").string()),
              (std::vector<std::string>{"ttyS0", "ttyS4", "ttyUSB2", "ttyUSB10", "ttyACM0"}));

    for (int i = 0; i < 130; ++i)
        std::ofstream(root / "dev" / ("ttyACM" + std::to_string(i)));
    EXPECT_EQ(ListSerialPorts((root / "dev").string(), (root / "sys").string()).size(), 128u);
    EXPECT_TRUE(ListSerialPorts((root / "missing").string()).empty());
    fs::remove_all(root);
}

TEST(OpenSerialDevice, TerminalsOnlyAndOneOpenAtATime) {
    PtyPair pty;
    const int32_t fd = OpenSerialDevice(pty.Path());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(OpenSerialDevice(pty.Path()), -1); // taken
    CloseSerial(fd);
    const int32_t again = OpenSerialDevice(pty.Path());
    EXPECT_GE(again, 0);
    CloseSerial(again);

    const std::string file = std::filesystem::temp_directory_path() /
                             ("tarvo_not_a_port_" + std::to_string(getpid()));
    std::ofstream(file) << "x";
    EXPECT_EQ(OpenSerialDevice(file), -1);
    std::filesystem::remove(file);
    EXPECT_EQ(OpenSerialDevice("/dev/null"), -1);
    EXPECT_EQ(OpenSerialDevice("/dev/no-such-port"), -1);
}

using P = SerialParity;
using S = SerialStopBits;
using F = SerialFlow;

struct LineCase {
    SerialLine line;
    speed_t speed;
    tcflag_t size, stop, parity, crtscts;
    tcflag_t ixon;
};
const LineCase kLines[] = {
    {{9600, 8, S::OneAndHalf, P::Even, F::Hardware}, B9600, CS8, CSTOPB, PARENB, CRTSCTS, 0},
    {{4800, 7, S::Two, P::Odd, F::Software}, B4800, CS7, CSTOPB, PARENB | PARODD, 0, IXON | IXOFF},
    {{115200, 8, S::One, P::None, F::None}, B115200, CS8, 0, 0, 0, 0},
    {{300, 5, S::OneAndHalf, P::Mark, F::None}, B300, CS5, CSTOPB, PARENB | PARODD | CMSPAR, 0, 0},
    {{1200, 6, S::One, P::Space, F::None}, B1200, CS6, 0, PARENB | CMSPAR, 0, 0},
};

// A cooked line with every flag the raw line must clear.
SerialTermios Cooked() {
    return {ICRNL | INPCK | IXANY | ISTRIP | PARMRK, OPOST | ONLCR,
            CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL, ECHO | ICANON | ISIG | IEXTEN};
}

TEST(ConfigureSerial, TheLinesFlags) {
    for (const LineCase &c : kLines) {
        SCOPED_TRACE(c.line.Baud);
        SerialTermios f = Cooked();
        ASSERT_TRUE(ApplySerialLine(c.line, f));
        EXPECT_EQ(f.cflag & CSIZE, c.size);
        EXPECT_EQ(f.cflag & CSTOPB, c.stop);
        EXPECT_EQ(f.cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ(f.cflag & CRTSCTS, c.crtscts);
        EXPECT_EQ(f.iflag & (IXON | IXOFF | IXANY), c.ixon);
        EXPECT_EQ(f.cflag & (CREAD | CLOCAL | HUPCL), tcflag_t(CREAD | CLOCAL));
        // Raw: no echo, no line editing, no translation, no parity check of received bytes.
        EXPECT_EQ(f.lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(f.iflag & (ICRNL | ISTRIP | INPCK | PARMRK), 0u);
        EXPECT_EQ(f.oflag & OPOST, 0u);
    }
    SerialTermios f = Cooked();
    for (int bits : {4, 9, 0})
        EXPECT_FALSE(ApplySerialLine({9600, bits}, f)) << bits;
    EXPECT_EQ(f.cflag, Cooked().cflag);
}

TEST(ConfigureSerial, SettingsReadBackFromTheTerminal) {
    PtyPair pty;
    for (const LineCase &c : kLines) {
        SCOPED_TRACE(c.line.Baud);
        termios t{};
        // A cooked line first, so that every raw setting is the code's own.
        tcgetattr(pty.Slave(), &t);
        t.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
        t.c_iflag |= ICRNL | INPCK;
        t.c_oflag |= OPOST;
        tcsetattr(pty.Slave(), TCSANOW, &t);
        const int32_t fd = OpenSerialDevice(pty.Path());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(ConfigureSerial(fd, c.line));
        ASSERT_EQ(tcgetattr(pty.Slave(), &t), 0);
        // A pseudo-terminal keeps all but the data bits and the parity switch (it forces 8, none).
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stop);
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parity & (PARODD | CMSPAR));
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.crtscts);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.ixon);
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | INPCK), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        CloseSerial(fd);
    }
    const int32_t fd = OpenSerialDevice(pty.Path());
    EXPECT_FALSE(ConfigureSerial(fd, {9600, 4}));
    EXPECT_FALSE(ConfigureSerial(fd, {0, 8}));
    CloseSerial(fd);
}

TEST(ConfigureSerial, RatesWithoutAConstantGoThroughTermios2) {
    PtyPair pty;
    const int32_t fd = OpenSerialDevice(pty.Path());
    for (int32_t rate : {14400, 28800, 9600}) {
        ASSERT_TRUE(ConfigureSerial(fd, {rate, 8}));
        bool other = false;
        EXPECT_EQ(OutputRate(pty.Slave(), other), rate);
        EXPECT_EQ(other, rate != 9600) << rate;
    }
    CloseSerial(fd);
}

TEST(SerialReadWrite, BytesCrossASocatPairUnchanged) {
    std::string bytes(4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256); // every byte value, CR, LF, XON included
    for (int32_t rate : {9600, 14400}) {
        SCOPED_TRACE(rate);
        SocatPair pair;
        const int32_t fd = OpenSerialDevice(pair.Path());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(ConfigureSerial(fd, {rate, 8}));
        ASSERT_TRUE(SetSerialTimeouts(fd, 100, true));
        EXPECT_EQ(SerialWrite(fd, bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
        EXPECT_EQ(ReadPeer(pair.Peer(), bytes.size()), bytes);

        WritePeer(pair.Peer(), bytes);
        std::string got;
        char buffer[128];
        while (got.size() < bytes.size() && test::WaitFd(fd, POLLIN)) {
            const int32_t n = SerialRead(fd, buffer, sizeof buffer);
            ASSERT_GE(n, 0);
            got.append(buffer, size_t(n));
        }
        EXPECT_EQ(got, bytes);
        CloseSerial(fd);
    }
}

int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

TEST(SerialReadWrite, BlockingReadsWaitOutTheTimeOutNonBlockingOnesDoNot) {
    PtyPair pty;
    const int32_t fd = OpenSerialDevice(pty.Path());
    ASSERT_TRUE(ConfigureSerial(fd, {9600, 8}));
    char byte = 0;

    ASSERT_TRUE(SetSerialTimeouts(fd, 100, false));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(fd, &byte, 1), 0);
    EXPECT_GE(ElapsedMs(start), 95);
    EXPECT_LE(ElapsedMs(start), 300);

    // A byte that is there comes at once; the wait is per byte, not for the whole request.
    WritePeer(pty.Peer(), "AB");
    char two[4];
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(fd, two, 4), 2);
    EXPECT_EQ(std::string(two, 2), "AB");
    EXPECT_LE(ElapsedMs(start), 400);

    ASSERT_TRUE(SetSerialTimeouts(fd, 100, true));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(fd, &byte, 1), 0);
    EXPECT_LE(ElapsedMs(start), 50);

    // 0 ms blocking never means "wait forever".
    ASSERT_TRUE(SetSerialTimeouts(fd, 0, false));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialRead(fd, &byte, 1), 0);
    EXPECT_LE(ElapsedMs(start), 50);

    // A flush drops what waits, at once.
    ASSERT_TRUE(SetSerialTimeouts(fd, 100, false));
    ASSERT_TRUE(pty.Send("CD"));
    FlushSerialInput(fd);
    EXPECT_EQ(SerialRead(fd, &byte, 1), 0);

    EXPECT_FALSE(SetSerialTimeouts(fd, -1, false));
    EXPECT_FALSE(SetSerialTimeouts(fd, kMaxSerialTimeoutMs + 1, false));
    CloseSerial(fd);
    EXPECT_FALSE(SetSerialTimeouts(fd, 100, false)); // closed
}

TEST(SerialReadWrite, AStoppedLineTimesOutAndAHungUpLineFails) {
    PtyPair pty;
    const int32_t fd = OpenSerialDevice(pty.Path());
    ASSERT_TRUE(ConfigureSerial(fd, {9600, 8, SerialStopBits::One, SerialParity::None,
                                     SerialFlow::Software}));
    ASSERT_TRUE(SetSerialTimeouts(fd, 20, false));
    // XOFF: the peer asks us to stop. The terminal takes it in order, so once the byte after
    // it has come, the line is stopped.
    WritePeer(pty.Peer(), "\x13.");
    ASSERT_TRUE(test::PollUntil([&] { return testing::Waiting(pty.Slave()) == 1; }));
    char marker = 0;
    ASSERT_EQ(SerialRead(fd, &marker, 1), 1);
    const std::string block(10, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SerialWrite(fd, block.data(), 10), 0);
    EXPECT_GE(ElapsedMs(start), 190); // 20 ms per byte
    EXPECT_LE(ElapsedMs(start), 600);
    WritePeer(pty.Peer(), "\x11"); // XON
    EXPECT_EQ(SerialWrite(fd, block.data(), 10), 10);
    EXPECT_EQ(ReadPeer(pty.Peer(), 10), block);
    CloseSerial(fd);

    // The far end goes away: reads fail instead of reporting "nothing yet".
    auto *gone = new PtyPair;
    const int32_t orphan = OpenSerialDevice(gone->Path());
    ASSERT_TRUE(SetSerialTimeouts(orphan, 100, false));
    delete gone;
    char byte;
    EXPECT_EQ(SerialRead(orphan, &byte, 1), -1);
    CloseSerial(orphan);
}

} // namespace
} // namespace tarvo
