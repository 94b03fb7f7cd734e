// Serial lines on POSIX termios, in place of the Windows communications interface the links were
// written against. A port is a plain file descriptor, so the links keep it in their Long handles
// (-1 closed); the time-out emulation of each open port is kept here, by descriptor.
//
// Time-outs, in the Windows terms the links use (T in ms, set by SetSerialTimeouts):
// - non-blocking: a read returns at once with what has arrived;
// - blocking: a read waits up to T ms for each next part of what it asked for, and returns what
//   it has when that wait runs out (T 0: at once, never "forever");
// - a write waits up to T ms per byte in all (at least one try), and returns what went out.
// Everything runs on the one thread; nothing here blocks for longer than those waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class SerialParity : uint8_t { None, Odd, Even, Mark, Space };
// 1.5 has no termios setting of its own: it is sent as CSTOPB, which the UART sends as 1.5 stop
// bits with 5 data bits and as 2 otherwise.
enum class SerialStopBits : uint8_t { One, OneAndHalf, Two };
enum class SerialFlow : uint8_t { None, Hardware /* RTS/CTS */, Software /* Xon/Xoff */ };

struct SerialLine {
    int32_t Baud = 4800;  // any rate above 0; rates without a termios constant use BOTHER
    int32_t DataBits = 8; // 5 to 8
    SerialStopBits StopBits = SerialStopBits::One;
    SerialParity Parity = SerialParity::None;
    SerialFlow Flow = SerialFlow::None;
};

// The longest time-out accepted, in ms (a day): longer ones are a typing error.
constexpr int32_t kMaxSerialTimeoutMs = 86400000;

// The device a port name stands for, "" when the name is none of:
// - "COMn" (any case, n = 1, 2, …): the n-th serial line, /dev/ttyS(n - 1);
// - a device name without a folder part ("ttyUSB0"): /dev/ + name;
// - an absolute path under /dev/ without "." or ".." parts: as written (pseudo-terminals).
// No other path is ever produced, so settings cannot name an ordinary file.
std::string SerialDevicePath(std::string_view name);

// True for the names the port list gives ("ttyS0", "ttyUSB1", "ttyACM2": "tty" and more) and
// for absolute paths under /dev/; "COMn" is the caller's own rule.
bool IsSerialPortName(std::string_view name);

// Opens the device for reading and writing without making it the controlling terminal and
// without waiting for a carrier, and takes it exclusively (TIOCEXCL: a second open fails until
// it is closed). -1 when it cannot be opened, is not a terminal, or is held by another.
int32_t OpenSerialDevice(const std::string &path);

// The flag words of a terminal, as the kernel's termios2 and <termios.h> both hold them.
struct SerialTermios {
    uint32_t iflag = 0, oflag = 0, cflag = 0, lflag = 0;
};
// Changes the flags for the line as ConfigureSerial does (the rate aside). Pseudo-terminals
// force 8 data bits without parity whatever is set, so the flags to check a line against are
// these. False when the data bits are outside 5 to 8.
bool ApplySerialLine(const SerialLine &line, SerialTermios &flags);

// Sets the line: raw (no echo, no line editing, no translation), receiver on, modem lines
// ignored for the carrier, input parity checking off, the baud, data bits, stop bits, parity
// (mark and space through CMSPAR) and flow control ("h" CRTSCTS, "x" IXON | IXOFF), then raises
// DTR and RTS where the device has them. False when the driver refuses the settings or the
// data bits are outside 5 to 8; the port is then left as it was.
bool ConfigureSerial(int32_t fd, const SerialLine &line);

// The time-out emulation of an open port (see above). False for a time-out below 0 or above
// kMaxSerialTimeoutMs, or a descriptor that is not open.
bool SetSerialTimeouts(int32_t fd, int32_t timeoutMs, bool nonBlocking);

// Reads up to count bytes: the number read, 0 when nothing came within the time-out, -1 on an
// error (a hung-up line included).
int32_t SerialRead(int32_t fd, void *buffer, int32_t count);
// Writes count bytes: the number written (fewer when the time-out ran out), -1 on an error
// before any byte went out.
int32_t SerialWrite(int32_t fd, const void *data, int32_t count);
// Drops what came in and was not read yet, without waiting for more.
void FlushSerialInput(int32_t fd);
// Closes the port and forgets its time-outs; -1 does nothing.
void CloseSerial(int32_t fd);

// The serial ports present, by device name, at most 128, in a fixed order: ttyS, ttyUSB, ttyACM,
// each by number. ttyS entries count only where the serial driver reports a port (a non-zero
// sysFolder/<name>/type); the kernel makes placeholder ttyS devices for every possible line.
std::vector<std::string> ListSerialPorts(const std::string &devFolder = "/dev",
                                         const std::string &sysFolder = "/sys/class/tty");

} // namespace tarvo
